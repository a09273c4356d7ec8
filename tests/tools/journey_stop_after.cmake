# Runs quimbel-journey with --stop-after on a fresh data folder: it ends as the map opens after stage 3
# of area 1, with that far played and not one stage more, its clock a month back; and it refuses values
# it cannot read.
function(expect_journey expected_status expected_texts)
  file(REMOVE_RECURSE ${DATA})
  execute_process(COMMAND ${TOOL} --data-dir ${DATA} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "journey ${ARGN}: exit status ${status}, expected ${expected_status}\n${out}${err}")
  endif()
  foreach(text IN LISTS expected_texts)
    string(FIND "${out}${err}" "${text}" at)
    if(at LESS 0)
      message(FATAL_ERROR "journey ${ARGN}: no ${text} in\n${out}${err}")
    endif()
  endforeach()
endfunction()

expect_journey(0 "\"stages_perfect\":3,\"stages_total\":90,\"locks_open\":0;\"stopped_early\":true"
               --stop-after 1:3 --days-ago 30)
# The moment of full hearts (settings key 1) lies a month back, as the game's clock did.
file(STRINGS ${DATA}/UserDefault.txt full_hearts REGEX "^1\t")
string(REGEX REPLACE "^1\t" "" full_hearts "${full_hearts}")
string(TIMESTAMP now "%s" UTC)
math(EXPR latest "${now} - 29 * 24 * 60 * 60")
if(NOT full_hearts OR full_hearts GREATER latest)
  message(FATAL_ERROR "--days-ago 30: hearts full at '${full_hearts}', not before ${latest}")
endif()
expect_journey(2 "--stop-after needs AREA:STAGE_NO with whole numbers above 0, not '1:3x'" --stop-after 1:3x)
expect_journey(2 "--days-ago must be a number of days from 0 to 3650, not 'a'" --days-ago a)
file(REMOVE_RECURSE ${DATA})
