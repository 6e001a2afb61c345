# Adds every folder below the given roots that holds a CMakeLists.txt.
function(quenta_add_folders)
  foreach(root ${ARGN})
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt
         ${PROJECT_SOURCE_DIR}/${root}/*/CMakeLists.txt)
    list(SORT lists)
    foreach(list ${lists})
      get_filename_component(folder ${list} DIRECTORY)
      add_subdirectory(${folder})
    endforeach()
  endforeach()
endfunction()

# One library per source folder: every .cpp of the folder (not of its subfolders), public include
# root at the repository top, so code includes "Platform/Foundation/RunLoop.h". A folder whose
# lower part must link without the rest gives that part's files as SOURCES of one library and
# leaves them out (EXCLUDE) of the folder's main library.
function(quenta_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;SOURCES;EXCLUDE" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded ${ARG_EXCLUDE})
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# The interface's folders are small libraries: batches of 24 sources make about as few units as one
# library of the whole interface did, each unit paying once for the framework headers it shares.
set(QUENTA_UI_UNITY_BATCH_SIZE 24)
# A library of the user interface (a floor or a screen area).
function(quenta_ui_library name)
  quenta_library(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${QUENTA_UI_UNITY_BATCH_SIZE})
endfunction()

# The JSON library and the standard headers most units include, compiled once per target: the
# JSON header is most of the compile time of a small model or protocol source. Only headers found
# on the include path, so the precompiled header is the same in every clone and stays cacheable.
function(quenta_precompile_common_headers name)
  target_precompile_headers(${name} PRIVATE <nlohmann/json.hpp> <functional> <map> <memory> <optional> <string>
                            <vector>)
  # Lets the compiler cache see the precompiled header its units use.
  target_compile_options(${name} PRIVATE -fpch-preprocess)
endfunction()

# One test program per tested source folder (tests/Core/Network -> test_core_network); each test
# case is its own ctest entry. Sanitizer builds run several times slower, so a test has longer there.
if(QUENTA_SANITIZE STREQUAL "")
  set(QUENTA_TEST_TIMEOUT 300)
else()
  set(QUENTA_TEST_TIMEOUT 1800)
endif()
function(quenta_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quenta_test_support GTest::gtest GTest::gmock nlohmann_json::nlohmann_json)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${QUENTA_TEST_TIMEOUT})
endfunction()

# One benchmark program per file: <Name>Bench.cpp -> bench_<Name>, ending through the programs'
# orderly shutdown (bench/support).
function(quenta_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(bench_${name} ${name}Bench.cpp)
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} quenta_bench_main)
endfunction()

# libFuzzer targets: <Name>Fuzzer.cpp -> fuzz_<Name>. Built with clang and -DQUENTA_BUILD_FUZZ=ON
# (make fuzz does both).
function(quenta_fuzzer name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(fuzz_${name} ${name}Fuzzer.cpp)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()
