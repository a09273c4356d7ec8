# The package folder: ${CMAKE_BINARY_DIR}/assets holds everything the game reads and every package ships.
# The asset builders (QpAssets) and the content compiler (QpContent) write the generated files there; this
# copies the committed hand-written ones (schema scripts, shaders, configuration) beside them. The list of
# data versions, init/version.txt, is the content compiler's, so the committed copy is not taken.
# The target package_folder stands for the complete folder.
set(qp_handwritten_root ${CMAKE_SOURCE_DIR}/assets)
file(GLOB_RECURSE qp_handwritten RELATIVE ${qp_handwritten_root} CONFIGURE_DEPENDS ${qp_handwritten_root}/*)
list(REMOVE_ITEM qp_handwritten init/version.txt)
# A file taken out of assets/ leaves the package folder too: the copies the last configure listed and this
# one does not are deleted (the glob above reconfigures the build whenever the list changes).
set(qp_handwritten_record ${QP_ASSETS_WORK}/handwritten.txt)
if(EXISTS ${qp_handwritten_record})
  file(STRINGS ${qp_handwritten_record} qp_handwritten_gone)
  list(REMOVE_ITEM qp_handwritten_gone ${qp_handwritten})
  foreach(rel ${qp_handwritten_gone})
    file(REMOVE ${QP_ASSETS_OUT}/${rel})
  endforeach()
endif()
list(JOIN qp_handwritten "\n" qp_handwritten_text)
file(WRITE ${qp_handwritten_record} "${qp_handwritten_text}\n")
set(qp_handwritten_copies)
foreach(rel ${qp_handwritten})
  add_custom_command(OUTPUT ${QP_ASSETS_OUT}/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${qp_handwritten_root}/${rel} ${QP_ASSETS_OUT}/${rel}
    DEPENDS ${qp_handwritten_root}/${rel} VERBATIM)
  list(APPEND qp_handwritten_copies ${QP_ASSETS_OUT}/${rel})
endforeach()
add_custom_target(package_folder ALL DEPENDS ${qp_handwritten_copies})
add_dependencies(package_folder assets content)
add_dependencies(quimbel-puzzle package_folder)  # the game is run from the build tree beside it
