/*
 * Reads and writes word-list files and their selection files, both stored as a file header
 * followed by tagged chunks. On reading, a ChunkWalker yields chunks, ListChunkReader dispatches
 * each one by tag into the slot and the list, and it records which parts it found in a bit mask;
 * the loaders report the parts still missing. The XML header chunk is kept verbatim in the slot,
 * and applyXmlHeader parses it into the slot's display fields. On writing, buildListFile emits the
 * file header and then five chunks, while rewriteHeaderBytes swaps only the header chunks of an
 * existing file.
 */
#include "db/WordList.h"
#include "core/RegularFile.h"
#include "db/XmlLimits.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>

#include "core/FileLookup.h"
#include "core/Manifest.h"
#include "db/ChunkHeader.h"

namespace kov {

// ---- Records ----

QByteArray WordListHeader::encode() const {
  // Fields go out in record order: 4 + 4 + 4×4 + 8 + 8 = 40 bytes, which matches kSize and the
  // offsets decode reads.
  QByteArray out;
  out.reserve(kSize);
  le::putU32(out, reserved1);
  le::putU32(out, reserved2);
  le::putI32(out, verData.nMajor);
  le::putI32(out, verData.nMinor);
  le::putI32(out, verData.nRelease);
  le::putI32(out, verData.nBuild);
  le::putF64(out, dateCreate);
  le::putF64(out, dateModify);
  return out;
}

// Reads the same fixed offsets encode writes; the caller must supply at least kSize bytes.
WordListHeader WordListHeader::decode(const char* p) {
  WordListHeader h;
  h.reserved1 = le::u32(p);
  h.reserved2 = le::u32(p + 4);
  h.verData.nMajor = le::i32(p + 8);
  h.verData.nMinor = le::i32(p + 12);
  h.verData.nRelease = le::i32(p + 16);
  h.verData.nBuild = le::i32(p + 20);
  h.dateCreate = le::f64(p + 24);
  h.dateModify = le::f64(p + 32);
  return h;
}

void WordList::clear() {
  entries.clear();
  count = 0;
}

// A negative m is treated as zero, so reset(-3) leaves no entries and count 0; otherwise every
// entry is fresh and in use.
void WordList::reset(int32_t m) {
  entries.assign(size_t(std::max(m, 0)), WordListEntry{});
  count = std::max(m, 0);
}

// Only grows the array, never shrinks it, and leaves count alone. Example: with 100 entries and
// index 250, needed = 151, steps = 2, and the array grows to 300, so highIndex becomes 299.
void WordList::ensureAllocated(int32_t index) {
  if (index <= highIndex()) return;
  const int64_t needed = int64_t(index) + 1 - int64_t(entries.size());
  const int64_t steps = (needed + kGrowth - 1) / kGrowth;
  entries.resize(entries.size() + size_t(steps * kGrowth));
}

// ---- XML header ----

namespace {

// Takes the first element with that tag anywhere in the document, at any depth. Returns an empty
// string when there is none.
QString firstElementText(const QDomDocument& doc, const QString& name) {
  const QDomNodeList nodes = doc.elementsByTagName(name);
  return nodes.isEmpty() ? QString() : nodes.item(0).toElement().text();
}

// An integer field: 0 when absent or empty; a text that is not an integer is reported.
int32_t headerInteger(const QString& text, const char* field, QStringList* errors) {
  // Surrounding whitespace is dropped first, so " 12 " yields 12.
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  bool ok = false;
  const int value = t.toInt(&ok);
  if (!ok) {
    if (errors)
      errors->append(
          QStringLiteral("malformed header: \"%1\" is not an integer (\"%2\")").arg(QLatin1String(field), t));
    return 0;
  }
  return value;
}

// Resets only the fields the XML header fills; listHeader, reserved, rawHeader, fileName, fonts
// and statistics keep their values.
void clearXmlFields(SublinearSlot& slot) {
  slot.type.clear();
  slot.remap = 0;
  slot.rtl = false;
  slot.id.clear();
  slot.parsingList = 0;
  slot.charTableCount = 0;
  slot.charTableLabel1.clear();
  slot.charTableLabel2.clear();
  slot.charTableSource.clear();
  slot.charTableTarget.clear();
  slot.description.clear();
  slot.helpFP.clear();
  slot.rights.clear();
  slot.lng.clear();
  slot.hasCharMap = false;
  slot.charMap = StoredCharMap{};
}

// Only the first CHARTABLE element is used. With no count child the four strings stay as
// clearXmlFields left them, and with fewer than four siblings the later strings stay empty.
void readCharTable(const QDomDocument& doc, SublinearSlot& slot, QStringList* errors) {
  const QDomNodeList tables = doc.elementsByTagName(QStringLiteral("CHARTABLE"));
  if (tables.isEmpty()) return;
  const QDomElement countElement = tables.item(0).toElement().firstChildElement(QStringLiteral("count"));
  if (countElement.isNull()) return;
  slot.charTableCount = headerInteger(countElement.text(), "CHARTABLE count", errors);
  // The four elements after "count" are read by position, whatever their names.
  QString* fields[] = {&slot.charTableLabel1, &slot.charTableLabel2, &slot.charTableSource,
                       &slot.charTableTarget};
  QDomElement e = countElement.nextSiblingElement();
  for (QString* field : fields) {
    if (e.isNull()) break;
    *field = e.text();
    e = e.nextSiblingElement();
  }
}

// Pairs characters by position. Example: source "ab c" and target "xy z" map 'a'→'x', 'b'→'y' and
// 'c'→'z', skip the blank, and leave every other byte at target 0. An empty target leaves
// hasCharMap false and remap as read.
void buildCharMap(SublinearSlot& slot) {
  const QString& source = slot.charTableSource;
  const QString& target = slot.charTableTarget;
  if (target.isEmpty()) return;
  if (source.size() != target.size()) {
    slot.remap = 0;  // a table whose halves do not line up cannot be trusted
    return;
  }
  slot.hasCharMap = true;
  for (qsizetype k = 0; k < source.size(); ++k) {
    const char16_t from = source[k].unicode();
    if (from == u' ' || from >= 256) continue;  // blanks are fillers; the map has 256 places
    slot.charMap[from].target = target[k].unicode();
  }
}

// Strips the directory and only the last extension: "dir/a.b.wl" gives "a.b", and a name without a
// dot is returned whole.
QString withoutExtension(const QString& fileName) {
  const QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}

}  // namespace

// Clears first, so values from a previous header never survive a header that lacks them. The id
// fallback runs even when the text is empty, too deep or unparsable.
void applyXmlHeader(SublinearSlot& slot, const std::string& rawXml, const QString& fileName,
                    QStringList* errors) {
  clearXmlFields(slot);
  if (!rawXml.empty()) {
    const QByteArray xml = QByteArray::fromStdString(rawXml);
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    // The depth test comes before setContent, so overly nested input never reaches the DOM parser
    // and leaves the fields cleared.
    if (xmlNestedTooDeep(xml)) {
      if (errors)
        errors->append(QStringLiteral("header XML nests elements deeper than %1 levels").arg(kMaxXmlDepth));
    } else if (doc.setContent(xml, &message, &line, &column)) {
      slot.lng = firstElementText(doc, QStringLiteral("lng"));
      slot.id = firstElementText(doc, QStringLiteral("id"));
      slot.description = firstElementText(doc, QStringLiteral("desS"));
      slot.helpFP = firstElementText(doc, QStringLiteral("helpFP"));
      slot.rights = firstElementText(doc, QStringLiteral("rights"));
      slot.type = firstElementText(doc, QStringLiteral("type"));
      slot.remap = headerInteger(firstElementText(doc, QStringLiteral("remap")), "remap", errors);
      slot.rtl = firstElementText(doc, QStringLiteral("rtl")).trimmed() == QStringLiteral("1");
      readCharTable(doc, slot, errors);
      // The comparison ignores case, so "p_whm" also marks a parsing list.
      if (slot.id.compare(QStringLiteral("P_WHM"), Qt::CaseInsensitive) == 0) slot.parsingList = 1;
      // Must follow readCharTable, which fills the strings it pairs, and the remap read above,
      // which it may reset to 0.
      buildCharMap(slot);
    } else if (errors) {
      errors->append(QStringLiteral("header XML does not parse (line %1, column %2: %3)")
                         .arg(line)
                         .arg(column)
                         .arg(message));
    }
  }
  if (slot.id.isEmpty()) slot.id = withoutExtension(fileName);
}

// ---- Reading ----

namespace {

// The parts of a word-list file a load counts; the header-only load counts the first four.
enum class ListPart { File, HeaderRecord, Reserved, XmlHeader, Entries, Texts };

// Header chunks are accepted in either version; the writers in this file emit them as kInverted.
bool acceptsHeaderVersion(uint16_t version) {
  return version == ChunkHeader::kPlain || version == ChunkHeader::kInverted;
}

QString chunkError(const Chunk& c, const QString& what) {
  return QStringLiteral("chunk %1 at offset %2: %3").arg(c.header.tag).arg(c.offset).arg(what);
}

// One walk over the chunks of a word-list file: a handler per chunk tag fills the slot (and the
// list, when one is given) and notes each part it could use.
class ListChunkReader {
 public:
  ListChunkReader(const QString& fileName, SublinearSlot& slot, WordList* list, WlLoadResult& result)
      : fileName_(fileName), slot_(slot), list_(list), result_(result) {}

