/*
 * Describes every menu as a static table of entries and runs the menus through MenuBook. makeDefs
 * builds the table once, and menuDef finds a definition by id. A book turns each of its ids into a
 * stringMenu in build, taking each entry's label from buildLabel and the current settings. Each
 * frame, step draws the current menu and does its own work. stepTail then passes a click on the
 * hovered entry to perform, which reads the item's label back to find the new state, changes
 * settings, labels or request flags, and then switches menu and saves as the entry says.
 * itemsDirty_ tells traceFrame when the item list must go into the trace again.
 */
#include "frontend/MenuTree.h"

#include <stdexcept>

#include "frontend/ControlScreens.h"
#include "frontend/MenuLabels.h"

namespace zen {
namespace {

using A = MenuAction;
using L = LabelSource;
using M = MenuId;

// Navigation entry: a fixed label, no action, and a switch to `next` after the click. `unlock` is
// the highestWave the row needs before it is shown.
MenuEntry go(const char* text, MenuId next, int unlock = 0) { return {text, unlock, A::None, next}; }
// Every Back row has the same label; `save` makes perform write the settings file after switching
// to `next`.
MenuEntry back(MenuId next, bool save) { return {"Back", 0, A::None, next, save}; }
// Action entry that stays on its menu; `arg` reaches perform through the entry, as the start wave
// or a score table.
MenuEntry act(const char* text, MenuAction a, int unlock = 0, int arg = 0) {
  return {text, unlock, a, M::None, false, arg};
}
// The label is empty in the table and is made by buildLabel from `src` when the book is built; for
// MouseButton rows, arg carries the mouse button.
MenuEntry shown(LabelSource src, MenuAction a, bool save = false, int arg = 0) {
  return {"", 0, a, M::None, save, arg, src};
}
// Hidden rows kept free for a configuration screen.
MenuEntry emptyRow() { return {"", 999}; }

// Turbo rows always start with the OFF text at unlock 30, whatever ctx.turboMode holds; a click
// rewrites every Turbo row of the book through setTurboLabels.
MenuEntry turboEntry() { return act("Turbo Mode OFF", A::Turbo, 30); }

// Positions 1 to 3 carry mouse buttons 1 to 3 in arg, so perform can hand the button to
// cycleMouseRole; Back is position 4 and saves.
std::vector<MenuEntry> mouseEntries(MenuId backTo) {
  return {shown(L::MouseButton, A::MouseRole, false, 1), shown(L::MouseButton, A::MouseRole, false, 2),
          shown(L::MouseButton, A::MouseRole, false, 3), back(backTo, true)};
}

// Seven hidden rows, then Back as position 8; emptyRow's unlock of 999 keeps the rows hidden until
// highestWave reaches 999.
std::vector<MenuEntry> keyEntries(MenuId backTo) {
  std::vector<MenuEntry> e(7, emptyRow());
  e.push_back(back(backTo, true));
  return e;
}

// Row 1 is the joystick type, rows 2 to 6 are hidden, rows 7 to 9 are threshold, modifier and
// port, and row 10 is Back.
std::vector<MenuEntry> joystickEntries(MenuId backTo) {
  std::vector<MenuEntry> e{shown(L::JoyType, A::JoyType)};
  for (int i = 0; i < 5; ++i) e.push_back(emptyRow());
  e.push_back(shown(L::Threshold, A::Threshold));
  e.push_back(shown(L::Modifier, A::Modifier));
  e.push_back(shown(L::Port, A::Port));
  e.push_back(back(backTo, true));
  return e;
}

// Nine wave rows, then Back. Row k has unlock k and starts wave 5*k, so row 3 reads "Wave 15",
// starts wave 15 and shows once highestWave is at least 3.
std::vector<MenuEntry> waveEntries() {
  std::vector<MenuEntry> e;
  for (int k = 1; k <= 9; ++k) e.push_back(act("", A::StartWave, k, 5 * k));
  for (int k = 1; k <= 9; ++k) e[k - 1].text = "Wave " + std::to_string(5 * k);
  e.push_back(act("Back", A::WaveBack));
  return e;
}

// Each row is {id, trace name, title, row pitch in reference pixels, shift, per-frame work,
// entries}; build multiplies the pitch by scaleY. The pause page's Music row uses MusicLabel, so
// it leaves the music channel alone.
std::vector<MenuDef> makeDefs() {
  const MenuShift S100 = MenuShift::Hundred, S50 = MenuShift::Fifty, S0 = MenuShift::None;
  const MenuWork W0 = MenuWork::None;
  const char* kTitle = "Zentara";
  // clang-format off
  return {
      {M::Main, "mainMenu", kTitle, 40, S100, MenuWork::SecondMarker,
       {go("Play", M::Mode), go("Scores", M::Scores), go("Setup", M::Setup), act("End", A::Quit)}},
      {M::Mode, "modeMenu", kTitle, 40, S100, MenuWork::SecondMarker,
       {go("Arcade", M::Arcade), go("Extend", M::Extend, 10), go("Survival", M::Survival, 40),
        go("Asteroid", M::Asteroid, 40), back(M::Main, false)}},
      {M::Scores, "scoresMenu", "Hi-Scores", 40, S100, MenuWork::ScoreTable,
       {act("Arcade", A::FetchScores, 0, static_cast<int>(ScoreTable::Arcade)),
        act("Extend", A::FetchScores, 10, static_cast<int>(ScoreTable::Extend)),
        act("Survival", A::FetchScores, 44, static_cast<int>(ScoreTable::Survival)),
        act("Asteroid", A::FetchScores, 40, static_cast<int>(ScoreTable::Asteroid)), back(M::Main, false)}},
      {M::Setup, "setupMenu", kTitle, 30, S100, W0,
       {shown(L::Music, A::Music), shown(L::Sound, A::Sound), go("Controls", M::Controls),
        go("Graphics", M::Graphics), back(M::Main, true)}},
      {M::Arcade, "arcadeMenu", kTitle, 40, S100, W0,
       {act("Play", A::PlayArcade), act("Continue", A::ContinueArcade), act("Difficulty: Normal", A::Difficulty),
        turboEntry(), back(M::Mode, false)}},
      {M::Extend, "extendMenu", kTitle, 40, S100, W0,
       {act("Play", A::PlayExtend), act("Continue", A::ContinueExtend), turboEntry(), back(M::Mode, false)}},
      // No game stands behind these two modes yet: their Play does nothing.
      {M::Survival, "survivalMenu", kTitle, 40, S100, W0, {act("Play", A::None), turboEntry(), back(M::Mode, false)}},
      {M::Asteroid, "asteroidMenu", kTitle, 40, S100, W0, {act("Play", A::None), turboEntry(), back(M::Mode, false)}},
      {M::Wave, "waveMenu", kTitle, 40, S0, W0, waveEntries()},
      {M::Controls, "controlsMenu", kTitle, 40, S100, W0,
       {shown(L::Scheme, A::Scheme, true), go("Configure Keys", M::Keys), go("Configure Mouse", M::MouseButtons),
        go("Configure Joystick", M::Joystick), back(M::Setup, true)}},
      {M::Graphics, "graphicsMenu", kTitle, 40, S100, W0,
       {shown(L::DisplayMode, A::DisplayMode), shown(L::WindowMode, A::WindowMode), shown(L::Shrapnel, A::Shrapnel),
        shown(L::FpsCount, A::FpsCount), act("Apply", A::Apply), back(M::Setup, true)}},
      {M::MouseButtons, "mouseButtonsMenu", kTitle, 40, S100, W0, mouseEntries(M::Controls)},
      {M::Keys, "keysMenu", kTitle, 40, S50, MenuWork::KeyScreen, keyEntries(M::Controls)},
      {M::Joystick, "joystickMenu", kTitle, 40, S0, MenuWork::JoystickScreen, joystickEntries(M::Controls)},

      {M::PauseMain, "pauseMainMenu", kTitle, 30, S100, W0,
       {shown(L::Music, A::MusicLabel), shown(L::Sound, A::Sound), go("Controls", M::PauseControls),
        go("Graphics", M::PauseGraphics), act("Back To Game", A::BackToGame), act("Exit To Menu", A::ExitToMenu)}},
      {M::PauseGraphics, "pauseGraphicsMenu", kTitle, 40, S100, W0,
       {shown(L::Shrapnel, A::Shrapnel), shown(L::FpsCount, A::FpsCount), back(M::PauseMain, true)}},
      {M::PauseControls, "pauseControlsMenu", kTitle, 40, S100, W0,
       {shown(L::Scheme, A::Scheme, false), go("Configure Keys", M::PauseKeys),
        go("Configure Mouse", M::PauseMouseButtons), go("Configure Joystick", M::PauseJoystick),
        shown(L::AutoFire, A::AutoFire), back(M::PauseMain, true)}},
      {M::PauseMouseButtons, "pauseMouseButtonsMenu", kTitle, 40, S100, W0, mouseEntries(M::PauseControls)},
      {M::PauseKeys, "pauseKeysMenu", kTitle, 40, S50, MenuWork::KeyScreen, keyEntries(M::PauseControls)},
      {M::PauseJoystick, "pauseJoystickMenu", kTitle, 40, S0, MenuWork::JoystickScreen,
       joystickEntries(M::PauseControls)},
  };
  // clang-format on
}

// Built on the first call and kept for the rest of the run, so the references handed out by
// menuDef stay valid.
const std::vector<MenuDef>& allDefs() {
  static const std::vector<MenuDef> defs = makeDefs();
  return defs;
}

}  // namespace

// Linear search of the table. MenuId::None, or an id without a row, throws std::out_of_range.
const MenuDef& menuDef(MenuId id) {
  for (const MenuDef& d : allDefs())
    if (d.id == id) return d;
  throw std::out_of_range("no such menu");
}

// Graphics comes after Controls here, unlike the enum order; build follows this vector.
const std::vector<MenuId>& mainMenuIds() {
  // Built in this order; the display-mode list is made just before graphicsMenu.
  static const std::vector<MenuId> ids{M::Main,     M::Mode,         M::Scores,   M::Setup,   M::Arcade,
                                       M::Extend,   M::Survival,     M::Asteroid, M::Wave,    M::Controls,
                                       M::Graphics, M::MouseButtons, M::Keys,     M::Joystick};
  return ids;
}

// Every go and back target in these six definitions is another pause page, so a pause book never
// needs a title menu.
const std::vector<MenuId>& pauseMenuIds() {
  static const std::vector<MenuId> ids{M::PauseMain,         M::PauseGraphics, M::PauseControls,
                                       M::PauseMouseButtons, M::PauseKeys,     M::PauseJoystick};
  return ids;
}

// Picks the label by the entry's source: Fixed returns the table text, and the other sources
// format a setting through the MenuLabels helpers.
std::string buildLabel(GameContext& ctx, const MenuEntry& entry, int pendingDepth) {
  const Settings& s = ctx.settings;
  switch (entry.source) {
    case L::Fixed:
      return entry.text;
    case L::Music:
      return musicLabel(s.musicOn);
    case L::Sound:
      return soundLabel(s.soundOn);
    case L::DisplayMode:
      return "";  // filled in by the book from its hooks
    case L::WindowMode:
      // Uses the depth chosen by the window toggle and not yet passed to applyDisplay; build sets
      // it from settings.screenDepth just before labelling.
      return windowLabel(pendingDepth);
    case L::Shrapnel:
      return shrapnelLabel(s.shrapnelOn);
    case L::FpsCount:
      return fpsCountLabel(s.fpsCounterOn);
    case L::Scheme:
      return controlSchemeLabel(s.controlScheme);
    case L::MouseButton:
      // entry.arg is the mouse button, 1 to 3.
      return mouseButtonBuildLabel(entry.arg, s);
    case L::JoyType:
      return joyTypeLabel(s.joyDualAnalog);
    case L::Threshold:
      return joyThresholdLabel(s.joyThreshold);
    case L::Modifier:
      return joyModifierLabel(s.joyModifier);
    case L::Port:
      return joyPortLabel(s.joyPort);
    case L::AutoFire:
      return autoFireBuildLabel(s.autoFire);
  }
  // Reached only for a value outside the enumerators; it falls back to the table text.
  return entry.text;
}

// Any hook may be left empty; every use in this file checks the function before calling it.
MenuBook::MenuBook(std::vector<MenuId> ids, MenuHooks hooks) : ids_(std::move(ids)), hooks_(std::move(hooks)) {}

int MenuBook::shiftAtBuild(const GameContext& ctx, MenuShift s) const {
  switch (s) {
    case MenuShift::Hundred:
      return static_cast<int>(100 * ctx.scaleX);
    case MenuShift::Fifty:
      return static_cast<int>(50 * ctx.scaleY);
    case MenuShift::None:
      return 0;
  }
  return 0;
}

int MenuBook::shiftAtRefresh(const GameContext& ctx, MenuShift s) const {
  switch (s) {
    case MenuShift::Hundred:
      return static_cast<int>(100 * ctx.scaleY);
    case MenuShift::Fifty:
      return static_cast<int>(50 * ctx.scaleY);
    case MenuShift::None:
      return 0;
  }
  return 0;
}

// Order matters here. The title is set before the items because rowY places rows below the title
// line. Colours are set after every item because setColours only reaches items that already exist.
// The shift comes last so it moves the finished positions.
void MenuBook::build(GameContext& ctx) {
  // A rebuild forgets any window toggle that has not been applied yet.
  pendingDepth = ctx.settings.screenDepth;
  // Old widgets are dropped, so labels not taken from settings, such as Turbo and Difficulty,
  // return to their table text.
  menus_.clear();
  for (MenuId id : ids_) {
    const MenuDef& def = menuDef(id);
    auto m = stringMenu::Create(ctx.screenWidth, ctx.screenHeight, kLayoutBelowTitle, kAlignCentre, kAlignCentre,
                                kAlignCentre, kAlignCentre, static_cast<float>(def.pitch) * ctx.scaleY);
    m->setTitle(ctx, def.title, 0.75f * ctx.scaleX);
    for (const MenuEntry& e : def.entries) {
      std::string label = buildLabel(ctx, e, pendingDepth);
      // Display-mode rows take the hook's label when a hook is set; otherwise they stay empty.
      if (e.source == L::DisplayMode && hooks_.displayModeLabel) label = hooks_.displayModeLabel();
      m->addItem(ctx, label, 0.5f * ctx.scaleX, e.unlock);
    }
    m->setColours(255, 255, 255);
    m->shiftDown(shiftAtBuild(ctx, def.shift));
    m->setHoverColours(255, 255, 255);
    menus_[id] = m;
  }
  // Keeps the current menu across a rebuild when this book still holds it; otherwise falls back to
  // the first id, or to None for an empty id list.
  if (current_ == MenuId::None || !has(current_)) current_ = ids_.empty() ? MenuId::None : ids_.front();
  itemsDirty_ = true;
  traceLayout(ctx);
}

void MenuBook::traceLayout(GameContext& ctx) {
  if (!ctx.trace().active()) return;
  JsonObject all;
  for (MenuId id : ids_) all.setRaw(menuDef(id).name, menuItemsJson(ctx, menu(id)));
  ctx.trace().event("menuLayout", JsonObject().setRaw("menus", all.str()));
}

// std::map::at throws std::out_of_range for an id this book did not build.
stringMenu& MenuBook::menu(MenuId id) { return *menus_.at(id); }
const stringMenu& MenuBook::menu(MenuId id) const { return *menus_.at(id); }

// Selecting the current menu again leaves itemsDirty_ alone, so the trace does not repeat its
// items.
void MenuBook::setCurrent(MenuId id) {
  if (id == current_) return;
  current_ = id;
  itemsDirty_ = true;
}

// relayout puts every line back at its computed place, so the refresh shift replaces the build
// shift instead of adding to it.
void MenuBook::relayoutAll(GameContext& ctx) {
  for (MenuId id : ids_) {
    stringMenu& m = menu(id);
    m.relayout(ctx);
    m.shiftDown(shiftAtRefresh(ctx, menuDef(id).shift));
  }
  itemsDirty_ = true;
  traceLayout(ctx);
}

// Shows the rows whose unlock level highestWave now reaches; no row is hidden here.
void MenuBook::revealAll(GameContext& ctx) {
  for (MenuId id : ids_) menu(id).reveal(ctx);
  itemsDirty_ = true;
  traceLayout(ctx);
}

// Turbo rows are found by their action in the definitions, and i + 1 turns the entry index into
// the widget's 1-based position. Every menu in the book gets the same label. This method does not
// mark items dirty; perform does that.
void MenuBook::setTurboLabels(const std::string& label) {
  for (MenuId id : ids_) {
    const MenuDef& def = menuDef(id);
    for (size_t i = 0; i < def.entries.size(); ++i)
      if (def.entries[i].action == A::Turbo) menu(id).setItemText(label, static_cast<int>(i) + 1);
  }
}

std::optional<int> MenuBook::step(GameContext& ctx, bool withMenuDrawState) {
  Graphics& g = ctx.gfx;
  if (withMenuDrawState) {
    g.setRotation(0);
    g.setAlpha(0.8f);
    g.setBlend(kBlendAdditive);
  }
  const MenuDef& def = menuDef(current_);
  stringMenu& m = menu(current_);
  drawMenu(ctx, m);
  drawMenuMarker(ctx, m);
  // hover_ keeps this frame's index for stepTail, which finishStep later runs without testing
  // hover again.
  const int h = m.hoverIndex(ctx);
  hover_ = h;
  switch (def.work) {
    case MenuWork::None:
      break;
    case MenuWork::SecondMarker:
      // SecondMarker menus draw the marker a second time, over the first.
      drawMenuMarker(ctx, m);
      break;
    case MenuWork::ScoreTable:
      if (hooks_.drawScores) hooks_.drawScores();
      break;
    case MenuWork::KeyScreen:
      // A clicked key box returns before stepTail, so that frame handles no entry click and draws
      // no pointer; keyBox_ remembers the box for finishStep.
      if (std::optional<int> box = keyConfigScreen(ctx)) {
        keyBox_ = *box;
        return box;
      }
      break;
    case MenuWork::JoystickScreen:
      joystickConfigScreen(ctx, joystickCount);
      break;
  }
  stepTail(ctx);
  return std::nullopt;
}

// Assigns the captured key to the box that step returned, then calls clickedKeyBox with the next
// box number. If that returns a box, the step stops short again in the same way as step.
std::optional<int> MenuBook::finishStep(GameContext& ctx, int key) {
  assignKey(ctx, keyBox_, key);
  if (std::optional<int> box = clickedKeyBox(ctx, keyBox_ + 1)) {
    keyBox_ = *box;
    return box;
  }
  stepTail(ctx);
  return std::nullopt;
}

void MenuBook::stepTail(GameContext& ctx) {
  Graphics& g = ctx.gfx;
  const MenuDef& def = menuDef(current_);
  const int h = hover_;
  // The button is asked only for the hovered entry, so a click beside the items stays pending.
  if (h >= 1 && h <= static_cast<int>(def.entries.size())) {
    // hover is 1-based, while entries are 0-based.
    const MenuEntry& e = def.entries[h - 1];
    // Rows with neither an action nor a next menu, such as the hidden rows, also leave the mouse
    // button unread.
    const bool acts = e.action != A::None || e.next != M::None;
    if (acts && ctx.input.mouseHit(1) > 0) perform(ctx, def, h);
  }
  g.resetDrawState();
  pointer.draw(ctx);
}

// The state lives in the widget's label: toggles and cycles read the current text and map it to a
// new text and value, so "Music ON" becomes "Music OFF" with value 0. The joystick values and auto
// fire instead advance the setting and derive the label from it.
void MenuBook::perform(GameContext& ctx, const MenuDef& def, int position) {
  const MenuEntry& e = def.entries[position - 1];
  stringMenu& m = menu(def.id);
  Settings& s = ctx.settings;
  // Read before any relabel, so the trace and the toggles see the label that was clicked.
  const std::string label = m.getItemText(position);
  auto relabel = [&](const std::string& text) {
    m.setItemText(text, position);
    itemsDirty_ = true;
  };
  ctx.trace().event("menuClick", JsonObject().set("menu", def.name).set("item", label));
  switch (e.action) {
    case A::None:
      break;
    case A::Quit:
      quitRequested = true;
      break;
    case A::Music:
    case A::MusicLabel: {
      LabelChange c = kMusicToggle.click(label);
      relabel(c.label);
      s.musicOn = c.value;
      // Only the title menus' Music row touches the channel: value 0 stops the music, and value 1
      // plays Snd::Music with 0.25.
      if (e.action == A::Music) {
        if (c.value == 0)
          ctx.audio.stop(SoundChannel::Music);
        else
          ctx.playMusic(Snd::Music, 0.25f);
      }
      break;
    }
    case A::Sound: {
      LabelChange c = kSoundToggle.click(label);
      relabel(c.label);
      s.soundOn = c.value;
      break;
    }
    case A::PlayArcade:
      startWave = 1;
      arcadeRequested = true;
      break;
    case A::PlayExtend:
      // Extend always starts at difficulty 1, whatever the Arcade Difficulty row chose.
      ctx.chosenDifficulty = 1;
      startWave = 1;
      extendRequested = true;
      break;
    case A::ContinueArcade:
      // waveMenuReturn tells StartWave which mode to request and tells WaveBack where to return.
      waveMenuReturn = M::Arcade;
      setCurrent(M::Wave);
      break;
    case A::ContinueExtend:
      waveMenuReturn = M::Extend;
      setCurrent(M::Wave);
      break;
    case A::Difficulty: {
      LabelChange c = difficultyCycle().click(label);
      relabel(c.label);
      ctx.chosenDifficulty = c.value;
      break;
    }
    case A::Turbo: {
      LabelChange c = kTurboToggle.click(label);
      ctx.turboMode = c.value;
      setTurboLabels(c.label);
      itemsDirty_ = true;
      break;
    }
    case A::StartWave:
      startWave = e.arg;
      // If waveMenuReturn is still None, neither flag is set and the wave is only stored in
      // startWave.
      if (waveMenuReturn == M::Extend) {
        ctx.chosenDifficulty = 1;
        extendRequested = true;
      } else if (waveMenuReturn == M::Arcade) {
        arcadeRequested = true;
      }
      break;
    case A::WaveBack:
      if (waveMenuReturn != M::None) setCurrent(waveMenuReturn);
      break;
    case A::FetchScores: {
      const ScoreTableInfo& t = scoreTableInfo(static_cast<ScoreTable>(e.arg));
      if (hooks_.fetchScores) hooks_.fetchScores(t.table, std::string(t.heading));
      break;
    }
    case A::DisplayMode:
      // Without a hook, the click does nothing.
      if (hooks_.nextDisplayMode) relabel(hooks_.nextDisplayMode());
      break;
    case A::WindowMode: {
      LabelChange c = kWindowToggle.click(label);
      relabel(c.label);
      // Only recorded; the display changes when Apply passes pendingDepth to applyDisplay.
      // Clicking "Fullscreen" gives "Windowed" and 0, and any other label gives "Fullscreen" and
      // 32.
      pendingDepth = c.value;
      break;
    }
    case A::Shrapnel: {
      LabelChange c = kShrapnelToggle.click(label);
      relabel(c.label);
      s.shrapnelOn = c.value;
      break;
    }
    case A::FpsCount: {
      LabelChange c = kFpsCountToggle.click(label);
      relabel(c.label);
      s.fpsCounterOn = c.value;
      break;
    }
    case A::Apply:
      if (hooks_.applyDisplay) hooks_.applyDisplay(pendingDepth);
      // The hook may change the display, so the next traced frame carries the items again.
      itemsDirty_ = true;
      break;
    case A::Scheme: {
      LabelChange c = controlSchemeCycle().click(label);
      relabel(c.label);
      s.controlScheme = c.value;
      break;
    }
    case A::MouseRole: {
      MouseRoleChange c = cycleMouseRole(e.arg, label);
      relabel(c.label);
      applyMouseRole(s, e.arg, c.role);
      break;
    }
    case A::JoyType: {
      LabelChange c = kJoyTypeToggle.click(label);
      relabel(c.label);
      s.joyDualAnalog = c.value;
      break;
    }
    case A::Threshold:
      // Unlike the toggles, this case and the next two advance the setting first and then make the
      // label from the new value.
      s.joyThreshold = nextJoyThreshold(s.joyThreshold);
      relabel(joyThresholdLabel(s.joyThreshold));
      break;
    case A::Modifier:
      s.joyModifier = nextJoyModifier(s.joyModifier);
      relabel(joyModifierLabel(s.joyModifier));
      break;
    case A::Port:
      s.joyPort = nextJoyPort(s.joyPort);
      relabel(joyPortLabel(s.joyPort));
      break;
    case A::AutoFire:
      // Any value other than 1 becomes 1.
      s.autoFire = s.autoFire == 1 ? 0 : 1;
      relabel(autoFireClickLabel(s.autoFire));
      break;
    case A::BackToGame:
      // Settings are written before pauseResult hands control back to the owner.
      ctx.saveSettings();
      pauseResult = kBackToGame;
      break;
    case A::ExitToMenu:
      ctx.saveSettings();
      ctx.audio.stop(SoundChannel::Music);
      pauseResult = kExitToMenu;
      break;
  }
  // The switch comes before the save, and both run after the action, so a Back with save writes
  // the settings changed on that page.
  if (e.next != M::None) setCurrent(e.next);
  if (e.save) ctx.saveSettings();
}

// Items go into the frame only when itemsDirty_ is set, and then the flag clears, so unchanged
// frames carry only the menu name and hover.
void MenuBook::traceFrame(GameContext& ctx) {
  if (!ctx.trace().active() || current_ == M::None) return;
  JsonObject& f = ctx.trace().frame();
  f.set("menu", menuDef(current_).name);
  f.set("hover", hover_);
  if (itemsDirty_) {
    f.setRaw("items", menuItemsJson(ctx, menu(current_)));
    itemsDirty_ = false;
  }
}

}  // namespace zen
