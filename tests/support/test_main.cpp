// Test main: keeps the log quiet on stderr unless FURROW_TEST_LOG=1.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Keep the log file and any default store of in-process game runs out of the real user folder.
  const auto data = std::filesystem::temp_directory_path() / ("furrow-test-data-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  const char* verbose = std::getenv("FURROW_TEST_LOG");
  if (!(verbose && *verbose == '1')) {
    // Tests provoke errors on purpose; they assert on them through LogCapture instead.
    furrow::log::SetEchoToStderr(false);
    furrow::log::SetSink([](bool, std::string_view, void*) {}, nullptr);
  }
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return result;
}
