// Moving around: the passage selector and typed references, bookmarks, the history, the preset
// of each testament, and passages from other copies of the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "core/PeerMessages.h"
#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "support/InterlinearFixtures.h"
#include "support/RefsFixtures.h"
#include "support/StartedProgram.h"
#include "texts/BookmarkList.h"
#include "texts/TranslationWriter.h"
#include "ui/app/MainWindow.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/passage/PassageBar.h"
#include "ui/passage/PassageSelector.h"

namespace kov {
namespace {

TranslationWriterVerse verse(const std::string& book, int chapter, int v, std::string text) {
  return TranslationWriterVerse{book, chapter, v, 0, splitVerseText(text)};
}

// Genesis (Old Testament) and Matthew in the text; the translation has those and a few books
// the text lacks, so typed references of every testament resolve.
class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InterlinearSpec desc;
    desc.text = "#GEN 1: logos 2: kai @2 1: theos #MAT 1: logos 2: kai 3: theos @2 1: logos";
    desc.oldTestamentBooks = {"GEN"};
    desc.sublinears.push_back(test::sublinear(QStringLiteral("gloss.wl"), {{"logos", {"word"}}}));
    fx_ = test::buildInterlinear(desc);
    const QString prg = fx_->dir.path() + QStringLiteral("/");
    test::writeFactory(prg);
    ASSERT_TRUE(QFile::copy(testing::sourceRoot() + QStringLiteral("/data/books.ini"), prg + "books.ini"));
    BookTable names;
    for (const auto& [code, abbr, name, testament] :
         {std::tuple{"GEN", "Gen", "Genesis", 'A'}, std::tuple{"1KI", "1Ki", "1 Kings", 'A'},
          std::tuple{"PSA", "Psa", "Psalms", 'A'}, std::tuple{"MAT", "Mat", "Matthew", 'B'},
          std::tuple{"JHN", "Joh", "John", 'B'}, std::tuple{"REV", "Rev", "Revelation", 'B'}})
      names.books.push_back(BookRecord{name, abbr, code, 0, testament});
    std::vector<TranslationWriterVerse> verses = {
        verse("GEN", 1, 1, "In the beginning."),         verse("GEN", 1, 2, "And the earth."),
        verse("GEN", 2, 1, "Thus the heavens."),         verse("1KI", 1, 47, "And moreover."),
        verse("PSA", 23, 1, "The Lord is my shepherd."), verse("MAT", 1, 1, "The book."),
        verse("MAT", 1, 2, "Abraham begat Isaac."),      verse("MAT", 1, 3, "And Judas."),
        verse("MAT", 2, 1, "Now when Jesus was born."),  verse("JHN", 3, 16, "For God so loved."),
        verse("REV", 22, 1, "And he shewed me.")};
    QString error;
    ASSERT_TRUE(writeTranslationData(prg + "KJV.t", "KJV", verses, names, &error)) << error.toStdString();
    program_ = std::make_unique<test::StartedProgram>(prg);
    ASSERT_TRUE(program_->started);
    w_ = program_->window();
    selector_ = w_->passageSelector();
    ASSERT_NE(selector_, nullptr);
  }

  static std::string refText(const VerseRef& r) {
    return r.bookCode + " " + std::to_string(r.chapter) + ":" + std::to_string(r.verse);
  }
  std::string shown() const { return refText(w_->interlinear()->currentRef()); }
  void go(const char* bookCode, int chapter, int verse) {
    VerseRef r;
    r.bookCode = bookCode;
    r.chapter = std::uint8_t(chapter);
    r.verse = std::int16_t(verse);
    w_->goToPassage(r, InterlinearView::Refresh::Rebuild, true, true);
  }
  QAction* act(const char* name) const { return w_->action(QString::fromLatin1(name)); }
  Settings& settings() const { return *program_->startup->settings(); }

  std::unique_ptr<test::InterlinearFixture> fx_;
  std::unique_ptr<test::StartedProgram> program_;
  MainWindow* w_ = nullptr;
  PassageSelector* selector_ = nullptr;
};

