# What the tests of the source checks share: running a check on a scratch tree
# and comparing what it reported with the faults planted there.

# Runs the check script `check` (in this folder) over the tree at `src`.
function(run_check check src out_rc out_text)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${src} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${check}
    RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${o}${e}" PARENT_SCOPE)
endfunction()

# Fails unless `text` names each fault given after `count` and its count line
# (`count_pattern`, the number in its first group) says `count`: no fault
# missed, none added.
function(expect_faults text count_pattern count)
  foreach(line ${ARGN})
    string(FIND "${text}" "${line}" at)
    if(at LESS 0)
      message(FATAL_ERROR "the check did not report \"${line}\":\n${text}")
    endif()
  endforeach()
  string(REGEX MATCH "${count_pattern}" found "${text}")
  if(NOT CMAKE_MATCH_1 EQUAL count)
    message(FATAL_ERROR "the check reported other faults than the ${count} planted:\n${text}")
  endif()
endfunction()
