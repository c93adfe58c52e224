#pragma once
#include <QIODevice>

#include "QueryOptions.h"
#include "search/Concordance.h"

namespace kov::query {

// The concordance in one format, as UTF-8: text (the lines' names, then the rows in aligned
// columns, an empty line between groups, then the figures), tsv (a header, then one line a row)
// or json (the figures, the lines and one object a row). False when it could not be written.
bool writeConcordance(QIODevice& out, const ConcordanceTable& table, OutputFormat format);

// "12 hits, 3 items, 2 groups", as the concordant view's labels count them.
QString concordanceFigures(const ConcordanceTable& table);

}  // namespace kov::query