  // Setting the same bit twice counts once, so duplicate chunks cannot raise the found count.
  void found(ListPart part) { found_ |= 1u << unsigned(part); }
  int foundCount(int parts) const {
    int have = 0;
    for (int part = 0; part < parts; ++part) have += (found_ >> part) & 1u;
    return have;
  }

  // With no list (header-only load), entry and text chunks are skipped and never counted.
  void read(const Chunk& c) {
    switch (c.header.tag) {
      case wltag::kHeaderRecord:
        readHeaderRecord(c);
        break;
      case wltag::kReserved:
      case wltag::kReservedOld:
        readReserved(c);
        break;
      case wltag::kXmlHeader:
        readXmlHeader(c);
        break;
      case wltag::kEntries:
        if (list_) readEntries(c);
        break;
      case wltag::kTexts:
        if (list_) readTexts(c);
        break;
      default:
        break;  // chunks this reader does not know are passed over
    }
  }

  // After the walk: the texts go to the entries, whatever order the two chunks came in.
  void finish() {
    if (list_ && haveTexts_) matchTexts();
    if (list_) {
      slot_.highIndex = list_->highIndex();
      slot_.entryCount = list_->count;
    }
    // Without an XML chunk the fields are already cleared; this call only supplies the id from the
    // file name, and it reports nothing.
    if (!haveXml_) applyXmlHeader(slot_, std::string(), fileName_, nullptr);
  }

