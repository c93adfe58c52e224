/*
 * Tests ColumnSets, which binds the verse columns of several column sets to entries of a source
 * list built from translations and note folders on disk. The Sets helper writes two translations,
 * a chapter-notes file and two verse-block folders into a temporary directory, then opens them and
 * builds the list. The tests cover assigning by entry number and by stored names, and that note
 * readers are shared across sets, so prepareWalk must be called for a set before it is drawn. They
 * also check that assigned columns draw their sources' text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "display/ColumnSets.h"
#include "display/RenderErrors.h"
#include "display/RenderFixture.h"
#include "display/VerseTextLayout.h"
#include "support/TranslationFixtures.h"
#include "texts/SourceList.h"
#include "texts/TranslationReader.h"
#include "texts/Translations.h"

namespace kov {
namespace {

// Two translations of Genesis 1:1-3, the chapter notes "Study" with a note on verse 1, and the
// verse-block collections "Sn" and "Vb"; the source list is
// 1 AV, 2 Bbe, 3 separator, 4 Study (N), 5 Sn (V, block 25), 6 Vb (V).
struct Sets {
  // fx must come before layout, which is built from *fx.r, because members are initialised in
  // declaration order.
  test::RenderFixture fx;
  VerseTextLayout layout{*fx.r};
  QTemporaryDir tmp;
  // The ordering rule holds here too: prg needs tmp, and olb needs prg. prg ends in a slash, so
  // names are appended to it directly.
  QString prg = tmp.path() + QStringLiteral("/");
  QString olb = prg + QStringLiteral("olb/");
  Translations translations;
  SourceList list;

  // Without translations the list has no translation entries, so the separator becomes entry 1.
  explicit Sets(bool withTranslations = true) {
    if (withTranslations) {
      for (const QString& name : {QStringLiteral("AV"), QStringLiteral("Bbe")}) {
        std::vector<TranslationWriterVerse> verses;
        for (int v = 1; v <= 3; ++v)
          verses.push_back(
              testing::wordsVerse("GEN", 1, v, {name.toStdString(), "verse", std::to_string(v)}));
        testing::writeTranslation(prg + name + QStringLiteral(".t/"), name, verses);
      }
    }
    translations.open(prg);
    // Made as the new-note command makes it, in small letters: it is found whatever the case.
    write(prg + QStringLiteral("Study.n/GEN/00001.vs"), "00001\r\nA note on one\r\n");
    write(olb + QStringLiteral("Sn00/V00000"), "");
    write(olb + QStringLiteral("Sn00/V00025"), "");
    write(olb + QStringLiteral("Vb00/V00000"), "");
    // The translations must be opened before the list is built. The entry numbers in the comment
    // above the struct follow from putting translations before the scanned note sources.
    list.build(translations, scanNoteSources(prg, olb));
  }
  // A failed ASSERT_TRUE only returns from this helper. The test is marked failed, but the
  // constructor carries on.
  static void write(const QString& path, const QByteArray& bytes) {
    // This creates the file's parent folders, for example Study.n/GEN for the note file.
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  std::unique_ptr<ColumnSets> columns() {
    return std::make_unique<ColumnSets>(layout, *fx.r, &translations, prg, olb);
  }
};

TEST(DisplayColumnSets, AssignSetsSourceSlotReaderAndNotes) {
  Sets s;
  ASSERT_EQ(s.list.count(), 6);
  auto cs = s.columns();
  VerseColumn& c = cs->column(ColumnSet::TranslationsWindow, 4);
  EXPECT_EQ(c.column(), 4);
  EXPECT_EQ(c.notes, &cs->notes(4)) << "column i of every set reads notes through reader i";
  EXPECT_EQ(cs->column(ColumnSet::SearchResults, 4).notes, c.notes);

  // skipLines is set beforehand so the test can show that assign resets it to 0.
  c.skipLines = 3;
  cs->assign(ColumnSet::TranslationsWindow, 4, 2, s.list);
  EXPECT_EQ(c.kind, ColumnKind::Translation);
  EXPECT_EQ(c.entry, 2);
  EXPECT_EQ(c.name, QStringLiteral("Bbe"));
  EXPECT_EQ(c.slot, 2);
  EXPECT_EQ(c.reader, &s.translations.reader(2));
  EXPECT_EQ(c.skipLines, 0);

  // A note entry keeps the translation slot; a verse-block one points the note reader at it.
  cs->assign(ColumnSet::TranslationsWindow, 4, 5, s.list);
  EXPECT_EQ(c.kind, ColumnKind::VerseBlockNotes);
  EXPECT_EQ(c.name, QStringLiteral("Sn"));
  // Slot 2 is left over from the Bbe assignment just before.
  EXPECT_EQ(c.slot, 2);
  EXPECT_EQ(cs->notes(4).kind(), 'V');
  EXPECT_EQ(cs->notes(4).blockSize(), 25);
  EXPECT_EQ(cs->notes(4).notesFolder(), s.olb);

  // The readers are shared by the sets: a walk of set 2 points reader 4 back at its collection.
  cs->assign(ColumnSet::InterlinearWindow, 4, 6, s.list);
  // Assigning Vb in another set retargets the shared reader 4, whose block size changes from 25 to
  // 50 until prepareWalk restores it.
  EXPECT_EQ(cs->notes(4).blockSize(), 50);
  cs->prepareWalk(ColumnSet::TranslationsWindow);
  EXPECT_EQ(cs->notes(4).blockSize(), 25);

  cs->assign(ColumnSet::TranslationsWindow, 4, 4, s.list);
  EXPECT_EQ(c.kind, ColumnKind::ChapterNotes);
  cs->assign(ColumnSet::TranslationsWindow, 4, 3, s.list);
  EXPECT_EQ(c.kind, ColumnKind::Empty);

  // 0 and 7 lie outside the six entries. Column 4 keeps entry 3, from the last assignment that
  // succeeded.
  for (int bad : {0, 7, 30, 31}) {
    EXPECT_THROW(cs->assign(ColumnSet::TranslationsWindow, 4, bad, s.list), TextRangeError) << bad;
    EXPECT_EQ(c.entry, 3) << "a failed assignment leaves the column as it was";
  }
  EXPECT_THROW(cs->column(ColumnSet(0), 1), DisplayRangeError);
  EXPECT_THROW(cs->column(ColumnSet(4), 1), DisplayRangeError);
  // Column 10 is accepted below, while 11 is not.
  EXPECT_THROW(cs->column(ColumnSet::InterlinearWindow, 11), DisplayRangeError);
}

TEST(DisplayColumnSets, AssignByStoredNamesAndBack) {
  Sets s;
  auto cs = s.columns();
  ColumnSets::Names stored;
  // Names are matched whatever their case. The rows below show that empty or unknown names, and
  // columns with no stored name, end up on entry 1.
  stored[0] = {"bbe", "STUDY", "Sn", "", "Gone", "AV"};
  stored[1] = {"AV", "AV"};
  cs->assignByNames(stored, s.list);
  struct Row {
    int set, col;
    ColumnKind kind;
    int entry;
  };
  using enum ColumnKind;
  // ColumnSet(1) reads stored[0], and ColumnSet(2) reads stored[1].
  for (const Row& r : {Row{1, 1, Translation, 2}, Row{1, 2, ChapterNotes, 4}, Row{1, 3, VerseBlockNotes, 5},
                       Row{1, 4, Translation, 1}, Row{1, 5, Translation, 1}, Row{1, 6, Translation, 1},
                       Row{2, 1, Translation, 1}, Row{2, 2, Translation, 1}, Row{3, 10, Translation, 1}}) {
    EXPECT_EQ(cs->column(ColumnSet(r.set), r.col).kind, r.kind) << r.set << "/" << r.col;
    EXPECT_EQ(cs->column(ColumnSet(r.set), r.col).entry, r.entry) << r.set << "/" << r.col;
  }
  const ColumnSets::Names back = cs->names();
  EXPECT_EQ(back[0][0], QStringLiteral("Bbe"));
  EXPECT_EQ(back[0][1], QStringLiteral("Study"));
  EXPECT_EQ(back[0][4], QStringLiteral("AV")) << "an unknown name comes back as the source shown";
  // Reassigning from the returned names gives the same names back.
  cs->assignByNames(back, s.list);
  EXPECT_EQ(cs->names(), back);

  // Without translations entry 1 is the separator: the column stays empty.
  Sets bare(false);
  ASSERT_EQ(bare.list.firstNoteEntry(), 1);
  auto empty = bare.columns();
  empty->assignByNames(stored, bare.list);
  EXPECT_EQ(empty->column(ColumnSet::InterlinearWindow, 1).kind, ColumnKind::Empty);
  EXPECT_EQ(empty->column(ColumnSet::InterlinearWindow, 2).kind, ColumnKind::ChapterNotes);
  // An empty column gives back an empty name.
  EXPECT_EQ(empty->names()[0][0], QString());
  EXPECT_EQ(empty->names()[0][1], QStringLiteral("Study"));
}

TEST(DisplayColumnSets, AssignedColumnsDrawTheirSources) {
  Sets s;
  auto cs = s.columns();
  // One translation in two columns beside the chapter notes.
  cs->assign(ColumnSet::TranslationsWindow, 1, 1, s.list);
  cs->assign(ColumnSet::TranslationsWindow, 2, 1, s.list);
  cs->assign(ColumnSet::TranslationsWindow, 3, 4, s.list);
  QImage image(600, 300, QImage::Format_RGB32);
  QPainter painter(&image);
  std::vector<VerseColumn*> drawn;
  for (int i = 1; i <= 3; ++i) {
    VerseColumn& c = cs->column(ColumnSet::TranslationsWindow, i);
    c.canvas = &painter;
    // There are three columns 200 pixels apart, each with its text inset 20 pixels and ending 190
    // pixels from its left edge.
    c.areaLeft = (i - 1) * 200;
    c.textLeft = c.areaLeft + 20;
    c.textRight = c.areaRight = c.areaLeft + 190;
    c.bottom = 300;
    c.current.bookCode = "GEN";
    c.current.chapter = 1;
    c.current.verse = 1;
    drawn.push_back(&c);
  }
  // This points the shared note readers at this set's collections before drawing.
  cs->prepareWalk(ColumnSet::TranslationsWindow);
  drawColumnsInRows(drawn, RowWalk{6, 300});
  const VerseColumn& a = cs->column(ColumnSet::TranslationsWindow, 1);
  const VerseColumn& b = cs->column(ColumnSet::TranslationsWindow, 2);
  // Three verses give three cells. Verse n is read at index n, so a.cells()[3] holds verse 3.
  ASSERT_EQ(a.cellCount(), 3);
  ASSERT_EQ(b.cellCount(), 3);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(b.cells()[std::size_t(n)].text, a.cells()[std::size_t(n)].text) << n;
  EXPECT_EQ(a.cells()[3].text, "AV verse 3");
  const VerseColumn& notes = cs->column(ColumnSet::TranslationsWindow, 3);
  ASSERT_GE(notes.cellCount(), 1);
  // The note column's first cell carries the second line of the note file written in the
  // constructor.
  EXPECT_EQ(notes.cells()[1].text, "A note on one");
}

}  // namespace
}  // namespace kov
