# Compiles the built-in files (the fifty wave files and the two fonts) into the program.
# Fonts come from Debian font packages (SIL OFL 1.1); see fonts/README.md.
include(${CMAKE_CURRENT_LIST_DIR}/ZentaraFonts.cmake)

set(embed_names)
set(embed_files)
foreach(n RANGE 1 50)
  if(n LESS 10)
    set(nn "0${n}")
  else()
    set(nn "${n}")
  endif()
  list(APPEND embed_names "Levels/w${nn}.zt")
  list(APPEND embed_files "${CMAKE_SOURCE_DIR}/Levels/w${nn}.zt")
endforeach()
list(APPEND embed_names "OV02.TTF" "OV01.TTF")
list(APPEND embed_files "${ZENTARA_FONT_MAIN}" "${ZENTARA_FONT_SMALL}")

foreach(f ${embed_files})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "Built-in file missing: ${f} (install the font package fonts-jura)")
  endif()
endforeach()

set(ZENTARA_EMBEDDED_SOURCE ${CMAKE_BINARY_DIR}/generated/EmbeddedData.cpp)
string(REPLACE ";" "|" embed_names_arg "${embed_names}")
string(REPLACE ";" "|" embed_files_arg "${embed_files}")
add_custom_command(
  OUTPUT ${ZENTARA_EMBEDDED_SOURCE}
  COMMAND ${CMAKE_COMMAND} "-DNAMES=${embed_names_arg}" "-DFILES=${embed_files_arg}"
          -DOUT=${ZENTARA_EMBEDDED_SOURCE} -P ${CMAKE_SOURCE_DIR}/cmake/GenerateEmbedded.cmake
  DEPENDS ${embed_files} ${CMAKE_SOURCE_DIR}/cmake/GenerateEmbedded.cmake
  COMMENT "Embedding wave files and fonts"
  VERBATIM)
