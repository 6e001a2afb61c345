# The symbol check on small archives: a library whose calls its floors and the toolchain's libraries
# answer passes; one that calls a function only a library beside it defines fails, naming that
# symbol and no other.
#
#   cmake -DWORK=<empty folder> -DCXX=<compiler> -DAR=<archiver> -DTOOLCHAIN=<file|file|...>
#         -DCHECK=<scripts/check-floor-symbols.sh> -P cmake/CheckFloorSymbolsTest.cmake

cmake_minimum_required(VERSION 3.25)

foreach(argument WORK CXX AR TOOLCHAIN CHECK)
  if(NOT ${argument})
    message(FATAL_ERROR "CheckFloorSymbolsTest: pass -D${argument}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "|" "\n" toolchain "${TOOLCHAIN}")

# An archive lib<name>.a of one source.
function(archive name text)
  file(WRITE "${WORK}/${name}.cpp" "${text}")
  execute_process(COMMAND "${CXX}" -c -O1 "${name}.cpp" -o "${name}.o" WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE failed)
  execute_process(COMMAND "${AR}" qc "lib${name}.a" "${name}.o" WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE failed_too)
  if(failed OR failed_too)
    message(FATAL_ERROR "CheckFloorSymbolsTest: cannot make lib${name}.a")
  endif()
endfunction()

archive(floor "namespace quenta { int floorValue() { return 1; } }\n")
archive(beside "namespace quenta { int besideValue() { return 2; } }\n")
archive(standing "#include <string>
namespace quenta { int floorValue();
int standing(const char* text) { return floorValue() + static_cast<int>(std::string(text).size()); } }\n")
archive(reaching "namespace quenta { int floorValue(); int besideValue();
int reaching() { return floorValue() + besideValue(); } }\n")
file(WRITE "${WORK}/floor.closure" "${WORK}/libfloor.a\n${toolchain}\n")

set(failures 0)
# Runs the check on lib<name>.a over the floor and counts a failure when it passes or fails against
# `expect_pass`, or its output does not match `expected` or matches `unexpected`.
function(run_check name expect_pass expected unexpected)
  execute_process(COMMAND "${CHECK}" ${name} "${WORK}/lib${name}.a" "${WORK}/floor.closure" "${WORK}/definitions"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(passed FALSE)
  if(result EQUAL 0)
    set(passed TRUE)
  endif()
  if(NOT passed STREQUAL expect_pass OR (expected AND NOT output MATCHES "${expected}")
     OR (unexpected AND output MATCHES "${unexpected}"))
    message("${name}: expected pass=${expect_pass}, \"${expected}\" and no \"${unexpected}\", got:\n${output}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

run_check(standing TRUE "" "")
run_check(reaching FALSE "reaching needs quenta::besideValue\\(\\), a symbol its floors do not define" "floorValue")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the symbol check failed")
endif()
