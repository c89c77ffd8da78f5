#include "platform/scene/json_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace furrow {

namespace {

using Json = nlohmann::json;

// Builds the value as nlohmann's own reader would, but stops at the depth limit, and keeps the
// position of any error (a number overflow included) instead of throwing it.
class BoundedReader final : public nlohmann::json_sax<Json> {
 public:
  explicit BoundedReader(Json& root) : root_(root) {}

  bool null() override { return Put(nullptr) != nullptr; }
  bool boolean(bool v) override { return Put(v) != nullptr; }
  bool number_integer(number_integer_t v) override { return Put(v) != nullptr; }
  bool number_unsigned(number_unsigned_t v) override { return Put(v) != nullptr; }
  bool number_float(number_float_t v, const string_t&) override { return Put(v) != nullptr; }
  bool string(string_t& v) override { return Put(std::move(v)) != nullptr; }
  bool binary(binary_t& v) override { return Put(Json::binary(std::move(v))) != nullptr; }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool key(string_t& k) override {
    key_ = std::move(k);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
    number_overflow_ = e.id == 406;
    // A number is pointed at where it starts; a syntax error at the character that broke it.
    const std::size_t back = number_overflow_ ? token.size() : 1;
    error_at_ = position >= back ? position - back : 0;
    return false;
  }

  bool too_deep() const { return too_deep_; }
  bool number_overflow() const { return number_overflow_; }
  std::size_t error_at() const { return error_at_; }

 private:
  // Where the next value goes: the top, the open list, or the open object under the last key.
  template <class V>
  Json* Put(V&& v) {
    if (open_.empty()) {
      root_ = Json(std::forward<V>(v));
      return &root_;
    }
    Json& top = *open_.back();
    if (top.is_array()) {
      top.push_back(Json(std::forward<V>(v)));
      return &top.back();
    }
    Json& slot = top[key_];
    slot = Json(std::forward<V>(v));
    return &slot;
  }
  bool Open(Json container) {
    if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      too_deep_ = true;
      return false;
    }
    open_.push_back(Put(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Json*> open_;  // the lists and objects being filled, outermost first
  string_t key_;
  bool too_deep_ = false;
  bool number_overflow_ = false;
  std::size_t error_at_ = 0;
};

// The byte where lists and objects first nest deeper than the limit.
std::size_t DepthExceededAt(const std::string& s) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return s.size();
}

// "line L, column C" of a byte, as a person finds it in an editor.
std::string LineAndColumn(const std::string& s, std::size_t at) {
  at = std::min(at, s.size());
  const auto line = 1 + std::count(s.begin(), s.begin() + static_cast<long>(at), '\n');
  const std::size_t line_start = at == 0 ? std::string::npos : s.rfind('\n', at - 1);
  const std::size_t column = at - (line_start == std::string::npos ? 0 : line_start + 1) + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool NestsWithinLimit(const nlohmann::json& value) {
  std::vector<std::pair<const Json*, int>> open{{&value, 0}};
  while (!open.empty()) {
    const auto [at, depth] = open.back();
    open.pop_back();
    if (!at->is_structured()) continue;
    if (depth + 1 > kMaxJsonDepth) return false;
    for (const Json& inner : *at) open.emplace_back(&inner, depth + 1);
  }
  return true;
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error, std::size_t max_bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = path + ": is a folder, not a file";
    return false;
  }
  // Read in pieces whatever the file claims its size is: devices and pipes claim none.
  text.clear();
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": cannot be read (" + std::strerror(errno) + ")";
      ok = false;
      break;
    }
    if (n == 0) break;
    if (text.size() + static_cast<std::size_t>(n) > max_bytes) {
      error = path + ": larger than " + std::to_string(max_bytes >> 20) + " MiB, not read";
      ok = false;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) text.clear();
  return ok;
}

bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error) {
  std::string text;
  return ReadTextFile(path, text, error) && ParseJsonText(text, path, out, error);
}

bool ParseJsonText(const std::string& s, const std::string& path, nlohmann::json& out, std::string& error) {
  Json value;
  BoundedReader reader(value);
  if (Json::sax_parse(s, &reader)) {
    out = std::move(value);
    return true;
  }
  if (reader.too_deep()) {
    error = path + ": lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels at " +
            LineAndColumn(s, DepthExceededAt(s));
  } else if (reader.number_overflow()) {
    error = path + ": a number too large at " + LineAndColumn(s, reader.error_at());
  } else {
    error = path + ": not valid JSON at " + LineAndColumn(s, reader.error_at());
  }
  return false;
}

}  // namespace furrow
