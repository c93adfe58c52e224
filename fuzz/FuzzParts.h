#pragma once
// A fuzz input that stands for several files: every part but the last is preceded by its
// length as four bytes, little-endian (cut to what is left of the input); the last part is
// the rest. The seed writer joins real files the same way.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kov::fuzz {

inline std::vector<QByteArray> splitParts(const std::uint8_t* data, std::size_t size, int count) {
  std::vector<QByteArray> parts;
  std::size_t at = 0;
  for (int i = 0; i < count; ++i) {
    std::size_t n = size - at;
    if (i + 1 < count) {
      if (at + 4 <= size) {
        const std::size_t stated = std::size_t(data[at]) | std::size_t(data[at + 1]) << 8 |
                                   std::size_t(data[at + 2]) << 16 | std::size_t(data[at + 3]) << 24;
        at += 4;
        n = std::min(stated, size - at);
      } else {
        at = size;
        n = 0;
      }
    }
    parts.emplace_back(reinterpret_cast<const char*>(data + at), qsizetype(n));
    at += n;
  }
  return parts;
}

inline QByteArray joinParts(const std::vector<QByteArray>& parts) {
  QByteArray out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i + 1 < parts.size()) {
      const auto n = std::uint32_t(parts[i].size());
      for (int b = 0; b < 4; ++b) out += char(n >> (8 * b) & 0xFF);
    }
    out += parts[i];
  }
  return out;
}

}  // namespace kov::fuzz