 private:
  // A chunk whose payload cannot be decoded adds an error and is otherwise ignored.
  std::optional<QByteArray> payload(const Chunk& c) {
    QString error;
    std::optional<QByteArray> bytes = decodePayload(c, &error);
    if (!bytes) result_.errors.append(error);
    return bytes;
  }

  // A version other than the two accepted ones is skipped without an error, so the part just
  // counts as missing. The length is checked before decode, which reads 40 bytes.
  void readHeaderRecord(const Chunk& c) {
    if (!acceptsHeaderVersion(c.header.version)) return;
    if (c.payload.size() < WordListHeader::kSize) {
      result_.errors.append(chunkError(c, QStringLiteral("header record shorter than 40 bytes")));
      return;
    }
    const std::optional<QByteArray> bytes = payload(c);
    if (!bytes) return;
    slot_.listHeader = WordListHeader::decode(bytes->constData());
    found(ListPart::HeaderRecord);
  }

  // Up to three records are read; the rest stay zero because records is value-initialized.
  // Example: count 2 needs at least 102 bytes.
  void readReserved(const Chunk& c) {
    const ChunkHeader& h = c.header;
    if (!acceptsHeaderVersion(h.version)) return;
    if (h.count > kReservedRecordCount) {
      result_.errors.append(chunkError(c, QStringLiteral("%1 reserved records, at most 3").arg(h.count)));
      return;
    }
    if (c.payload.size() < int64_t(h.count) * kReservedRecordSize) {
      result_.errors.append(chunkError(c, QStringLiteral("reserved records shorter than 51 bytes")));
      return;
    }
    const std::optional<QByteArray> bytes = payload(c);
    if (!bytes) return;
    ReservedRecords records{};
    for (int r = 0; r < h.count; ++r)
      std::memcpy(records[size_t(r)].data(), bytes->constData() + r * kReservedRecordSize,
                  kReservedRecordSize);
    slot_.reserved = records;
    found(ListPart::Reserved);
  }

