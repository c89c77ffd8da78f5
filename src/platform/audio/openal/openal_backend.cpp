/*
 * Turns each frame's list of voice states into OpenAL sources, heard on the sound device or
 * rendered into a WAV file. Both backends own a device and a context and pass each Update to an
 * AlVoices, which creates, adjusts, restarts and deletes sources so that they match the list. Open
 * must succeed before Update is called, and the context must be current for each al* call. The
 * file backend then pulls as many samples from its loopback device as the frame's time is worth.
 */
#include "platform/audio/openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/audio/wav_file.h"
#include "platform/math/scalar.h"
#include "platform/runtime/log.h"

namespace furrow {

namespace {

// OpenAL's frame is right-handed (-z ahead); ours is left-handed (+z ahead).
void ToAl(Vector3 v, float out[3]) {
  // Flipping one axis changes the handedness, for directions as well as positions: our forward (0,
  // 0, 1) becomes OpenAL's (0, 0, -1).
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// OpenAL Soft mixes with a linear resampler unless told otherwise; a clip pitched up through
// it folds its upper harmonics back into the band as a gritty fizz. Its band-limited sinc
// resampler (where the library has one) filters before it reads faster. -1: keep the default.
ALint BandLimitedResampler() {
  // These queries need a current context, so Update asks when it makes its first source, not at
  // construction.
  if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return -1;
  auto name_of = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
  if (!name_of) return -1;
  const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
  for (ALint i = 0; i < count; ++i) {
    const ALchar* name = name_of(AL_RESAMPLER_NAME_SOFT, i);
    if (name && std::strstr(name, "Sinc")) return i;
  }
  return -1;
}

// Keeps OpenAL sources and buffers in step with the frame's voices (one context current).
class AlVoices {
 public:
  // By now CloseDevice has emptied both maps in the backend's destructor body, so this makes no
  // OpenAL call after the context is gone.
  ~AlVoices() { Clear(); }

  // Sources go first: OpenAL refuses to delete a buffer that is still attached to a source.
  void Clear() {
    for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
    voices_.clear();
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    buffers_.clear();
  }

  // The list is the whole truth for the frame: a voice whose id is missing from it loses its
  // source. Each state must carry a clip, since starting it reads the clip's length.
  void Update(const std::vector<VoiceState>& states, const ListenerState& listener, float master) {
    alListenerf(AL_GAIN, master);
    float pos[3], orient[6];
    ToAl(listener.position, pos);
    ToAl(listener.rotation * Vector3::Forward(), orient);
    ToAl(listener.rotation * Vector3::Up(), orient + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orient);

    ++frame_;
    for (const VoiceState& s : states) {
      Voice& v = voices_[s.id];
      v.seen = frame_;
      // Source 0 marks an entry that operator[] has just made.
      if (!v.source) {
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) {
          // Without a source the entry is dropped, so the id tries again in the next frame that
          // lists it. The erase leaves v dangling, hence the continue.
          voices_.erase(s.id);
          continue;
        }
        if (resampler_ < -1) resampler_ = BandLimitedResampler();
        if (resampler_ >= 0) alSourcei(v.source, AL_SOURCE_RESAMPLER_SOFT, resampler_);
      }
      // A source's buffer cannot be swapped while it plays, so it is stopped first. Resetting
      // play_count then makes the check below start the new clip even if the state's playCount has
      // not changed.
      if (v.clip != s.clip.get()) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(Buffer(s.clip)));
        v.clip = s.clip.get();
        v.play_count = ~0u;
      }
      alSourcef(v.source, AL_GAIN, s.gain);
      // OpenAL rejects a pitch of zero or less; a state with pitch 0 plays at 0.05.
      alSourcef(v.source, AL_PITCH, math::Clamp(s.pitch, 0.05f, 10.0f));
      alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
      if (s.placed) {
        ToAl(s.position, pos);
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(v.source, AL_POSITION, pos);
        // Under the clamped inverse model, with the default rolloff, gain is full up to the
        // reference distance and then falls: with 2 it is one half at distance 4. The maximum,
        // where the fall ends, is kept from dropping below minDistance.
        alSourcef(v.source, AL_REFERENCE_DISTANCE, std::max(0.01f, s.minDistance));
        alSourcef(v.source, AL_MAX_DISTANCE, std::max(s.minDistance, s.maxDistance));
      } else {
        // Relative to the listener at zero offset, the voice follows the listener's head and is
        // neither panned nor dimmed by distance.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0, 0, 0);
      }
      ALint state = AL_STOPPED;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      // A changed playCount restarts the voice, even in mid-play. A loop found not playing is
      // started again, while a finished one-shot stays silent until its count changes.
      if (v.play_count != s.playCount || (state != AL_PLAYING && s.loop)) {
        alSourceStop(v.source);
        // The offset wraps into the clip: 5 s into a 2 s clip starts at 1 s. An empty clip takes
        // 0, as fmod by zero gives NaN. Set on a stopped source, the offset takes effect at the
        // next play.
        alSourcef(v.source, AL_SEC_OFFSET, s.clip->length() > 0 ? std::fmod(s.offset, s.clip->length()) : 0);
        alSourcePlay(v.source);
        v.play_count = s.playCount;
      }
    }
    // Sources no longer playing (stopped, muted by removal, destroyed) go quiet.
    for (auto it = voices_.begin(); it != voices_.end();) {
      // Entries stamped with this frame's number were in the list; the rest are swept out. Their
      // buffers stay cached until Clear.
      if (it->second.seen == frame_) {
        ++it;
        continue;
      }
      alSourceStop(it->second.source);
      alDeleteSources(1, &it->second.source);
      it = voices_.erase(it);
    }
  }

