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

bool isClosing(const QString& word) {
  return !word.isEmpty() && word[0].unicode() < 256 && TranslationReader::isClosing(uchar(word[0].unicode()));
}

bool isOpening(const QString& word) {
  return !word.isEmpty() && word.back().unicode() < 256 &&
         TranslationReader::isOpening(uchar(word.back().unicode()));
}

}  // namespace

QString HitVerse::text(bool marked) const {
  qsizetype length = words.size() + 2 * qsizetype(hits.size());
  for (const QString& w : words) length += w.size();
  QString out;
  out.reserve(length);
  std::size_t nextHit = 0;
  for (int w = 0; w < words.size(); ++w) {
    // No blank before a closing mark or after an opening one, as the translations are shown.
    if (w > 0 && !(joinPunctuation && (isClosing(words[w]) || isOpening(words[w - 1]))))
      out += QLatin1Char(' ');
    const bool hit = nextHit < hits.size() && hits[nextHit] == w;
    if (hit) ++nextHit;
    if (hit && marked) out += QLatin1Char('[');
    out += words[w];
    if (hit && marked) out += QLatin1Char(']');
  }
  return out;
}

void HitOutput::begin(const HitFigures& f) {
  if (format_ == OutputFormat::Tsv) out_ << "reference\tbook\tchapter\tverse\ttext\n";
  if (format_ == OutputFormat::Json) {
    // The figures first, then the verses; the object is closed by end().
    QByteArray head = compact(figuresObject(f));
    head.chop(1);
    out_ << head << ",\"results\":[";
  }
}

void HitOutput::verse(const HitVerse& v) {
  const QString reference = referenceText(v.ref);
  switch (format_) {
    case OutputFormat::Text:
      out_ << reference << '\t' << v.text(true) << '\n';
      break;
    case OutputFormat::Tsv:
      out_ << reference << '\t' << QString::fromStdString(v.ref.bks) << '\t' << v.ref.chapter << '\t'
           << v.ref.verse << '\t' << tsvField(v.text(true)) << '\n';
      break;
    case OutputFormat::Json: {
      QJsonObject o;
      o.insert(QStringLiteral("reference"), reference);
      o.insert(QStringLiteral("book"), QString::fromStdString(v.ref.bks));
      o.insert(QStringLiteral("chapter"), v.ref.chapter);
      o.insert(QStringLiteral("verse"), v.ref.verse);
      o.insert(QStringLiteral("text"), v.text(false));
      o.insert(QStringLiteral("words"), QJsonArray::fromStringList(v.words));
      QJsonArray hits;
      for (int h : v.hits) hits.append(h);
      o.insert(QStringLiteral("hits"), hits);
      out_ << (written_ == 0 ? "\n" : ",\n") << compact(o);
      break;
    }
  }
  ++written_;
}

void HitOutput::end(const HitFigures& f) {
  switch (format_) {
    case OutputFormat::Text:
      out_ << f.status << Qt::endl;
      break;
    case OutputFormat::Tsv:
      out_.flush();
      break;
    case OutputFormat::Json:
      out_ << "\n]}" << Qt::endl;
      break;
  }
}

void HitOutput::figures(const HitFigures& f) {
  switch (format_) {
    case OutputFormat::Text:
      out_ << f.status << Qt::endl;
      break;
    case OutputFormat::Tsv:
      out_ << "hits\tverses\n" << f.hits << '\t' << f.verses << Qt::endl;
      break;
    case OutputFormat::Json:
      out_ << compact(figuresObject(f)) << Qt::endl;
      break;
  }
}

}  // namespace kov::query
