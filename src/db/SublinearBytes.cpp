#include "db/SublinearBytes.h"

#include <array>

namespace kov {

std::optional<std::string> sublinearBytes(const SublinearSlot& slot, const QString& text) {
  // Which byte shows each character; a mapped byte wins over the character of the same value.
  std::array<std::uint16_t, 256> shown{};
  for (int b = 0; b < 256; ++b)
    shown[std::size_t(b)] = slot.hasCharMap && slot.charMap[std::size_t(b)].target
                                ? slot.charMap[std::size_t(b)].target
                                : std::uint16_t(b);
  const auto byteOf = [&shown](char16_t c) -> int {
    for (int b = 0; b < 256; ++b)
      if (shown[std::size_t(b)] == c) return b;
    return -1;
  };
  std::string out;
  const auto put = [&](QChar c) {
    int b = byteOf(c.unicode());
    if (b < 0 && c.unicode() == 0x03C2) b = byteOf(0x03C3);  // the lists keep one sigma
    if (b >= 0) out.push_back(char(b));
    return b >= 0;
  };
  // A character the list holds whole is stored whole; otherwise as its letter and marks apart.
  for (const QChar c : text.normalized(QString::NormalizationForm_C)) {
    if (put(c)) continue;
    for (const QChar part : QString(c).normalized(QString::NormalizationForm_D))
      if (!put(part)) return std::nullopt;
  }
  return out;
}

}  // namespace kov
