# The game's two fonts, from Debian font packages (SIL OFL 1.1; see fonts/README.md).
# Built into the game and served by the score server's web pages.
set(ZENTARA_FONT_MAIN "/usr/share/fonts/opentype/ferrite-core/FerriteCoreDX-Regular.otf" CACHE FILEPATH "Main font (registered as OV02.TTF)")
set(ZENTARA_FONT_SMALL "/usr/share/fonts/opentype/jura/Jura-Medium.otf" CACHE FILEPATH "Small font (registered as OV01.TTF)")
