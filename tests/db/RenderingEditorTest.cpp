/*
 * Exercises the rendering editor against a small interlinear fixture built on disk. Each test
 * loads the fixture into an InterlinearText and works on sublinear 1, mostly through a
 * RenderingEditor bound to that database. Rings are reached from a form's head entry and read with
 * buildSubList, then changed through storeSubList, applySubList, setCellText, setEntryText and
 * markRange, or through applyToRow for a concordant row. Results are checked in the word-list
 * entries, the per-word selection bytes and the edit log, and by loading the fixture afresh to see
 * what reached the files. The last tests cover the log line format and the edit statistics kept in
 * a KeyTreeStore.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/KeyTreeStore.h"
#include "db/EditLog.h"
#include "db/InterlinearText.h"
#include "db/RenderingEditor.h"
#include "db/RenderingRows.h"
#include "support/InterlinearFixtures.h"

namespace kov {
namespace {

// logos appears four times; its ring holds two renderings.
test::InterlinearSpec sampleText() {
  test::InterlinearSpec s;
  // The last string holds one selection token per word, in order: logos 0 (word), kai 0, logos 1
  // (speech), a '-' that leaves word 3 with no selection (read back as 255), theos '.', and logos
  // 1. The counts and selections asserted below rest on these values.
  s.text = "#MAT 1: logos kai logos 2: logos theos logos";
  // Words:      logos kai logos logos theos logos
  s.sublinears = {test::sublinear(QStringLiteral("gloss.wl"),
                                  {{"logos", {"word", "speech"}}, {"kai", {"and"}}, {"theos", {""}}},
                                  "0 0 1 - . 1")};
  return s;
}

// Bundles a loaded fixture with its database and an editor; db is declared before edits, so it is
// already constructed when edits is built from it.
struct Loaded {
  std::unique_ptr<test::InterlinearFixture> fx;
  InterlinearText db;
  RenderingEditor edits{db};
  // A failed load is only an EXPECT, so the test keeps running and its later checks report what
  // went wrong.
  explicit Loaded(const test::InterlinearSpec& s = sampleText()) : fx(test::buildInterlinear(s)) {
    EXPECT_TRUE(fx->load(db).ok());
  }
  std::int32_t form(const char* w) const { return fx->form(w); }
  std::int32_t word(int i) const { return fx->words[std::size_t(i)]; }
  // Returns the ring's texts in ring order, starting at head. It passes 255 where the other calls
  // pass the selected index.
  std::vector<std::string> ring(std::int32_t head) {
    std::vector<std::string> out;
    for (const EditedRendering& i : edits.buildSubList(1, head, 255).items) out.push_back(i.text);
    return out;
  }
  // A missing or unreadable file reads as an empty array, so before/after byte comparisons still
  // work when the file is absent.
  QByteArray file(const QString& name) const {
    QFile f(fx->folder + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Reads the log for sublinear 1 at the path the editor itself reports; a log that was never
  // written reads as empty.
  QByteArray log() {
    QFile f(edits.logPath(1));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST(RenderingEditor, AddingAThirdRenderingAppendsItToTheRing) {
  Loaded l;
  const std::int32_t head = l.form("logos");
  WordList& wl = l.db.list(1);
  // The new rendering is expected at index count, appended after every existing entry.
  const std::int32_t end = wl.count;
  const std::int32_t second = wl.entries[std::size_t(head)].next;
  RenderingList s = l.edits.buildSubList(1, head, 0);
  ASSERT_EQ(s.count(), 2);
  s.items.push_back({"message", 0, 0});
  s.links.push_back({});
  // The applied table's editCnt for sublinear 1 must rise by exactly one for a store that changes
  // the ring.
  const int before = l.db.appliedTable().slot(1).editCnt;
  ASSERT_TRUE(l.edits.storeSubList(s));
  EXPECT_EQ(wl.count, end + 1);
  // The former last entry now points at the appended one, which in turn closes the ring back to
  // head.
  EXPECT_EQ(wl.entries[std::size_t(second)].next, end);
  EXPECT_EQ(wl.entries[std::size_t(second)].flags, 32);
  EXPECT_EQ(wl.entries[std::size_t(end)].text, "message");
  EXPECT_EQ(wl.entries[std::size_t(end)].next, head);
  EXPECT_EQ(wl.entries[std::size_t(end)].flags, 0);
  EXPECT_EQ(l.db.appliedTable().slot(1).editCnt, before + 1);

  // Storing it again unchanged keeps texts and links and flags every entry but the last.
  RenderingList again = l.edits.buildSubList(1, head, 0);
  // The count staying at end + 1 shows that the second store rewrote the ring into the entries it
  // already had rather than appending.
  ASSERT_TRUE(l.edits.storeSubList(again));
  EXPECT_EQ(l.ring(head), (std::vector<std::string>{"word", "speech", "message"}));
  EXPECT_EQ(wl.count, end + 1);
  EXPECT_EQ(wl.entries[std::size_t(head)].flags, 32);
  EXPECT_EQ(wl.entries[std::size_t(end)].flags, 0);
}

TEST(RenderingEditor, SortingByCountThenTextRenumbersSelections) {
  Loaded l;
  const std::int32_t head = l.form("logos");
  RenderingList s = l.edits.buildSubList(1, head, 2);
  // Sorted by count descending, ties by text ascending: a(5), c(5), b(3). newPlaces[i] is the new
  // index of old item i, so b 0→2, c 1→1, a 2→0, and selected 2 (a) becomes 0.
  s.items = {{"b", 3, 0}, {"c", 5, 0}, {"a", 5, 0}};
  s.links.resize(3);
  l.edits.sortSubList(s);
  EXPECT_EQ(s.items[0].text, "a");
  EXPECT_EQ(s.items[1].text, "c");
  EXPECT_EQ(s.items[2].text, "b");
  EXPECT_EQ(s.selected, 0);  // the selected item moved with its text
  EXPECT_EQ(s.newPlaces, (std::vector<std::uint8_t>{2, 1, 0}));
  RenderingSelection& sel = l.db.selection(1);
  sel[std::size_t(l.word(0))] = 2;
  // Every word's selection is mapped through newPlaces: 2 becomes 0, 1 stays 1, and 255 (no
  // selection) is left as it is.
  l.edits.renumberSelections(s);
  EXPECT_EQ(sel[std::size_t(l.word(0))], 0);
  EXPECT_EQ(sel[std::size_t(l.word(2))], 1);  // 1 stays 1
  EXPECT_EQ(sel[std::size_t(l.word(3))], 255);
}

TEST(RenderingEditor, CountingFollowsTheSelections) {
  Loaded l;
  RenderingList s = l.edits.buildSubList(1, l.form("logos"), 0);
  // With false, word is counted once (word 0) and speech twice (words 2 and 5); word 3, which has
  // no selection, adds to neither.
  l.edits.countSubList(s, false);
  EXPECT_EQ(s.items[0].count, 1);
  EXPECT_EQ(s.items[1].count, 2);
  l.edits.countSubList(s, true);  // the position with no selection counts as the first
  EXPECT_EQ(s.items[0].count, 2);
}

TEST(RenderingEditor, SetCellTextChoosesOrAddsAndLogs) {
  Loaded l;
  const FocusedCell at{1, l.word(0)};
  // An existing rendering: only the selection changes.
  const std::int32_t count = l.db.list(1).count;
  // Snapshot of the list file, so the test can prove that choosing an existing rendering does not
  // rewrite it.
  const QByteArray listFile = l.file(QStringLiteral("gloss.wl"));
  ASSERT_TRUE(l.edits.setCellText("speech", at)) << l.edits.error().toStdString();
  EXPECT_EQ(l.db.selection(1)[std::size_t(at.position)], 1);
  EXPECT_EQ(l.db.list(1).count, count);
  EXPECT_EQ(l.file(QStringLiteral("gloss.wl")), listFile);
  // A new rendering is added to the ring and chosen; a form without renderings takes it as its first.
  ASSERT_TRUE(l.edits.setCellText("utterance", at));
  // "utterance" is appended as the ring's third entry and chosen, so the selection becomes index
  // 2.
  EXPECT_EQ(l.db.selection(1)[std::size_t(at.position)], 2);
  ASSERT_TRUE(l.edits.setCellText("God", FocusedCell{1, l.word(4)}));
  EXPECT_EQ(l.ring(l.form("theos")), (std::vector<std::string>{"God"}));
  EXPECT_EQ(l.db.selection(1)[std::size_t(l.word(4))], 0);

  // Each log line ends in CR LF, so splitting on '\n' leaves a '\r' at the end of each line.
  // Fields are tab-separated; the reference for word 0 is "MAT 1:1.1", followed by the code, the
  // old text and the new text.
  const QList<QByteArray> lines = l.log().split('\n');
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[0].endsWith("\tMAT 1:1.1\tSC\tword\tspeech\r"));
  EXPECT_TRUE(lines[1].endsWith("\tAC\tspeech\tutterance\r"));
  EXPECT_TRUE(lines[2].contains("\tAC\t\tGod\r"));

  // Everything is on disk: a fresh load sees the same rings and selections.
  InterlinearText again;
  ASSERT_TRUE(l.fx->load(again).ok());
  EXPECT_EQ(again.cellText(1, at.position), "utterance");
  EXPECT_EQ(again.cellText(1, l.word(4)), "God");
}

TEST(RenderingEditor, DeferSaveLeavesFilesUntilTheCallerSaves) {
  Loaded l;
  // deferSave keeps the list and selection files unwritten until saveList and saveSelection are
  // called; batch is also set for this edit.
  l.db.deferSave = true;
  l.edits.batch = true;
  const FocusedCell at{1, l.word(1)};
  ASSERT_TRUE(l.edits.setCellText("also", at));
  {
    InterlinearText fresh;
    ASSERT_TRUE(l.fx->load(fresh).ok());
    EXPECT_EQ(fresh.cellText(1, at.position), "and");
  }
  // The log line is already written even though both data files are still waiting.
  EXPECT_TRUE(l.log().contains("\tAI\tand\talso"));
  ASSERT_TRUE(l.edits.saveList(1));
  ASSERT_TRUE(l.edits.saveSelection(1));
  InterlinearText fresh;
  ASSERT_TRUE(l.fx->load(fresh).ok());
  EXPECT_EQ(fresh.cellText(1, at.position), "also");
}

TEST(RenderingEditor, ApplyMarkAndLimits) {
  Loaded l;
  const std::int32_t head = l.form("logos");
  RenderingList s = l.edits.buildSubList(1, head, 0);
  const FocusedCell at{1, l.word(3)};
  // The return value is the chosen index, 2, so word 3, which had no selection, now shows
  // "saying". The empty last text is not stored, leaving a ring of three.
  EXPECT_EQ(l.edits.applySubList({"word", "speech", "saying", ""}, false, s, 2, at), 2);
  EXPECT_EQ(l.ring(head), (std::vector<std::string>{"word", "speech", "saying"}));
  EXPECT_EQ(l.db.cellText(1, at.position), "saying");

  // Marking with true sets each position from word 0 to word 2 to 255, including kai at word 1,
  // whose form is not logos. Marking with false sets the position to 0.
  l.edits.markRange(1, l.word(0), l.word(2), true);
  EXPECT_EQ(l.db.selection(1)[std::size_t(l.word(1))], 255);
  l.edits.markRange(1, l.word(0), l.word(0), false);
  EXPECT_EQ(l.db.selection(1)[std::size_t(l.word(0))], 0);

  // A 256-character text and a list of 255 items are both refused, and a refused store leaves the
  // ring exactly as it was.
  RenderingList tooLong = l.edits.buildSubList(1, head, 0);
  tooLong.items[0].text = std::string(256, 'x');
  EXPECT_FALSE(l.edits.storeSubList(tooLong));
  RenderingList tooMany = l.edits.buildSubList(1, head, 0);
  tooMany.items.resize(255, EditedRendering{"x", 0, 0});
  EXPECT_FALSE(l.edits.storeSubList(tooMany));
  EXPECT_EQ(l.ring(head), (std::vector<std::string>{"word", "speech", "saying"}));  // untouched
  // Entry index 1 << 20 lies beyond the list, so the call is refused.
  EXPECT_FALSE(l.edits.setEntryText(1, 1 << 20, "x"));
}

// A sort followed by the dialog's commit writes the ring back in the new order into the
// entries it already had, and every selection follows its rendering.
TEST(RenderingEditor, SortedCommitReusesTheRingsEntries) {
  Loaded l;
  const std::int32_t head = l.form("logos");
  // The head's successor and the list size are kept, to prove that the commit reuses the ring's
  // entries without relinking or appending.
  const std::int32_t second = l.db.list(1).entries[std::size_t(head)].next;
  const std::int32_t entries = l.db.list(1).count;
  RenderingList s = l.edits.buildSubList(1, head, 0);  // focused: word 0, which selects "word"
  l.edits.countSubList(s, false);                      // word 1, speech 2
  l.edits.sortSubList(s);
  ASSERT_EQ(s.items[0].text, "speech");
  ASSERT_EQ(s.selected, 1);
  // -1 keeps the choice at s.selected, which the sort moved to 1; the return value is that index.
  EXPECT_EQ(l.edits.applySubList({"speech", "word"}, true, s, -1, FocusedCell{1, l.word(0)}), 1);
  EXPECT_EQ(l.ring(head), (std::vector<std::string>{"speech", "word"}));
  EXPECT_EQ(l.db.list(1).count, entries);
  EXPECT_EQ(l.db.list(1).entries[std::size_t(head)].next, second);
  InterlinearText again;
  ASSERT_TRUE(l.fx->load(again).ok());
  // Before: word, speech, (none), speech; the texts shown are unchanged.
  EXPECT_EQ(again.cellText(1, l.word(0)), "word");
  EXPECT_EQ(again.cellText(1, l.word(2)), "speech");
  EXPECT_EQ(again.cellText(1, l.word(5)), "speech");
  // Words 2 and 5 pointed at speech as 1 and now point at it as 0; word 0 moved from 0 to 1. So
  // every shown text is the same while the indices have changed.
  EXPECT_EQ(again.selection(1)[std::size_t(l.word(2))], 0);
  EXPECT_EQ(again.selection(1)[std::size_t(l.word(3))], 255);
  EXPECT_EQ(again.list(1).count, entries);
}

// Rings the format cannot hold as one sublist are never written back: doing so would
// cut the renderings past the 254th (or past a loop) off the word form.
TEST(RenderingEditor, RingsBeyondTheLimitAreRefusedUntouched) {
  // 300 renderings for kai, more than one sublist can hold.
  std::vector<std::string> many;
  for (int i = 0; i < 300; ++i) many.push_back("r" + std::to_string(i));
  test::InterlinearSpec sp = sampleText();
  sp.sublinears[0].rings["kai"] = many;
  Loaded l(sp);
  const std::int32_t kai = l.form("kai");
  const QByteArray listBefore = l.file(QStringLiteral("gloss.wl"));
  const QByteArray selBefore = l.file(QStringLiteral("gloss.wlx"));

  RenderingList s = l.edits.buildSubList(1, kai, 0);
  // buildSubList stops at kMaxItems and clears complete; every path that would write the ring back
  // then refuses and sets error().
  EXPECT_EQ(s.count(), RenderingList::kMaxItems);
  EXPECT_FALSE(s.complete);
  EXPECT_FALSE(l.edits.storeSubList(s));
  EXPECT_FALSE(l.edits.setCellText("new one", FocusedCell{1, l.word(1)}));
  EXPECT_EQ(l.edits.applySubList(std::vector<std::string>(255, "x"), false, s, 0, FocusedCell{1, l.word(1)}),
            -1);
  EXPECT_FALSE(l.edits.error().isEmpty());
  // Choosing a rendering it already has still works: only the selection changes.
  l.db.deferSave = true;
  // With deferSave set, choosing "r7" updates only the in-memory selection, so both file snapshots
  // must still match byte for byte.
  EXPECT_TRUE(l.edits.setCellText("r7", FocusedCell{1, l.word(1)}));
  EXPECT_EQ(l.db.selection(1)[std::size_t(l.word(1))], 7);
  EXPECT_EQ(l.file(QStringLiteral("gloss.wl")), listBefore);
  EXPECT_EQ(l.file(QStringLiteral("gloss.wlx")), selBefore);
  // The ring beyond the cap is still intact: position 253 holds "r253".
  EXPECT_EQ(l.edits.buildSubList(1, kai, 0).items[253].text, "r253");
}

TEST(RenderingEditor, DamagedRingsAreNotWrittenBack) {
  test::InterlinearSpec sp = sampleText();
  // kai's one entry leads out of the list instead of back to itself.
  sp.sublinears[0].patch = [](WordList& wl) {
    for (WordListEntry& e : wl.entries)
      if (e.text == "and") e.next = 1 << 20;
  };
  Loaded l(sp);
  RenderingList s = l.edits.buildSubList(1, l.form("kai"), 0);
  EXPECT_EQ(s.count(), 1);
  EXPECT_FALSE(s.complete);
  EXPECT_FALSE(l.edits.storeSubList(s));
}

TEST(RenderingEditor, SetEntryTextReplacesOneEntryWithoutLogging) {
  Loaded l;
  const std::int32_t kai = l.form("kai");
  ASSERT_TRUE(l.edits.setEntryText(1, kai, "and also"));
  EXPECT_EQ(l.ring(kai), (std::vector<std::string>{"and also"}));
  EXPECT_FALSE(l.edits.setEntryText(1, kai, std::string(256, 'x')));
  EXPECT_EQ(l.ring(kai), (std::vector<std::string>{"and also"}));
  // setEntryText writes no log line, so the log reads as empty.
  EXPECT_TRUE(l.log().isEmpty());
}

TEST(RenderingEditor, MarkRangeAndEntryTextReachDiskUnlessDeferred) {
  Loaded l;
  ASSERT_TRUE(l.edits.markRange(1, l.word(0), l.word(2), true));
  ASSERT_TRUE(l.edits.setEntryText(1, l.form("kai"), "and so"));
  l.db.deferSave = true;
  ASSERT_TRUE(l.edits.markRange(1, l.word(5), l.word(5), true));
  // Sublinear 0 is refused.
  EXPECT_FALSE(l.edits.markRange(0, 1, 2, true));
  InterlinearText again;
  ASSERT_TRUE(l.fx->load(again).ok());
  EXPECT_EQ(again.selection(1)[std::size_t(l.word(0))], 255);
  EXPECT_EQ(again.selection(1)[std::size_t(l.word(2))], 255);
  // The fresh load shows word 5 with its original selection, 1, because the mark made after
  // deferSave was set has not reached the selection file.
  EXPECT_EQ(again.selection(1)[std::size_t(l.word(5))], 1);  // deferred: not yet written
  EXPECT_EQ(again.list(1).entries[std::size_t(l.form("kai"))].text, "and so");
}

TEST(RenderingEditor, FailedCommitLeavesTheWorkingListAndTheRing) {
  Loaded l;
  const std::int32_t head = l.form("logos");
  RenderingList s = l.edits.buildSubList(1, head, 0);
  // A text of 256 characters makes the commit return -1, and neither the working list s nor the
  // stored ring takes any of the new texts.
  EXPECT_EQ(l.edits.applySubList({"w", std::string(256, 'y')}, false, s, 0, FocusedCell{1, l.word(0)}), -1);
  EXPECT_EQ(s.count(), 2);
  EXPECT_EQ(s.items[1].text, "speech");
  EXPECT_EQ(l.ring(head), (std::vector<std::string>{"word", "speech"}));
  // The focus on a word of another form keeps its selection.
  l.db.selection(1)[std::size_t(l.word(1))] = 0;
  // Word 1 is kai, not a logos position, so committing with index 1 returns 1 but leaves that
  // word's selection at 0.
  EXPECT_EQ(l.edits.applySubList({"word", "speech"}, false, s, 1, FocusedCell{1, l.word(1)}), 1);
  EXPECT_EQ(l.db.selection(1)[std::size_t(l.word(1))], 0);
}

TEST(EditLog, LinesAreAppendedWithCrLf) {
  Loaded l;
  // The arguments are the sublinear, the serial, the body, and a reference that may be empty.
  ASSERT_TRUE(l.edits.writeLog(1, 17, "SC\told\tnew", ""));
  ASSERT_TRUE(l.edits.writeLog(1, 18, "AC\tbroken\r\nline\tnew", "MAT 1:1.2"));
  EXPECT_TRUE(l.edits.logPath(1).endsWith(QStringLiteral("/gloss.log")));
  const QByteArray log = l.log();
  // Expected line layout: a 19-character timestamp, the serial zero-padded to six digits, the
  // reference (an empty field here), then the body with its CR LF replaced by two spaces. Each
  // line ends in CR LF.
  const QRegularExpression line(QStringLiteral(
      "^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d\t000017\t\tSC\told\tnew\r\n"
      "\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d\t000018\tMAT 1:1.2\tAC\tbroken  line\tnew\r\n$"));
  EXPECT_TRUE(line.match(QString::fromLatin1(log)).hasMatch()) << log.toStdString();
  // Renderings are 8-bit text: bytes above 127 reach the file as they are.
  ASSERT_TRUE(l.edits.writeLog(1, 1, std::string("SC\t\xE9\t\xFF"), ""));
  EXPECT_TRUE(l.log().endsWith("\tSC\t\xE9\t\xFF\r\n"));
}

TEST(EditLog, AnExistingLogIsFoundWhateverItsCase) {
  Loaded l;
  {
    // A log written under an upper-case name beforehand; writeLog must append to this file rather
    // than start a new gloss.log.
    QFile f(l.fx->folder + QStringLiteral("GLOSS.LOG"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old line\r\n");
  }
  ASSERT_TRUE(l.edits.writeLog(1, 5, "SC\ta\tb", ""));
  const QByteArray all = l.file(QStringLiteral("GLOSS.LOG"));
  EXPECT_TRUE(all.startsWith("old line\r\n"));
  EXPECT_TRUE(all.endsWith("\tSC\ta\tb\r\n"));
}

TEST(EditLog, AnUnwritableLogIsAnErrorAndTheEditIsStillSaved) {
  Loaded l;
  // A folder where the log file should be: it cannot be opened for appending.
  ASSERT_TRUE(QDir(l.fx->folder).mkdir(QStringLiteral("gloss.log")));
  // The error text names the log file. setCellText still reports false, yet the fresh load below
  // shows that its change reached the data files.
  EXPECT_FALSE(l.edits.writeLog(1, 1, "SC\ta\tb", ""));
  EXPECT_TRUE(l.edits.error().contains(QStringLiteral("gloss.log")));
  EXPECT_FALSE(l.edits.setCellText("speech", FocusedCell{1, l.word(0)}));
  InterlinearText again;
  ASSERT_TRUE(l.fx->load(again).ok());
  EXPECT_EQ(again.cellText(1, l.word(0)), "speech");
}

TEST(EditLog, StatisticsRoundTripUnderAMainNameWithADot) {
  test::InterlinearSpec sp = sampleText();
  // A main name containing a dot: the statistics key below keeps the whole name, ".1" included.
  sp.main = QStringLiteral("T.1");
  Loaded l(sp);
  QTemporaryDir reg;
  KeyTreeStore store(reg.path());
  SublinearSlot& slot = l.db.appliedTable().slot(1);
  slot.editCnt = 3;
  slot.lastUpload = 45001.25;
  ASSERT_TRUE(l.edits.saveEditInfo(store)) << l.edits.error().toStdString();
  EXPECT_TRUE(store.keyExists(QStringLiteral("EditInfo/WL/T.1")));
  InterlinearText again;
  RenderingEditor edits(again);
  // The statistics are loaded into pendingTable, not appliedTable. lastLocalBackup was never set,
  // so it reads back as 0.
  l.fx->prepare(again);
  edits.loadEditInfo(store);
  EXPECT_EQ(again.pendingTable().slot(1).editCnt, 3);
  EXPECT_DOUBLE_EQ(again.pendingTable().slot(1).lastUpload, 45001.25);
  EXPECT_DOUBLE_EQ(again.pendingTable().slot(1).lastLocalBackup, 0);
}

TEST(EditLog, LineFormatAndStatistics) {
  const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
  // The timestamp runs day, month, four-digit year, then time; the serial follows, zero-padded to
  // six digits.
  EXPECT_EQ(editLogLine(when, 17, "MAT 1:1.2", "SC\ta\tb"),
            "04-03-2026 05:06:07\t000017\tMAT 1:1.2\tSC\ta\tb");
  // The timestamp plus its tab take 20 characters, so the serial starts at index 20. A seven-digit
  // serial is written in full, not cut to six.
  EXPECT_EQ(editLogLine(when, 1234567, "", "x").substr(20, 8), "1234567\t");
  // Index 27 is 20 + six serial digits + a tab, which lands on the empty reference's trailing tab.
  // The CR LF inside the body becomes two spaces.
  EXPECT_EQ(editLogLine(when, 1, "", "SC\ta\r\nb\tc").substr(27), "\tSC\ta  b\tc");

  Loaded l;
  QTemporaryDir reg;
  KeyTreeStore store(reg.path());
  l.db.appliedTable().slot(1).editCnt = 7;
  l.db.appliedTable().slot(1).lastLocalBackup = 45000.5;
  ASSERT_TRUE(l.edits.saveEditInfo(store)) << l.edits.error().toStdString();
  InterlinearText again;
  l.fx->prepare(again);
  again.readGs();
  // Loading after readGs also brings the stored statistics into pendingTable, with no separate
  // loadEditInfo call.
  again.loadAll(&store);
  EXPECT_EQ(again.pendingTable().slot(1).editCnt, 7);
  EXPECT_DOUBLE_EQ(again.pendingTable().slot(1).lastLocalBackup, 45000.5);
}

// A row of the concordant view changes every occurrence showing its combination: a chosen text
// (logged, on disk once), white or grey marks; a write that fails leaves the files as they were.
TEST(RenderingRows, EveryOccurrenceOfTheCombinationChangesAndIsLogged) {
  Loaded l;
  const auto row = [&l](std::uint8_t shown, RowEdit::Mode mode, std::string text = {}) {
    // Builds a row edit for logos, where shown is the sublinear-1 selection that defines the row.
    return RowEdit{std::uint16_t(l.form("logos")), {0, 1}, {0, shown}, 1, mode, std::move(text)};
  };
  // Two changes, because words 2 and 5 both showed selection 1 (speech). The log records an AI
  // line followed by an SI line.
  RowEditResult r = applyToRow(l.db, l.edits, row(1, RowEdit::Mode::Choose, "discourse"));
  EXPECT_EQ(r.changed, 2);
  EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
  const QList<QByteArray> lines = l.log().split('\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_TRUE(lines[0].contains("AI\tspeech\tdiscourse"));
  EXPECT_TRUE(lines[1].contains("SI\tspeech\tdiscourse"));
  {
    InterlinearText again;
    ASSERT_TRUE(l.fx->load(again).ok());
    EXPECT_EQ(again.cellText(1, l.word(2)), "discourse");
    EXPECT_EQ(again.cellText(1, l.word(5)), "discourse");
    EXPECT_EQ(again.cellText(1, l.word(0)), "word");
  }
  // By now only word 0 still shows selection 0, so one position changes, to 255.
  EXPECT_EQ(applyToRow(l.db, l.edits, row(0, RowEdit::Mode::MarkGrey)).changed, 1);
  EXPECT_EQ(l.db.selection(1)[std::size_t(l.word(0))], 255);
  // Words 0 and 3 now both show 255, so two positions change, to 0.
  EXPECT_EQ(applyToRow(l.db, l.edits, row(255, RowEdit::Mode::MarkWhite)).changed, 2);
  EXPECT_EQ(l.db.selection(1)[std::size_t(l.word(3))], 0);
  // With 0 in the field the lambda fills with 1, and with one-entry arrays, the edit is refused
  // with this message.
  EXPECT_EQ(applyToRow(l.db, l.edits,
                       RowEdit{std::uint16_t(l.form("logos")), {0}, {0}, 0, RowEdit::Mode::Choose, "x"})
                .error,
            QStringLiteral("No column selected"));

  // The word list cannot be replaced: nothing on disk changes, and the caller is told.
  const QByteArray selection = l.file(QStringLiteral("gloss.wlx"));
  // Replacing gloss.wl with a folder makes the list unwritable; the selection file's bytes must
  // stay as they were.
  ASSERT_TRUE(QFile::remove(l.fx->folder + QStringLiteral("gloss.wl")));
  ASSERT_TRUE(QDir().mkpath(l.fx->folder + QStringLiteral("gloss.wl")));
  r = applyToRow(l.db, l.edits, row(0, RowEdit::Mode::Choose, "utterance"));
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_EQ(l.file(QStringLiteral("gloss.wlx")), selection);
}

}  // namespace
}  // namespace kov
