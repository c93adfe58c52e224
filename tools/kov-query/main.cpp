// kov-query: one search over the database of a program folder, from the command line.
// `kov-query --help` lists the options. Exit status 0 when the search ran, 1 when the program
// folder did not load (with what failed), 2 for a bad query (with what is wrong), 3 when the
// results could not be written.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <clocale>
#include <memory>

#include <unistd.h>

#include "ConcordanceOutput.h"
#include "HitOutput.h"
#include "MainWords.h"
#include "QueryOptions.h"
#include "RangeReferences.h"
#include "core/AppVersion.h"
#include "core/LargeHeap.h"
#include "db/BookNames.h"
#include "db/InterlinearText.h"
#include "db/StreamWalker.h"
#include "search/Concordance.h"
#include "search/ProgramTexts.h"
#include "search/SearchEngine.h"
#include "search/SearchErrors.h"
#include "search/SearchQuery.h"

using namespace kov;
using namespace kov::query;

namespace {

constexpr int kLoadFailed = 1;
constexpr int kBadQuery = 2;
constexpr int kWriteFailed = 3;

QTextStream err(stderr);

int fail(int code, const QString& message) {
  err << "kov-query: " << message << Qt::endl;
  return code;
}

int loadFailed(const QString& what, const QStringList& lines) {
  err << "kov-query: " << what << " did not load:" << Qt::endl;
  for (const QString& line : lines) err << "  " << line << Qt::endl;
  return kLoadFailed;
}

// The slot of a line named by its file name without extension or by its id; -1 when none is.
int slotNamed(const SublinearTable& table, const QString& name) {
  for (int s = 0; s < table.slotCount; ++s) {
    const SublinearSlot& slot = table.slot(s);
    const QString base = slot.fileName.section(QLatin1Char('.'), 0, 0);
    if (base.compare(name, Qt::CaseInsensitive) == 0 || slot.id.compare(name, Qt::CaseInsensitive) == 0)
      return s;
  }
  return -1;
}

// What one search needs besides the options: the opened folder, the engine, and what is searched.
struct Search {
  const QueryOptions& options;
  ProgramTexts texts;
  SearchEngine engine;
  int slot = 0;                        // the translation searched; 0 for the interlinear text
  ReferencePositions* calc = nullptr;  // the book table of what is searched
  QString what;                        // "the text WLC", "the translation KJV"

