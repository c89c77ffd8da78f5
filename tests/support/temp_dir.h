#pragma once
// A fresh folder under the system temp folder, removed with everything in it at scope end.
#include <filesystem>
#include <string>

namespace furrow::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Captures log lines while alive (the log is process-wide, so one at a time).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& text() const { return text_; }
  bool Contains(const std::string& part) const { return text_.find(part) != std::string::npos; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
  void (*previous_sink_)(bool, std::string_view, void*) = nullptr;
  void* previous_user_ = nullptr;
};

}  // namespace furrow::test
