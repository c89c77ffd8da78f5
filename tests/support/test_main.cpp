// Test main: keeps the log quiet on stderr unless FURROW_TEST_LOG=1.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/runtime/log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const char* verbose = std::getenv("FURROW_TEST_LOG");
  furrow::log::SetEchoToStderr(verbose && *verbose == '1');
  return RUN_ALL_TESTS();
}
