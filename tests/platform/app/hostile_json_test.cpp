// Hostile numbers, depth and types through every JSON reader the game has: scene files,
// templates, the scene list, scripts, materials, and the render targets and sprites inside
// scene files. Each input ends in a one-line message naming the file (and the object and field
// where there is one), never in an exception, a crash or a value that wrapped round.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/app/automation_script.h"
#include "platform/scene/json_file.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/store_files.h"
#include "platform/window/presentation_services.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

namespace fs = std::filesystem;

// A reader: the file it reads, that file's text with @ where the hostile value goes, and how
// the game reads it (returning the message, or "" when it loaded).
struct Reader {
  const char* name;
  const char* file;
  const char* text;
  std::function<std::string(World&, const fs::path& assets)> read;
};

std::string LoadScene(World& world, const fs::path& assets) {
  std::string error;
  if (!world.scenes().SetAssetFolder(assets.string(), &error)) return error;
  return world.scenes().LoadNow("Hostile", &error) ? "" : error;
}

const Reader kReaders[] = {
    {"scene", "scenes/Hostile.json", R"({"objects": [{"name": "A", "layer": @}]})", LoadScene},
    {"template", "templates/T.json", R"({"name": "T", "layer": @})",
     [](World& world, const fs::path& assets) {
       WriteBytes(assets / "scenes/Hostile.json", R"({"objects": [{"template": "T"}]})");
       return LoadScene(world, assets);
     }},
    {"scene list", "scenes/scenes.json", R"({"scenes": ["Hostile"], "_note": @})", LoadScene},
    {"script", "script.json", R"([{"do": "tap", "x": 1, "y": 1, "finger": @}])",
     [](World&, const fs::path& assets) {
       AutomationScript script;
       std::string error;
       return script.LoadFile((assets / "script.json").string(), error) ? "" : error;
     }},
    {"material", "materials/M.json", R"({"shader": "Standard", "smoothness": @})",
     [](World& world, const fs::path& assets) {
       WriteBytes(assets / "scenes/Hostile.json",
                  R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "fields": {"material": "M"}}]}]})");
       return LoadScene(world, assets);
     }},
    {"render target", "scenes/Hostile.json",
     R"({"objects": [{"name": "A", "components": [{"type": "Camera", "fields": {"targetTexture": {"renderTarget": "T", "width": @}}}]}]})",
     LoadScene},
    {"sprite", "scenes/Hostile.json",
     R"({"objects": [{"name": "A", "components": [{"type": "Image", "fields": {"sprite": {"texture": "White", "name": @}}}]}]})",
     LoadScene},
};

const std::string kDeep = std::string(600, '[') + std::string(600, ']');

// What each reader says about each value: part of the message.
struct Value {
  const char* text;
  const char* message;
};
const Value kValues[] = {
    {"1e400", "a number too large at line 1"},
    {"-1e400", "a number too large at line 1"},
    {kDeep.c_str(), "lists and objects nest deeper than 512 levels at line 1"},
    {"4294967297", nullptr},  // each reader's own message: it must not load as 1
    {"\"wide\"", nullptr},
    {"null", nullptr},
    {"{\"a\": []}", nullptr},
};

// The reader's own refusal of a value of the wrong type or size; "" where the value is fine
// (a note may hold anything, a material's smoothness any float, a sprite's name any text).
const char* OwnMessage(const std::string& reader, const std::string& value) {
  if (reader == "scene") return "Hostile.json: /A: \"layer\" must be a whole number 0..31";
  if (reader == "template") return "Hostile.json: /T: \"layer\" must be a whole number 0..31";
  if (reader == "script") return "script.json: action 0 (tap): \"finger\" must be a whole number 0..9";
  if (reader == "material") return value == "4294967297" ? "" : "M.json: bad value for material property \"smoothness\"";
  if (reader == "render target") return "Hostile.json: /A: Camera.targetTexture.width: expected a whole number";
  if (reader == "sprite") return value == "\"wide\"" ? "" : "Hostile.json: /A: Image.sprite.name: expected a string";
  return "";
}

