#include "db/SublinearText.h"

namespace kov {

QString sublinearText(const SublinearSlot& slot, const std::string& text8) {
  QString out(qsizetype(text8.size()), Qt::Uninitialized);
  QChar* to = out.data();
  char16_t highest = 0;
  for (unsigned char b : text8) {
    const char16_t c = slot.hasCharMap && slot.charMap[b].target ? slot.charMap[b].target : char16_t(b);
    highest = std::max(highest, c);
    *to++ = QChar(c);
  }
  // Below the combining marks every character is its own composed form.
  constexpr char16_t kFirstCombining = 0x0300;
  if (highest < kFirstCombining) return out;
  return out.normalized(QString::NormalizationForm_C);
}

}  // namespace kov
