#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>

#include "core/IniFile.h"
#include "core/Manifest.h"
#include "display/ColumnSets.h"
#include "display/VerseColumn.h"
#include "support/InterlinearFixtures.h"
#include "support/NoteFixtures.h"
#include "support/QueryProcess.h"
#include "support/StartedProgram.h"
#include "support/TestFiles.h"
#include "support/TranslationFixtures.h"
#include "texts/MemoNote.h"
#include "texts/SourceList.h"
#include "texts/Translations.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SplashWindow.h"
#include "ui/app/Startup.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/study/StrongNoteWindow.h"
#include "ui/study/StudyWindows.h"

namespace kov {
namespace {

enum class Damage { Half, Empty, Flipped, Folder, Fifo, HeaderMangled, Scrambled, Garbage };

const char* nameOf(Damage d) {
  static const char* const names[] = {"truncated to half",
                                      "emptied",
                                      "bytes flipped",
                                      "a folder in its place",
                                      "a pipe in its place",
                                      "its first section header mangled",
                                      "64 random bytes in the middle",
                                      "replaced by random bytes of the same size"};
  return names[int(d)];
}

// Random bytes, the same for every run so that a row's message stays the same.
void randomize(QByteArray& bytes, qsizetype from, qsizetype count) {
  QRandomGenerator random(26);
  for (qsizetype i = from; i < std::min(bytes.size(), from + count); ++i)
    bytes[i] = char(random.bounded(256));
}

// Damages one file the way a failing disk, an interrupted copy or a careless hand would.
void damage(const QString& path, Damage d) {
  if (d == Damage::Folder || d == Damage::Fifo) {
    ASSERT_TRUE(QFile::remove(path)) << path.toStdString();
    if (d == Damage::Folder)
      ASSERT_TRUE(QDir().mkdir(path));
    else
      ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return;
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
  QByteArray bytes = f.readAll();
  // The middle of a settings file is taken at the next value, so that the damage hits a value
  // whatever the keys around the middle happen to be.
  qsizetype middle = bytes.size() / 2;
  if (path.endsWith(QStringLiteral(".ini")))
    if (const qsizetype eq = bytes.indexOf('=', middle); eq >= 0) middle = eq + 1;
  if (d == Damage::Half) bytes.truncate(middle);
  if (d == Damage::Empty) bytes.clear();
  // Four bytes from the middle inverted: every bit of them wrong.
  if (d == Damage::Flipped)
    for (qsizetype i = middle; i < std::min(bytes.size(), middle + 4); ++i)
      bytes[i] = char(~bytes[i]);
  if (d == Damage::HeaderMangled) bytes.replace(bytes.indexOf('['), 2, "[\x01");
  if (d == Damage::Scrambled) randomize(bytes, std::max<qsizetype>(0, bytes.size() / 2 - 32), 64);
  if (d == Damage::Garbage) randomize(bytes, 0, bytes.size());
  f.resize(0);
  f.seek(0);
  f.write(bytes);
}

// The files of the note collections, given with their collection's folder.
bool isNoteFile(const QString& file) { return file.contains(QLatin1Char('/')); }

// The small program folder: the text TST with its gloss line, the translation TRN, the book
// names and the factory settings, with a settings folder of its own.
struct ProgramFolder {
  std::unique_ptr<test::InterlinearFixture> fx;
  QTemporaryDir config;
  QString home;

  // `selections`: bytes of the gloss line's selection file (-1: one per position). Without
  // `manifests` the folder is as another tool would make it: only the files' structure is checked.
  explicit ProgramFolder(int selections = -1, bool manifests = false) {
    test::InterlinearSpec d;
    d.text = "#MAT 1: logos kai 2: logos @2 1: kai logos";
    d.sublinears = {test::sublinear(QStringLiteral("gloss.wl"), {{"logos", {"word"}}, {"kai", {"and"}}})};
    d.sublinears[0].selectionLength = selections;
    fx = test::buildInterlinear(d);
    home = fx->dir.path() + QStringLiteral("/");
    QFile::copy(QStringLiteral(KOV_DATA_DIR "/books.ini"), home + QStringLiteral("books.ini"));
    test::writeSinglePresetFactory(home, {QStringLiteral("gloss.wl")});
    testing::writeTranslation(home + QStringLiteral("TRN.t/"), QStringLiteral("TRN"),
                              {testing::wordsVerse("MAT", 1, 1, {"In", "the", "beginning"}),
                               testing::wordsVerse("MAT", 1, 2, {"the", "word", ","}),
                               testing::wordsVerse("MAT", 2, 1, {"and", "the", "word"})});
    // A chapter note of Matthew 1:1 and a Strong's memo, saved as the program saves them.
    EXPECT_EQ(test::saveChapterNote(home + QStringLiteral("NTS.N/"), test::verseRef("MAT", 1, 1),
                                    QStringLiteral("A note of the first verse")),
              QString());
    test::writeFile(home + QStringLiteral("Strongs.s/G03/G03050.txt"), "0003056\r\nword, speech\r\n");
    if (manifests) {
      EXPECT_TRUE(writeManifestOf(home + QStringLiteral("Strongs.s/G03"), {}, {}));
    } else {
      for (const QString& folder :
           {fx->folder, home + QStringLiteral("TRN.t/"), home + QStringLiteral("NTS.N/MAT/")})
        QFile::remove(folder + Manifest::kFileName);
    }
  }

  // Where a file of the table lies: the translation's in its folder, the settings in the
  // settings folder, the rest in the text's folder.
  QString path(const QString& file) const {
    if (file.startsWith(QStringLiteral("TRN."))) return home + QStringLiteral("TRN.t/") + file;
    if (isNoteFile(file)) return home + file;
    if (file == QStringLiteral("KOV.ini")) return config.path() + QStringLiteral("/KOV2/KOV.ini");
    return fx->folder + file;
  }
};

struct Start {
  bool cameUp = false;
  bool translationOpen = false;  // the translation's columns show it
  QStringList messages;          // errors and information, in order
  QString log;                   // the information log (the About box shows it again)
  QStringList status;            // the status lines of the start
};

// Starts the program in this process on a program folder with a settings folder, answering every
// question with No (or Yes); `look` sees the program once it has come up.
Start startProgramOn(const QString& home, const QString& config, const std::function<void(Startup&)>& look,
                     bool yes) {
  Start result;
  {
    test::StartedProgram program(home, {config, {}, yes});
    Startup& s = *program.startup;
    result.cameUp = program.started && s.mainWindow();
    result.translationOpen = s.translations() && s.translations()->initialized(1);
    if (s.splash()) result.log = s.splash()->logText();
    result.status = s.statusLog();
    if (result.cameUp && look) look(s);
    if (result.cameUp) s.shutdown();
    result.messages = program.messages;
  }
  return result;
}

// The same on a fixture folder.
Start startProgram(const ProgramFolder& f, const std::function<void(Startup&)>& look = {}, bool yes = false) {
  return startProgramOn(f.home, f.config.path(), look, yes);
}

// What the program shows of a note file: the notes column of Matthew 1 beside the interlinear text,
// or the Strong's note window's text for G3056.
QString shownNotes(Startup& program, const QString& file) {
  if (file.startsWith(QStringLiteral("Strongs.s/"))) {
    program.studyWindows()->showStrongNotes(QStringLiteral("G3056"));
    return program.studyWindows()->strongNotes()->notesText();
  }
  ColumnSets& sets = *program.columnSets();
  sets.assign(ColumnSet::InterlinearWindow, 1, program.sources()->findByName(QStringLiteral("NTS")),
              *program.sources());
  InterlinearView& view = *program.interlinear();
  view.resize(800, 400);
  view.setColumns(1);
  view.render();
  const VerseColumn& column = sets.column(ColumnSet::InterlinearWindow, 1);
  QStringList texts;
  for (int i = 1; i <= column.cellCount(); ++i)
    texts << QString::fromLatin1(column.cells()[std::size_t(i)].text);
  return texts.join(QLatin1Char('\n'));
}

QStringList queryFor(const QString& file) {
  if (file.startsWith(QStringLiteral("TRN.")))
    return {QStringLiteral("--translation"), QStringLiteral("TRN"), QStringLiteral("--line"),
            QStringLiteral("word")};
  return {QStringLiteral("--col"), QStringLiteral("gloss=word")};
}

// Each file of the folder damaged in each way: what the program says (a key part of it), whether
// it comes up, and the exit status of a search that needs the file.
TEST(E2eDamagedFolder, EachDamageIsToldAndTheProgramComesUp) {
  using D = Damage;
  struct Case {
    const char* file;
    Damage damage;
    std::string shown;  // empty: nothing is said; lines that must each be in the message
    int queryExit;
    bool comesUp = true;
  };
  const std::string sublinear = "gloss.wl Could not load the Sublinear";
  const std::string selection = "gloss.wlx Could not load the Sublinear";
  const std::string mainText = "TST.WL0  Could not load the Main text";
  const std::string replacedSettings =
      "The settings file was damaged. These settings could not be read and now have their factory values:";
  const Case cases[] = {
      {"TRN.GD", D::Half, "TRN.GD does not end with the closing verse marker", 1},
      {"TRN.GD", D::Empty, "TRN.GD holds no verses", 1},
      {"TRN.GD", D::Flipped, "TRN.gdi: MAT 1 has 2 verses, the stream 3", 1},
      {"TRN.GD", D::Folder, "TRN.GD - is a directory", 1},
      {"TRN.GD", D::Fifo, "TRN.GD - is not a regular file", 1},
      {"TRN.gdi", D::Half, "TRN.gdi: MAT 1 has 2 verses, the stream 3", 1},
      {"TRN.gdi", D::Empty, "TRN.gdi holds no chapters, the stream holds 3 verses", 1},
      {"TRN.gdi", D::Flipped, "TRN.gdi - record 1: book number 254 out of range", 1},
      {"TRN.gdi", D::Folder, "TRN.gdi - is a directory", 1},
      {"TRN.gdi", D::Fifo, "TRN.gdi - is not a regular file", 1},
      {"TRN.WI1", D::Half, "TRN.wgp holds 22 bytes, the word lengths add up to 5", 1},
      {"TRN.WI1", D::Empty, "TRN.WI1 holds no words", 1},
      {"TRN.WI1", D::Flipped, "the word lengths add up to 1008", 1},
      {"TRN.WI1", D::Folder, "TRN.WI1 - is a directory", 1},
      {"TRN.WI1", D::Fifo, "TRN.WI1 - is not a regular file", 1},
      {"TRN.WI2", D::Half, "TRN.WI2: size 2 is not a whole number of 4-byte checkpoints", 1},
      {"TRN.WI2", D::Empty, "TRN.WI2 holds 0 checkpoints, 7 words need 1", 1},
      {"TRN.WI2", D::Flipped, "TRN.WI2: checkpoint 0 says -65535, word 0 starts at 1", 1},
      {"TRN.WI2", D::Folder, "TRN.WI2 - is a directory", 1},
      {"TRN.WI2", D::Fifo, "TRN.WI2 - is not a regular file", 1},
      {"TRN.wgp", D::Half, "TRN.wgp holds 11 bytes", 1},
      {"TRN.wgp", D::Empty, "TRN.wgp holds 0 bytes", 1},
      {"TRN.wgp", D::Flipped, "", 0},  // other letters in a word: nothing to tell them by
      {"TRN.wgp", D::Folder, "TRN.wgp - is a directory", 1},
      {"TRN.wgp", D::Fifo, "TRN.wgp - is not a regular file", 1},
      {"TRN.wgp", D::Garbage,
       "TRN.wgp: word 3 holds the byte 0x0b, which no word holds: the word texts are damaged", 1},
      {"TRN.bk", D::Half, "TRN.bk - file ends early", 1},
      {"TRN.bk", D::Empty, "TRN.bk - file ends early, header record incomplete", 1},
      {"TRN.bk", D::Flipped, "", 0},  // a book name misspelt
      {"TRN.bk", D::Folder, "TRN.bk - is a directory", 1},
      {"TRN.bk", D::Fifo, "TRN.bk - is not a regular file", 1},
      {"TST.gs", D::Half, "TST.gs: chunk 1100 at offset 12", 1},
      {"TST.gs", D::Empty, "TST.gs: not a .gs file", 1},
      {"TST.gs", D::Flipped, "TST.gs: book table XML does not parse", 1},
      {"TST.gs", D::Folder, "TST.gs - is a directory", 1},
      {"TST.gs", D::Fifo, "TST.gs - is not a regular file", 1},
      // Without its main text the program ends, as it always has.
      {"TST.WL0", D::Half, mainText + "\nTST.WL0: chunk 1010 at offset 64: payload of 3 x 51 bytes runs past",
       1, false},
      {"TST.WL0", D::Empty, mainText + "\nTST.WL0: not a word-list file", 1, false},
      {"TST.WL0", D::Flipped, "", 0},
      {"TST.WL0", D::Folder, mainText + "\nTST.WL0: is a directory", 1, false},
      {"TST.WL0", D::Fifo, mainText + "\nTST.WL0: is not a regular file", 1, false},
      {"gloss.wl", D::Half,
       sublinear + "\ngloss.wl: chunk 1010 at offset 64: payload of 3 x 51 bytes runs past", 1},
      {"gloss.wl", D::Empty, sublinear + "\ngloss.wl: not a word-list file", 1},
      {"gloss.wl", D::Flipped, "", 0},
      {"gloss.wl", D::Folder, sublinear + "\ngloss.wl: is a directory", 1},
      {"gloss.wl", D::Fifo, sublinear + "\ngloss.wl: is not a regular file", 1},
      {"gloss.wlx", D::Half, selection + "\ngloss.wlx: chunk header at offset 12 is cut off", 1},
      {"gloss.wlx", D::Empty, selection + "\ngloss.wlx: not a selection file", 1},
      {"gloss.wlx", D::Flipped, selection + "\ngloss.wlx: chunk 5100 at offset 12 has a negative count", 1},
      {"gloss.wlx", D::Folder, selection + "\ngloss.wlx: is a directory", 1},
      {"gloss.wlx", D::Fifo, selection + "\ngloss.wlx: is not a regular file", 1},
      // The settings: the preset names stand in the first half, the damage hits a value.
      {"KOV.ini", D::Half, replacedSettings, 0},  // a value cut short
      {"KOV.ini", D::Empty, "", 0},
      {"KOV.ini", D::Flipped, replacedSettings, 0},
      {"KOV.ini", D::Folder, "KOV.ini: cannot be read, is a directory", 0},
      {"KOV.ini", D::Fifo, "KOV.ini: cannot be read, is not a regular file", 0},
      {"KOV.ini", D::HeaderMangled, "The settings file was damaged. What could still be read of it is kept",
       0},
  };
  for (const Case& c : cases) {
    const QString file = QString::fromLatin1(c.file);
    const QString shown = QString::fromStdString(c.shown);
    SCOPED_TRACE(std::string(c.file) + ", " + nameOf(c.damage));
    ProgramFolder f;
    if (file == QStringLiteral("KOV.ini")) startProgram(f);  // the settings a first start writes
    damage(f.path(file), c.damage);

    const Start s = startProgram(f);
    EXPECT_EQ(s.cameUp, c.comesUp);
    // A message names the file and, on a line of its own, the reason: each line must be there.
    const QStringList parts = shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (shown.isEmpty()) {
      EXPECT_TRUE(s.messages.isEmpty()) << s.messages.join('\n').toStdString();
    }
    for (const QString& part : parts)
      EXPECT_TRUE(s.messages.join('\n').contains(part)) << s.messages.join('\n').toStdString();
    if (file.startsWith(QStringLiteral("TRN."))) {
      // A damaged translation is in the information log too, and its columns stay empty.
      const QString opening = shown.isEmpty() ? QStringLiteral("TRN initialized.") : parts.first();
      EXPECT_EQ(s.log.contains(opening), !shown.isEmpty()) << s.log.toStdString();
      EXPECT_TRUE(s.status.join('\n').contains(opening)) << s.status.join('\n').toStdString();
      EXPECT_EQ(s.translationOpen, shown.isEmpty());
    }

    const test::Query q = test::runQuery(QStringLiteral(KOV_QUERY), f.home, queryFor(file), f.config.path());
    EXPECT_EQ(q.code, c.queryExit) << q.why();
    if (c.queryExit != 0) {
      for (const QString& part : parts) EXPECT_TRUE(q.err.contains(part)) << q.why();
    }
  }
}

// With the writers' manifests a change no structure shows is told too: random bytes in the middle
// of a file, or a file replaced by garbage of its size. The file is named with the reason, and a
// search that needs it finds nothing instead of a phantom verse.
// Notes are told where they would be shown (the notes column, the Strong's note window), not at the
// start; a search does not read them. A folder or a pipe in a note file's place is named as well.
TEST(E2eDamagedFolder, EachChangeSinceWritingIsToldByTheManifest) {
  const char* const files[] = {"TST.WL0",
                               "TST.gs",
                               "gloss.wl",
                               "gloss.wlx",
                               "TRN.GD",
                               "TRN.gdi",
                               "TRN.WI1",
                               "TRN.WI2",
                               "TRN.wgp",
                               "TRN.bk",
                               "NTS.N/MAT/00001.vs",
                               "Strongs.s/G03/G03050.txt"};
  for (const char* name : files) {
    const QString file = QString::fromLatin1(name);
    const bool note = isNoteFile(file);
    std::vector<Damage> damages{Damage::Scrambled, Damage::Garbage};
    if (note) damages.insert(damages.end(), {Damage::Folder, Damage::Fifo});
    for (const Damage d : damages) {
      SCOPED_TRACE(std::string(name) + ", " + nameOf(d));
      ProgramFolder f(-1, true);
      damage(f.path(file), d);
      const QString named = QFileInfo(file).fileName();
      const QString why = d == Damage::Folder ? QStringLiteral("is a directory")
                          : d == Damage::Fifo ? QStringLiteral("is not a regular file")
                                              : QStringLiteral("changed since it was written: ");
      const auto told = [&](const QString& text) {
        return text.contains(named + QStringLiteral(" - ") + why) ||
               text.contains(named + QStringLiteral(": ") + why);
      };

      QString notesShown;
      const Start s = startProgram(f, [&](Startup& program) {
        if (note) notesShown = shownNotes(program, file);
      });
      // Without its main text the program ends, as it always has.
      EXPECT_EQ(s.cameUp, file != QStringLiteral("TST.WL0"));
      if (note) {
        EXPECT_TRUE(told(notesShown)) << notesShown.toStdString();
        EXPECT_FALSE(notesShown.contains(QStringLiteral("A note of the first verse")));
        EXPECT_FALSE(notesShown.contains(QStringLiteral("word, speech")));
        EXPECT_TRUE(s.messages.isEmpty()) << s.messages.join('\n').toStdString();
      } else {
        EXPECT_TRUE(told(s.messages.join('\n'))) << s.messages.join('\n').toStdString();
      }
      if (file.startsWith(QStringLiteral("TRN."))) {
        EXPECT_FALSE(s.translationOpen);
      }

      const test::Query q =
          test::runQuery(QStringLiteral(KOV_QUERY), f.home, queryFor(file), f.config.path());
      EXPECT_EQ(q.code, note ? 0 : 1) << q.why();
      EXPECT_EQ(told(q.err), !note) << q.why();
    }
  }
}

// A copy of the default database (its texts, translation and factory settings) in `into`; empty
// when there is none to copy.
QString copyOfDefaultDatabase(const QTemporaryDir& into) {
  QString source = qEnvironmentVariable("KOV_HOME");
  if (source.isEmpty()) source = QDir::homePath() + QStringLiteral("/.local/share/kov");
  if (!QFile::exists(source + QStringLiteral("/interlinear/WLC/") + Manifest::kFileName)) return {};
  const QString copy = into.path() + QLatin1Char('/');
  QString command = QStringLiteral("cp -r");
  for (const char* part : {"interlinear", "KJV.t", "Strongs.s", "Default.ini", "books.ini"})
    command += QStringLiteral(" '%1/%2'").arg(source, QLatin1String(part));
  command += QStringLiteral(" '%1'").arg(copy);
  return std::system(command.toLocal8Bit().constData()) == 0 ? copy : QString();
}

// The same on the default database: a search over a damaged file is refused with the file and the
// reason, never answered with a phantom or a lost verse. The database is copied once; each row damages
// one file of the copy and puts it back.
TEST(E2eDamagedFolder, TheDefaultDatabaseTellsEachChangedFile) {
  QTemporaryDir home, config;
  const QString copy = copyOfDefaultDatabase(home);
  if (copy.isEmpty())
    GTEST_SKIP() << "no default database (bash scripts/build-database.sh ~/.local/share/kov builds it)";
  const QStringList hebrew = {QStringLiteral("--text"), QStringLiteral("WLC"), QStringLiteral("--col"),
                              QStringLiteral("strong=H430"), QStringLiteral("--count")};
  const QStringList greek = {QStringLiteral("--text"), QStringLiteral("N1904"), QStringLiteral("--col"),
                             QStringLiteral("strong=G2316"), QStringLiteral("--count")};
  const QStringList english = {QStringLiteral("--translation"), QStringLiteral("KJV"),
                               QStringLiteral("--line"), QStringLiteral("God"), QStringLiteral("--count")};
  struct Case {
    const char* file;
    Damage damage;
    const QStringList& query;
  };
  const Case cases[] = {
      {"interlinear/WLC/WLC.WL0", Damage::Scrambled, hebrew},
      {"interlinear/WLC/WLC.gs", Damage::Scrambled, hebrew},
      {"interlinear/WLC/strong.wlx", Damage::Scrambled, hebrew},
      {"interlinear/N1904/N1904.WL0", Damage::Scrambled, greek},
      {"interlinear/N1904/N1904.gs", Damage::Scrambled, greek},
      {"interlinear/N1904/strong.wl", Damage::Scrambled, greek},
      {"interlinear/N1904/strong.wlx", Damage::Scrambled, greek},
      {"KJV.t/KJV.wgp", Damage::Scrambled, english},
      {"KJV.t/KJV.wgp", Damage::Garbage, english},
      {"KJV.t/KJV.GD", Damage::Scrambled, english},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ", " + nameOf(c.damage));
    const QString path = copy + QString::fromLatin1(c.file);
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray kept = original.readAll();
    original.close();
    damage(path, c.damage);
    const test::Query q = test::runQuery(QStringLiteral(KOV_QUERY), copy, c.query, config.path());
    EXPECT_EQ(q.code, 1) << q.why();
    EXPECT_TRUE(q.out.isEmpty()) << q.why();
    EXPECT_TRUE(q.err.contains(QFileInfo(path).fileName())) << q.why();
    EXPECT_TRUE(q.err.contains(QStringLiteral("changed since it was written: CRC differs"))) << q.why();
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::WriteOnly));
    back.write(kept);
  }
  // Put back, every file answers again.
  for (const QStringList* query : {&hebrew, &greek, &english})
    EXPECT_EQ(test::runQuery(QStringLiteral(KOV_QUERY), copy, *query, config.path()).code, 0);

