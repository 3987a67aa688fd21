# What `cmake --install` puts where (folders from cmake/InstallDirs.cmake); the files it fills
# in come from dist/.
set(ZENTARA_WEBSITE "https://zentara.org/" CACHE STRING "Home page named in the AppStream metadata (ends in /)")
set(ZENTARA_PROJECT_LICENSE "GPL-3.0-or-later" CACHE STRING "SPDX licence of the game in the AppStream metadata")

set(dist ${CMAKE_SOURCE_DIR}/dist)
set(filled ${CMAKE_BINARY_DIR}/dist)
set(ZENTARA_FULL_GAMEDATADIR "${CMAKE_INSTALL_PREFIX}/${ZENTARA_INSTALL_GAMEDATADIR}")
set(ZENTARA_LAUNCHER "${CMAKE_INSTALL_PREFIX}/${ZENTARA_INSTALL_GAMESDIR}/zentara")
set(ZENTARA_SCORED_PROGRAM "${CMAKE_INSTALL_FULL_SBINDIR}/zentara-scored")

# The game: the program out of PATH, the launcher that starts it in the player's own folder.
install(TARGETS zentara RUNTIME DESTINATION ${ZENTARA_INSTALL_GAMELIBDIR})
configure_file(${dist}/zentara.in ${filled}/zentara @ONLY)
install(PROGRAMS ${filled}/zentara DESTINATION ${ZENTARA_INSTALL_GAMESDIR})
if(ZENTARA_WITH_ASSETS)
  foreach(folder graphics Graphics Sounds)
    install(DIRECTORY ${CMAKE_BINARY_DIR}/${folder} DESTINATION ${ZENTARA_INSTALL_GAMEDATADIR})
  endforeach()
  install(DIRECTORY ${ZENTARA_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
endif()

# Desktop menu, software centres, manual.
configure_file(${dist}/zentara.desktop.in ${filled}/${ZENTARA_APP_ID}.desktop @ONLY)
configure_file(${dist}/metainfo.xml.in ${filled}/${ZENTARA_APP_ID}.metainfo.xml @ONLY)
configure_file(${dist}/zentara.6.in ${filled}/zentara.6 @ONLY)
install(FILES ${filled}/${ZENTARA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${filled}/${ZENTARA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${filled}/zentara.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The built-in fonts are the fonts packages' own: their licence goes with the game.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES fonts/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/fonts)
install(FILES fonts/OFL.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}/fonts)

# The score server and its service.
if(ZENTARA_WITH_SERVER)
  install(TARGETS zentara-scored RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR})
  configure_file(${dist}/zentara-scored.8.in ${filled}/zentara-scored.8 @ONLY)
  configure_file(${dist}/zentara-scored.service.in ${filled}/zentara-scored.service @ONLY)
  install(FILES ${filled}/zentara-scored.8 DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
  install(FILES ${filled}/zentara-scored.service DESTINATION ${ZENTARA_INSTALL_UNITDIR})
endif()
