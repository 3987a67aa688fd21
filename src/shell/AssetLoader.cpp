/*
 * Finds the data folder and loads the fonts, images and sounds into the GameContext's tables.
 */
#include "shell/AssetLoader.h"

#include "core/EmbeddedFiles.h"
#include "platform/Files.h"

#ifndef ZENTARA_DATA_FROM_PROGRAM
// An empty default means findDataDir always uses the program's own folder.
#define ZENTARA_DATA_FROM_PROGRAM ""
#endif

namespace zen {

namespace {

bool holdsData(const std::string& dir) {
  for (const char* folder : {"graphics", "Graphics", "Sounds"})
    if (fileExists(resolveDataPath(dir, folder))) return true;
  return false;
}

}  // namespace

std::string findDataDir(const std::string& programDir, const std::string& installedFromProgram) {
  // The program folder wins whenever it holds any data folder; the installed path is tried only
  // when it does not and a relative path was built in.
  if (holdsData(programDir) || installedFromProgram.empty()) return programDir;
  std::string installed = programDir + "/" + installedFromProgram;
  return holdsData(installed) ? installed : programDir;
}

std::string dataDirOfThisProgram() { return findDataDir(executableDir(), ZENTARA_DATA_FROM_PROGRAM); }

void loadMainFont(GameContext& ctx) {
  // The size is truncated, so a scaleY of 1.5 gives 30 pixels and 1.26 gives 25; each size is
  // loaded once and cached in mainFontBySize.
  const int pixelSize = static_cast<int>(20 * ctx.scaleY);
  auto loaded = ctx.mainFontBySize.find(pixelSize);
  if (loaded == ctx.mainFontBySize.end())
    loaded = ctx.mainFontBySize.emplace(pixelSize, ctx.gfx.loadFont(openEmbedded("OV02.TTF"), pixelSize)).first;
  ctx.fontMain = loaded->second;
  ctx.gfx.setFont(ctx.fontMain);
}

void loadFonts(GameContext& ctx) {
  loadMainFont(ctx);
  ctx.fontSmall = ctx.gfx.loadFont(openEmbedded("OV01.TTF"), 15);
}

void loadLogo(GameContext& ctx, const std::string& dataDir) {
  ctx.images[static_cast<int>(Img::Logo)] =
      ctx.gfx.loadImage(resolveDataPath(dataDir, std::string(imagePath(Img::Logo))));
}

void loadImagesAndSounds(GameContext& ctx, const std::string& dataDir) {
  // Starts after Logo, which loadLogo loads on its own.
  for (int i = static_cast<int>(Img::Logo) + 1; i < static_cast<int>(Img::Count); ++i)
    ctx.images[i] = ctx.gfx.loadImage(resolveDataPath(dataDir, std::string(kImagePaths[i])));
  for (int i = 0; i < static_cast<int>(Snd::Count); ++i)
    ctx.sounds[i] =
        ctx.audio.loadSound(resolveDataPath(dataDir, std::string(kSoundFiles[i].path)), kSoundFiles[i].loop);
}

}  // namespace zen
