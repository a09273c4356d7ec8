# The packaged data scripts, compiled from content/ at build time by the content compiler: the build's
# assets/init/version.txt and assets/init/<version>/dml_N.sql, beside the hand-written schema in the
# committed assets/init/<version>/ddl_N.sql (the game searches the build's assets first, then the
# committed ones). The compiler checks everything, every stage through the game too, and writes nothing
# while there is an error, so a broken content file fails the build with its file and line.
file(GLOB_RECURSE qp_content_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
file(GLOB_RECURSE qp_content_schema CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/init/*.sql)
set(qp_content_stamp ${CMAKE_BINARY_DIR}/content.stamp)
# The compiled version list is an output too (touched after every run), so deleting the build's assets
# folder compiles the content again.
add_custom_command(OUTPUT ${qp_content_stamp} ${CMAKE_BINARY_DIR}/assets/init/version.txt
  COMMAND content-compiler --content ${CMAKE_SOURCE_DIR}/content --out ${CMAKE_BINARY_DIR}/assets
          --assets ${CMAKE_BINARY_DIR}/assets --assets ${CMAKE_SOURCE_DIR}/assets --stamp ${qp_content_stamp}
  COMMAND ${CMAKE_COMMAND} -E touch_nocreate ${CMAKE_BINARY_DIR}/assets/init/version.txt
  DEPENDS content-compiler ${qp_content_sources} ${qp_content_schema}
  COMMENT "Compiling content/ into the data scripts"
  VERBATIM)
add_custom_target(content ALL DEPENDS ${qp_content_stamp})
# The pictures the data names are checked among the built assets, and the stages are played with them.
if(TARGET assets)
  add_dependencies(content assets)
endif()
