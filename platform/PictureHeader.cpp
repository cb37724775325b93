/*
 * Works out, from header bytes alone, decoder memory that the picture's size does not show. Reads
 * go through ReadAt at absolute offsets, so the descriptor's own position stays put for a QFile
 * sharing it. The JPEG walk steps from segment to segment, keeps the latest frame's size and
 * sampling factors, and at the first scan decides whether CoefficientBytes has to be charged.
 */
#include "PictureHeader.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Reads exactly n bytes at offset, or fails.
bool ReadAt(int fd, qint64 offset, uint8_t* bytes, size_t n) {
  // pread may return fewer bytes than asked, so it repeats; end of file counts as failure.
  while (n > 0) {
    const ssize_t got = ::pread(fd, bytes, n, offset);
    if (got <= 0) return false;
    bytes += got;
    n -= size_t(got);
    offset += got;
  }
  return true;
}

int Big16(const uint8_t* p) { return p[0] << 8 | p[1]; }

struct JpegComponent {
  int h, v;  // sampling factors
};

// The coefficient blocks libjpeg keeps for the whole picture, 64 coefficients
// of 2 bytes each, every component rounded up to whole MCUs.
qint64 CoefficientBytes(int width, int height, const std::vector<JpegComponent>& components) {
  int hMax = 1, vMax = 1;
  for (const JpegComponent& c : components) {
    hMax = std::max(hMax, c.h);
    vMax = std::max(vMax, c.v);
  }
  // Blocks along one side: 100 pixels at factor 1 of 2 give 50 samples and 7 blocks; at factor 2
  // of 2, 13 blocks, rounded up to 14.
  const auto blocks = [](qint64 pixels, int factor, int most) {
    const qint64 inComponent = (pixels * factor + most - 1) / most;
    const qint64 count = (inComponent + 7) / 8;
    return (count + factor - 1) / factor * factor;
  };
  qint64 total = 0;
  for (const JpegComponent& c : components)
    total += blocks(width, c.h, hMax) * blocks(height, c.v, vMax) * 128;
  return total;
}

bool IsFrameMarker(int marker) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressive(int marker) {
  return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

}  // namespace

QSize GifScreenSize(int fd) {
  uint8_t header[10];
  if (!ReadAt(fd, 0, header, sizeof header)) return {};
  if (!std::equal(header, header + 3, "GIF")) return {};
  return {header[6] | header[7] << 8, header[8] | header[9] << 8};
}

qint64 JpegCoefficientBytes(int fd) {
  // A header far longer than any picture's is read no further.
  constexpr int kMostSegments = 4096;
  uint8_t soi[2];
  if (!ReadAt(fd, 0, soi, 2) || soi[0] != 0xFF || soi[1] != 0xD8) return -1;
  qint64 at = 2;
  int width = 0, height = 0;
  bool progressive = false;
  std::vector<JpegComponent> components;
  const auto worstCase = [&]() -> qint64 {
    return components.empty() ? -1 : CoefficientBytes(width, height, components);
  };
  for (int segment = 0; segment < kMostSegments; ++segment) {
    uint8_t mark[2];
    if (!ReadAt(fd, at, mark, 2) || mark[0] != 0xFF) return worstCase();
    const int marker = mark[1];
    // Steps one byte only, so this 0xFF is read again as the possible start of the marker.
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    uint8_t length[2];
    if (!ReadAt(fd, at, length, 2) || Big16(length) < 2) return worstCase();
    const int size = Big16(length) - 2;
    std::vector<uint8_t> body(size_t(size), 0);
    if (!ReadAt(fd, at + 2, body.data(), body.size())) return worstCase();
    if (IsFrameMarker(marker) && size >= 6) {
      height = Big16(&body[1]);
      width = Big16(&body[3]);
      progressive = IsProgressive(marker);
      components.clear();
      // Each component takes 3 bytes after the first 6; a segment cut short gives only its
      // complete ones. A zero factor becomes 1, which keeps the divisions in CoefficientBytes
      // valid.
      for (int i = 0; i < body[5] && 6 + 3 * i + 2 < size; ++i) {
        const uint8_t factors = body[size_t(7 + 3 * i)];
        components.push_back({std::max(1, factors >> 4), std::max(1, factors & 15)});
      }
    } else if (marker == 0xDA) {  // the first scan
      if (components.empty()) return -1;
      // body[0] is the number of components in this scan; a sequential frame with all of them here
      // needs no whole-picture buffer.
      const bool oneScan = !progressive && size >= 1 && body[0] >= components.size();
      return oneScan ? 0 : worstCase();
    }
    // The length counts its own 2 bytes, which size left out.
    at += 2 + size;
  }
  return worstCase();
}

}  // namespace platform