  // The builder's Strong's notes are listed too: a changed one is named instead of shown.
  const QString memoFile = copy + QStringLiteral("Strongs.s/H00/H00400.txt");
  QByteArray bytes = test::readFile(memoFile);
  ASSERT_FALSE(bytes.isEmpty());
  bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
  test::writeFile(memoFile, bytes);
  MemoNote memo;
  memo.setStrongCollection(copy, QStringLiteral("Strongs"), 'H');
  EXPECT_FALSE(memo.showMemo(430));
  EXPECT_TRUE(
      memo.error().startsWith(memoFile + QStringLiteral(" - changed since it was written: CRC differs")))
      << memo.error().toStdString();
}

// A damaged main text of the default database: the question offers to rebuild it. Answered No, the
// program opens what is intact (the Greek text and the KJV) and says which text it shows instead.
TEST(E2eDamagedFolder, ADamagedMainTextOfTheDefaultDatabaseLeavesTheRestOpen) {
  QTemporaryDir home, config;
  const QString copy = copyOfDefaultDatabase(home);
  if (copy.isEmpty() || !QDir(copy + QStringLiteral("interlinear/N1904")).exists())
    GTEST_SKIP() << "no default database (bash scripts/build-database.sh ~/.local/share/kov builds it)";
  damage(copy + QStringLiteral("interlinear/WLC/WLC.WL0"), Damage::Scrambled);
  const Start s = startProgramOn(
      copy, config.path(),
      [](Startup& program) {
        EXPECT_EQ(program.database()->mainName(), QStringLiteral("N1904"));
        EXPECT_TRUE(program.translations()->initialized(1));
      },
      false);
  ASSERT_TRUE(s.cameUp) << s.messages.join('\n').toStdString();
  ASSERT_GE(s.messages.size(), 2);
  EXPECT_TRUE(
      s.messages[0].contains(QStringLiteral("WLC.WL0  Could not load the Main text\nWLC.WL0: changed since "
                                            "it was written: CRC differs")))
      << s.messages[0].toStdString();
  EXPECT_TRUE(s.messages[0].endsWith(QStringLiteral("Rebuild the default database now?")));
  EXPECT_TRUE(s.messages.contains(QStringLiteral("WLC could not be opened; N1904 is shown instead.")))
      << s.messages.join('\n').toStdString();
}

