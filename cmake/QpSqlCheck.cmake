# The packaged SQL scripts (assets/init/**/*.sql, in the sources and among the build's generated assets)
# must hold no "--" line comment: the game replaces every line break by a space before it runs a script,
# so such a comment would swallow the rest of the file. Text in quotes and in /* */ comments is exempt.
#
# Included from the top-level CMakeLists.txt it adds the target qp_sql_check, which the game library
# depends on; run with -P (and -DQP_SQL_DIRS=dir;dir) it is the check itself.
if(CMAKE_SCRIPT_MODE_FILE)
  set(failed 0)
  foreach(dir ${QP_SQL_DIRS})
    file(GLOB_RECURSE scripts ${dir}/*.sql)
    foreach(script ${scripts})
      file(READ ${script} content)
      # Quoted texts and block comments, whichever starts first, go before the search.
      string(REGEX REPLACE "'[^']*'|\"[^\"]*\"|/\\*([^*]|\\*+[^*/])*\\*+/" "" stripped "${content}")
      string(FIND "${stripped}" "--" at)
      if(NOT at EQUAL -1)
        math(EXPR from "${at} - 30")
        if(from LESS 0)
          set(from 0)
        endif()
        string(SUBSTRING "${stripped}" ${from} 70 context)
        string(REPLACE "\n" " " context "${context}")
        message(SEND_ERROR "${script}: holds a \"--\" comment, which breaks the script once line breaks"
                               " become spaces; use /* */ instead. Near: ${context}")
        set(failed 1)
      endif()
    endforeach()
  endforeach()
  if(failed)
    message(FATAL_ERROR "packaged SQL check failed")
  endif()
  return()
endif()

add_custom_target(qp_sql_check ALL
  COMMAND ${CMAKE_COMMAND} "-DQP_SQL_DIRS=${CMAKE_SOURCE_DIR}/assets/init;${CMAKE_BINARY_DIR}/assets/init"
          -P ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Checking the packaged SQL scripts for \"--\" comments"
  VERBATIM)
if(TARGET qp_game)
  add_dependencies(qp_game qp_sql_check)
endif()
