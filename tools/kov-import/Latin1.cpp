#include "kov-import/Latin1.h"

namespace kov::import {

void LeftOutCharacters::add(char32_t c, const QString& where) {
  Seen& s = chars_[c];
  // The place is kept from the first occurrence only; later ones just add to the count.
  if (s.count++ == 0) s.first = where;
}

int LeftOutCharacters::total() const {
  int n = 0;
  for (const auto& [c, s] : chars_) n += s.count;
  return n;
}

QStringList LeftOutCharacters::lines() const {
  QStringList out;
  // Lines come in code-point order because chars_ is a std::map; the code is upper-case hex padded
  // to four digits, so 0x5D1 reads 05D1.
  for (const auto& [c, s] : chars_)
    out << QStringLiteral("U+%1 %2 %3x (first %4)")
               .arg(QString::number(int(c), 16).toUpper().rightJustified(4, QLatin1Char('0')))
               .arg(QString::fromUcs4(&c, 1))
               .arg(s.count)
               .arg(s.first);
  return out;
}

std::optional<std::string> latin1Substitute(char32_t c) {
  // Below 256 the code point is the Latin-1 byte itself, control characters included.
  if (c < 256) return std::string(1, char(c));
  switch (c) {
    case 0x2018:  // single quotes and the apostrophe
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
    case 0x02BC:
      return "'";
    case 0x201C:  // double quotes
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
      return "\"";
    case 0x2010:  // hyphens and the en dash
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2212:
      return "-";
    case 0x2014:  // em dash and the horizontal bar: the typewriter's double hyphen
    case 0x2015:
      return "--";
    case 0x2026:
      return "...";
    case 0x2002:  // spaces of other widths
    case 0x2003:
    case 0x2009:
    case 0x200A:
    case 0x202F:
      return " ";
    case 0x200B:  // zero-width marks carry nothing in an 8-bit text
    case 0x200C:
    case 0x200D:
    case 0xFEFF:
      return std::string();
    default:
      return std::nullopt;
  }
}

std::string latin1Text(const QString& text, LeftOutCharacters* leftOut, const QString& where,
                       int* substituted) {
  std::string out;
  out.reserve(std::size_t(text.size()));
  for (const char32_t c : text.toUcs4()) {
    if (const auto s = latin1Substitute(c)) {
      out += *s;
      // Zero-width marks mapped to nothing also count as substituted; characters below 256 never
      // do.
      if (substituted && c >= 256) ++*substituted;
    } else if (leftOut) {
      leftOut->add(c, where);
    }
  }
  return out;
}

}  // namespace kov::import
