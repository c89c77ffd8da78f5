/*
 * Runs the controls screen as a small state machine: idle, or waiting for a key or a pad button
 * for one action. Choosing a cell starts the wait, `Update` reads presses from the next frame on,
 * and a usable press goes into the input's action map, is reported and is saved. The map is the
 * single source of the bindings; `Refresh` redraws the cells from it after each change. Rows and
 * preset buttons are copied from templates when the panel is first enabled and reused afterwards.
 */
#include "frontend/bindings_panel.h"

#include <utility>

#include "economy/shown.h"
#include "frontend/binding_labels.h"
#include "platform/input/input.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "play/control_bindings.h"

namespace furrow {

namespace {

// Keys the game keeps for itself whatever the bindings say.
struct ReservedKey {
  Key key;
  const char* use;
};
constexpr ReservedKey kReserved[] = {
    {Key::W, "drives"},       {Key::A, "steers"},          {Key::S, "brakes"},
    {Key::D, "steers"},       {Key::Up, "drives"},         {Key::Down, "brakes"},
    {Key::Left, "steers"},    {Key::Right, "steers"},      {Key::F3, "shows the traffic overlay"},
    {Key::F11, "is full screen"}, {Key::F12, "takes a screenshot"},
};

// Null means the key is free to bind; otherwise the text completes a sentence such as "W drives".
const char* ReservedUse(Key key) {
  for (const ReservedKey& r : kReserved)
    if (r.key == key) return r.use;
  return nullptr;
}

constexpr const char* kCancelHint = "Escape or B cancels.";

// Null when there is no child at the path or the child lacks the component, so a template may
// leave parts out; callers test the result.
template <class T>
T* ChildComponent(const SceneObject& o, std::string_view path) {
  const Transform* t = o.transform().Find(path);
  return t ? t->sceneObject().GetComponent<T>() : nullptr;
}

// Compares by position, not by name, so both maps must list the same actions in the same order.
// `Refresh` ensures that by comparing a map with its own altered copy.
bool SameBindings(const ActionMap& a, const ActionMap& b) {
  if (a.actions().size() != b.actions().size()) return false;
  for (size_t i = 0; i < a.actions().size(); ++i) {
    const ActionBinding &x = a.actions()[i].binding, &y = b.actions()[i].binding;
    if (x.key != y.key || x.button != y.button) return false;
  }
  return true;
}

}  // namespace

void BindingsPanel::OnEnable() {
  // Comes before the rows are built, because `BuildRows` makes one row for each action in the map.
  UseGameActions(world().input());
  if (rows_.empty()) {
    BuildRows();
    BuildPresets();
  }
  // The mark on a cell that lost its control lasts only until the panel is opened again.
  lostAction_.clear();
  ShowStatus("Choose a key or a pad button to bind it anew.", false);
  Refresh();
}

void BindingsPanel::OnDisable() {
  // A hidden panel gets no presses to end the wait, so it is dropped here, with no message.
  if (waiting()) EndWait("");
}

// The copies call the panel through a handle: a click that outlives it does nothing.
void BindingsPanel::BuildRows() {
  SceneObject* row = rowTemplate.get();
  if (!row) return;
  const RectTransform* placed = row->GetComponent<RectTransform>();
  const Vector2 first = placed ? placed->anchoredPosition : Vector2{};
  // Guards the division below against zero. Rows fill a column before starting the next: with 5
  // per column, row 7 lands in column 1 at place 2, which is first + columnStep + 2 * rowStep.
  const int perColumn = rowsPerColumn > 0 ? rowsPerColumn : 1;
  const Ref<BindingsPanel> self(this);
  int i = 0;
  for (const BoundAction& a : world().input().actions().actions()) {
    SceneObject* copy = world().scenes().Instantiate(*row, row->transform().parent());
    if (!copy) return;  // logged
    copy->name = a.name;
    if (auto* rect = copy->GetComponent<RectTransform>())
      rect->anchoredPosition = first + columnStep * static_cast<float>(i / perColumn) +
                               rowStep * static_cast<float>(i % perColumn);
    if (Text* name = ChildComponent<Text>(*copy, "Name")) name->text = ActionLabel(a.name);
    Row r{a.name, ChildComponent<Button>(*copy, "Key"), ChildComponent<Button>(*copy, "Pad")};
    // The listeners capture their own copy of the name, since they run long after this loop.
    const std::string action = a.name;
    if (Button* key = r.key.get())
      key->onClick.AddListener([self, action] { if (BindingsPanel* p = self.get()) p->ChooseKey(action); });
    if (Button* pad = r.pad.get())
      pad->onClick.AddListener([self, action] { if (BindingsPanel* p = self.get()) p->ChoosePadButton(action); });
    rows_.push_back(std::move(r));
    // Switched on last, when its label, place and listeners are set.
    copy->SetActive(true);
    ++i;
  }
}

void BindingsPanel::BuildPresets() {
  SceneObject* preset = presetTemplate.get();
  if (!preset) return;
  const RectTransform* placed = preset->GetComponent<RectTransform>();
  const Vector2 first = placed ? placed->anchoredPosition : Vector2{};
  const Ref<BindingsPanel> self(this);
  int n = 0;
  for (const BindingPreset& p : BindingPresets()) {
    // Skipped before `n` is advanced, so the empty preset leaves no gap in the row of buttons.
    if (p.bindings.empty()) continue;  // the defaults: the reset button
    SceneObject* copy = world().scenes().Instantiate(*preset, preset->transform().parent());
    if (!copy) return;
    copy->name = std::string(p.name);
    if (auto* rect = copy->GetComponent<RectTransform>()) rect->anchoredPosition = first + presetStep * static_cast<float>(n++);
    if (Text* label = ChildComponent<Text>(*copy, "Label")) label->text = PresetLabel(p.name);
    Button* button = copy->GetComponent<Button>();
    const std::string name(p.name);
    if (button) button->onClick.AddListener([self, name] { if (BindingsPanel* panel = self.get()) panel->ApplyPreset(name); });
    presets_.emplace_back(name, button);
    copy->SetActive(true);
  }
}

const BindingsPanel::Row* BindingsPanel::FindRow(const std::string& action) const {
  for (const Row& r : rows_)
    if (r.action == action) return &r;
  return nullptr;
}

// An action missing from the map starts no wait. Choosing another cell during a wait simply moves
// the wait to it.
void BindingsPanel::ChooseKey(std::string action) {
  if (world().input().actions().Find(action)) BeginWait(Waiting::Key, action);
}

void BindingsPanel::ChoosePadButton(std::string action) {
  if (world().input().actions().Find(action)) BeginWait(Waiting::PadButton, action);
}

void BindingsPanel::BeginWait(Waiting what, const std::string& action) {
  waiting_ = what;
  waitingAction_ = action;
  // The press that chose the cell still counts as pressed in this frame. Chosen in frame 120, the
  // wait first reads input in frame 121; otherwise the Enter or A that clicked the cell would be
  // bound at once.
  chosenInFrame_ = world().clock().frameCount;
  SetText(promptTitle, ActionLabel(action));
  SetText(promptText, std::string(what == Waiting::Key ? "Press a key." : "Press a pad button.") + "\n" + kCancelHint);
  SetShown(prompt, true);
  Refresh();
}

void BindingsPanel::CancelChoice() {
  if (waiting()) EndWait("Nothing changed.");
}

void BindingsPanel::EndWait(const std::string& message) {
  // The pad's focus comes back to the cell that was chosen.
  if (const Row* row = FindRow(waitingAction_))
    if (auto* navigation = sceneObject().GetComponent<PadNavigation>())
      navigation->preferred = waiting_ == Waiting::Key ? Ref<Selectable>(row->key) : Ref<Selectable>(row->pad);
  // Cleared only after the focus is set, since the lines above need the action and the kind of
  // wait to find the cell.
  waiting_ = Waiting::None;
  waitingAction_.clear();
  SetShown(prompt, false);
  // An empty message leaves the status line as it is, for callers that write their own or want
  // none.
  if (!message.empty()) ShowStatus(message, false);
  Refresh();
}

void BindingsPanel::Update() {
  if (waiting() && world().clock().frameCount > chosenInFrame_) ReadWaitingPress();
}

void BindingsPanel::ReadWaitingPress() {
  Input& input = world().input();
  const Key key = input.keyPressedThisFrame();
  const PadButton button = input.pad().buttonPressedThisFrame();
  // Tested first and on both devices, so either one cancels either kind of wait, and Escape and B
  // can't be bound here.
  if (key == Key::Escape || button == PadButton::East) {
    CancelChoice();
    return;
  }
  ActionMap& map = input.actions();
  if (waiting_ == Waiting::Key && key != Key::None) {
    // A reserved key changes the prompt but not the state: the wait goes on until a free key or a
    // cancel.
    if (const char* use = ReservedUse(key)) {
      SetText(promptText, KeyLabel(key) + " " + use + ": choose another key.\n" + kCancelHint);
      return;
    }
    // The bind call returns the action that lost this control, or an empty string if none did.
    // Presses on the other device match neither branch and are ignored.
    ReportBinding(map.BindKey(waitingAction_, key));
  } else if (waiting_ == Waiting::PadButton && button != PadButton::None) {
    ReportBinding(map.BindButton(waitingAction_, button));
  }
}

// Reads the new binding back from the map to word the message, for instance "Horn: F. Headlights
// lost F and has no key now."
void BindingsPanel::ReportBinding(const std::string& lost) {
  const ActionMap& map = world().input().actions();
  const BoundAction* a = map.Find(waitingAction_);
  if (!a) return;
  const bool key = waiting_ == Waiting::Key;
  const std::string control = key ? KeyLabel(a->binding.key) : PadButtonLabel(a->binding.button);
  std::string message = ActionLabel(a->name) + ": " + control + ".";
  if (!lost.empty())
    message += " " + ActionLabel(lost) + " lost " + control + " and has no " + (key ? "key" : "pad button") + " now.";
  lostAction_ = lost;
  // Saved before `EndWait` resets the kind of wait; it tells `Refresh` which of the loser's two
  // cells to mark.
  lostCell_ = waiting_;
  // Ends the wait silently, because `Saved` then writes the status in the conflict colour if an
  // action lost its control.
  EndWait("");
  Saved(message, !lost.empty());
}

void BindingsPanel::ApplyPreset(std::string preset) {
  // Presets are ignored during a wait, so the bindings can't change under an open prompt.
  if (waiting()) return;
  if (!ApplyBindingPreset(world().input().actions(), preset)) return;
  lostAction_.clear();
  Saved("The " + preset + " preset.");
}

void BindingsPanel::ResetToDefaults() {
  if (waiting()) return;
  world().input().actions().ResetToDefaults();
  lostAction_.clear();
  Saved("Every action has its default key and pad button again.");
}

void BindingsPanel::Saved(const std::string& message, bool conflict) {
  SettingsStore* store = world().Service<SettingsStore>();
  // Having no settings store counts as kept. If saving fails, the new bindings still hold in the
  // running game and the message says they were not stored.
  const bool kept = !store || SaveBindings(world().input().actions(), *store);
  ShowStatus(kept ? message : message + " (It could not be saved.)", conflict);
  Refresh();
}

void BindingsPanel::ShowStatus(const std::string& message, bool conflict) {
  if (Text* text = status.get()) {
    text->text = message;
    text->color = conflict ? conflictColor : statusColor;
  }
}

// Waiting outranks lost: a cell that lost its control and is now being bound shows "..." in the
// waiting colour.
void BindingsPanel::ShowCell(const Ref<Button>& cell, const std::string& label, bool waits, bool lost) const {
  const Button* button = cell.get();
  if (!button) return;
  if (Text* text = ChildComponent<Text>(button->sceneObject(), "Label")) text->text = waits ? "..." : label;
  if (auto* image = button->sceneObject().GetComponent<Image>())
    image->color = waits ? waitingColor : lost ? lostColor : cellColor;
}

void BindingsPanel::Refresh() {
  const ActionMap& map = world().input().actions();
  for (const Row& r : rows_) {
    const BoundAction* a = map.Find(r.action);
    if (!a) continue;
    const bool here = r.action == waitingAction_, lost = r.action == lostAction_;
    ShowCell(r.key, KeyLabel(a->binding.key), here && waiting_ == Waiting::Key, lost && lostCell_ == Waiting::Key);
    ShowCell(r.pad, PadButtonLabel(a->binding.button), here && waiting_ == Waiting::PadButton,
             lost && lostCell_ == Waiting::PadButton);
  }
  for (const auto& [name, button] : presets_) {
    // The preset is applied to a copy, leaving the real bindings alone. Its button lights up when
    // that changes nothing, so bindings set by hand to the same controls light it too.
    ActionMap preset = map;
    ApplyBindingPreset(preset, name);
    if (button)
      if (auto* image = button->sceneObject().GetComponent<Image>())
        image->color = SameBindings(map, preset) ? presetLit : presetIdle;
  }
}

// The range on `rowsPerColumn` is part of the declaration; `BuildRows` still checks for itself, as
// the member can also be set from code.
void BindingsPanel::Declare(Declaration<BindingsPanel>& d) {
  d.Field("rowTemplate", &BindingsPanel::rowTemplate)
      .Field("rowStep", &BindingsPanel::rowStep)
      .Field("columnStep", &BindingsPanel::columnStep)
      .Field("rowsPerColumn", &BindingsPanel::rowsPerColumn, Within(1, 64))
      .Field("presetTemplate", &BindingsPanel::presetTemplate)
      .Field("presetStep", &BindingsPanel::presetStep)
      .Field("status", &BindingsPanel::status)
      .Field("prompt", &BindingsPanel::prompt)
      .Field("promptTitle", &BindingsPanel::promptTitle)
      .Field("promptText", &BindingsPanel::promptText)
      .Field("cellColor", &BindingsPanel::cellColor)
      .Field("waitingColor", &BindingsPanel::waitingColor)
      .Field("lostColor", &BindingsPanel::lostColor)
      .Field("presetLit", &BindingsPanel::presetLit)
      .Field("presetIdle", &BindingsPanel::presetIdle)
      .Field("statusColor", &BindingsPanel::statusColor)
      .Field("conflictColor", &BindingsPanel::conflictColor)
      .Op("ChooseKey", &BindingsPanel::ChooseKey)
      .Op("ChoosePadButton", &BindingsPanel::ChoosePadButton)
      .Op("CancelChoice", &BindingsPanel::CancelChoice)
      .Op("ApplyPreset", &BindingsPanel::ApplyPreset)
      .Op("ResetToDefaults", &BindingsPanel::ResetToDefaults);
}

}  // namespace furrow
