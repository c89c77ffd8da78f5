#pragma once
// Reading JSON files we did not write ourselves: scenes, templates, scripts, materials and the
// scene list. Whatever is in the file, reading it ends with the value or with one line naming
// the file and what is wrong, never with an exception: files are bounded in size (a path to an
// endless device stops at the limit), values in depth (the code that walks them recurses), and
// numbers too large for a double are refused where they stand.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace furrow {

// Larger than any scene or script we ship by far; a file beyond it is not one of ours.
constexpr std::size_t kMaxJsonFileBytes = 16u << 20;
// Lists and objects inside each other, counted from the file's top value. A scene's object
// hierarchy takes two levels per generation (the object and its "children" list), so a file
// holds the deepest family a load builds (see scene_builder.cpp) with room for its fields.
constexpr int kMaxJsonDepth = 512;

// Reads a whole file of at most `max_bytes`; on failure returns false with a one-line message
// naming it.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error,
                  std::size_t max_bytes = kMaxJsonFileBytes);
// Reads a JSON file; on failure returns false with a one-line message naming the file.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);
// Parses JSON text read from `path`; the message gives the line and column of what is wrong.
bool ParseJsonText(const std::string& text, const std::string& path, nlohmann::json& out, std::string& error);

// The same depth limit for a value built in memory (generated content): whether its lists and
// objects nest at most kMaxJsonDepth levels. Walks without recursing, so any value can be asked.
bool NestsWithinLimit(const nlohmann::json& value);

}  // namespace furrow
