/*
 * Connects the main window's print and export commands to two dialogs, each created on first use
 * with the main window as parent, and carries out the jobs they request. On the print side the
 * dialog's two references become a position range, and a PageSetup built from the settings for the
 * chosen preset goes with it to a lazily made page engine and printer for printing, preview, PDF
 * and PNG output. On the export side sublinear .exp files and word lists go to a per-text export
 * folder, and .exp files are imported back. Translation, note or search-result verses are rendered
 * into an HTML or RTF document that the log shows and Save As writes. runAction allows one print
 * job at a time, and aborted_ lets the dialog's Cancel stop a chapter batch.
 */
#include "ui/output/OutputWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopedValueRollback>

#include <functional>

#include "core/AtomicFile.h"
#include "core/Settings.h"
#include "db/InterlinearText.h"
#include "db/References.h"
#include "db/RenderingEditor.h"
#include "display/ColumnSets.h"
#include "output/SublinearExport.h"
#include "output/VerseExport.h"
#include "search/ResultVerses.h"
#include "search/SearchEngine.h"
#include "core/FileLookup.h"
#include "core/ProgramFolder.h"
#include "texts/NoteReader.h"
#include "texts/SourceList.h"
#include "texts/Translations.h"
#include "ui/search/SearchResultsPanel.h"
#include "search/ProgramTexts.h"
#include "ui/app/ErrorBoundary.h"
#include "ui/app/MainWindow.h"
#include "ui/app/UserPrompts.h"
#include "ui/interlinear/InterlinearSettings.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/output/ExportImportWindow.h"
#include "ui/output/PrintDialog.h"
#include "ui/widgets/RangePanel.h"

namespace kov {

namespace {
// Resolution of the page images, passed to writeRangePngs for every PNG.
constexpr int kPngDpi = 150;
}  // namespace

OutputWindows::OutputWindows(const Context& context, MainWindow& main) : ctx_(context), main_(main) {
  connect(&main_.command(Command::Print), &QAction::triggered, this, &OutputWindows::openPrint);
  connect(&main_.command(Command::ExportInterlinearText), &QAction::triggered, this,
          [this] { exportImport()->showTab(ExportImportWindow::ExportInterlinear); });
  connect(&main_.command(Command::Import), &QAction::triggered, this,
          [this] { exportImport()->showTab(ExportImportWindow::ImportInterlinear); });
  connect(&main_.command(Command::ExportTranslationOrNotes), &QAction::triggered, this,
          [this] { exportImport()->showTab(ExportImportWindow::ExportTranslation); });
  // One handler serves both the menu command and the results panel's export request.
  const auto results = [this] { exportImport()->showTab(ExportImportWindow::ExportResults); };
  connect(&main_.command(Command::ExportSearchResults), &QAction::triggered, this, results);
  // The results panel is optional; without it only the menu command opens that tab.
  if (ctx_.resultsPanel) connect(ctx_.resultsPanel, &SearchResultsPanel::exportRequested, this, results);
}

OutputWindows::~OutputWindows() {
  // Deleting a child QObject removes it from its parent, so the main window does not delete these
  // dialogs a second time; either pointer may still be null.
  delete print_;
  delete exImport_;
}

PageEngine& OutputWindows::engine() {
  // Built once, on first use, from the program's texts, source list and folders; the later print
  // and export paths reuse it.
  if (!engine_)
    engine_ = std::make_unique<PageEngine>(ctx_.texts.interlinear(), ctx_.texts.references(),
                                           &ctx_.texts.translations(), ctx_.sources, ctx_.texts.prgDir(),
                                           ctx_.settings.olbDir());
  return *engine_;
}

QPrinter& OutputWindows::printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The page engine places everything from the paper's corner itself.
    printer_->setFullPage(true);
  }
  return *printer_;
}

