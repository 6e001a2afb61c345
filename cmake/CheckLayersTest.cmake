# The layer check on small trees: includes down the line pass (the business and screen folders
# too, before they exist in the sources, and system and library headers in angle brackets), an
# include up the line (among them a screen including the working delegate, a control or a shared
# part including a screen), an include from one screen area into another, a project header named by
# a relative path or in angle brackets and a folder of no layer fail.
#
#   cmake -DWORK=<empty folder> -P cmake/CheckLayersTest.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT WORK)
  message(FATAL_ERROR "CheckLayersTest: pass -DWORK=<folder>")
endif()

set(checker "${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake")
set(failures 0)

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

check_tree(down_the_line TRUE ""
           "Core/Utils/A.h=Platform/Foundation/Bytes.h" "Core/Model/B.cpp=Core/Network/C.h"
           "Core/Network/Session/D.cpp=Core/Protocol/E.h" "Core/DB/F.h=Core/Model/B.h"
           "Core/Business/G.h=Core/Network/Resources/H.h" "Core/Business/G.cpp=Core/DB/F.h"
           "iPhone/UI/CustomUIkit/L.cpp=Core/Business/G.h" "iPhone/UI/Base/M.h=iPhone/UI/CustomUIkit/L.h"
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
check_tree(control_includes_a_screen FALSE
           "iPhone/UI/CustomUIkit/Q.cpp: Controls includes iPhone/UI/Documents/N.h of Screens"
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

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the layer check failed")
endif()
