#pragma once
// The headless presenter, and after each presented frame a call to `watch`: a whole-game run
// looks at the world at the moments it cares about instead of dumping all of it.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/presenter.h"
#include "platform/window/presenters.h"

namespace furrow::test {

class WatchingPresenter : public Presenter {
 public:
  explicit WatchingPresenter(std::function<void(World&)> watch)
      : inner_(CreateHeadlessPresenter()), watch_(std::move(watch)) {}
  bool Open(const PresenterOptions& o, std::string& e) override { return inner_->Open(o, e); }
  void Attach(World& w) override { inner_->Attach(w); }
  bool PumpEvents(World& w) override { return inner_->PumpEvents(w); }
  void Present(World& w) override {
    inner_->Present(w);
    watch_(w);
  }
  bool SaveScreenshot(const std::string& p, std::string& e) override { return inner_->SaveScreenshot(p, e); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<Presenter> inner_;
  std::function<void(World&)> watch_;
};

}  // namespace furrow::test