PageSetup OutputWindows::pageSetup(int preset) const {
  const Settings& s = ctx_.settings;
  // Clamped to 1..kPresentations-1, so preset 0 becomes 1 and a preset past the end becomes the
  // last; the same p then picks metrics and fonts.
  const std::size_t p = std::size_t(std::clamp(preset, 1, kPresentations - 1));
  PageSetup setup;
  setup.presentation = Presentation(p);
  for (std::size_t i = 0; i < setup.metrics.x.size(); ++i) setup.metrics.x[i] = s.metricsBase[i][p];
  // metricsBase holds the x metrics from row 0 and the y metrics from row 8, each read from column
  // p.
  for (std::size_t i = 0; i < setup.metrics.y.size(); ++i) setup.metrics.y[i] = s.metricsBase[8 + i][p];
  setup.style = cellStyleFromSettings(s);
  const auto font = [](const FontSpec& f) { return PageColumnFont{f.name, f.height, f.color, f.lineSpace}; };
  setup.translationFont = font(s.fonts.tran[p]);
  setup.noteFont = font(s.fonts.note[p]);
  setup.rowRule = s.color(ColorRole::InterlinearRule);
  // Without a view the page gets a column count of 0.
  setup.columnCount = ctx_.view ? ctx_.view->columnCount() : 0;
  const ColumnSets::Names names = ctx_.columns.names();
  // Column names come from the first name set only.
  for (std::size_t i = 0; i < setup.columnNames.size(); ++i) setup.columnNames[i] = names[0][i];
  return setup;
}

// ---- the print dialog ----

PrintDialog* OutputWindows::printDialog() {
  // Created once; its connections are made only on this first call.
  if (print_) return print_;
  print_ = new PrintDialog(&main_);
  connect(print_, &PrintDialog::actionRequested, this, [this](PrintDialog::Action a) { runAction(int(a)); });
  // Only sets a flag; printChapterPdfs polls it between chapters.
  connect(print_, &PrintDialog::cancelRequested, this, [this] { aborted_ = true; });
  connect(print_->range(), &RangePanel::staticTextMouseDown, this, [this](RangePanel::End end) {
    // The passage chooser calls back later, so the callback checks through QPointer that this
    // object and its dialog still exist before storing the picked reference.
    main_.choosePassageFor([self = QPointer<OutputWindows>(this), end](const VerseRef& ref) {
      if (!self || !self->print_) return;
      self->print_->range()->setRef(end, ref);
      self->updatePrintRange();
    });
  });
  // Any edit of either end re-checks whether the range resolves.
  connect(print_->range(), &RangePanel::changed, this, &OutputWindows::updatePrintRange);
  return print_;
}

void OutputWindows::openPrint() {
  PrintDialog* d = printDialog();
  // A dialog whose range does not resolve gets the view's current verse as both start and finish,
  // a one-verse range.
  if (ctx_.view && !d->range()->rangeValid()) {
    const VerseRef at = ctx_.view->currentRef();
    d->range()->setRef(RangePanel::Start, at);
    d->range()->setRef(RangePanel::Finish, at);
  }
  updatePrintRange();
  d->show();
  d->raise();
}

std::optional<PositionRange> OutputWindows::printRange() const {
  if (!print_) return std::nullopt;
  // The last argument is the inverse of the dialog's stop-at-end-verse choice.
  return verseRange(ctx_.texts.interlinear(), ctx_.texts.references(), print_->range()->ref(RangePanel::Start),
                    print_->range()->ref(RangePanel::Finish), !print_->stopAtEndVerse());
}

void OutputWindows::updatePrintRange() {
  // Tells the dialog whether the current references resolve to a range.
  if (print_) print_->setRangeValid(printRange().has_value());
}

bool OutputWindows::printPdf(const QString& path, QString* error) {
  const std::optional<PositionRange> r = printRange();
  // An unresolved range returns false with no error text, which toFile treats as a silent failure.
  if (!r) return false;
  return writeRangePdf(engine(), pageSetup(print_->preset()), r->first, r->last, path, print_->paper(), error);
}

