/*
 * Turns floats, object references and declared records into JSON and back. Saving writes a
 * reference as a path or a numbered slot; loading resolves such values to objects, and Defer lets
 * that wait until the objects exist. Errors gather in the LoadContext, which keeps the first with
 * its location, so loops check failed() to stop early.
 */
#include "platform/scene/field_codec.h"

#include <charconv>
#include <cmath>

#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

Json FloatToJson(float v) {
  if (!std::isfinite(v)) {
    // JSON has no infinities or NaN: write them as strings the reader understands.
    if (std::isnan(v)) return "nan";
    return v > 0 ? "inf" : "-inf";
  }
  // Widening 0.1f straight to double would print as 0.10000000149011612. Going through the
  // shortest text that reads back as the same float gives the double 0.1 instead.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  double shortest = 0;
  std::from_chars(buf, res.ptr, shortest);
  return shortest;
}

bool JsonToFloat(const Json& j, float& out) {
  if (j.is_number()) return JsonToFiniteFloat(j, out);
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "inf") out = INFINITY;
    else if (s == "-inf") out = -INFINITY;
    else if (s == "nan") out = NAN;
    else return false;
    return true;
  }
  return false;
}

// On failure the output may be partly written: [1, "x", 3] sets out[0] to 1, then returns false.
bool JsonToFloats(const Json& j, float* out, size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!JsonToFloat(j[i], out[i])) return false;
  return true;
}

SceneObject* OwnerObject(Object* target) {
  if (!target) return nullptr;
  if (auto* obj = dynamic_cast<SceneObject*>(target)) return obj;
  if (auto* c = dynamic_cast<Component*>(target)) return &c->sceneObject();
  return nullptr;
}

void* ResolveNamedTarget(Object* target, std::string_view type_name, const Object*& owner) {
  // The target itself is tried first; only then are the components of its scene object searched.
  if (void* typed = ObjectAsTypeName(target, type_name, owner)) return typed;
  if (SceneObject* object = OwnerObject(target)) return FindComponentByTypeName(*object, type_name, owner);
  return nullptr;
}

Json SaveRefTarget(const Object* target, SaveContext& ctx) {
  if (!target) return nullptr;
  const SceneObject* obj = OwnerObject(const_cast<Object*>(target));
  if (!obj) return nullptr;
  // While copying, a target inside the copied tree gets a path relative to the copy root, so the
  // copy refers to its own parts. One outside gets a slot in outside_refs, if that list is given.
  // Everything else falls through to the full path.
  if (ctx.copy_root) {
    const Transform& t = obj->transform();
    if (t.IsChildOf(*ctx.copy_root)) {
      std::vector<std::string> names;
      // Names are gathered from the target upwards, so they are joined in reverse: Hub, Wheel
      // becomes "Wheel/Hub". The root itself gives no names and is saved as ".".
      for (const Transform* at = &t; at != ctx.copy_root; at = at->parent())
        names.push_back(at->sceneObject().name);
      if (names.empty()) return ".";
      std::string rel;
      for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!rel.empty()) rel += '/';
        rel += *it;
      }
      return rel;
    }
    if (ctx.outside_refs) {
      ctx.outside_refs->push_back(Ref<Object>(const_cast<Object*>(target)));
      return Json{{"$ref", ctx.outside_refs->size() - 1}};
    }
  }
  return obj->Path();
}

// --- LoadContext --------------------------------------------------------------------------

std::string LoadContext::Location() const {
  std::string where = file;
  if (!object_path.empty()) where += ": " + object_path;
  if (!field_path.empty()) {
    std::string fields;
    for (const std::string& f : field_path) {
      // Index parts attach without a dot: "axles", "[0]", "motor" reads "axles[0].motor".
      if (!fields.empty() && f.front() != '[') fields += '.';
      fields += f;
    }
    where += ": " + fields;
  }
  return where;
}

void LoadContext::Fail(const std::string& message) {
  if (!error_.empty()) return;  // the first error is the useful one
  error_ = Location() + ": " + message;
}

void LoadContext::Defer(std::function<void(LoadContext&)> resolve) {
  // The paths and relative root are stored because the load will have moved on by the time this
  // runs; ResolveDeferred puts them back so errors name the right field.
  pending_.push_back({std::move(resolve), object_path, field_path, relative_root});
}

