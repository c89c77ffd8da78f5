#pragma once
// Staged tasks: coroutines started on a component that wait for game time, the next frame or a
// condition. The world resumes them once per frame, after the frame updates. A task belongs to
// the component that started it and ends when that component's object is destroyed or
// deactivated; a task awaiting another task owns it, so ending a parent ends its child.
//
//   Task FadeAndLoad() {
//     co_await WaitForSeconds(1.0f);        // scaled game time: stands still while paused
//     co_await WaitUntil([&] { return loaded; });
//     co_await NextFrame();
//     co_await ChildTask();                 // runs the child to completion first
//   }
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace furrow {

class Task {
 public:
  enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds_left = 0;
    std::function<bool()> condition;
    std::coroutine_handle<promise_type> child;   // the task this one awaits, if any
    std::coroutine_handle<promise_type> parent;  // the task awaiting this one, if any

    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        // A finished child hands control straight back to the task that awaited it.
        if (auto parent = h.promise().parent) {
          parent.promise().child = {};
          return parent;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Task() { Destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a task runs it now, up to its first wait, and resumes the awaiter when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
    awaiting.promise().child = handle_;
    handle_.promise().parent = awaiting;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  Task::WaitKind kind;
  float seconds = 0;
  std::function<bool()> condition;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.seconds_left = seconds;
    p.condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time (no progress while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
  return {Task::WaitKind::ScaledSeconds, seconds, {}};
}
// Waits this many seconds of unscaled time (runs on while the game is paused).
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {Task::WaitKind::RealSeconds, seconds, {}};
}
inline detail::WaitAwaiter NextFrame() { return {Task::WaitKind::NextFrame, 0, {}}; }
// Checked once per frame; resumes in the first frame the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {Task::WaitKind::Until, 0, std::move(condition)};
}

}  // namespace furrow
