#pragma once
// What a road-traffic driver tells the car it drives: steering, accelerator and brake. The AI
// car component (traffic/) implements this; the car's driver step reads it through
// `Inputs.AIVScript` without knowing the AI's own class.
namespace furrow {

struct AIDriverCommand {
  float steer = 0;  // -1..1, negative is left
  float accel = 0;  // accelerator; the driver step scales it
  bool brake = false;
};

class AIDriver {
 public:
  virtual AIDriverCommand DriverCommand() const = 0;

 protected:
  ~AIDriver() = default;
};

}  // namespace furrow
