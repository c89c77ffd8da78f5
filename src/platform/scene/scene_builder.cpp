/*
 * Turns JSON descriptions into objects of a World, and live objects back into JSON of the same
 * form, so a copy is a description that is built again. Each root is first expanded into a plain
 * description without templates, then created depth first with its components and children.
 * References are settled at the end, once all roots exist. One LoadContext travels through the
 * build and carries the current object path, the base for relative paths and the failure that
 * stops the rest. Components stay asleep throughout; waking the result is left to the caller.
 */
#include "platform/scene/scene_builder.h"

#include <algorithm>
#include <string_view>

#include "platform/runtime/log.h"
#include "platform/scene/json_read.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"

namespace furrow {

namespace {

// Templates inside templates along one line of descent; more means a template contains itself.
constexpr int kMaxTemplateDepth = 16;
// Generations below a root, templates expanded. The builder, the copy and the world's own walks
// recurse once per generation.
constexpr int kMaxGenerations = 128;
// Objects in one load, templates expanded: templates of templates multiply.
constexpr size_t kMaxObjectsPerLoad = 50000;
// Marks a description that came from a template: relative paths inside start at it.
constexpr const char* kRootMark = "$root";

// The keys of an object and of a component entry (keys starting with "_" are notes).
constexpr std::string_view kObjectKeys[] = {"name",     "tag",        "layer",    "active", "position", "rotation",
                                            "scale",    "template",   "components", "children", kRootMark};
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};

// The first key of `desc` that is neither one of `known` nor a note, or null.
template <size_t N>
const std::string* UnknownKey(const Json& desc, const std::string_view (&known)[N]) {
  // The result points into `desc`, so use it while `desc` is alive and unchanged.
  for (auto it = desc.begin(); it != desc.end(); ++it)
    if (!IsNoteKey(it.key()) && std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
      return &it.key();
  return nullptr;
}

void MergeComponents(Json& base, const Json& over) {
  std::vector<bool> used(base.size(), false);
  for (const Json& oc : over) {
    bool merged = false;
    if (oc.is_object() && oc.contains("type")) {
      for (size_t i = 0; i < base.size(); ++i) {
        if (used[i] || !base[i].is_object() || JsonValueOr<std::string>(base[i], "type", "") != oc["type"]) continue;
        used[i] = true;
        for (auto it = oc.begin(); it != oc.end(); ++it) {
          // merge_patch works field by field: fields not named keep the template's value, a null
          // removes the field from the description, and a list replaces the whole list. For
          // example {"speed": 5, "gears": 4} patched with {"speed": 8} gives speed 8 and gears 4.
          if (it.key() == "fields" && base[i].contains("fields")) base[i]["fields"].merge_patch(it.value());
          else base[i][it.key()] = it.value();
        }
        merged = true;
        break;
      }
    }
    if (!merged) base.push_back(oc);
  }
}

void MergeObject(Json& base, const Json& over);

// An override goes to the first base child of its name, and nothing marks that child as taken: two
// overrides with one name both land on it. An unmatched child is appended with its own "template"
// entry intact, which ExpandObject resolves when it walks the merged children.
void MergeChildren(Json& base, const Json& over) {
  for (const Json& child : over) {
    bool merged = false;
    if (child.is_object() && child.contains("name")) {
      for (Json& b : base) {
        if (b.is_object() && JsonValueOr<std::string>(b, "name", "") == child["name"]) {
          MergeObject(b, child);
          merged = true;
          break;
        }
      }
    }
    if (!merged) base.push_back(child);
  }
}

// Where both sides hold lists, components and children are merged entry by entry; other keys
// replace the base value whole. "template" is skipped because the base is already expanded: a
// leftover name would make ExpandObject expand a merged child a second time.
void MergeObject(Json& base, const Json& over) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    if (it.key() == "template") continue;
    if (it.key() == "components" && it->is_array() && base.contains("components") && base["components"].is_array())
      MergeComponents(base["components"], *it);
    else if (it.key() == "children" && it->is_array() && base.contains("children") && base["children"].is_array())
      MergeChildren(base["children"], *it);
    else
      base[it.key()] = *it;
  }
}

