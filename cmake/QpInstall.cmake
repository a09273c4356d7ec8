# The desktop install and its packages. `cmake --install` lays out
#   bin/quimbel-puzzle                          the game
#   share/quimbel-puzzle/                       the package folder (what the game reads)
#   share/applications/quimbel-puzzle.desktop   the menu entry
#   share/icons/hicolor/*/apps/quimbel-puzzle.* the icon at the theme's sizes and as SVG
#   share/doc/quimbel-puzzle/                   the copyright file and the font's licence
# and CPack makes a .deb (prefix /usr) and a relocatable .tar.gz of that layout in build/package/
# (`./dev package`). The game finds its assets relative to itself, so both work from any prefix.
set(QP_ICONS_OUT ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${QP_ICONS_OUT}/scalable/apps/quimbel-puzzle.svg
  COMMAND ${QP_ASSET_PYTHON} ${CMAKE_SOURCE_DIR}/tools/assets/build_icons.py --out ${QP_ICONS_OUT}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/assets/build_icons.py ${CMAKE_SOURCE_DIR}/tools/assets/qpsvg.py
          ${CMAKE_SOURCE_DIR}/art/board.py ${CMAKE_SOURCE_DIR}/art/palette.json
  COMMENT "Drawing the desktop icon" VERBATIM)
add_custom_target(desktop_icons ALL DEPENDS ${QP_ICONS_OUT}/scalable/apps/quimbel-puzzle.svg)

set(qp_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/quimbel-puzzle)
install(TARGETS quimbel-puzzle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A content compile cut short may leave its staging folder behind; it is never part of the package.
install(DIRECTORY ${QP_ASSETS_OUT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quimbel-puzzle
  PATTERN "init-staging-*" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quimbel-puzzle.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(DIRECTORY ${QP_ICONS_OUT}/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${QP_ASSETS_OUT}/fonts/uzura_LICENSE.txt
  DESTINATION ${qp_docdir})

set(QP_PACKAGE_MAINTAINER "Quimbel Puzzle developers <quimbel-puzzle@vornk.jp>"
  CACHE STRING "The Maintainer field of the .deb")
set(CPACK_PACKAGE_NAME quimbel-puzzle)
set(CPACK_PACKAGE_VENDOR vornk)
set(CPACK_PACKAGE_CONTACT ${QP_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sliding puzzle game with a sushi theme")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Flick the sushi across the board; it slides until ground, a rock or an obstacle"
  "stops it. Reach the plate within the step count to clear a stage. Around the"
  "puzzle lies a town map of areas with locks to open, residents to meet, a capsule"
  "machine and a collection.")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_SOURCE_DIR}/build/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The .deb installs under /usr; the .tar.gz keeps the layout at its top, to unpack anywhere.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/cpack-per-generator.cmake)
include(CPack)
