# The layer check on small trees: includes down the line pass (the business and screen folders
# too, before they exist in the sources, and system and library headers in angle brackets), an
# include up the line (among them a screen including the working delegate, a control or a shared
# part including a screen), an include from one screen area into another, a project header named by
# a relative path or in angle brackets and a folder of no layer fail. Includes are read as the
# compiler reads them: one in a comment is none, one behind a comment, a string or a doubled slash
# or through a folder's symbolic link is read for what it names, and one through a macro fails in
# the user interface. Tests of the user interface stand where their folder stands.
#
#   cmake -DWORK=<empty folder> -P cmake/CheckLayersTest.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT WORK)
  message(FATAL_ERROR "CheckLayersTest: pass -DWORK=<folder>")
endif()

set(checker "${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake")
set(failures 0)

# Runs the check on the tree at `root` and counts a failure when it passes or fails against
# `expect_pass`, or does not print `expected_output`.
function(run_check name root expect_pass expected_output)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${root} -P "${checker}" RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(passed FALSE)
  if(result EQUAL 0)
    set(passed TRUE)
  endif()
  if(NOT passed STREQUAL expect_pass OR (expected_output AND NOT output MATCHES "${expected_output}"))
    message("${name}: expected pass=${expect_pass} and \"${expected_output}\", got:\n${output}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

# Makes a tree of "<file>=<included header>" entries and runs the check on it.
function(check_tree name expect_pass expected_output)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  foreach(entry ${ARGN})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 file)
    list(GET pair 1 header)
    if(header MATCHES "^<")
      file(APPEND "${root}/${file}" "#include ${header}\n")
    else()
      file(APPEND "${root}/${file}" "#include <vector>\n#include \"${header}\"\n")
    endif()
  endforeach()
  run_check("${name}" "${root}" "${expect_pass}" "${expected_output}")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# Runs the check on a tree made of files with the given texts, "<file>" then its text, in pairs.
function(check_texts name expect_pass expected_output)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  set(entries ${ARGN})
  list(LENGTH entries count)
  math(EXPR last "${count} - 1")
  foreach(at RANGE 0 ${last} 2)
    math(EXPR text_at "${at} + 1")
    list(GET entries ${at} file)
    list(GET entries ${text_at} text)
    file(WRITE "${root}/${file}" "${text}")
  endforeach()
  run_check("${name}" "${root}" "${expect_pass}" "${expected_output}")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

check_tree(down_the_line TRUE ""
           "Core/Utils/A.h=Platform/Foundation/Bytes.h" "Core/Model/B.cpp=Core/Network/C.h"
           "Core/Network/Session/D.cpp=Core/Protocol/E.h" "Core/DB/F.h=Core/Model/B.h"
           "Core/Business/G.h=Core/Network/Resources/H.h" "Core/Business/G.cpp=Core/DB/F.h"
           "iPhone/UI/CustomUIkit/L.cpp=Core/Business/G.h" "iPhone/UI/CustomUIkit/L.h=iPhone/UI/Base/M.h"
           "iPhone/UI/Shared/S.h=iPhone/UI/Base/M.h" "iPhone/UI/Chat/I.cpp=iPhone/UI/Shared/S.h"
           "iPhone/UI/Chat/I.h=iPhone/UI/Chat/R.h" "iPhone/UI/Frame/O.cpp=iPhone/UI/Chat/I.h"
           "iPhone/UI/Frame/O.h=iPhone/UI/Documents/N.h" "Core/Protocol/J.cpp=J.h"
           "iPhone/UI/Chat/I.cpp=<memory>" "Core/Protocol/J.cpp=<nlohmann/json.hpp>"
           "Platform/Graphics/T.cpp=<QPainter>")
check_tree(utils_includes_a_record FALSE "Core/Utils/A.h: Utils includes Core/Model/B.h of Model"
           "Core/Utils/A.h=Core/Model/B.h")
check_tree(database_includes_the_network FALSE "Core/DB/DAO-NEW/F.h: DB includes Core/Network/C.h of Network"
           "Core/DB/DAO-NEW/F.h=Core/Network/C.h")
check_tree(transport_includes_the_session FALSE "Core/Network/C.cpp: Network includes Core/Network/Session/D.h"
           "Core/Network/C.cpp=Core/Network/Session/D.h")
