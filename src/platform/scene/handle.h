#pragma once
// Non-owning handles. The world owns every scene object and component; everything else holds a
// Ref, which reads as empty once its target has been destroyed (at the end of the frame in which
// Destroy was called). A Ref never dangles, across frames, events or a staged task's wait.
#include <memory>

namespace furrow {

class Object;

// Shared between an object and the Refs to it; the object clears `target` as it dies.
struct Liveness {
  Object* target = nullptr;
};

// Base of scene objects and components: carries the liveness block and the pending-destroy mark.
class Object {
 public:
  Object() : liveness_(std::make_shared<Liveness>(Liveness{this})) {}
  virtual ~Object() { liveness_->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // True from Destroy until the end-of-frame flush removes the object.
  bool IsBeingDestroyed() const { return being_destroyed_; }
  const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

 protected:
  friend class World;
  bool being_destroyed_ = false;

 private:
  std::shared_ptr<Liveness> liveness_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Object*>(target)->liveness();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  // A handle to `target`, the T inside the live `owner` (the component or scene object that
  // carries it). Works where T is only forward-declared: see named_ref.h.
  static Ref Bind(T* target, const Object& owner) {
    Ref r;
    if (target) {
      r.life_ = owner.liveness();
      r.ptr_ = target;
    }
    return r;
  }

  // The target, or nullptr once it has been destroyed.
  T* get() const { return life_ && life_->target ? ptr_ : nullptr; }
  // The component or scene object behind the handle while it lives. With `As` it reaches
  // an interface the target implements without knowing the target's own class.
  Object* object() const { return life_ ? life_->target : nullptr; }
  template <class I>
  I* As() const {
    return dynamic_cast<I*>(object());
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<Liveness> life_;
  T* ptr_ = nullptr;
};

}  // namespace furrow
