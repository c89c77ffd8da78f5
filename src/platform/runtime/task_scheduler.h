#pragma once
// Runs the staged tasks of one world.
#include <vector>

#include "platform/runtime/task.h"
#include "platform/scene/handle.h"

namespace furrow {

class Component;

class TaskScheduler {
 public:
  TaskScheduler() = default;
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;
  ~TaskScheduler() { Clear(); }

  // Runs the task up to its first wait, then keeps it if it has not finished.
  void Start(Component& owner, Task task);
  // Resumes every task whose wait is over. `scaled_dt` advances game-time waits,
  // `unscaled_dt` real-time waits. Tasks started during the tick wait for the next one.
  void Tick(float scaled_dt, float unscaled_dt);
  // Ends tasks whose owner is gone, being destroyed or no longer active.
  void Prune();
  void StopAll(const Component& owner);
  void Clear();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Ref<Component> owner;
    const Component* owner_ptr;
    Task::Handle root;
  };
  static void DestroyEntry(Entry& e);
  std::vector<Entry> entries_;
  // The task being resumed right now: a task cannot free its own frame while it runs, so
  // stopping it (StopAll from inside it) ends it as soon as it next suspends.
  const Component* running_owner_ = nullptr;
  Task::Handle running_root_;
  bool stop_running_ = false;
  // Resumes `h` (part of the task owned by `owner`); true when the task is to end now.
  bool Resume(std::coroutine_handle<> h, const Component* owner, Task::Handle root);
};

}  // namespace furrow
