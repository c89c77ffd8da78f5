#pragma once
// The scene and script loaders fed with inputs mangled at random, through the same steps a
// headless run takes: scenes.json, the scene file (loaded at once or over frames), a template,
// the script, frames with presentation and physics, an instantiated template and the state
// dump. One round writes its inputs into an asset folder of its own and checks that each input
// either works or fails with a one-line message, and that a refused load leaves nothing behind.
#include <filesystem>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

namespace furrow::test {

// The files of one round; an empty text leaves the seed's file as it is.
struct FuzzInput {
  std::string scene;      // scenes/Fuzz.json
  std::string templ;      // templates/Cart.json
  std::string script;     // script.json
  std::string scene_list; // scenes/scenes.json
  bool async = false;     // load over frames instead of at once
};

// What a round saw, for the test's totals.
struct FuzzOutcome {
  bool scene_loaded = false;
  bool script_loaded = false;
};

class LoaderFuzz {
 public:
  // The asset folder: the shipped templates a seed scene uses, plus the round's files.
  explicit LoaderFuzz(std::filesystem::path folder);

  // A round's inputs made from the seeds by a few random mutations.
  FuzzInput Mutate(std::mt19937_64& random) const;
  // Writes the inputs and runs them; failures are reported through gtest.
  FuzzOutcome Run(const FuzzInput& input);

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::vector<nlohmann::json> scene_seeds_;
  nlohmann::json template_seed_;
  nlohmann::json script_seed_;
};

// Every component a seed uses: presentation, physics and the core ones.
void RegisterFuzzComponents();

}  // namespace furrow::test
