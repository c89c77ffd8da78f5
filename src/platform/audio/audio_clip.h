#pragma once
// Audio clips: mono sound at a sample rate, made by our own synthesis (no sound files).
// Scene data names a clip: "Engine", "DieselEngine", "BigDiesel", "Turbo", "Horn",
// "DeepHorn", "ReverseBeep", "MenuMusic", or "Tone440" (a sine of that many hertz). Clips
// never change once made and are shared.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/field_codec.h"

namespace furrow {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // -1..1
  // Whether the clip's end joins its start without a click (engine hums, music).
  bool seamless = false;

  float length() const { return samples.empty() ? 0 : static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The clip of that name (made on first use); nullptr with `error` for an unknown name.
AudioClipPtr FindClip(std::string_view name, std::string& error);
std::vector<std::string> BuiltinClipNames();

template <>
struct FieldCodec<AudioClipPtr> {
  static Json Save(const AudioClipPtr& c, SaveContext&) { return c ? Json(c->name) : Json(); }
  static void Load(AudioClipPtr& c, const Json& j, LoadContext& ctx);
};

}  // namespace furrow
