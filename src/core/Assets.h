/*
 * Each enum value indexes its path table directly, so an enumerator's position must match its
 * path's position: a new asset goes into both lists at the same place, before Count. Count sizes
 * the arrays, and every sound is played on one of the fixed channels listed below.
 */
#pragma once
// Every image and sound the game reads, in load order, named by its path.
#include <array>
#include <string_view>

namespace zen {

enum class Img : int {
  // None is -1, outside the table; GameContext::image tests for it before indexing.
  None = -1,
  Logo = 0,  // loaded before the loading screen
  Blueflat,
  Bullet,
  Rescuable,
  Rescuable2,
  Boss49,
  Asteroid1,
  BaddieBullet,
  BigBoss,
  Crawler1,
  Electrode1,
  Fourway,
  Generator,
  Grunt3,
  Grunt4,
  Grunt8,
  Grunt2,
  Grunt5,
  Grunt9,
  Grunt11,
  Grunt12,
  Grunt14,
  Launcher,
  Invincible,
  InvLauncher,
  LaserCrawler1,
  Orbiter1,
  Orbiter2,
  Ringshot,
  Rocket,
  Shuriken,
  SpikyBall,
  Spinner,
  Spreader,
  Threeway,
  TripleRing,
  Zap,
  Blob,
  BlueSpark,
  RedSpark,
  YellowSpark,
  Mouse,
  Star,
  Shrap,
  // Count sizes kImagePaths: too many paths fail to compile, while too few leave the last entries
  // as empty views.
  Count
};

// clang-format off
inline constexpr std::array<std::string_view, static_cast<int>(Img::Count)> kImagePaths = {
    "Graphics/tallislogo.bmp",
    "graphics/blueflat.bmp", "graphics/bullet.bmp", "graphics/rescuable.bmp", "graphics/rescuable2.bmp",
    "graphics/49boss.bmp", "graphics/asteroid1.bmp", "graphics/baddiebullet.bmp", "graphics/BigBoss.bmp",
    "graphics/crawler1.bmp", "graphics/electrode1.bmp", "graphics/fourway.bmp", "graphics/Generator.bmp",
    "graphics/grunt3.bmp", "graphics/grunt4.bmp", "graphics/grunt8.bmp", "graphics/grunt2.bmp",
    "graphics/grunt5.bmp", "graphics/grunt9.bmp", "graphics/grunt11.bmp", "graphics/grunt12.bmp",
    "graphics/grunt14.bmp", "graphics/launcher.bmp", "graphics/invincible.bmp", "graphics/invlauncher.bmp",
    "graphics/lasercrawler1.bmp", "graphics/orbiter1.bmp", "graphics/orbiter2.bmp", "graphics/ringshot.bmp",
    "graphics/rocket.bmp", "graphics/shuriken.bmp", "graphics/spikyBall.bmp", "graphics/spinner.bmp",
    "graphics/spreader.bmp", "graphics/threeway.bmp", "graphics/triplering.bmp", "graphics/zap.bmp",
    "graphics/blob.bmp", "graphics/bluespark.bmp", "graphics/redspark.bmp", "graphics/yellowspark.bmp",
    "graphics/mouse.bmp", "graphics/star.bmp", "graphics/shrap.bmp",
};
// clang-format on

enum class Snd : int {
  None = -1,
  Bshot = 0,
  Chink,
  Complete,
  Destroy11,
  Electric,
  Endnoise,
  Explosion2,
  GameComplete,
  Gover,
  Invincible,
  Laser,
  OneUp,
  Rescget,
  Rezin,
  Scoreup,
  Three,
  Warp,
  Zap,
  Zap2,
  Zap3,
  Zappy,
  Rave,
  Techno,
  Music,
  Count
};

// loop marks a sound that repeats; only the three .ogg tracks set it.
struct SoundFile {
  std::string_view path;
  bool loop;
};

// Listed in Snd order: entry n is the file for the enumerator with value n.
inline constexpr std::array<SoundFile, static_cast<int>(Snd::Count)> kSoundFiles = {{
    {"Sounds/bshot.wav", false},      {"Sounds/chink.wav", false},        {"Sounds/complete.wav", false},
    {"Sounds/destroy11.wav", false},  {"Sounds/Electric.wav", false},     {"Sounds/endnoise.wav", false},
    {"Sounds/Explosion2.wav", false}, {"Sounds/gamecomplete.wav", false}, {"Sounds/gover.wav", false},
    {"Sounds/invincible.wav", false}, {"Sounds/laser.wav", false},        {"Sounds/oneup.wav", false},
    {"Sounds/rescget.wav", false},    {"Sounds/rezin.wav", false},        {"Sounds/scoreup.wav", false},
    {"Sounds/three.wav", false},      {"Sounds/warp.wav", false},         {"Sounds/zap.wav", false},
    {"Sounds/zap2.wav", false},       {"Sounds/zap3.wav", false},         {"Sounds/zappy.wav", false},
    {"Sounds/rave.ogg", true},        {"Sounds/techno.ogg", true},        {"Sounds/music.ogg", true},
}};

// One more than the highest SoundChannel number, so channels 0 through 9 each exist.
inline constexpr int kChannelCount = 10;

// Which channel each kind of sound uses; a new sound on a channel cuts the one it plays.
struct SoundChannel {
  // GameContext::playMusic stops and restarts this channel on each call.
  static constexpr int Music = 0;
  static constexpr int PlayerShot = 1;
  static constexpr int EnemyShot = 2;
  static constexpr int Jingle = 3;  // wave complete, game over
  static constexpr int Event = 4;   // the ship destroyed or warping in, end of wave, game complete
  static constexpr int Rescue = 5;
  static constexpr int Explosion = 6;
  static constexpr int Hit = 7;
  static constexpr int Warp = 8;
  static constexpr int Pickup = 9;
};

// The caller must pass a real image, not None or Count, because the value indexes the table
// directly.
inline constexpr std::string_view imagePath(Img i) { return kImagePaths[static_cast<int>(i)]; }

}  // namespace zen
