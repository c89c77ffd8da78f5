#pragma once
// What an ad network has promised to do later (a load that lands, an event to report), run
// once its time has passed on the unscaled clock. What a run adds waits for the next Run.
#include <functional>
#include <utility>
#include <vector>

namespace furrow {

class DueList {
 public:
  void Later(float seconds, std::function<void()> run) { due_.push_back({seconds, std::move(run)}); }
  void Run(float dt) {
    if (due_.empty()) return;
    std::vector<Due> now;
    for (auto it = due_.begin(); it != due_.end();) {
      it->left -= dt;
      if (it->left <= 0) {
        now.push_back(std::move(*it));
        it = due_.erase(it);
      } else {
        ++it;
      }
    }
    for (Due& d : now) d.run();
  }

 private:
  struct Due {
    float left;
    std::function<void()> run;
  };
  std::vector<Due> due_;
};

}  // namespace furrow
