#pragma once
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/References.h"
#include "db/StreamLimits.h"
#include "db/VerseRef.h"
#include "db/VerseStep.h"

namespace kov {

class ReferencePositions;

// A fixed table of the data model overflowed; the current operation ends here.
class TextRangeError : public std::range_error {
 public:
  using std::range_error::range_error;
};

// Which translation words the current search results mark (the search engine provides
// it). True only while results are shown, the last search ran over `slot`, and its hit
// map holds `position`.
class TranslationHits {
 public:
  virtual ~TranslationHits() = default;
  virtual bool isHit(int slot, std::int32_t position) const = 0;
};

// Reader of one translation: the word table in memory, the code stream (".GD") read in
// blocks. One per translation slot; every reader sets curRef and calls gotoRef first.
class TranslationReader {
 public:
  static constexpr int kMaxWords = 64001;  // word numbers 0..64000
  static constexpr int kMaxCheckpoints = 641;
  static constexpr int kSeekBlock = 2048;
  static constexpr int kVerseBlock = 1024;
  static constexpr int kStartBlock = 100;
  static constexpr int kMaxHits = 101;
  static constexpr int kMaxPunctWords = 51;
  static constexpr std::uint16_t kLayoutCode = 64000;
  static constexpr std::uint16_t kMarkerCode = 65000;
  // The word table keeps the offset of every hundredth word's text.
  static constexpr int kWordsPerCheckpoint = 100;
  // A code of the code stream: a verse marker (the verse number above kMarkerCode) or a word.
  static bool isMarker(std::uint16_t code) { return code >= kMarkerCode; }
  // The verse of a marker; -1 for a word.
  static std::int16_t verseOf(std::uint16_t code) {
    return isMarker(code) ? static_cast<std::int16_t>(code - kMarkerCode) : -1;
  }
  static constexpr std::uint16_t kNewBookFlag = 1u << 14;
  static constexpr std::uint16_t kNewChapterFlag = 1u << 13;

  explicit TranslationReader(int trnIndex = 1);
  ~TranslationReader();
  TranslationReader(const TranslationReader&) = delete;
  TranslationReader& operator=(const TranslationReader&) = delete;

  const QString& name() const { return name_; }
  void setName(const QString& name) { name_ = name; }
  const QString& dir() const { return dir_; }
  void setDir(const QString& dir);
  int trnIndex() const { return trnIndex_; }

  // The translation's verse index (not owned); gotoRef and book changes use it.
  void setPositionCalculator(ReferencePositions* calc) { calc_ = calc; }
  ReferencePositions* positionCalculator() const { return calc_; }
  // The search's hit test (not owned); without one no word is marked.
  void setHits(const TranslationHits* hits) { hits_ = hits; }
  // Receives the "open n"/"close n" lines of the trace log.
  void setTraceLog(std::function<void(const QString&)> log) { trace_ = std::move(log); }

  // Loads the word table and opens the code stream. False, loading nothing, unless
  // .WI1, .WI2 and .wgp exist; false with error() set when .GD cannot be opened.
  bool init();
  const QString& error() const { return error_; }
  bool isOpen() const { return gd_.isOpen(); }
  void toggleOpen();

  int wordCount() const { return static_cast<int>(wi1_.size()); }
  // The word table as read, for checks of its consistency.
  const std::vector<std::uint8_t>& wordLengths() const { return wi1_; }
  const std::vector<std::int32_t>& checkpoints() const { return wi2_; }
  // The sizes of the files at the last successful init, in bytes (the tables above may hold less).
  struct FileSizes {
    qint64 wi1 = 0, wi2 = 0, wgp = 0, gd = 0;
  };
  const FileSizes& fileSizes() const { return sizes_; }
  std::int32_t lastRecord() const { return lastRecord_; }
  std::uint16_t headerWord() const { return header_; }
  // Text of word n; empty for numbers outside the table or a damaged table.
  std::string getWord(int n) const;
  // 1-based character position of word n in the .wgp text (0 when it has none).
  std::int32_t wordOffset(int n) const;

  // Reads up to `count` records from `from`; fewer at the end of the stream.
  int readRecords(std::int32_t from, int count, std::vector<std::uint16_t>& out);

  bool gotoRef();
  // Reads the verse at Position and moves to the next one. True at the end of the text.
  bool readVerse();
  void findVerseStart();
  VerseStep stepVerses(std::int32_t position, int count, bool clampAtEnd);
  // The verse markers from `position` on, at most `count` of them (a chapter's verses).
  std::vector<VerseStep> verseMarkers(std::int32_t position, int count);

  std::int32_t position() const { return position_; }
  void setPosition(std::int32_t p) { position_ = p; }
  std::int16_t nextVerse() const { return nextVerse_; }
  // Seeks forward from Position to the marker of verse v.
  void setNextVerse(std::int16_t v);
  std::int16_t lastverse() const { return lastVerse_; }
  bool verseExist() const { return verseExist_; }

  VerseRef curRef;
  VerseRef prevRef;

  const std::string& verseText() const { return verseText_; }
  std::uint16_t verseTextLen() const { return static_cast<std::uint16_t>(verseText_.size()); }
  const std::string& wordsText() const { return wordsText_; }
  // Lengths of the words of wordsText in order (marks included).
  const std::vector<std::uint16_t>& wordLens() const { return wordLens_; }
  std::uint32_t wordsLen() const { return wordsLen_; }
  const std::vector<std::int32_t>& hitPositions() const { return hitPositions_; }
  int hitCount() const { return static_cast<int>(hitPositions_.size()); }
  const std::vector<int>& punctWords() const { return punctWords_; }
  int punctLast() const { return static_cast<int>(punctWords_.size()) - 1; }
  // Codes naming no word (N..63999) met while reading, and word lookups that fell
  // outside a damaged table.
  int badCodes() const { return badCodes_; }

  static bool isPunctuation(unsigned char c);
  static bool isClosing(unsigned char c);
  static bool isOpening(unsigned char c);

 private:
  std::uint16_t recordAt(std::int32_t pos);
  void buildPunctWords();
  void buildVerseText();

  int trnIndex_;
  QString name_, dir_, error_;
  ReferencePositions* calc_ = nullptr;
  const TranslationHits* hits_ = nullptr;
  std::function<void(const QString&)> trace_;

  std::vector<std::uint8_t> wi1_;
  std::vector<std::int32_t> wi2_;
  std::string wgp_;
  QFile gd_;
  FileSizes sizes_;
  std::int32_t records_ = 0;
  std::int32_t lastRecord_ = -1;
  std::uint16_t header_ = 0;

  std::int32_t position_ = 0;
  std::int16_t nextVerse_ = 0;
  std::int16_t lastVerse_ = 0;
  bool verseExist_ = false;

  std::vector<std::uint16_t> buf_;
  std::string wordsText_;
  std::vector<std::uint16_t> wordLens_;
  std::uint32_t wordsLen_ = 0;
  std::string verseText_;
  std::vector<std::int32_t> hitPositions_;
  std::vector<int> punctWords_;
  mutable int badCodes_ = 0;
};

// Serves References' translation slots 1..10 from their readers (not owned).
class TranslationSlotVerses : public TranslationVerses {
 public:
  void setReader(int slot, TranslationReader* reader);
  std::int32_t goToVerse(int slot, std::int32_t chapterStart, int verse) override;
  std::int16_t verseAt(int slot, std::int32_t position) override;

 private:
  TranslationReader* reader(int slot) const;
  TranslationReader* readers_[11] = {};
};

}  // namespace kov
