#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

#include "core/IniFile.h"
#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "support/InterlinearFixtures.h"
#include "support/RefsFixtures.h"
#include "support/StartedProgram.h"
#include "support/TestFiles.h"
#include "ui/app/Commands.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/settings/NoteFolders.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/SettingsWindows.h"

namespace kov {
namespace {

QStringList lineTexts(const QListWidget& list) {
  QStringList rows;
  for (int r = 0; r < list.count(); ++r)
    rows << list.item(r)->text() + (list.item(r)->checkState() == Qt::Checked ? "+" : "-");
  return rows;
}

QStringList column(const QTableWidget& grid, int col) {
  QStringList cells;
  for (int r = 0; r < grid.rowCount(); ++r) cells << (grid.item(r, col) ? grid.item(r, col)->text() : QString());
  return cells;
}

// A program started on a text with two sublinears, preset "p" showing both, its settings kept
// in a folder of the fixture's so that a second start finds them.
class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InterlinearSpec desc;
    desc.text = "#MAT 1: logos kai";
    desc.sublinears = {test::sublinear(QStringLiteral("strong.wl"), {{"logos", {"G3056"}}}),
                       test::sublinear(QStringLiteral("gloss.wl"), {{"logos", {"word"}}}),
                       test::sublinear(QStringLiteral("extra.wl"))};
    fx_ = test::buildInterlinear(desc);
    prg_ = fx_->dir.path() + QStringLiteral("/");
    test::writeSinglePresetFactory(prg_, {QStringLiteral("strong.wl"), QStringLiteral("gloss.wl")});
    ASSERT_TRUE(QFile::copy(testing::sourceRoot() + QStringLiteral("/data/books.ini"), prg_ + "books.ini"));
    start();
  }

  void start() {
    program_.reset();
    test::StartedProgram::Options options;
    options.config = config_.path();
    program_ = std::make_unique<test::StartedProgram>(prg_, options);
    ASSERT_TRUE(program_->started) << program_->messages.join('\n').toStdString();
    windows_ = program_->startup->settingsWindows();
    ASSERT_NE(windows_, nullptr);
    dialog_ = windows_->dialog();
    // The font dialog answers with a serif font of 20 points in red.
    dialog_->setFontChooser([](const SettingsDialog::FontChoice&) {
      return std::optional(SettingsDialog::FontChoice{QStringLiteral("DejaVu Serif"), 20, QColor(255, 0, 0)});
    });
    dialog_->setColorChooser([](const QColor&) { return std::optional(QColor(0, 0, 255)); });
  }

  Settings& settings() const { return *program_->startup->settings(); }
  InterlinearText& db() const { return *program_->startup->database(); }
  MainWindow& main() const { return *program_->window(); }
  QString presetFile() const { return settings().registry().filePath(QStringLiteral("p.pre")); }

  std::unique_ptr<test::InterlinearFixture> fx_;
  QString prg_;
  QTemporaryDir config_;
  std::unique_ptr<test::StartedProgram> program_;
  SettingsWindows* windows_ = nullptr;
  SettingsDialog* dialog_ = nullptr;
};

