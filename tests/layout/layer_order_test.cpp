// The game folders' order, checked on the sources: no file includes a header of a game folder
// above its own, the platform includes no game header at all, and nothing probes for headers
// (a build whose shape changes when a folder appears goes stale without noticing).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace furrow::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Layers() {
  std::vector<std::string> layers;
  std::stringstream list(FURROW_GAME_LAYERS);
  for (std::string name; std::getline(list, name, ',');)
    if (!name.empty()) layers.push_back(name);
  return layers;
}

// Index of a folder in the order, or -1 for anything else (platform/, the root).
int LayerIndex(const std::vector<std::string>& layers, const std::string& folder) {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == folder) return static_cast<int>(i);
  return -1;
}

struct Finding {
  std::string file;
  int line;
  std::string text;
};

// Every include of a game folder's header that `file` may not make, given the highest layer
// it may include (-1: none at all).
void CheckFile(const fs::path& file, const std::vector<std::string>& layers, int highest, std::vector<Finding>& out) {
  static const std::regex include(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/)");
  std::ifstream in(file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.find("__has_include") != std::string::npos) out.push_back({file.string(), n, line});
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    const int target = LayerIndex(layers, m[1].str());
    if (target > highest) out.push_back({file.string(), n, line});
  }
}

std::vector<Finding> CheckTree(const fs::path& src) {
  const std::vector<std::string> layers = Layers();
  std::vector<Finding> findings;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const fs::path rel = fs::relative(entry.path(), src);
    const std::string top = rel.begin()->string();
    int highest;
    if (top == "platform") highest = -1;
    else if (rel.has_parent_path()) highest = LayerIndex(layers, top);
    else continue;  // the composition root sees every folder
    if (top != "platform" && highest < 0) {
      findings.push_back({entry.path().string(), 0, "a folder that is not in the game's folder order"});
      continue;
    }
    CheckFile(entry.path(), layers, highest, findings);
  }
  return findings;
}

TEST(LayerOrder, NoFileIncludesAFolderAboveItsOwn) {
  const std::vector<Finding> findings = CheckTree(fs::path(FURROW_SOURCE_DIR) / "src");
  for (const Finding& f : findings) ADD_FAILURE() << f.file << ":" << f.line << ": " << f.text;
  EXPECT_TRUE(findings.empty());
}

// The check itself catches what it is for, on a small tree of its own.
TEST(LayerOrder, FlagsUpwardIncludesPlatformIncludesAndProbes) {
  const fs::path root = fs::temp_directory_path() / ("furrow_layers_" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto write = [&](const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  };
  write("play/a.h", "#include \"platform/scene/world.h\"\n");              // fine
  write("vehicle/b.cpp", "#include \"play/a.h\"\n#include <vector>\n");     // fine
  write("vehicle/c.h", "#include \"economy/game_ui.h\"\n");                 // upward
  write("platform/d.cpp", "#include \"vehicle/c.h\"\n");                    // platform into the game
  write("farming/e.cpp", "#if __has_include(\"traffic/x.h\")\n#endif\n");  // a probe
  write("nowhere/f.cpp", "\n");                                             // not in the order
  write("main.cpp", "#include \"frontend/menu.h\"\n");                      // the root may
  const std::vector<Finding> findings = CheckTree(root);
  fs::remove_all(root);
  std::vector<std::string> flagged;
  for (const Finding& f : findings) flagged.push_back(fs::path(f.file).filename().string());
  std::sort(flagged.begin(), flagged.end());
  EXPECT_EQ(flagged, (std::vector<std::string>{"c.h", "d.cpp", "e.cpp", "f.cpp"}));
}

}  // namespace
}  // namespace furrow::test
