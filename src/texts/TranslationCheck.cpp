#include "texts/TranslationCheck.h"

#include <QString>
#include <cstdint>
#include <vector>

#include "db/ReferencePositions.h"
#include "texts/TranslationReader.h"

namespace kov {

namespace {

constexpr int kWordsPerCheckpoint = TranslationReader::kWordsPerCheckpoint;
// Enough lines to show what kind of damage it is without burying the message.
constexpr int kMaxChapterLines = 3;

// Whether a byte can stand in a word: the writer splits at blanks, tabs and line ends, and the
// only control codes a word holds are the style codes (bold 0x02, superscript 0x14, italic 0x19).
bool wordByte(unsigned char c) { return (c >= 0x20 && c != 0x7F) || c == 0x02 || c == 0x14 || c == 0x19; }

// The first word whose text holds a byte no word holds: with lengths that add up, the texts
// themselves were overwritten. Empty when every word reads.
QString garbledWord(const TranslationReader& reader) {
  for (int n = 1; n < reader.wordCount(); ++n) {
    const std::string word = reader.getWord(n);
    for (const char c : word)
      if (!wordByte(static_cast<unsigned char>(c)))
        return QStringLiteral("word %1 holds the byte 0x%2, which no word holds: the word texts are damaged")
            .arg(n)
            .arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
  }
  return {};
}

QStringList wordTableProblems(const TranslationReader& reader, const QString& file) {
  QStringList out;
  const TranslationReader::FileSizes& size = reader.fileSizes();
  if (size.wi1 == 0) out << file + QStringLiteral(".WI1 holds no words");
  if (size.wi1 > TranslationReader::kMaxWords)
    out << file + QStringLiteral(".WI1 holds %1 word lengths, at most %2 are allowed")
                      .arg(size.wi1)
                      .arg(TranslationReader::kMaxWords);
  if (size.wi2 % 4 != 0)
    out << file + QStringLiteral(".WI2: size %1 is not a whole number of 4-byte checkpoints").arg(size.wi2);
  const std::vector<std::uint8_t>& lengths = reader.wordLengths();
  const std::vector<std::int32_t>& checkpoints = reader.checkpoints();
  const qint64 needed = (qint64(lengths.size()) + kWordsPerCheckpoint - 1) / kWordsPerCheckpoint;
  if (size.wi2 / 4 != needed)
    out << file + QStringLiteral(".WI2 holds %1 checkpoints, %2 words need %3")
                      .arg(size.wi2 / 4)
                      .arg(lengths.size())
                      .arg(needed);
  qint64 offset = 1;
  bool checkpointsFit = true;
  for (std::size_t n = 0; n < lengths.size(); ++n) {
    const std::size_t k = n / kWordsPerCheckpoint;
    if (n % kWordsPerCheckpoint == 0 && k < checkpoints.size() && checkpoints[k] != offset &&
        checkpointsFit) {
      out << file + QStringLiteral(".WI2: checkpoint %1 says %2, word %3 starts at %4")
                        .arg(k)
                        .arg(checkpoints[k])
                        .arg(n)
                        .arg(offset);
      checkpointsFit = false;
    }
    offset += lengths[n];
  }
  if (size.wi1 <= TranslationReader::kMaxWords && offset - 1 != size.wgp)
    out << file + QStringLiteral(".wgp holds %1 bytes, the word lengths add up to %2")
                      .arg(size.wgp)
                      .arg(offset - 1);
  else if (const QString garbled = garbledWord(reader); !garbled.isEmpty())
    out << file + QStringLiteral(".wgp: ") + garbled;
  return out;
}

// The verses of the stream: where their markers stand, and the codes that name no word.
struct StreamScan {
  std::vector<std::int32_t> markers;  // positions of the markers of verses 1 and up
  std::int32_t badCodes = 0;
  bool closed = false;  // the last verse is followed by the closing marker and its flags word
};

StreamScan scanStream(TranslationReader& reader) {
  StreamScan s;
  std::vector<std::uint16_t> block;
  bool flagsNext = false;
  std::int32_t closing = -1;
  const int words = reader.wordCount();
  // Record 0 is the header word.
  for (std::int32_t from = 1; from <= reader.lastRecord(); from += TranslationReader::kSeekBlock) {
    const int n = reader.readRecords(from, TranslationReader::kSeekBlock, block);
    if (n == 0) break;
    for (int i = 0; i < n; ++i) {
      const std::uint16_t code = block[std::size_t(i)];
      if (flagsNext) {
        flagsNext = false;
        continue;
      }
      if (TranslationReader::isMarker(code)) {
        flagsNext = true;
        if (TranslationReader::verseOf(code) > 0)
          s.markers.push_back(from + i);
        else if (closing < 0)
          closing = from + i;
      } else if (code < TranslationReader::kLayoutCode && code >= words) {
        ++s.badCodes;
      }
    }
  }
  s.closed = closing >= 0 && closing + 1 == reader.lastRecord();
  return s;
}

QString chapterName(const ReferencePositions& index, const ChapterRecord& c) {
  const std::string& code = index.book(c.book).bookCode;
  return QStringLiteral("%1 %2")
      .arg(code.empty() ? QString::number(c.book) : QString::fromLatin1(code))
      .arg(c.chapter);
}

QStringList indexProblems(const ReferencePositions& index, const StreamScan& verses, const QString& file) {
  QStringList out;
  if (index.chapterCount() == 0) {
    if (!verses.markers.empty())
      out << file + QStringLiteral(".gdi holds no chapters, the stream holds %1 verses")
                        .arg(verses.markers.size());
    return out;
  }
  int shown = 0;
  int more = 0;
  auto add = [&](const QString& line) {
    if (shown < kMaxChapterLines) {
      out << file + QStringLiteral(".gdi: ") + line;
      ++shown;
    } else {
      ++more;
    }
  };
  std::size_t m = 0;  // the first marker at or after the current record's position
  for (int r = 0; r < index.chapterCount(); ++r) {
    const ChapterRecord& c = index.chapterRecord(r);
    if (c.book > index.bookCount()) {
      add(QStringLiteral("chapter record %1 names book %2, the book table has %3")
              .arg(r)
              .arg(c.book)
              .arg(index.bookCount()));
      continue;
    }
    if (c.chapter < 1 || c.chapter > index.book(c.book).chapters)
      add(QStringLiteral("%1 is not a chapter of the book table").arg(chapterName(index, c)));
    while (m < verses.markers.size() && verses.markers[m] < c.position) ++m;
    if (m == verses.markers.size() || verses.markers[m] != c.position) {
      add(QStringLiteral("%1 starts at %2, where the stream has no verse")
              .arg(chapterName(index, c))
              .arg(c.position));
      continue;
    }
    const std::int32_t end = index.chapterRecord(r + 1).position;  // the sentinel after the last
    std::size_t e = m;
    while (e < verses.markers.size() && verses.markers[e] < end) ++e;
    if (e - m != c.verses)
      add(QStringLiteral("%1 has %2 verses, the stream %3")
              .arg(chapterName(index, c))
              .arg(c.verses)
              .arg(e - m));
  }
  if (more > 0) out << file + QStringLiteral(".gdi: and %1 more chapter records like these").arg(more);
  return out;
}

}  // namespace

QStringList translationProblems(TranslationReader& reader, const ReferencePositions& index) {
  const QString file = reader.name();
  QStringList out = wordTableProblems(reader, file);
  const bool wordTableOk = out.isEmpty();
  const qint64 gdSize = reader.fileSizes().gd;
  if (gdSize % 2 != 0)
    out << file + QStringLiteral(".GD: size %1 is not a whole number of 2-byte records").arg(gdSize);
  // A header word and the closing marker with its flags word: a stream of no verses.
  if (reader.lastRecord() < 2) {
    out << file + QStringLiteral(".GD holds no verses (%1 bytes)").arg(gdSize);
    return out;
  }
  // Positions beyond the index's reach: no translation is that long, and a scan would take long.
  if (reader.lastRecord() >= ReferencePositions::kSentinelPosition) {
    out << file + QStringLiteral(".GD holds %1 records, at most %2 are allowed")
                      .arg(qint64(reader.lastRecord()) + 1)
                      .arg(ReferencePositions::kSentinelPosition);
    return out;
  }
  const StreamScan verses = scanStream(reader);
  if (!verses.closed)
    out << file + QStringLiteral(".GD does not end with the closing verse marker: it is cut short");
  // With a damaged word table every code may look wrong: that is said already.
  if (verses.badCodes > 0 && wordTableOk)
    out << file + QStringLiteral(".GD: %1 codes name no word of the %2 in the word table")
                      .arg(verses.badCodes)
                      .arg(reader.wordCount());
  out << indexProblems(index, verses, file);
  return out;
}

}  // namespace kov
