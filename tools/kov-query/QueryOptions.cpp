/*
 * Turns kov-query's arguments into QueryOptions, or into an error message through *error.
 * parseQueryOptions checks in a fixed order. First, --help or --version anywhere returns at once.
 * Then a value option with no value is rejected, QCommandLineParser parses the line, positional
 * arguments and repeated options are refused, takeValue stores each value, and checkCombination
 * tests the options together. parseColumn splits one --col value into LINE=PATTERN cells, and
 * parseVariantChoice reads the list of variant readings. usageText is the help that --help prints.
 */
#include "QueryOptions.h"

#include <QCommandLineParser>
#include <QSet>

#include "search/SearchQuery.h"

namespace kov::query {

namespace {

// The value options, written with their dashes. They are registered with the parser without the
// dashes, and their order here is the order in which takeValue receives and checks the values.
const QStringList kValueOptions = {
    QStringLiteral("--home"),        QStringLiteral("--text"),       QStringLiteral("--col"),
    QStringLiteral("--translation"), QStringLiteral("--line"),       QStringLiteral("--mode"),
    QStringLiteral("--from"),        QStringLiteral("--to"),         QStringLiteral("--variants"),
    QStringLiteral("--format"),      QStringLiteral("--concordance")};
// The options that take no value; -h is the only one with a single dash.
const QStringList kFlagOptions = {QStringLiteral("--case"), QStringLiteral("--count"),
                                  QStringLiteral("--help"), QStringLiteral("-h"),
                                  QStringLiteral("--version")};

// An argument counts as an option only when it exactly matches one of the names above.
bool isOption(const QString& a) { return kValueOptions.contains(a) || kFlagOptions.contains(a); }

// "LINE=PATTERN;LINE=PATTERN": one query column.
std::optional<std::vector<LinePattern>> parseColumn(const QString& columnText, QString* error) {
  std::vector<LinePattern> column;
  QSet<QString> lines;
  // SkipEmptyParts drops ";;" and a trailing ";", and a part holding only blanks is skipped below.
  // For example "strong=H430; ;Gloss=god" gives two cells.
  for (const QString& part : columnText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    if (part.trimmed().isEmpty()) continue;
    // The split is at the first '=', so a pattern may itself contain '=': "strong=a=b" gives the
    // line "strong" and the pattern "a=b".
    const qsizetype eq = part.indexOf(QLatin1Char('='));
    if (eq < 0) {
      *error = QStringLiteral("--col \"%1\": LINE=PATTERN expected").arg(part);
      return std::nullopt;
    }
    // The line name is trimmed, but the pattern is kept as typed, blanks included.
    LinePattern p{part.left(eq).trimmed(), part.mid(eq + 1)};
    if (p.line.isEmpty()) {
      *error = QStringLiteral("--col \"%1\": no line named before '='").arg(part);
      return std::nullopt;
    }
    if (p.pattern.trimmed().isEmpty()) {
      *error = QStringLiteral("--col: an empty pattern for ") + p.line;
      return std::nullopt;
    }
    // One cell per line in a column: a second pattern would replace the first unseen.
    if (lines.contains(p.line.toLower())) {
      *error = QStringLiteral("--col \"%1\": %2 is given twice in one column").arg(columnText, p.line);
      return std::nullopt;
    }
    lines.insert(p.line.toLower());
    column.push_back(std::move(p));
  }
  // A value made only of ";" or blanks has no cell at all.
  if (column.empty()) {
    *error = QStringLiteral("--col \"%1\": no pattern").arg(columnText);
    return std::nullopt;
  }
  return column;
}

// The checks that need every option read.
bool checkCombination(const QueryOptions& o, QString* error) {
  // home is empty only when neither --home nor the default supplied a folder.
  if (o.home.isEmpty()) {
    *error = QStringLiteral("no program folder: give --home or set KOV_HOME");
    return false;
  }
  const bool interlinear = !o.columns.empty();
  // A translation search counts as asked for when either half of it is given, so the two checks
  // below can name the half that is missing.
  const bool translation = !o.translation.isEmpty() || !o.line.isEmpty();
  if (!interlinear && !translation) {
    *error =
        QStringLiteral("nothing to search: give --col patterns, or --translation and --line (see --help)");
    return false;
  }
  if (interlinear && translation) {
    *error = QStringLiteral(
        "--col searches the interlinear text, --translation and --line a translation: give one");
    return false;
  }
  if (translation && o.translation.isEmpty()) {
    *error = QStringLiteral("--line needs --translation");
    return false;
  }
  if (translation && o.line.isEmpty()) {
    *error = QStringLiteral("--translation needs --line");
    return false;
  }
  // variants is set whenever --variants was given, even as "none", which yields a choice with
  // every reading off.
  if (translation && (!o.text.isEmpty() || o.variants)) {
    *error = QStringLiteral("--text and --variants are for interlinear searches (--col)");
    return false;
  }
  if (!o.concordance.isEmpty() && !interlinear) {
    *error = QStringLiteral("--concordance counts the renderings of an interlinear search: give --col");
    return false;
  }
  if (!o.concordance.isEmpty() && o.countOnly) {
    *error = QStringLiteral("--concordance prints its own figures: leave out --count");
    return false;
  }
  // The number of --col options is bounded here; the number of cells within one column is not.
  if (int(o.columns.size()) > kMaxQueryColumns) {
    *error = QStringLiteral("at most %1 columns").arg(kMaxQueryColumns);
    return false;
  }
  return true;
}

// Stores one option's value. False with `error` set for a value the option does not take.
bool takeValue(QueryOptions& o, const QString& name, const QString& value, QString* error) {
  // --col is exempt because parseColumn reports an empty column itself and quotes it: --col ""
  // gives `--col "": no pattern`.
  if (value.trimmed().isEmpty() && name != QLatin1String("--col")) {
    *error = name + QStringLiteral(": an empty value");
    return false;
  }
  if (name == QLatin1String("--home")) {
    o.home = value;
  } else if (name == QLatin1String("--text")) {
    o.text = value;
  } else if (name == QLatin1String("--col")) {
    const std::optional<std::vector<LinePattern>> column = parseColumn(value, error);
    if (!column) return false;
    // Each --col adds one column, kept in the order the columns were typed.
    o.columns.push_back(*column);
  } else if (name == QLatin1String("--translation")) {
    o.translation = value;
  } else if (name == QLatin1String("--line")) {
    o.line = value;
  } else if (name == QLatin1String("--mode")) {
    if (value == QLatin1String("any"))
      o.logic = SearchLogic::NoOrder;
    else if (value == QLatin1String("order"))
      o.logic = SearchLogic::InOrder;
    else if (value == QLatin1String("phrase"))
      o.logic = SearchLogic::Phrase;
    else {
      *error = QStringLiteral("--mode is any, order or phrase, not ") + value;
      return false;
    }
  } else if (name == QLatin1String("--from")) {
    o.from = value;
  } else if (name == QLatin1String("--to")) {
    o.to = value;
  } else if (name == QLatin1String("--variants")) {
    // A list that fails to parse leaves variants unset, and that is the test for the error.
    o.variants = parseVariantChoice(value);
    if (!o.variants) {
      *error =
          QStringLiteral("--variants is a list of readings 1..5 such as 1,2, or all, or none; not ") + value;
      return false;
    }
  } else if (name == QLatin1String("--concordance")) {
    o.concordance.clear();
    // Empty parts are not skipped, so "strong,,Gloss" or a trailing comma is an error rather than
    // being silently shortened.
    for (const QString& line : value.split(QLatin1Char(','))) {
      if (line.trimmed().isEmpty()) {
        *error = QStringLiteral("--concordance: an empty line name in ") + value;
        return false;
      }
      o.concordance << line.trimmed();
    }
    if (o.concordance.size() > 20) {
      *error = QStringLiteral("--concordance: at most 20 lines");
      return false;
    }
  } else if (name == QLatin1String("--format")) {
    // The format names, like the --mode names, must match exactly in lower case; --variants alone
    // is lowercased before it is read.
    if (value == QLatin1String("text"))
      o.format = OutputFormat::Text;
    else if (value == QLatin1String("tsv"))
      o.format = OutputFormat::Tsv;
    else if (value == QLatin1String("json"))
      o.format = OutputFormat::Json;
    else {
      *error = QStringLiteral("--format is text, tsv or json, not ") + value;
      return false;
    }
  }
  return true;
}

}  // namespace

// Lines are listed in the order the columns name them and then in the order the concordance names
// them. Each line appears once, compared without case, with the first spelling kept: "Strong" in a
// column and "strong" in --concordance give only "Strong".
QStringList QueryOptions::linesNamed() const {
  QStringList out;
  for (const auto& column : columns)
    for (const LinePattern& p : column)
      if (!out.contains(p.line, Qt::CaseInsensitive)) out << p.line;
  for (const QString& line : concordance)
    if (!out.contains(line, Qt::CaseInsensitive)) out << line;
  return out;
}

// Reading n is stored at index n-1; a choice starts with every reading off, which is what "none"
// returns.
std::optional<VariantChoice> parseVariantChoice(const QString& text) {
  VariantChoice choice{};
  // Trimming and lowercasing make " ALL " and "None" valid as well.
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("none")) return choice;
  if (t == QLatin1String("all")) {
    choice.fill(true);
    return choice;
  }
  const QStringList parts = t.split(QLatin1Char(','));
  for (const QString& part : parts) {
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    // Any part that is not a whole number from 1 to 5 rejects the whole list, and this includes
    // the empty part that "1," or an empty text leaves.
    if (!ok || v < 1 || v > 5) return std::nullopt;
    // Naming a reading twice, as in "2,2", only sets it again.
    choice[std::size_t(v - 1)] = true;
  }
  return choice;
}

