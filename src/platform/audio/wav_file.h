#pragma once
// WAV files: written by the loopback backend, read back by tests (16-bit or float PCM, the
// plain and the extensible header).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace furrow {

struct WavData {
  int channels = 0;
  int sampleRate = 0;
  std::vector<float> samples;  // interleaved, -1..1
  size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
  // One channel's samples.
  std::vector<float> Channel(int c) const;
};

bool ReadWav(const std::string& path, WavData& out, std::string& error);

// A 16-bit PCM WAV file written as frames arrive; the header's sizes are filled in at Close.
class WavWriter {
 public:
  ~WavWriter() { Close(); }
  bool Open(const std::string& path, int channels, int sample_rate, std::string& error);
  void Write(const int16_t* interleaved, size_t frames);
  void Close();

 private:
  std::FILE* file_ = nullptr;
  int channels_ = 0;
  uint32_t data_bytes_ = 0;
};

}  // namespace furrow