// Answered Yes, the builder runs with the arguments the manifest keeps; when its sources are gone the
// message says which, and the program comes up with what is intact.
TEST(E2eDamagedFolder, ARebuildWithoutItsSourcesSaysWhatIsMissing) {
  ProgramFolder f(-1, true);
  for (const QString& folder : {f.fx->folder, f.home + QStringLiteral("TRN.t/")}) {
    Manifest m = Manifest::read(folder);
    m.setOrigin(Manifest::kDefaultDatabase);
    m.setBuildArguments({QStringLiteral("--out"), QStringLiteral("/elsewhere"), QStringLiteral("--morphhb"),
                         f.home + QStringLiteral("gone/morphhb"), QStringLiteral("--books"),
                         f.home + QStringLiteral("books.ini")});
    ASSERT_TRUE(m.write(folder));
  }
  damage(f.path(QStringLiteral("gloss.wlx")), Damage::Scrambled);
  const Start s = startProgram(f, {}, true);
  EXPECT_TRUE(s.cameUp);
  ASSERT_EQ(s.messages.size(), 2) << s.messages.join('\n').toStdString();
  EXPECT_TRUE(
      s.messages[0].startsWith(f.path(QStringLiteral("gloss.wlx")) + QStringLiteral(" Could not load")));
  EXPECT_TRUE(s.messages[1].startsWith(QStringLiteral("The default database cannot be rebuilt; missing:\n"
                                                      "the Hebrew Old Testament (npm package morphhb): ") +
                                       f.home + QStringLiteral("gone/morphhb\n\n")))
      << s.messages[1].toStdString();
}

