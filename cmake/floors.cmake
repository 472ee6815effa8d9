# The floors of src/ and who may include whom. Read by src/CMakeLists.txt (one
# library per floor and per subsystem) and by cmake/check_includes.cmake (the
# `includes` test), so the build and the check cannot disagree.
#
#   root        the composition root (src/root/): start-up, the registry's
#               createAll and the program entry, the only code that knows
#               every window
#   subsystems  shell security basic staff students events grades maintenance:
#               one library each; none includes another
#   browse      the shared list machinery the subsystems plug into
#   app         the core services: context, data module, settings, schema,
#               the permission gate and operator passwords
#   platform    our own layers; knows nothing of schools
#
# A floor includes its own headers and those of the floors below it.

set(SCHOOLMS_SUBSYSTEMS shell security basic staff students events grades maintenance)

# Sets <out> to the floor of a path under src/ ("root", "app", "platform",
# "browse", a subsystem's name), or to "" when it belongs to none.
function(schoolms_floor_of path out)
  string(REGEX MATCH "^[^/]+/" top "${path}")
  string(REGEX REPLACE "/$" "" top "${top}")
  if(top STREQUAL "platform" OR top STREQUAL "app" OR top STREQUAL "browse"
     OR top STREQUAL "root" OR top IN_LIST SCHOOLMS_SUBSYSTEMS)
    set(${out} ${top} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(schoolms_floor_rank floor out)
  if(floor STREQUAL "platform")
    set(${out} 0 PARENT_SCOPE)
  elseif(floor STREQUAL "app")
    set(${out} 1 PARENT_SCOPE)
  elseif(floor STREQUAL "browse")
    set(${out} 2 PARENT_SCOPE)
  elseif(floor STREQUAL "root")
    set(${out} 4 PARENT_SCOPE)
  else()
    set(${out} 3 PARENT_SCOPE)
  endif()
endfunction()

# Sets <out> to TRUE when code of floor <from> may include a header of <to>.
function(schoolms_may_include from to out)
  schoolms_floor_rank(${from} a)
  schoolms_floor_rank(${to} b)
  if(from STREQUAL to OR b LESS a)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
