#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "output/PageOutput.h"
#include "output/VerseExport.h"
#include "output/VerseRange.h"

class QPrinter;

namespace kov {

class ColumnSets;
class ExportImportWindow;
class InterlinearView;
class MainWindow;
class PrintDialog;
class ProgramTexts;
class SearchEngine;
class SearchResultsPanel;
class Settings;
class SourceList;

// Printing, PDF files and the export and import of sublinears: owns the print dialog and the
// "Export/Import" window and runs what they ask for.
class OutputWindows : public QObject {
  Q_OBJECT
 public:
  struct Context {
    Settings& settings;
    ProgramTexts& texts;
    ColumnSets& columns;  // set 1: the columns printed beside the rows
    SourceList& sources;
    InterlinearView* view;  // the interlinear window: its place and its number of columns; may be null
    SearchEngine* engine = nullptr;               // the last search's hits; may be null
    SearchResultsPanel* resultsPanel = nullptr;  // its "export search results"; may be null
  };

  OutputWindows(const Context& context, MainWindow& main);
  ~OutputWindows() override;

  PrintDialog* printDialog();
  ExportImportWindow* exportImport();

  // What the print dialog's preset and the settings make of a page.
  PageSetup pageSetup(int preset) const;
  // The print dialog's range as positions; none while it is not valid.
  std::optional<PositionRange> printRange() const;
  // The ways out of the print dialog, without their file choosers. False with *error.
  bool printPdf(const QString& path, QString* error = nullptr);
  bool printChapterPdfs(const QString& folder, QString* error = nullptr);
  QStringList printPngs(const QString& folder, QString* error = nullptr);

  // The export window's functions, without their choosers; they log what they do.
  QString exportFolder() const;
  void exportText();
  void exportWordList();
  void importFile(const QString& path);
  // "export Range" and "export SearchResults" make a document the log shows and "Save As" writes.
  void exportTranslationRange();
  void exportSearchResults();
  bool saveDocument(const QString& path, QString* error = nullptr);
  const QByteArray& document() const { return document_; }

 private:
  void openPrint();
  void runAction(int action);
  void updatePrintRange();
  void updateExportRange();
  QPrinter& printer();
  PageEngine& engine();

  Context ctx_;
  MainWindow& main_;
  QPointer<PrintDialog> print_;
  QPointer<ExportImportWindow> exImport_;
  std::unique_ptr<PageEngine> engine_;
  std::unique_ptr<QPrinter> printer_;
  void showDocument(const std::vector<ExportVerse>& verses, const VerseExportOptions& o, bool html);
  bool busy_ = false;
  bool aborted_ = false;  // "Cancel" pressed while the chapter batch runs
  QByteArray document_;
  bool documentHtml_ = false;
};

}  // namespace kov
