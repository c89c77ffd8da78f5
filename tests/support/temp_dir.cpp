/*
 * Scratch folders and log recording for tests, both undone by their destructors: the folder is
 * deleted and the earlier log sink put back.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <string_view>

#include "platform/runtime/log.h"

namespace furrow::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("furrow-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a killed run may have left this very name behind.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error code overload keeps a failed delete from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
  log::GetSink(previous_sink_, previous_user_);
  log::SetSink(
      [](bool is_error, std::string_view line, void* user) {
        auto* self = static_cast<LogCapture*>(user);
        if (is_error) self->text_ += "error: ";
        self->text_.append(line);
        self->text_ += '\n';
      },
      this);
}

LogCapture::~LogCapture() { log::SetSink(previous_sink_, previous_user_); }

}  // namespace furrow::test
