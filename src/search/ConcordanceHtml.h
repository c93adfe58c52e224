#pragma once
#include <QString>

#include "search/Concordance.h"

namespace kov {

// The concordant view's table as an HTML document: a caption with the figures, a header row with
// the lines, one row a combination and an empty row between groups, every text escaped.
QString concordanceHtml(const ConcordanceTable& table, const QString& title);

}  // namespace kov