 private:
  struct Voice {
    ALuint source = 0;
    const AudioClip* clip = nullptr;
    unsigned play_count = ~0u;
    unsigned long seen = 0;
  };
  struct ClipBuffer {
    ALuint buffer = 0;
    AudioClipPtr clip;  // keeps the clip (and so the key) alive while its buffer exists
  };

  // Converts a clip on its first use and returns the cached buffer afterwards, so later edits to
  // its samples are not heard. The samples are taken as one channel, because OpenAL places only
  // mono buffers in space. Clamping keeps the conversion in range: 1.5 becomes 32767 and -1
  // becomes -32767.
  ALuint Buffer(const AudioClipPtr& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.buffer;
    std::vector<int16_t> pcm(clip->samples.size());
    for (size_t i = 0; i < pcm.size(); ++i)
      pcm[i] = static_cast<int16_t>(std::lround(math::Clamp(clip->samples[i], -1.0f, 1.0f) * 32767.0f));
    ClipBuffer b{0, clip};
    alGenBuffers(1, &b.buffer);
    alBufferData(b.buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip->sampleRate);
    buffers_.emplace(clip.get(), b);
    return b.buffer;
  }

  std::unordered_map<uint64_t, Voice> voices_;
  std::unordered_map<const AudioClip*, ClipBuffer> buffers_;
  unsigned long frame_ = 0;
  ALint resampler_ = -2;  // not looked up yet
};

// Frees the voices' sources while their context is current, then the context and the device.
void CloseDevice(ALCdevice* device, ALCcontext* context, AlVoices& voices) {
  // Either pointer may be null after an Open that stopped halfway. The context is released before
  // it is destroyed, and the device goes last because it cannot close while it has a context.
  if (context) {
    alcMakeContextCurrent(context);
    voices.Clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  if (device) alcCloseDevice(device);
}

// Plays in real time: the device mixes at its own pace, so Update ignores the frame's duration.
class DeviceBackend final : public AudioBackend {
 public:
  // On failure, whatever was already opened stays in the members for the destructor to close.
  bool Open(std::string& error) {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
      error = "no sound device";
      return false;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
      error = "cannot start sound on the device";
      return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
  }
  ~DeviceBackend() override {
    CloseDevice(device_, context_, voices_);
  }
  void Update(const std::vector<VoiceState>& voices, const ListenerState& listener, float master, float) override {
    // The current context is shared by the whole process, so another backend may have replaced it
    // since the last frame.
    alcMakeContextCurrent(context_);
    voices_.Update(voices, listener, master);
  }

 private:
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  AlVoices voices_;
};

class LoopbackWavBackend final : public AudioBackend {
 public:
  bool Open(const std::string& path, int rate, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      error = "OpenAL has no loopback device";
      return false;
    }
    open_ = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open_ || !render_) {
      error = "OpenAL loopback functions missing";
      return false;
    }
    device_ = open_(nullptr);
    if (!device_) {
      error = "cannot open an OpenAL loopback device";
      return false;
    }
    // The sample format must match buffer_ and the writer: interleaved 16-bit stereo. The final 0
    // ends the list.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY, rate, 0};
    context_ = alcCreateContext(device_, attrs);
    if (!context_ || !alcMakeContextCurrent(context_)) {
      error = "cannot mix 16-bit stereo at " + std::to_string(rate) + " Hz";
      return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    rate_ = rate;
    return writer_.Open(path, 2, rate, error);
  }
  ~LoopbackWavBackend() override {
    writer_.Close();
    CloseDevice(device_, context_, voices_);
  }
  void Update(const std::vector<VoiceState>& voices, const ListenerState& listener, float master, float dt) override {
    alcMakeContextCurrent(context_);
    voices_.Update(voices, listener, master);
    // Exactly the frame's time worth of sound; fractions carry to the next frame.
    carry_ += static_cast<double>(std::max(0.0f, dt)) * rate_;
    // Only whole frames can be rendered. At 44100 Hz a step of 1/128 s is worth 344.53125 frames:
    // 344 are written and 0.53125 is carried, so the next equal step writes 345.
    const auto frames = static_cast<ALCsizei>(carry_);
    carry_ -= frames;
    // A step too short for one frame writes nothing, yet the voices above are already updated.
    if (frames <= 0) return;
    buffer_.resize(static_cast<size_t>(frames) * 2);
    render_(device_, buffer_.data(), frames);
    writer_.Write(buffer_.data(), static_cast<size_t>(frames));
  }

 private:
  LPALCLOOPBACKOPENDEVICESOFT open_ = nullptr;
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  AlVoices voices_;
  WavWriter writer_;
  int rate_ = 44100;
  double carry_ = 0;
  std::vector<int16_t> buffer_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlDeviceBackend(std::string& error) {
  auto b = std::make_unique<DeviceBackend>();
  // Dropping b here runs its destructor, which closes what Open had managed to open.
  if (!b->Open(error)) return nullptr;
  return b;
}

std::unique_ptr<AudioBackend> CreateWavFileBackend(const std::string& path, std::string& error, int sample_rate) {
  auto b = std::make_unique<LoopbackWavBackend>();
  if (!b->Open(path, sample_rate, error)) return nullptr;
  return b;
}

}  // namespace furrow
