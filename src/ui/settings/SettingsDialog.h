#pragma once
#include <QColor>
#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

#include "core/Settings.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QTextEdit;

namespace kov {

class ProgramTexts;

// Font heights are kept as negative pixel heights; the font grid shows points.
int pointsFromHeight(qint32 height, double dpi);
qint32 heightFromPoints(int points, double dpi);

// The "Settings" dialog: preset, main text, the lines shown under it, fonts, spacing and colours.
// It edits the pending copies of the settings only; the owner applies them when it is accepted.
class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Page { Texts = 0, Fonts = 1, Colors = 2, Notes = 3 };
  static constexpr int kSlotRowsAfter = 2;  // "tn  Translation", "tn  Notes"

  // What a font dialog starts from and gives back.
  struct FontChoice {
    QString name;
    int points = 10;
    QColor color;
  };
  // Replaced by tests; empty results mean the user cancelled.
  using FontChooser = std::function<std::optional<FontChoice>(const FontChoice&)>;
  using ColorChooser = std::function<std::optional<QColor>(const QColor&)>;

  SettingsDialog(Settings& settings, ProgramTexts& texts, double dpi, QWidget* parent = nullptr);

  // Discards what an earlier Cancel left, fills every page and shows the dialog at `page`.
  void open(Page page);
  // Copies the grids' values into the pending settings; the owner calls it before applying.
  void takeEdits();
  // Cancel: the applied settings stay as they were.
  void reject() override;
  // The preset named in the pending settings after the last selection; empty when none is usable.
  QString chosenPreset() const;

  // ---- the user's operations (the controls call them) ----
  void selectPreset(const QString& name);
  void addPreset(const QString& name);
  void deletePreset(int row);
  void chooseMainText(const QString& name);
  // Appends an available sublinear (its name without ".wl") checked; false with 20 lines.
  bool addLine(const QString& name, int beforeRow = -1);
  void removeLine(int row);
  void moveLine(int from, int to);
  void setLineChecked(int row, bool checked);
  void setPresentation(int m);
  void chooseFont(int row);
  void chooseColor(int row, int column);
  void resetFonts();
  // Makes a note source's folder in the program folder and lists the sources again; false (the
  // user told) when the folder cannot be made.
  bool newNoteSource(const QString& name, bool strong);

  void setFontChooser(FontChooser chooser) { fontChooser_ = std::move(chooser); }
  void setColorChooser(ColorChooser chooser) { colorChooser_ = std::move(chooser); }

  // ---- controls ----
  QTabWidget* pages() const { return pages_; }
  QListWidget* presetList() const { return presets_; }
  QListWidget* mainTextList() const { return mainTexts_; }
  QListWidget* selectedLines() const { return selected_; }
  QListWidget* availableLines() const { return available_; }
  QTextEdit* information() const { return info_; }
  QComboBox* presetOT() const { return presetOT_; }
  QComboBox* presetNT() const { return presetNT_; }
  QCheckBox* autoPreset() const { return autoload_; }
  QTabBar* presentationTabs() const { return presentations_; }
  QTableWidget* fontGrid() const { return fontGrid_; }
  QTableWidget* spacingGrid() const { return spacingGrid_; }
  QTableWidget* colorGrid() const { return colorGrid_; }
  QPushButton* okButton() const { return ok_; }
  QListWidget* verseNoteList() const { return verseNotes_; }
  QListWidget* strongNoteList() const { return strongNotes_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildTextsPage();
  QWidget* buildFontsPage();
  QWidget* buildColorsPage();
  QWidget* buildNotesPage();
  void fillNotes();
  void fillPresets();
  void fillCombos();
  void fillMainTexts();
  void fillLines();
  void fillAvailable();
  void fillFontGrid();
  void fillSpacingGrid();
  void fillColorGrid();
  void rebuildTable();
  void showHeader(const QString& fileName);
  QString folder() const;
  bool mainTextExists(const QString& mainText) const;
  QString presetMainText(const QString& preset) const;
  void setUsable(bool usable);
  void takeGridEdits();
  FontSpec* rowFont(int row);

  Settings& s_;
  ProgramTexts& texts_;
  double dpi_;
  int presentation_ = 0;
  bool filling_ = false;
  bool usable_ = false;
  ItemHeights keptItemHeights_{};
  LayoutMetrics keptMetrics_{};
  FontChooser fontChooser_;
  ColorChooser colorChooser_;

  QTabWidget* pages_ = nullptr;
  QListWidget* presets_ = nullptr;
  QCheckBox* autoload_ = nullptr;
  QComboBox* presetOT_ = nullptr;
  QComboBox* presetNT_ = nullptr;
  QListWidget* mainTexts_ = nullptr;
  QListWidget* selected_ = nullptr;
  QListWidget* available_ = nullptr;
  QTextEdit* info_ = nullptr;
  QTabBar* presentations_ = nullptr;
  QTableWidget* fontGrid_ = nullptr;
  QTableWidget* spacingGrid_ = nullptr;
  QTableWidget* colorGrid_ = nullptr;
  QPushButton* ok_ = nullptr;
  QListWidget* verseNotes_ = nullptr;
  QListWidget* strongNotes_ = nullptr;
};

// Why a name typed for a new preset, sublinear or folder cannot be taken ("'.','/' are illegal
// characters, please change."); empty when it can.
QString illegalNameMessage(const QString& name);
// Asks for a name under `caption`; empty when the user cancelled or gave none.
QString askName(QWidget* parent, const QString& caption);

}  // namespace kov