// Answered Yes with the sources at hand, the builder makes the default database again and the
// program opens it whole. Takes as long as a build (about ten seconds).
TEST(E2eDamagedFolder, ADamagedFileOfTheDefaultDatabaseIsRebuiltFromTheMessage) {
  QTemporaryDir home, config;
  const QString copy = copyOfDefaultDatabase(home);
  if (copy.isEmpty())
    GTEST_SKIP() << "no default database (bash scripts/build-database.sh ~/.local/share/kov builds it)";
  const Manifest built = Manifest::read(copy + QStringLiteral("KJV.t"));
  for (const QString& argument : built.buildArguments())
    if (argument.startsWith(QLatin1Char('/')) && !argument.startsWith(home.path()) &&
        !QFileInfo::exists(argument))
      GTEST_SKIP() << "the sources of the default database are not here: " << argument.toStdString();
  damage(copy + QStringLiteral("KJV.t/KJV.wgp"), Damage::Garbage);
  const Start s = startProgramOn(
      copy, config.path(),
      [](Startup& program) {
        EXPECT_EQ(program.database()->mainName(), QStringLiteral("WLC"));
        EXPECT_TRUE(program.translations()->initialized(1));
      },
      true);
  ASSERT_TRUE(s.cameUp);
  ASSERT_EQ(s.messages.size(), 1) << s.messages.join('\n').toStdString();
  EXPECT_TRUE(s.messages[0].contains(QStringLiteral("KJV.wgp - changed since it was written")));
  EXPECT_TRUE(s.status.contains(QStringLiteral("KJV initialized."))) << s.status.join('\n').toStdString();
  // The rebuilt file is the one its manifest lists.
  EXPECT_TRUE(manifestMismatchOfFile(copy + QStringLiteral("KJV.t/KJV.wgp")).isEmpty());
}

