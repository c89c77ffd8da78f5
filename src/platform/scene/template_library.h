#pragma once
// Templates: object descriptions kept under assets/templates/NAME.json, read once and
// instantiated by name any number of times.
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace furrow {

class TemplateLibrary {
 public:
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  const std::string& folder() const { return folder_; }
  // Registers a template from memory (tests, generated content).
  void Add(std::string name, nlohmann::json description);
  // The template's description, or nullptr with `error` set.
  const nlohmann::json* Find(std::string_view name, std::string& error);

 private:
  std::string folder_;
  std::map<std::string, nlohmann::json, std::less<>> cache_;
};

// Reads a whole file; on failure returns false with a one-line message naming it.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);
// Reads a JSON file; on failure returns false with a one-line message naming the file.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);
// Parses JSON text read from `path`; the message gives the line and column of a syntax error.
bool ParseJsonText(const std::string& text, const std::string& path, nlohmann::json& out, std::string& error);

}  // namespace furrow
