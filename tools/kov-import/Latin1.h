#pragma once
// The builder's one way into 8-bit Latin-1 text (glosses, parsing codes, book names, the
// translation). Typographic quotes, dashes and the ellipsis become what Latin-1 holds; any
// other character beyond it is left out and recorded for the build summary, never written as
// "?", which would read as a question mark.
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <string>

namespace kov::import {

// Characters that were left out, with how often and where first ("Ps 119:9").
class LeftOutCharacters {
 public:
  void add(char32_t c, const QString& where);
  bool empty() const { return chars_.empty(); }
  int total() const;
  // One line per character for the summary: "U+05D1 ב 1x (first PSA 119:9)".
  QStringList lines() const;

 private:
  struct Seen {
    int count = 0;
    QString first;
  };
  std::map<char32_t, Seen> chars_;
};

// The Latin-1 stand-in for a character ("'" for a curly apostrophe, "--" for an em dash, nothing
// for a zero-width joiner), none when Latin-1 has nothing for it. Characters below 256 are themselves.
std::optional<std::string> latin1Substitute(char32_t c);

// `text` in Latin-1; characters without a stand-in are left out and, when `leftOut` is given,
// recorded under `where`. `substituted` (when given) grows by the characters that took a stand-in.
std::string latin1Text(const QString& text, LeftOutCharacters* leftOut = nullptr, const QString& where = {},
                       int* substituted = nullptr);

}  // namespace kov::import
