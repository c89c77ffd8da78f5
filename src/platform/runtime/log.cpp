/*
 * Sends each log line to up to three places: the file, stderr and a sink. Info and Error both end
 * in Write, which reads the shared state under the same mutex the setters take, so lines from
 * different threads do not mix and settings may change between lines.
 */
#include "platform/runtime/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace furrow::log {
namespace {

struct LogState {
  std::mutex mutex;  // the web worker may log from its thread
  std::FILE* file = nullptr;
  bool echo = true;
  bool quiet = false;
  Sink sink = nullptr;
  void* sink_user = nullptr;
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(bool is_error, std::string_view text) {
  std::string mended;
  if (text.find_first_of("\r\n") != std::string_view::npos) mended = OneLine(std::string(text));
  // mended is filled only when the text held a line break, so ordinary lines are written without a
  // copy.
  const std::string_view line = mended.empty() ? text : mended;
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const char* prefix = is_error ? "error: " : "";
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    // Flushed per line, so the file is up to date even if the program then dies.
    std::fflush(s.file);
  }
  // An error with no sink set reaches stderr even with echo off; with a sink set, it follows echo
  // alone.
  if ((s.echo && (is_error || !s.quiet)) || (is_error && !s.sink)) {
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  }
  // Runs with the mutex held, so a sink must not call back into this log: it would lock the same
  // mutex again.
  if (s.sink) s.sink(is_error, line, s.sink_user);
}

}  // namespace

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

bool Open(const std::string& file_path, std::string* error) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The previous file is closed first, so when the new one cannot be opened there is no log file.
  if (s.file) std::fclose(s.file);
  s.file = std::fopen(file_path.c_str(), "a");
  if (!s.file && error) *error = file_path + ": " + std::strerror(errno);
  return s.file != nullptr;
}

void Close() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Info(std::string_view line) { Write(false, line); }
void Error(std::string_view line) { Write(true, line); }

void SetEchoToStderr(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

void SetQuiet(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.quiet = on;
}

void SetSink(Sink sink, void* user) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sink = sink;
  s.sink_user = user;
}

void GetSink(Sink& sink, void*& user) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  sink = s.sink;
  user = s.sink_user;
}

}  // namespace furrow::log
