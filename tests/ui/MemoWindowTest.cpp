#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextEdit>

#include <memory>

#include "display/ColumnSets.h"
#include "display/VerseColumn.h"
#include "support/InterlinearFixtures.h"
#include "support/StartedProgram.h"
#include "texts/NoteText.h"
#include "texts/SourceList.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/translations/MemoWindow.h"
#include "ui/translations/MemoWindows.h"

namespace kov {
namespace {

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program on Luke 1 with a chapter-note collection "Study" holding notes on verses 1 and 3,
// shown in the interlinear window's first column.
class MemoWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InterlinearSpec desc;
    desc.text = "#LUC 1: logos {v1} kai 2: logos 3: kai 4: theos";
    fx_ = test::buildInterlinear(desc);
    prg_ = fx_->dir.path() + QStringLiteral("/");
    test::writeFactory(prg_);
    notes_ = prg_ + QStringLiteral("Study.N/LUC/00001.vs");
    QDir().mkpath(prg_ + QStringLiteral("Study.N/LUC"));
    QFile f(notes_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "00001\r\nthe first\r\n00003\r\n\x02"
        "bold\x02 third\r\n");
    f.close();
    program_ = std::make_unique<test::StartedProgram>(prg_);
    ASSERT_TRUE(program_->started) << program_->messages.join('\n').toStdString();
    Startup& s = *program_->startup;
    view_ = s.interlinear();
    view_->setColumns(1);
    const int entry = s.sources()->findByName(QStringLiteral("Study"));
    ASSERT_GT(entry, 0);
    s.columnSets()->assign(ColumnSet::InterlinearWindow, 1, entry, *s.sources());
    memo_ = s.memoWindows();
    ASSERT_NE(memo_, nullptr);
  }
  VerseColumn& column() { return program_->startup->columnSets()->column(ColumnSet::InterlinearWindow, 1); }
  static VerseRef luke(int verse) {
    VerseRef r;
    r.bookCode = "LUC";
    r.chapter = 1;
    r.verse = std::int16_t(verse);
    return r;
  }

  std::unique_ptr<test::InterlinearFixture> fx_;
  QString prg_, notes_;
  std::unique_ptr<test::StartedProgram> program_;
  InterlinearView* view_ = nullptr;
  MemoWindows* memo_ = nullptr;
};

TEST_F(MemoWindowTest, AChapterNoteIsEditedWithItsStylesAndSavedIntoItsFile) {
  memo_->openVerse(column(), luke(3));
  MemoWindow& w = *memo_->window();
  ASSERT_TRUE(w.isVisible());
  EXPECT_TRUE(w.editing());
  EXPECT_TRUE(w.saveAction()->isVisible());
  EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("1:3 Notes"))) << w.windowTitle().toStdString();
  EXPECT_EQ(w.editor()->toPlainText(), QStringLiteral("bold third"));
  // The bold word is bold in the editor.
  QTextCursor c(w.editor()->document());
  c.setPosition(2);
  EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);

  QTextCursor end(w.editor()->document());
  end.movePosition(QTextCursor::End);
  end.insertText(QStringLiteral(" and more"));
  w.saveAction()->trigger();
  EXPECT_FALSE(w.isVisible());
  // Verse 1 untouched, verse 3 replaced, the bold kept as its codes.
  EXPECT_EQ(readBytes(notes_), QByteArray("00001\r\nthe first\r\n00003\r\n\x02"
                                          "bold\x02 third and more\r\n"));
}

TEST_F(MemoWindowTest, AFailedSaveSaysSoAndKeepsWhatWasTyped) {
  memo_->openVerse(column(), luke(1));
  MemoWindow& w = *memo_->window();
  w.editor()->setPlainText(QStringLiteral("a new first note"));
  // The chapter file cannot be replaced: a folder stands in its place.
  ASSERT_TRUE(QFile::remove(notes_));
  ASSERT_TRUE(QDir().mkpath(notes_));
  program_->messages.clear();
  w.saveAction()->trigger();
  ASSERT_EQ(program_->messages.size(), 1);
  EXPECT_TRUE(program_->messages.first().contains(QStringLiteral("could not be saved")));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.editor()->toPlainText(), QStringLiteral("a new first note"));
}

TEST_F(MemoWindowTest, F7ShowsAndHidesTheWindowAndANoteOfNoVerseOpensEmpty) {
  QAction& memo = program_->window()->command(Command::MemoWindow);
  ASSERT_TRUE(memo.isEnabled());
  memo.trigger();
  EXPECT_TRUE(memo_->window()->isVisible());
  memo.trigger();
  EXPECT_FALSE(memo_->window()->isVisible());
  memo_->openVerse(column(), luke(2));
  EXPECT_TRUE(memo_->window()->editor()->toPlainText().isEmpty());
  EXPECT_TRUE(memo_->window()->editing());
}

// A changed note is never replaced or dropped unasked: not by another verse, not by the end of
// the program; a save that fails keeps both the text and the program.
TEST_F(MemoWindowTest, AChangedNoteIsAskedAboutBeforeAnotherVerseOrTheEndReplacesIt) {
  MemoWindow& w = *memo_->window();
  // Typed, as a user does (setPlainText would leave the document unmodified).
  const auto type = [&w](const QString& text) {
    w.editor()->selectAll();
    w.editor()->textCursor().insertText(text);
  };
  memo_->openVerse(column(), luke(1));
  type(QStringLiteral("first, changed"));
  program_->prompts.answer = true;
  memo_->openVerse(column(), luke(3));
  EXPECT_TRUE(readBytes(notes_).startsWith("00001\r\nfirst, changed\r\n")) << readBytes(notes_).toStdString();
  EXPECT_EQ(w.editor()->toPlainText(), QStringLiteral("bold third"));

  type(QStringLiteral("third, changed"));
  ASSERT_TRUE(QFile::remove(notes_));
  ASSERT_TRUE(QDir().mkpath(notes_));  // the save will fail
  program_->messages.clear();
  EXPECT_FALSE(program_->window()->close());
  EXPECT_TRUE(program_->window()->isVisible());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.editor()->toPlainText(), QStringLiteral("third, changed"));
  ASSERT_EQ(program_->messages.size(), 2);  // the question, then why the save failed
  EXPECT_TRUE(program_->messages[0].startsWith(QStringLiteral("Save the changes to")))
      << program_->messages[0].toStdString();

  // Let go: the program may end.
  program_->prompts.answer = false;
  EXPECT_TRUE(program_->window()->close());
}

}  // namespace
}  // namespace kov
