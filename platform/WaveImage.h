#pragma once
// Reading a RIFF WAVE image held in memory: uncompressed PCM, 8-bit unsigned
// or 16-bit signed little-endian samples.

#include <QByteArray>
#include <optional>

namespace platform::detail {

struct WaveImage {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;  // 8 or 16
  QByteArray samples;     // the data chunk, whole sample frames only
  // Length of the sound in milliseconds.
  int64_t DurationMs() const;
};

// The sound in a WAVE image; nothing when the image is damaged or not PCM.
// Chunks after the data chunk are ignored.
std::optional<WaveImage> ParseWave(const QByteArray& bytes);

}  // namespace platform::detail
