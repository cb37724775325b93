/*
 * Turns the bytes of a WAVE image into its format and samples. ParseWave checks the file header,
 * then walks the chunks in order: a format chunk fills the result's fields, and the first data
 * chunk after it ends the walk with the samples. DurationMs works only from those fields.
 */
#include "WaveImage.h"

#include <cstdint>
#include <cstring>

namespace platform::detail {

namespace {

// Going through unsigned char keeps a byte of 0x80 or more from being sign-extended. The bytes 44
// AC 00 00 (hex) give 44100 on a host of either byte order.
uint32_t Le32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{u[0]} | uint32_t{u[1]} << 8 | uint32_t{u[2]} << 16 | uint32_t{u[3]} << 24;
}

uint16_t Le16(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(u[0] | u[1] << 8);
}

bool Tag(const char* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr int kPcmFormatTag = 1;

}  // namespace

int64_t WaveImage::DurationMs() const {
  const int frameBytes = channels * bitsPerSample / 8;
  // A default-constructed image has zero channels, so this also prevents a division by zero.
  if (sampleRate <= 0 || frameBytes <= 0) return 0;
  return static_cast<int64_t>(samples.size()) / frameBytes * 1000 / sampleRate;
}

std::optional<WaveImage> ParseWave(const QByteArray& bytes) {
  const char* data = bytes.constData();
  const qsizetype size = bytes.size();
  if (size < 12 || !Tag(data, "RIFF") || !Tag(data + 8, "WAVE")) return std::nullopt;

  WaveImage wave;
  bool haveFormat = false;
  qsizetype pos = 12;
  while (pos + 8 <= size) {
    const char* chunk = data + pos;
    const qsizetype chunkSize = Le32(chunk + 4);
    const qsizetype bodyStart = pos + 8;
    const qsizetype available = size - bodyStart;
    if (Tag(chunk, "fmt ")) {
      if (chunkSize < 16 || available < 16) return std::nullopt;
      const char* fmt = data + bodyStart;
      if (Le16(fmt) != kPcmFormatTag) return std::nullopt;
      wave.channels = Le16(fmt + 2);
      // A value too large for int turns negative here and fails the range check below.
      wave.sampleRate = static_cast<int>(Le32(fmt + 4));
      wave.bitsPerSample = Le16(fmt + 14);
      if (wave.channels < 1 || wave.channels > 2 || wave.sampleRate < 1000 ||
          wave.sampleRate > 192000 || (wave.bitsPerSample != 8 && wave.bitsPerSample != 16))
        return std::nullopt;
      haveFormat = true;
    } else if (Tag(chunk, "data")) {
      if (!haveFormat) return std::nullopt;
      // A data chunk cut short keeps the samples that are there.
      const qsizetype length = std::min(chunkSize, available);
      const int frameBytes = wave.channels * wave.bitsPerSample / 8;
      // A trailing partial frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, keep
      // 8.
      wave.samples = bytes.mid(bodyStart, length - length % frameBytes);
      if (wave.samples.isEmpty()) return std::nullopt;
      return wave;
    }
    // Only the data chunk may be cut short.
    if (chunkSize > available) return std::nullopt;
    // A 5-byte body moves the position on by 8 + 6 bytes.
    pos = bodyStart + chunkSize + (chunkSize & 1);  // chunks are padded to even size
  }
  return std::nullopt;
}

}  // namespace platform::detail
