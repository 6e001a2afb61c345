# Checks that every #include of the sources, tests and tools points down the layers (or within its
# own layer):
#   Platform <- Utils <- Network (transport) <- Model <- Protocol <- Session; Model <- DB;
#   Session and DB <- Business <- Base <- CustomUIkit <- Shared <- Screens <- App.
# Session is Core/Network/Session, Core/Network/Resources and Core/Network/Legacy. The database
# never includes the network. The user interface stands on five floors: what every screen stands on
# (iPhone/UI/Base: the delegate's base, the stand-in controller, the screen layout, the palette), the
# shared controls (iPhone/UI/CustomUIkit), the parts several screen areas share with the faces
# (iPhone/UI/Shared), the screen areas, and the application frame (iPhone/UI/Frame: the working
# delegate, the tabs, the start, the faces' implementations). A screen area includes only the floors
# below it and its own files, never another area: a part two areas use moves down to
# iPhone/UI/Shared, and a screen opens another area's screen through the navigation face. A test
# stands where the folder it tests stands (tests/iPhone/UI/Chat as iPhone/UI/Chat, its fixtures
# too) and may include tests/support besides; tests/support and the tools may include any layer. A
# source folder that belongs to no layer fails the check, so a new folder is placed on the line when
# it is made. Comments are read as the compiler reads them (an include inside one is none, a comment
# before the name is skipped) and a path is normalised (doubled slashes, a folder reached through a
# symbolic link) before its layer is read, and lines spliced with a backslash are joined first. A
# project header is included by its path from the root in quotes: one named by a relative path or in
# angle brackets fails, as it would otherwise pass unread. A file includes with a plain #include of a
# quoted or bracketed name: any other directive (#import, #include_next, the digraph %:include) and an
# include through a macro fail. The build runs the check before any project target compiles.
#
#   cmake -DROOT=<source tree> -P cmake/CheckLayers.cmake
#
# Prints one line per include that runs against the line and fails when there is any.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()

# The layer of a path below the source tree; empty for a path outside the layered folders.
# Longest prefixes first: the session folders sit inside Core/Network.
set(layer_prefixes
    "Core/Network/Session/=Session" "Core/Network/Resources/=Session" "Core/Network/Legacy/=Session"
    "Core/Network/=Network" "Core/Utils/=Utils" "Core/Model/=Model" "Core/Protocol/=Protocol" "Core/DB/=DB"
    "Core/Business/=Business" "iPhone/UI/CustomUIkit/=CustomUIkit" "iPhone/UI/Base/=Base"
    "iPhone/UI/Login/=Screens" "iPhone/UI/More/=Screens" "iPhone/UI/Chat/=Screens" "iPhone/UI/Contacts/=Screens"
    "iPhone/UI/Groups/=Screens" "iPhone/UI/Organization/=Screens" "iPhone/UI/Activity/=Screens"
    "iPhone/UI/Documents/=Screens" "iPhone/UI/Shared/=Shared" "iPhone/UI/Frame/=App" "Platform/=Platform")

# What each layer may include besides itself.
set(below_Platform "")
set(below_Utils Platform)
set(below_Network Platform Utils)
set(below_Model Platform Utils Network)
set(below_Protocol Platform Utils Network Model)
set(below_Session Platform Utils Network Model Protocol)
set(below_DB Platform Utils Model)
set(below_Business Platform Utils Network Model Protocol Session DB)
set(below_Base Platform Utils Network Model Protocol Session DB Business)
set(below_CustomUIkit ${below_Base} Base)
set(below_Shared ${below_CustomUIkit} CustomUIkit)
set(below_Screens ${below_Shared} Shared)
set(below_App ${below_Screens} Screens)

# Known breaks, "<file>=<included header>", each with the reason it stands.
# The contact store hands out the contact synchronisation commands, a wire model of the protocol.
set(allowed_exceptions "Core/DB/DAO-NEW/HVContacterDatabase.h=Core/Protocol/HVPTModelSyncContactCmd.h")

