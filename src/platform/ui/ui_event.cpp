#include "platform/ui/ui_event.h"

#include "platform/runtime/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_object.h"

namespace furrow {

void UiCall::Declare(Declaration<UiCall>& d) {
  d.Field("target", &UiCall::target).Field("method", &UiCall::method).Field("argument", &UiCall::argument);
}

namespace {

bool ArgumentFits(OpArg kind, const Json& v) {
  switch (kind) {
    case OpArg::None: return true;
    case OpArg::Bool: return v.is_boolean() || v.is_number();
    case OpArg::Int:
    case OpArg::Float: return v.is_number() || v.is_boolean();
    case OpArg::String: return v.is_string();
  }
  return false;
}

}  // namespace

bool InvokeOperation(SceneObject& target, const std::string& method, const Json& argument, const Json& value,
                     std::string& error) {
  const size_t dot = method.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == method.size()) {
    error = "method \"" + method + "\" is not Component.Operation";
    return false;
  }
  const std::string type = method.substr(0, dot), op_name = method.substr(dot + 1);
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
    if (!t || t->decl.name != type || c->IsBeingDestroyed()) continue;
    const OpDecl* op = t->decl.FindOp(op_name);
    if (!op) {
      error = type + " has no operation \"" + op_name + "\"";
      return false;
    }
    if (!ArgumentFits(op->arg, arg)) {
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
  for (size_t i = 0; i < calls.size(); ++i) {
    const UiCall& call = calls[i];
    std::string error;
    SceneObject* target = call.target.get();
    if (!target) error = "its target object is missing";
    else if (InvokeOperation(*target, call.method, call.argument.value, value, error)) continue;
    log::Error(source.sceneObject().Path() + ": call " + std::to_string(i) + " (" + call.method + "): " + error);
  }
}

}  // namespace furrow
