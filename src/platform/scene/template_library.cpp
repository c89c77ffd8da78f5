#include "platform/scene/template_library.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace furrow {

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
  std::string text;
  return ReadTextFile(path, text, error) && ParseJsonText(text, path, out, error);
}

bool ParseJsonText(const std::string& s, const std::string& path, nlohmann::json& out, std::string& error) {
  try {
    out = nlohmann::json::parse(s);
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column a person can find.
    const size_t at = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, s.size());
    const size_t line = 1 + static_cast<size_t>(std::count(s.begin(), s.begin() + static_cast<long>(at), '\n'));
    const size_t line_start = s.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t column = at - (line_start == std::string::npos ? 0 : line_start + 1) + 1;
    error = path + ": not valid JSON at line " + std::to_string(line) + ", column " +
            std::to_string(column);
    return false;
  }
  return true;
}

void TemplateLibrary::Add(std::string name, nlohmann::json description) {
  cache_[std::move(name)] = std::move(description);
}

const nlohmann::json* TemplateLibrary::Find(std::string_view name, std::string& error) {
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
  return &(cache_[std::string(name)] = std::move(desc));
}

}  // namespace furrow
