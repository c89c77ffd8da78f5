#pragma once
// The controls screen: every action of the game with its key and its pad button, each a cell
// the player chooses to bind anew. A chosen cell waits for the next key (or pad button)
// pressed, with a plate over the whole screen saying so and that Escape or B cancels; a
// control another action had moves, and the screen says which action lost it. Presets, reset
// to the defaults; every change goes to the store at once and the input has it from the next
// frame on.
//
// The rows are copies of `rowTemplate` (a hidden row with a "Name" text and "Key" and "Pad"
// buttons, each with a "Label" text), one per action in the game's order, in columns of
// `rowsPerColumn`; the preset buttons are copies of `presetTemplate` (a hidden button with a
// "Label"), one per preset that moves a control.
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace furrow {

class Button;
class Image;
class Text;

class BindingsPanel final : public Component {
 public:
  Ref<SceneObject> rowTemplate;
  Vector2 rowStep{0, -48};      // canvas units from one row to the next
  Vector2 columnStep{296, 0};   // and from one column to the next
  int rowsPerColumn = 7;
  Ref<SceneObject> presetTemplate;
  Vector2 presetStep{196, 0};
  Ref<Text> status;             // what the last choice did
  Ref<SceneObject> prompt;      // the plate over the screen while a cell waits
  Ref<Text> promptTitle;
  Ref<Text> promptText;
  Color cellColor{0.9f, 0.86f, 0.74f, 1};
  Color waitingColor{0.98f, 0.72f, 0.2f, 1};
  Color lostColor{0.96f, 0.55f, 0.32f, 1};  // the cell whose control another action took
  Color presetLit{0.98f, 0.72f, 0.2f, 1};
  Color presetIdle{0.62f, 0.58f, 0.5f, 1};
  Color statusColor{1, 1, 1, 1};
  Color conflictColor{0.98f, 0.62f, 0.4f, 1};  // the status saying which action lost its control

  // The action's key cell (or pad cell) waits for the next key (or pad button) pressed.
  void ChooseKey(std::string action);
  void ChoosePadButton(std::string action);
  void CancelChoice();
  void ApplyPreset(std::string preset);
  void ResetToDefaults();

  bool waiting() const { return waiting_ != Waiting::None; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static void Declare(Declaration<BindingsPanel>& d);

 private:
  enum class Waiting { None, Key, PadButton };
  struct Row {
    std::string action;
    Ref<Button> key, pad;
  };
  void BuildRows();
  void BuildPresets();
  void BeginWait(Waiting what, const std::string& action);
  void EndWait(const std::string& message);
  void ReadWaitingPress();
  void ReportBinding(const std::string& lost);
  void Saved(const std::string& message, bool conflict = false);
  void ShowStatus(const std::string& message, bool conflict);
  void Refresh();
  void ShowCell(const Ref<Button>& cell, const std::string& label, bool waits, bool lost) const;
  const Row* FindRow(const std::string& action) const;

  std::vector<Row> rows_;
  std::vector<std::pair<std::string, Ref<Button>>> presets_;
  Waiting waiting_ = Waiting::None;
  long chosenInFrame_ = 0;  // presses count from the next frame on: the one that chose is no binding
  std::string waitingAction_;
  // The cell whose control the last binding moved away.
  std::string lostAction_;
  Waiting lostCell_ = Waiting::None;
};

}  // namespace furrow
