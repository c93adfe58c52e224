#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "search/ProgramTexts.h"
#include "search/SearchQuery.h"

namespace kov::query {

enum class OutputFormat { Text, Tsv, Json };

// One pattern of a query column: the line it is for and what to find there.
struct LinePattern {
  QString line;
  QString pattern;
};

// What the command line asks for.
struct QueryOptions {
  QString home;  // the program folder
  QString text;  // the interlinear text; empty: the one the program would open
  std::vector<std::vector<LinePattern>> columns;
  QString translation;
  QString line;
  SearchLogic logic = SearchLogic::NoOrder;
  bool caseSensitive = false;
  QString from, to;  // as typed
  std::optional<VariantChoice> variants;
  OutputFormat format = OutputFormat::Text;
  QStringList concordance;  // --concordance: the lines whose renderings are counted, in order
  bool countOnly = false;
  bool help = false;
  bool version = false;

  bool translationSearch() const { return !translation.isEmpty(); }
  // The lines the columns and --concordance name, each once, in the order first named.
  QStringList linesNamed() const;
};

// Reads the arguments (without the program name). On a bad command line: no value, and
// `error` says what is wrong. `home` starts from `defaultHome`.
std::optional<QueryOptions> parseQueryOptions(const QStringList& args, const QString& defaultHome,
                                              QString* error);

// "1,2", "all" or "none": the variant readings shown. No value for anything else.
std::optional<VariantChoice> parseVariantChoice(const QString& text);

// The text of --help.
QString usageText();

}  // namespace kov::query
