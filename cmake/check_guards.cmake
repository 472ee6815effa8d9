# The `guards` test: every handler connected under src/ outside platform/ is
# connected through app::connectGuarded (app/guarded.h), so an error it throws
# is shown and never unwinds through Qt's frames. A raw connect( is refused
# unless it is pure widget wiring named below.
#
#   cmake -DSOURCE_DIR=<src> -P cmake/check_guards.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR is not a folder: ${SOURCE_DIR}")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# Raw connects that only wire widgets together (no handler of ours that could
# reach the engine), each as "file|fragment of the call"; guarded.h's own
# connect is the one under every guarded handler.
set(allowed
  "app/guarded.h|connect(sender, signal, context,"
  "browse/querywindow.cpp|[strict] { strict->setChecked(false)"
  "browse/querywindow.cpp|[fuzzy] { fuzzy->setChecked(false)"
  "browse/kinds.cpp|box, tick)"
  "browse/quonpreview.cpp|this, &TQuonPreview::showState)"
  "shell/main.cpp|this, &TmainForm::setSchoolName,")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(SORT files)
set(faults "")
set(checked 0)
foreach(file ${files})
  if(file MATCHES "^platform/")
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${file} text)
  # Comments out, and the statement ends made safe for CMake's lists.
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REPLACE "`" "" text "${text}")
  string(REPLACE ";" "`" text "${text}")
  string(REGEX MATCHALL "[^A-Za-z0-9_]connect[ \t\n]*\\([^`]*`" calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "[ \t\n]+" " " call "${call}")
    string(REGEX REPLACE "^[^c]*connect" "connect" call "${call}")
    string(REPLACE "`" "" call "${call}")
    math(EXPR checked "${checked} + 1")
    set(ok FALSE)
    foreach(entry IN LISTS allowed)
      string(FIND "${entry}" "|" bar)
      string(SUBSTRING "${entry}" 0 ${bar} where)
      math(EXPR bar "${bar} + 1")
      string(SUBSTRING "${entry}" ${bar} -1 fragment)
      if(NOT where STREQUAL file)
        continue()
      endif()
      string(FIND "${call}" "${fragment}" at)
      if(at GREATER_EQUAL 0)
        set(ok TRUE)
        break()
      endif()
    endforeach()
    if(NOT ok)
      list(APPEND faults "${file}: ${call}")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no connect( found under ${SOURCE_DIR}: the check reads nothing")
endif()
if(faults)
  list(LENGTH faults n)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "${n} handler(s) connected without app::connectGuarded (app/guarded.h):\n  ${text}")
endif()
message(STATUS "${checked} raw connects under src/ outside platform/ all wire widgets alone")
