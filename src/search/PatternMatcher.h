#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

// Limits of a compiled row. Exceeding one in Compile throws SearchRangeError.
constexpr int kMaxPatternWords = 50;
constexpr int kMaxPatternWordLen = 640;
constexpr int kMaxPatternRows = 20;

// Flags of one pattern word.
struct WordOptions {
  bool leadStar = false;   // may start inside a word of the text
  bool trailStar = false;  // may end inside a word of the text
  bool caseSens = false;
  bool hasTags = false;        // holds '<' or '>': the word sees markup and entities literally
  bool anchorStart = false;    // no separator may stand before the occurrence
  bool anchorEnd = false;      // no separator may stand after the occurrence
  int8_t digit = -1;           // the \0..\9 mark; kept for callers, the matcher ignores it
  bool marksOptional = false;  // typed without combining marks: the text's marks are skipped
};

// The combining marks of a row's letter code (accents, breathings, points, as its character table
// maps them). A pattern word typed without any of them matches a word whatever marks it carries
// (a student types "λογος" for λόγος); one typed with marks matches them exactly, in whatever
// order the marks of one letter stand on either side (a keyboard types a vowel before a dagesh,
// the source the other way round).
struct MarkTable {
  std::array<uint8_t, 256> mark{};   // 1 for a combining mark
  std::array<uint8_t, 256> order{};  // its canonical combining class; 0 for none (fixed place)
  bool any = false;
};

// How matchText places the words of a row in the text.
enum class MatchMode : int32_t {
  AnyOrder = 0,    // every word somewhere in the text
  InOrder = 1,     // each word after the one before it
  SingleWord = 2,  // rows of more than one word never match
};

// Scratch form of a word while a cell is parsed.
struct ParsedWord {
  std::string text;
  WordOptions opts;
};

// The compiled words of one cell. In the word texts '*' is an inner wildcard (any run of
// characters inside one word of the text) and '#' one letter (anything but a separator or a
// word-end character); every other character is literal.
struct CompiledCell {
  std::vector<std::string> upperWords;  // ASCII letters folded up (as written with caseSens)
  std::vector<std::string> lowerWords;  // ASCII letters folded down (as written with caseSens)
  std::vector<WordOptions> wordOpts;
  std::vector<int32_t> wordLens;       // characters kept per word
  std::vector<int32_t> literalCounts;  // characters other than '*', '<' and '>' per word
  std::vector<uint8_t> plainWords;     // 1 for a word of literal characters only (no '*', '#' or tag)
  // The letters of each plain word without its marks: every match holds them in this order, marks
  // between them skipped, which mayMatch tests first.
  std::vector<std::string> upperBare;
  std::vector<std::string> lowerBare;
  MarkTable marks;  // the row's, as given to compile
  int32_t wordCount = 0;
};

// One found pattern word. Positions are 1-based character positions in the matched text
// (markup included); End < Start for a word that is only a star.
struct MatchItem {
  int32_t start = 0;
  int32_t end = 0;
  int32_t extStart = 0;   // widened to the whole word of the text with `extend`, else Start
  int32_t extEnd = 0;     // likewise, else End
  bool sepAfter = false;  // the character read after the occurrence is a separator
  int32_t wordIndex = 0;  // index of the pattern word in its row
};

// The items of the last successful matchText (one per pattern word, in word order).
struct WordMatch {
  std::vector<MatchItem> items;
  int32_t count = 0;
};

// A translation word without its bold and italic switch bytes (2 and 25), which are not text.
// Returns word itself when it holds none, else a view of scratch (reused between calls).
std::string_view dropSwitchBytes(std::string_view word, std::string& scratch);

// The pattern matcher. One instance belongs to the search engine (another to any caller that
// filters on its own); it is not shared between threads.
//
// Engine use, per query column:
//   for each row r with a pattern: matcher.caseSens = query.caseSens;
//                                  matcher.mode = MatchMode::AnyOrder;
//                                  matcher.compile(r, query.cells[col][r].text);
//   for each entry/rendering:      matcher.currentRow = r; if (matcher.matchText(text, false)) ...
//   translation words:             matcher.matchText(dropSwitchBytes(word, scratch), false)
// Highlighting (results, concordant view) calls matchText(text, true) and reads the Ext*
// spans of Matches. Compile does all parsing and case folding; matchText allocates nothing
// once its scratch buffers have grown to the longest text seen.
class PatternMatcher {
 public:
  PatternMatcher();

  // Set before Compile / matchText.
  int32_t currentRow = 0;        // the row Compile fills and matchText matches (0..19)
  bool caseSens = false;  // taken into the words by Compile
  MatchMode mode = MatchMode::AnyOrder;
  std::string pattern;  // the cell text Compile parses
  MarkTable marks;      // the combining marks of the row Compile fills (none: every byte literal)
  std::string subject;  // the text matchText(extend) matches

  WordMatch matches;  // items of the last call; emptied when a row fails

  // Parses Pattern into row `row` with caseSens and marks (also sets currentRow); each run of
  // reorderable marks is put in canonical order. An empty cell compiles to no
  // words, and such a row never matches. Throws SearchRangeError for a row outside 0..19, more
  // than 50 words or a word above 640 characters; the row is then left empty.
  void compile(int row);
  void compile(int row, std::string_view text);

  // Matches row currentRow against Subject (or against text, which is not copied) under Mode.
  // With extend the items of star words are widened to whole words of the text.
  bool matchText(bool extend);
  bool matchText(std::string_view text, bool extend);

  // Searches one word of row currentRow in text, starting at a 1-based position from firstStart to
  // lastStart; on success appends its item to Matches. Anchors are checked as part of the
  // search, so a later occurrence can satisfy an end anchor.
  bool matchWord(std::string_view text, int word, int firstStart, int lastStart, bool extend);

  const CompiledCell& compiled(int row) const { return rows_.at(static_cast<std::size_t>(row)); }

 private:
  // The text as a word sees it: the visible characters and, per character, its 1-based
  // position in the text and whether a boundary tag ("<s>", "</s>") stands before it.
  // Identity views leave pos/tagBefore empty.
  struct View {
    const unsigned char* ch = nullptr;
    const int32_t* pos = nullptr;
    const uint8_t* tagBefore = nullptr;  // n + 1 entries when set
    int32_t n = 0;

    int32_t rawPos(int32_t k) const { return pos ? pos[k] : k + 1; }
    bool tagAt(int32_t k) const { return tagBefore != nullptr && tagBefore[k] != 0; }
  };

  static bool sepFrom(const View& v, int32_t k);  // a separator at index k or later
  // For a text without markup only.
  bool mayMatch(const CompiledCell& q, std::string_view text) const;
  void prepare(std::string_view text);
  void buildVisibleView(const unsigned char* bytes, int32_t n);
  const View& viewFor(const WordOptions& opts);
  bool findWord(const View& v, int word, int firstStart, int lastStart, bool extend);

  std::array<CompiledCell, kMaxPatternRows> rows_;
  std::string_view text_;
  bool hasMarkup_ = false;
  bool rawBuilt_ = false;
  View visible_;
  View raw_;
  std::vector<unsigned char> visChars_;
  std::vector<int32_t> visPos_;
  std::vector<uint8_t> visTag_;
};

}  // namespace kov
