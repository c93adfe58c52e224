/*
 * Reads and writes a chunked file that holds a text block of verses and a three-level verse index.
 * openBytes keeps the whole file in data_ and walks its top-level chunks. It notes where the text
 * block lies without copying it, decodes the header record and XML, and hands the three index
 * levels to VerseIndex::setLevels. gotoVerse then places the index cursor. Each readVerse returns
 * the bytes from the previous end up to the next verse's offset, advancing the saved cursor.
 * buildVerseTextFile writes the same layout: five top-level chunks, the index last, with three
 * chunks per level in the order readLevel expects.
 */
#include "db/VerseTextFile.h"
#include "core/RegularFile.h"

#include <QFile>

#include <algorithm>

#include "core/FileLookup.h"
#include "core/Manifest.h"
#include "db/ChunkHeader.h"

namespace kov {

namespace {

constexpr int kLevels = 3;

// One level of the index from its three nested chunks.
bool readLevel(ChunkWalker& walker, VerseIndexEntry& level, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  Chunk keys, lengths, entries;
  if (!walker.next(keys) || !walker.next(lengths) || !walker.next(entries))
    return fail(walker.failed() ? walker.error() : QStringLiteral("verse index cut off"));
  if (keys.header.tag != txttag::kKeys || lengths.header.tag != txttag::kLengths ||
      entries.header.tag != txttag::kEntries)
    return fail(
        QStringLiteral("verse index level at offset %1 is not keys, lengths and entries").arg(keys.offset));
  if (lengths.header.size != 1 || entries.header.size != 8)
    return fail(
        QStringLiteral("verse index level at offset %1 has records of the wrong size").arg(keys.offset));
  // The key chunk's bytes are copied as they are, forming the concatenated key text that the
  // starts index into.
  level.keys.assign(keys.payload.data(), std::size_t(keys.payload.size()));
  level.starts.clear();
  level.starts.reserve(std::size_t(lengths.payload.size()) + 1);
  std::int64_t start = 1;
  level.starts.push_back(1);
  for (const char length : lengths.payload) {
    // Each length byte is read as unsigned, so a 200-byte key adds 200 rather than a negative
    // value; lengths {3,3} give starts [1,4,7].
    start += std::uint8_t(length);
    level.starts.push_back(std::int32_t(start));
  }
  // The entry count comes from the chunk header. In each 8-byte record the first four bytes give
  // the key index and the next four the link.
  level.entries.resize(std::size_t(entries.header.count));
  const char* p = entries.payload.data();
  for (auto& e : level.entries) {
    e.key = le::i32(p);
    e.link = le::i32(p + 4);
    p += 8;
  }
  return true;
}

}  // namespace

bool VerseTextFile::open(const QString& folder, const QString& file, QString* error) {
  open_ = false;
  // The path findNoCase returns is used for both opening and error messages.
  const QString path = findNoCase(folder, file);
  QFile f(path);
  QString why;
  if (!openForReading(f, &why)) {
    // A missing file keeps its old message; anything else says what is wrong.
    if (error)
      *error = path + (why == QLatin1String("not found") ? QStringLiteral(" - not found!") : " - " + why);
    return false;
  }
  if (!openBytes(f.readAll(), error)) {
    // The openBytes message is prefixed with the path, so callers see which file failed.
    if (error) *error = path + QStringLiteral(": ") + *error;
    return false;
  }
  return true;
}

bool VerseTextFile::openBytes(QByteArray bytes, QString* error) {
  open_ = false;
  // All state is reset before parsing, so a failed open leaves an empty, closed reader rather than
  // parts of the previous file.
  data_ = std::move(bytes);
  textStart_ = textSize_ = 0;
  header_ = WordListHeader{};
  xml_.clear();
  index_ = VerseIndex{};
  verseKeys_ = VerseIndexKey{};
  readEnd_ = 0;
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };

