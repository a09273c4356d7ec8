# The packaged pictures, sprite sheets, timelines, particles, sounds and the font, built from the sources
# in art/ and sound/ into ${CMAKE_BINARY_DIR}/assets/ (searched before the committed assets/ folder).
# Each builder keeps its own per-file cache, so a changed source rebuilds only what it feeds; an unchanged
# tree runs nothing (each builder's stamp is newer than its sources).
find_program(QP_ASSET_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT QP_ASSET_PYTHON)
  find_program(QP_ASSET_PYTHON NAMES python3 REQUIRED)
endif()
execute_process(COMMAND ${QP_ASSET_PYTHON} -c "import cairo, numpy" RESULT_VARIABLE qp_asset_modules
  OUTPUT_QUIET ERROR_QUIET)
if(NOT qp_asset_modules EQUAL 0)
  message(FATAL_ERROR "${QP_ASSET_PYTHON} lacks the cairo or numpy module the asset builders use; "
                      "run ./dev setup (Debian packages python3-cairo and python3-numpy)")
endif()
foreach(tool rsvg-convert lame fc-match)
  string(MAKE_C_IDENTIFIER "QP_${tool}" var)
  find_program(${var} ${tool})
  if(NOT ${var})
    message(FATAL_ERROR "the asset build needs ${tool}; run ./dev setup")
  endif()
endforeach()

set(QP_ASSETS_OUT ${CMAKE_BINARY_DIR}/assets)
set(QP_ASSETS_WORK ${CMAKE_BINARY_DIR}/assets_work)
set(qp_tools ${CMAKE_SOURCE_DIR}/tools/assets)
cmake_host_system_information(RESULT qp_cores QUERY NUMBER_OF_LOGICAL_CORES)

file(GLOB_RECURSE qp_art_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/art/*)
# Each builder also names a folder of its own in the assets as an output (touched after every run), so
# deleting the assets folder makes the next build run it again: its stamp alone lives outside.
add_custom_command(OUTPUT ${QP_ASSETS_WORK}/images.stamp ${QP_ASSETS_OUT}/image
  COMMAND ${QP_ASSET_PYTHON} ${qp_tools}/build_images.py --out ${QP_ASSETS_OUT} --work ${QP_ASSETS_WORK}
          --stamp ${QP_ASSETS_WORK}/images.stamp --jobs ${qp_cores}
  COMMAND ${CMAKE_COMMAND} -E touch_nocreate ${QP_ASSETS_OUT}/image
  # The area maps draw their roads through the stage squares of the layout table.
  DEPENDS ${qp_art_sources} ${CMAKE_SOURCE_DIR}/src/area/AreaLocationTable.cpp
          ${qp_tools}/build_images.py ${qp_tools}/sheet_packer.py ${qp_tools}/qpsvg.py
  COMMENT "Drawing pictures, sheets, timelines and particles" VERBATIM)

file(GLOB_RECURSE qp_sound_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/sound/*)
add_custom_command(OUTPUT ${QP_ASSETS_WORK}/sounds.stamp ${QP_ASSETS_OUT}/audio
  COMMAND ${QP_ASSET_PYTHON} ${qp_tools}/build_sounds.py --out ${QP_ASSETS_OUT} --work ${QP_ASSETS_WORK}
          --stamp ${QP_ASSETS_WORK}/sounds.stamp --jobs ${qp_cores}
  COMMAND ${CMAKE_COMMAND} -E touch_nocreate ${QP_ASSETS_OUT}/audio
  DEPENDS ${qp_sound_sources} ${qp_tools}/build_sounds.py ${qp_tools}/synth.py
  COMMENT "Synthesising music and sound effects" VERBATIM)

set(QP_FONT_SOURCE /usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf)
add_custom_command(OUTPUT ${QP_ASSETS_OUT}/fonts/uzura.ttf ${QP_ASSETS_OUT}/fonts/uzura_LICENSE.txt
  COMMAND ${QP_ASSET_PYTHON} ${qp_tools}/copy_font.py ${QP_FONT_SOURCE} ${QP_ASSETS_OUT}/fonts
  DEPENDS ${QP_FONT_SOURCE} ${qp_tools}/copy_font.py
  COMMENT "Packaging the game font" VERBATIM)

add_custom_target(assets ALL DEPENDS ${QP_ASSETS_WORK}/images.stamp ${QP_ASSETS_WORK}/sounds.stamp
  ${QP_ASSETS_OUT}/fonts/uzura.ttf)

# The manifest test reads the built assets, so it is built after them.
function(qp_assets_order_tests)
  if(TARGET tests_assets)
    add_dependencies(tests_assets assets)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qp_assets_order_tests)