QStringList OutputWindows::printPngs(const QString& folder, QString* error) {
  const std::optional<PositionRange> r = printRange();
  if (!r) return {};
  // Each page is named from page%1.png with its page number in place of %1; an unresolved range
  // returns an empty list.
  return writeRangePngs(engine(), pageSetup(print_->preset()), r->first, r->last,
                        QDir(folder).filePath(QStringLiteral("page%1.png")), print_->paper(), kPngDpi, error);
}

// One PDF a chapter in "pdf/" of the folder, and the chapter index beside that folder.
bool OutputWindows::printChapterPdfs(const QString& folder, QString* error) {
  const std::vector<ChapterRange> chapters = chapterRanges(ctx_.texts.interlinear());
  const QString pdfDir = QDir(folder).filePath(QStringLiteral("pdf"));
  // mkpath also succeeds when the folder exists, so an earlier batch's folder is reused.
  if (!QDir().mkpath(pdfDir)) {
    if (error) *error = pdfDir + QStringLiteral(": the folder could not be made");
    return false;
  }
  // One setup serves all chapters, taken from the preset chosen when the batch starts.
  const PageSetup setup = pageSetup(printDialog()->preset());
  // Cleared here so a Cancel from an earlier job does not end this batch at once.
  aborted_ = false;
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    const ChapterRange& c = chapters[i];
    // Percent done before chapter i, e.g. the 4th of 10 chapters (i = 3) shows 30 and the number
    // 4.
    print_->showProgress(int(100 * i / chapters.size()), int(i) + 1);
    // The dialog stays usable between chapters: "Cancel" ends the batch.
    QCoreApplication::processEvents();
    if (aborted_) {
      print_->showProgress(0, 0);
      UserPrompts::program().inform(print_, tr("Printing aborted"));
      // A cancelled batch counts as success, so no error message follows; PDFs already written
      // stay.
      return true;
    }
    // The first chapter that fails ends the batch, with its error passed up.
    if (!writeRangePdf(engine(), setup, c.first, c.last, QDir(pdfDir).filePath(c.fileName + QStringLiteral(".pdf")),
                       print_->paper(), error))
      return false;
  }
  print_->showProgress(100, 0);
  // The index is written only after every chapter PDF was written.
  return writeFileAtomic(QDir(folder).filePath(QStringLiteral("chapters.txt")), chapterIndex(chapters), error);
}

