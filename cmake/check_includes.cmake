# The `includes` test: reads every #include line under SOURCE_DIR (src/) and
# fails on an include that goes up a floor or sideways between subsystems
# (cmake/floors.cmake), or reaches into tools/ (the program never builds on a
# tool: what a tool and the program share lives under src/). Headers are
# checked like sources, so an upward include in a header that nothing compiles
# yet is caught as well.
#
#   cmake -DSOURCE_DIR=<src> -P cmake/check_includes.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/floors.cmake)

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(SORT files)
set(faults "")
set(checked 0)
foreach(file ${files})
  schoolms_floor_of(${file} from)
  if(NOT from)
    list(APPEND faults "${file}: lies in no floor")
    continue()
  endif()
  get_filename_component(dir ${file} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*$" "\\1;\\2" parts "${line}")
    list(GET parts 0 quote)
    list(GET parts 1 name)
    # A quoted name is first looked for beside the including file, then (like
    # an angle-bracket name) under src/; anything else is not ours.
    set(target "")
    if(quote STREQUAL "\"" AND EXISTS ${SOURCE_DIR}/${dir}/${name})
      file(REAL_PATH ${SOURCE_DIR}/${dir}/${name} abs)
      file(RELATIVE_PATH target ${SOURCE_DIR} ${abs})
    elseif(EXISTS ${SOURCE_DIR}/${name} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${name})
      file(REAL_PATH ${SOURCE_DIR}/${name} abs)
      file(RELATIVE_PATH target ${SOURCE_DIR} ${abs})
    endif()
    if(NOT target AND EXISTS ${SOURCE_DIR}/../tools/${name}
       AND NOT IS_DIRECTORY ${SOURCE_DIR}/../tools/${name})
      list(APPEND faults "${file} (${from}) includes tools/${name}")
      continue()
    endif()
    if(NOT target OR target MATCHES "^\\.\\./")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    schoolms_floor_of(${target} to)
    if(NOT to)
      list(APPEND faults "${file}: includes ${target}, which lies in no floor")
      continue()
    endif()
    schoolms_may_include(${from} ${to} allowed)
    if(NOT allowed)
      list(APPEND faults "${file} (${from}) includes ${target} (${to})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults n)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "${n} include(s) break the floors "
    "(platform < app < browse < one subsystem < the composition root; nothing from tools/):\n  ${text}")
endif()
message(STATUS "${checked} includes of our own headers keep to the floors")