// A missing key counts as success and leaves `out` at the caller's default. BuildObject ignores
// the result, since a failure is also held in `ctx`.
bool ReadVector(const Json& desc, const char* key, Vector3& out, LoadContext& ctx) {
  if (!desc.contains(key)) return true;
  LoadContext::FieldScope scope(ctx, key);
  float f[3];
  if (!JsonToFloats(desc[key], f, 3)) {
    ctx.Fail("expected [x, y, z]");
    return false;
  }
  out = {f[0], f[1], f[2]};
  return true;
}

}  // namespace

bool SceneBuilder::Expand(const Json& object, Json& out, std::string& error) {
  return ExpandObject(object, out, error, 0, 0);
}

// Entering a template raises `templates`, going down to a child raises `generation`. Without the
// limits, a template whose child uses the same template would recurse without end. On failure
// `out` may be half expanded, and the callers drop it.
bool SceneBuilder::ExpandObject(const Json& object, Json& out, std::string& error, int templates, int generation) {
  if (!object.is_object()) {
    error = "an object description must be a JSON object";
    return false;
  }
  // A scene object starts at 0, its template is read at 1, and 16 still passes; the seventeenth
  // template inside another is refused.
  if (templates > kMaxTemplateDepth) {
    error = "templates nest more than " + std::to_string(kMaxTemplateDepth) + " deep (a template that contains itself?)";
    return false;
  }
  if (generation > kMaxGenerations) {
    error = "objects nest more than " + std::to_string(kMaxGenerations) + " generations deep";
    return false;
  }
  if (object.contains("template")) {
    if (!object["template"].is_string()) {
      error = "\"template\" must be a template name";
      return false;
    }
    const Json* base = templates_.Find(object["template"].get<std::string>(), error);
    if (!base) return false;
    Json expanded;
    // The template's root is this object: the same generation, one template deeper.
    if (!ExpandObject(*base, expanded, error, templates + 1, generation)) return false;
    // The template is fully expanded before the object's own entries go on top, so an override can
    // also reach children that came from a template further in.
    MergeObject(expanded, object);
    expanded[kRootMark] = true;
    out = std::move(expanded);
  } else {
    // Counts visits: children that come out of a template are walked once more by the loop below.
    // An object using a template made of a root and one child takes 3 from the limit: both while
    // the template expands, then the child again.
    if (++expanded_objects_ > kMaxObjectsPerLoad) {
      error = "more than " + std::to_string(kMaxObjectsPerLoad) + " objects in one load";
      return false;
    }
    out = object;
  }
  if (out.contains("children")) {
    if (!out["children"].is_array()) {
      error = "\"children\" must be a list";
      return false;
    }
    for (Json& child : out["children"]) {
      Json expanded;
      if (!ExpandObject(child, expanded, error, templates, generation + 1)) return false;
      child = std::move(expanded);
    }
  }
  return true;
}

