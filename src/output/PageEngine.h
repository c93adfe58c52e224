#pragma once
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/CellDrawer.h"
#include "display/ColumnSets.h"
#include "display/DisplayModes.h"

class QPainter;

namespace kov {

class InterlinearText;
class References;
class SourceList;
class TextRenderer;
class Translations;
class VerseColumnAdapter;
class VerseTextLayout;

// Layout values of a print preset, in 1/600 inch: X0 left margin, X1 + X2 the verse-number strip,
// X3 the space before the division, X4 the translation area's left margin, X5 the gap between
// columns, X6 the right margin; Y0 top margin, Y1 the caption band, Y2 the gap under it, Y3 the
// bottom margin.
struct PageMetrics {
  std::array<int, 7> x{200, 100, 0, 50, 50, 75, 100};
  std::array<int, 4> y{0, 100, 50, 300};
  double separator = 0.4;  // the share of the content width the translation columns take
  int headerHeight = 40;   // the header line's font height
};

// A column font of the print presentation.
struct PageColumnFont {
  QString name = QStringLiteral("Times New Roman");
  int height = -60;
  StoredColor color = 0;
  int lineSpace = 0;
};

// Everything a print job takes from the settings and the windows.
struct PageSetup {
  Presentation presentation = Presentation::PrintA;
  PageMetrics metrics;
  CellStyle style;
  PageColumnFont translationFont, noteFont;
  StoredColor rowRule = 0xC0C0C0;
  int columnCount = 0;                            // translation columns beside the rows
  std::array<QString, ColumnSets::kColumns> columnNames;  // source names of columns 1..10
  QString notice = QStringLiteral("Printed for study use");
};

// Where things go on a page, in device pixels.
struct PageGeometry {
  double scale = 1;  // device pixels per 1/600 inch
  int left = 0, top = 0, right = 0, bottom = 0;  // the content area
  int division = 0;                              // where the translation area begins
  int columnWidth = 0;
  int columnCount = 0;
  int rowsLeft = 0, rowsRight = 0, rowsTop = 0;
  int captionTop = 0, captionHeight = 0;
  int x4 = 0, x5 = 0;  // the translation area's left margin and the gap between columns
  int columnLeft(int i) const;  // column i from 0
};

// The printer's origin is 150 x 75 device pixels into the paper: the drawing area is the page
// less twice that.
PageGeometry pageGeometry(QSize page, int dpi, const PageMetrics& m, int columns, bool rightToLeft);

// Lays out and draws pages of interlinear rows with the translation columns beside them, with
// the same cell drawing and verse columns the interlinear window uses, on any painter (a PDF
// writer, a printer, an image). It has a renderer and columns of its own, so printing never
// disturbs what the windows measured.
class PageEngine {
 public:
  PageEngine(InterlinearText& db, References& refs, Translations* translations, const SourceList& sources,
             const QString& prgDir, const QString& notesDir);
  ~PageEngine();
  PageEngine(const PageEngine&) = delete;
  PageEngine& operator=(const PageEngine&) = delete;

  // Starts a job over stream positions first..last on pages of `page` device pixels at `dpi`.
  void begin(const PageSetup& setup, std::int32_t first, std::int32_t last, QSize page, int dpi);
  bool atEnd() const { return next_ > last_; }
  int pageNumber() const { return page_; }  // of the next page, from 1
  std::int32_t pageStart() const { return next_; }
  const PageGeometry& geometry() const { return geo_; }
  // Lays the next page out and draws it on `p` (null: laid out only, a skipped page).
  void printPage(QPainter* p);

  // The texts of the header line and the page caption (for the page starting at `start` whose
  // successor starts at `next`).
  QString headerText() const;
  QString captionText(std::int32_t start, std::int32_t next) const;

 private:
  std::int32_t pageEnd(std::int32_t start);
  void drawHeader(QPainter& p, std::int32_t start, std::int32_t next);
  void prepareColumns(QPainter& p, std::int32_t start);
  void drawRows(QPainter& p, std::int32_t start, std::int32_t end);
  CellView view(QPainter* p, bool layoutOnly) const;
  bool rtl() const;

  InterlinearText& db_;
  References& refs_;
  Translations* translations_;
  const SourceList& sources_;
  std::unique_ptr<TextRenderer> render_;
  std::unique_ptr<VerseTextLayout> layout_;
  std::unique_ptr<ColumnSets> sets_;
  std::unique_ptr<CellDrawer> drw_;
  std::vector<std::unique_ptr<VerseColumnAdapter>> adapters_;
  PageSetup setup_;
  PageGeometry geo_;
  int dpi_ = 600;
  std::int32_t first_ = 0, last_ = -1, next_ = 0;
  int page_ = 1;
  int columnsDrawn_ = 0;
};

}  // namespace kov
