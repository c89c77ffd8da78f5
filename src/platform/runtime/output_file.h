#pragma once
// Files written for the player (a state dump, a screenshot): either the whole file is there
// afterwards, or the run says why it is not. The bytes go to a temporary file beside the target,
// every write, the sync and the close are checked, and only then is it renamed into place, so a
// full disk leaves the old file (or none), never a truncated one. A target that is not a regular
// file (a terminal, /dev/stdout, a pipe, /dev/full) is written directly: nothing can be renamed
// over it, and its write errors are checked all the same.
#include <string>
#include <string_view>

namespace furrow {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // without Commit the temporary file goes; the target is never touched
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Open(const std::string& path, std::string& error);
  // Keeps the first failure for Commit; later writes are skipped.
  void Write(std::string_view bytes);
  // Puts the file in place. False with a one-line message naming the path and the reason.
  bool Commit(std::string& error);
  bool is_open() const { return fd_ >= 0; }

 private:
  void Discard();
  std::string path_;
  std::string temp_;  // empty: writing the target directly
  int fd_ = -1;
  int write_errno_ = 0;
};

// The whole of `bytes` as the file at `path`, by the rules above.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// True when both paths name one file: the same file through links, or the same path spelt
// another way ("./a", "dir/../a"), whether or not it exists yet.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace furrow
