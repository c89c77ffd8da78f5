#pragma once
// Sharing one text message with the player's other apps (a world service). A phone hands the
// text to its share sheet; the desktop has none, so the text goes onto the clipboard and a
// short notice on screen says so. Headless runs record what was shared.
#include <string>
#include <vector>

namespace furrow {

class Device;

class ShareService {
 public:
  virtual ~ShareService() = default;

  virtual void ShareText(const std::string& text) = 0;

  // The notice to show now ("" when none) and its opacity: 1 while fresh, fading to 0 over
  // its last half second.
  const std::string& notice() const { return notice_; }
  float noticeOpacity() const;
  // Moves the notice's clock on by `dt` seconds of real time.
  void Advance(float dt);

 protected:
  void ShowNotice(std::string text, float seconds);

 private:
  std::string notice_;
  float notice_left_ = 0;
};

// The desktop: the text on the device's clipboard, and a notice for a few seconds.
class ClipboardShare final : public ShareService {
 public:
  explicit ClipboardShare(Device& device) : device_(device) {}
  void ShareText(const std::string& text) override;

  static constexpr const char* kNotice = "Copied to the clipboard: paste it into a message to share";
  static constexpr float kNoticeSeconds = 3.5f;

 private:
  Device& device_;
};

// Headless: nothing leaves the process.
class RecordingShare final : public ShareService {
 public:
  void ShareText(const std::string& text) override { sharedTexts.push_back(text); }
  std::vector<std::string> sharedTexts;
};

}  // namespace furrow
