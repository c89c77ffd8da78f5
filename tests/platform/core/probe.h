#pragma once
// A component that writes every lifecycle call it gets into a shared journal, so tests can
// assert the order of calls across components.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/declaration.h"
#include "platform/scene/world.h"

namespace furrow::test {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& who, const std::string& what) { lines.push_back(who + "." + what); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
  int IndexOf(const std::string& line) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return static_cast<int>(i);
    return -1;
  }
};

class Probe : public Component {
 public:
  std::string id = "probe";
  Journal* journal = nullptr;
  std::function<void(Probe&)> on_update;  // optional extra work inside Update

  Probe() = default;
  Probe(std::string probe_id, Journal* j) : id(std::move(probe_id)), journal(j) {}

  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override {
    Log("Update");
    if (on_update) on_update(*this);
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

  static void Declare(Declaration<Probe>& d) { d.Field("id", &Probe::id); }

 private:
  void Log(const char* what) {
    if (journal) journal->Add(id, what);
  }
};

}  // namespace furrow::test
