#pragma once
// A scene-data value kept as it was written (a number, a list of numbers, a bool or a string),
// for fields whose type depends on what they drive: animation values, button arguments.
#include <nlohmann/json.hpp>

#include "platform/scene/field_codec.h"

namespace furrow {

// A JSON value held as is (a number, a list of numbers, a bool or a string).
struct AnyValue {
  nlohmann::json value;
  bool empty() const { return value.is_null(); }
};

template <>
struct FieldCodec<AnyValue> {
  static Json Save(const AnyValue& v, SaveContext&) { return v.value; }
  static void Load(AnyValue& v, const Json& j, LoadContext&) { v.value = j; }
};

}  // namespace furrow
