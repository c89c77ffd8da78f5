#pragma once
// What a control calls when it is used: calls bound in scene data (a target object, an
// operation "Component.Operation" declared by that component, and an optional argument) and
// listeners added from code. A call without an argument passes the control's value (a
// toggle's on state, a slider's value) to an operation that takes one.
//
//   "onClick": [{"target": "/Main Camera", "method": "GameUI.PuasedLevel"},
//               {"target": "/Canvas/Shop", "method": "SceneObject.SetActive", "argument": false}]
//
// "SceneObject.SetActive" shows or hides the target object (a panel's close button).
#include <functional>
#include <string>
#include <vector>

#include "platform/render/any_value.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class Component;
class SceneObject;

struct UiCall {
  Ref<SceneObject> target;
  std::string method;  // "Component.Operation"
  AnyValue argument;   // empty: the control's value, if the operation takes one
  static void Declare(Declaration<UiCall>& d);
};

class UiEventBase {
 public:
  std::vector<UiCall> calls;

 protected:
  // Runs the bound calls; a call that cannot be made is logged (naming `source`) and skipped.
  void InvokeCalls(const Component& source, const Json& value) const;

  // Bound calls may use other controls, whose calls may use others: two buttons bound to each
  // other would click for ever. An event already running further up the chain does not run
  // again, and no chain runs more than a few events deep; both are logged, naming `source`.
  class Running {
   public:
    Running(const UiEventBase& event, const Component& source);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    explicit operator bool() const { return entered_; }

   private:
    const UiEventBase& event_;
    bool entered_ = false;
  };

 private:
  mutable bool running_ = false;
};

template <class... A>
class UiEvent : public UiEventBase {
 public:
  using Listener = std::function<void(A...)>;
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Scene calls first, then the listeners (a copy: a listener may add others).
  void Invoke(const Component& source, A... args) const {
    const Running running(*this, source);
    if (!running) return;
    InvokeCalls(source, ValueJson(args...));
    const std::vector<Listener> now = listeners_;
    for (const Listener& l : now) l(args...);
  }

 private:
  static Json ValueJson() { return Json(); }
  template <class V>
  static Json ValueJson(V v) { return Json(v); }
  std::vector<Listener> listeners_;
};

template <class... A>
struct FieldCodec<UiEvent<A...>> {
  static Json Save(const UiEvent<A...>& e, SaveContext& ctx) { return FieldCodec<std::vector<UiCall>>::Save(e.calls, ctx); }
  static void Load(UiEvent<A...>& e, const Json& j, LoadContext& ctx) {
    FieldCodec<std::vector<UiCall>>::Load(e.calls, j, ctx);
  }
};

// Runs one operation of a component by name, as a bound call would: "Component.Operation" on
// `target` with `argument` (or `value` when there is none). False with `error` when it cannot.
bool InvokeOperation(SceneObject& target, const std::string& method, const Json& argument, const Json& value,
                     std::string& error);

}  // namespace furrow
