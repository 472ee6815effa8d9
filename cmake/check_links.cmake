# The `links` test: what each floor's library needs from another of our
# libraries must come from a floor beneath it (cmake/floors.cmake). Reads the
# symbol tables of the built libraries: a symbol a library uses but does not
# define, defined (strongly) in a library of a floor it may not include, is a
# fault, even when it was declared by hand instead of by an include.
#
#   cmake -DNM=<nm> -DLIBRARIES=<floor>=<library file>|... -P cmake/check_links.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/floors.cmake)
if(NOT NM OR NOT LIBRARIES)
  message(FATAL_ERROR "NM and LIBRARIES must be set")
endif()
string(REPLACE "|" ";" LIBRARIES "${LIBRARIES}")

# Strong definitions: def_<symbol> = floor. The rest: needs_<floor> = symbols.
set(floors "")
foreach(entry ${LIBRARIES})
  string(REGEX MATCH "^([^=]+)=(.*)$" ok "${entry}")
  set(floor ${CMAKE_MATCH_1})
  set(path ${CMAKE_MATCH_2})
  list(APPEND floors ${floor})
  set(file_${floor} ${path})
  execute_process(COMMAND ${NM} -P -g ${path} OUTPUT_VARIABLE table RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${path}")
  endif()
  string(REGEX MATCHALL "[^\n]+ [TDBR] " defined "${table}")
  foreach(line ${defined})
    string(REGEX REPLACE " [TDBR] $" "" sym "${line}")
    set("def_${sym}" ${floor})
  endforeach()
  string(REGEX MATCHALL "[^\n]+ U " used "${table}")
  list(TRANSFORM used REPLACE " U $" "")
  set(needs_${floor} ${used})
endforeach()

set(faults "")
foreach(floor ${floors})
  foreach(sym ${needs_${floor}})
    if(DEFINED "def_${sym}")
      set(to ${def_${sym}})
      schoolms_may_include(${floor} ${to} allowed)
      if(NOT allowed)
        list(APPEND faults "${floor} uses ${sym} of ${to}")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(REMOVE_DUPLICATES faults)
  # Readable names where c++filt is at hand.
  find_program(CXXFILT c++filt)
  if(CXXFILT)
    set(readable "")
    foreach(f ${faults})
      string(REGEX MATCH "^(.* uses )([^ ]+)( of .*)$" ok "${f}")
      execute_process(COMMAND ${CXXFILT} ${CMAKE_MATCH_2} OUTPUT_VARIABLE name
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      list(APPEND readable "${CMAKE_MATCH_1}${name}${CMAKE_MATCH_3}")
    endforeach()
    set(faults ${readable})
  endif()
  list(LENGTH faults n)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "${n} symbol(s) used across the floors "
    "(platform < app < browse < one subsystem < the composition root):\n  ${text}")
endif()
list(LENGTH floors n)
message(STATUS "the ${n} libraries use only what the floors beneath them define")
