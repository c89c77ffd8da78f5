#pragma once
// The game's debug log. Every line goes to the log file in the per-user data folder and to
// stderr. Nothing else in the program writes to stdout or stderr unless a command-line option
// asks for it.
#include <string>
#include <string_view>

namespace furrow::log {

// Where lines go. Called once at start-up; until then lines go to stderr only. False, with
// the reason in `error`, when the file cannot be opened (lines then go to stderr only).
bool Open(const std::string& file_path, std::string* error = nullptr);
void Close();

// Every line is one line: a line break inside (a key or a name from a file that holds one)
// becomes a space, so each message stays one entry in the log.
void Info(std::string_view line);
void Error(std::string_view line);
// The same rule for a message a caller also hands back (a load's error text).
std::string OneLine(std::string text);

// Silences stderr (file output stays). Tests use it to keep their output readable.
void SetEchoToStderr(bool on);
// Ordinary lines stay off stderr, errors still reach it (a quiet headless run).
void SetQuiet(bool on);

// A hook for tests: every line also goes here while set, and error lines then stay off
// stderr (the test asserts on them instead).
using Sink = void (*)(bool is_error, std::string_view line, void* user);
void SetSink(Sink sink, void* user);
void GetSink(Sink& sink, void*& user);

}  // namespace furrow::log