check_tree(record_includes_a_screen FALSE "Core/Model/B.h: Model includes iPhone/UI/Chat/I.h of Screens"
           "Core/Model/B.h=iPhone/UI/Chat/I.h")
check_tree(screen_includes_the_working_delegate FALSE
           "iPhone/UI/Login/P.cpp: Screens includes iPhone/UI/Frame/HalvoAppDelegate_iPhone.h of App"
           "iPhone/UI/Login/P.cpp=iPhone/UI/Frame/HalvoAppDelegate_iPhone.h")
check_tree(base_includes_the_controls FALSE
           "iPhone/UI/Base/M.h: Base includes iPhone/UI/CustomUIkit/L.h of CustomUIkit"
           "iPhone/UI/Base/M.h=iPhone/UI/CustomUIkit/L.h")
check_tree(control_includes_a_screen FALSE
           "iPhone/UI/CustomUIkit/Q.cpp: CustomUIkit includes iPhone/UI/Documents/N.h of Screens"
           "iPhone/UI/CustomUIkit/Q.cpp=iPhone/UI/Documents/N.h")
check_tree(screen_area_includes_another_area FALSE
           "iPhone/UI/Chat/I.h: the screen area includes iPhone/UI/Documents/N.h of another area"
           "iPhone/UI/Chat/I.h=iPhone/UI/Documents/N.h")
check_tree(shared_part_includes_a_screen_area FALSE
           "iPhone/UI/Shared/S.cpp: Shared includes iPhone/UI/Chat/I.h of Screens"
           "iPhone/UI/Shared/S.cpp=iPhone/UI/Chat/I.h")
check_tree(relative_include_of_another_area FALSE
           "iPhone/UI/Chat/I.cpp: includes ../Documents/N.h by a relative path"
           "iPhone/UI/Chat/I.cpp=../Documents/N.h")
check_tree(include_beside_the_file_into_a_higher_layer FALSE
           "Core/Network/C.cpp: includes Session/D.h by a relative path"
           "Core/Network/Session/D.h=Core/Protocol/E.h" "Core/Network/C.cpp=Session/D.h")
check_tree(project_header_in_angle_brackets FALSE
           "iPhone/UI/Chat/I.cpp: includes the project header iPhone/UI/Documents/N.h in angle brackets"
           "iPhone/UI/Chat/I.cpp=<iPhone/UI/Documents/N.h>")
check_tree(folder_of_no_layer FALSE "Core/Cache/K.h: its folder belongs to no layer" "Core/Cache/K.h=Core/Utils/A.h")

# How an include is read.
check_texts(includes_in_comments_are_none TRUE ""
            "iPhone/UI/Chat/I.cpp"
            "// #include \"iPhone/UI/Documents/N.h\"\n/*\n#include \"iPhone/UI/Documents/N.h\"\n*/\n#include \"iPhone/UI/Chat/R.h\"  // its own\n")
check_texts(comment_before_the_name FALSE
            "iPhone/UI/Chat/I.cpp: the screen area includes iPhone/UI/Documents/N.h of another area"
            "iPhone/UI/Chat/I.cpp" "#include /* the map */ \"iPhone/UI/Documents/N.h\"\n")
check_texts(include_after_a_string_that_looks_like_a_comment FALSE
            "iPhone/UI/Chat/I.cpp: the screen area includes iPhone/UI/Documents/N.h of another area"
            "iPhone/UI/Chat/I.cpp"
            "#define ANY_TYPE \"*/*\"\n#define OPENING \"/*\"\n#include \"iPhone/UI/Documents/N.h\"\n")
check_texts(doubled_slash FALSE "iPhone/UI/Chat/I.cpp: the screen area includes iPhone/UI/Documents/N.h of another area"
            "iPhone/UI/Chat/I.cpp" "#include \"iPhone/UI//Documents/N.h\"\n")
check_texts(macro_include_in_the_user_interface FALSE "iPhone/UI/Chat/I.cpp: includes through the macro OTHER"
            "iPhone/UI/Chat/I.cpp" "#define OTHER \"iPhone/UI/Documents/N.h\"\n#include OTHER\n")
check_texts(macro_include_below_the_user_interface FALSE "Platform/Graphics/T.cpp: includes through the macro QT_HEADER"
            "Platform/Graphics/T.cpp" "#include QT_HEADER\n")
