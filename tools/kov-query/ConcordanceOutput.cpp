/*
 * Writes a ConcordanceTable to a device as text, tsv or json, always encoded as UTF-8. In each
 * format the first text of a row is its count and the rest are the renderings, one for each line.
 * A gap row marks the border between groups: text prints it as an empty line, while tsv and json
 * skip it. Text pads every column to a width measured over the headers and all rows, then ends
 * with the figures line. writeConcordance builds all the bytes first and reports whether the
 * device accepted every one of them.
 */
#include "ConcordanceOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <vector>

namespace kov::query {

namespace {

QString textTable(const ConcordanceTable& t) {
  // There is one width for each header, and measure ignores any texts past the last header.
  std::vector<qsizetype> widths(std::size_t(t.headers.size()), 0);
  const auto measure = [&](const QStringList& texts) {
    for (qsizetype k = 0; k < texts.size() && std::size_t(k) < widths.size(); ++k)
      widths[std::size_t(k)] = std::max(widths[std::size_t(k)], texts[k].size());
  };
  measure(t.headers);
  for (const ConcordanceTable::Row& r : t.rows) measure(r.texts);
  const auto line = [&](const QStringList& texts) {
    QString out;
    for (qsizetype k = 0; k < texts.size(); ++k) {
      // The count is a number: right-aligned; the last column is not padded.
      if (k == 0)
        out += texts[k].rightJustified(widths[0]);
      else
        out += k + 1 < texts.size() ? texts[k].leftJustified(widths[std::size_t(k)]) : texts[k];
      if (k + 1 < texts.size()) out += QStringLiteral("  ");
    }
    while (out.endsWith(u' ')) out.chop(1);  // an empty last column leaves no padding behind
    return out + u'\n';
  };
  QString out = line(t.headers);
  // A gap row becomes the empty line that sets the groups apart.
  for (const ConcordanceTable::Row& r : t.rows) out += r.isGap() ? QStringLiteral("\n") : line(r.texts);
  // The figures line follows the rows with nothing between them.
  return out + concordanceFigures(t) + u'\n';
}

QString tsvTable(const ConcordanceTable& t) {
  // The string is taken by value, so replace changes the copy and never the table.
  const auto field = [](QString s) { return s.replace(u'\t', u' ').replace(u'\n', u' '); };
  QString out;
  QStringList header;
  for (const QString& h : t.headers) header << field(h);
  out += header.join(u'\t') + u'\n';
  for (const ConcordanceTable::Row& r : t.rows) {
    if (r.isGap()) continue;
    // The count is trimmed so that its field holds no padding blanks; the renderings are only
    // flattened.
    QStringList fields{r.texts[0].trimmed()};
    for (qsizetype k = 1; k < r.texts.size(); ++k) fields << field(r.texts[k]);
    out += fields.join(u'\t') + u'\n';
  }
  return out;
}

QByteArray jsonTable(const ConcordanceTable& t) {
  QJsonArray rows;
  for (const ConcordanceTable::Row& r : t.rows) {
    if (r.isGap()) continue;
    QJsonArray values;
    // Index 0 holds the count, so the values start at index 1.
    for (qsizetype k = 1; k < r.texts.size(); ++k) values.append(r.texts[k]);
    // A count that toInt cannot read becomes 0.
    rows.append(QJsonObject{{QStringLiteral("count"), r.texts[0].trimmed().toInt()},
                            {QStringLiteral("values"), values}});
  }
  const QJsonObject o{{QStringLiteral("hits"), double(t.hits)},
                      {QStringLiteral("items"), t.items},
                      {QStringLiteral("groups"), t.groups},
                      {QStringLiteral("lines"), QJsonArray::fromStringList(t.headers.mid(1))},
                      {QStringLiteral("rows"), rows}};
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

}  // namespace

QString concordanceFigures(const ConcordanceTable& t) {
  return QStringLiteral("%1 hits, %2 items, %3 groups").arg(t.hits).arg(t.items).arg(t.groups);
}

bool writeConcordance(QIODevice& out, const ConcordanceTable& table, OutputFormat format) {
  QByteArray bytes;
  switch (format) {
    case OutputFormat::Text:
      bytes = textTable(table).toUtf8();
      break;
    case OutputFormat::Tsv:
      bytes = tsvTable(table).toUtf8();
      break;
    case OutputFormat::Json:
      bytes = jsonTable(table);
      break;
  }
  // The result is false when the device takes fewer bytes than were encoded, and also when write
  // returns -1.
  return out.write(bytes) == bytes.size();
}

}  // namespace kov::query
