#pragma once
// One declaration per component (and per plain record it holds): its public fields by name and
// its player operations (zero or one argument). The same declaration serves the scene loader,
// UI event bindings, the automation script and the state dump.
//
//   struct AxleInfo {
//     bool motor = true;
//     static void Declare(Declaration<AxleInfo>& d) { d.Field("motor", &AxleInfo::motor); }
//   };
//   class Horn : public Component {
//    public:
//     float volume = 1;
//     void Honk();
//     static void Declare(Declaration<Horn>& d) {
//       d.Field("volume", &Horn::volume).Op("Honk", &Horn::Honk);
//     }
//   };
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/field_codec.h"

namespace furrow {

using Json = nlohmann::json;

struct FieldDecl {
  std::string name;
  std::function<Json(const void* object, SaveContext&)> save;
  std::function<void(void* object, const Json& value, LoadContext&)> load;
};

enum class OpArg { None, Bool, Int, Float, String };

// Whether `v` can be passed to an operation taking `kind`: the same rule for UI bindings and the
// script, so that neither can hand an operation a number its argument cannot hold.
bool OpArgumentFits(OpArg kind, const Json& v);

struct OpDecl {
  std::string name;
  OpArg arg = OpArg::None;
  // Calls the operation; the argument is converted to the declared type (ignored for None).
  std::function<void(void* object, const Json& arg)> call;
};

struct TypeDecl {
  std::string name;
  std::vector<FieldDecl> fields;
  std::vector<OpDecl> ops;

  const FieldDecl* FindField(std::string_view field) const;
  const OpDecl* FindOp(std::string_view op) const;
};

template <class C>
class Declaration {
 public:
  explicit Declaration(TypeDecl& decl) : decl_(decl) {}

  // `member` may be a field of a base class of C, declared here in C's own field order.
  template <class F, class B>
    requires std::is_base_of_v<B, C>
  Declaration& Field(const char* name, F B::*base_member) {
    F C::*member = base_member;
    decl_.fields.push_back(FieldDecl{
        name,
        [member](const void* obj, SaveContext& ctx) {
          return FieldCodec<F>::Save(static_cast<const C*>(obj)->*member, ctx);
        },
        [member](void* obj, const Json& value, LoadContext& ctx) {
          FieldCodec<F>::Load(static_cast<C*>(obj)->*member, value, ctx);
        }});
    return *this;
  }

  // A field whose value must also pass `check`, which returns why not (or ""): a value that
  // does not is a load error, and the field keeps what it had. For plain values only: a
  // reference resolves after the load, into the field itself.
  template <class F, class B, class Check>
    requires std::is_base_of_v<B, C> && std::is_invocable_r_v<std::string, Check, const F&>
  Declaration& Field(const char* name, F B::*base_member, Check check) {
    F C::*member = base_member;
    decl_.fields.push_back(FieldDecl{
        name,
        [member](const void* obj, SaveContext& ctx) {
          return FieldCodec<F>::Save(static_cast<const C*>(obj)->*member, ctx);
        },
        [member, check](void* obj, const Json& value, LoadContext& ctx) {
          F& field = static_cast<C*>(obj)->*member;
          F loaded = field;
          FieldCodec<F>::Load(loaded, value, ctx);
          if (ctx.failed()) return;
          if (const std::string why = check(std::as_const(loaded)); !why.empty()) {
            ctx.Fail(why);
            return;
          }
          field = std::move(loaded);
        }});
    return *this;
  }

  Declaration& Op(const char* name, void (C::*fn)()) {
    decl_.ops.push_back(
        OpDecl{name, OpArg::None, [fn](void* obj, const Json&) { (static_cast<C*>(obj)->*fn)(); }});
    return *this;
  }
  template <class A>
  Declaration& Op(const char* name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    static_assert(std::is_same_v<Arg, bool> || std::is_same_v<Arg, int> ||
                      std::is_same_v<Arg, float> || std::is_same_v<Arg, std::string>,
                  "player operations take no argument or one bool, int, float or string");
    decl_.ops.push_back(OpDecl{name, ArgKind<Arg>(), [fn](void* obj, const Json& arg) {
                                 (static_cast<C*>(obj)->*fn)(ArgFrom<Arg>(arg));
                               }});
    return *this;
  }

  // Declares the fields and operations of a base class first, as if written here.
  template <class B>
  Declaration& Inherit() {
    static_assert(std::is_base_of_v<B, C>);
    TypeDecl base;
    Declaration<B> d(base);
    B::Declare(d);
    for (FieldDecl& f : base.fields) {
      decl_.fields.push_back(FieldDecl{
          f.name,
          [save = f.save](const void* obj, SaveContext& ctx) {
            return save(static_cast<const B*>(static_cast<const C*>(obj)), ctx);
          },
          [load = f.load](void* obj, const Json& v, LoadContext& ctx) {
            load(static_cast<B*>(static_cast<C*>(obj)), v, ctx);
          }});
    }
    for (OpDecl& op : base.ops) {
      decl_.ops.push_back(OpDecl{op.name, op.arg, [call = op.call](void* obj, const Json& arg) {
                                   call(static_cast<B*>(static_cast<C*>(obj)), arg);
                                 }});
    }
    return *this;
  }

 private:
  template <class A>
  static constexpr OpArg ArgKind() {
    if constexpr (std::is_same_v<A, bool>) return OpArg::Bool;
    else if constexpr (std::is_same_v<A, int>) return OpArg::Int;
    else if constexpr (std::is_same_v<A, float>) return OpArg::Float;
    else return OpArg::String;
  }
  // Callers check the argument with OpArgumentFits first; anything else still gives a value
  // the type holds (never a wrapped or undefined conversion).
  template <class A>
  static A ArgFrom(const Json& j) {
    if constexpr (std::is_same_v<A, std::string>) {
      return j.is_string() ? j.get<std::string>() : std::string();
    } else if constexpr (std::is_same_v<A, bool>) {
      return j.is_boolean() ? j.get<bool>() : (j.is_number() ? j.get<double>() != 0 : false);
    } else {
      A v{};
      if (j.is_boolean()) return A(j.get<bool>());
      if constexpr (std::is_same_v<A, int>) return JsonToWhole(j, v) ? v : A{};
      else return JsonToFiniteFloat(j, v) ? v : A{};
    }
  }
  TypeDecl& decl_;
};

// For a checked numeric field: the value must lie within [lo, hi].
template <class T>
auto Within(T lo, T hi) {
  static_assert(std::is_arithmetic_v<T>);
  return [lo, hi](const T& v) -> std::string {
    if (v >= lo && v <= hi) return {};
    if constexpr (std::is_floating_point_v<T>) {
      return "must be from " + FloatToJson(lo).dump() + " to " + FloatToJson(hi).dump();
    } else {
      return "must be from " + std::to_string(lo) + " to " + std::to_string(hi);
    }
  };
}

// The declaration of a record type (built once).
template <class R>
const TypeDecl& RecordDecl() {
  static const TypeDecl decl = [] {
    TypeDecl d;
    Declaration<R> builder(d);
    R::Declare(builder);
    return d;
  }();
  return decl;
}

}  // namespace furrow
