#include "search/PatternMatcher.h"

#include "search/SearchErrors.h"

#include <algorithm>
#include <cstring>

namespace kov {

namespace {

using CharSet = std::array<bool, 256>;

constexpr CharSet makeSet(std::string_view members) {
  CharSet set{};
  for (const char c : members) set[static_cast<unsigned char>(c)] = true;
  return set;
}

// Separators: a wildcard never runs over one, and anchors look for them.
constexpr CharSet kSep = makeSet(" -~\xB7");
// A match may begin after one of these.
constexpr char kStartChars[] = "\x0A\x0D\x14 \"'()+,-./:;=[]_{|}~\xB7";
constexpr CharSet kStart = makeSet(std::string_view(kStartChars, sizeof kStartChars - 1));
// A match may end before one of these ('!' and '?' end a word but start none); the NUL ends
// a text that carries its terminator.
constexpr char kEndChars[] = "\x00\x0A\x0D\x14 !\"'()+,-./:;=?[]_{|}~\xB7";
constexpr CharSet kEnd = makeSet(std::string_view(kEndChars, sizeof kEndChars - 1));

// Characters that make a text need its visible form built.
constexpr CharSet kMarkup = makeSet("<>&");

inline bool isSep(unsigned char c) { return kSep[c]; }

char foldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char foldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string collapseStars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '*' && !out.empty() && out.back() == '*') continue;
    out.push_back(c);
  }
  return out;
}

// Ends the word being read: stars at its edges become its lead and trail options. Throws
// SearchRangeError past the word and length limits.
void finishWord(ParsedWord& cur, std::vector<ParsedWord>& words) {
  std::string& t = cur.text;
  bool star = false;
  // Only stars at the word's edges widen it; a star next to a quoted blank inside the word
  // stays a wildcard, so "\"in *ning\"" keeps meaning "in", a blank, then a word in -ning.
  if (!t.empty() && t.front() == '*') {
    cur.opts.leadStar = true;
    t.erase(0, 1);
    star = true;
  }
  if (!t.empty() && t.back() == '*') {
    cur.opts.trailStar = true;
    t.pop_back();
    star = true;
  }
  if (star && t.empty()) cur.opts.leadStar = cur.opts.trailStar = true;
  if (!t.empty() || star) {
    if (static_cast<int>(t.size()) > kMaxPatternWordLen) {
      throw SearchRangeError("Search word longer than " + std::to_string(kMaxPatternWordLen) + " characters");
    }
    if (static_cast<int>(words.size()) == kMaxPatternWords) {
      throw SearchRangeError("More than " + std::to_string(kMaxPatternWords) + " words in a search cell");
    }
    words.push_back(std::move(cur));
  }
  cur = ParsedWord{};
}

// Splits a cell into words at blanks outside quotes; a second blank in a row is text. Escapes:
// \" toggles the quote, \= anchors the word at that side, \0..\9 marks it.
std::vector<ParsedWord> parsePattern(const std::string& p) {
  std::vector<ParsedWord> words;
  ParsedWord cur;
  bool inQuote = false;
  bool ended = false;  // the previous character ended a word
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '\\') {
      if (i + 1 >= p.size()) break;  // a lone backslash at the end escapes nothing
      const char next = p[i + 1];
      if (next == '"') {
        inQuote = !inQuote;
      } else if (next == '=') {
        if (i == 0 || p[i - 1] == ' ') cur.opts.anchorStart = true;
        if (i + 2 >= p.size() || p[i + 2] == ' ') cur.opts.anchorEnd = true;
      } else if (next >= '0' && next <= '9') {
        cur.opts.digit = static_cast<int8_t>(next - '0');
      }
      ++i;
      ended = false;
      continue;
    }
    if (c == ' ' && !inQuote) {
      if (ended) {
        cur.text.push_back(c);
        ended = false;
      } else {
        finishWord(cur, words);
        ended = true;
      }
      continue;
    }
    cur.text.push_back(c);
    ended = false;
  }
  finishWord(cur, words);
  return words;
}

