/*
 * Writes the verses a search found, in text, tsv or json, through one byte buffer that is flushed
 * to the device once it reaches 64 KiB. HitVerse lays out a verse's words: blankBefore decides the
 * spacing, and a hit word is put in brackets when marked. text() collects those pieces into a
 * QString, while putText encodes the same pieces straight into the buffer. A listing calls begin,
 * then verse for each verse, then end; figures stands alone for --count. In json, begin leaves the
 * figures object open and end closes it, and written_ decides the comma before each verse.
 */
#include "HitOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "RangeReferences.h"
#include "texts/TranslationReader.h"

namespace kov::query {

namespace {

// A tab or line break inside a word would break a row of the table.
QString tsvField(QString s) {
  s.replace(QLatin1Char('\t'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return s;
}

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

QJsonObject figuresObject(const HitFigures& f) {
  QJsonObject o;
  o.insert(QStringLiteral("hits"), f.hits);
  o.insert(QStringLiteral("verses"), f.verses);
  o.insert(QStringLiteral("status"), f.status);
  return o;
}

// Only the first character is tested, and only when it is Latin-1, since TranslationReader takes a
// uchar; isOpening tests the last character in the same way.
bool isClosing(const QString& word) {
  return !word.isEmpty() && word[0].unicode() < 256 && TranslationReader::isClosing(uchar(word[0].unicode()));
}

bool isOpening(const QString& word) {
  return !word.isEmpty() && word.back().unicode() < 256 &&
         TranslationReader::isOpening(uchar(word.back().unicode()));
}

}  // namespace

bool HitVerse::blankBefore(int w) const {
  // No blank before a closing mark or after an opening one, as the translations are shown; none
  // after a maqaf, which joins the Hebrew word to the next as printed ("עַל־פְּנֵי").
  constexpr char16_t kMaqaf = 0x05BE;
  // The first word never gets a blank before it. The punctuation rules apply only when
  // joinPunctuation is set, so interlinear words are always separated unless a maqaf joins them.
  return w > 0 && !words[w - 1].endsWith(QChar(kMaqaf)) &&
         !(joinPunctuation && (isClosing(words[w]) || isOpening(words[w - 1])));
}

qsizetype HitVerse::textLength(bool marked) const {
  // One blank is counted for each word, including the first, which gets none, and two brackets for
  // each hit. This makes the total an upper bound: words {"a","bc"} with hit {1}, marked, give
  // 2+3+2 = 7 while "a [bc]" has 6.
  qsizetype length = words.size() + (marked ? 2 * qsizetype(hits.size()) : 0);
  for (const QString& w : words) length += w.size();
  return length;
}

QString HitVerse::text(bool marked) const {
  QString out;
  out.reserve(textLength(marked));
  textPieces(marked, [&](QStringView piece) { out += piece; });
  return out;
}

void HitOutput::put(QStringView text) {
  const qsizetype at = buffer_.size();
  // The buffer grows by the encoder's worst case for this text, the text is encoded in place, and
  // the buffer is then cut back to where the encoder stopped.
  buffer_.resize(at + utf8_.requiredSpace(text.size()));
  char* end = utf8_.appendToBuffer(buffer_.data() + at, text);
  buffer_.truncate(end - buffer_.constData());
}

// The verse's line encoded in one step, without building its text first: the usual output
// of thousands of verses.
void HitOutput::putText(const HitVerse& v) {
  const qsizetype at = buffer_.size();
  // textLength is at least the length of the pieces, so requiredSpace of it is enough for every
  // piece. The truncate below removes whatever part was not used.
  buffer_.resize(at + utf8_.requiredSpace(v.textLength(true)));
  char* to = buffer_.data() + at;
  v.textPieces(true, [&](QStringView piece) {
    // Blanks and brackets need no encoder.
    if (piece.size() == 1 && piece.front().unicode() < 0x80)
      *to++ = char(piece.front().unicode());
    else
      to = utf8_.appendToBuffer(to, piece);
  });
  buffer_.truncate(to - buffer_.constData());
}

void HitOutput::flushWhenFull() {
  // This is the block size: bytes gather until at least 64 KiB are waiting.
  constexpr qsizetype kBlock = 64 * 1024;
  if (buffer_.size() >= kBlock) flush();
}

void HitOutput::flush() {
  if (buffer_.isEmpty()) return;
  // A short write marks the whole output as failed. The buffer is cleared anyway, so those bytes
  // are dropped and later output is still attempted.
  if (out_.write(buffer_) != buffer_.size()) failed_ = true;
  buffer_.clear();
}

void HitOutput::begin(const HitFigures& f) {
  if (format_ == OutputFormat::Tsv) put(QByteArrayView("reference\tbook\tchapter\tverse\ttext\n"));
  if (format_ == OutputFormat::Json) {
    // The figures first, then the verses; the object is closed by end().
    QByteArray head = compact(figuresObject(f));
    // Drops the closing '}' of the compact figures object, so that ,"results":[ continues the same
    // object, for example {"hits":12,"status":"…","verses":10,"results":[
    head.chop(1);
    put(head);
    put(QByteArrayView(",\"results\":["));
  }
}

void HitOutput::verse(const HitVerse& v) {
  // The reference text is built once and used by every format.
  const QString reference = referenceText(v.ref);
  switch (format_) {
    case OutputFormat::Text:
      put(reference);
      put('\t');
      putText(v);
      put('\n');
      break;
    case OutputFormat::Tsv:
      put(reference);
      put('\t');
      put(QString::fromStdString(v.ref.bookCode));
      put('\t');
      put(v.ref.chapter);
      put('\t');
      put(v.ref.verse);
      put('\t');
      // In tsv the hits are bracketed in the text, with tabs and line breaks flattened to blanks
      // so that the row stays whole.
      put(tsvField(v.text(true)));
      put('\n');
      break;
    case OutputFormat::Json: {
      QJsonObject o;
      o.insert(QStringLiteral("reference"), reference);
      o.insert(QStringLiteral("book"), QString::fromStdString(v.ref.bookCode));
      o.insert(QStringLiteral("chapter"), v.ref.chapter);
      o.insert(QStringLiteral("verse"), v.ref.verse);
      // In json the text is unmarked, and the hits are given instead as indices into "words".
      o.insert(QStringLiteral("text"), v.text(false));
      o.insert(QStringLiteral("words"), QJsonArray::fromStringList(v.words));
      QJsonArray hits;
      for (int h : v.hits) hits.append(h);
      o.insert(QStringLiteral("hits"), hits);
      // The first verse is preceded only by a line break, and every later verse by a comma and a
      // line break.
      put(QByteArrayView(written_ == 0 ? "\n" : ",\n"));
      put(compact(o));
      break;
    }
  }
  ++written_;
  // The buffer is flushed only once it is full, so one device write normally carries many verses.
  flushWhenFull();
}

void HitOutput::end(const HitFigures& f) {
  switch (format_) {
    case OutputFormat::Text:
      // Text ends with the status line, and tsv has no trailer.
      put(f.status);
      put('\n');
      break;
    case OutputFormat::Tsv:
      break;
    case OutputFormat::Json:
      // This closes the results array and the object that begin left open.
      put(QByteArrayView("\n]}\n"));
      break;
  }
  // The rest of the buffer is written here, however small it is.
  flush();
}

// figures is used without begin and end; in tsv it writes its own two-line table of hits and
// verses.
void HitOutput::figures(const HitFigures& f) {
  switch (format_) {
    case OutputFormat::Text:
      put(f.status);
      put('\n');
      break;
    case OutputFormat::Tsv:
      put(QByteArrayView("hits\tverses\n"));
      put(f.hits);
      put('\t');
      put(f.verses);
      put('\n');
      break;
    case OutputFormat::Json:
      put(compact(figuresObject(f)));
      put('\n');
      break;
  }
  flush();
}

}  // namespace kov::query
