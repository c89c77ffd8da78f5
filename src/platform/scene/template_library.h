#pragma once
// Templates: object descriptions kept under assets/templates/NAME.json, read once and
// instantiated by name any number of times.
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/scene/json_file.h"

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

}  // namespace furrow