  // The raw text is kept so a later rewrite can store it back. haveXml_ stops finish from applying
  // an empty header, which would clear these fields again.
  void readXmlHeader(const Chunk& c) {
    if (!acceptsHeaderVersion(c.header.version)) return;
    const std::optional<QByteArray> bytes = payload(c);
    if (!bytes) return;
    slot_.rawHeader = bytes->toStdString();
    applyXmlHeader(slot_, slot_.rawHeader, fileName_, &result_.errors);
    haveXml_ = true;
    found(ListPart::XmlHeader);
  }

  // Each 6-byte entry holds a length byte, next as i32 at offsets 1–4, and flags at offset 5.
  // reset makes exactly count entries in use, and lengths_ keeps the text lengths for matchTexts.
  void readEntries(const Chunk& c) {
    const ChunkHeader& h = c.header;
    if (h.version != ChunkHeader::kPlain) {
      result_.errors.append(chunkError(c, QStringLiteral("entry table must be version 100")));
      return;
    }
    if (h.size != 6) {
      result_.errors.append(chunkError(c, QStringLiteral("entries of %1 bytes, expected 6").arg(h.size)));
      return;
    }
    const int32_t m = h.count;
    list_->reset(m);
    lengths_.assign(size_t(m), 0);
    const char* p = c.payload.data();
    for (int32_t k = 0; k < m; ++k, p += 6) {
      lengths_[size_t(k)] = uint8_t(p[0]);
      list_->entries[size_t(k)].next = le::i32(p + 1);
      list_->entries[size_t(k)].flags = uint8_t(p[5]);
    }
    found(ListPart::Entries);
  }

  // Only kept here; a later texts chunk replaces an earlier one.
  void readTexts(const Chunk& c) {
    if (c.header.version != ChunkHeader::kPlain) {
      result_.errors.append(chunkError(c, QStringLiteral("entry texts must be version 100")));
      return;
    }
    texts_ = c.payload;
    haveTexts_ = true;
  }

  // A text that runs past the chunk makes the texts count as missing.
  void matchTexts() {
    qsizetype pos = 0;
    for (size_t k = 0; k < lengths_.size(); ++k) {
      const qsizetype len = lengths_[k];
      // pos never exceeds texts_.size(), so the subtraction cannot go negative.
      if (len > texts_.size() - pos) {
        result_.errors.append(QStringLiteral("%1: text of entry %2 (%3 bytes) runs past the text chunk")
                                  .arg(fileName_)
                                  .arg(k)
                                  .arg(len));
        return;
      }
      list_->entries[k].text.assign(texts_.data() + pos, size_t(len));
      pos += len;
    }
    found(ListPart::Texts);
  }