// Creates the object first and then fills it, so after a failure a half-built object stays in the
// world. It is still returned, which is how Build finds the root to destroy; null comes back just
// for a bad name, before anything was created. `desc` must be expanded, which also ensures that
// "children" is a list.
SceneObject* SceneBuilder::BuildObject(const Json& desc, Transform* parent, LoadContext& ctx) {
  const std::string saved_path = ctx.object_path;
  SceneObject* const saved_root = ctx.relative_root;

  std::string name = "Object";
  if (desc.contains("name")) {
    if (!desc["name"].is_string()) {
      ctx.Fail("\"name\" must be a string");
      return nullptr;
    }
    name = desc["name"].get<std::string>();
  }
  SceneObject& obj = world_.CreateObject(name, parent);
  ctx.object_path = obj.Path();
  // A template's root starts a new base for relative paths, and so does the first object when
  // there is none yet. Objects below inherit it; restoring the saved values at the end lets a
  // template's sibling resolve against the outer root again.
  if (JsonValueOr(desc, kRootMark, false) || !ctx.relative_root) ctx.relative_root = &obj;

  if (desc.contains("tag")) {
    if (desc["tag"].is_string()) obj.tag = desc["tag"].get<std::string>();
    else ctx.Fail("\"tag\" must be a string");
  }
  if (const std::string* key = UnknownKey(desc, kObjectKeys)) {
    LoadContext::FieldScope scope(ctx, *key);
    ctx.Fail("no such key (an object has name, tag, layer, active, position, rotation, scale, template, "
             "components and children)");
  }
  if (desc.contains("layer")) {
    int layer = -1;
    if (JsonToWhole(desc["layer"], layer) && layer >= 0 && layer < 32) obj.layer = layer;
    else ctx.Fail("\"layer\" must be a whole number 0..31");
  }
  if (desc.contains("active")) {
    if (desc["active"].is_boolean()) obj.SetActive(desc["active"].get<bool>());
    else ctx.Fail("\"active\" must be true or false");
  }
  Vector3 position, rotation, scale = Vector3::One();
  ReadVector(desc, "position", position, ctx);
  ReadVector(desc, "rotation", rotation, ctx);
  ReadVector(desc, "scale", scale, ctx);
  obj.transform().SetLocalPosition(position);
  obj.transform().SetLocalEulerAngles(rotation);
  obj.transform().SetLocalScale(scale);

  if (desc.contains("components") && !ctx.failed()) {
    if (!desc["components"].is_array()) ctx.Fail("\"components\" must be a list");
    for (size_t i = 0; !ctx.failed() && i < desc["components"].size(); ++i) {
      const Json& cd = desc["components"][i];
      if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) {
        ctx.Fail("component " + std::to_string(i) + " needs a \"type\"");
        break;
      }
      const std::string type_name = cd["type"].get<std::string>();
      const ComponentType* type = ComponentRegistry::Global().Find(type_name);
      if (!type) {
        ctx.Fail("unknown component type \"" + type_name + "\"");
        break;
      }
      if (const std::string* key = UnknownKey(cd, kComponentKeys)) {
        LoadContext::FieldScope scope(ctx, type_name + "." + *key);
        ctx.Fail("no such key (a component has type, enabled and fields)");
        break;
      }
      // The component joins the object before its fields are loaded, which is one reason why Build
      // holds waking.
      Component& c = obj.AddComponent(type->create());
      if (cd.contains("enabled")) {
        if (cd["enabled"].is_boolean()) c.SetEnabled(cd["enabled"].get<bool>());
        else ctx.Fail("\"enabled\" must be true or false");
      }
      if (cd.contains("fields")) {
        LoadContext::FieldScope scope(ctx, type_name);
        LoadRecord(type->decl, type->fields_of(&c), cd["fields"], ctx);
      }
    }
  }

  if (desc.contains("children") && !ctx.failed()) {
    for (const Json& child : desc["children"]) {
      if (ctx.failed()) break;
      BuildObject(child, &obj.transform(), ctx);
    }
  }
  ctx.object_path = saved_path;
  ctx.relative_root = saved_root;
  return &obj;
}