void OutputWindows::runAction(int action) {
  // processEvents in a chapter batch and the modal dialogs below let further clicks arrive while a
  // job runs; those are dropped here.
  if (busy_) return;  // one job at a time
  // Restores busy_ to false on every return path.
  const QScopedValueRollback<bool> busy(busy_, true);
  PrintDialog* d = printDialog();
  // Writes to the chosen file or folder (none: cancelled) and says what failed.
  const auto toFile = [d](const QString& target, const std::function<bool(const QString&, QString*)>& write) {
    // An empty target means the file dialog was cancelled.
    if (target.isEmpty()) return;
    QString error;
    bool ok = false;
    guarded([&] { ok = write(target, &error); });
    // Failures that carry no text, such as an unresolved range, show nothing.
    if (!ok && !error.isEmpty()) UserPrompts::program().error(d, error);
  };
  switch (PrintDialog::Action(action)) {
    case PrintDialog::Action::Setup: {
      QPageSetupDialog setup(&printer(), d);
      setup.exec();
      // The dialog then shows whichever printer was picked in the setup dialog.
      d->setPrinterName(printer().printerName());
      return;
    }
    case PrintDialog::Action::Preview: {
      const std::optional<PositionRange> r = printRange();
      if (!r) return;
      QPrintPreviewDialog preview(&printer(), d);
      preview.setWindowTitle(tr("Print Preview"));
      // r and d are captured by reference, which holds because the preview runs modally inside
      // this scope.
      connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* p) {
        guarded([&] { kov::printRange(engine(), pageSetup(d->preset()), r->first, r->last, *p, p->resolution(), d->parity()); });
      });
      preview.exec();
      return;
    }
    case PrintDialog::Action::Print: {
      const std::optional<PositionRange> r = printRange();
      if (!r) return;
      QPrintDialog dialog(&printer(), d);
      // Nothing is printed unless the print dialog is accepted.
      if (dialog.exec() != QDialog::Accepted) return;
      d->setPrinterName(printer().printerName());
      guarded([&] {
        kov::printRange(engine(), pageSetup(d->preset()), r->first, r->last, printer(), printer().resolution(),
                        d->parity(), [d](int page) {
                          d->showProgress(0, page);
                          return true;
                        });
      });
      // Shows full progress once printing returns.
      d->showProgress(100, 0);
      return;
    }
    case PrintDialog::Action::PdfFile:
      toFile(QFileDialog::getSaveFileName(d, tr("Save As PDF"), QStringLiteral("noname.pdf"),
                                          QStringLiteral("PDF (*.pdf)")),
             [this](const QString& path, QString* e) { return printPdf(path, e); });
      return;
    case PrintDialog::Action::PdfBatch:
      toFile(QFileDialog::getExistingDirectory(d, tr("Folder for the chapter PDF files")),
             [this](const QString& folder, QString* e) { return printChapterPdfs(folder, e); });
      return;
    case PrintDialog::Action::PngFiles:
      toFile(QFileDialog::getExistingDirectory(d, tr("Folder for the page images")),
             [this](const QString& folder, QString* e) {
               printPngs(folder, e);
               // printPngs returns file names, not success, so success is judged by an empty
               // error; an unresolved range therefore passes silently.
               return e->isEmpty();
             });
      return;
  }
}

// ---- the export and import window ----