// Puts each run of reorderable marks of a word in canonical order (a stable sort by class, as
// Unicode's canonical ordering does), so that it compares with the text's run sorted alike.
void orderMarkRuns(std::string& word, const MarkTable& marks) {
  const auto cls = [&](char c) { return marks.order[static_cast<unsigned char>(c)]; };
  for (std::size_t i = 0; i < word.size();) {
    std::size_t j = i;
    while (j < word.size() && cls(word[j]) != 0) ++j;
    if (j - i > 1)
      std::stable_sort(word.begin() + static_cast<std::ptrdiff_t>(i),
                       word.begin() + static_cast<std::ptrdiff_t>(j),
                       [&](char a, char b) { return cls(a) < cls(b); });
    i = j + 1;
  }
}

std::string withoutMarks(const std::string& word, const MarkTable& marks) {
  std::string out;
  for (const char c : word)
    if (!marks.mark[static_cast<unsigned char>(c)]) out.push_back(c);
  return out;
}

// The words as the matcher reads them: folded both ways unless case counts, with their lengths.
CompiledCell compileWords(std::vector<ParsedWord> words, bool caseSens, const MarkTable& marks) {
  CompiledCell q;
  q.marks = marks;
  q.wordCount = static_cast<int32_t>(words.size());
  for (ParsedWord& w : words) {
    w.opts.caseSens = caseSens;
    w.opts.hasTags = w.text.find_first_of("<>") != std::string::npos;
    if (marks.any) {
      w.opts.marksOptional = std::none_of(w.text.begin(), w.text.end(), [&](char c) {
        return marks.mark[static_cast<unsigned char>(c)] != 0;
      });
      if (!w.opts.marksOptional) orderMarkRuns(w.text, marks);
    }
    std::string upper = w.text;
    std::string lower = w.text;
    if (!caseSens) {
      std::transform(upper.begin(), upper.end(), upper.begin(), foldUpper);
      std::transform(lower.begin(), lower.end(), lower.begin(), foldLower);
    }
    q.literalCounts.push_back(static_cast<int32_t>(std::count_if(
        w.text.begin(), w.text.end(), [](char c) { return c != '*' && c != '<' && c != '>'; })));
    q.wordLens.push_back(static_cast<int32_t>(w.text.size()));
    q.plainWords.push_back(!w.text.empty() && w.text.find_first_of("*#<>") == std::string::npos ? 1 : 0);
    q.upperBare.push_back(withoutMarks(upper, marks));
    q.lowerBare.push_back(withoutMarks(lower, marks));
    q.upperWords.push_back(std::move(upper));
    q.lowerWords.push_back(std::move(lower));
    q.wordOpts.push_back(w.opts);
  }
  return q;
}

// True when the text's run of n reorderable marks holds the pattern's run (in canonical order)
// in some order that is canonically the same.
bool sameMarkRun(const char* pattern, const unsigned char* text, int32_t n, const uint8_t* order) {
  constexpr int32_t kLongest = 16;  // a letter carries a handful; longer runs compare as stored
  if (n > kLongest) return std::memcmp(pattern, text, static_cast<std::size_t>(n)) == 0;
  unsigned char run[kLongest];
  std::memcpy(run, text, static_cast<std::size_t>(n));
  std::stable_sort(run, run + n, [&](unsigned char a, unsigned char b) { return order[a] < order[b]; });
  return std::memcmp(pattern, run, static_cast<std::size_t>(n)) == 0;
}

// The marks a pattern word reads specially: `skip` the text's marks it passes over (a word typed
// without marks), `order` the classes of the mark runs it compares in any canonical order.
struct MarkReading {
  const uint8_t* skip = nullptr;
  const uint8_t* order = nullptr;
};

