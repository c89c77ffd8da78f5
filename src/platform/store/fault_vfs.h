#pragma once
// An SQLite file-system layer over the default one that asks a StoreFaults before every open,
// read, write, sync, truncate, delete and lock. One is registered per store that asks for it,
// under a name of its own, and unregistered when that store closes.
#include <memory>
#include <string>

namespace furrow {

class StoreFaults;

class FaultVfs {
 public:
  // Returns null when the default file system cannot be found or the shim cannot be registered.
  static std::unique_ptr<FaultVfs> Register(std::shared_ptr<StoreFaults> faults);
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  const char* name() const { return name_.c_str(); }

  struct State;

 private:
  FaultVfs() = default;
  std::string name_;
  std::unique_ptr<State> state_;
};

}  // namespace furrow
