#pragma once
// The full-screen map as the driving HUD's keyboard sees it. The game hub (economy/, above
// this folder) owns the map toggle and implements this; the HUD finds it on the hub, and a
// hub that does not offer it simply has no map key.
namespace furrow {

class FullMapSwitch {
 public:
  virtual bool FullMapShown() const = 0;
  // Shows the full map (true) or the driving HUD (false).
  virtual void ShowMap(bool active) = 0;

 protected:
  ~FullMapSwitch() = default;
};

}  // namespace furrow