ExportImportWindow* OutputWindows::exportImport() {
  // Created once; its lists, folder, ranges and connections are set up only on this first call.
  if (exImport_) return exImport_;
  exImport_ = new ExportImportWindow(&main_);
  const SublinearTable& t = ctx_.texts.interlinear().appliedTable();
  QStringList names;
  // Slot 0 is left out, so list row 0 is slot 1, matching the numbering of checkedSublinears.
  for (int s = 1; s < t.slotCount; ++s) names << t.slot(s).fileName;
  exImport_->setSublinears(names);
  // Import reads from the folder exportText writes to, so fresh exports are ready to import.
  exImport_->setImportFolder(exportFolder());
  connect(exImport_, &ExportImportWindow::exportTextRequested, this, [this] { guarded([this] { exportText(); }); });
  connect(exImport_, &ExportImportWindow::exportWordListRequested, this,
          [this] { guarded([this] { exportWordList(); }); });
  connect(exImport_, &ExportImportWindow::importRequested, this, [this] {
    const QString file = exImport_->selectedImportFile();
    // Nothing happens when no file is selected.
    if (!file.isEmpty()) guarded([&] { importFile(file); });
  });
  connect(exImport_, &ExportImportWindow::chooseFolderRequested, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(exImport_, tr("Import folder"), exImport_->importFolder());
    // A cancelled folder dialog keeps the old folder.
    if (!folder.isEmpty()) exImport_->setImportFolder(folder);
  });
  QStringList sourceLines;
  // One line per entry, so row i-1 of the lists is entry i; empty entries get a dash line to keep
  // that alignment.
  for (int i = 1; i <= ctx_.sources.count(); ++i) {
    const SourceEntry& e = ctx_.sources.entry(i);
    switch (e.kind) {
      case ColumnKind::Translation:
        sourceLines << QStringLiteral("T  ") + e.name;
        break;
      case ColumnKind::ChapterNotes:
        sourceLines << QStringLiteral("N  ") + e.name;
        break;
      case ColumnKind::VerseBlockNotes:
        sourceLines << QStringLiteral("O  ") + e.name;
        break;
      case ColumnKind::Empty:
        sourceLines << QStringLiteral("---------");
        break;
    }
  }
  exImport_->setSources(sourceLines);
  for (RangePanel* panel : {exImport_->range(), exImport_->translationRange()}) {
    // Both panels start on the view's current verse when a view exists.
    if (ctx_.view) {
      panel->setRef(RangePanel::Start, ctx_.view->currentRef());
      panel->setRef(RangePanel::Finish, ctx_.view->currentRef());
    }
    connect(panel, &RangePanel::staticTextMouseDown, this, [this, panel](RangePanel::End end) {
      main_.choosePassageFor([self = QPointer<OutputWindows>(this), panel = QPointer<RangePanel>(panel),
                              end](const VerseRef& ref) {
        // The same QPointer guard as in the print dialog, here also covering the panel.
        if (!self || !panel) return;
        panel->setRef(end, ref);
        self->updateExportRange();
      });
    });
  }
  connect(exImport_, &ExportImportWindow::exportRangeRequested, this,
          [this] { guarded([this] { exportTranslationRange(); }); });
  connect(exImport_, &ExportImportWindow::exportResultsRequested, this,
          [this] { guarded([this] { exportSearchResults(); }); });
  connect(exImport_, &ExportImportWindow::saveAsRequested, this, [this] {
    // Nothing to save until a translation or search-result export has built a document.
    if (document_.isEmpty()) return;
    // The file dialog follows the format of the last document: .htm for HTML, .rtf otherwise.
    const QString path =
        documentHtml_ ? QFileDialog::getSaveFileName(exImport_, tr("Save As HTML file"), QStringLiteral("noname.htm"))
                      : QFileDialog::getSaveFileName(exImport_, tr("Save As RichText"), QStringLiteral("noname.rtf"));
    QString error;
    if (!path.isEmpty() && !saveDocument(path, &error)) UserPrompts::program().error(exImport_, error);
  });
  // Changes to the interlinear tab's range re-evaluate the export buttons.
  connect(exImport_->range(), &RangePanel::changed, this, &OutputWindows::updateExportRange);
  // Sets the buttons once for the seeded range.
  updateExportRange();
  return exImport_;
}

QString OutputWindows::exportFolder() const {
  // Each applied interlinear text gets its own folder under the program folder's export directory.
  return QDir(ctx_.texts.prgDir()).filePath(QStringLiteral("export/") + ctx_.texts.interlinear().appliedMainName());
}

void OutputWindows::updateExportRange() {
  if (!exImport_) return;
  // Passes the interlinear tab's range validity, which updateButtons stores for later check-box
  // changes.
  exImport_->updateButtons(exImport_->range()->rangeValid());
}

void OutputWindows::exportText() {
  ExportImportWindow* w = exportImport();
  InterlinearText& db = ctx_.texts.interlinear();
  const std::optional<PositionRange> r = verseRange(db, ctx_.texts.references(), w->range()->ref(RangePanel::Start),
                                                    w->range()->ref(RangePanel::Finish));
  // A range that does not resolve is only logged, with no dialog.
  if (!r) {
    w->log(QStringLiteral("Error: Book(s) not in range"));
    return;
  }
  const QList<int> checked = w->checkedSublinears();
  w->log(QStringLiteral("exporting..."));
  QStringList written;
  QString error;
  // The 1-based slot numbers are copied into a std::vector for exportSublinears.
  if (!exportSublinears(db, std::vector<int>(checked.begin(), checked.end()), r->first, r->last, exportFolder(),
                        &written, &error)) {
    w->log(error);
    UserPrompts::program().error(w, error);
    return;
  }
  for (const QString& f : written) w->log(QDir::toNativeSeparators(f));
  // Setting the same folder again re-reads its .exp files, so the new exports appear in the import
  // list.
  w->setImportFolder(w->importFolder());
  w->log(QStringLiteral("Ready."));
}

