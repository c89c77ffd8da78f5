#pragma once
// How each kind of field reads from and writes to JSON: numbers, strings, enumerations (by
// name), vectors, colours, lists, nested records and references to scene things (by path).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/scene/handle.h"
#include "platform/scene/json_read.h"
#include "platform/scene/named_ref.h"

namespace furrow {

using Json = nlohmann::json;
class SceneObject;
class Transform;
class Component;
class World;
struct TypeDecl;

// Enumerations list their value names once: FURROW_ENUM_NAMES(FarmingVehcile, "Car", ...),
// written in namespace furrow. Values are 0, 1, 2... in the listed order.
template <class E>
struct EnumNames;
#define FURROW_ENUM_NAMES(E, ...)                             \
  template <>                                                 \
  struct EnumNames<E> {                                       \
    static constexpr std::string_view names[] = {__VA_ARGS__}; \
  }

// Name of an enumeration value, or its number as text when it has no name.
template <class E>
std::string EnumName(E value) {
  const auto i = static_cast<size_t>(value);
  if (i < std::size(EnumNames<E>::names)) return std::string(EnumNames<E>::names[i]);
  return std::to_string(static_cast<int>(value));
}

// The value called `name` (exactly, case-sensitive), or false when no value is.
template <class E>
bool EnumFromName(std::string_view name, E& value) {
  const auto& names = EnumNames<E>::names;
  for (size_t i = 0; i < std::size(names); ++i)
    if (names[i] == name) {
      value = static_cast<E>(i);
      return true;
    }
  return false;
}

// Writing: references become paths (absolute in dumps; relative inside a copied subtree).
struct SaveContext {
  const Transform* copy_root = nullptr;         // set while copying a subtree
  std::vector<Ref<Object>>* outside_refs = nullptr;  // targets outside the copied subtree
};

// Reading: collects the first error with its location, and resolves references once every
// object of the load exists.
class LoadContext {
 public:
  explicit LoadContext(World* world) : world_(world) {}

  void Fail(const std::string& message);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Where we are, for messages: file, object path, field path.
  std::string file;
  std::string object_path;
  std::vector<std::string> field_path;
  struct FieldScope {
    FieldScope(LoadContext& c, std::string name) : ctx(c) { ctx.field_path.push_back(std::move(name)); }
    ~FieldScope() { ctx.field_path.pop_back(); }
    LoadContext& ctx;
  };

  // Objects built by this load, by the root a relative path starts from.
  SceneObject* relative_root = nullptr;
  // Roots built by this load: absolute paths look here before the rest of the world.
  std::vector<SceneObject*> built_roots;
  std::vector<Ref<Object>>* outside_refs = nullptr;

  // Queues a reference to be resolved after the whole load is built.
  void Defer(std::function<void(LoadContext&)> resolve);
  // Runs the queued resolutions (each with the location it was queued at).
  void ResolveDeferred();

  // "/A/B" from the scene root, "B/C" or "." from `relative_root`, {"$ref": n} from outside_refs.
  Object* ResolveTarget(const Json& ref, bool& ok);
  SceneObject* ResolveObject(const Json& ref);

  World* world() const { return world_; }
  std::string Location() const;

 private:
  struct Pending {
    std::function<void(LoadContext&)> resolve;
    std::string object_path;
    std::vector<std::string> field_path;
    SceneObject* relative_root;
  };
  World* world_;
  std::string error_;
  std::vector<Pending> pending_;
};

// A float as JSON in its shortest exact form (0.1f writes as 0.1, not 0.10000000149).
Json FloatToJson(float v);
// A number a float holds, or "inf", "-inf" or "nan" as the dump writes them.
bool JsonToFloat(const Json& j, float& out);

// References to a scene object, a transform or a component.
Json SaveRefTarget(const Object* target, SaveContext& ctx);
SceneObject* OwnerObject(Object* target);

template <class T, class = void>
struct FieldCodec {
  static_assert(sizeof(T) == 0, "no codec for this field type");
};

template <>
struct FieldCodec<bool> {
  static Json Save(bool v, SaveContext&) { return v; }
  static void Load(bool& v, const Json& j, LoadContext& ctx) {
    int n = -1;
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer() && JsonToWhole(j, n) && (n == 0 || n == 1)) v = n == 1;
    else ctx.Fail("expected true or false");
  }
};

template <>
struct FieldCodec<int> {
  static Json Save(int v, SaveContext&) { return v; }
  static void Load(int& v, const Json& j, LoadContext& ctx) {
    if (!JsonToWhole(j, v)) ctx.Fail("expected a whole number from -2147483648 to 2147483647");
  }
};

