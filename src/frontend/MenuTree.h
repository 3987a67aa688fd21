#pragma once
// Every menu of the game as data, and the one menu step that runs whichever is current.
// The title screen owns a book of the fourteen main menus; each pause builds a book of its six pages.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameContext.h"
#include "core/ScoreTables.h"
#include "frontend/MenuWidget.h"

namespace zen {

enum class MenuId {
  None,
  Main,
  Mode,
  Scores,
  Setup,
  Arcade,
  Extend,
  Survival,
  Asteroid,
  Wave,
  Graphics,
  Controls,
  MouseButtons,
  Keys,
  Joystick,
  PauseMain,
  PauseGraphics,
  PauseControls,
  PauseMouseButtons,
  PauseKeys,
  PauseJoystick,
};

enum class MenuAction {
  None,  // only the next menu, if any
  Quit,
  Music,       // toggles the label and the setting, starts or stops the menu music
  MusicLabel,  // the same without touching the music channel (pause menu: the game owns it then)
  Sound,
  PlayArcade,
  PlayExtend,
  ContinueArcade,
  ContinueExtend,
  Difficulty,
  Turbo,
  StartWave,  // arg: the start wave
  WaveBack,
  FetchScores,  // arg: ScoreTable
  DisplayMode,
  WindowMode,
  Shrapnel,
  FpsCount,
  Apply,
  Scheme,
  MouseRole,  // arg: mouse button
  JoyType,
  Threshold,
  Modifier,
  Port,
  AutoFire,
  BackToGame,
  ExitToMenu,
};

// How an entry's label is made when the menu is built.
enum class LabelSource {
  Fixed,
  Music,
  Sound,
  DisplayMode,
  WindowMode,
  Shrapnel,
  FpsCount,
  Scheme,
  MouseButton,
  JoyType,
  Threshold,
  Modifier,
  Port,
  AutoFire,
};

// Extra work a menu does each frame after the hover test.
enum class MenuWork { None, SecondMarker, ScoreTable, KeyScreen, JoystickScreen };

// Build shift: 100 reference pixels (by scaleX at build, scaleY at refresh), 50 by scaleY, or none.
enum class MenuShift { None, Hundred, Fifty };

struct MenuEntry {
  std::string text;
  int unlock = 0;
  MenuAction action = MenuAction::None;
  MenuId next = MenuId::None;
  bool save = false;  // the settings file is written after the click
  int arg = 0;
  LabelSource source = LabelSource::Fixed;
};

struct MenuDef {
  MenuId id;
  std::string name;
  std::string title;
  int pitch;
  MenuShift shift;
  MenuWork work;
  std::vector<MenuEntry> entries;
};

const MenuDef& menuDef(MenuId id);
// The fourteen main menus in the order they are built, and the six pause pages.
const std::vector<MenuId>& mainMenuIds();
const std::vector<MenuId>& pauseMenuIds();
// Label of an entry as built from the current settings.
std::string buildLabel(GameContext& ctx, const MenuEntry& entry, int pendingDepth);

// What the book needs from outside the front end.
struct MenuHooks {
  std::function<std::string()> displayModeLabel;  // the selected display mode, e.g. "1024*768"
  std::function<std::string()> nextDisplayMode;   // selects the next mode, returns its label
  std::function<void(int pendingDepth)> applyDisplay;
  std::function<void(ScoreTable, const std::string& heading)> fetchScores;
  std::function<void()> drawScores;
};

class MenuBook {
 public:
  MenuBook(std::vector<MenuId> ids, MenuHooks hooks = {});

  // Builds every menu with the current font, display values and settings.
  void build(GameContext& ctx);
  stringMenu& menu(MenuId id);
  const stringMenu& menu(MenuId id) const;
  bool has(MenuId id) const { return menus_.count(id) != 0; }
  MenuId current() const { return current_; }
  void setCurrent(MenuId id);

  // One frame of the current menu: draw, marker, its own work, at most one click, then the pointer.
  // withMenuDrawState: rotation 0, alpha 0.8, additive first (the title does; the pause menu doesn't).
  // A click on a key box stops it short and gives the box back: the owner puts a KeyCaptureScreen
  // on top and hands its key to finishStep, which assigns it and does the rest of the step.
  std::optional<int> step(GameContext& ctx, bool withMenuDrawState);
  std::optional<int> finishStep(GameContext& ctx, int key);
  // After a display change or a game: lay every menu out again and apply the refresh shift.
  void relayoutAll(GameContext& ctx);
  void revealAll(GameContext& ctx);
  // Trace fields of this frame: menu, hover and, when the menu changed or was laid out, its items.
  void traceFrame(GameContext& ctx);
  void markLayoutChanged() { itemsDirty_ = true; }
  // Every menu's items at once, as a trace event, so tests know where everything is before it shows.
  void traceLayout(GameContext& ctx);

  // Requests for the owner, read after the step.
  bool quitRequested = false;
  bool arcadeRequested = false;
  bool extendRequested = false;
  int startWave = 1;
  int pauseResult = -1;  // pause pages: kBackToGame or kExitToMenu once chosen

  MenuId waveMenuReturn = MenuId::None;
  int pendingDepth = 0;
  int joystickCount = 0;
  MenuPointer pointer;
  int lastHover() const { return hover_; }

 private:
  void perform(GameContext& ctx, const MenuDef& def, int position);
  // The step after the menu's own work: the click on the hovered entry, the pointer.
  void stepTail(GameContext& ctx);
  void setTurboLabels(const std::string& label);
  int shiftAtBuild(const GameContext& ctx, MenuShift s) const;
  int shiftAtRefresh(const GameContext& ctx, MenuShift s) const;

  std::vector<MenuId> ids_;
  MenuHooks hooks_;
  std::map<MenuId, std::shared_ptr<stringMenu>> menus_;
  MenuId current_ = MenuId::None;
  int hover_ = 0;
  int keyBox_ = 0;  // the key box whose key is being captured
  bool itemsDirty_ = true;
};

}  // namespace zen