void OutputWindows::exportWordList() {
  ExportImportWindow* w = exportImport();
  const QList<int> checked = w->checkedSublinears();
  // Exactly one sublinear is required; any other count returns without logging.
  if (checked.size() != 1) return;
  const QString path = QDir(exportFolder()).filePath(QStringLiteral("exportWL.txt"));
  w->log(QStringLiteral("Output file : \"exportWL.txt\""));
  w->log(QStringLiteral("exporting..."));
  QString error;
  // A mkpath failure leaves error empty, so the message below falls back to naming the folder.
  if (!QDir().mkpath(exportFolder()) ||
      !writeFileAtomic(path, wordListTsv(ctx_.texts.interlinear(), checked.front()), &error)) {
    w->log(error);
    UserPrompts::program().error(w, error.isEmpty() ? exportFolder() + QStringLiteral(": the folder could not be made") : error);
    return;
  }
  w->log(QStringLiteral("Ready."));
}

void OutputWindows::importFile(const QString& path) {
  ExportImportWindow* w = exportImport();
  // Each import starts with a fresh log.
  w->clearLog();
  w->log(QStringLiteral("Input file : ") + QDir::toNativeSeparators(path));
  w->log(QStringLiteral("importing..."));
  ImportOptions o;
  o.bookOffset = w->bookOffset();
  o.checkWords = w->checkWords();
  o.reportEmpty = w->reportEmpty();
  RenderingEditor editor(ctx_.texts.interlinear());
  // The import receives the editor together with the text it edits.
  const ImportResult r = importSublinearTsv(ctx_.texts.interlinear(), editor, path, o);
  const QByteArray report = r.report();
  for (const QByteArray& line : report.split('\n'))
    if (!line.isEmpty()) w->log(QString::fromUtf8(line).replace(QLatin1Char('\t'), QStringLiteral("  ")));
  QString error;
  const QString reportPath = importReportPath(path);
  // A failed report write is only logged; the import has already been applied.
  if (!writeFileAtomic(reportPath, report, &error)) w->log(error);
  else w->log(QStringLiteral("Report: ") + QDir::toNativeSeparators(reportPath));
  // The view is rebuilt only when at least one change was applied.
  if (r.applied > 0 && ctx_.view) ctx_.view->refresh(InterlinearView::Refresh::Rebuild);
  w->log(QStringLiteral("Ready."));
}

void OutputWindows::showDocument(const std::vector<ExportVerse>& verses, const VerseExportOptions& o, bool html) {
  ExportImportWindow* w = exportImport();
  w->clearLog();
  // Remembered so Save As offers .htm or .rtf to match.
  documentHtml_ = html;
  if (html) {
    document_ = versesHtml(verses, o);
    // The log shows the HTML source line by line; log() escapes it, so tags appear as text.
    for (const QByteArray& line : document_.split('\n'))
      if (!line.isEmpty()) w->log(QString::fromUtf8(line));
    return;
  }
  RtfFonts fonts;
  const InterlinearText& db = ctx_.texts.interlinear();
  // The first font of slot 0 goes to the Hebrew font for right-to-left texts and to the Greek font
  // otherwise; a table with no slots leaves both as RtfFonts starts them.
  if (db.appliedTable().slotCount > 0) {
    const QString mainFont = db.appliedTable().slot(0).fonts[0].fontName;
    (db.appliedOptions().flag(LineOptions::Right2Left) ? fonts.hebrew : fonts.greek) = mainFont;
  }
  document_ = versesRtf(verses, o, fonts);
  // The log shows the verses as the reader will, without the codes.
  for (const ExportVerse& v : verses) {
    QString line;
    for (const StyledRun& r : styledRuns(v.text)) line += r.text;
    // Each line reads abbreviation, chapter:verse and the text, e.g. an abbreviation followed by
    // "3:16 " and the verse.
    w->log(QStringLiteral("%1 %2:%3 ").arg(v.bookAbbrev).arg(v.ref.chapter).arg(v.ref.verse) + line);
  }
}

