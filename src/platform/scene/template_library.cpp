/*
 * Serves templates from an in-memory cache and reads a missing one from the folder on request,
 * caching it only once it proves to be a JSON object.
 */
#include "platform/scene/template_library.h"

namespace furrow {

void TemplateLibrary::Add(std::string name, nlohmann::json description) {
  cache_[std::move(name)] = std::move(description);
}

const nlohmann::json* TemplateLibrary::Find(std::string_view name, std::string& error) {
  // The cache is tried before the name is checked, so names given to Add need not suit a file.
  if (auto it = cache_.find(name); it != cache_.end()) return &it->second;
  // Template names are plain names: nothing that could climb out of the folder.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name.find("..") != std::string_view::npos) {
    error = "invalid template name \"" + std::string(name) + "\"";
    return nullptr;
  }
  const std::string path = folder_ + "/" + std::string(name) + ".json";
  nlohmann::json desc;
  if (!ReadJsonFile(path, desc, error)) {
    error = "template \"" + std::string(name) + "\": " + error;
    return nullptr;
  }
  if (!desc.is_object()) {
    error = path + ": a template is one object description";
    return nullptr;
  }
  // Map nodes do not move, so the pointer survives later insertions.
  return &(cache_[std::string(name)] = std::move(desc));
}

}  // namespace furrow
