# Warnings for our own targets; third-party headers come in as system includes.
function(qp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                         -Wno-unused-parameter)
endfunction()