// A line whose selections end before the text does loads; the start-up log says so.
TEST(E2eDamagedFolder, AShortSelectionFileIsInTheStartupLog) {
  ProgramFolder f(3);
  const Start s = startProgram(f);
  EXPECT_TRUE(s.cameUp);
  EXPECT_TRUE(s.messages.isEmpty()) << s.messages.join('\n').toStdString();
  const QString notice = QStringLiteral(
      "TST/gloss.wl: its selections end before the word stream; the words after them show no rendering");
  EXPECT_TRUE(s.log.contains(notice)) << s.log.toStdString();
  EXPECT_TRUE(s.status.contains(notice)) << s.status.join('\n').toStdString();
  const test::Query q = test::runQuery(QStringLiteral(KOV_QUERY), f.home,
                                       queryFor(QStringLiteral("gloss.wl")), f.config.path());
  EXPECT_EQ(q.code, 0) << q.why();
  EXPECT_TRUE(q.err.contains(QStringLiteral("gloss.wl: its selections end before the word stream")))
      << q.why();
}

// A settings file whose first section is mangled keeps the window's place and the passage it
// still holds: the program comes back where the user left it.
TEST(E2eDamagedFolder, ADamagedSettingsFileKeepsTheWindowAndThePassage) {
  ProgramFolder f;
  ASSERT_TRUE(startProgram(f).cameUp);
  IniFile stored(f.path(QStringLiteral("KOV.ini")));
  ASSERT_TRUE(stored.load());
  const QString place = QStringLiteral("Form Coordinates");
  stored.writeInteger(place, QStringLiteral("F0.l"), 30);
  stored.writeInteger(place, QStringLiteral("F0.t"), 40);
  stored.writeInteger(place, QStringLiteral("F0.w"), 640);
  stored.writeInteger(place, QStringLiteral("F0.h"), 480);
  stored.writeString(QStringLiteral("Passage"), QStringLiteral("cr0"), QStringLiteral("2"));
  ASSERT_TRUE(stored.save());
  damage(f.path(QStringLiteral("KOV.ini")), Damage::HeaderMangled);

  const Start s = startProgram(f, [](Startup& program) {
    EXPECT_EQ(program.mainWindow()->geometry(), QRect(30, 40, 640, 480));
    EXPECT_EQ(program.settings()->passages[0].chapter, 2);
  });
  ASSERT_TRUE(s.cameUp);
  ASSERT_EQ(s.messages.size(), 1);
  EXPECT_TRUE(s.messages[0].contains(QStringLiteral("What could still be read of it is kept")));
}

}  // namespace
}  // namespace kov
