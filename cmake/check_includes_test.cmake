# The `includes_check` test: the include check run on a small tree with known
# faults must name exactly those faults, and pass on the same tree without them.
#
#   cmake -DWORK_DIR=<scratch folder> -P cmake/check_includes_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/checktest.cmake)
set(src ${WORK_DIR}/src)
file(REMOVE_RECURSE ${WORK_DIR})

function(put path)
  string(REPLACE ";" "\n" text "${ARGN}")
  file(WRITE ${src}/${path} "${text}\n")
endfunction()


# Allowed: own folder (by path and beside the file), every floor below, the
# composition root over everything, system headers.
put(platform/db/query.h "#pragma once" "#include <QString>")
put(platform/db/query.cpp "#include \"platform/db/query.h\"" "#include \"query.h\"")
put(app/context.h "#pragma once" "#include \"platform/db/query.h\"")
put(root/startup.h "#pragma once" "#include \"app/context.h\"")
put(root/startup.cpp "#include \"root/startup.h\"" "#include \"basic/lists.h\"" "#include \"shell/main.h\"")
put(browse/bjdj.h "#pragma once" "#include \"app/context.h\"")
put(basic/lists.h "#pragma once" "#include \"browse/bjdj.h\"" "#include <app/context.h>")
put(shell/main.h "#pragma once" "#include \"platform/db/query.h\"")
put(shell/main.cpp "#include \"main.h\"" "  #  include \"app/context.h\"")

run_check(check_includes.cmake ${src} rc text)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check refused a tree that keeps to the floors:\n${text}")
endif()

# Planted faults: upward from platform, app and browse; sideways between
# subsystems (by path, by angle brackets, through ../); the root's header from
# app; a tool's header from the program entry; a file in no floor.
put(platform/db/filter.cpp "#include \"app/context.h\"")
put(app/schema.cpp "#include \"root/startup.h\"")
put(root/main.cpp "#include \"root/startup.h\"" "#include \"mkdb/database.h\"")
file(WRITE ${WORK_DIR}/tools/mkdb/database.h "#pragma once\n")
put(browse/entry.cpp "#include \"basic/lists.h\"")
put(basic/bjcx.cpp "#include \"shell/main.h\"")
put(basic/kccx.cpp "#include <shell/main.h>")
put(shell/login.cpp "#include \"../basic/lists.h\"")
put(tools/stray.cpp "#include \"app/context.h\"")

run_check(check_includes.cmake ${src} rc text)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with faults:\n${text}")
endif()
set(expected
  "app/schema.cpp (app) includes root/startup.h (root)"
  "root/main.cpp (root) includes tools/mkdb/database.h"
  "basic/bjcx.cpp (basic) includes shell/main.h (shell)"
  "basic/kccx.cpp (basic) includes shell/main.h (shell)"
  "browse/entry.cpp (browse) includes basic/lists.h (basic)"
  "platform/db/filter.cpp (platform) includes app/context.h (app)"
  "shell/login.cpp (shell) includes basic/lists.h (basic)"
  "tools/stray.cpp: lies in no floor")
expect_faults("${text}" "([0-9]+) include\\(s\\) break" 8 ${expected})
file(REMOVE_RECURSE ${WORK_DIR})
