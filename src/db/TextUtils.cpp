/*
 * Small helpers for query text, version labels, tag markup, blanks, file names and numbers. Each
 * function takes its input by value or const reference and returns a new string or number, so the
 * functions share no state. The functions that cap their result at 255 characters
 * (cleanSearchText, markItalic and innerText) do it through one truncating helper.
 */
#include "db/TextUtils.h"

#include <algorithm>
#include <limits>

namespace kov {
namespace {

constexpr std::size_t kShortMax = 255;

// Truncates to kShortMax characters; shorter texts pass through unchanged.
std::string cut(std::string s) {
  if (s.size() > kShortMax) s.resize(kShortMax);
  return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string cleanSearchText(const std::string& text, bool removeTags) {
  // Leading blanks are skipped by starting the loop at the first other character; a text of blanks
  // only gives an empty result.
  const std::size_t first = text.find_first_not_of(' ');
  std::string out;
  if (first == std::string::npos) return out;
  char previous = '\0';
  bool inTag = false;
  for (std::size_t i = first; i < text.size(); ++i) {
    // A comma is turned into a blank before the run test, so ", " or ",," collapse like two
    // blanks: "a,,b" gives "a b".
    const char ch = text[i] == ',' ? ' ' : text[i];
    // `previous` holds the character already mapped, so only repeats of the same character merge:
    // "a  **b" gives "a *b".
    bool drop = (ch == ' ' || ch == '*') && previous == ch;
    if (removeTags) {
      if (ch == '<') inTag = true;
      // inTag is tested after '<' sets it and before '>' clears it, so both brackets are dropped
      // along with everything between them.
      if (inTag) drop = true;
      if (ch == '>') inTag = false;
    }
    // `previous` is updated even for dropped characters, so a blank after a removed tag still
    // compares against '>' and is kept.
    previous = ch;
    if (!drop) out.push_back(ch);
  }
  // Only one trailing blank can remain, because runs were already collapsed.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return cut(std::move(out));
}

std::string versionText(std::int32_t majorVersion, std::int32_t minorVersion, std::int32_t release,
                        std::int32_t build) {
  std::string s = std::to_string(majorVersion) + "." + std::to_string(minorVersion);
  if (build != 0) {
    s += "." + std::to_string(release) + "." + std::to_string(build);
  } else if (release > 0) {
    s += "." + std::to_string(release);
  }
  return s;
}

std::string removeTags(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool inTag = false;
  for (char ch : text) {
    if (ch == '<') {
      inTag = true;
    } else if (ch == '>') {
      inTag = false;
    } else if (!inTag) {
      out.push_back(ch);
    }
  }
  return out;
}

QString dropBlanksAfterTags(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool skipping = true;
  for (QChar ch : text) {
    // `skipping` starts true and is set again after each '>'; the first other character ends it,
    // so later blanks are kept.
    if (skipping && (ch == u' ' || ch == u'\t')) continue;
    skipping = ch == u'>';
    out.append(ch);
  }
  return out;
}

std::string markItalic(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '<')
      out += "<i>";
    else if (ch == '>')
      out += "</i>";
    else
      out.push_back(ch);
    // The loop stops once 255 characters are reached, and `cut` trims any overshoot from the last
    // inserted marker.
    if (out.size() >= kShortMax) break;
  }
  return cut(std::move(out));
}

std::string trimBlanks(const std::string& text) {
  if (text.empty()) return text;
  const std::size_t first = text.find_first_not_of(' ');
  // A text of blanks only becomes a single blank, not an empty string.
  if (first == std::string::npos) return " ";
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string addDefaultExtension(const std::string& name, const std::string& extension) {
  if (name.find('.') != std::string::npos) return name;
  return name + "." + extension;
}

std::string nameBeforeDot(const std::string& text) {
  const std::size_t dot = text.find('.');
  return dot == std::string::npos ? std::string() : text.substr(0, dot);
}

std::string withTrailingSlash(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + '/';
}

std::string innerText(const std::string& text) {
  // "(ab)" gives "ab"; texts of 0 to 2 characters give an empty string.
  if (text.size() < 3) return {};
  return cut(text.substr(1, text.size() - 2));
}

std::optional<BracketName> bracketName(const std::string& entry) {
  const std::size_t open = entry.find('[');
  if (open == std::string::npos) return std::nullopt;
  // The '.' is searched only after the '[': "A[b.c]" gives before "A" and name "b", and "x.y[z"
  // gives nullopt.
  const std::size_t dot = entry.find('.', open + 1);
  if (dot == std::string::npos) return std::nullopt;
  return BracketName{entry.substr(0, open), entry.substr(open + 1, dot - open - 1)};
}

std::string removeAmpersands(const std::string& caption) {
  std::string out = caption;
  out.erase(std::remove(out.begin(), out.end(), '&'), out.end());
  return out;
}

int leadingNumber(const std::string& text) {
  if (text.empty() || !isDigit(text.front())) return 1;
  long long value = 0;
  for (std::size_t i = 0; i < text.size() && isDigit(text[i]); ++i) {
    // Each step clamps to INT_MAX, so `value` stays below INT_MAX * 10 + 9 and cannot overflow
    // long long; any longer digit run returns INT_MAX.
    value = std::min<long long>(value * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
  }
  return static_cast<int>(value);
}

int textToNumber(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  bool negative = false;
  // The sign is consumed only if it directly follows the blanks; a blank between sign and digits
  // makes the text not a whole integer.
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';

  // Digits up to the first that is not one or that would overflow.
  const long long limit =
      negative ? -static_cast<long long>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
  // The negative limit is 2147483648, so "-2147483648" fits and negates to INT_MIN.
  long long value = 0;
  bool fits = true;
  std::size_t j = i;
  for (; j < text.size() && isDigit(text[j]); ++j) {
    const long long next = value * 10 + (text[j] - '0');
    if (next > limit) {
      fits = false;
      break;
    }
    value = next;
  }
  // Worked example: "99999999999" stops when the next value would pass the limit, leaving
  // 999999999 digits read, and returns that; "-5x" returns 5.
  if (fits && j == text.size() && j > i) return static_cast<int>(negative ? -value : value);
  // Not a whole integer: the digits read, without the sign, kept within int.
  return static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

std::string toLatin1Text(const QString& text) {
  std::string out;
  out.reserve(std::size_t(text.size()));
  // Each UTF-16 code unit below 256 maps to the same byte; others, including each half of a
  // surrogate pair, become '?'.
  for (QChar c : text) out.push_back(c.unicode() < 256 ? char(c.unicode()) : '?');
  return out;
}

}  // namespace kov
