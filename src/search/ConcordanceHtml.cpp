/*
 * Writes a ConcordanceTable as a standalone HTML page: a caption with hits, items and groups, a
 * header row, then one table row per table row.
 */
#include "search/ConcordanceHtml.h"

namespace kov {

QString concordanceHtml(const ConcordanceTable& t, const QString& title) {
  QString out =
      QStringLiteral(
          "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
          "<style>table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:2px 6px}"
          "td.n{text-align:right}</style></head><body>\n<table>\n<caption>%2</caption>\n<tr>")
          .arg(title.toHtmlEscaped(),
               QStringLiteral("%1 hits, %2 items, %3 groups").arg(t.hits).arg(t.items).arg(t.groups));
  for (const QString& h : t.headers) out += QStringLiteral("<th>%1</th>").arg(h.toHtmlEscaped());
  out += QStringLiteral("</tr>\n");
  for (const ConcordanceTable::Row& r : t.rows) {
    if (r.isGap()) {
      // Gap rows become a single cell spanning every header column.
      out += QStringLiteral("<tr><td colspan=\"%1\">&nbsp;</td></tr>\n").arg(t.headers.size());
      continue;
    }
    out += QStringLiteral("<tr>");
    for (qsizetype k = 0; k < r.texts.size(); ++k)
      out += k == 0 ? QStringLiteral("<td class=\"n\">%1</td>").arg(r.texts[k].trimmed())
                    : QStringLiteral("<td dir=\"auto\">%1</td>").arg(r.texts[k].toHtmlEscaped());
    out += QStringLiteral("</tr>\n");
  }
  return out + QStringLiteral("</table>\n</body></html>\n");
}

}  // namespace kov
