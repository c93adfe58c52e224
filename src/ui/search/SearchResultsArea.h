#pragma once
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "core/StoredColor.h"
#include "display/SearchCellHits.h"
#include "display/TextRenderer.h"
#include "search/ResultVerses.h"

namespace kov {

class CellDrawer;
class ColumnSets;
class VerseColumn;
struct CellStyle;
class InterlinearText;
class References;
class TextRenderer;
class Translations;
class VerseTextLayout;

// The right part of the results panel: the hit verses one below the other from a given verse,
// each with its reference in a left margin; interlinear verses as word cells with the panel's
// translation columns beside them, translation verses as text with the hits marked.
class SearchResultsArea : public QWidget {
  Q_OBJECT
 public:
  struct Sources {
    InterlinearText& db;
    TextRenderer& render;
    VerseTextLayout& layout;
    References& refs;
    Translations* translations;
    SearchEngine& engine;
    ColumnSets* columns;  // set 3: a note column there shows the verse's note (may be null)
  };
  struct Look {
    StoredColor background = 0xFFFFFF;  // clBgSrchRes
    StoredColor margin = 0xF0F0F0;      // clSrchResMargin
    // The screen fonts of the translations and notes, as the interlinear window has them: both
    // windows draw with the renderer's one set of screen fonts.
    FontFace translationFont{QStringLiteral("Times New Roman"), -16};
    FontFace noteFont{QStringLiteral("Arial"), -12};
    double columnShare = 0.25;  // of the width, for the translation columns together
  };
  static constexpr int kMaxBlocks = 100;

  SearchResultsArea(const Sources& sources, QWidget* parent = nullptr);
  ~SearchResultsArea() override;

  Look look;
  double zoom = 1.0;
  // Translation slots drawn beside interlinear verses.
  std::vector<int> columnSlots;

  // The rows to draw and the source they come from (0 the interlinear text); `rows` must
  // outlive the next setResults.
  void setResults(const std::vector<ResultVerse>* rows, int slot);
  void setFirstRow(int row);
  int firstRow() const { return firstRow_; }
  // The colours and sizes of the word cells, as the interlinear window draws them.
  void setCellStyle(const CellStyle& style);
  // Where translation column `column` (from 0) begins; the columns share the width equally.
  int columnLeft(int column) const;
  // The text's lines or fonts changed: the screen fonts are made again on the next render.
  void fontsChanged() { fontZoom_ = 0; }
  // The verses the last render drew (at most kMaxBlocks are counted).
  int rowsDrawn() const { return int(blockBottoms_.size()); }
  // Draws into the off-screen image and shows it.
  const QImage& render();
  // The row drawn at y, -1 below the blocks.
  int rowAt(int y) const;
  int marginWidth() const;
  QFont marginFont() const;

 signals:
  void marginClicked(int row);
  // A double click on the words of the verse in row `row`.
  void verseDoubleClicked(int row);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void prepareFonts();
  int drawMargin(QPainter& p, const ResultVerse& v, int y, int bottom);
  int drawInterlinear(QPainter& p, const ResultVerse& v, int y, int left, int right);
  int drawTranslation(QPainter& p, int slot, std::int32_t position, int y, int left, int right);
  int drawNote(QPainter& p, VerseColumn& c, const VerseRef& ref, int y, int left, int right);
  // Column `column` (from 0) of set 3 when it shows notes, else null.
  VerseColumn* noteColumn(int column) const;
  std::int32_t verseEnd(std::int32_t marker) const;

  Sources src_;
  SearchCellHits hits_;
  std::unique_ptr<CellDrawer> drawer_;
  const std::vector<ResultVerse>* rows_ = nullptr;
  int slot_ = 0;
  int firstRow_ = 0;
  double fontZoom_ = 0;
  // The margin's width and the results and zoom it was measured for.
  mutable int margin_ = 0;
  mutable std::pair<const std::vector<ResultVerse>*, double> marginFor_{nullptr, -1.0};
  int fontGeneration_ = -1;
  QImage image_;
  std::vector<int> blockBottoms_;
};

}  // namespace kov
