/*
 * Runs the calls that scene data binds to a control's event. Invoke takes a Running guard first,
 * which refuses an event already running or a chain grown too deep. InvokeCalls then walks the
 * list in order and passes each call that has a target to InvokeOperation, which looks the
 * operation up by name; error texts come back to be logged.
 */
#include "platform/ui/ui_event.h"

#include "platform/runtime/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_object.h"

namespace furrow {

void UiCall::Declare(Declaration<UiCall>& d) {
  d.Field("target", &UiCall::target).Field("method", &UiCall::method).Field("argument", &UiCall::argument);
}

namespace {

// Deeper than any menu needs (a button that opens a panel that selects a tab...), shallow
// enough that the stack never notices.
constexpr int kMaxChainedEvents = 16;
// Shared by the events of one thread, so it bounds chains through different events, which no
// single running_ flag would notice.
thread_local int chained_events = 0;

}  // namespace

UiEventBase::Running::Running(const UiEventBase& event, const Component& source) : event_(event) {
  const char* refused = event.running_                            ? "is already running: its calls lead back to it"
                        : chained_events >= kMaxChainedEvents ? "is one event too many in a chain of calls"
                                                              : nullptr;
  if (refused) {
    const ComponentType* type = source.Type();
    log::Error(source.sceneObject().Path() + ": an event of " + (type ? type->decl.name : "a control") + " " +
               refused + ", so it does not run again");
    return;
  }
  event.running_ = true;
  ++chained_events;
  entered_ = true;
}

UiEventBase::Running::~Running() {
  // A refused run must leave both marks alone: clearing running_ here would unlock the event while
  // its outer run is still going.
  if (!entered_) return;
  event_.running_ = false;
  --chained_events;
}

bool InvokeOperation(SceneObject& target, const std::string& method, const Json& argument, const Json& value,
                     std::string& error) {
  // Splits at the first dot: "Toggle.SetIsOn" has it at 6 and gives "Toggle" and "SetIsOn", while
  // ".SetIsOn" and "Toggle." are refused.
  const size_t dot = method.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == method.size()) {
    error = "method \"" + method + "\" is not Component.Operation";
    return false;
  }
  const std::string type = method.substr(0, dot), op_name = method.substr(dot + 1);
  // Only a null argument gives way to the control's value; a bound false or 0 is kept.
  const Json& arg = argument.is_null() ? value : argument;
  if (type == "SceneObject") {
    if (op_name != "SetActive" || !(arg.is_boolean() || arg.is_number())) {
      error = "a scene object offers SetActive(bool) only";
      return false;
    }
    target.SetActive(arg.is_boolean() ? arg.get<bool>() : arg.get<double>() != 0);
    return true;
  }
  for (const auto& c : target.components()) {
    const ComponentType* t = c->Type();
    // The first live component of the type settles the outcome, even by failing; a second one is
    // not tried.
    if (!t || t->decl.name != type || c->IsBeingDestroyed()) continue;
    const OpDecl* op = t->decl.FindOp(op_name);
    if (!op) {
      error = type + " has no operation \"" + op_name + "\"";
      return false;
    }
    if (!OpArgumentFits(op->arg, arg)) {
      error = method + " needs an argument of another kind than " + (arg.is_null() ? "none" : arg.dump());
      return false;
    }
    op->call(t->fields_of(c.get()), arg);
    return true;
  }
  error = "no " + type + " on " + target.Path();
  return false;
}

void UiEventBase::InvokeCalls(const Component& source, const Json& value) const {
  // A copy: a call may set this very list (an animator or the script loading the field).
  const std::vector<UiCall> now = calls;
  for (size_t i = 0; i < now.size(); ++i) {
    const UiCall& call = now[i];
    std::string error;
    SceneObject* target = call.target.get();
    if (!target) error = "its target object is missing";
    else if (InvokeOperation(*target, call.method, call.argument.value, value, error)) continue;
    log::Error(source.sceneObject().Path() + ": call " + std::to_string(i) + " (" + call.method + "): " + error);
  }
}

}  // namespace furrow