std::optional<QueryOptions> parseQueryOptions(const QStringList& args, const QString& defaultHome,
                                              QString* error) {
  QueryOptions o;
  // This default applies unless a --home value replaces it later in takeValue.
  o.home = defaultHome;
  QCommandLineParser parser;
  // Options that follow a positional argument are still parsed as options; the positional argument
  // itself is refused after parsing.
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
  for (const QString& name : kValueOptions)
    parser.addOption(QCommandLineOption(name.mid(2), QString(), QStringLiteral("value")));
  parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
  for (const char* flag : {"case", "count", "version"})
    parser.addOption(QCommandLineOption(QString::fromLatin1(flag)));

  // Help and version answer whatever else the line holds.
  for (const QString& a : args) {
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) o.help = true;
    if (a == QLatin1String("--version")) o.version = true;
  }
  // Help and version return before any other check, so even a missing home or a bad value does not
  // stop them.
  if (o.help || o.version) return o;
  // Qt would take the next option as the value of one whose value was left out.
  for (int i = 0; i < args.size(); ++i)
    if (kValueOptions.contains(args[i]) &&
        (i + 1 >= args.size() || isOption(args[i + 1].section(QLatin1Char('='), 0, 0)))) {
      *error = args[i] + QStringLiteral(" needs a value");
      // The next argument is compared by its part before '=', so in "--from --to=MAL4:6" --from
      // lacks a value. An argument such as "--from=GEN1" never equals a name in the list, so it is
      // not checked here.
      return std::nullopt;
    }
  // parse treats the first entry as the program's name, so one is put in front of the arguments.
  if (!parser.parse(QStringList{QStringLiteral("kov-query")} + args)) {
    *error = parser.errorText();
    return std::nullopt;
  }
  // Any word that is not an option, and not an option's value, arrives here and is refused.
  if (!parser.positionalArguments().isEmpty()) {
    *error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first());
    return std::nullopt;
  }
  o.caseSensitive = parser.isSet(QStringLiteral("case"));
  o.countOnly = parser.isSet(QStringLiteral("count"));
  for (const QString& name : kValueOptions) {
    const QStringList values = parser.values(name.mid(2));
    // Only --col may repeat, since each one adds a column; any other option given twice is an
    // error rather than a choice between its values.
    if (name != QLatin1String("--col") && values.size() > 1) {
      *error = name + QStringLiteral(" is given twice");
      return std::nullopt;
    }
    // Values are stored option by option in the order of kValueOptions, so the first bad value in
    // that order is the one reported.
    for (const QString& value : values)
      if (!takeValue(o, name, value, error)) return std::nullopt;
  }
  // The combination checks run only after every value is stored, because they read several options
  // at once.
  if (!checkCombination(o, error)) return std::nullopt;
  return o;
}

