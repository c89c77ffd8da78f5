#pragma once
// Many copies of one template, written as compact data instead of one object each: a list of
// poses, copies spaced along lines (road centre lines, fences), copies scattered inside an area
// (woods, props) and rows or grids. The forms and their fields are described in
// placement_forms.h.
//
//   {"name": "Marker Posts", "components": [{"type": "Placement", "fields": {
//      "template": "MarkerPost", "name": "Post",
//      "lines": [{"points": [[0, 0.75, 0], [0, 0.75, 1200]], "spacing": 40, "offsets": [-22, 22]}],
//      "poses": [[5, 0, 3], [8, 0, 3, 90]]}}]}
//
// The copies become children of the placing object, posed relative to it, when the placement
// wakes (Awake): while a scene loads, before its first frame, so every component's Start finds
// them. An inactive placing object places its copies when it first becomes active.
//
// Copies are named "<name> <n>" (`name` defaults to the template's), numbered from 0 in the
// order poses, lines, scatter, grids. A line, scatter or grid with a name of its own numbers its
// copies on its own, so they keep their names when another form of the placement changes.
// A copy whose name a child already has is not made again: a copy of a placed object keeps the
// copies it came with.
//
// All of the data is checked as the scene loads: a bad value fails the load with the file, the
// object and the field, and nothing of the scene is built. A template whose own content is
// broken shows when the copies are built: one line in the log, and none of this placement's
// copies is made.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/placement_forms.h"

namespace furrow {

class Placement;

// A list of one form that, as it loads, asks its placement to check the whole once the load has
// read every field (to find copies without a template, say).
template <class Form>
class PlacementForms : public std::vector<Form> {
 public:
  explicit PlacementForms(Placement* owner) : owner_(owner) {}
  // Copies carry the forms, never the owner.
  PlacementForms(const PlacementForms& other) : std::vector<Form>(other) {}
  PlacementForms& operator=(const PlacementForms& other) {
    std::vector<Form>::operator=(other);
    return *this;
  }
  PlacementForms& operator=(std::vector<Form> forms) {
    std::vector<Form>::operator=(std::move(forms));
    return *this;
  }
  Placement* owner() const { return owner_; }

 private:
  Placement* owner_ = nullptr;
};

class Placement final : public Component {
 public:
  Placement() : poses(this), lines(this), scatter(this), grids(this) {}

  std::string templateName;  // "template" in scene data
  std::string name;          // of the copies; empty: the template's name
  PlacementForms<PlacedPose> poses;
  PlacementForms<PlacementLine> lines;
  PlacementForms<PlacementScatter> scatter;
  PlacementForms<PlacementGrid> grids;

  struct Copy {
    std::string name;
    PlacedPose pose;
  };
  // How many copies the data asks for (for a scatter, its count: a full area gives fewer).
  size_t MaxCopies() const;
  // Every copy the data asks for, in order.
  std::vector<Copy> Copies() const;
  // Builds the copies that are not there yet (Awake does; code that fills the fields of a
  // placement it created calls it afterwards).
  void Place();

  void Awake() override { Place(); }

  // Called by the form lists as they load.
  void CheckWhenLoaded(LoadContext& ctx);

  static void Declare(Declaration<Placement>& d);

 private:
  void Check(LoadContext& ctx);
  bool check_due_ = false;
};

template <class Form>
struct FieldCodec<PlacementForms<Form>> {
  static Json Save(const PlacementForms<Form>& forms, SaveContext& ctx) {
    return FieldCodec<std::vector<Form>>::Save(forms, ctx);
  }
  static void Load(PlacementForms<Form>& forms, const Json& j, LoadContext& ctx) {
    FieldCodec<std::vector<Form>>::Load(forms, j, ctx);
    if (forms.owner() && !ctx.failed()) forms.owner()->CheckWhenLoaded(ctx);
  }
};

}  // namespace furrow