void OutputWindows::exportTranslationRange() {
  ExportImportWindow* w = exportImport();
  Translations& t = ctx_.texts.translations();
  const int entry = w->translationSource();
  // 0 (no source listed) or a number past the list ends quietly.
  if (entry < 1 || entry > ctx_.sources.count()) return;
  const SourceEntry& source = ctx_.sources.entry(entry);
  // Notes are walked over the verses of the first translation, which has every book.
  const int slot = source.kind == ColumnKind::Translation ? entry : 1;
  // Nothing is exported when that translation slot does not exist or was not initialized.
  if (slot > t.count() || !t.initialized(slot)) return;
  std::vector<ExportVerse> verses = translationVerses(t.reader(slot), t.calc(slot),
                                                      w->translationRange()->ref(RangePanel::Start),
                                                      w->translationRange()->ref(RangePanel::Finish));
  if (showsNotes(source.kind)) {
    NoteReader notes;
    if (source.kind == ColumnKind::ChapterNotes)
      notes.setChapterCollection(withTrailingSlash(findNoCase(withTrailingSlash(ctx_.texts.prgDir()),
                                                              source.name + QStringLiteral(".N"))));
    else
      notes.setBlockCollection(ctx_.settings.olbDir(), source.name, char(source.kind), source.blockSize,
                               &ctx_.texts.references());
    // The translation verses found above are the input of noteVerses, whose result replaces them.
    verses = noteVerses(notes, verses);
  }
  VerseExportOptions o;
  o.bookName = w->bookName();
  o.chapterNumber = w->chapterNumber();
  o.verseNumber = w->verseNumber();
  o.pointNewLine = w->pointNewLine();
  // The translation tab's format group decides between HTML and RTF.
  showDocument(verses, o, w->htmlChosen(ExportImportWindow::ExportTranslation));
}

// Every verse of the last search, the first one included, with the chosen translation's text.
void OutputWindows::exportSearchResults() {
  ExportImportWindow* w = exportImport();
  Translations& t = ctx_.texts.translations();
  // The verses' text comes from the chosen translation (the first one for a note collection).
  const int entry = w->resultsSource();
  const int slot = ctx_.sources.isTranslation(entry) ? entry : 1;
  // Without a search engine or a usable translation slot nothing happens.
  if (!ctx_.engine || slot > t.count() || !t.initialized(slot)) return;
  const std::vector<ResultVerse> rows = resultVerses(*ctx_.engine, ctx_.texts.references(), ctx_.engine->lastSlot);
  std::vector<ExportVerse> verses;
  for (const ResultVerse& r : rows) {
    std::vector<ExportVerse> one = translationVerses(t.reader(slot), t.calc(slot), r.ref, r.ref);
    // A verse the translation lacks still gets a row, with empty text, its reference and
    // abbreviation.
    ExportVerse v = one.empty() ? ExportVerse{} : one.front();
    v.ref = r.ref;
    // Falls back to the book code when the reference has no abbreviation.
    v.bookAbbrev = QString::fromStdString(r.ref.bookAbbrev.empty() ? r.ref.bookCode : r.ref.bookAbbrev);
    verses.push_back(v);
  }
  VerseExportOptions o;
  const VerseExportOptions::Reference formats[] = {VerseExportOptions::Reference::Only,
                                                   VerseExportOptions::Reference::TextSameLine,
                                                   VerseExportOptions::Reference::TextNextLine};
  // The radio id is clamped, so -1 (no button checked) maps to reference only.
  o.reference = formats[std::clamp(w->referenceFormat(), 0, 2)];
  showDocument(verses, o, w->htmlChosen(ExportImportWindow::ExportResults));
}

// Writes the bytes of the last document exactly as built.
bool OutputWindows::saveDocument(const QString& path, QString* error) { return writeFileAtomic(path, document_, error); }

}  // namespace kov
