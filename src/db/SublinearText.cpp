#include "db/SublinearText.h"

#include <algorithm>
#include <cstdint>

namespace kov {

namespace {

constexpr char16_t kFirstCombining = 0x0300;

// ASCII and the Hebrew block hold no character that decomposes and no pair that composes, so
// their composed form is the canonical order of the marks after each letter: a stable sort of
// each run of marks by combining class. Far cheaper than general composition, which the pointed
// Hebrew text would otherwise go through word by word. False (and `s` untouched) for text with
// any other character.
bool orderHebrewMarks(QString& s) {
  constexpr qsizetype kLongest = 256;  // longer texts take the general way
  if (s.size() > kLongest) return false;
  std::uint8_t classes[kLongest];
  QChar* d = s.data();
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = d[i].unicode();
    if (c >= 0x80 && (c < 0x0591 || c > 0x05F4)) return false;
    classes[i] = c < 0x80 ? 0 : std::uint8_t(QChar::combiningClass(c));
  }
  for (qsizetype i = 1; i < s.size(); ++i) {
    const std::uint8_t cc = classes[i];
    if (cc == 0 || classes[i - 1] <= cc) continue;
    const QChar c = d[i];
    qsizetype j = i;
    for (; j > 0 && classes[j - 1] > cc; --j) {
      d[j] = d[j - 1];
      classes[j] = classes[j - 1];
    }
    d[j] = c;
    classes[j] = cc;
  }
  return true;
}

}  // namespace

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
  if (highest < kFirstCombining || orderHebrewMarks(out)) return out;
  out = out.normalized(QString::NormalizationForm_C);
  makeFinalSigmas(out);
  return out;
}

void makeFinalSigmas(QString& text) {
  constexpr char16_t kSigma = 0x03C3, kFinalSigma = 0x03C2;
  const auto wordChar = [](QChar c) { return c.isLetter() || c.isMark(); };
  for (qsizetype i = text.indexOf(QChar(kSigma)); i >= 0; i = text.indexOf(QChar(kSigma), i + 1))
    if (i > 0 && wordChar(text[i - 1]) && (i + 1 == text.size() || !wordChar(text[i + 1])))
      text[i] = QChar(kFinalSigma);
}

}  // namespace kov