// Tries to match pattern word (up, lo, m) with its first character at visible index k.
// A '*' takes characters one at a time when the rest fails, but never a separator. kMarks
// compiles the mark reading out of rows without marks (glosses, Strong numbers, translations).
template <bool kMarks, typename ViewT>
bool tryAt(const ViewT& v, int32_t k, const char* up, const char* lo, int32_t m, bool trailStar,
           MarkReading marks, int32_t& endIdx) {
  int32_t pi = 0;
  int32_t ti = k;
  int32_t starP = -1;
  int32_t starT = -1;
  const unsigned char* ch = v.ch;
  for (;;) {
    if (pi == m) {
      if (trailStar || ti == v.n || kEnd[ch[ti]] || v.tagAt(ti)) {
        endIdx = ti - 1;
        return true;
      }
    } else {
      const char pc = up[pi];
      if (pc == '*') {
        starP = pi++;
        starT = ti;
        continue;
      }
      if (kMarks && marks.order && marks.order[static_cast<unsigned char>(pc)] && ti < v.n &&
          marks.order[ch[ti]]) {
        int32_t pj = pi;
        while (pj < m && marks.order[static_cast<unsigned char>(up[pj])]) ++pj;
        int32_t tj = ti;
        while (tj < v.n && marks.order[ch[tj]]) ++tj;
        if (pj - pi == tj - ti && sameMarkRun(up + pi, ch + ti, pj - pi, marks.order)) {
          pi = pj;
          ti = tj;
          continue;
        }
      } else if (ti < v.n) {
        const unsigned char c = ch[ti];
        const bool ok =
            pc == '#' ? !kEnd[c]
                      : (c == static_cast<unsigned char>(pc) || c == static_cast<unsigned char>(lo[pi]));
        if (ok) {
          ++pi;
          ++ti;
          if (kMarks && marks.skip)
            while (ti < v.n && marks.skip[ch[ti]]) ++ti;
          continue;
        }
      }
    }
    // Failed here: widen the last wildcard by one character, or give up this start.
    if (starP < 0 || starT >= v.n || isSep(ch[starT])) return false;
    ti = ++starT;
    pi = starP + 1;
  }
}

}  // namespace

std::string_view dropSwitchBytes(std::string_view word, std::string& scratch) {
  if (word.find_first_of(std::string_view("\x02\x19", 2)) == std::string_view::npos) return word;
  scratch.clear();
  for (const char c : word) {
    if (c != '\x02' && c != '\x19') scratch.push_back(c);
  }
  return scratch;
}

bool PatternMatcher::sepFrom(const View& v, int32_t k) {
  for (; k < v.n; ++k) {
    if (isSep(v.ch[k])) return true;
  }
  return false;
}

PatternMatcher::PatternMatcher() {
  matches.items.reserve(100);  // a row has at most 50 words, so matching never grows it
}

void PatternMatcher::compile(int row, std::string_view text) {
  pattern.assign(text);
  compile(row);
}

void PatternMatcher::compile(int row) {
  if (row < 0 || row >= kMaxPatternRows) {
    throw SearchRangeError("Pattern row " + std::to_string(row) + " outside 0.." +
                           std::to_string(kMaxPatternRows - 1));
  }
  currentRow = row;
  CompiledCell& target = rows_[static_cast<std::size_t>(row)];
  target = CompiledCell{};  // stays empty when the pattern is refused
  target = compileWords(parsePattern(collapseStars(pattern)), caseSens, marks);
}

