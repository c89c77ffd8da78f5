/*
 * Reads WAV files into float samples and writes 16-bit ones. The reader loads the whole file and
 * walks its chunks until it meets the sound data; the writer puts down a 44-byte header with
 * provisional sizes, appends samples, and patches the sizes in Close. Numbers are taken apart and
 * put together byte by byte in little-endian order.
 */
#include "platform/audio/wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace furrow {

namespace {

// Lowest byte first: 44 AC 00 00 in hex is 44100. The top byte is widened to unsigned before its
// shift, which could otherwise reach the sign bit of an int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::FILE* f, uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

}  // namespace

// An index out of range gives an empty list. For stereo, channel 1 takes samples 1, 3, 5 and so
// on.
std::vector<float> WavData::Channel(int c) const {
  std::vector<float> out;
  if (c < 0 || c >= channels) return out;
  out.reserve(frames());
  for (size_t i = static_cast<size_t>(c); i < samples.size(); i += static_cast<size_t>(channels)) out.push_back(samples[i]);
  return out;
}

bool ReadWav(const std::string& path, WavData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) {
    error = path + ": not a WAV file";
    return false;
  }
  int format = 0, bits = 0;
  // Clears what an earlier read left; channels still at 0 also reveals a data chunk that comes
  // before its format.
  out = WavData{};
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    size_t size = U32(chunk + 4);
    const bool is_data = !std::memcmp(chunk, "data", 4);
    // A writer still running (or killed) leaves the data size unset: take the rest.
    if (is_data && (size == 0 || at + 8 + size > bytes.size())) size = bytes.size() - at - 8;
    // Any other chunk that claims more than the file holds ends the walk, and the read fails.
    if (at + 8 + size > bytes.size()) break;
    const unsigned char* body = chunk + 8;
    if (!std::memcmp(chunk, "fmt ", 4) && size >= 16) {
      format = U16(body);
      out.channels = U16(body + 2);
      out.sampleRate = static_cast<int>(U32(body + 4));
      bits = U16(body + 14);
      // The extensible header keeps the real format code in the first two bytes of its sub-format,
      // at byte 24.
      if (format == 0xFFFE && size >= 26) format = U16(body + 24);  // the sub-format
    } else if (is_data) {
      if (out.channels <= 0 || (!(format == 1 && bits == 16) && !(format == 3 && bits == 32))) {
        error = path + ": only 16-bit or float PCM is read";
        return false;
      }
      const size_t step = static_cast<size_t>(bits / 8);
      // A cut-off last sample is dropped: 5 bytes of 16-bit data give two samples.
      for (size_t i = 0; i + step <= size; i += step) {
        // Dividing by 32768 maps -32768 to exactly -1, and 32767 to just under 1.
        if (bits == 16) out.samples.push_back(static_cast<int16_t>(U16(body + i)) / 32768.0f);
        else {
          float f;
          std::memcpy(&f, body + i, 4);
          out.samples.push_back(f);
        }
      }
      return true;
    }
    // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  error = path + ": no sound data";
  return false;
}

bool WavWriter::Open(const std::string& path, int channels, int sample_rate, std::string& error) {
  // Finishes any file still open, so one writer can be used for several in turn.
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = path + ": cannot write";
    return false;
  }
  channels_ = channels;
  data_bytes_ = 0;
  std::fwrite("RIFF", 1, 4, file_);
  // 36 is the rest of the header after this field, with no sound yet; Close adds the data bytes.
  Put32(file_, 36);
  std::fwrite("WAVEfmt ", 1, 8, file_);
  Put32(file_, 16);
  Put16(file_, 1);
  Put16(file_, static_cast<uint16_t>(channels));
  Put32(file_, static_cast<uint32_t>(sample_rate));
  Put32(file_, static_cast<uint32_t>(sample_rate * channels * 2));
  Put16(file_, static_cast<uint16_t>(channels * 2));
  Put16(file_, 16);
  std::fwrite("data", 1, 4, file_);
  // Until Close fills this in, ReadWav takes the 0 to mean the rest of the file.
  Put32(file_, 0);
  return true;
}

void WavWriter::Write(const int16_t* interleaved, size_t frames) {
  if (!file_) return;
  const size_t n = frames * static_cast<size_t>(channels_);
  for (size_t i = 0; i < n; ++i) Put16(file_, static_cast<uint16_t>(interleaved[i]));
  data_bytes_ += static_cast<uint32_t>(n * 2);
}

void WavWriter::Close() {
  if (!file_) return;
  // The sizes sit at bytes 4 and 40. After 100 stereo frames they become 436 and 400.
  std::fseek(file_, 4, SEEK_SET);
  Put32(file_, 36 + data_bytes_);
  std::fseek(file_, 40, SEEK_SET);
  Put32(file_, data_bytes_);
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace furrow