# Only a plain #include is read; every other directive that brings in a file fails, wherever it stands.
check_texts(import_directive FALSE "iPhone/UI/Groups/I.cpp: #import is refused"
            "iPhone/UI/Groups/I.cpp" "#import \"iPhone/UI/Chat/N.h\"\n")
check_texts(digraph_include FALSE "iPhone/UI/Groups/I.cpp: %:include is refused"
            "iPhone/UI/Groups/I.cpp" "%:include \"iPhone/UI/Chat/N.h\"\n")
check_texts(include_next FALSE "Core/Utils/A.h: #include_next is refused"
            "Core/Utils/A.h" "#include_next <vector>\n")
check_texts(directive_spliced_over_two_lines FALSE
            "iPhone/UI/Chat/I.cpp: the screen area includes iPhone/UI/Documents/N.h of another area"
            "iPhone/UI/Chat/I.cpp" "#inc\\\nlude \"iPhone/UI/Documents/N.h\"\n")
# A folder reached through a symbolic link is read where it really is.
set(root "${WORK}/folder_through_a_symbolic_link")
file(REMOVE_RECURSE "${root}")
file(WRITE "${root}/iPhone/UI/Documents/N.h" "#pragma once\n")
file(WRITE "${root}/iPhone/UI/Chat/I.cpp" "#include \"iPhone/UI/Chat/Linked/N.h\"\n")
file(CREATE_LINK "${root}/iPhone/UI/Documents" "${root}/iPhone/UI/Chat/Linked" SYMBOLIC)
run_check(folder_through_a_symbolic_link "${root}" FALSE
          "iPhone/UI/Chat/I.cpp: the screen area includes iPhone/UI/Documents/N.h of another area")

# Tests and tools.
check_tree(tests_and_tools TRUE ""
           "tests/iPhone/UI/Chat/T.cpp=iPhone/UI/Chat/I.h" "tests/iPhone/UI/Chat/T.cpp=iPhone/UI/Shared/S.h"
           "tests/iPhone/UI/Chat/T.cpp=tests/support/ScreenTest.h" "tests/iPhone/UI/Chat/T.cpp=tools/local-service/L.h"
           "tests/iPhone/UI/Chat/Conversations/C.cpp=tests/iPhone/UI/Chat/F.h"
           "tests/iPhone/UI/Frame/F.cpp=iPhone/UI/Documents/N.h" "tests/iPhone/UI/Frame/F.cpp=tests/iPhone/UI/Chat/F.h"
           "tests/iPhone/UI/Frame/Chat/R.cpp=iPhone/UI/Documents/N.h" "tests/iPhone/UI/Frame/Chat/R.cpp=tests/iPhone/UI/Chat/F.h"
           "tools/quenta-gallery/G.cpp=iPhone/UI/Frame/O.h" "tests/Core/Business/B.cpp=tools/local-service/L.h")
check_tree(test_of_an_area_includes_another_area FALSE
           "tests/iPhone/UI/Chat/T.cpp: the screen area includes iPhone/UI/Documents/N.h of another area"
           "tests/iPhone/UI/Chat/T.cpp=iPhone/UI/Documents/N.h")
check_tree(test_of_an_area_includes_another_areas_fixture FALSE
           "tests/iPhone/UI/Groups/T.cpp: the screen area includes tests/iPhone/UI/Chat/F.h of another area"
           "tests/iPhone/UI/Groups/T.cpp=tests/iPhone/UI/Chat/F.h")
check_tree(test_of_an_area_includes_the_frame FALSE "tests/iPhone/UI/Login/T.cpp: Screens includes iPhone/UI/Frame/O.h of App"
           "tests/iPhone/UI/Login/T.cpp=iPhone/UI/Frame/O.h")
check_tree(test_of_the_controls_includes_a_shared_part FALSE
           "tests/iPhone/UI/CustomUIkit/T.cpp: CustomUIkit includes iPhone/UI/Shared/S.h of Shared"
           "tests/iPhone/UI/CustomUIkit/T.cpp=iPhone/UI/Shared/S.h")
check_tree(source_includes_the_local_service FALSE
           "Core/Business/G.cpp: Business includes tools/local-service/L.h of Any" "Core/Business/G.cpp=tools/local-service/L.h")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the layer check failed")
endif()
