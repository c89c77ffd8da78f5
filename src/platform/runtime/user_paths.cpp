/*
 * Works out where a player's files go and where the running program sits. The data folder is
 * picked from the environment, created, then checked to be a writable directory before its path is
 * returned. Filesystem errors arrive as codes, and either function answers them with an empty
 * string.
 */
#include "platform/runtime/user_paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace furrow {

std::string UserDataFolder(std::string* problem) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& why) {
    if (problem) *problem = why;
    return std::string();
  };
  fs::path base;
  std::string from;
  // A variable that is set but empty counts as unset, so the base never becomes an empty path.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
    from = "XDG_DATA_HOME";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
    from = "HOME";
  } else {
    return fail("neither XDG_DATA_HOME nor HOME is set, so there is no user data folder");
  }
  const fs::path folder = base / "furrow";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail("the user data folder " + folder.string() + " (from " + from + ") cannot be made: " + ec.message());
  if (!fs::is_directory(folder, ec)) return fail("the user data folder " + folder.string() + " is not a folder");
  // Making files in a directory takes both write and search permission, hence the two flags.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return fail("the user data folder " + folder.string() + " cannot be written: " + std::strerror(errno));
  return folder.string();
}

std::string ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace furrow