void PatternMatcher::prepare(std::string_view text) {
  text_ = text;
  rawBuilt_ = false;
  const auto n = static_cast<int32_t>(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  hasMarkup_ = false;
  for (int32_t i = 0; i < n; ++i) {
    if (kMarkup[bytes[i]]) {
      hasMarkup_ = true;
      break;
    }
  }
  if (!hasMarkup_) {
    visible_ = View{bytes, nullptr, nullptr, n};
    raw_ = visible_;
    rawBuilt_ = true;
    return;
  }
  buildVisibleView(bytes, n);
}

// Markup is invisible: tags vanish ("<s>" and "</s>" leave a word boundary), and an entity
// vanishes with up to four characters after its '&' ("&nbsp;" reads as a blank).
void PatternMatcher::buildVisibleView(const unsigned char* bytes, int32_t n) {
  if (visChars_.size() < static_cast<std::size_t>(n) + 1) {
    visChars_.resize(static_cast<std::size_t>(n) + 1);
    visPos_.resize(static_cast<std::size_t>(n) + 1);
    visTag_.resize(static_cast<std::size_t>(n) + 1);
  }
  int32_t k = 0;
  bool inTag = false;
  char tag[3] = {0, 0, 0};
  int tagLen = 0;
  bool boundary = false;
  int entity = -1;  // characters collected after an '&', -1 outside an entity
  char entityText[4] = {0, 0, 0, 0};
  auto emit = [&](unsigned char c, int32_t at) {
    visChars_[static_cast<std::size_t>(k)] = c;
    visPos_[static_cast<std::size_t>(k)] = at + 1;
    visTag_[static_cast<std::size_t>(k)] = boundary ? 1 : 0;
    boundary = false;
    ++k;
  };
  for (int32_t i = 0; i < n; ++i) {
    const unsigned char c = bytes[i];
    if (inTag) {
      if (c == '>') {
        inTag = false;
        if ((tagLen == 1 && tag[0] == 's') || (tagLen == 2 && tag[0] == '/' && tag[1] == 's')) {
          boundary = true;
        }
      } else if (tagLen < 3) {
        tag[tagLen++] = static_cast<char>(c);
      }
      continue;
    }
    if (entity >= 0) {
      if (c == ';') {
        const bool nbsp = entity == 4 && std::memcmp(entityText, "nbsp", 4) == 0;
        entity = -1;
        if (nbsp) emit(' ', i);
        continue;
      }
      if (c != '<' && entity < 4) {
        entityText[entity++] = static_cast<char>(c);
        continue;
      }
      entity = -1;  // a fifth character (or a tag) ends the entity and counts normally
    }
    if (c == '<') {
      inTag = true;
      tagLen = 0;
    } else if (c == '>') {
      // a stray closing bracket closes nothing and is not text
    } else if (c == '&') {
      entity = 0;
    } else {
      emit(c, i);
    }
  }
  visTag_[static_cast<std::size_t>(k)] = boundary ? 1 : 0;
  visible_ = View{visChars_.data(), visPos_.data(), visTag_.data(), k};
}

const PatternMatcher::View& PatternMatcher::viewFor(const WordOptions& opts) {
  if (!opts.hasTags) return visible_;
  if (!rawBuilt_) {
    const auto n = static_cast<int32_t>(text_.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
    raw_ = View{bytes, nullptr, nullptr, n};
    rawBuilt_ = true;
  }
  return raw_;
}

bool PatternMatcher::findWord(const View& v, int word, int firstStart, int lastStart, bool extend) {
  const CompiledCell& q = rows_[static_cast<std::size_t>(currentRow)];
  const auto w = static_cast<std::size_t>(word);
  const WordOptions& opts = q.wordOpts[w];
  const char* up = q.upperWords[w].data();
  const char* lo = q.lowerWords[w].data();
  const int32_t m = q.wordLens[w];
  const bool literalFirst = m > 0 && up[0] != '#' && up[0] != '*';
  const auto firstUp = static_cast<unsigned char>(up[0]);
  const auto firstLo = static_cast<unsigned char>(lo[0]);
  MarkReading reading;
  if (q.marks.any) {
    if (opts.marksOptional)
      reading.skip = q.marks.mark.data();
    else
      reading.order = q.marks.order.data();
  }

  // Reading starts at the first allowed start; a start anchor looks only at what was read.
  int32_t k = 0;
  while (k < v.n && v.rawPos(k) < firstStart) ++k;
  const int32_t firstK = k;
  bool sepBefore = false;
  for (; k < v.n; ++k) {
    if (k > firstK && isSep(v.ch[k - 1])) sepBefore = true;
    if (v.rawPos(k) > lastStart) break;
    // A start anchor fails at every later start once a separator has been passed.
    if (opts.anchorStart && sepBefore) break;
    // Most starts fail on the first character; test it here before the full attempt.
    if (literalFirst && v.ch[k] != firstUp && v.ch[k] != firstLo) continue;
    if (!opts.leadStar && k > 0 && !kStart[v.ch[k - 1]] && !v.tagAt(k)) continue;
    int32_t endIdx = 0;
    const bool found = q.marks.any ? tryAt<true>(v, k, up, lo, m, opts.trailStar, reading, endIdx)
                                   : tryAt<false>(v, k, up, lo, m, opts.trailStar, reading, endIdx);
    if (!found) continue;
    if (opts.anchorEnd && sepFrom(v, endIdx + 1)) continue;

    MatchItem item;
    item.wordIndex = word;
    item.start = v.rawPos(k);
    item.end = endIdx >= k ? v.rawPos(endIdx) : item.start - 1;
    item.sepAfter = endIdx + 1 < v.n && isSep(v.ch[endIdx + 1]);
    item.extStart = item.start;
    item.extEnd = item.end;
    if (extend) {
      int32_t es = k;
      if (opts.leadStar) {
        while (es > 0 && !kStart[v.ch[es - 1]] && !v.tagAt(es)) --es;
      }
      int32_t ee = endIdx;
      if (opts.trailStar) {
        while (ee + 1 < v.n && !kEnd[v.ch[ee + 1]] && !v.tagAt(ee + 1)) ++ee;
      }
      item.extStart = v.rawPos(es);
      item.extEnd = ee >= es ? v.rawPos(ee) : item.extStart - 1;
    }
    matches.items.push_back(item);
    matches.count = static_cast<int32_t>(matches.items.size());
    return true;
  }
  return false;
}

bool PatternMatcher::matchWord(std::string_view text, int word, int firstStart, int lastStart, bool extend) {
  if (currentRow < 0 || currentRow >= kMaxPatternRows) return false;
  const CompiledCell& q = rows_[static_cast<std::size_t>(currentRow)];
  if (word < 0 || word >= q.wordCount) return false;
  prepare(text);
  return findWord(viewFor(q.wordOpts[static_cast<std::size_t>(word)]), word, firstStart, lastStart, extend);
}

// A text without markup holds the letters of every plain word of a row it matches in their
// order (each in either case; in a row with marks, the text's marks between them skipped): most
// texts of a list fail this far cheaper test.
bool PatternMatcher::mayMatch(const CompiledCell& q, std::string_view text) const {
  const std::size_t n = text.size();
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const uint8_t* mark = q.marks.mark.data();
  for (std::size_t w = 0; w < q.plainWords.size(); ++w) {
    if (!q.plainWords[w]) continue;
    const std::string& up = q.marks.any ? q.upperBare[w] : q.upperWords[w];
    const std::string& lo = q.marks.any ? q.lowerBare[w] : q.lowerWords[w];
    const auto* u = reinterpret_cast<const unsigned char*>(up.data());
    const auto* l = reinterpret_cast<const unsigned char*>(lo.data());
    const std::size_t m = up.size();
    bool found = m == 0;
    if (!q.marks.any) {
      for (std::size_t i = 0; !found && i + m <= n; ++i) {
        std::size_t j = 0;
        while (j < m && (t[i + j] == u[j] || t[i + j] == l[j])) ++j;
        found = j == m;
      }
    } else {
      for (std::size_t i = 0; !found && i + m <= n; ++i) {
        if (t[i] != u[0] && t[i] != l[0]) continue;
        std::size_t j = 1;
        std::size_t k = i + 1;
        for (; j < m; ++j, ++k) {
          while (k < n && mark[t[k]]) ++k;
          if (k == n || (t[k] != u[j] && t[k] != l[j])) break;
        }
        found = j == m;
      }
    }
    if (!found) return false;
  }
  return true;
}

bool PatternMatcher::matchText(bool extend) { return matchText(subject, extend); }

bool PatternMatcher::matchText(std::string_view text, bool extend) {
  matches.items.clear();
  matches.count = 0;
  if (currentRow < 0 || currentRow >= kMaxPatternRows) return false;
  const CompiledCell& q = rows_[static_cast<std::size_t>(currentRow)];
  const auto length = static_cast<int32_t>(text.size());
  if (q.wordCount == 0 || length == 0 || length < q.literalCounts[0]) return false;
  if (mode == MatchMode::SingleWord && q.wordCount > 1) return false;
  prepare(text);
  if (!hasMarkup_ && !mayMatch(q, text)) return false;
  int32_t firstStart = 1;
  for (int32_t w = 0; w < q.wordCount; ++w) {
    const auto wi = static_cast<std::size_t>(w);
    const int32_t lastStart = length - q.literalCounts[wi] + 1;
    if (!findWord(viewFor(q.wordOpts[wi]), w, firstStart, lastStart, extend)) {
      matches.items.clear();
      matches.count = 0;
      return false;
    }
    if (mode == MatchMode::InOrder) {
      const MatchItem& found = matches.items.back();
      firstStart = std::max(found.end, found.start - 1) + 1;
    }
  }
  return true;
}

}  // namespace kov
