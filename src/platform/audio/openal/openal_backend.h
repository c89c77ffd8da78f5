#pragma once
// OpenAL Soft backends.
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace furrow {

// Plays through the system's sound device (OpenAL Soft's configuration picks it; its "wave"
// driver writes the mix to a file instead). nullptr with `error` when no device opens.
std::unique_ptr<AudioBackend> CreateOpenAlDeviceBackend(std::string& error);

// Mixes with OpenAL Soft's loopback device exactly as much sound as the frames it is told
// about last, and writes it to a 16-bit stereo WAV file: the same run always writes the same
// file, at any speed. nullptr with `error` when it cannot.
std::unique_ptr<AudioBackend> CreateWavFileBackend(const std::string& path, std::string& error,
                                                   int sample_rate = 44100);

}  // namespace furrow