// Its limits of 20 concordance lines and readings 1..5 are the ones takeValue and
// parseVariantChoice enforce, and its exit status codes are for the caller to return.
QString usageText() {
  return QStringLiteral(
      "Usage: kov-query [OPTIONS] --col LINE=PATTERN[;LINE=PATTERN...] [--col ...]\n"
      "       kov-query [OPTIONS] --translation NAME --line WORDS\n"
      "\n"
      "Runs one search over the database of a program folder, the way the program's search runs it,\n"
      "and prints the verses found with the words found in [brackets], then \"N found in M verses\".\n"
      "Variant readings, hooked words and text comments are searched as the program shows them:\n"
      "with the options of the preset the program applies to the text.\n"
      "\n"
      "Interlinear search:\n"
      "  --col COLUMN          one query column (at most 10): patterns for named lines, LINE=PATTERN,\n"
      "                        joined by \";\". A line is named by its file name without extension\n"
      "                        (strong, Gloss, Lemma, ...; the main text by the text's name) or by\n"
      "                        its id. A verse is found when every column is (see --mode); a\n"
      "                        column no word matches finds nothing, and is named on stderr.\n"
      "  --text NAME           the interlinear text (default: the one the program opens)\n"
      "  --variants LIST       the variant readings searched: numbers 1..5 joined by \",\" (1,2),\n"
      "                        all or none (default: those the preset shows)\n"
      "Translation search:\n"
      "  --translation NAME    the translation (a NAME.t folder of the program folder)\n"
      "  --line WORDS          the words to find, one column each; (a b) groups words into one\n"
      "                        (a bracket or \\\" quote left open is an error)\n"
      "Both:\n"
      "  --mode any|order|phrase  columns anywhere in the verse (default), in order, or one after\n"
      "                        the other\n"
      "  --case                match upper and lower case as typed\n"
      "  --from REF, --to REF  search from the first verse of REF to the last verse of REF; REF is a\n"
      "                        book, a chapter or a verse in the forms GEN1:1, \"Gen 1:1\",\n"
      "                        \"Genesis 1:1\", \"1Ki 1:47\", Gen.1.1, \"Gen 1\" or GEN (chapters and\n"
      "                        verses count from 1; nothing may follow the verse)\n"
      "  --home DIR            the program folder (default: $KOV_HOME)\n"
      "Output:\n"
      "  --format FORMAT       text (default): one line a verse, \"REF<tab>verse text\", then the\n"
      "                        status line; tsv: a header line, then reference, book, chapter,\n"
      "                        verse and text, tab-separated; json: an object with the figures\n"
      "                        and \"results\", one object a verse with its reference, text, words\n"
      "                        and \"hits\", the indices (from 0) of the words found\n"
      "  --count               only the figures of the status line\n"
      "  --concordance LINES   instead of the verses: how the words of the first column are rendered\n"
      "                        in the named lines (joined by \",\", at most 20), one row a\n"
      "                        combination with its count, sorted by the first line, then the\n"
      "                        others; text (groups apart), tsv (count, then the lines) or json\n"
      "  -h, --help            this text\n"
      "  --version             the version\n"
      "\n"
      "Every option takes its value as the next argument or after \"=\" (--from=GEN1:1).\n"
      "Exit status: 0 the search ran (also when it found nothing), 1 the program folder did not\n"
      "load (what failed is printed), 2 a bad query (what is wrong is printed), 3 the results\n"
      "could not be written.\n"
      "\n"
      "Examples:\n"
      "  kov-query --col \"strong=H430\" --from GEN1:1 --to MAL4:6\n"
      "  kov-query --col \"strong=H7225\" --col \"strong=H1254\" --col \"strong=H430\" --mode order\n"
      "  kov-query --col \"strong=H430\" --from \"1Ki 1:47\" --to \"1Ki 1:47\" --variants none\n"
      "  kov-query --translation KJV --line \"in the beginning\" --mode phrase --format json\n"
      "  kov-query --translation KJV --line \"LORD\" --case --from Genesis --to Deuteronomy --count\n"
      "  kov-query --col \"strong=H430\" --concordance strong,Gloss,P_WHM --format tsv\n");
}

}  // namespace kov::query