# The layer of a path below the source tree; empty for a path outside the layered folders. A test of
# the user interface stands where the folder it tests stands; the other tests, their support and
# the tools (the local service among them) stand above every layer.
function(layer_of path out)
  if(path MATCHES "^tools/" OR (path MATCHES "^tests/" AND NOT path MATCHES "^tests/iPhone/"))
    set(${out} Any PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "^tests/" "" path "${path}")
  set(found "")
  foreach(entry ${layer_prefixes})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 prefix)
    list(GET pair 1 layer)
    string(FIND "${path}" "${prefix}" at)
    if(at EQUAL 0)
      set(found ${layer})
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The screen area of a path (iPhone/UI/<area>/, a test's as the folder it tests).
function(area_of path out)
  string(REGEX REPLACE "^tests/" "" path "${path}")
  string(REGEX MATCH "^iPhone/UI/[^/]+/" area "${path}")
  set(${out} "${area}" PARENT_SCOPE)
endfunction()

# A header's path as it names a file: doubled slashes folded, a folder reached through a symbolic
# link replaced by its real place in the tree.
get_filename_component(real_root "${ROOT}" REALPATH)
function(normalised header out)
  string(REGEX REPLACE "/+" "/" header "${header}")
  if(EXISTS "${ROOT}/${header}")
    get_filename_component(real "${ROOT}/${header}" REALPATH)
    file(RELATIVE_PATH relative "${real_root}" "${real}")
    if(NOT relative MATCHES "^\\.\\./")
      set(header "${relative}")
    endif()
  endif()
  set(${out} "${header}" PARENT_SCOPE)
endfunction()

# The include directives of a file as the compiler reads them: spliced lines are joined, comments
# and string and character literals are taken whole, so that an include inside a comment is none;
# each directive is given as its spelling, a space, and its argument, comments inside it removed
# ("#include \"Core/Model/X.h\"", "#import <Y.h>", "%:include Z").
set(block_comment "/\\*([^*]|\\*+[^*/])*\\*+/")
set(line_comment "//[^\n]*")
set(string_literal "\"([^\"\\\\\n]|\\\\.)*\"")
set(character_literal "'([^'\\\\\n]|\\\\.)*'")
set(directive "(#|%:)[ \t]*(${block_comment}[ \t]*)*(include|import)[^\n]*")
function(include_directives file out)
  file(READ "${file}" text)
  string(REGEX REPLACE "\\\\\r?\n" "" text "${text}")
  # Semicolons would split the tokens into list items.
  string(REPLACE ";" " " text "${text}")
  string(REGEX MATCHALL "${block_comment}|${line_comment}|${string_literal}|${character_literal}|${directive}" tokens
         "${text}")
  set(directives "")
  foreach(token ${tokens})
    if(token MATCHES "^(#|%:)")
      string(REGEX REPLACE "${block_comment}" " " token "${token}")
      string(REGEX MATCH "^(#|%:)[ \t]*[A-Za-z_]+" spelling "${token}")
      string(LENGTH "${spelling}" length)
      string(SUBSTRING "${token}" ${length} -1 argument)
      string(REGEX REPLACE "[ \t]" "" spelling "${spelling}")
      string(STRIP "${argument}" argument)
      list(APPEND directives "${spelling} ${argument}")
    endif()
  endforeach()
  set(${out} "${directives}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/Platform/*.h" "${ROOT}/Platform/*.cpp" "${ROOT}/Core/*.h"
     "${ROOT}/Core/*.cpp" "${ROOT}/iPhone/*.h" "${ROOT}/iPhone/*.cpp" "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp"
     "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp")
list(SORT sources)

set(below_Any Platform Utils Network Model Protocol Session DB Business Base CustomUIkit Shared Screens App)
set(breaks 0)
foreach(source ${sources})
  layer_of("${source}" from)
  if(from STREQUAL "")
    message("${source}: its folder belongs to no layer")
    math(EXPR breaks "${breaks} + 1")
    continue()
  endif()
  include_directives("${ROOT}/${source}" arguments)
  get_filename_component(folder "${source}" DIRECTORY)
  foreach(read ${arguments})
    string(REGEX MATCH "^([^ ]+) (.*)$" read "${read}")
    set(spelling "${CMAKE_MATCH_1}")
    set(argument "${CMAKE_MATCH_2}")
    if(NOT spelling STREQUAL "#include")
      message("${source}: ${spelling} is refused; a file includes with a plain #include")
      math(EXPR breaks "${breaks} + 1")
      continue()
    endif()
    if(argument MATCHES "^\"([^\"]*)\"")
      set(header "${CMAKE_MATCH_1}")
    elseif(argument MATCHES "^<([^>]*)>")
      # A project header is named by its path from the root, in quotes: another spelling resolves
      # all the same and would walk around the line.
      string(REGEX REPLACE "/+" "/" header "${CMAKE_MATCH_1}")
      if(header MATCHES "^(Platform|Core|iPhone|Resources|tools|tests)/")
        message("${source}: includes the project header ${header} in angle brackets")
        math(EXPR breaks "${breaks} + 1")
      endif()
      continue()
    else()
      # A header named through a macro cannot be read here.
      message("${source}: includes through the macro ${argument}")
      math(EXPR breaks "${breaks} + 1")
      continue()
    endif()
    if(header MATCHES "(^|/)\\.\\.?/")
      message("${source}: includes ${header} by a relative path")
      math(EXPR breaks "${breaks} + 1")
      continue()
    endif()
    normalised("${header}" header)
    layer_of("${header}" to)
    if(to STREQUAL "" AND NOT header MATCHES "^Resources/" AND EXISTS "${ROOT}/${folder}/${header}")
      message("${source}: includes ${header} by a relative path")
      math(EXPR breaks "${breaks} + 1")
      continue()
    endif()
    if(from STREQUAL "Any" OR (source MATCHES "^tests/" AND to STREQUAL "Any"))
      continue()
    endif()
    if(from STREQUAL "Screens" AND to STREQUAL "Screens")
      area_of("${source}" from_area)
      area_of("${header}" to_area)
      if(NOT from_area STREQUAL to_area)
        message("${source}: the screen area includes ${header} of another area")
        math(EXPR breaks "${breaks} + 1")
      endif()
      continue()
    endif()
    if(to STREQUAL "" OR to STREQUAL from OR "${source}=${header}" IN_LIST allowed_exceptions)
      continue()
    endif()
    if(NOT to IN_LIST below_${from})
      message("${source}: ${from} includes ${header} of ${to}")
      math(EXPR breaks "${breaks} + 1")
    endif()
  endforeach()
endforeach()

if(breaks GREATER 0)
  message(FATAL_ERROR "${breaks} include(s) run against the layers")
endif()
