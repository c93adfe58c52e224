/*
 * Converts a text's ".gs" file between its bytes and a GsContent record. Reading walks the chunked
 * container and dispatches each chunk by tag: the XML chunk goes through parseGsXml into the book
 * table, variants and ONT word, while the stream and chapter chunks are decoded from fixed-size
 * little-endian records. Writing runs the other way: gsXml builds the XML, then buildGsFile emits
 * the file header followed by the XML, stream and chapter chunks in that order. The XML is read by
 * element position, so the order gsXml writes in is what parseGsXml expects back.
 */
#include "db/GsFile.h"
#include "db/XmlLimits.h"

#include <QDomDocument>
#include <QDomElement>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "core/Manifest.h"
#include "db/ChunkHeader.h"

namespace kov {

namespace {

// Searches the whole document at any depth and takes the first match; with no match the null
// element it returns has no children and empty text, so callers need no separate check.
QDomElement firstElement(const QDomDocument& doc, const QString& name) {
  const QDomNodeList nodes = doc.elementsByTagName(name);
  return nodes.isEmpty() ? QDomElement() : nodes.item(0).toElement();
}

// The child elements of `parent`, in order, read by position.
std::vector<QString> childTexts(const QDomElement& parent) {
  std::vector<QString> out;
  for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    out.push_back(e.text());
  return out;
}

// The depth check runs before the DOM parser sees the bytes, and either failure yields nullopt
// with one message; `errors` may be null, in which case failures are silent.
std::optional<QDomDocument> parseXml(const QByteArray& xml, QStringList* errors) {
  if (xmlNestedTooDeep(xml)) {
    if (errors)
      errors->append(QStringLiteral("book table XML nests deeper than %1 levels").arg(kMaxXmlDepth));
    return std::nullopt;
  }
  QDomDocument doc;
  QString message;
  int line = 0, column = 0;
  if (!doc.setContent(xml, &message, &line, &column)) {
    if (errors)
      errors->append(QStringLiteral("book table XML does not parse (line %1, column %2: %3)")
                         .arg(line)
                         .arg(column)
                         .arg(message));
    return std::nullopt;
  }
  return doc;
}

}  // namespace

// The book table, variants and ONT word are reset first, so a document that fails to parse leaves
// them empty; the stream, chapters and has-flags of `out` are not touched here.
void parseGsXml(const QByteArray& xml, GsContent& out, QStringList* errors) {
  out.books = BookTable{};
  out.variants.clear();
  out.ont.clear();
  const std::optional<QDomDocument> doc = parseXml(xml, errors);
  if (!doc) return;

  const QDomElement books = firstElement(*doc, QStringLiteral("BOOKS"));
  int nr = 0;
  // `nr` counts books from 1 and is used only in messages; every BOOK child is kept, even one with
  // missing fields.
  for (QDomElement b = books.firstChildElement(); !b.isNull(); b = b.nextSiblingElement()) {
    ++nr;
    const std::vector<QString> f = childTexts(b);
    // An index past the fields read gives an empty string, so a short book still yields a record,
    // with empty names.
    auto field = [&](std::size_t i) { return i < f.size() ? f[i].trimmed() : QString(); };
    if (f.size() < 5 && errors)
      errors->append(QStringLiteral("book %1 has %2 of its 5 fields").arg(nr).arg(f.size()));
    BookRecord rec;
    rec.bookCode = field(0).toStdString();
    rec.bookName = field(1).toStdString();
    // Only the first five characters of the abbreviation are kept.
    rec.bookAbbrev = field(2).left(5).toStdString();
    bool ok = false;
    const int chapters = field(3).toInt(&ok);
    // A chapter count outside 0..255 leaves the record's default in place. It is reported only
    // when the field exists, because a missing field was already counted in the fields message
    // above.
    if (ok && chapters >= 0 && chapters <= 255)
      rec.chapters = std::uint8_t(chapters);
    else if (errors && f.size() > 3)
      errors->append(
          QStringLiteral("book %1: chapter count \"%2\" is not a number 0..255").arg(nr).arg(field(3)));
    // Only the exact text "OT" gives 'A'; any other value, including an empty one, gives 'B'.
    rec.testament = field(4) == QStringLiteral("OT") ? 'A' : 'B';
    out.books.books.push_back(std::move(rec));
  }

  const QDomElement variants = firstElement(*doc, QStringLiteral("VARIANTS"));
  for (QDomElement v = variants.firstChildElement(); !v.isNull(); v = v.nextSiblingElement()) {
    // Once five variants are held, the loop stops with one message and the rest are ignored.
    if (int(out.variants.size()) == GsContent::kMaxVariants) {
      if (errors)
        errors->append(QStringLiteral("more than %1 variant readings").arg(GsContent::kMaxVariants));
      break;
    }
    const std::vector<QString> f = childTexts(v);
    VariantInfo info;
    if (!f.empty()) info.code = f[0].trimmed();
    if (f.size() > 1) info.description = f[1].trimmed();
    // The book table carries the display line as well, for example "X : first reading" for code
    // "X" and description "first reading".
    out.books.variantNames.append(info.nameLine());
    out.variants.push_back(std::move(info));
  }
  // The text of the first ONT element, trimmed; it is empty when the element is absent.
  out.ont = firstElement(*doc, QStringLiteral("ONT")).text().trimmed();
}

// `out` is reset first, so nothing from an earlier read survives. The file header's size field
// counts the chunks to read: buildGsFile writes 3, so the loop reads at most three chunks, and it
// stops sooner when the walker finds no valid next chunk.
GsReadResult parseGs(QByteArrayView bytes, GsContent& out) {
  out = GsContent{};
  GsReadResult result;
  ChunkWalker walker(bytes);
  const std::optional<ChunkHeader> fileHeader = walker.readHeader();
  if (!fileHeader || fileHeader->tag != gstag::kFile || fileHeader->version != ChunkHeader::kPlain) {
    result.errors.append(QStringLiteral("not a .gs file"));
    return result;
  }
  result.valid = true;
  Chunk c;
  for (int32_t i = 0; i < fileHeader->size && walker.next(c); ++i) {
    const ChunkHeader& h = c.header;
    // Reports a chunk whose record size is not the expected one; the chunk is then skipped and the
    // walk goes on.
    auto wrongSize = [&](int expected) {
      result.errors.append(QStringLiteral("chunk %1 at offset %2: records of %3 bytes, expected %4")
                               .arg(h.tag)
                               .arg(c.offset)
                               .arg(h.size)
                               .arg(expected));
    };
    switch (h.tag) {
      case gstag::kXml:
        // Stored plain whatever its version says.
        parseGsXml(c.payload.toByteArray(), out, &result.errors);
        // The flag records that the chunk was present, even when its XML failed to parse.
        out.hasXml = true;
        break;
      case gstag::kStream: {
        if (h.size != 2) {
          wrongSize(2);
          break;
        }
        // Room for the end marker and its flags that the database appends, so that the stream
        // is not copied for them.
        out.stream.reserve(std::size_t(h.count) + 2);
        // Each cell is a 16-bit little-endian value, so a chunk with count 4 holds 8 payload
        // bytes.
        out.stream.resize(std::size_t(h.count));
        const char* p = c.payload.data();
        for (int32_t k = 0; k < h.count; ++k, p += 2) out.stream[std::size_t(k)] = le::u16(p);
        out.hasStream = true;
        break;
      }
      case gstag::kChapters: {
        if (h.size != 7) {
          wrongSize(7);
          break;
        }
        out.chapters.resize(std::size_t(h.count));
        const auto* p = reinterpret_cast<const unsigned char*>(c.payload.data());
        // A chapter record is book, chapter and verse count as single bytes, then a 32-bit
        // little-endian position starting at byte 3.
        for (int32_t k = 0; k < h.count; ++k, p += 7)
          out.chapters[std::size_t(k)] =
              ChapterRecord{p[0], p[1], p[2], le::i32(reinterpret_cast<const char*>(p + 3))};
        out.hasChapters = true;
        break;
      }
      default:
        break;
    }
  }
  // A walker failure is added after the loop, so chunks decoded before the damage stay in `out`.
  if (walker.failed()) result.errors.append(walker.error());
  return result;
}

// Checks the header the same way as parseGs, but decodes only the first XML chunk and ignores its
// errors; it returns empty when the header is wrong or no XML chunk comes within the declared
// count.
QString ontOf(QByteArrayView bytes) {
  ChunkWalker walker(bytes);
  const std::optional<ChunkHeader> fileHeader = walker.readHeader();
  if (!fileHeader || fileHeader->tag != gstag::kFile || fileHeader->version != ChunkHeader::kPlain) return {};
  Chunk c;
  for (int32_t i = 0; i < fileHeader->size && walker.next(c); ++i) {
    if (c.header.tag != gstag::kXml) continue;
    GsContent content;
    parseGsXml(c.payload.toByteArray(), content, nullptr);
    return content.ont;
  }
  return {};
}

// Element names are written for readers of the file, but parseGsXml reads children by position, so
// the order code, name, abbr, chapters, testament must stay. 'A' is written as OT and anything
// else as NT, which reads back as 'B'; the third string of a variant is not written.
QByteArray gsXml(const GsContent& content) {
  QByteArray xml;
  QXmlStreamWriter w(&xml);
  w.writeStartDocument();
  w.writeStartElement(QStringLiteral("GS"));
  w.writeStartElement(QStringLiteral("BOOKS"));
  for (const BookRecord& b : content.books.books) {
    w.writeStartElement(QStringLiteral("BOOK"));
    w.writeTextElement(QStringLiteral("code"), QString::fromStdString(b.bookCode));
    w.writeTextElement(QStringLiteral("name"), QString::fromStdString(b.bookName));
    w.writeTextElement(QStringLiteral("abbr"), QString::fromStdString(b.bookAbbrev));
    w.writeTextElement(QStringLiteral("chapters"), QString::number(b.chapters));
    w.writeTextElement(QStringLiteral("testament"),
                       b.testament == 'A' ? QStringLiteral("OT") : QStringLiteral("NT"));
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeStartElement(QStringLiteral("VARIANTS"));
  for (const VariantInfo& v : content.variants) {
    w.writeStartElement(QStringLiteral("VARIANT"));
    w.writeTextElement(QStringLiteral("code"), v.code);
    w.writeTextElement(QStringLiteral("desc"), v.description);
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeTextElement(QStringLiteral("ONT"), content.ont);
  w.writeEndElement();
  w.writeEndDocument();
  return xml;
}

// Limits are checked before anything is built, so on failure only *error changes.
std::optional<QByteArray> buildGsFile(const GsContent& content, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  if (int(content.variants.size()) > GsContent::kMaxVariants)
    return fail(QStringLiteral("%1 variant readings, at most %2")
                    .arg(content.variants.size())
                    .arg(GsContent::kMaxVariants));
  // Each cell takes 2 bytes, so this cap keeps the chunk's byte length within int32.
  if (content.stream.size() > std::size_t(INT32_MAX / 2)) return fail(QStringLiteral("word stream too long"));
  if (content.chapters.size() > std::size_t(ReferencePositions::kMaxChapterRecords))
    return fail(QStringLiteral("%1 chapter records, at most %2")
                    .arg(content.chapters.size())
                    .arg(ReferencePositions::kMaxChapterRecords));
  const QByteArray xml = gsXml(content);

  QByteArray out;
  // Reserve only sizes the buffer's capacity ahead of time; the appends below determine the actual
  // bytes.
  out.reserve(qsizetype(48 + xml.size() + 2 * qsizetype(content.stream.size()) +
                        7 * qsizetype(content.chapters.size())));
  // Count 1 and size 3 here; parseGs takes the size as the number of chunks that follow.
  ChunkHeader{gstag::kFile, ChunkHeader::kPlain, 1, 3}.appendTo(out);
  // The XML chunk uses a record size of 1 and a count equal to its byte length.
  appendChunk(out, {gstag::kXml, ChunkHeader::kPlain, int32_t(xml.size()), 1}, xml);
  ChunkHeader{gstag::kStream, ChunkHeader::kPlain, int32_t(content.stream.size()), 2}.appendTo(out);
  for (std::uint16_t cell : content.stream) le::putU16(out, cell);
  ChunkHeader{gstag::kChapters, ChunkHeader::kPlain, int32_t(content.chapters.size()), 7}.appendTo(out);
  for (const ChapterRecord& r : content.chapters) {
    le::putU8(out, r.book);
    le::putU8(out, r.chapter);
    le::putU8(out, r.verses);
    le::putI32(out, r.position);
  }
  return out;
}

// The file is written only when the build succeeded; *error then holds the message from whichever
// step failed.
bool writeGsFile(const QString& path, const GsContent& content, QString* error) {
  const std::optional<QByteArray> bytes = buildGsFile(content, error);
  return bytes && writeDataFile(path, *bytes, error);
}

}  // namespace kov