  explicit Search(const QueryOptions& o) : options(o), texts(o.home) {}
};

// Opens the one translation the query names. 0 when it opened.
int openTranslation(Search& s) {
  const QueryOptions& o = s.options;
  if (!s.texts.translationNames().contains(o.translation, Qt::CaseInsensitive))
    return fail(kBadQuery,
                QStringLiteral("no translation named %1; %2 has: %3")
                    .arg(o.translation, o.home, s.texts.translationNames().join(QStringLiteral(", "))));
  QString error;
  s.slot = s.texts.openTranslation(o.translation, &error);
  if (s.slot == 0) return loadFailed(QStringLiteral("The translation ") + o.translation, {error});
  s.calc = &s.texts.translations().calc(s.slot);
  s.what = QStringLiteral("the translation ") + s.texts.translationNames()[s.slot - 1];
  return 0;
}

// Opens the interlinear text with its main line and the lines the columns name, walked with the
// line options of the preset the program applies to it. 0 when it opened.
int openInterlinear(Search& s) {
  const QueryOptions& o = s.options;
  ProgramTexts& texts = s.texts;
  const QStringList all = texts.interlinearTexts();
  if (all.isEmpty())
    return loadFailed(QStringLiteral("The interlinear text"),
                      {QStringLiteral("no text in ") + texts.interlinearRoot()});
  ProgramTexts::InterlinearRequest request;
  request.settings = texts.settingsPaths();
  request.text = texts.findText(o.text.isEmpty() ? currentPreset(request.settings).mainText : o.text);
  if (request.text.isEmpty()) {
    if (!o.text.isEmpty())
      return fail(
          kBadQuery,
          QStringLiteral("no text named %1; %2 has: %3").arg(o.text, o.home, all.join(QStringLiteral(", "))));
    request.text = all.first();
  }
  QStringList lists;
  for (const QString& line : o.linesNamed())
    if (line.compare(request.text, Qt::CaseInsensitive) != 0) lists << line;
  request.lists = lists;
  request.variants = o.variants;
  const InterlinearOpening opening = texts.openInterlinear(request);
  if (!opening.failures().isEmpty())
    return loadFailed(QStringLiteral("The text ") + opening.text, opening.failures());
  // The search runs; what it finds may not be all the text holds.
  for (const QString& notice : opening.notices()) err << "kov-query: " << notice << Qt::endl;
  const SublinearTable& table = texts.interlinear().appliedTable();
  for (const QString& name : opening.unknownLists)
    if (slotNamed(table, name) < 0)  // the main line may be named by its id
      return fail(kBadQuery, QStringLiteral("no line named %1 in %2; its lines: %3")
                                 .arg(name, opening.text,
                                      QDir(texts.interlinear().mainFolder())
                                          .entryList({QStringLiteral("*.wl")}, QDir::Files)
                                          .join(QStringLiteral(", "))));
  s.calc = &texts.interlinear().calc();
  s.what = QStringLiteral("the text ") + opening.text;
  return 0;
}

// The query's cells from the columns (interlinear) or the line (translation). 0 when built.
int buildQuery(Search& s) {
  const QueryOptions& o = s.options;
  SearchQuery& q = *s.engine.query;
  if (o.translationSearch()) {
    buildTranslationQuery(q, o.line, std::uint8_t(s.slot));
    if (q.columnCount == 0)
      return fail(kBadQuery, QStringLiteral("--line \"%1\" has no word to search for").arg(o.line));
  } else {
    const SublinearTable& table = s.texts.interlinear().appliedTable();
    const std::vector<QueryLineSetup> setup = querySetupOf(table);
    std::vector<std::vector<QString>> typed;
    for (const auto& column : o.columns) {
      std::vector<QString> cells(std::size_t(table.slotCount));
      for (const LinePattern& p : column) {
        const int row = slotNamed(table, p.line);
        if (row < 0) return fail(kBadQuery, QStringLiteral("no line named ") + p.line);
        // A pattern that normalises to nothing would end the query at its column unseen.
        if (prepareInterlinearCell(p.pattern, setup[std::size_t(row)], false).empty())
          return fail(
              kBadQuery,
              QStringLiteral("the pattern \"%1\" for %2 has nothing to search for").arg(p.pattern, p.line));
        cells[std::size_t(row)] = p.pattern;
      }
      typed.push_back(std::move(cells));
    }
    buildInterlinearQuery(q, typed, setup, false);
  }
  q.logicMode = o.logic;
  q.caseSens = o.caseSensitive ? 1 : 0;
  return 0;
}

// A column as the command line gave it: "strong=H430;Gloss=God", or the column's word of --line.
QString columnText(const Search& s, int column) {
  const QueryOptions& o = s.options;
  if (o.translationSearch()) return QString::fromLatin1(s.engine.query->cells[std::size_t(column)][0].text);
  QStringList patterns;
  for (const LinePattern& p : o.columns.at(std::size_t(column))) patterns << p.line + u'=' + p.pattern;
  return patterns.join(u';');
}

// The range from --from and --to, whole verses at both ends. 0 when they name verses of the text.
int setRange(Search& s) {
  const QueryOptions& o = s.options;
  if (o.from.isEmpty() && o.to.isEmpty()) return 0;
  BookNames names;
  names.load(s.texts.prgDir());  // without books.ini the text's own book names still read
  RangeReferences refs(names, *s.calc, s.what);
  QString error;
  SearchQuery& q = *s.engine.query;
  if (!o.from.isEmpty()) {
    const std::optional<VerseRef> from = refs.read(o.from, false, &error);
    if (!from) return fail(kBadQuery, QStringLiteral("--from ") + error);
    q.rangeFrom = *from;
  }
  if (!o.to.isEmpty()) {
    const std::optional<VerseRef> to = refs.read(o.to, true, &error);
    if (!to) return fail(kBadQuery, QStringLiteral("--to ") + error);
    q.rangeTo = *to;
  }
  if (!o.from.isEmpty() && !o.to.isEmpty() && s.texts.references().refAfter(s.slot, q.rangeFrom, q.rangeTo))
    return fail(kBadQuery, QStringLiteral("--from %1 comes after --to %2")
                               .arg(referenceText(q.rangeFrom), referenceText(q.rangeTo)));
  return 0;
}

// The interlinear verse at `marker` as the program shows it, the words found marked.
HitVerse interlinearVerse(Search& s, StreamWalker& walker, MainWords& words, std::int32_t marker) {
  InterlinearText& db = s.texts.interlinear();
  HitVerse v;
  v.words.reserve(32);
  v.ref = s.texts.references().positionToRef(0, marker);
  walker.first = marker;
  walker.last = db.lastPosition();
  walker.start(db.appliedOptions());
  while (walker.next() && walker.markerPosition() == marker) {
    const std::int32_t p = walker.valuePosition();
    if (s.engine.isHit(p)) v.hits.push_back(int(v.words.size()));
    v.words << words.at(p);
  }
  return v;
}

QStringList verseWords(const TranslationReader& reader) {
  QStringList words;
  if (reader.wordsLen() == 0) return words;
  std::size_t at = 0;
  for (const std::uint16_t len : reader.wordLens()) {
    words << QString::fromLatin1(reader.wordsText().data() + at, qsizetype(len));
    at += len;
  }
  return words;
}

// The translation verse of a hit, the words found marked. The reader marks a hit word as
// "@word@"; when a verse holds such a word of its own the marks are ambiguous, and a second
// reading without marks tells the words found from the words as they are.
HitVerse translationVerse(Search& s, const HitRecord& hit) {
  TranslationReader& reader = s.texts.translations().reader(s.slot);
  HitVerse v;
  v.joinPunctuation = true;
  v.ref = s.texts.references().positionToChapter(s.slot, hit.markerPosition);
  v.ref.verse = hit.verse;
  reader.setHits(&s.engine);
  reader.setPosition(hit.markerPosition);
  reader.readVerse();
  reader.setHits(nullptr);
  const QStringList marked = verseWords(reader);
  const auto isMarked = [](const QString& w) {
    return w.size() >= 2 && w.front() == QLatin1Char('@') && w.back() == QLatin1Char('@');
  };
  if (std::count_if(marked.begin(), marked.end(), isMarked) == reader.hitCount()) {
    for (int w = 0; w < marked.size(); ++w) {
      if (!isMarked(marked[w])) {
        v.words << marked[w];
        continue;
      }
      v.hits.push_back(w);
      v.words << marked[w].mid(1, marked[w].size() - 2);
    }
    return v;
  }
  reader.setPosition(hit.markerPosition);
  reader.readVerse();
  v.words = verseWords(reader);
  for (int w = 0; w < v.words.size() && w < marked.size(); ++w)
    if (marked[w] != v.words[w]) v.hits.push_back(w);
  return v;
}

// Writes the verses found in the chosen format. False when the output could not be written.
bool writeResults(Search& s) {
  QFile out;
  if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  SearchEngine& e = s.engine;
  HitOutput output(out, s.options.format);
  const HitFigures figures{e.hitCount, e.verseCount, e.statusText()};
  if (s.options.countOnly) {
    output.figures(figures);
    return !output.failed();
  }
  e.resultsShown = true;
  StreamWalker walker;
  walker.setStream(&s.texts.interlinear().stream());
  MainWords words(s.texts.interlinear());
  output.begin(figures);
  std::int32_t lastMarker = -1;
  for (int r = 0; r < e.resultCount; ++r) {
    const HitRecord& hit = e.results[std::size_t(r)];
    if (hit.markerPosition == lastMarker) continue;  // one line a verse
    lastMarker = hit.markerPosition;
    output.verse(s.slot == 0 ? interlinearVerse(s, walker, words, hit.markerPosition)
                             : translationVerse(s, hit));
    if (output.failed()) return false;  // nobody reads the rest
  }
  output.end(figures);
  return !output.failed();
}

// --concordance: how the words of the first column are rendered in the named lines. 0 when written.
int writeConcordanceOf(Search& s) {
  InterlinearText& db = s.texts.interlinear();
  const SublinearTable& table = db.appliedTable();
  Concordance::Setup setup;
  for (const QString& name : s.options.concordance) {
    const int slot = slotNamed(table, name);
    if (slot < 0) return fail(kBadQuery, QStringLiteral("no line named ") + name);
    setup.columnSlots.push_back(slot);
  }
  const SearchList* list = s.engine.matchLists.list(0);
  if (!list) return fail(kBadQuery, QStringLiteral("the first column has nothing to search for"));
  s.engine.setRange();
  setup.from = s.engine.query->rangeFromPos;
  setup.to = s.engine.query->rangeToPos;
  Concordance concordance;
  concordance.collect(db, *list, setup);
  ConcordanceLayout layout;
  layout.groupGaps = s.options.format == OutputFormat::Text;
  const ConcordanceTable t = concordanceTable(db, concordance, layout);
  QFile out;
  if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered) ||
      !writeConcordance(out, t, s.options.format))
    return fail(kWriteFailed, QStringLiteral("the results could not be written"));
  return 0;
}

