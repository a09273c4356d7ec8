# Runs quimbel-stage solve on one stage with a state limit too small to finish and with the default one,
# and checks the exit status and the "gave_up" field of each.
function(expect_solve expected_status expected_json)
  execute_process(COMMAND ${TOOL} solve ${STAGE} --json ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "solve ${ARGN}: exit status ${status}, expected ${expected_status}\n${out}${err}")
  endif()
  string(FIND "${out}" "${expected_json}" at)
  if(at LESS 0)
    message(FATAL_ERROR "solve ${ARGN}: no ${expected_json} in ${out}")
  endif()
endfunction()

expect_solve(3 "\"gave_up\":true" --max-states 1)
expect_solve(0 "\"gave_up\":false")