template <>
struct FieldCodec<float> {
  static Json Save(float v, SaveContext&) { return FloatToJson(v); }
  static void Load(float& v, const Json& j, LoadContext& ctx) {
    if (!JsonToFloat(j, v)) ctx.Fail(j.is_number() ? "a number beyond the range of a float" : "expected a number");
  }
};

template <>
struct FieldCodec<std::string> {
  static Json Save(const std::string& v, SaveContext&) { return v; }
  static void Load(std::string& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) v = j.get<std::string>();
    else ctx.Fail("expected a string");
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Json Save(E v, SaveContext&) { return EnumName(v); }
  static void Load(E& v, const Json& j, LoadContext& ctx) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      for (size_t i = 0; i < std::size(names); ++i)
        if (names[i] == j.get<std::string>()) {
          v = static_cast<E>(i);
          return;
        }
      ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
    } else if (size_t i = 0; j.is_number() && JsonToWhole(j, i)) {
      if (i < std::size(names)) v = static_cast<E>(i);
      else ctx.Fail("no value number " + std::to_string(i) + " (there are " + std::to_string(std::size(names)) + ")");
    } else {
      ctx.Fail("expected a value name");
    }
  }
};

bool JsonToFloats(const Json& j, float* out, size_t count);

template <>
struct FieldCodec<Vector2> {
  static Json Save(Vector2 v, SaveContext&) { return Json::array({FloatToJson(v.x), FloatToJson(v.y)}); }
  static void Load(Vector2& v, const Json& j, LoadContext& ctx) {
    float f[2];
    if (JsonToFloats(j, f, 2)) v = {f[0], f[1]};
    else ctx.Fail("expected [x, y]");
  }
};

template <>
struct FieldCodec<Vector3> {
  static Json Save(Vector3 v, SaveContext&) {
    return Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)});
  }
  static void Load(Vector3& v, const Json& j, LoadContext& ctx) {
    float f[3];
    if (JsonToFloats(j, f, 3)) v = {f[0], f[1], f[2]};
    else ctx.Fail("expected [x, y, z]");
  }
};

// Rotations are written as Euler angles in degrees; [x, y, z, w] is also read.
template <>
struct FieldCodec<Quaternion> {
  static Json Save(Quaternion q, SaveContext& ctx) {
    return FieldCodec<Vector3>::Save(q.EulerAngles(), ctx);
  }
  static void Load(Quaternion& q, const Json& j, LoadContext& ctx) {
    float f[4];
    if (JsonToFloats(j, f, 3)) q = Quaternion::Euler(f[0], f[1], f[2]);
    else if (JsonToFloats(j, f, 4)) q = Quaternion(f[0], f[1], f[2], f[3]).Normalized();
    else ctx.Fail("expected Euler angles [x, y, z]");
  }
};

// Colours: [r, g, b] or [r, g, b, a], each 0..1.
template <>
struct FieldCodec<Color> {
  static Json Save(Color c, SaveContext&) {
    return Json::array({FloatToJson(c.r), FloatToJson(c.g), FloatToJson(c.b), FloatToJson(c.a)});
  }
  static void Load(Color& c, const Json& j, LoadContext& ctx) {
    float f[4];
    if (JsonToFloats(j, f, 4)) c = {f[0], f[1], f[2], f[3]};
    else if (JsonToFloats(j, f, 3)) c = {f[0], f[1], f[2], 1.0f};
    else ctx.Fail("expected a colour [r, g, b, a]");
  }
};

// Far beyond any list a component holds (wheels, tracks, points of a line); a file of a few
// bytes per item would otherwise become millions of records, each many times its text.
constexpr size_t kMaxFieldListLength = 65536;

template <class T>
struct FieldCodec<std::vector<T>> {
  static Json Save(const std::vector<T>& list, SaveContext& ctx) {
    Json out = Json::array();
    for (const T& item : list) out.push_back(FieldCodec<T>::Save(item, ctx));
    return out;
  }
  static void Load(std::vector<T>& list, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) {
      ctx.Fail("expected a list");
      return;
    }
    if (j.size() > kMaxFieldListLength) {
      ctx.Fail("a list of more than " + std::to_string(kMaxFieldListLength) + " items");
      return;
    }
    list.clear();
    list.resize(j.size());
    for (size_t i = 0; i < j.size() && !ctx.failed(); ++i) {
      LoadContext::FieldScope scope(ctx, "[" + std::to_string(i) + "]");
      FieldCodec<T>::Load(list[i], j[i], ctx);
    }
  }
};

