/*
 * Reads a translation stored as a word table plus a stream of 16-bit records. WI1 gives one length
 * byte per word, WI2 a 32-bit offset every kWordsPerCheckpoint words, and wgp the word bytes
 * joined together. init loads the three tables whole and opens the GD stream; later calls read the
 * stream in blocks through readRecords, which returns nothing while it is closed. In the stream a
 * marker record and a flags record open each verse, followed by word codes. gotoRef, setNextVerse
 * and readVerse move position_ and fill the verse text, while stepVerses and verseMarkers only
 * list markers around a position. TranslationSlotVerses maps slots 1..10 to readers.
 */
#include "texts/TranslationReader.h"
#include "core/RegularFile.h"

#include <QFileInfo>
#include <algorithm>

#include "core/FileLookup.h"
#include "core/Manifest.h"
#include "core/ProgramFolder.h"
#include "db/ReferencePositions.h"

namespace kov {

namespace {

char markOf(std::uint16_t flags) {
  // The low byte of a marker's flags record is the mark character; zero shows as a blank.
  const char c = static_cast<char>(flags & 0xFF);
  return c == 0 ? ' ' : c;
}

// The whole file, or false with what is wrong with it in `error`.
bool readWhole(const QString& path, QByteArray& out, QString& error) {
  QFile f(path);
  QString why;
  if (!openForReading(f, &why)) {
    error = path + QStringLiteral(" - ") + why;
    return false;
  }
  out = f.readAll();
  // The content read is compared against the manifest, and any mismatch text becomes the error.
  if (const QString changed = manifestMismatch(path, out); !changed.isEmpty()) {
    error = path + QStringLiteral(" - ") + changed;
    return false;
  }
  return true;
}

bool inSet(unsigned char c, const char* set) {
  for (const char* p = set; *p; ++p)
    if (static_cast<unsigned char>(*p) == c) return true;
  return false;
}

constexpr unsigned char kAcute = 0xB4;

}  // namespace

bool TranslationReader::isPunctuation(unsigned char c) {
  // The acute byte counts as punctuation and as closing, but not as opening.
  return inSet(c, "!'(),-.:;<>?[]`\"") || c == kAcute;
}
bool TranslationReader::isClosing(unsigned char c) { return inSet(c, "!'),-.:;>?]\"") || c == kAcute; }
bool TranslationReader::isOpening(unsigned char c) { return inSet(c, "'(-<[~\"`"); }

TranslationReader::TranslationReader(int trnIndex) : trnIndex_(trnIndex) {}

TranslationReader::~TranslationReader() = default;

void TranslationReader::setDir(const QString& dir) { dir_ = withTrailingSlash(dir); }

bool TranslationReader::init() {
  error_.clear();
  // File names are found without regard to case.
  const QString wi1 = findNoCase(dir_, name_ + QStringLiteral(".WI1"));
  const QString wi2 = findNoCase(dir_, name_ + QStringLiteral(".WI2"));
  const QString wgp = findNoCase(dir_, name_ + QStringLiteral(".wgp"));
  if (!QFileInfo::exists(wi1) || !QFileInfo::exists(wi2) || !QFileInfo::exists(wgp)) {
    error_ = dir_ + name_ + QStringLiteral(": word table files missing");
    return false;
  }
  QByteArray a, b, c;
  if (!readWhole(wi1, a, error_) || !readWhole(wi2, b, error_) || !readWhole(wgp, c, error_)) return false;
  // Re-init closes an open stream first, so the toggle below opens rather than closes.
  if (gd_.isOpen()) toggleOpen();
  gd_.setFileName(findNoCase(dir_, name_ + QStringLiteral(".GD")));
  toggleOpen();
  if (!gd_.isOpen()) {
    // This second open only serves to get the reason text for the error.
    QFile probe(gd_.fileName());
    QString why;
    openForReading(probe, &why);
    error_ = gd_.fileName() + QStringLiteral(" - ") + why;
    return false;
  }
  // The stream is read in blocks as verses are shown; its manifest entry is checked here, once.
  if (const QString changed = manifestMismatchOfFile(gd_.fileName()); !changed.isEmpty()) {
    toggleOpen();
    error_ = gd_.fileName() + QStringLiteral(" - ") + changed;
    return false;
  }

  // wi1_ keeps at most kMaxWords lengths. wi2_ stops at kMaxCheckpoints or at a trailing fragment
  // shorter than 4 bytes.
  wi1_.assign(a.begin(), a.begin() + std::min<qsizetype>(a.size(), kMaxWords));
  wi2_.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
  for (qsizetype i = 0; i + 4 <= b.size() && wi2_.size() < std::size_t(kMaxCheckpoints); i += 4)
    wi2_.push_back(static_cast<std::int32_t>(std::uint32_t(p[i]) | std::uint32_t(p[i + 1]) << 8 |
                                             std::uint32_t(p[i + 2]) << 16 | std::uint32_t(p[i + 3]) << 24));
  wgp_.assign(c.constData(), std::size_t(c.size()));

  sizes_ = {a.size(), b.size(), c.size(), gd_.size()};
  // Each record is 2 bytes, so an odd trailing byte is ignored; the count is capped at INT32_MAX.
  records_ = static_cast<std::int32_t>(std::min<qint64>(gd_.size() / 2, INT32_MAX));
  lastRecord_ = records_ - 1;
  // No index reaches beyond the sentinel position; a damaged file claiming more would only make
  // every hit map that much larger.
  raiseMaxStreamPos(std::min(lastRecord_, ReferencePositions::kSentinelPosition));
  // An empty stream leaves header_ at 0.
  header_ = records_ > 0 ? recordAt(0) : 0;
  position_ = 0;
  buildPunctWords();
  return true;
}

void TranslationReader::toggleOpen() {
  if (gd_.isOpen()) {
    gd_.close();
    if (trace_) trace_(QStringLiteral("close %1").arg(trnIndex_));
  } else {
    openForReading(gd_);
    if (trace_) trace_(QStringLiteral("open %1").arg(trnIndex_));
  }
}

std::int32_t TranslationReader::wordOffset(int n) const {
  if (n < 0 || n >= wordCount()) return 0;
  // Word n starts at checkpoint n/K plus the lengths of the words from K*(n/K) up to n-1, with K
  // the words per checkpoint. The result is 1-based into wgp_, and 0 means no usable offset.
  const auto k = std::size_t(n / kWordsPerCheckpoint);
  if (k >= wi2_.size()) return 0;
  std::int64_t off = wi2_[k];
  for (int i = int(k) * kWordsPerCheckpoint; i < n; ++i) off += wi1_[std::size_t(i)];
  return off < 1 || off > INT32_MAX ? 0 : static_cast<std::int32_t>(off);
}

std::string TranslationReader::getWord(int n) const {
  if (n < 0 || n >= wordCount()) return {};
  const std::int32_t off = wordOffset(n);
  const std::size_t len = wi1_[std::size_t(n)];
  if (len == 0) return {};
  // Because the offset is 1-based the substring starts at off-1. Anything out of range counts as a
  // bad code and yields an empty word.
  if (off < 1 || std::size_t(off) - 1 + len > wgp_.size()) {
    ++badCodes_;
    return {};
  }
  return wgp_.substr(std::size_t(off) - 1, len);
}

int TranslationReader::readRecords(std::int32_t from, int count, std::vector<std::uint16_t>& out) {
  out.clear();
  if (!gd_.isOpen() || from < 0 || from >= records_ || count <= 0) return 0;
  // The count is clamped to the records left. A short read leaves fewer values, and out always
  // holds exactly the number returned.
  const int n = static_cast<int>(std::min<std::int64_t>(count, std::int64_t(records_) - from));
  QByteArray raw(qsizetype(n) * 2, Qt::Uninitialized);
  if (!gd_.seek(qint64(from) * 2)) return 0;
  const qint64 got = gd_.read(raw.data(), raw.size());
  if (got <= 0) return 0;
  const int m = static_cast<int>(got / 2);
  out.resize(std::size_t(m));
  const auto* p = reinterpret_cast<const unsigned char*>(raw.constData());
  for (int i = 0; i < m; ++i)
    out[std::size_t(i)] = static_cast<std::uint16_t>(p[2 * i] | (p[2 * i + 1] << 8));
  return m;
}

std::uint16_t TranslationReader::recordAt(std::int32_t pos) {
  std::vector<std::uint16_t> one;
  // 0 comes back both for a record that is 0 and for a failed read.
  return readRecords(pos, 1, one) == 1 ? one[0] : 0;
}

void TranslationReader::buildPunctWords() {
  punctWords_.clear();
  // Word 0 is never checked.
  for (int n = 1; n < wordCount(); ++n) {
    const std::string w = getWord(n);
    unsigned char tested;
    // A one-byte word is tested on that byte. A two-byte word is tested on its second byte when
    // the first is a blank, otherwise on its first; longer words are never punctuation words.
    if (w.size() == 1)
      tested = static_cast<unsigned char>(w[0]);
    else if (w.size() == 2)
      tested = static_cast<unsigned char>(w[0] == ' ' ? w[1] : w[0]);
    else
      continue;
    if (!isPunctuation(tested)) continue;
    if (punctWords_.size() >= std::size_t(kMaxPunctWords))
      throw TextRangeError("more than 51 punctuation words in the word table");
    punctWords_.push_back(n);
  }
}

void TranslationReader::setNextVerse(std::int16_t v) {
  nextVerse_ = v;
  // Scans forward from position_, kSeekBlock records at a time, for a marker of verse v and stops
  // on it. A short block means the stream ended, and position_ is then left past the last record
  // read.
  if (position_ < 0) position_ = 0;
  while (true) {
    const int n = readRecords(position_, kSeekBlock, buf_);
    for (int i = 0; i < n; ++i) {
      if (isMarker(buf_[std::size_t(i)]) && verseOf(buf_[std::size_t(i)]) == v) {
        position_ += i;
        return;
      }
    }
    position_ += n;
    if (n < kSeekBlock) return;
  }
}

bool TranslationReader::gotoRef() {
  prevRef = curRef;
  verseExist_ = false;
  if (!calc_) return false;
  calc_->setBookCode(curRef.bookCode);
  if (!calc_->found()) return false;
  verseExist_ = true;
  calc_->setChapter(curRef.chapter);
  // calc_ gives the chapter's start; the forward search then looks for the verse. A verse absent
  // there leaves position_ at the stream's end.
  position_ = calc_->position();
  setNextVerse(curRef.verse);
  return true;
}

bool TranslationReader::readVerse() {
  verseText_.clear();
  hitPositions_.clear();
  verseExist_ = false;
  // A position at or past the last record yields false with verseExist_ cleared.
  if (!gd_.isOpen() || position_ < 0 || position_ >= lastRecord_) return false;

  verseExist_ = true;
  wordsLen_ = 0;
  wordsText_.clear();
  wordLens_.clear();
  // One record beyond the verse's limit so the next marker's flags word is at hand.
  const int n = readRecords(position_, kVerseBlock + 1, buf_);
  const int limit = std::min(n, kVerseBlock);
  prevRef = curRef;
  // The verse comes from the record at position_, which is expected to be a marker.
  lastVerse_ = n > 0 ? verseOf(buf_[0]) : -1;
  prevRef.verse = lastVerse_;

  // i starts at 2 to step over the marker and its flags record.
  int i = 2;
  for (; i < limit && !isMarker(buf_[std::size_t(i)]); ++i) {
    const std::uint16_t c = buf_[std::size_t(i)];
    // Layout codes give neither text nor a length entry.
    if (c >= kLayoutCode) continue;
    std::string word;
    if (c < wordCount()) {
      word = getWord(c);
    } else {
      ++badCodes_;  // names no word: shown empty
    }
    const std::int32_t at = position_ + i;
    // A hit word is wrapped in '@' on both sides and its stream position recorded.
    if (hits_ && hits_->isHit(trnIndex_, at)) {
      if (hitPositions_.size() >= std::size_t(kMaxHits))
        throw TextRangeError("more than 101 hits in one verse");
      word.insert(0, 1, '@');
      word += '@';
      hitPositions_.push_back(at);
    }
    wordLens_.push_back(static_cast<std::uint16_t>(word.size()));
    wordsLen_ += static_cast<std::uint32_t>(word.size());
    wordsText_ += word;
  }
  // A verse without words gets placeholder text, so later code always has at least one word.
  if (wordsLen_ == 0) {
    wordsText_ = "error empty string";
    wordLens_.assign(1, static_cast<std::uint16_t>(wordsText_.size()));
  }
  const bool metMarker = i < limit;
  const std::int16_t v = metMarker ? verseOf(buf_[std::size_t(i)]) : 0;
  // With verse 0 or no record read, the call returns true without moving position_ or building the
  // verse text.
  if (lastVerse_ <= 0) return true;

  curRef.verse = v;
  nextVerse_ = v;
  // position_ moves to the next marker, or past the block when none was met.
  position_ += i;
  if (metMarker) {
    // The flags record after the next marker is checked. A new-book or new-chapter flag makes
    // calc_ look up that position, so curRef names the verse that follows.
    const std::uint16_t flags = i + 1 < n ? buf_[std::size_t(i + 1)] : std::uint16_t(0);
    if ((flags & (kNewBookFlag | kNewChapterFlag)) && calc_) {
      calc_->setPosition(position_);
      if (calc_->found()) {
        curRef.bookCode = calc_->bookCode();
        curRef.bookAbbrev = calc_->bookAbbrev();
        curRef.bookNr = static_cast<std::uint8_t>(calc_->bookNumber());
        curRef.chapter = static_cast<std::uint8_t>(calc_->chapter());
      }
    }
  }
  buildVerseText();
  return false;
}

// Words join with one blank except before a closing mark or after an opening one. "Lord", ",",
// "(", "he" gives "Lord, (he". A hit word starts and ends with '@', so it always gets blanks.
void TranslationReader::buildVerseText() {
  verseText_.clear();
  verseText_.reserve(wordsText_.size() + wordLens_.size());
  std::size_t at = 0;
  for (std::size_t w = 0; w < wordLens_.size(); ++w) {
    const std::size_t len = wordLens_[w];
    verseText_.append(wordsText_, at, len);
    const std::size_t next = at + len;
    if (w + 1 < wordLens_.size()) {
      const std::size_t nextLen = wordLens_[w + 1];
      const bool closing = nextLen > 0 && isClosing(static_cast<unsigned char>(wordsText_[next]));
      const bool opening = len > 0 && isOpening(static_cast<unsigned char>(wordsText_[next - 1]));
      if (!closing && !opening) verseText_ += ' ';
    }
    at = next;
  }
}

void TranslationReader::findVerseStart() {
  if (position_ < 0) return;
  // The window is the kStartBlock records ending at position_; the search walks back to the
  // nearest marker at or before it.
  const std::int32_t s = std::max<std::int32_t>(0, position_ + 1 - kStartBlock);
  const int n = readRecords(s, kStartBlock, buf_);
  if (n == 0) return;
  int idx = std::min<int>(position_ - s, n - 1);
  // When position_ sits at the window's first record, nothing changes.
  if (idx < 1) return;
  while (!isMarker(buf_[std::size_t(idx)]) && idx > 0) --idx;
  nextVerse_ = verseOf(buf_[std::size_t(idx)]);
  position_ = s + idx;
}

VerseStep TranslationReader::stepVerses(std::int32_t position, int count, bool clampAtEnd) {
  VerseStep result{position, -1, ' '};
  if (count == 0 || lastRecord_ < 1) return result;
  // Going forward the window is pulled back so it still fits before the stream's end; going back
  // it ends just past position. It never starts before record 1.
  std::int32_t start =
      count > 0 ? std::min(position, lastRecord_ - (kSeekBlock - 1)) : position - (kSeekBlock - 2);
  start = std::max<std::int32_t>(start, 1);
  // One record more than the window so a marker at its end still has its flags word.
  std::vector<std::uint16_t> win;
  const int n = readRecords(start, kSeekBlock + 1, win);
  const int len = std::min(n, kSeekBlock);
  int i = position - start;
  // A position outside the window returns it unchanged with verse -1.
  if (i < 0 || i >= len) return result;
  int dir = count > 0 ? 1 : -1;
  bool first = true;
  while (true) {
    const std::uint16_t code = win[std::size_t(i)];
    // The starting record is skipped even when it is a marker, so one step from a marker reaches
    // the next one.
    if (!first && isMarker(code)) {
      result.position = start + i;
      result.verse = verseOf(code);
      result.mark = i + 1 < n ? markOf(win[std::size_t(i + 1)]) : ' ';
      count -= dir;
      if (count == 0) break;
    }
    first = false;
    // At the last record, clampAtEnd puts the result there. Otherwise the direction turns and
    // count becomes -1, so the first marker met going back ends the walk.
    if (dir > 0 && start + i >= lastRecord_) {
      if (clampAtEnd) {
        result.position = lastRecord_;
        break;
      }
      dir = -1;
      count = -1;
    } else if (dir < 0 && i == 0) {
      break;
    }
    i += dir;
    // At the window's edge the walk stops, and the last marker found is the result.
    if (i < 0 || i >= len) break;
  }
  return result;
}

std::vector<VerseStep> TranslationReader::verseMarkers(std::int32_t position, int count) {
  std::vector<VerseStep> found;
  std::vector<std::uint16_t> block;
  // Collects up to count markers that lie before lastRecord_, reading forward block by block.
  while (int(found.size()) < count && position >= 0 && position < lastRecord_) {
    // One record more than the block so a marker at its end still has its flags word.
    const int n = readRecords(position, kSeekBlock + 1, block);
    const int len = std::min(n, kSeekBlock);
    if (len <= 0) break;
    for (int i = 0; i < len && int(found.size()) < count; ++i) {
      const std::uint16_t code = block[std::size_t(i)];
      if (isMarker(code) && position + i < lastRecord_)
        found.push_back({position + i, verseOf(code), i + 1 < n ? markOf(block[std::size_t(i + 1)]) : ' '});
    }
    position += len;
  }
  return found;
}

// ---- slots for the reference operations ------------------------------------------

void TranslationSlotVerses::setReader(int slot, TranslationReader* reader) {
  // Only slots 1..10 are stored; other slots are ignored.
  if (slot >= 1 && slot <= 10) readers_[slot] = reader;
}

TranslationReader* TranslationSlotVerses::reader(int slot) const {
  return slot >= 1 && slot <= 10 ? readers_[slot] : nullptr;
}

std::int32_t TranslationSlotVerses::goToVerse(int slot, std::int32_t chapterStart, int verse) {
  TranslationReader* r = reader(slot);
  // The verse must fit in 16 bits; otherwise -1 is returned.
  if (!r || verse < -32768 || verse > 32767) return -1;
  r->setPosition(chapterStart);
  r->setNextVerse(static_cast<std::int16_t>(verse));
  return r->position();
}

std::int16_t TranslationSlotVerses::verseAt(int slot, std::int32_t position) {
  TranslationReader* r = reader(slot);
  if (!r) return -1;
  r->setPosition(position);
  // This moves the reader's position back to the marker that starts the verse.
  r->findVerseStart();
  return r->nextVerse();
}

}  // namespace kov
