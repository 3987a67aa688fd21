# The game's two fonts, from Debian font packages (SIL OFL 1.1; see fonts/README.md).
# Built into the game and served by the score server's web pages.
set(ZENTARA_FONT_MAIN "/usr/share/fonts/opentype/jura/Jura-Bold.otf" CACHE FILEPATH "Main font (registered as OV02.TTF)")
# The face used before drew "-" as a dot and "*" as a degree sign and lacked much of Latin-1:
# build trees configured with it take the new one.
if(ZENTARA_FONT_MAIN STREQUAL "/usr/share/fonts/opentype/ferrite-core/FerriteCoreDX-Regular.otf")
  set(ZENTARA_FONT_MAIN "/usr/share/fonts/opentype/jura/Jura-Bold.otf" CACHE FILEPATH "Main font (registered as OV02.TTF)" FORCE)
endif()
set(ZENTARA_FONT_SMALL "/usr/share/fonts/opentype/jura/Jura-Medium.otf" CACHE FILEPATH "Small font (registered as OV01.TTF)")
