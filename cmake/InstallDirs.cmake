# Install layout, as Debian lays out its games: the launcher in games/, the program in
# lib/games/zentara/, its images and sounds in share/games/zentara/. Every folder is relative to
# the prefix, so an installed tree still works after it is moved elsewhere.
include(GNUInstallDirs)

set(ZENTARA_INSTALL_GAMESDIR "games" CACHE STRING "Folder of the game's launcher, under the prefix")
set(ZENTARA_INSTALL_GAMELIBDIR "lib/games/zentara" CACHE STRING "Folder of the game program, under the prefix")
set(ZENTARA_INSTALL_GAMEDATADIR "${CMAKE_INSTALL_DATAROOTDIR}/games/zentara"
    CACHE STRING "Folder of the game's images and sounds, under the prefix")
set(ZENTARA_INSTALL_UNITDIR "lib/systemd/system" CACHE STRING "Folder of systemd units, under the prefix")
# One name for the desktop entry, the icons and the metadata (reverse-DNS, as AppStream wants).
set(ZENTARA_APP_ID "org.zentara.zentara")

# The installed program finds its data this far from its own folder.
file(RELATIVE_PATH ZENTARA_DATA_FROM_PROGRAM
     "${CMAKE_INSTALL_PREFIX}/${ZENTARA_INSTALL_GAMELIBDIR}"
     "${CMAKE_INSTALL_PREFIX}/${ZENTARA_INSTALL_GAMEDATADIR}")
# And the launcher finds the program this far from its own.
file(RELATIVE_PATH ZENTARA_PROGRAM_FROM_LAUNCHER
     "${CMAKE_INSTALL_PREFIX}/${ZENTARA_INSTALL_GAMESDIR}"
     "${CMAKE_INSTALL_PREFIX}/${ZENTARA_INSTALL_GAMELIBDIR}")