int run(const QueryOptions& o) {
  if (!QFileInfo(o.home).isDir())
    return loadFailed(QStringLiteral("The program folder"), {o.home + QStringLiteral(" is not a folder")});
  // On the heap, where large blocks lie in huge pages; the text tables are big for a stack.
  const auto search = std::make_unique<Search>(o);
  Search& s = *search;
  if (const int code = o.translationSearch() ? openTranslation(s) : openInterlinear(s)) return code;
  s.texts.attachSearch(s.engine);
  try {
    if (const int code = buildQuery(s)) return code;
    if (const int code = setRange(s)) return code;
    const WordListStageResult stage = s.engine.wordListStage();
    if (!stage.limitMessage.isEmpty()) err << "kov-query: " << stage.limitMessage << Qt::endl;
    // The search runs and finds nothing; which column made it so is not in the figures.
    if (const int column = s.engine.columnWithoutWords(); column >= 0)
      err << "kov-query: "
          << QStringLiteral("no word of %1 matches column %2 (%3), so no verse is found")
                 .arg(s.what)
                 .arg(column + 1)
                 .arg(columnText(s, column))
          << Qt::endl;
    if (!o.concordance.isEmpty()) return writeConcordanceOf(s);
    const QString selection = s.engine.selectAll();
    if (!selection.isEmpty()) return fail(kBadQuery, selection);
    s.engine.verseStage(true);
    if (!writeResults(s)) return fail(kWriteFailed, QStringLiteral("the results could not be written"));
  } catch (const SearchRangeError& e) {
    return fail(kBadQuery, QString::fromUtf8(e.what()));
  } catch (const SearchQueryError& e) {
    return fail(kBadQuery, QString::fromUtf8(e.what()));
  } catch (const TextRangeError& e) {
    return fail(kBadQuery, QString::fromUtf8(e.what()));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  prepareLargeHeap();
  // No application object: nothing here runs an event loop, and setting one up is a share of a
  // search that a script running many of them would notice. Arguments are read as Qt reads them,
  // and letters fold by the user's locale as they do in the program.
  std::setlocale(LC_ALL, "");
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QString error;
  const std::optional<QueryOptions> options =
      parseQueryOptions(arguments, qEnvironmentVariable("KOV_HOME"), &error);
  if (!options) return fail(kBadQuery, error + QStringLiteral(" (kov-query --help lists the options)"));
  QTextStream out(stdout);
  if (options->help) {
    out << usageText();
    return 0;
  }
  if (options->version) {
    out << "kov-query " << kAppVersionText << Qt::endl;
    return 0;
  }
  return run(*options);
}
