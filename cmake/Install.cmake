# What `cmake --install` puts where (folders from cmake/InstallDirs.cmake).

# The program goes out of PATH; the launcher in games/ starts it in the player's own folder.
install(TARGETS zentara RUNTIME DESTINATION ${ZENTARA_INSTALL_GAMELIBDIR})
if(ZENTARA_WITH_ASSETS)
  foreach(folder graphics Graphics Sounds)
    install(DIRECTORY ${CMAKE_BINARY_DIR}/${folder} DESTINATION ${ZENTARA_INSTALL_GAMEDATADIR})
  endforeach()
endif()
if(ZENTARA_WITH_SERVER)
  install(TARGETS zentara-scored RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR})
endif()
