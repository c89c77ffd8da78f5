#include "platform/runtime/user_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace furrow {

std::string UserDataFolder() {
  namespace fs = std::filesystem;
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  fs::path folder = base / "furrow";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return {};
  return folder.string();
}

}  // namespace furrow