TEST_F(NavigationTest, TypedReferencesResolveOrSayWhyNot) {
  struct Case {
    const char* typed;
    const char* resolves;  // nullptr: refused
  };
  const Case cases[] = {
      {"gen 1 1", "GEN 1:1"},    {"Gen 1:2", "GEN 1:2"},    {"Genesis 2:1", "GEN 2:1"},
      {"1 Ki 1:47", "1KI 1:47"}, {"1Kgs 1.47", "1KI 1:47"}, {"Jn 3:16", "JHN 3:16"},
      {"ps 23", "PSA 23:1"},     {"Rev 22", "REV 22:1"},    {"MAT", "MAT 1:1"},
      {"Mat 2", "MAT 2:1"},      {"Gen 9:1", nullptr},      {"Gen 1:9", nullptr},
      {"Xyz 1:1", nullptr},      {"Exodus 1:1", nullptr},  // a book this Bible lacks
  };
  for (const Case& c : cases) {
    w_->openPassageSelector(PassageSelector::Mode::OldTestament);
    selector_->typeReference(QString::fromLatin1(c.typed));
    const VerseRef before = w_->currentPassage();
    const bool went = selector_->go();
    EXPECT_EQ(went, c.resolves != nullptr) << c.typed << ": " << selector_->typedNote().toStdString();
    if (c.resolves) {
      EXPECT_EQ(refText(w_->currentPassage()), c.resolves) << c.typed;
    } else {
      EXPECT_FALSE(selector_->typedNote().isEmpty()) << c.typed;
      EXPECT_EQ(w_->currentPassage(), before) << c.typed << " moved the views";
      selector_->hide();
    }
  }
}

TEST_F(NavigationTest, SelectorListsFollowTheBookAndTestament) {
  w_->openPassageSelector(PassageSelector::Mode::OldTestament);
  EXPECT_EQ(selector_->bookList()->count(), 3);  // Genesis, 1 Kings, Psalms
  // A New Testament book typed while the Old Testament is listed switches the list.
  selector_->typeReference(QStringLiteral("Mat 1:3"));
  EXPECT_EQ(selector_->mode(), PassageSelector::Mode::NewTestament);
  EXPECT_EQ(selector_->bookList()->currentItem()->text(), QStringLiteral(" Matthew"));
  EXPECT_EQ(selector_->chapterList()->count(), 2);
  EXPECT_EQ(selector_->verseList()->count(), 3);
  EXPECT_EQ(selector_->verseList()->currentItem()->text(), QStringLiteral("3"));
  // Keys: Enter in the verse list goes there.
  selector_->verseList()->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(selector_->verseList(), &enter);
  EXPECT_EQ(shown(), "MAT 1:3");
  EXPECT_FALSE(selector_->isVisible());
}

TEST_F(NavigationTest, EveryTestamentGetsItsPresetAndBackReturns) {
  go("GEN", 1, 1);
  EXPECT_EQ(settings().presetName, QStringLiteral("p"));
  go("MAT", 1, 2);
  EXPECT_EQ(settings().presetName, QStringLiteral("q"));
  EXPECT_EQ(shown(), "MAT 1:2");
  EXPECT_TRUE(program_->startup->database()->appliedOptions().flag(LineOptions::Justify));
  w_->recordPendingHistory();
  go("GEN", 2, 1);
  EXPECT_EQ(settings().presetName, QStringLiteral("p"));
  w_->recordPendingHistory();
  // Back to Matthew brings the New Testament preset back; Forward returns to Genesis.
  ASSERT_TRUE(act("tb_Back")->isEnabled());
  act("tb_Back")->trigger();
  EXPECT_EQ(shown(), "MAT 1:2");
  EXPECT_EQ(settings().presetName, QStringLiteral("q"));
  EXPECT_FALSE(act("tb_Back")->isEnabled());
  act("tb_Forward")->trigger();
  EXPECT_EQ(shown(), "GEN 2:1");
  EXPECT_FALSE(act("tb_Forward")->isEnabled());
  // Stepping through the history adds nothing to it.
  EXPECT_EQ(w_->history().size(), 2);
}