  const QString& fileName_;
  SublinearSlot& slot_;
  WordList* list_;
  WlLoadResult& result_;
  // One bit per ListPart, set by found().
  unsigned found_ = 0;
  std::vector<uint8_t> lengths_;
  QByteArrayView texts_;
  bool haveTexts_ = false;
  bool haveXml_ = false;
};

// The walk shared by the full load (list given) and the header-only load (list null).
WlLoadResult parseListChunks(QByteArrayView bytes, const QString& fileName, SublinearSlot& slot,
                             WordList* list) {
  WlLoadResult result;
  // A full load counts six parts and a header-only load counts four, matching the parts the reader
  // can find.
  const int parts = list ? kListParts : kHeaderParts;

  // Header data is reset before the walk so a failed or partial load cannot leave the previous
  // file's values in the slot.
  slot.listHeader = WordListHeader{};
  slot.reserved = ReservedRecords{};
  slot.rawHeader.clear();
  clearXmlFields(slot);
  // Only a full load empties the list and its mirrored statistics; a header-only load leaves them
  // as they were.
  if (list) {
    list->clear();
    slot.highIndex = -1;
    slot.entryCount = 0;
  }

  ChunkWalker walker(bytes);
  const std::optional<ChunkHeader> fileHeader = walker.readHeader();
  // A missing or wrong file header counts every part missing. The id fallback repeats here because
  // clearXmlFields just emptied it.
  if (!fileHeader || fileHeader->tag != wltag::kListFile || fileHeader->version != ChunkHeader::kPlain) {
    result.missing = parts;
    result.errors.append(QStringLiteral("%1: not a word-list file").arg(fileName));
    if (slot.id.isEmpty()) slot.id = withoutExtension(fileName);
    return result;
  }
  ListChunkReader reader(fileName, slot, list, result);
  reader.found(ListPart::File);
  Chunk c;
  // The file header's size field is the number of chunks to read; buildListFile writes 5 there.
  for (int32_t i = 0; i < fileHeader->size && walker.next(c); ++i) reader.read(c);
  // A broken walk is reported, but the chunks read before it still count.
  if (walker.failed()) result.errors.append(QStringLiteral("%1: %2").arg(fileName, walker.error()));
  reader.finish();
  result.missing = parts - reader.foundCount(parts);
  return result;
}

std::optional<QByteArray> readWholeFile(const QString& path, QString* error) {
  QFile f(path);
  QString why;
  if (!openForReading(f, &why)) {
    if (error) *error = path + QStringLiteral(": ") + why;
    return std::nullopt;
  }
  return f.readAll();
}

}  // namespace

WlLoadResult parseList(QByteArrayView bytes, const QString& fileName, SublinearSlot& slot, WordList& list) {
  return parseListChunks(bytes, fileName, slot, &list);
}

WlLoadResult parseListHeader(QByteArrayView bytes, const QString& fileName, SublinearSlot& slot) {
  return parseListChunks(bytes, fileName, slot, nullptr);
}

// missing starts at 2 and drops by one for the file header and by one for a usable selection
// chunk; when several qualify, the last one wins.
WlLoadResult parseSelection(QByteArrayView bytes, RenderingSelection& selection) {
  selection.clear();  // a failed load must not leave another list's selections behind
  WlLoadResult result;
  result.missing = kSelectionParts;
  ChunkWalker walker(bytes);
  const std::optional<ChunkHeader> fileHeader = walker.readHeader();
  if (!fileHeader || fileHeader->tag != wltag::kSelectionFile || fileHeader->version != ChunkHeader::kPlain) {
    result.errors.append(QStringLiteral("not a selection file"));
    return result;
  }
  --result.missing;
  bool haveSelection = false;
  Chunk c;
  for (int32_t i = 0; i < fileHeader->size && walker.next(c); ++i) {
    if (c.header.tag != wltag::kSelection || c.header.version != ChunkHeader::kPlain) continue;
    selection.assign(reinterpret_cast<const uint8_t*>(c.payload.data()),
                     reinterpret_cast<const uint8_t*>(c.payload.data()) + c.payload.size());
    haveSelection = true;
  }
  if (walker.failed()) result.errors.append(walker.error());
  if (haveSelection)
    --result.missing;
  else
    result.errors.append(QStringLiteral("selection file has no selection chunk"));
  return result;
}

// ---- Writing ----

namespace {

// Always 3 × 51 = 153 bytes, all records copied byte for byte.
QByteArray reservedBytes(const ReservedRecords& records) {
  QByteArray out;
  out.reserve(kReservedRecordCount * kReservedRecordSize);
  for (const ReservedRecord& r : records)
    out.append(reinterpret_cast<const char*>(r.data()), kReservedRecordSize);
  return out;
}

// The XML is written as a kInverted chunk, so its payload limit is the one that applies.
bool xmlFits(const std::string& xml, QString* error) {
  if (qsizetype(xml.size()) <= ChunkHeader::kMaxInvertedPayload) return true;
  if (error)
    *error = QStringLiteral("header XML of %1 bytes exceeds %2 bytes")
                 .arg(xml.size())
                 .arg(ChunkHeader::kMaxInvertedPayload);
  return false;
}

// All three header chunks use kInverted: one 40-byte record, three 51-byte records, and the XML as
// xml.size() one-byte units.
void appendHeaderChunks(QByteArray& out, const WordListHeader& header, const ReservedRecords& reserved,
                        const std::string& xml) {
  appendChunk(out, {wltag::kHeaderRecord, ChunkHeader::kInverted, 1, WordListHeader::kSize}, header.encode());
  appendChunk(out, {wltag::kReserved, ChunkHeader::kInverted, kReservedRecordCount, kReservedRecordSize},
              reservedBytes(reserved));
  appendChunk(out, {wltag::kXmlHeader, ChunkHeader::kInverted, int32_t(xml.size()), 1},
              QByteArrayView(xml.data(), qsizetype(xml.size())));
}

}  // namespace

// Everything is checked before any byte is built, so a failure yields no partial file. Only the
// first count entries are written, and allocated spare entries are dropped.
std::optional<QByteArray> buildListFile(const SublinearSlot& slot, const WordList& list, QString* error) {
  if (list.count < 0 || list.count > int32_t(list.entries.size())) {
    if (error)
      *error = QStringLiteral("%1 entries in use but %2 allocated").arg(list.count).arg(list.entries.size());
    return std::nullopt;
  }
  if (!xmlFits(slot.rawHeader, error)) return std::nullopt;
  int64_t textBytes = 0;
  for (int32_t k = 0; k < list.count; ++k) {
    const size_t len = list.entries[size_t(k)].text.size();
    if (len > 255) {
      // The length is one byte; writing it would shift every later text.
      if (error) *error = QStringLiteral("entry %1 has %2 bytes of text, at most 255").arg(k).arg(len);
      return std::nullopt;
    }
    textBytes += int64_t(len);
  }
  // The texts chunk stores its byte count as an int32.
  if (textBytes > INT32_MAX) {
    if (error) *error = QStringLiteral("entry texts exceed the size of a chunk");
    return std::nullopt;
  }

  QByteArray out;
  // Only a capacity hint; the final size comes from the appends.
  out.reserve(qsizetype(112 + 56 * int64_t(list.count) + int64_t(slot.rawHeader.size())));
  // Announces 5 chunks: the three header chunks, the entries and the texts, as written below.
  ChunkHeader{wltag::kListFile, ChunkHeader::kPlain, 1, 5}.appendTo(out);
  appendHeaderChunks(out, slot.listHeader, slot.reserved, slot.rawHeader);

  // One 6-byte record per entry in use, in the layout readEntries expects.
  ChunkHeader{wltag::kEntries, ChunkHeader::kPlain, list.count, 6}.appendTo(out);
  for (int32_t k = 0; k < list.count; ++k) {
    const WordListEntry& e = list.entries[size_t(k)];
    // Fits in a byte because of the 255-byte check above.
    le::putU8(out, uint8_t(e.text.size()));
    le::putI32(out, e.next);
    le::putU8(out, e.flags);
  }
  // The texts follow without separators; readers cut them apart by the length bytes alone.
  ChunkHeader{wltag::kTexts, ChunkHeader::kPlain, int32_t(textBytes), 1}.appendTo(out);
  for (int32_t k = 0; k < list.count; ++k) {
    const std::string& text = list.entries[size_t(k)].text;
    out.append(text.data(), qsizetype(text.size()));
  }
  return out;
}

// A file header announcing one chunk, followed by the selection as one-byte units.
QByteArray buildSelectionFile(const RenderingSelection& selection) {
  QByteArray out;
  out.reserve(qsizetype(24 + selection.size()));
  ChunkHeader{wltag::kSelectionFile, ChunkHeader::kPlain, 1, 1}.appendTo(out);
  appendChunk(out, {wltag::kSelection, ChunkHeader::kPlain, int32_t(selection.size()), 1},
              QByteArrayView(reinterpret_cast<const char*>(selection.data()), qsizetype(selection.size())));
  return out;
}

// Each header chunk found is rebuilt from the slot, and kReservedOld is written back as kReserved.
// A header chunk absent from the file is not added.
std::optional<QByteArray> rewriteHeaderBytes(QByteArrayView file, const SublinearSlot& slot, QString* error) {
  if (!xmlFits(slot.rawHeader, error)) return std::nullopt;
  ChunkWalker walker(file);
  const std::optional<ChunkHeader> fileHeader = walker.readHeader();
  if (!fileHeader || fileHeader->tag != wltag::kListFile || fileHeader->version != ChunkHeader::kPlain) {
    if (error) *error = QStringLiteral("not a word-list file");
    return std::nullopt;
  }
  QByteArray out;
  out.reserve(file.size() + qsizetype(slot.rawHeader.size()) + 256);
  // The file header is copied unchanged; its chunk count stays correct because each chunk read
  // emits exactly one chunk.
  out.append(file.first(ChunkHeader::kSize));
  const std::string& xml = slot.rawHeader;
  Chunk c;
  for (int32_t i = 0; i < fileHeader->size && walker.next(c); ++i) {
    switch (c.header.tag) {
      case wltag::kHeaderRecord:
        appendChunk(out, {wltag::kHeaderRecord, ChunkHeader::kInverted, 1, WordListHeader::kSize},
                    slot.listHeader.encode());
        break;
      case wltag::kReserved:
      case wltag::kReservedOld:
        appendChunk(out,
                    {wltag::kReserved, ChunkHeader::kInverted, kReservedRecordCount, kReservedRecordSize},
                    reservedBytes(slot.reserved));
        break;
      case wltag::kXmlHeader:
        appendChunk(out, {wltag::kXmlHeader, ChunkHeader::kInverted, int32_t(xml.size()), 1},
                    QByteArrayView(xml.data(), qsizetype(xml.size())));
        break;
      default:
        // Unknown chunks are copied raw, chunk header included, from c.offset to c.end().
        out.append(file.sliced(c.offset, c.end() - c.offset));
    }
  }
  if (walker.failed()) {
    // Rewriting past a broken chunk would drop whatever follows it.
    if (error) *error = walker.error();
    return std::nullopt;
  }
  out.append(file.sliced(walker.offset()));  // bytes after the announced chunks stay
  return out;
}

// ---- Files ----

QString listPath(const QString& folder, const QString& fileName) { return findNoCase(folder, fileName); }

// "strong.wl" becomes "strong.wlx", looked up without regard to case.
QString selectionPath(const QString& folder, const QString& fileName) {
  return findNoCase(folder, fileName + QLatin1Char('x'));
}

// A manifest mismatch is treated like an unreadable file. Parsing empty bytes still clears the
// slot and list and counts all six parts missing; the single read error replaces the parser's
// message.
WlLoadResult loadList(const QString& folder, SublinearSlot& slot, WordList& list) {
  QString error;
  const QString path = listPath(folder, slot.fileName);
  std::optional<QByteArray> bytes = readWholeFile(path, &error);
  // A file its manifest says was written otherwise is not read: its entries would be taken as good.
  if (bytes) {
    if (const QString changed = manifestMismatch(path, *bytes); !changed.isEmpty()) {
      error = slot.fileName + QStringLiteral(": ") + changed;
      bytes.reset();
    }
  }
  if (!bytes) {
    WlLoadResult result = parseList({}, slot.fileName, slot, list);
    result.errors = QStringList{error};
    return result;
  }
  return parseList(*bytes, slot.fileName, slot, list);
}

WlLoadResult loadSelection(const QString& folder, const SublinearSlot& slot, RenderingSelection& selection) {
  QString error;
  const QString path = selectionPath(folder, slot.fileName);
  const std::optional<QByteArray> bytes = readWholeFile(path, &error);
  if (bytes) {
    if (const QString changed = manifestMismatch(path, *bytes); !changed.isEmpty())
      error = path + QStringLiteral(": ") + changed;
  }
  // error is non-empty only after a manifest mismatch, because readWholeFile fills it only on
  // failure.
  if (!bytes || !error.isEmpty()) {
    selection.clear();
    return WlLoadResult{kSelectionParts, {error}};
  }
  WlLoadResult result = parseSelection(*bytes, selection);
  // Parser messages carry no path, so it is added here.
  for (QString& e : result.errors) e = path + QStringLiteral(": ") + e;
  return result;
}

// Both files are attempted even when the first fails; each failure sets its own bit.
SublinearLoadResult loadSublinear(const QString& folder, SublinearSlot& slot, WordList& list,
                                  RenderingSelection& selection) {
  SublinearLoadResult result;
  const WlLoadResult sel = loadSelection(folder, slot, selection);
  if (sel.missing > 0) result.failed |= 1;
  const WlLoadResult wl = loadList(folder, slot, list);
  if (wl.missing > 0) result.failed |= 2;
  result.errors = sel.errors + wl.errors;
  return result;
}

// Parsing empty bytes on a read failure resets the header fields and counts all four parts
// missing.
WlLoadResult loadHeader(const QString& folder, SublinearSlot& slot) {
  QString error;
  const std::optional<QByteArray> bytes = readWholeFile(listPath(folder, slot.fileName), &error);
  if (!bytes) {
    WlLoadResult result = parseListHeader({}, slot.fileName, slot);
    result.errors = QStringList{error};
    return result;
  }
  return parseListHeader(*bytes, slot.fileName, slot);
}

// missing starts at 1 and is cleared only when an XML chunk decodes. Fields other than remap and
// rtl keep their values unless a chunk is found. The first decodable XML chunk is used, and a
// chunk that fails to decode moves the search on.
WlLoadResult refreshHeader(const QString& folder, SublinearSlot& slot) {
  slot.remap = 0;
  slot.rtl = false;
  WlLoadResult result{1, {}};
  QString error;
  const std::optional<QByteArray> bytes = readWholeFile(listPath(folder, slot.fileName), &error);
  if (!bytes) {
    result.errors.append(error);
    return result;
  }
  ChunkWalker walker(*bytes);
  const std::optional<ChunkHeader> fileHeader = walker.readHeader();
  if (!fileHeader || fileHeader->tag != wltag::kListFile || fileHeader->version != ChunkHeader::kPlain) {
    result.errors.append(slot.fileName + QStringLiteral(": not a word-list file"));
    return result;
  }
  // Both versions are read: every file this program writes stores its XML header as
  // version 101, so reading only 100 would turn a refresh into a silent reset.
  Chunk c;
  for (int32_t i = 0; i < fileHeader->size && walker.next(c); ++i) {
    if (c.header.tag != wltag::kXmlHeader || !acceptsHeaderVersion(c.header.version)) continue;
    const std::optional<QByteArray> payload = decodePayload(c, &error);
    if (!payload) {
      result.errors.append(error);
      continue;
    }
    slot.rawHeader = payload->toStdString();
    applyXmlHeader(slot, slot.rawHeader, slot.fileName, &result.errors);
    result.missing = 0;
    break;
  }
  if (walker.failed()) result.errors.append(slot.fileName + QStringLiteral(": ") + walker.error());
  return result;
}

// The file is built from a copy, so the slot's dateModify changes only after the write succeeds.
bool saveList(const QString& folder, SublinearSlot& slot, const WordList& list, QString* error, double now) {
  SublinearSlot written = slot;
  written.listHeader.dateModify = now;
  const std::optional<QByteArray> bytes = buildListFile(written, list, error);
  if (!bytes) {
    // *error was set by buildListFile; the file name is prepended here.
    if (error) *error = slot.fileName + QStringLiteral(": ") + *error;
    return false;
  }
  if (!writeDataFile(listPath(folder, slot.fileName), *bytes, error)) return false;
  slot.listHeader.dateModify = now;
  return true;
}

bool saveSelection(const QString& folder, const SublinearSlot& slot, const RenderingSelection& selection,
                   QString* error) {
  return writeDataFile(selectionPath(folder, slot.fileName), buildSelectionFile(selection), error);
}

bool createList(const QString& folder, const QString& name, const std::string& xmlText,
                int32_t mainEntryCount, QString* error, double now) {
  SublinearSlot slot;
  slot.fileName = name + QStringLiteral(".wl");
  slot.listHeader.verData = VersionData{1, 0, 0, 0};
  slot.listHeader.dateCreate = now;
  slot.listHeader.dateModify = now;
  slot.rawHeader = xmlText;  // reserved records stay all zero
  WordList list;
  list.reset(mainEntryCount);
  // next = k makes every entry a ring of one.
  for (int32_t k = 0; k < list.count; ++k) list.entries[size_t(k)].next = k;
  return saveList(folder, slot, list, error, now);
}

// lastPosition 9 gives 10 bytes; anything below -1 gives an empty selection.
bool createSelection(const QString& folder, const QString& name, uint8_t value, int32_t lastPosition,
                     QString* error) {
  const RenderingSelection selection(size_t(std::max(lastPosition + 1, 0)), value);
  return writeDataFile(findNoCase(folder, name + QStringLiteral(".wlx")), buildSelectionFile(selection),
                       error);
}

// readWholeFile's error already names the path, so only rewrite errors get the prefix at 710.
bool rewriteHeader(const QString& folder, const SublinearSlot& slot, QString* error) {
  const QString path = listPath(folder, slot.fileName);
  const std::optional<QByteArray> bytes = readWholeFile(path, error);
  if (!bytes) return false;
  const std::optional<QByteArray> rewritten = rewriteHeaderBytes(*bytes, slot, error);
  if (!rewritten) {
    if (error) *error = path + QStringLiteral(": ") + *error;
    return false;
  }
  return writeDataFile(path, *rewritten, error);
}

}  // namespace kov
