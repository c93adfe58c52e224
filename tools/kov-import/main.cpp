// kov-import: builds the program's default database from open sources.
//
//   kov-import --out PROGRAM_FOLDER --morphhb DIR --strongs DIR [--n1904 TF_DIR]
//              [--sword-module engKJV2006eb] [--books books.ini]
//
// Everything is built in a temporary folder inside the program folder and moved into place at
// the end, so a failed build leaves the previous database as it was.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

#include "core/AppVersion.h"
#include "core/FileLookup.h"
#include "core/Manifest.h"
#include "core/ProgramFolder.h"
#include "db/BookNames.h"
#include "db/InterlinearText.h"
#include "kov-import/DefaultDatabase.h"
#include "kov-import/KjvLinks.h"
#include "kov-import/Oshb.h"
#include "kov-import/TextFabric.h"
#include "texts/TranslationReader.h"

using namespace kov;
using namespace kov::import;

namespace {

// Every report goes to out, and every failure message goes to err.
QTextStream out(stdout);
QTextStream err(stderr);

// It returns exit status 1, so main can end with "return failWith(...)".
int failWith(const QString& message) {
  err << "kov-import: " << message << Qt::endl;
  return 1;
}

// Reads a text back with the program's own loader and prints what it holds.
bool summariseText(const QString& root, const QString& name) {
  InterlinearText db;
  GsReadResult gs;
  const LoadReport report = db.openWithAllLists(root, name, &gs);
  // The text counts as failed when either the read result or the load report shows an error; both
  // error lists are printed.
  if (!gs.valid || !report.ok()) {
    err << "kov-import: " << name << " does not read back: " << gs.errors.join(QStringLiteral("; ")) << " "
        << report.mainErrors.join(QStringLiteral("; ")) << Qt::endl;
    return false;
  }
  int verses = 0, words = 0, empty = 0;
  const auto& s = db.stream();
  // Codes of 65000 and above mark a verse that takes two positions (p skips the second one). Codes
  // below 64000 are words, and codes from 64000 to 64999 count as neither.
  for (std::int32_t p = 1; p <= db.lastPosition(); ++p) {
    const std::uint16_t c = s[std::size_t(p)];
    if (c >= 65000) {
      ++verses;
      const std::int32_t next = p + 2;
      // A verse is empty when the position after its marker is past the end or is another verse
      // marker. For example, markers at 10 and 12 make the verse at 10 empty.
      if (next > db.lastPosition() || s[std::size_t(next)] >= 65000) ++empty;
      ++p;
    } else if (c < 64000) {
      ++words;
    }
  }
  int chapters = 0;
  for (int b = 1; b <= int(db.calc().bookCount()); ++b) chapters += db.calc().book(b).chapters;
  out << name << ": " << db.calc().bookCount() << " books, " << chapters << " chapters, " << verses
      << " verses (" << empty << " without text), " << words << " words, " << db.list(0).count
      << " distinct forms" << Qt::endl;
  // Slot 0 is the form list already printed above. Each later slot prints its file name and entry
  // count.
  for (int k = 1; k < db.appliedTable().slotCount; ++k)
    out << "  " << db.appliedTable().slot(k).fileName << ": " << db.list(k).count << " entries" << Qt::endl;
  return true;
}

bool summariseTranslation(const QString& dir, const QString& name) {
  ReferencePositions calc;
  calc.setDir(dir);
  calc.setName(name);
  // A failed init returns false without printing a message.
  if (calc.init() != 0) return false;
  TranslationReader t(1);
  t.setDir(dir);
  t.setName(name);
  t.setPositionCalculator(&calc);
  if (!t.init()) {
    err << "kov-import: " << name << " does not read back: " << t.error() << Qt::endl;
    return false;
  }
  int verses = 0;
  for (int i = 0; i < calc.chapterCount(); ++i) verses += calc.chapterRecord(i).verses;
  out << name << ": " << calc.bookCount() << " books, " << verses << " verses, " << t.wordCount()
      << " distinct words" << Qt::endl;
  return true;
}

// The 8-bit renderings' figures: typographic marks mapped, characters left out (each listed).
void printLatin1Report(const QString& name, const ConversionReport& r) {
  out << name << ": " << r.textsMapped << " renderings with typographic marks mapped to Latin-1, "
      << r.leftOut.total() << " characters beyond Latin-1 left out" << Qt::endl;
  for (const QString& l : r.leftOut.lines()) out << "  left out " << l << Qt::endl;
}

// Keeps each main text's links together with their report, so they can be saved and printed after
// the KJV is written.
struct LinkFile {
  QString mainText;
  TranslationLinks links;
  KjvLinkReport report;
};

// How many of the KJV's Strong tags found their word in the original text, and why the others not.
void printLinkReport(const QString& mainText, const KjvLinkReport& r) {
  out << "KJV_" << mainText << ".tlk: " << r.links << " links from " << r.tags << " Strong tags of the KJV; "
      << r.unlinked() << " unlinked: " << r.noVerse << " in verses without " << mainText << " words (versification), "
      << r.notInVerse << " numbers no word of the verse carries (the source has other words there or numbers them otherwise, a ketiv/qere pair), "
      << r.moreThanWords << " tagged more often than the verse has such words, " << r.noTag
      << " beyond 999 links in a verse" << Qt::endl;
  if (!r.examples.isEmpty()) out << "  for example " << r.examples.join(QStringLiteral(", ")) << Qt::endl;
}

// Replaces `target` by `built` keeping the old one until the new one is in place.
bool moveIntoPlace(const QString& built, const QString& target) {
  const QString old = target + QStringLiteral(".old");
  // A .old folder left by an earlier run is removed first, so the rename below can use that name.
  QDir(old).removeRecursively();
  if (QFileInfo::exists(target) && !QDir().rename(target, old)) return false;
  if (!QDir().rename(built, target)) {
    // If the new folder cannot be moved in, the old one is put back under its own name.
    QDir().rename(old, target);
    return false;
  }
  QDir(old).removeRecursively();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kAppVersionText));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Builds the default database of a program folder from open sources: the Hebrew Old Testament\n"
      "(morphhb), the Greek New Testament (Nestle 1904 Text-Fabric features), the KJV from a SWORD\n"
      "module and Strong's Hebrew and Greek dictionaries. Everything is built in a temporary folder\n"
      "and moved into place at the end, so a failed build leaves the previous database as it was."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption outOption(
      QStringLiteral("out"), QStringLiteral("The program folder to build into."), QStringLiteral("dir"));
  const QCommandLineOption morphhbOption(
      QStringLiteral("morphhb"), QStringLiteral("The morphhb package folder."), QStringLiteral("dir"));
  const QCommandLineOption strongsOption(QStringLiteral("strongs"),
                                         QStringLiteral("The folder of the strongs package (its XML files)."),
                                         QStringLiteral("dir"));
  const QCommandLineOption n1904Option(QStringLiteral("n1904"),
                                       QStringLiteral("The Text-Fabric folder of the Greek New Testament."),
                                       QStringLiteral("dir"));
  const QCommandLineOption swordOption(QStringLiteral("sword-module"),
                                       QStringLiteral("The SWORD module read as the KJV translation."),
                                       QStringLiteral("name"), QStringLiteral("engKJV2006eb"));
  const QCommandLineOption booksOption(
      QStringLiteral("books"), QStringLiteral("The books.ini to use (default: the program folder's)."),
      QStringLiteral("file"));
  parser.addOptions({outOption, morphhbOption, strongsOption, n1904Option, swordOption, booksOption});
  // parse() is used instead of process() so that errors go through failWith with status 1.
  if (!parser.parse(app.arguments())) return failWith(parser.errorText());
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  if (!parser.positionalArguments().isEmpty())
    return failWith(QStringLiteral("unexpected argument ") + parser.positionalArguments().first());
  QString outDir = parser.value(outOption), morphhb = parser.value(morphhbOption),
          strongs = parser.value(strongsOption), n1904 = parser.value(n1904Option),
          books = parser.value(booksOption), swordModule = parser.value(swordOption);
  if (outDir.isEmpty() || morphhb.isEmpty() || strongs.isEmpty())
    return failWith(
        QStringLiteral("usage: kov-import --out DIR --morphhb DIR --strongs DIR [--n1904 DIR] "
                       "[--sword-module NAME] [--books books.ini]"));
  // Paths below are built by adding names to this string, so it is made absolute and given a
  // trailing slash.
  outDir = withTrailingSlash(QDir(outDir).absolutePath());
  QElapsedTimer clock;
  clock.start();

  BookNames names;
  QString error;
  // BookNames loads from a folder: the given books.ini's folder, or the program folder.
  if (!names.load(books.isEmpty() ? outDir : QFileInfo(books).absolutePath() + QLatin1Char('/'), &error))
    return failWith(error);

  SourceError se;
  std::vector<StrongEntry> hebrewDict, greekDict;
  // Both dictionaries are read before any folder is written. se holds the error of whichever read
  // failed.
  if (!readStrongsFile(strongs + QStringLiteral("/hebrew/StrongHebrewG.xml"), true, hebrewDict, se) ||
      !readStrongsFile(strongs + QStringLiteral("/greek/StrongsGreekDictionaryXML_1.4/strongsgreek.xml"),
                       false, greekDict, se))
    return failWith(se.text());
  out << "Strong's dictionaries: " << hebrewDict.size() << " Hebrew, " << greekDict.size() << " Greek entries"
      << Qt::endl;

  const QString work = outDir + QStringLiteral(".kov-import/");
  // Anything left from an earlier failed run is removed before the folder is created again.
  QDir(work).removeRecursively();
  if (!QDir().mkpath(work + QStringLiteral("interlinear")))
    return failWith(work + QStringLiteral(": cannot create"));

  std::vector<TranslationBook> kjv;
  TranslationReport kjvReport;
  // The KJV is read first because the Hebrew and Greek steps check verses against it and link its
  // Strong tags to their words.
  if (!readSwordModule(swordModule, kjv, &se, &kjvReport)) return failWith(se.text());
  out << "KJV: markup repaired in the text of " << kjvReport.repairedVerses.size()
      << " verses (divine-name markers of another markup, unbalanced tags) and in the notes of "
      << kjvReport.repairedNotes << " more; " << kjvReport.leftOut.total()
      << " characters beyond Latin-1 left out" << Qt::endl;
  if (!kjvReport.repairedVerses.isEmpty())
    out << "  repaired: " << kjvReport.repairedVerses.join(QStringLiteral(", ")) << Qt::endl;
  for (const QString& l : kjvReport.leftOut.lines()) out << "  left out " << l << Qt::endl;

  std::vector<HebrewBook> ot;
  QStringList verseMoves;
  if (!readOshb(morphhb + QStringLiteral("/wlc"), ot, se, &verseMoves)) return failWith(se.text());
  ConversionReport hebReport;
  IlText heb = hebrewText(ot, hebrewDict, names, hebReport);
  const QStringList hebUnnumbered = versesNotIn(heb, kjv);
  const int hebEmpty = addMissingVerses(heb, kjv);
  IlStats hebStats;
  if (!writeInterlinear(heb, work + QStringLiteral("interlinear/WLC"), &hebStats, &error))
    return failWith(error);
  out << "WLC: parsing approximated in " << hebReport.parsingLossy << " of " << hebReport.words << " words ("
      << QString::number(100.0 * hebReport.parsingLossy / std::max(1, hebReport.words), 'f', 1) << " %), "
      << hebReport.parsingFailed << " unreadable; " << hebReport.formsWithoutCode
      << " forms without letter code; " << hebReport.joinedVerses
      << " source verses joined to the KJV's numbering, " << hebEmpty << " KJV verses without Hebrew text"
      << Qt::endl;
  for (const QString& p : hebReport.problems) out << "  " << p << Qt::endl;
  out << "WLC: " << verseMoves.size()
      << " parts of verses moved to the KJV verse they belong to (partial entries of the verse map)"
      << Qt::endl;
  for (const QString& m : verseMoves) out << "  " << m << Qt::endl;
  if (!hebUnnumbered.isEmpty())
    out << "WLC: " << hebUnnumbered.size()
        << " verses the KJV does not number: " << hebUnnumbered.join(QStringLiteral(", ")) << Qt::endl;
  out << "WLC: Strong numbers on a pronoun suffix: " << hebReport.suffixNumbersKept << " kept, "
      << hebReport.droppedNumbers.size() << " dropped; parsing corrected in " << hebReport.morphsCorrected
      << " words" << Qt::endl;
  for (const QString& d : hebReport.droppedNumbers) out << "  dropped " << d << Qt::endl;
  printLatin1Report(QStringLiteral("WLC"), hebReport);
  std::vector<LinkFile> linkFiles;
  // WLC always gets a link file; N1904 gets one only when --n1904 is given.
  linkFiles.push_back({QStringLiteral("WLC"), {}, {}});
  linkFiles.back().links = kjvLinks(kjv, heb, linkFiles.back().report);

  bool withNt = false;
  if (!n1904.isEmpty()) {
    std::vector<GreekBook> nt;
    GreekRepairs repairs;
    QStringList grkMoves;
    if (!readN1904(n1904, nt, repairs, se, &grkMoves)) return failWith(se.text());
    ConversionReport grkReport;
    IlText grk = greekText(nt, greekDict, names, grkReport);
    const QStringList grkUnnumbered = versesNotIn(grk, kjv);
    const int grkEmpty = addMissingVerses(grk, kjv);
    IlStats grkStats;
    if (!writeInterlinear(grk, work + QStringLiteral("interlinear/N1904"), &grkStats, &error))
      return failWith(error);
    out << "N1904: repaired " << repairs.dashSplits << " dash splits, " << repairs.brackets << " brackets, "
        << repairs.etaBreathing << " breathings; " << grkReport.formsWithoutCode
        << " forms without letter code; " << grkReport.joinedVerses
        << " source verses or parts joined to the KJV's numbering, " << grkEmpty
        << " KJV verses without Greek text" << Qt::endl;
    out << "N1904: " << grkMoves.size() << " verses or parts of verses moved to the KJV's numbering"
        << Qt::endl;
    for (const QString& m : grkMoves) out << "  " << m << Qt::endl;
    out << "N1904: " << grkUnnumbered.size() << " verses the KJV does not number, kept under their own number"
        << (grkUnnumbered.isEmpty() ? QString()
                                    : QStringLiteral(": ") + grkUnnumbered.join(QStringLiteral(", ")))
        << Qt::endl;
    printLatin1Report(QStringLiteral("N1904"), grkReport);
    linkFiles.push_back({QStringLiteral("N1904"), {}, {}});
    linkFiles.back().links = kjvLinks(kjv, grk, linkFiles.back().report);
    // withNt tells the read-back step below whether an N1904 text exists to check.
    withNt = true;
  } else {
    out << "No Greek New Testament: pass --n1904 with the Text-Fabric folder to add it." << Qt::endl;
  }

  LeftOutCharacters kjvNames;
  if (!writeTranslation(work, QStringLiteral("KJV"), QStringLiteral("King James Version (1769)"), kjv, names,
                        &error, &kjvNames))
    return failWith(error);
  for (const QString& l : kjvNames.lines()) out << "KJV: left out of a book name " << l << Qt::endl;
  for (const LinkFile& f : linkFiles) {
    // The link files are saved into KJV.t only after writeTranslation has succeeded.
    const QString path = work + QStringLiteral("KJV.t/") + linkFileName(QStringLiteral("KJV"), f.mainText);
    if (!f.links.save(path, &error)) return failWith(error);
    printLinkReport(f.mainText, f.report);
  }

  // Hebrew entries come first, then Greek, in one set of notes.
  std::vector<StrongEntry> all = hebrewDict;
  all.insert(all.end(), greekDict.begin(), greekDict.end());
  if (!writeStrongNotes(work, QStringLiteral("Strongs"), all, &error)) return failWith(error);

  // The manifests record the arguments without the program name.
  if (!writeDatabaseManifests(work, Manifest::kDefaultDatabase, app.arguments().mid(1), &error))
    return failWith(error);
  // Read everything back with the program's readers before it replaces the old database.
  if (!summariseText(work + QStringLiteral("interlinear/"), QStringLiteral("WLC"))) return 1;
  if (withNt && !summariseText(work + QStringLiteral("interlinear/"), QStringLiteral("N1904"))) return 1;
  if (!summariseTranslation(work + QStringLiteral("KJV.t/"), QStringLiteral("KJV"))) return 1;

  // The parts are moved one at a time. If a move fails, the parts moved before it stay in place
  // and the run ends with status 1.
  for (const QString& part :
       {QStringLiteral("interlinear"), QStringLiteral("KJV.t"), QStringLiteral("Strongs.s")})
    if (!moveIntoPlace(work + part, outDir + part))
      return failWith(QStringLiteral("cannot move ") + part + QStringLiteral(" into ") + outDir);
  // The work folder is removed only after every part has been moved.
  QDir(work).removeRecursively();
  QDir().mkpath(outDir + QStringLiteral("olb"));
  QDir().mkpath(outDir + QStringLiteral("help"));
  // The elapsed milliseconds are shown as seconds with one decimal.
  out << "Database written to " << outDir << " in " << QString::number(clock.elapsed() / 1000.0, 'f', 1)
      << " s" << Qt::endl;
  return 0;
}
