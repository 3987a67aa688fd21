/*
 * Derives the display scale and projection from the screen size, and plays sounds and music
 * through the audio service only when the settings allow it.
 */
#include "core/GameContext.h"

#include "core/Geometry.h"

namespace zen {

void GameContext::computeScale() {
  // Relative to 640x480: a 1024x768 display gives 1.6 on both axes.
  scaleX = static_cast<float>(screenWidth) / 640.0f;
  scaleY = static_cast<float>(screenHeight) / 480.0f;
}

void GameContext::computeProjection() {
  screenAspect = static_cast<float>(screenHeight / (screenWidth * 1.0));
  // tan 45 is 1, so focalX equals the width; at aspect 0.75, focalY uses 33.75 degrees, about
  // 768/0.668, roughly 1150.
  focalX = static_cast<float>(screenWidth / tanDeg(45.0));
  focalY = static_cast<float>(screenHeight / tanDeg(45.0 * screenAspect));
}

void GameContext::playSound(int channel, Snd sound, float volume, float rate) {
  if (!settings.playsSounds()) return;
  audio.stop(channel);
  audio.play(channel, sounds[static_cast<int>(sound)]);
  if (volume != 1.0f) audio.setVolume(channel, volume);
  if (rate != 1.0f) audio.setRate(channel, rate);
}

void GameContext::playMusic(Snd track, float rate) {
  if (!settings.playsMusic()) return;
  audio.stop(SoundChannel::Music);
  audio.play(SoundChannel::Music, sounds[static_cast<int>(track)]);
  audio.setRate(SoundChannel::Music, rate);
}

}  // namespace zen