TEST(HostileJson, EveryReaderEndsInAOneLineMessage) {
  RegisterPresentationComponents();
  for (const Reader& r : kReaders) {
    for (const Value& v : kValues) {
      SCOPED_TRACE(std::string(r.name) + " with " + std::string(v.text).substr(0, 20));
      TempDir assets;
      fs::create_directories(assets.path() / "scenes");
      fs::create_directories(assets.path() / "templates");
      fs::create_directories(assets.path() / "materials");
      WriteBytes(assets.path() / "scenes/scenes.json", R"({"scenes": ["Hostile"]})");
      WriteBytes(assets.path() / "scenes/Hostile.json", R"({"objects": [{"name": "A"}]})");
      std::string text = r.text;
      text.replace(text.find('@'), 1, v.text);
      WriteBytes(assets.path() / r.file, text);

      PresentationServices services;  // materials, the UI's images
      World world;
      services.Attach(world);
      LogCapture quiet;
      std::string message;
      ASSERT_NO_THROW(message = r.read(world, assets.path()));
      const std::string expected = v.message ? v.message : OwnMessage(r.name, v.text);
      if (expected.empty()) {
        EXPECT_EQ(message, "");
        continue;
      }
      EXPECT_NE(message.find(expected), std::string::npos) << "got: " << message;
      // A file that is not JSON is named itself; a value is named where it lands.
      if (v.message) {
        EXPECT_NE(message.find(fs::path(r.file).filename().string() + ": "), std::string::npos) << message;
      }
      EXPECT_EQ(message.find('\n'), std::string::npos);
      EXPECT_TRUE(world.roots().empty());
    }
  }
}

TEST(HostileJson, FilesAreReadOnlyUpToTheirLimit) {
  TempDir dir;
  std::string text, error;
  EXPECT_FALSE(ReadTextFile("/dev/zero", text, error));
  EXPECT_EQ(error, "/dev/zero: larger than 16 MiB, not read");
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(ReadTextFile(dir.path().string(), text, error));
  EXPECT_EQ(error, dir.path().string() + ": is a folder, not a file");
  EXPECT_FALSE(ReadTextFile(dir.File("missing.json"), text, error));
  EXPECT_EQ(error, dir.File("missing.json") + ": cannot be read (No such file or directory)");
  // Just under the limit is read.
  WriteBytes(dir.File("big.json"), "[" + std::string(kMaxJsonFileBytes - 2, ' ') + "]");
  nlohmann::json value;
  EXPECT_TRUE(ReadJsonFile(dir.File("big.json"), value, error)) << error;
}

std::string Repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// The depth limit and the numbers are the parser's: positions are where a person finds them.
TEST(HostileJson, TheParserSaysWhereAndWhy) {
  const std::pair<std::string, std::string> cases[] = {
      {"{\n  \"a\": 1e400\n}", "f.json: a number too large at line 2, column 8"},
      {std::string(513, '[') + std::string(513, ']'), "f.json: lists and objects nest deeper than 512 levels at line 1, column 513"},
      {"[\"[[[[\", " + std::string(512, '[') + std::string(512, ']') + "]",
       "f.json: lists and objects nest deeper than 512 levels at line 1, column 521"},
      {Repeat("{\"a\": ", 100000), "f.json: lists and objects nest deeper than 512 levels at line 1, column 3073"},
      {"[1, 2", "f.json: not valid JSON at line 1, column 6"},
  };
  for (const auto& [text, message] : cases) {
    nlohmann::json out;
    std::string error;
    EXPECT_FALSE(ParseJsonText(text, "f.json", out, error));
    EXPECT_EQ(error, message);
  }
  // Integers beyond 64 bits are numbers all the same (doubles); where they go decides.
  nlohmann::json out;
  std::string error;
  ASSERT_TRUE(ParseJsonText("[99999999999999999999, 18446744073709551615, 256]", "f.json", out, error)) << error;
  EXPECT_TRUE(out[0].is_number_float());
  EXPECT_TRUE(out[1].is_number_unsigned());
  ASSERT_TRUE(ParseJsonText(std::string(512, '[') + std::string(512, ']'), "f.json", out, error)) << error;
}

}  // namespace
}  // namespace furrow::test