// A value that may be left unset: null (or a record key left out) is unset.
template <class T>
struct FieldCodec<std::optional<T>> {
  static Json Save(const std::optional<T>& v, SaveContext& ctx) { return v ? FieldCodec<T>::Save(*v, ctx) : Json(); }
  static void Load(std::optional<T>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    T value{};
    FieldCodec<T>::Load(value, j, ctx);
    if (!ctx.failed()) v = value;
  }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static Json Save(const std::array<T, N>& list, SaveContext& ctx) {
    Json out = Json::array();
    for (const T& item : list) out.push_back(FieldCodec<T>::Save(item, ctx));
    return out;
  }
  static void Load(std::array<T, N>& list, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() > N) {
      ctx.Fail("expected a list of at most " + std::to_string(N));
      return;
    }
    for (size_t i = 0; i < j.size() && !ctx.failed(); ++i) {
      LoadContext::FieldScope scope(ctx, "[" + std::to_string(i) + "]");
      FieldCodec<T>::Load(list[i], j[i], ctx);
    }
  }
};

// Plain records with their own declaration (see declaration.h).
template <class R>
concept DeclaredRecord = requires { &R::Declare; } && !std::is_base_of_v<Component, R>;

Json SaveRecord(const TypeDecl& decl, const void* record, SaveContext& ctx);
void LoadRecord(const TypeDecl& decl, void* record, const Json& j, LoadContext& ctx);
template <class R>
const TypeDecl& RecordDecl();

template <DeclaredRecord R>
struct FieldCodec<R> {
  static Json Save(const R& r, SaveContext& ctx) { return SaveRecord(RecordDecl<R>(), &r, ctx); }
  static void Load(R& r, const Json& j, LoadContext& ctx) { LoadRecord(RecordDecl<R>(), &r, j, ctx); }
};

// Picks the T a reference points at, given the scene object found at its path.
template <class T>
T* PickTarget(SceneObject& object);

// A reference to a component known here only by its forward declaration: found by its
// registered name (named_ref.h).
void* ResolveNamedTarget(Object* target, std::string_view type_name, const Object*& owner);

// Queues a reference field's resolution for when the whole load is built; `pick` turns the
// object found at the path into the field's target, or fails the load and returns nothing.
template <class T, class Pick>
void LoadRefLater(Ref<T>& ref, const Json& j, LoadContext& ctx, Pick pick) {
  ref.reset();
  if (j.is_null()) return;
  Ref<T>* slot = &ref;
  ctx.Defer([slot, j, pick](LoadContext& c) {
    bool ok = true;
    Object* target = c.ResolveTarget(j, ok);
    if (ok) *slot = pick(target, j, c);
  });
}

template <NamedRefType T>
struct FieldCodec<Ref<T>> {
  static Json Save(const Ref<T>& ref, SaveContext& ctx) { return SaveRefTarget(ref.get() ? ref.object() : nullptr, ctx); }
  static void Load(Ref<T>& ref, const Json& j, LoadContext& ctx) {
    LoadRefLater(ref, j, ctx, [](Object* target, const Json& path, LoadContext& c) {
      const Object* owner = nullptr;
      void* typed = ResolveNamedTarget(target, RefTypeName<T>::value, owner);
      if (!typed) {
        c.Fail("the object at " + path.dump() + " has no " + std::string(RefTypeName<T>::value) + " component");
        return Ref<T>();
      }
      return Ref<T>::Bind(static_cast<T*>(typed), *owner);
    });
  }
};

template <class T>
  requires(!NamedRefType<T>)
struct FieldCodec<Ref<T>> {
  static Json Save(const Ref<T>& ref, SaveContext& ctx) {
    return SaveRefTarget(static_cast<const Object*>(ref.get()), ctx);
  }
  static void Load(Ref<T>& ref, const Json& j, LoadContext& ctx) {
    LoadRefLater(ref, j, ctx, [](Object* target, const Json& path, LoadContext& c) {
      if (auto* exact = dynamic_cast<T*>(target)) return Ref<T>(exact);
      SceneObject* object = OwnerObject(target);
      T* picked = object ? PickTarget<T>(*object) : nullptr;
      if (!picked) c.Fail("the object at " + path.dump() + " has no component of the type this field needs");
      return Ref<T>(picked);
    });
  }
};

}  // namespace furrow