  ChunkWalker walker(data_);
  const std::optional<ChunkHeader> fileHeader = walker.readHeader();
  if (!fileHeader || fileHeader->tag != txttag::kFile || fileHeader->version != ChunkHeader::kPlain)
    return fail(QStringLiteral("not a verse-indexed text file"));
  bool haveText = false, haveIndex = false;
  // The file header's size field is the number of top-level chunks to visit; the writer sets it to
  // 5.
  for (int32_t i = 0; i < fileHeader->size && !walker.atEnd(); ++i) {
    const qsizetype at = walker.offset();
    const std::optional<ChunkHeader> h = walker.readHeader();
    if (!h) break;
    if (h->tag < 0) {
      // Headers with the top bit set are followed by count x size nested chunks.
      const int64_t nested = h->payloadSize();
      if (nested < 0)
        return fail(QStringLiteral("chunk %1 at offset %2 has a negative count").arg(h->tag).arg(at));
      if (h->tag == txttag::kIndex) {
        // An index must be a 3 x 3 container (three levels of keys, lengths and entries); any
        // other shape is rejected before a level is read.
        if (h->count != kLevels || nested != kLevels * 3)
          return fail(QStringLiteral("verse index of %1 x %2 parts, expected 3 levels of 3")
                          .arg(h->count)
                          .arg(h->size));
        VerseIndexEntry levels[kLevels];
        QString why;
        for (VerseIndexEntry& level : levels)
          if (!readLevel(walker, level, &why)) return fail(why);
        std::string bad;
        if (!index_.setLevels(std::move(levels[0]), std::move(levels[1]), std::move(levels[2]), &bad))
          return fail(QStringLiteral("verse index: ") + QString::fromStdString(bad));
        haveIndex = true;
      } else {
        Chunk skipped;
        // Other containers are passed over by reading and discarding their nested chunks one by
        // one.
        for (int64_t k = 0; k < nested && walker.next(skipped); ++k) {
        }
      }
      continue;
    }
    // readHeader has already consumed this header, so the walker is reset to the chunk's start for
    // next() to read header and payload together.
    walker = ChunkWalker(data_, at);
    Chunk c;
    if (!walker.next(c)) break;
    switch (c.header.tag) {
      case txttag::kHeaderRecord:
        // A header record shorter than WordListHeader::kSize is ignored and the default header
        // stays.
        if (c.payload.size() >= WordListHeader::kSize) {
          if (const auto p = decodePayload(c)) header_ = WordListHeader::decode(p->constData());
        }
        break;
      case txttag::kXmlHeader:
        if (const auto p = decodePayload(c)) xml_ = p->toStdString();
        break;
      case txttag::kText:
        // Only the position and length are kept; the text is read later straight from data_, so
        // data_ must not change while the file is open. A later text chunk replaces an earlier
        // one.
        textStart_ = c.payload.data() - data_.constData();
        textSize_ = c.payload.size();
        haveText = true;
        break;
      default:
        break;
    }
  }
  // A walker error is reported even after the loop left early through a break.
  if (walker.failed()) return fail(walker.error());
  if (!haveIndex) return fail(QStringLiteral("no verse index"));
  if (!haveText) return fail(QStringLiteral("no text block"));
  open_ = true;
  return true;
}

bool VerseTextFile::gotoVerse(const VerseIndexKey& keys) {
  if (!open_) return false;
  const std::int32_t offset = index_.find(keys);
  if (offset < 0) return false;
  // The next readVerse starts at this offset: the verse found, or the chapter's first verse when
  // the verse key is missing.
  readEnd_ = offset;
  return true;
}

std::string VerseTextFile::readVerse() {
  if (!open_) return {};
  // The keys are captured before stepping, so verseKeys() names the verse being returned, not the
  // next one.
  verseKeys_ = index_.currentKeys();
  index_.stepSaved(1);
  const auto clampToText = [&](std::int64_t v) { return std::clamp<std::int64_t>(v, 0, textSize_); };
  const std::int64_t from = clampToText(readEnd_);
  // The end is the next verse's link; after the last verse it is the closing link, the text size.
  // Example: offsets 0, 10 and 25 give [0,10), then [10,25). Once the end is reached, from and to
  // are both textSize_ and the read is empty.
  const std::int64_t to = std::max(from, clampToText(index_.offset()));
  readEnd_ = std::int32_t(to);
  return {data_.constData() + textStart_ + from, std::size_t(to - from)};
}

// ---- Writing ----

namespace {

bool appendLevel(QByteArray& out, const std::vector<std::string>& keys,
                 const std::vector<std::int32_t>& links, QString* error) {
  // make concatenates the keys and adds one entry per key; the closing entry with its empty key is
  // already among them.
  const VerseIndexEntry level = VerseIndexEntry::make(keys, links);
  QByteArray lengths;
  for (const std::string& k : keys) {
    // Each length is stored in a single byte, so keys longer than 255 bytes cannot be written.
    if (k.size() > 255) {
      if (error) *error = QStringLiteral("index key of %1 bytes, at most 255").arg(k.size());
      return false;
    }
    lengths.append(char(k.size()));
  }
  QByteArray entries;
  for (const VerseIndexEntry::Entry& e : level.entries) {
    le::putI32(entries, e.key);
    le::putI32(entries, e.link);
  }
  appendChunk(out, {txttag::kKeys, ChunkHeader::kPlain, int32_t(level.keys.size()), 1},
              QByteArrayView(level.keys.data(), qsizetype(level.keys.size())));
  appendChunk(out, {txttag::kLengths, ChunkHeader::kPlain, int32_t(lengths.size()), 1}, lengths);
  appendChunk(out, {txttag::kEntries, ChunkHeader::kPlain, int32_t(level.entries.size()), 8}, entries);
  return true;
}

}  // namespace

