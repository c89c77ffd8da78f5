#include "platform/runtime/task_scheduler.h"

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace furrow {

namespace {

bool OwnerCanRun(const Component* c) {
  return c && !c->IsBeingDestroyed() && !c->sceneObject().IsBeingDestroyed() &&
         c->sceneObject().activeInHierarchy();
}

Task::Handle Innermost(Task::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}

// Whether the innermost task's wait is over this tick; advances its timer.
bool WaitIsOver(Task::promise_type& p, float scaled_dt, float unscaled_dt) {
  switch (p.wait) {
    case Task::WaitKind::None:
    case Task::WaitKind::NextFrame:
      return true;
    case Task::WaitKind::ScaledSeconds:
      p.seconds_left -= scaled_dt;
      return p.seconds_left <= 0.0f;
    case Task::WaitKind::RealSeconds:
      p.seconds_left -= unscaled_dt;
      return p.seconds_left <= 0.0f;
    case Task::WaitKind::Until:
      return !p.condition || p.condition();
  }
  return true;
}

}  // namespace

void TaskScheduler::DestroyEntry(Entry& e) {
  // Destroying the root frame destroys the awaited child Task it holds, and so on down.
  if (e.root) e.root.destroy();
  e.root = {};
}

void TaskScheduler::Start(Component& owner, Task task) {
  if (!task.valid()) return;
  Task::Handle root = task.Release();
  if (Resume(root, &owner, root)) {
    root.destroy();
    return;
  }
  entries_.push_back({Ref<Component>(&owner), &owner, root});
}

void TaskScheduler::Tick(float scaled_dt, float unscaled_dt) {
  const size_t count = entries_.size();  // tasks started during the tick wait for the next
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.root || !OwnerCanRun(e.owner.get())) continue;
    Task::Handle inner = Innermost(e.root);
    auto& p = inner.promise();
    if (!WaitIsOver(p, scaled_dt, unscaled_dt)) continue;
    p.wait = Task::WaitKind::None;
    p.condition = nullptr;
    Task::Handle root = e.root;
    // May start new tasks: `entries_` can grow, so re-index after.
    if (Resume(inner, entries_[i].owner_ptr, root)) {
      root.destroy();
      entries_[i].root = {};
    }
  }
  Prune();
}

void TaskScheduler::Prune() {
  for (Entry& e : entries_)
    if (e.root && !OwnerCanRun(e.owner.get())) DestroyEntry(e);
  std::erase_if(entries_, [](const Entry& e) { return !e.root; });
}

bool TaskScheduler::Resume(std::coroutine_handle<> h, const Component* owner, Task::Handle root) {
  const Component* outer_owner = running_owner_;
  const Task::Handle outer_root = running_root_;
  const bool outer_stop = stop_running_;
  running_owner_ = owner;
  running_root_ = root;
  stop_running_ = false;
  h.resume();
  const bool end = root.done() || stop_running_;
  running_owner_ = outer_owner;
  running_root_ = outer_root;
  stop_running_ = outer_stop;
  return end;
}

void TaskScheduler::StopAll(const Component& owner) {
  if (running_owner_ == &owner) stop_running_ = true;  // the running one ends when it suspends
  for (Entry& e : entries_)
    if (e.owner_ptr == &owner && e.root != running_root_) DestroyEntry(e);
  // Entries are erased by Prune, not here: a Tick may be walking them by index.
}

void TaskScheduler::Clear() {
  for (Entry& e : entries_) DestroyEntry(e);
  entries_.clear();
}

}  // namespace furrow