void LoadContext::ResolveDeferred() {
  for (Pending& p : pending_) {
    if (failed()) break;
    object_path = p.object_path;
    field_path = p.field_path;
    relative_root = p.relative_root;
    p.resolve(*this);
  }
  pending_.clear();
  field_path.clear();
}

SceneObject* LoadContext::ResolveObject(const Json& ref) {
  bool ok = true;
  // The ok flag is dropped here, but a failed lookup is still recorded in the context.
  return OwnerObject(ResolveTarget(ref, ok));
}

Object* LoadContext::ResolveTarget(const Json& ref, bool& ok) {
  ok = true;
  if (ref.is_object() && ref.contains("$ref") && ref["$ref"].is_number_unsigned() && outside_refs) {
    const size_t i = ref["$ref"].get<size_t>();
    // An index past the end gives null with ok still true, so it is not a load error.
    Object* target = i < outside_refs->size() ? (*outside_refs)[i].get() : nullptr;
    return target;  // a copy of a reference to something since destroyed stays empty
  }
  if (!ref.is_string()) {
    ok = false;
    Fail("expected a path to an object");
    return nullptr;
  }
  const std::string& path = ref.get_ref<const std::string&>();
  SceneObject* found = nullptr;
  if (!path.empty() && path.front() == '/') {
    // The objects of this load first (they may share names with the scene being replaced).
    std::string_view rest(path);
    rest.remove_prefix(1);
    // For "/Car/Wheel" the root name is "Car" and "Wheel" is searched below it; for "/Car" there
    // is no slash left and the root itself is the answer.
    const size_t slash = rest.find('/');
    const std::string_view root_name = rest.substr(0, slash);
    for (SceneObject* root : built_roots) {
      if (root->name != root_name) continue;
      if (slash == std::string_view::npos) found = root;
      else if (Transform* t = root->transform().Find(rest.substr(slash + 1))) found = &t->sceneObject();
      // Roots can share a name, so the search goes on to the next one when this root lacks the
      // child.
      if (found) break;
    }
    if (!found && world_) found = world_->FindByPath(path, true);
  } else if (relative_root) {
    if (path == ".") found = relative_root;
    else if (Transform* t = relative_root->transform().Find(path)) found = &t->sceneObject();
  }
  if (!found) {
    ok = false;
    Fail("no object at \"" + path + "\"");
  }
  return found;
}

// --- Records --------------------------------------------------------------------------------

const FieldDecl* TypeDecl::FindField(std::string_view field) const {
  for (const FieldDecl& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const OpDecl* TypeDecl::FindOp(std::string_view op) const {
  for (const OpDecl& o : ops)
    if (o.name == op) return &o;
  return nullptr;
}

bool OpArgumentFits(OpArg kind, const Json& v) {
  // Scratch outputs: only the success of the conversion matters here.
  int whole = 0;
  float number = 0;
  switch (kind) {
    case OpArg::None: return true;
    case OpArg::Bool: return v.is_boolean() || v.is_number();
    case OpArg::Int: return v.is_boolean() || JsonToWhole(v, whole);
    case OpArg::Float: return v.is_boolean() || JsonToFiniteFloat(v, number);
    case OpArg::String: return v.is_string();
  }
  return false;
}

Json SaveRecord(const TypeDecl& decl, const void* record, SaveContext& ctx) {
  // Starting from an object makes a record without fields save as {} rather than null.
  Json out = Json::object();
  for (const FieldDecl& f : decl.fields) out[f.name] = f.save(record, ctx);
  return out;
}

void LoadRecord(const TypeDecl& decl, void* record, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Fail("expected an object of fields");
    return;
  }
  // Only keys present in the JSON are loaded, so fields left out keep their current values.
  for (auto it = j.begin(); it != j.end() && !ctx.failed(); ++it) {
    LoadContext::FieldScope scope(ctx, it.key());
    const FieldDecl* f = decl.FindField(it.key());
    // Tested after the lookup, so a declared field wins even if its name looks like a note.
    if (!f && IsNoteKey(it.key())) continue;
    if (!f) {
      ctx.Fail("no such field");
      return;
    }
    f->load(record, it.value(), ctx);
  }
}

}  // namespace furrow
