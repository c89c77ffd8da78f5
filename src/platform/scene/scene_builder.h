#pragma once
// Builds scene objects from their JSON description, and writes objects back to JSON.
//
// An object:
//   { "name": "Tractor", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "template": "TestVehicle",            // start from a template, then apply what follows
//     "components": [ { "type": "CarController", "enabled": true, "fields": { ... } } ],
//     "children": [ { ... } ] }
// With a template, a component entry of a type the template already has changes that
// component's fields, and a child entry with the name of a template child changes that child.
// References to objects or components are paths: "/Root/Child" from the scene's roots,
// "Child/Grandchild" or "." from the template (or scene) root being built.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/field_codec.h"

namespace furrow {

using Json = nlohmann::json;
class World;
class SceneObject;
class Transform;
class TemplateLibrary;

struct BuildResult {
  std::vector<SceneObject*> roots;  // built, not yet awoken
  std::string error;                // first error, with file, object path and field
  bool ok() const { return error.empty(); }
};

class SceneBuilder {
 public:
  SceneBuilder(World& world, TemplateLibrary& templates) : world_(world), templates_(templates) {}

  // Builds `objects` (a JSON list) under `parent` (nullptr: as roots) without waking any
  // component. On error everything built is destroyed again and `error` says why.
  BuildResult Build(const Json& objects, Transform* parent, const std::string& file,
                    std::vector<Ref<Object>>* outside_refs = nullptr);

  // Resolves "template" entries recursively into one plain description. One builder serves
  // one load: it counts the objects of every description it expands.
  bool Expand(const Json& object, Json& out, std::string& error);

 private:
  bool ExpandObject(const Json& object, Json& out, std::string& error, int templates, int generation);
  SceneObject* BuildObject(const Json& desc, Transform* parent, LoadContext& ctx);
  World& world_;
  TemplateLibrary& templates_;
  size_t expanded_objects_ = 0;
};

// The description of an object and everything under it, as the builder reads it. References
// inside the subtree become relative paths; those outside go to `outside_refs` by index.
Json DescribeObject(const SceneObject& object, std::vector<Ref<Object>>* outside_refs);

// Every declared field of a component, for dumps (references as absolute paths).
Json DescribeFields(const Component& component, SaveContext& ctx);

// Sets one declared field of a component from JSON; returns an error text or "".
std::string SetField(Component& component, const std::string& field, const Json& value);

}  // namespace furrow