// Builds the roots in list order and stops at the first failure. References wait for the last
// root, so an object may name one that comes later in the list. Nothing returns between the two
// HoldAwake calls, so the hold is lifted on failure too.
BuildResult SceneBuilder::Build(const Json& objects, Transform* parent, const std::string& file,
                                std::vector<Ref<Object>>* outside_refs) {
  BuildResult result;
  LoadContext ctx(&world_);
  ctx.file = file;
  ctx.outside_refs = outside_refs;
  if (!objects.is_array()) {
    result.error = file + ": expected a list of objects";
    return result;
  }
  world_.HoldAwake(true);
  for (const Json& desc : objects) {
    Json expanded;
    std::string error;
    if (!Expand(desc, expanded, error)) {
      // A description that fails to expand has no object to ask for its path, so the error uses
      // the name it would have had, such as "/Tractor".
      ctx.object_path = desc.is_object() && desc.contains("name") && desc["name"].is_string()
                            ? "/" + desc["name"].get<std::string>()
                            : "";
      ctx.Fail(error);
      break;
    }
    SceneObject* root = BuildObject(expanded, parent, ctx);
    if (root) {
      result.roots.push_back(root);
      ctx.built_roots.push_back(root);
    }
    if (ctx.failed()) break;
  }
  if (!ctx.failed()) ctx.ResolveDeferred();
  world_.HoldAwake(false);
  if (ctx.failed()) {
    result.error = ctx.error();
    // Destroying a root takes its children along. The cleared list leaves the caller no pointer to
    // a destroyed object.
    for (SceneObject* root : result.roots) world_.Destroy(*root);
    world_.FlushDestroyed();
    result.roots.clear();
  }
  return result;
}

// --- Writing ------------------------------------------------------------------------------

namespace {

Json Describe(const SceneObject& object, SaveContext& ctx) {
  const Transform& t = object.transform();
  Json desc = {{"name", object.name},
               {"tag", object.tag.str()},
               {"layer", object.layer},
               {"active", object.activeSelf()}};
  SaveContext plain;
  desc["position"] = FieldCodec<Vector3>::Save(t.localPosition(), plain);
  desc["rotation"] = FieldCodec<Vector3>::Save(t.localEulerAngles(), plain);
  desc["scale"] = FieldCodec<Vector3>::Save(t.localScale(), plain);
  Json components = Json::array();
  for (const auto& c : object.components()) {
    // The transform is a component too, but its values are already written above as position,
    // rotation and scale.
    if (c.get() == &t || c->IsBeingDestroyed()) continue;
    const ComponentType* type = c->Type();
    if (!type) {
      log::Error(object.Path() + ": a component of an unregistered type is not copied");
      continue;
    }
    components.push_back({{"type", type->decl.name},
                          {"enabled", c->enabled()},
                          {"fields", SaveRecord(type->decl, type->fields_of(c.get()), ctx)}});
  }
  desc["components"] = std::move(components);
  Json children = Json::array();
  for (const Transform* child : t.children())
    if (!child->sceneObject().IsBeingDestroyed()) children.push_back(Describe(child->sceneObject(), ctx));
  desc["children"] = std::move(children);
  return desc;
}

}  // namespace

Json DescribeObject(const SceneObject& object, std::vector<Ref<Object>>* outside_refs) {
  SaveContext ctx;
  ctx.copy_root = &object.transform();
  ctx.outside_refs = outside_refs;
  Json desc = Describe(object, ctx);
  // Marked like a template's root, because references inside the subtree were saved relative to
  // this object. Describe writes no marks further down, as they would move the base for those
  // paths.
  desc[kRootMark] = true;
  return desc;
}

Json DescribeFields(const Component& component, SaveContext& ctx) {
  const ComponentType* type = component.Type();
  if (!type) return Json::object();
  return SaveRecord(type->decl, type->fields_of(const_cast<Component*>(&component)), ctx);
}

// Loads one field outside a build. The component's own object is the base for relative paths here,
// so "." means that object even when it sits deep inside a template.
std::string SetField(Component& component, const std::string& field, const Json& value) {
  const ComponentType* type = component.Type();
  if (!type) return "the component's type is not registered";
  const FieldDecl* f = type->decl.FindField(field);
  if (!f) return type->decl.name + " has no field \"" + field + "\"";
  LoadContext ctx(&component.world());
  ctx.object_path = component.sceneObject().Path();
  ctx.relative_root = &component.sceneObject();
  {
    LoadContext::FieldScope scope(ctx, type->decl.name + "." + field);
    f->load(type->fields_of(&component), value, ctx);
  }
  // No Build follows to settle references left for later, so it happens here, once the field has
  // loaded without error.
  if (!ctx.failed()) ctx.ResolveDeferred();
  return ctx.error();
}

}  // namespace furrow
