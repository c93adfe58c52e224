// The edit dialog on a fixture database: what each way of choosing, correcting or adding a
// rendering leaves in the files and the log, what it refuses, and a save that fails.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "db/InterlinearText.h"
#include "support/EditFixtures.h"
#include "support/StartedProgram.h"
#include "support/TestFiles.h"
#include "ui/editing/EditDialog.h"

namespace kov {
namespace {

using test::kEditGloss;
using Mode = EditDialog::Mode;

class EditDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fx_ = test::buildInterlinear(test::editFixtureText());
    ASSERT_TRUE(fx_->load(db_).ok());
  }
  std::int32_t word(int i) const { return fx_->words[std::size_t(i)]; }
  void open(int i, Mode mode = Mode::AddEdit) {
    const std::int32_t p = word(i);
    dialog_.prepare(kEditGloss, db_.cellAt(p), db_.selection(kEditGloss)[std::size_t(p)], p, mode);
    dialog_.show();
  }
  void type(const QString& text) {
    dialog_.entry()->selectAll();
    QTest::keyClicks(dialog_.entry(), text);
  }
  QString logPath() { return RenderingEditor(db_).logPath(kEditGloss); }
  QByteArray listFile() { return test::readFile(fx_->folder + QStringLiteral("gloss.wl")); }
  QByteArray selectionFile() { return test::readFile(fx_->folder + QStringLiteral("gloss.wlx")); }

  std::unique_ptr<test::InterlinearFixture> fx_;
  InterlinearText db_;
  QStringList messages_;
  test::RecordedPrompts prompts_{messages_};
  UserPrompts::Override inPlace_{prompts_};
  EditDialog dialog_{db_, nullptr};
};

TEST_F(EditDialogTest, OpensWithTheRenderingsAndAnEmptyRowForANewOne) {
  open(0);
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Add/Edit   gloss.wl"));
  EXPECT_EQ(dialog_.rowTexts(), (QStringList{"word", "speech", ""}));
  EXPECT_EQ(dialog_.selectedRow(), 2);
  EXPECT_EQ(dialog_.entry()->text(), QString());
  EXPECT_EQ(dialog_.itemsLabel()->text(), QStringLiteral("2 items"));
  EXPECT_EQ(dialog_.contextLabel()->text(), QStringLiteral("logos kai logos"));
  // The current entry is marked.
  EXPECT_TRUE(dialog_.grid()->item(0, 0)->font().underline());

  // Arrow keys wrap; a click on a row fills the entry field.
  QTest::keyClick(dialog_.entry(), Qt::Key_Down);
  EXPECT_EQ(dialog_.selectedRow(), 0);
  EXPECT_EQ(dialog_.entry()->text(), QStringLiteral("word"));
  QTest::keyClick(dialog_.entry(), Qt::Key_Up);
  EXPECT_EQ(dialog_.selectedRow(), 2);
  // Typing changes the selected row in place.
  dialog_.selectRow(1);
  type(QStringLiteral("speeches"));
  EXPECT_EQ(dialog_.rowTexts(), (QStringList{"word", "speeches", ""}));

  // View mode shows the list but applies nothing.
  open(0, Mode::View);
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("View   gloss.wl"));
  EXPECT_EQ(dialog_.rowTexts(), (QStringList{"word", "speech"}));
  EXPECT_FALSE(dialog_.okButton()->isEnabled());
  EXPECT_FALSE(dialog_.commit());

  // Sorted: counted, most used first, and the count column takes no selection.
  dialog_.setSorted(true);
  open(0);
  EXPECT_EQ(dialog_.rowTexts(), (QStringList{"speech", "word", ""}));
  EXPECT_EQ(dialog_.grid()->item(0, 1)->text(), QStringLiteral("2"));
  EXPECT_EQ(dialog_.grid()->item(1, 1)->text(), QStringLiteral("1"));
  EXPECT_TRUE(dialog_.countRangeButton()->isEnabled());
  dialog_.grid()->setCurrentCell(0, 1);
  EXPECT_EQ(dialog_.grid()->currentColumn(), 0);
  EXPECT_EQ(dialog_.entry()->text(), QStringLiteral("speech"));
}

