/*
 * Turns the argument list into an AppOptions in one pass from left to right, then makes the one
 * check that spans two options. The first argument that is unknown, lacks its value or fails its
 * check ends the parse with no options and a message in `error`. An option given twice keeps its
 * later value. The usage text is separate from the parser, so a changed option has to be changed
 * in both.
 */
#include "platform/app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace furrow {

namespace {

// The whole string has to be the number: "1.5s" leaves the pointer at the s and is refused.
// from_chars also reads "inf" and "nan", which only the isfinite test turns away.
bool ToDouble(const std::string& s, double& out) {
  auto res = std::from_chars(s.data(), s.data() + s.size(), out);
  return res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(out);
}

// Takes decimal digits with an optional minus; an empty string or a number too large for long long
// comes back as an error code.
bool ToLong(const std::string& s, long long& out) {
  auto res = std::from_chars(s.data(), s.data() + s.size(), out);
  return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

}  // namespace

std::string UsageText() {
  return R"(usage: furrow [options]
  --scene NAME         scene to start in (default: the main menu)
  --headless           no window and no audio device; runs as fast as the machine allows
  --seconds S          stop after S seconds of run time
  --frames N           stop after N frames
  --frame-time DT      frame time of a headless run (default 1/60 s); in a window, a fixed
                       frame time instead of the wall clock
  --seed N             seed of the random source (default 1)
  --store PATH         settings store file (default: in the per-user data folder)
  --script FILE        run the timed actions in FILE (see docs/automation.md)
  --dump FILE          write the state of every object to FILE at the end
  --dump-every S       with --dump: a trace, one state every S seconds
  --size WxH           window (or headless screen) size (default: the window as it was
                       left, else 1280x720); a window of a given size stays a window when
                       the menu asks for full screen
  --fullscreen         start in full screen (default: as the window was left)
  --screenshot FILE    write a PNG of the last frame
  --wav FILE           mix every frame's sound into a WAV file (exactly the frames' time)
  --assets DIR         asset folder
  --autoplay NAME      let the game play itself: NAME is one of the game's automatic players
  --quiet              only errors on stderr (the log file keeps every line)
  --version            the game's version
  --help               this text
)";
}

// Parsing starts at args[0], so the caller leaves out the program's own name, which would be
// refused as an unknown option.
std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Moving `i` on keeps the loop from reading the value as an option, while `a` still refers
      // to the option's name for later messages. The value is taken as it stands, dashes and all,
      // so "--seconds -1" gets as far as the range check.
      out = args[++i];
      return true;
    };
    std::string v;
    double d = 0;
    long long n = 0;
    if (a == "--headless") o.headless = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--quiet" || a == "-q") o.quiet = true;
    else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
    else if (a == "--store") { if (!value(o.storePath)) return std::nullopt; }
    else if (a == "--script") { if (!value(o.scriptPath)) return std::nullopt; }
    else if (a == "--dump") { if (!value(o.dumpPath)) return std::nullopt; }
    else if (a == "--screenshot") { if (!value(o.screenshotPath)) return std::nullopt; }
    else if (a == "--wav") { if (!value(o.soundPath)) return std::nullopt; }
    else if (a == "--assets") { if (!value(o.assetFolder)) return std::nullopt; }
    else if (a == "--autoplay") {
      if (!value(o.autoplay)) return std::nullopt;
      // AppOptions reads an empty name as no automatic player, so the option would otherwise be
      // dropped without a word.
      if (o.autoplay.empty()) {
        error = "--autoplay needs a name";
        return std::nullopt;
      }
    }
    else if (a == "--seconds" || a == "--frame-time" || a == "--dump-every") {
      if (!value(v)) return std::nullopt;
      // A negative number is how AppOptions marks a limit or interval as not given; 0 passes this
      // test.
      if (!ToDouble(v, d) || d < 0) {
        error = a + ": \"" + v + "\" is not a valid number of seconds";
        return std::nullopt;
      }
      if (a == "--seconds") {
        o.seconds = d;
      } else if (a == "--dump-every") {
        o.dumpEvery = d;
      } else {
        // Checked as the float the clock runs on: 1e-300 passes "> 0" and then is 0.
        const float frame = static_cast<float>(std::min(d, 2.0));
        // The min with 2.0 keeps the conversion within float's range: 1e300 becomes 2, which is
        // still above kMaxFrameTime and refused.
        if (!(frame >= kMinFrameTime && frame <= kMaxFrameTime)) {
          error = a + ": \"" + v + "\" is not a frame time from 0.0001 to 1 s";
          return std::nullopt;
        }
        o.frameTime = frame;
        o.frameTimeGiven = true;
      }
    } else if (a == "--frames" || a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ToLong(v, n) || n < 0) {
        error = a + ": \"" + v + "\" is not a whole number";
        return std::nullopt;
      }
      if (a == "--frames") o.frames = static_cast<long>(n);
      else o.seed = static_cast<unsigned long long>(n);
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      const size_t x = v.find('x');
      long long w = 0, h = 0;
      // The split is at the first x, so "1280x720x2" leaves "720x2", which ToLong refuses. The
      // bounds also make the casts to int lossless.
      if (x == std::string::npos || !ToLong(v.substr(0, x), w) || !ToLong(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 16384 || h > 16384) {
        error = "--size: \"" + v + "\" is not a size like 1280x720";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      o.sizeGiven = true;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  // Checked after the loop, so the two options may come in either order.
  if (o.dumpEvery >= 0 && o.dumpPath.empty()) {
    error = "--dump-every needs --dump FILE";
    return std::nullopt;
  }
  return o;
}

}  // namespace furrow
