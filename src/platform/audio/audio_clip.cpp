/*
 * Turns clip names into shared, unchanging sound data. A name is looked up in a process-wide cache
 * first; on a miss it is matched against the built-in names, then the tone pattern, and the result
 * is stored under that name. Scene loading uses the same lookup, so fields naming the same clip
 * share one buffer.
 */
#include "platform/audio/audio_clip.h"

#include <charconv>
#include <map>
#include <mutex>

#include "platform/audio/clip_synth.h"
#include "platform/runtime/log.h"

namespace furrow {

namespace {

struct ClipCache {
  std::mutex mutex;
  std::map<std::string, AudioClipPtr, std::less<>> by_name;
};
ClipCache& Cache() {
  static ClipCache cache;
  return cache;
}

// "Tone440" → 440; 0 when the name is no tone.
float ToneHertz(std::string_view name) {
  if (!name.starts_with("Tone") || name.size() == 4) return 0;
  int hz = 0;
  const auto digits = name.substr(4);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), hz);
  // The whole rest of the name must be a number from 20 to 20000: "Tone440x" stops at the x and
  // "Tone5" is too low, so both give 0.
  if (ec != std::errc() || end != digits.data() + digits.size() || hz < 20 || hz > 20000) return 0;
  return static_cast<float>(hz);
}

}  // namespace

std::vector<std::string> BuiltinClipNames() {
  return {"Engine", "DieselEngine", "BigDiesel", "Turbo", "Horn", "DeepHorn", "ReverseBeep", "MenuMusic", "Tone440"};
}

AudioClipPtr FindClip(std::string_view name, std::string& error) {
  ClipCache& cache = Cache();
  // Held through synthesis too, so two threads asking for a new name cannot both render it.
  std::lock_guard lock(cache.mutex);
  if (auto it = cache.by_name.find(name); it != cache.by_name.end()) return it->second;
  AudioClip clip;
  if (name == "Engine") clip = synth::Engine();
  else if (name == "DieselEngine") clip = synth::DieselEngine();
  else if (name == "BigDiesel") clip = synth::BigDiesel();
  else if (name == "Turbo") clip = synth::Turbo();
  else if (name == "Horn") clip = synth::Horn();
  else if (name == "DeepHorn") clip = synth::DeepHorn();
  else if (name == "ReverseBeep") clip = synth::ReverseBeep();
  else if (name == "MenuMusic") clip = synth::MenuMusic();
  else if (const float hz = ToneHertz(name); hz > 0) clip = synth::Tone(hz);
  else {
    error = "no audio clip named \"" + std::string(name) + "\"";
    return nullptr;
  }
  // Tone() names its clip just "Tone"; the full name is needed because Save writes it and Load
  // looks it up again.
  clip.name = std::string(name);
  auto shared = std::make_shared<const AudioClip>(std::move(clip));
  cache.by_name.emplace(std::string(name), shared);
  return shared;
}

void FieldCodec<AudioClipPtr>::Load(AudioClipPtr& c, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    c.reset();
    return;
  }
  if (!j.is_string()) {
    ctx.Fail("expected an audio clip name");
    return;
  }
  std::string error;
  // An unknown name clears the field as well as failing, while a non-string value leaves it as it
  // was.
  c = FindClip(j.get<std::string>(), error);
  if (!c) ctx.Fail(error);
}

}  // namespace furrow