std::optional<QByteArray> buildVerseTextFile(const std::vector<VerseText>& verses, const std::string& xml,
                                             const WordListHeader& header, QString* error) {
  std::vector<std::string> bookKeys, chapterKeys, verseKeys;
  std::vector<std::int32_t> bookLinks, chapterLinks, verseLinks;
  std::string text;
  for (std::size_t v = 0; v < verses.size(); ++v) {
    const VerseIndexKey& k = verses[v].keys;
    // Books and chapters are opened whenever the key differs from the previous verse. A change of
    // book always opens a new chapter, even when the chapter key repeats.
    const bool newBook = v == 0 || k.book != verses[v - 1].keys.book;
    if (newBook) {
      bookKeys.push_back(k.book);
      // The link is the index the book's first chapter is about to get. Verses (A,1,1), (A,1,2),
      // (A,2,1), (B,1,1) give book links 0 and 2 and chapter links 0, 2 and 3.
      bookLinks.push_back(std::int32_t(chapterKeys.size()));
    }
    if (newBook || k.chapter != verses[v - 1].keys.chapter) {
      chapterKeys.push_back(k.chapter);
      chapterLinks.push_back(std::int32_t(verseKeys.size()));
    }
    // The check is made before appending, so the text size and every link stay within int32.
    if (text.size() + verses[v].text.size() > std::size_t(INT32_MAX)) {
      if (error) *error = QStringLiteral("text block over 2 GB");
      return std::nullopt;
    }
    verseKeys.push_back(k.verse);
    verseLinks.push_back(std::int32_t(text.size()));
    text += verses[v].text;
  }
  // Closing entries: each points past the last entry of the level below.
  bookKeys.emplace_back();
  // Continuing the example, the closing links are 3 for books, 4 for chapters and the text size
  // for verses.
  bookLinks.push_back(std::int32_t(chapterKeys.size()));
  chapterKeys.emplace_back();
  chapterLinks.push_back(std::int32_t(verseKeys.size()));
  verseKeys.emplace_back();
  verseLinks.push_back(std::int32_t(text.size()));

  QByteArray out;
  // Count 1 and size 5 announce five top-level chunks: header record, reserved, XML, text and
  // index.
  ChunkHeader{txttag::kFile, ChunkHeader::kPlain, 1, 5}.appendTo(out);
  appendChunk(out, {txttag::kHeaderRecord, ChunkHeader::kInverted, 1, WordListHeader::kSize},
              header.encode());
  appendChunk(out, {txttag::kReserved, ChunkHeader::kInverted, 0, kReservedRecordSize});
  if (qsizetype(xml.size()) > ChunkHeader::kMaxInvertedPayload) {
    if (error) *error = QStringLiteral("header XML too long");
    return std::nullopt;
  }
  appendChunk(out, {txttag::kXmlHeader, ChunkHeader::kInverted, int32_t(xml.size()), 1},
              QByteArrayView(xml.data(), qsizetype(xml.size())));
  appendChunk(out, {txttag::kText, ChunkHeader::kPlain, int32_t(text.size()), 1},
              QByteArrayView(text.data(), qsizetype(text.size())));
  // Count 3 and size 3 match the 3 x 3 shape that openBytes requires of the index.
  ChunkHeader{txttag::kIndex, ChunkHeader::kPlain, kLevels, 3}.appendTo(out);
  if (!appendLevel(out, bookKeys, bookLinks, error) || !appendLevel(out, chapterKeys, chapterLinks, error) ||
      !appendLevel(out, verseKeys, verseLinks, error))
    return std::nullopt;
  return out;
}

bool writeVerseTextFile(const QString& path, const std::vector<VerseText>& verses, const std::string& xml,
                        QString* error) {
  // The file is written with a default header record.
  const std::optional<QByteArray> bytes = buildVerseTextFile(verses, xml, WordListHeader{}, error);
  return bytes && writeDataFile(path, *bytes, error);
}

}  // namespace kov