// Each way of committing on word 0 (logos, its gloss "word"): the log lines and the files.
TEST_F(EditDialogTest, EachChoiceWritesItsLogLinesAndFiles) {
  struct Case {
    const char* name;
    std::function<void()> act;
    QStringList log;
    std::vector<std::string> ring;
    std::string shown;  // word 0's gloss after a fresh load
  };
  const Case cases[] = {
      {"a new word is added", [&] { type(QStringLiteral("Word")); }, {"AE\tword\tWord"}, {"word", "speech", "Word"},
       "Word"},
      {"a typed word that is there is chosen", [&] { type(QStringLiteral("speech")); }, {"SE\tword\tspeech"},
       {"word", "speech"}, "speech"},
      {"another row is chosen", [&] { dialog_.selectRow(1); }, {"SE\tword\tspeech"}, {"word", "speech"}, "speech"},
      {"the current entry is corrected",
       [&] {
         dialog_.selectRow(0);
         type(QStringLiteral("the word"));
       },
       {"EE\tword\tthe word"},
       {"the word", "speech"},
       "the word"},
      {"another entry is corrected",
       [&] {
         dialog_.selectRow(1);
         type(QStringLiteral("speeches"));
         dialog_.selectRow(0);
       },
       {"FE\tspeech\tspeeches"},
       {"word", "speeches"},
       "word"},
      {"nothing changes", [&] { dialog_.selectRow(0); }, {}, {"word", "speech"}, "word"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    open(0);
    c.act();
    EXPECT_TRUE(dialog_.commit()) << messages_.join('\n').toStdString();
    EXPECT_FALSE(dialog_.isVisible());
    EXPECT_EQ(test::logData(logPath()), c.log);
    const test::OnDisk disk = test::readBack(*fx_, "logos", word(0));
    ASSERT_TRUE(disk.loaded);
    EXPECT_EQ(disk.ring, c.ring);
    EXPECT_EQ(disk.shown, c.shown);
    // The other uses of the word keep what they showed.
    EXPECT_EQ(test::readBack(*fx_, "logos", word(2)).shown, c.name == std::string("another entry is corrected")
                                                                    ? "speeches"
                                                                    : "speech");
  }
}

TEST_F(EditDialogTest, EmptyAndRepeatedWordsAreRefusedAndTheDialogStays) {
  const QByteArray list = listFile();
  open(0);
  EXPECT_FALSE(dialog_.commit());
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_.last(),
            QStringLiteral("Please type a new word or click one of the existing words or press cancel"));

  dialog_.selectRow(1);
  type(QStringLiteral("word"));
  EXPECT_FALSE(dialog_.commit());
  EXPECT_EQ(messages_.last(), QStringLiteral("2 or more words are the same, please type an other word"));
  EXPECT_EQ(dialog_.rowTexts(), (QStringList{"/word", "/word", ""}));
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_EQ(listFile(), list);
  EXPECT_FALSE(QFile::exists(logPath()));
}

// A word form without a gloss (theos has one empty entry, none chosen) takes the typed text as its
// first.
TEST_F(EditDialogTest, AWordWithoutARenderingGetsItsFirst) {
  open(4);
  EXPECT_EQ(dialog_.rowTexts(), (QStringList{""}));
  type(QStringLiteral("God"));
  ASSERT_TRUE(dialog_.commit()) << messages_.join('\n').toStdString();
  const test::OnDisk disk = test::readBack(*fx_, "theos", word(4));
  EXPECT_EQ(disk.ring, (std::vector<std::string>{"God"}));
  EXPECT_EQ(disk.shown, "God");
  EXPECT_EQ(test::logData(logPath()), (QStringList{"SE\t\tGod"}));
}

// The folder cannot be written: the dialog says so, the files stay as they were, and the edit waits
// in memory until OK saves it.
TEST_F(EditDialogTest, AFailedSaveIsToldLeavesTheFilesAndSavesAgain) {
  const QByteArray list = listFile(), selection = selectionFile();
  const QString folder = QDir(fx_->folder).absolutePath();
  const QString away = folder + QStringLiteral(".away");
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
  // Permissions do not bind the super-user: then nothing is where the folder was.
  const bool root = QFileInfo(folder).isWritable();
  if (root) {
    ASSERT_TRUE(QDir().rename(folder, away));
    ASSERT_TRUE(test::writeFile(folder, "not a folder"));
  }
  open(0);
  type(QStringLiteral("Word"));
  EXPECT_FALSE(dialog_.commit());
  ASSERT_FALSE(messages_.isEmpty());
  EXPECT_TRUE(messages_.last().startsWith(QStringLiteral("The edit was not saved"))) << messages_.last().toStdString();
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_TRUE(dialog_.savePending());
  EXPECT_EQ(db_.cellText(kEditGloss, word(0)), "Word");  // kept in memory
  EXPECT_EQ(dialog_.rowTexts(), (QStringList{"word", "speech", "Word"}));
  if (root) {
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(away, folder));
  }
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(listFile(), list);
  EXPECT_EQ(selectionFile(), selection);
  EXPECT_FALSE(QFile::exists(logPath()));

  // Writable again: OK saves the edit and its log line once.
  EXPECT_TRUE(dialog_.commit()) << messages_.join('\n').toStdString();
  EXPECT_FALSE(dialog_.savePending());
  EXPECT_EQ(test::logData(logPath()), (QStringList{"AE\tword\tWord"}));
  const test::OnDisk disk = test::readBack(*fx_, "logos", word(0));
  EXPECT_EQ(disk.ring, (std::vector<std::string>{"word", "speech", "Word"}));
  EXPECT_EQ(disk.shown, "Word");
}

}  // namespace
}  // namespace kov