TEST_F(NavigationTest, QuickMovesLeaveOneHistoryEntry) {
  go("GEN", 1, 1);
  go("GEN", 1, 2);
  EXPECT_TRUE(w_->historyTimerActive());
  w_->recordPendingHistory();
  ASSERT_EQ(w_->history().size(), 1);
  EXPECT_EQ(w_->history().entry(0).text, QStringLiteral("Gen 1:2"));
  // The same passage again is not a new entry.
  go("GEN", 1, 2);
  w_->recordPendingHistory();
  EXPECT_EQ(w_->history().size(), 1);
  EXPECT_FALSE(act("tb_Back")->isEnabled());
  EXPECT_FALSE(act("tb_Forward")->isEnabled());
  // Search-results mode lends the buttons to the result lists and records nothing.
  w_->setSearchResultsMode(true);
  EXPECT_FALSE(act("tb_Back")->isVisible());
  EXPECT_TRUE(act("tb_SR_Back")->isVisible());
  go("MAT", 1, 1);
  EXPECT_FALSE(w_->historyTimerActive());
  w_->setResultListPosition(0, 2);
  EXPECT_FALSE(act("tb_SR_Back")->isEnabled());
  EXPECT_TRUE(act("tb_SR_Forward")->isEnabled());
  w_->setSearchResultsMode(false);
  EXPECT_TRUE(act("tb_Back")->isVisible());
}

TEST_F(NavigationTest, BookmarksAreSetChosenAndTenAreStored) {
  go("MAT", 2, 1);
  act("tb_Bookmark")->trigger();
  BookmarkList& marks = *program_->startup->bookmarks();
  ASSERT_EQ(marks.size(), 1);
  EXPECT_EQ(refText(marks.entry(0).ref), "MAT 2:1");
  EXPECT_EQ(marks.entry(0).text, QStringLiteral("Now when Jesus was born."));
  // Choosing the same passage twice in the selector gives two entries.
  for (int i = 0; i < 2; ++i) {
    act("act_OT")->trigger();
    selector_->typeReference(QStringLiteral("Gen 1:2"));
    ASSERT_TRUE(selector_->go());
  }
  EXPECT_EQ(marks.size(), 3);
  EXPECT_EQ(refText(marks.entry(0).ref), "GEN 1:2");
  EXPECT_EQ(refText(marks.entry(1).ref), "GEN 1:2");
  // A bookmark goes there.
  act("act_BookMarks")->trigger();
  EXPECT_EQ(selector_->mode(), PassageSelector::Mode::Bookmarks);
  EXPECT_TRUE(selector_->goToBookmark(2));
  EXPECT_EQ(shown(), "MAT 2:1");
  for (int i = 0; i < 9; ++i) w_->setBookmark();
  EXPECT_EQ(marks.size(), 12);
  program_->startup->shutdown();
  EXPECT_EQ(settings().bookmarks.size(), 10u);
  EXPECT_EQ(settings().bookmarks.back().bookCode, "GEN");  // the oldest two are not kept
}

TEST_F(NavigationTest, KeyboardAloneTypesGoesBackAndSetsABookmark) {
  ASSERT_TRUE(test::showActive(w_));
  go("GEN", 1, 1);
  w_->recordPendingHistory();
  QTest::keyClick(w_, Qt::Key_N, Qt::AltModifier);  // the NT item of the menu bar
  ASSERT_TRUE(selector_->isVisible());
  EXPECT_EQ(selector_->mode(), PassageSelector::Mode::NewTestament);
  // A letter typed over the book list starts the reference box; Enter there goes.
  QTest::keyClick(selector_->bookList(), 'M');
  ASSERT_TRUE(selector_->referenceBox()->hasFocus());
  QTest::keyClicks(selector_->referenceBox(), QStringLiteral("at 2:1"));
  EXPECT_EQ(selector_->referenceBox()->text(), QStringLiteral("Mat 2:1"));
  QTest::keyClick(selector_->referenceBox(), Qt::Key_Return);
  EXPECT_EQ(shown(), "MAT 2:1");
  w_->recordPendingHistory();
  QTest::keyClick(w_, Qt::Key_Left, Qt::AltModifier);  // Back
  EXPECT_EQ(shown(), "GEN 1:1");
  QTest::keyClick(w_, Qt::Key_Right, Qt::AltModifier);  // Forward
  EXPECT_EQ(shown(), "MAT 2:1");
  QTest::keyClick(w_, Qt::Key_F10);
  ASSERT_GE(program_->startup->bookmarks()->size(), 1);
  EXPECT_EQ(refText(program_->startup->bookmarks()->entry(0).ref), "MAT 2:1");
  // Page Up reaching the frame moves the passage back.
  QTest::keyClick(w_, Qt::Key_PageUp);
  EXPECT_NE(shown(), "MAT 2:1");
}

