#include "db/SublinearText.h"

namespace kov {

QString sublinearText(const SublinearSlot& slot, const std::string& text8) {
  QString out;
  out.reserve(qsizetype(text8.size()));
  for (unsigned char b : text8)
    out += slot.hasCharMap && slot.charMap[b].target ? QChar(slot.charMap[b].target) : QChar(b);
  return out.normalized(QString::NormalizationForm_C);
}

}  // namespace kov