// The user changes the lines, a font and a colour of the preset: OK shows them in the windows,
// stores them in the preset, and a new start keeps them.
TEST_F(SettingsDialogTest, OkAppliesStoresAndKeepsTheChosenLinesFontsAndColours) {
  main().command(Command::Fonts).trigger();
  ASSERT_TRUE(dialog_->isVisible());
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Settings"));
  EXPECT_EQ(dialog_->pages()->tabText(dialog_->pages()->currentIndex()), QStringLiteral("Fonts"));
  EXPECT_EQ(lineTexts(*dialog_->selectedLines()), QStringList({"TST+", "strong+", "gloss+"}));
  EXPECT_EQ(column(*dialog_->fontGrid(), 0),
            QStringList({"int  TST", "int  strong", "int  gloss", "tn  Translation", "tn  Notes"}));
  // The available lists are the text's sublinears.
  EXPECT_EQ(dialog_->availableLines()->count(), 3);

  // gloss goes, extra comes in front of strong, strong is hidden.
  dialog_->removeLine(2);
  ASSERT_TRUE(dialog_->addLine(QStringLiteral("extra"), 1));
  dialog_->setLineChecked(2, false);
  EXPECT_EQ(lineTexts(*dialog_->selectedLines()), QStringList({"TST+", "extra+", "strong-"}));
  dialog_->chooseFont(1);
  EXPECT_EQ(dialog_->fontGrid()->item(1, 1)->text(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(dialog_->fontGrid()->item(1, 2)->text(), QStringLiteral("20"));
  dialog_->fontGrid()->item(1, 4)->setText(QStringLiteral("7"));
  dialog_->fontGrid()->item(1, 5)->setText(QStringLiteral("x"));  // no number: 0
  dialog_->spacingGrid()->item(0, 1)->setText(QStringLiteral("12"));
  dialog_->chooseColor(0, 1);
  EXPECT_EQ(dialog_->colorGrid()->item(0, 1)->background().color(), QColor(0, 0, 255));
  // Nothing is applied before OK.
  EXPECT_EQ(db().appliedTable().slotCount, 3);
  EXPECT_EQ(main().loadedTextCaption(), QStringLiteral("TST : strong / gloss"));

  dialog_->okButton()->click();
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_TRUE(program_->messages.isEmpty()) << program_->messages.join('\n').toStdString();

  auto checkApplied = [this](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(main().loadedTextCaption(), QStringLiteral("TST : extra"));
    ASSERT_EQ(db().appliedTable().slotCount, 3);
    const auto& extra = db().appliedTable().slot(1);
    EXPECT_EQ(extra.fileName, QStringLiteral("extra.wl"));
    EXPECT_EQ(extra.fonts[0].fontName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(extra.fonts[0].spaceAbove, 7);
    EXPECT_EQ(extra.fonts[0].spaceBelow, 0);
    EXPECT_FALSE(db().appliedTable().slot(2).visible);
    // The Interlinear menu's line commands follow.
    ASSERT_NE(main().action(QStringLiteral("sublinear1")), nullptr);
    EXPECT_EQ(main().action(QStringLiteral("sublinear1"))->text(), QStringLiteral("extra"));
    EXPECT_EQ(settings().color(ColorRole::InterlinearBackground), StoredColor(0xFF0000));
    EXPECT_EQ(settings().table.presentations[0].dyFirst, 12);
  };
  checkApplied("after OK");

  IniFile stored(presetFile());
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(stored.readString(QStringLiteral("WL"), QStringLiteral("1Name"), {}), QStringLiteral("extra.wl"));
  EXPECT_EQ(stored.readInteger(QStringLiteral("WL"), QStringLiteral("max"), 0), 2);

  start();
  checkApplied("after a new start");
}

// Cancel leaves the windows, the settings and the stored preset as they were, and the next
// opening shows the applied state again.
TEST_F(SettingsDialogTest, CancelChangesNothing) {
  main().command(Command::SettingsTexts).trigger();
  EXPECT_EQ(dialog_->pages()->currentIndex(), int(SettingsDialog::Page::Texts));
  const QByteArray before = test::readFile(presetFile());
  const Colors colors = settings().colors;
  const auto table = settings().table;

  dialog_->removeLine(1);
  dialog_->setPresentation(1);
  dialog_->chooseFont(0);
  dialog_->chooseColor(3, 1);
  dialog_->resetFonts();
  dialog_->reject();

  EXPECT_EQ(main().loadedTextCaption(), QStringLiteral("TST : strong / gloss"));
  EXPECT_EQ(db().appliedTable().slotCount, 3);
  EXPECT_EQ(settings().colors, colors);
  EXPECT_EQ(settings().table, table);
  EXPECT_EQ(test::readFile(presetFile()), before);

  main().command(Command::Colors).trigger();
  EXPECT_EQ(dialog_->pages()->currentIndex(), int(SettingsDialog::Page::Colors));
  EXPECT_EQ(lineTexts(*dialog_->selectedLines()), QStringList({"TST+", "strong+", "gloss+"}));
  EXPECT_EQ(dialog_->colorGrid()->item(3, 1)->background().color(),
            QColor::fromRgb(int(colors[3] & 0xFF), int(colors[3] >> 8 & 0xFF), int(colors[3] >> 16 & 0xFF)));
  if (qEnvironmentVariableIsSet("KOV_SETTINGS_SAMPLE")) {
    const QString base = qEnvironmentVariable("KOV_SETTINGS_SAMPLE");
    for (int page = 0; page < dialog_->pages()->count(); ++page) {
      dialog_->pages()->setCurrentIndex(page);
      dialog_->grab().save(base + QString::number(page) + QStringLiteral(".png"));
    }
  }
  dialog_->reject();
}

// The rules of the line list: the main text's line stays, one line stays shown, 20 at most.
TEST_F(SettingsDialogTest, TheLineListKeepsItsRules) {
  windows_->open(SettingsDialog::Page::Texts);
  QListWidget& lines = *dialog_->selectedLines();
  // Hiding every line shows the main text again.
  dialog_->setLineChecked(1, false);
  dialog_->setLineChecked(2, false);
  dialog_->setLineChecked(0, false);
  EXPECT_EQ(lineTexts(lines), QStringList({"TST+", "strong-", "gloss-"}));
  // The main text's line can be neither removed nor moved, nor can anything go before it.
  dialog_->removeLine(0);
  dialog_->moveLine(2, 0);
  dialog_->moveLine(0, 2);
  EXPECT_EQ(lineTexts(lines), QStringList({"TST+", "strong-", "gloss-"}));
  // A moved line keeps its check mark.
  dialog_->setLineChecked(2, true);
  dialog_->moveLine(2, 1);
  EXPECT_EQ(lineTexts(lines), QStringList({"TST+", "gloss+", "strong-"}));
  // No row: the last line goes.
  dialog_->removeLine(-1);
  EXPECT_EQ(lineTexts(lines), QStringList({"TST+", "gloss+"}));
  // Beyond the last line: appended; 20 lines are the most.
  int added = 0;
  while (dialog_->addLine(QStringLiteral("extra"), 99)) ++added;
  EXPECT_EQ(added, 18);
  EXPECT_EQ(lines.count(), 20);
  EXPECT_EQ(lines.item(19)->text(), QStringLiteral("extra"));
  EXPECT_EQ(dialog_->fontGrid()->rowCount(), 22);
  dialog_->reject();
}

// The only preset cannot be deleted; an added one is listed, and deleting it removes its store.
TEST_F(SettingsDialogTest, PresetsAreAddedAndDeletedButNeverTheLast) {
  windows_->open(SettingsDialog::Page::Texts);
  QListWidget& presets = *dialog_->presetList();
  ASSERT_EQ(presets.count(), 1);
  dialog_->deletePreset(0);
  EXPECT_EQ(presets.count(), 1);
  EXPECT_TRUE(QFile::exists(presetFile()));

  // A new preset on the same main text starts from the lines chosen.
  dialog_->addPreset(QStringLiteral("mine"));
  EXPECT_EQ(presets.count(), 2);
  dialog_->removeLine(2);
  EXPECT_EQ(lineTexts(*dialog_->selectedLines()), QStringList({"TST+", "strong+"}));
  dialog_->okButton()->click();
  EXPECT_TRUE(program_->messages.isEmpty()) << program_->messages.join('\n').toStdString();
  const QString mine = settings().registry().filePath(QStringLiteral("mine.pre"));
  EXPECT_TRUE(QFile::exists(mine));
  EXPECT_EQ(settings().presetName, QStringLiteral("mine"));
  EXPECT_EQ(main().loadedTextCaption(), QStringLiteral("TST : strong"));

  windows_->open(SettingsDialog::Page::Texts);
  ASSERT_EQ(presets.findItems(QStringLiteral("mine"), Qt::MatchExactly).size(), 1);
  dialog_->deletePreset(presets.row(presets.findItems(QStringLiteral("mine"), Qt::MatchExactly).first()));
  EXPECT_FALSE(QFile::exists(mine));
  EXPECT_EQ(presets.count(), 1);
  // The deleted preset was in use: applying the other one does not store it again.
  dialog_->okButton()->click();
  EXPECT_FALSE(QFile::exists(mine));
  EXPECT_EQ(settings().presetName, QStringLiteral("p"));
}

// Note sources come from the program folder's ".N"/".S" folders and the notes folder's "<name>00"
// folders; new ones are made in the program folder, and the checked Strong notes are kept on OK.
TEST_F(SettingsDialogTest, NoteSourcesAreFoundMadeAndChosen) {
  const QString olb = settings().olbDir();
  ASSERT_FALSE(olb.isEmpty());
  for (const char* file : {"KJV00/H00001.txt", "KJV00/H00002.txt", "ABC00/A00001.x", "ABC00/A00005.x",
                           "DEF00/D00001.x", "TRN00/T00001.x", "X100/A00001.x", "GHI00/readme.txt"})
    ASSERT_TRUE(test::writeFile(olb + QLatin1Char('/') + QString::fromLatin1(file), "x"));
  ASSERT_TRUE(QDir().mkpath(prg_ + QStringLiteral("Mine.N")));
  ASSERT_TRUE(QDir().mkpath(prg_ + QStringLiteral("Lex.s")));

  // The verse notes as the columns list them; the Strong notes of both folders.
  EXPECT_EQ(strongNoteSources(prg_, olb), QStringList({"Lex", "KJV"}));

  main().command(Command::SettingsNotes).trigger();
  EXPECT_EQ(dialog_->pages()->tabText(dialog_->pages()->currentIndex()), QStringLiteral("Comments/Notes"));
  EXPECT_EQ(lineTexts(*dialog_->verseNoteList()), QStringList({"Mine-", "ABC-", "DEF-"}));
  ASSERT_EQ(dialog_->strongNoteList()->count(), 2);
  EXPECT_TRUE(dialog_->newNoteSource(QStringLiteral("study"), false));
  EXPECT_TRUE(QFileInfo(prg_ + QStringLiteral("study.n")).isDir());
  EXPECT_EQ(dialog_->verseNoteList()->count(), 4);
  EXPECT_FALSE(dialog_->newNoteSource(QStringLiteral("a/b"), true));
  EXPECT_EQ(program_->messages, QStringList({"Cannot create directory"}));
  program_->messages.clear();

  dialog_->strongNoteList()->item(1)->setCheckState(Qt::Checked);
  dialog_->okButton()->click();
  EXPECT_EQ(settings().strongNotes, QStringList({"KJV"}));
  start();
  EXPECT_EQ(settings().strongNotes, QStringList({"KJV"}));
}

TEST(SettingsDialogRulesTest, FontHeightsAndNames) {
  // -10 pixels at 96 dots per inch show as 8 points, which are -11 pixels.
  EXPECT_EQ(pointsFromHeight(-10, 96), 8);
  EXPECT_EQ(heightFromPoints(8, 96), -11);
  EXPECT_EQ(heightFromPoints(12, 96), -16);
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"mine", ""},
               {"my.list", "'.' are illegal characters, please change."},
               {"a.b/c", "'.','/' are illegal characters, please change."},
               {"a\\b", "'\\' are illegal characters, please change."}};
  for (const auto& c : cases) EXPECT_EQ(illegalNameMessage(QString::fromLatin1(c.name)), QString::fromLatin1(c.message)) << c.name;
}

}  // namespace
}  // namespace kov