TEST_F(NavigationTest, BeamerCaptionCoversTheBandOnlyWhileTheMouseIsBelowIt) {
  ASSERT_TRUE(test::showActive(w_));
  go("JHN", 3, 16);  // a book the text lacks: the caption still names it from the translation
  act("act_BeamerMode")->trigger();
  ASSERT_TRUE(w_->beamerMode());
  PassageBar* bar = w_->passageBar();
  EXPECT_EQ(bar->passageText(), QStringLiteral("John 3:16"));
  const QRect frame = w_->frameGeometry();
  const QPoint inBand(frame.center().x(), frame.top() + 5);
  const QPoint below(frame.center().x(), frame.bottom() - 5);
  EXPECT_FALSE(bar->checkShow(inBand));
  // An open menu stays usable.
  QMenu menu;
  menu.addAction(QStringLiteral("x"));
  menu.popup(inBand);
  EXPECT_FALSE(bar->checkShow(below));
  menu.hide();
  EXPECT_TRUE(bar->checkShow(below));
  EXPECT_EQ(bar->geometry().top(), frame.top());
  // A move changes the caption; beamer mode off hides it.
  go("MAT", 1, 2);
  EXPECT_EQ(bar->passageText(), QStringLiteral("Matthew 1:2"));
  act("act_BeamerMode")->trigger();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(bar->running());
}

TEST_F(NavigationTest, PassagesFromOtherCopiesMoveTheViews) {
  struct Case {
    quint32 kind;
    QByteArray data;
    const char* shows;
  };
  const Case cases[] = {
      {2, QByteArray("MAT2:1\0", 7), "MAT 2:1"},
      {1, "GEN.2:1", "GEN 2:1"},
      {10, "-v Mat 1:3", "MAT 1:3"},
      {10, "-x Gen 1:1", "MAT 1:3"},  // not a command of ours
      {7, "GEN1:1", "MAT 1:3"},       // not a message of ours
      {2, "MAT999999:1", "MAT 1:3"},  // a chapter out of range
  };
  for (const Case& c : cases) {
    w_->receivePeerMessage(c.kind, c.data);
    EXPECT_EQ(shown(), c.shows) << c.data.toStdString();
  }
}

TEST(PeerMessages, AMessageArrivesWholeAndForeignBytesAreDropped) {
  QLocalServer server;
  const QString name = QStringLiteral("kov-peer-test-") + QString::number(QCoreApplication::applicationPid());
  QLocalServer::removeServer(name);
  ASSERT_TRUE(server.listen(name));
  PeerMessages peers(&server);
  QSignalSpy got(&peers, &PeerMessages::received);
  ASSERT_TRUE(PeerMessages::send(name, 2, QByteArray("JHN3:16\0", 8), 1000));
  ASSERT_TRUE(got.wait(5000));
  EXPECT_EQ(got.at(0).at(0).toUInt(), 2u);
  EXPECT_EQ(got.at(0).at(1).toByteArray(), QByteArray("JHN3:16\0", 8));
  // Bytes that are not a message of ours are dropped at once; half a message after a while.
  for (const QByteArray& bytes :
       {QByteArray("GET / HTTP/1.0\r\n\r\n"), PeerMessages::frame(2, "MAT1:1").left(14)}) {
    QLocalSocket foreign;
    foreign.connectToServer(name);
    ASSERT_TRUE(foreign.waitForConnected(1000));
    foreign.write(bytes);
    foreign.flush();
    QSignalSpy closed(&foreign, &QLocalSocket::disconnected);
    EXPECT_TRUE(closed.wait(3 * PeerMessages::kMessageTimeoutMs)) << bytes.toStdString();
  }
  EXPECT_EQ(got.size(), 1);
  // Nobody listening: the sender is told and carries on.
  EXPECT_FALSE(PeerMessages::send(name + QStringLiteral("-none"), 2, "GEN1:1", 100));
  EXPECT_FALSE(PeerMessages::send(name, 2, QByteArray(PeerMessages::kMaxData + 1, 'x'), 100));
}

}  // namespace
}  // namespace kov
