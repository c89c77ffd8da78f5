#pragma once
// The rendering and window suites need a real OpenGL context. Without one they fail, so that a
// machine whose GL drivers are missing cannot pass them with nothing drawn. On a machine known
// to have no GL, FURROW_ALLOW_NO_GL=1 turns those failures into skips, on purpose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace furrow::test {

inline bool NoGlAllowed() {
  const char* allow = std::getenv("FURROW_ALLOW_NO_GL");
  return allow && std::string_view(allow) == "1";
}

}  // namespace furrow::test

// In a test or its SetUp: unless `opened`, fails (or skips when FURROW_ALLOW_NO_GL=1) with `why`.
#define FURROW_REQUIRE_GL(opened, why)                                                             \
  do {                                                                                             \
    if (!(opened)) {                                                                               \
      if (::furrow::test::NoGlAllowed()) GTEST_SKIP() << "no OpenGL, allowed by FURROW_ALLOW_NO_GL=1: " << (why); \
      FAIL() << "no OpenGL context: " << (why)                                                     \
             << " (on a machine without GL drivers, FURROW_ALLOW_NO_GL=1 skips the GL tests)";     \
    }                                                                                              \
  } while (false)
