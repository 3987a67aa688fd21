#pragma once
// The game-wide values every part of the game shares: services, settings, display values, fonts,
// images, sounds, the values the menus choose, and the running game's state. The shell makes one
// and passes it down.
#include <array>
#include <functional>
#include <map>
#include <string>

#include "core/Assets.h"
#include "core/Random.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/Backend.h"
#include "platform/FramePump.h"

namespace zen {

struct GameContext {
  GameContext(Backend& backend, Input& input, FramePump& pump)
      : backend(backend), gfx(backend.graphics()), audio(backend.audio()), input(input), pump(pump) {
    images.fill(kNoImage);
    sounds.fill(kNoSound);
  }

  Backend& backend;
  Graphics& gfx;
  Audio& audio;
  Input& input;
  FramePump& pump;
  Random rng;
  Settings settings;

  // Display values. screenWidth/Height are the open display's size.
  int screenWidth = 1024, screenHeight = 768;
  float scaleX = 1.6f, scaleY = 1.6f;
  float screenAspect = 0.75f, focalX = 1024, focalY = 768;
  void computeScale();       // scaleX, scaleY from the display size
  void computeProjection();  // screenAspect, focalX, focalY (45 degree view)

  FontHandle fontMain = -1, fontSmall = -1;
  // fontMain at every pixel size a display has needed so far. A font cannot be freed, so a
  // display re-opened at a size seen before takes that one again instead of loading another.
  std::map<int, FontHandle> mainFontBySize;
  std::array<ImageHandle, static_cast<int>(Img::Count)> images;
  std::array<SoundHandle, static_cast<int>(Snd::Count)> sounds;

  // Owned by the menus (their Difficulty entry; an Extend start sets Normal). A run copies it
  // into its RunState when it begins and never writes it back.
  int chosenDifficulty = 1;  // 1 Normal, 2 Hard, 3 Insane
  // Owned by the menus (the Turbo entries): 1 leaves the title's and the play frames unpaced.
  int turboMode = 0;

  // The running game's mode, difficulty, score and frame clocks, moved on by its operations only.
  RunState run;

  // Writes the settings file; the shell fills it in.
  std::function<void()> saveSettings = [] {};

  ImageHandle image(Img i) const { return i == Img::None ? kNoImage : images[static_cast<int>(i)]; }
  int imageWidth(Img i) const { return gfx.imageWidth(image(i)); }
  int imageHeight(Img i) const { return gfx.imageHeight(image(i)); }
  void drawImage(Img i, float x, float y) { gfx.drawImage(image(i), x, y); }

  // Sound effect on its channel: the channel's sound is cut and the new one starts. Only with soundOn.
  void playSound(int channel, Snd sound, float volume = 1.0f, float rate = 1.0f);
  // Music on channel 0, looping, only with musicOn.
  void playMusic(Snd track, float rate);

  TraceWriter& trace() { return pump.trace(); }
};

}  // namespace zen
