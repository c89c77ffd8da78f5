#pragma once
// Our sound synthesis. Every clip is rendered into a ring the length of the clip, so sounds
// that ring on past the end wrap to the start and a looping clip has no seam.
#include "platform/audio/audio_clip.h"

namespace furrow::synth {

constexpr int kSampleRate = 44100;
// The engine clips are played at up to this pitch (the rev limit with the sound's jitter), and
// hold nothing that it would raise above kEngineTopHz.
constexpr double kEngineTopPitch = 2.5;
constexpr double kEngineTopHz = 16000;

// A four-cylinder engine at idle: firing pulses at 35 Hz with their harmonics, uneven
// cylinders, exhaust resonance and combustion noise. Pitched up it runs to the rev limit.
AudioClip Engine();
// A tractor's four-cylinder diesel at idle: slow, knocking firings and a deep exhaust.
AudioClip DieselEngine();
// The combine's big six-cylinder diesel at idle: a heavy, even rumble.
AudioClip BigDiesel();
// A turbocharger's whine with some hiss (pitched by the turbo's speed).
AudioClip Turbo();
// A two-tone car horn (420 and 525 Hz), and the deeper pair of a tractor or a combine (280 and
// 350 Hz). Both loop, so a horn sounds for as long as it is held.
AudioClip Horn();
AudioClip DeepHorn();
// A reversing beeper: half a second on, half a second off.
AudioClip ReverseBeep();
// The menu's music: eight bars at 120 beats a minute.
AudioClip MenuMusic();
// A pure sine of `hertz`, one second long.
AudioClip Tone(float hertz);

}  // namespace furrow::synth
