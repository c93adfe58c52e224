/*
 * Holds the links of each verse in two pairs of flat arrays. rangeStarts_ and wordStarts_ hold
 * verseCount+1 offsets, and verse v's entries lie between starts[v] and starts[v+1] of ranges_ or
 * words_. Every single insertion and removal goes through insertEntry or eraseEntry, which shift
 * all later starts to keep the arrays consistent. addRange appends a range to its verse's block,
 * then mergeNeighbours joins same-tag ranges that one blank separates; linkText first finds the
 * word with wordAround. toBytes and fromBytes move the arrays to and from chunks, and load adds
 * the file and verse-count checks.
 */
#include "texts/TranslationLinks.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/Manifest.h"
#include "db/ChunkHeader.h"
#include "db/DayCount.h"

namespace kov {

namespace {

// Letters and digits of the 8-bit texts: ASCII and the Latin-1 letters (not x and the division sign).
bool isWordChar(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // Bytes 0x80..0xBF, blanks and punctuation all end a word.
  return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

// Index of the character before `i` that is not inside markup, or -1.
int stepLeft(std::string_view t, int i) {
  // On '>' the inner loop walks back to the matching '<', and the for's --i then steps past it.
  // For "ab<i>c", stepping left from 'c' (index 5) gives 'b' (index 1).
  for (--i; i >= 0; --i) {
    if (t[std::size_t(i)] != '>') return i;
    while (i >= 0 && t[std::size_t(i)] != '<') --i;  // over the tag, "<" included by the loop
  }
  return -1;
}

int stepRight(std::string_view t, int i) {
  const int n = int(t.size());
  // Mirrors stepLeft: a '<' is skipped through its '>'. When the text ends, even inside unclosed
  // markup, n is returned.
  for (++i; i < n; ++i) {
    if (t[std::size_t(i)] != '<') return i;
    while (i < n && t[std::size_t(i)] != '>') ++i;
  }
  return n;
}

void putStarts(QByteArray& out, int16_t tag, const std::vector<int32_t>& starts) {
  QByteArray payload;
  // One 4-byte record per start, in verse order.
  for (int32_t s : starts) le::putI32(payload, s);
  appendChunk(out, {tag, ChunkHeader::kPlain, int32_t(starts.size()), 4}, payload);
}

// A start table must open at 0, never fall, and close at the entry count.
bool readStarts(const QByteArray& p, int count, std::vector<int32_t>& starts, qsizetype entries) {
  starts.resize(std::size_t(count));
  // Each start is read from offset 4*i of the payload.
  for (int i = 0; i < count; ++i) starts[std::size_t(i)] = le::i32(p.constData() + 4 * i);
  // For 5 entries, 0,2,2,5 passes, since equal starts mean an empty verse. 0,3,2,5 fails on order,
  // and 0,2,4 fails on its last value.
  if (starts.empty() || starts.front() != 0 || starts.back() != entries) return false;
  return std::is_sorted(starts.begin(), starts.end());
}

}  // namespace

std::optional<LinkRange> wordAround(std::string_view text, int charPos) {
  // charPos is 1-based, so i is the 0-based index of the character it names.
  int i = charPos - 1;
  if (i < 0 || i >= int(text.size()) || !isWordChar(static_cast<unsigned char>(text[std::size_t(i)])))
    return std::nullopt;
  // A position inside markup is not on a word.
  const auto lt = text.rfind('<', std::size_t(i)), gt = text.rfind('>', std::size_t(i));
  // A '<' after the last '>' before i means i lies inside a tag.
  if (lt != std::string_view::npos && (gt == std::string_view::npos || gt < lt)) return std::nullopt;
  // For "the <b>Lord</b> is" and charPos 9 ('o'), the walk left stops at 'L' after stepping over
  // "<b>", and the walk right stops at 'd' before "</b>". The result is start 8, length 4. Markup
  // in the middle of a word stays within the range's length.
  int first = i, last = i;
  for (int j = stepLeft(text, i); j >= 0 && isWordChar(static_cast<unsigned char>(text[std::size_t(j)]));
       j = stepLeft(text, j))
    first = j;
  for (int j = stepRight(text, i);
       j < int(text.size()) && isWordChar(static_cast<unsigned char>(text[std::size_t(j)])); j = stepRight(text, j))
    last = j;
  // Converted back to 1-based; the tag is left 0 for the caller to set.
  return LinkRange{0, int16_t(first + 1), int16_t(last - first + 1)};
}

void TranslationLinks::init(int verseCount) {
  // Every verse starts empty. A negative count gives a single start, which means zero verses.
  const std::size_t n = std::size_t(std::max(0, verseCount)) + 1;
  rangeStarts_.assign(n, 0);
  wordStarts_.assign(n, 0);
  ranges_.clear();
  words_.clear();
}

std::span<const LinkRange> TranslationLinks::ranges(int verse) const {
  if (!validVerse(verse)) return {};
  const auto v = std::size_t(verse);
  // The subspan comes from two adjacent starts. It stays valid because readStarts, insertEntry and
  // eraseEntry keep the starts sorted and ending at the entry count.
  return std::span<const LinkRange>(ranges_).subspan(std::size_t(rangeStarts_[v]),
                                                      std::size_t(rangeStarts_[v + 1] - rangeStarts_[v]));
}

std::span<const WordLink> TranslationLinks::wordLinks(int verse) const {
  if (!validVerse(verse)) return {};
  const auto v = std::size_t(verse);
  return std::span<const WordLink>(words_).subspan(std::size_t(wordStarts_[v]),
                                                    std::size_t(wordStarts_[v + 1] - wordStarts_[v]));
}

bool TranslationLinks::hasTag(int verse, int16_t tag) const {
  const auto r = ranges(verse);
  const auto w = wordLinks(verse);
  return std::any_of(r.begin(), r.end(), [&](const LinkRange& e) { return e.tag == tag; }) ||
         std::any_of(w.begin(), w.end(), [&](const WordLink& e) { return e.tag == tag; });
}

int16_t TranslationLinks::newTag(int verse) const {
  if (!validVerse(verse)) return kNoTag;
  // Scanning from 1 upward returns the lowest free tag. Each hasTag call scans the verse's whole
  // block.
  for (int16_t t = 1; t <= kMaxTag; ++t)
    if (!hasTag(verse, t)) return t;
  return kNoTag;
}

template <class Entry>
void TranslationLinks::insertEntry(std::vector<int32_t>& starts, std::vector<Entry>& entries, int verse,
                                   Entry e) {
  const auto v = std::size_t(verse);
  // Inserting at starts[v+1] puts the entry last in verse v's block, and the loop shifts every
  // later start. With starts 0,2,3, an insert into verse 0 lands at index 2 and gives 0,3,4.
  entries.insert(entries.begin() + starts[v + 1], e);
  for (std::size_t k = v + 1; k < starts.size(); ++k) ++starts[k];
}

template <class Entry>
void TranslationLinks::eraseEntry(std::vector<int32_t>& starts, std::vector<Entry>& entries, int verse, int i) {
  const auto v = std::size_t(verse);
  // i counts within the verse's block; an index outside it changes nothing.
  if (i < 0 || i >= starts[v + 1] - starts[v]) return;
  entries.erase(entries.begin() + starts[v] + i);
  for (std::size_t k = v + 1; k < starts.size(); ++k) --starts[k];
}

bool TranslationLinks::addRange(int verse, LinkRange r, std::string_view text) {
  // start and length are 1-based, so start-1+length is the index just past the range's end and
  // must not pass the text's size.
  if (!validVerse(verse) || r.tag < 1 || r.tag > kMaxTag || r.start < 1 || r.length < 1 ||
      r.start - 1 + r.length > int(text.size()))
    return false;
  // A range its tag already covers (a word linked again after a merge) would only overlap.
  const auto existing = ranges(verse);
  const bool covered = std::any_of(existing.begin(), existing.end(), [&](const LinkRange& e) {
    return e.tag == r.tag && e.start <= r.start && r.start + r.length <= e.start + e.length;
  });
  // Even when covered and nothing is inserted, the merge below still runs.
  if (!covered) insertEntry(rangeStarts_, ranges_, verse, r);
  mergeNeighbours(verse, text);
  return true;
}

void TranslationLinks::mergeNeighbours(int verse, std::string_view text) {
  const auto v = std::size_t(verse);
  // i is an absolute index into ranges_. After a merge it is not advanced, so the widened range is
  // compared with its new neighbour, and each erase lowers rangeStarts_[v+1] by one.
  for (int32_t i = rangeStarts_[v]; i + 1 < rangeStarts_[v + 1];) {
    LinkRange& a = ranges_[std::size_t(i)];
    const LinkRange& b = ranges_[std::size_t(i) + 1];
    const int gap = a.start + a.length;  // 1-based position of the character after a
    // Only neighbours in the block are compared: b must start one past the character after a, and
    // that character must be a blank. a = start 1, length 3 and b = start 5, length 4 in "the
    // Lord" give gap 4 with text[3] a blank, so a becomes start 1, length 8. Blocks keep insertion
    // order, so the pair joins only when the left range came first.
    if (b.tag == a.tag && b.start == gap + 1 && gap <= int(text.size()) && text[std::size_t(gap - 1)] == ' ') {
      a.length = int16_t(b.start + b.length - a.start);
      eraseEntry(rangeStarts_, ranges_, verse, i + 1 - rangeStarts_[v]);
    } else {
      ++i;
    }
  }
}

bool TranslationLinks::linkText(int verse, std::string_view text, int charPos, int16_t tag) {
  std::optional<LinkRange> r = wordAround(text, charPos);
  if (!r) return false;
  // wordAround leaves tag 0; addRange then checks the tag given here.
  r->tag = tag;
  return addRange(verse, *r, text);
}

bool TranslationLinks::linkWord(int verse, int16_t offset, int16_t tag) {
  if (!validVerse(verse) || tag < 1 || tag > kMaxTag || offset < 0) return false;
  // An offset already linked is not looked for; tagOfWord then reports the earliest entry.
  insertEntry(wordStarts_, words_, verse, WordLink{tag, offset});
  return true;
}

void TranslationLinks::removeRange(int verse, int i) {
  if (validVerse(verse)) eraseEntry(rangeStarts_, ranges_, verse, i);
}

void TranslationLinks::removeWordLink(int verse, int i) {
  if (validVerse(verse)) eraseEntry(wordStarts_, words_, verse, i);
}

void TranslationLinks::removeTag(int verse, int16_t tag) {
  const auto r = ranges(verse);
  // Only the first range and the first word link with the tag go in one call.
  const auto ri = std::find_if(r.begin(), r.end(), [&](const LinkRange& e) { return e.tag == tag; });
  if (ri != r.end()) removeRange(verse, int(ri - r.begin()));
  const auto w = wordLinks(verse);
  const auto wi = std::find_if(w.begin(), w.end(), [&](const WordLink& e) { return e.tag == tag; });
  if (wi != w.end()) removeWordLink(verse, int(wi - w.begin()));
}

void TranslationLinks::clearVerse(int verse) {
  while (!ranges(verse).empty()) removeRange(verse, 0);
}

// verseCount() is read before init replaces the start tables.
void TranslationLinks::clearAll() { init(verseCount()); }

std::optional<LinkRange> TranslationLinks::rangeAt(int verse, int charPos) const {
  for (const LinkRange& r : ranges(verse))
    if (charPos >= r.start && charPos < r.start + r.length) return r;
  return std::nullopt;
}

int16_t TranslationLinks::tagOfWord(int verse, int16_t offset) const {
  for (const WordLink& w : wordLinks(verse))
    if (w.offset == offset) return w.tag;
  return kNoTag;
}

std::vector<int16_t> TranslationLinks::wordsOfTag(int verse, int16_t tag) const {
  std::vector<int16_t> out;
  for (const WordLink& w : wordLinks(verse))
    if (w.tag == tag) out.push_back(w.offset);
  return out;
}

QByteArray TranslationLinks::toBytes(double writtenDays) const {
  QByteArray out;
  // The header's size field is the number of chunks that follow, which fromBytes loops over: seven
  // here.
  ChunkHeader{tlktag::kFile, ChunkHeader::kPlain, 1, 7}.appendTo(out);
  QByteArray info;
  // Six 32-bit values and two 8-byte stamps make up the 40 bytes the info chunk declares.
  for (int32_t v : {0, 0, 1, 0, 0, 0}) le::putI32(info, v);
  le::putF64(info, writtenDays);
  le::putF64(info, writtenDays);
  appendChunk(out, {tlktag::kInfo, ChunkHeader::kInverted, 1, 40}, info);
  // The reserved records and the XML header are written back as read. For a set never read they
  // are empty, with a count of 0.
  appendChunk(out, {tlktag::kReserved, ChunkHeader::kInverted, reservedCount_, 51}, reserved_);
  appendChunk(out, {tlktag::kXmlHeader, ChunkHeader::kInverted, int32_t(xml_.size()), 1}, xml_);
  putStarts(out, tlktag::kRangeStarts, rangeStarts_);
  QByteArray payload;
  for (const LinkRange& r : ranges_) {
    // Each range is three 16-bit fields in the order fromBytes reads them back.
    le::putI16(payload, r.tag);
    le::putI16(payload, r.start);
    le::putI16(payload, r.length);
  }
  appendChunk(out, {tlktag::kRanges, ChunkHeader::kPlain, int32_t(ranges_.size()), 6}, payload);
  putStarts(out, tlktag::kWordStarts, wordStarts_);
  payload.clear();
  for (const WordLink& w : words_) {
    le::putI16(payload, w.tag);
    le::putI16(payload, w.offset);
  }
  appendChunk(out, {tlktag::kWords, ChunkHeader::kPlain, int32_t(words_.size()), 4}, payload);
  return out;
}

bool TranslationLinks::fromBytes(const QByteArray& bytes, QString* error) {
  auto fail = [&](const QString& why) {
    // Every failure empties the set to zero verses and drops the carried-over chunks. load then
    // re-inits it with its own verse count.
    init(0);
    reservedCount_ = 0;
    reserved_.clear();
    xml_.clear();
    if (error) *error = why;
    return false;
  };
  ChunkWalker walker(bytes);
  const std::optional<ChunkHeader> head = walker.readHeader();
  if (!head || head->tag != tlktag::kFile || head->version != ChunkHeader::kPlain)
    return fail(QStringLiteral("not a link file (wrong header)"));
  QByteArray starts[2], entries[2];
  int startCount[2] = {-1, -1}, entryCount[2] = {-1, -1};
  QByteArray reserved, xml;
  int32_t reservedCount = 0;
  // Chunks may come in any order, and unknown tags are skipped. A repeated tag overwrites the
  // earlier one.
  for (int k = 0; k < head->size; ++k) {
    Chunk c;
    if (!walker.next(c))
      return fail(walker.failed() ? walker.error() : QStringLiteral("the file ends before its last table"));
    QString why;
    const std::optional<QByteArray> p = decodePayload(c, &why);
    if (!p) return fail(why);
    const ChunkHeader& h = c.header;
    const bool plain = h.version == ChunkHeader::kPlain;
    // The reserved and XML chunks are taken in any version; the four link tables only as plain
    // chunks.
    if (h.tag == tlktag::kReserved && h.size == 51) {
      reservedCount = h.count;
      reserved = *p;
    } else if (h.tag == tlktag::kXmlHeader && h.size == 1) {
      xml = *p;
    } else if (plain && (h.tag == tlktag::kRangeStarts || h.tag == tlktag::kWordStarts)) {
      const int i = h.tag == tlktag::kRangeStarts ? 0 : 1;
      if (h.size != 4) return fail(QStringLiteral("a start table has records of %1 bytes").arg(h.size));
      starts[i] = *p;
      startCount[i] = h.count;
    } else if (plain && (h.tag == tlktag::kRanges || h.tag == tlktag::kWords)) {
      const int i = h.tag == tlktag::kRanges ? 0 : 1;
      if (h.size != (i == 0 ? 6 : 4)) return fail(QStringLiteral("link entries of %1 bytes").arg(h.size));
      entries[i] = *p;
      entryCount[i] = h.count;
    }  // other chunks (the info record among them) are stepped over
  }
  // Both start tables are required and must hold at least one start. Entry tables may hold zero
  // entries.
  for (int i = 0; i < 2; ++i)
    if (startCount[i] < 1 || entryCount[i] < 0) return fail(QStringLiteral("a link table is missing"));
  // Equal lengths mean ranges and word links cover the same number of verses.
  if (startCount[0] != startCount[1])
    return fail(QStringLiteral("the two start tables differ in length (%1, %2)").arg(startCount[0]).arg(startCount[1]));
  std::vector<int32_t> rs, ws;
  if (!readStarts(starts[0], startCount[0], rs, entryCount[0]) ||
      !readStarts(starts[1], startCount[1], ws, entryCount[1]))
    return fail(QStringLiteral("a start table does not fit its entries"));
  std::vector<LinkRange> ranges(static_cast<std::size_t>(entryCount[0]));
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const char* q = entries[0].constData() + 6 * i;
    ranges[i] = {le::i16(q), le::i16(q + 2), le::i16(q + 4)};
  }
  std::vector<WordLink> words(static_cast<std::size_t>(entryCount[1]));
  for (std::size_t i = 0; i < words.size(); ++i) {
    const char* q = entries[1].constData() + 4 * i;
    words[i] = {le::i16(q), le::i16(q + 2)};
  }
  // Members are replaced only after every check has passed.
  rangeStarts_ = std::move(rs);
  wordStarts_ = std::move(ws);
  ranges_ = std::move(ranges);
  words_ = std::move(words);
  reservedCount_ = reservedCount;
  reserved_ = reserved;
  xml_ = xml;
  return true;
}

bool TranslationLinks::load(const QString& path, int verseCount, QString* error) {
  QFile f(path);
  // A missing file is no error: it reads as an empty set.
  if (!f.exists()) {
    init(verseCount);
    return true;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    init(verseCount);
    if (error) *error = path + QStringLiteral(": ") + f.errorString();
    return false;
  }
  QString why;
  if (!fromBytes(f.readAll(), &why)) {
    init(verseCount);
    if (error) *error = path + QStringLiteral(": ") + why;
    return false;
  }
  // The verse count found is the start table's length minus one. A mismatch empties the set and
  // reports both counts.
  if (this->verseCount() != verseCount) {
    const int found = this->verseCount();
    init(verseCount);
    if (error) *error = path + QStringLiteral(": made for %1 verses, the translation has %2").arg(found).arg(verseCount);
    return false;
  }
  return true;
}

bool TranslationLinks::save(const QString& path, QString* error) const {
  // The current day count stamps both date fields of the info record.
  return writeDataFile(path, toBytes(nowAsDays()), error);
}

QString linkFileName(const QString& translation, const QString& mainText) {
  // For "abc" and "def" this gives "abc_def.tlk".
  return translation + QLatin1Char('_') + mainText + QStringLiteral(".tlk");
}

}  // namespace kov
