/*
 * Runs the program's start in a fixed order through start, and its end through shutdown, and owns
 * every long-lived object in between: settings, book names, texts and database, drawing objects,
 * column sets and each window controller. Each stage is announced by step, which stores its status
 * text and moves the splash progress bar to the value kSteps gives. Later objects take references
 * to earlier ones, so creation follows that order, and the destructor removes the windows before
 * the objects they draw with. A failed folder preparation or database opening ends the start
 * through stopStarting, which returns false.
 */
#include "ui/app/Startup.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QScreen>
#include <QTextStream>

#include "core/AppState.h"
#include "core/FileLookup.h"
#include "core/InstanceSlots.h"
#include "core/KeyTreeStore.h"
#include "core/Manifest.h"
#include "core/ProgramFolder.h"
#include "core/StartupSettings.h"
#include "db/BookNames.h"
#include "db/InterlinearText.h"
#include "db/ParsingDecoder.h"
#include "db/RenderingEditor.h"
#include "display/ColumnSets.h"
#include "display/TextRenderer.h"
#include "display/VerseTextLayout.h"
#include "search/ProgramTexts.h"
#include "search/SearchEngine.h"
#include "texts/BookmarkList.h"
#include "texts/NoteSources.h"
#include "texts/SourceList.h"
#include "texts/TranslationCheckMemory.h"
#include "texts/Translations.h"
#include "ui/app/LanguageNoticeDialog.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SplashWindow.h"
#include "ui/app/UserPrompts.h"
#include "ui/backup/BackupWindows.h"
#include "ui/settings/SettingsWindows.h"
#include "ui/interlinear/InterlinearSettings.h"
#include "ui/interlinear/InterlinearView.h"
#include "ui/interlinear/InterlinearWindows.h"
#include "ui/interlinear/WordActions.h"
#include "ui/editing/EditingWindows.h"
#include "ui/layouts/LayoutWindows.h"
#include "ui/output/OutputWindows.h"
#include "ui/passage/PassageWindows.h"
#include "ui/links/LinkWindows.h"
#include "ui/search/SearchWindows.h"
#include "ui/study/StudyWindows.h"
#include "ui/translations/MemoWindows.h"
#include "ui/translations/TranslationsWindows.h"
#include "ui/widgets/AssistantPanel.h"

namespace kov {

namespace {
UserPrompts& prompts() { return UserPrompts::program(); }
}  // namespace

namespace {

// Steps 1..30; index 0 is unused so that the index is the step number.
const std::vector<StartupStep> kSteps = {
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"Check registry", -1},
    {"Load registry", 12},
    {"Create Main Form", -1},
    {"Create Settings Form", 25},
    {"Load Preset", -1},
    {"Load interlinear stream", -1},
    {"Init Translations", -1},
    {"Create main objects", -1},
    {"Create passage selection form", 37},
    {"Create print form", -1},
    {"Init menus", -1},
    {"Create history form", -1},
    {"Create search form", 50},
    {"Create adv. search form", -1},
    {"Create search results panel", 63},
    {"Create CView panel", 75},
    {"Create StrongNote form", 87},
    {"Read bookmarks", 100},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
    {"", -1},
};

// The executable's age in days after which updateReminder starts counting.
constexpr int kUpdateAgeDays = 300;

// What an opening found wrong, one message each: the book table and word stream, the main list,
// each line that did not load. A folder without its main text stays an empty database: its book
// table is not worth telling then.
QStringList openingProblems(const InterlinearOpening& opening) {
  QStringList out;
  const LoadReport& report = opening.load;
  // The book-table errors come first, then the main text's explanation, then one message for each
  // failed line.
  if (report.main != LoadReport::Main::Missing) out << opening.gs.errors;
  if (report.main == LoadReport::Main::Failed) out << report.mainExplained();
  for (const LoadReport::Failure& f : report.failed) out << f.explained();
  return out;
}

// The database builder, installed beside the program.
QString builderPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/kov-import"); }

// The arguments the default database was built with, writing into `prgDir`; what they name that
// is not there goes to `missing`, said for a user.
QStringList rebuildArguments(const Manifest& built, const QString& prgDir, QStringList* missing) {
  // Starts from the arguments stored in the manifest and replaces the value after --out with
  // prgDir, so the build writes into this folder.
  struct Source {
    const char* option;
    const char* what;
  };
  static const Source sources[] = {{"--morphhb", "the Hebrew Old Testament (npm package morphhb)"},
                                   {"--strongs", "Strong's dictionaries (npm package strongs)"},
                                   {"--n1904", "the Greek New Testament (Nestle 1904 Text-Fabric folder)"},
                                   {"--books", "the book names (books.ini)"}};
  // Each missing builder, argument list or source adds one line to missing, which offerRebuild
  // shows.
  QStringList arguments = built.buildArguments();
  if (!QFileInfo(builderPath()).isExecutable())
    *missing << QStringLiteral("the database builder: ") + builderPath();
  if (!arguments.contains(QStringLiteral("--out")))
    *missing << QStringLiteral("the builder's arguments in the database's manifest");
  for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
    // Each source option is checked against the path that follows it. For example, "--books
    // /x/books.ini" with no such file adds "the book names (books.ini): /x/books.ini".
    if (arguments[i] == QLatin1String("--out")) arguments[i + 1] = prgDir;
    for (const Source& s : sources)
      if (arguments[i] == QLatin1String(s.option) && !QFileInfo::exists(arguments[i + 1]))
        *missing << QStringLiteral("%1: %2").arg(QLatin1String(s.what), arguments[i + 1]);
  }
  return arguments;
}

}  // namespace

const std::vector<StartupStep>& startupSteps() { return kSteps; }

// Measures both strings in 12-pixel Arial.
bool languageSupportMissing() {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(12);
  const QFontMetricsF fm(f);
  const QString pointed =
      QString::fromUtf16(u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA");
  const QString letters = QString::fromUtf16(u"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA");
  // True when pointed is more than 3 pixels wider than letters: widths of 61 and 57 give true,
  // widths of 60 and 57 give false.
  return fm.horizontalAdvance(letters) + 3 < fm.horizontalAdvance(pointed);
}

Startup::Startup(QObject* parent) : QObject(parent) {}

Startup::~Startup() {
  // The windows go first: they draw with the database and the renderer held here.
  settingsWindows_.reset();
  linkWindows_.reset();
  editingWindows_.reset();
  wordActions_.reset();
  outputWindows_.reset();
  searchWindows_.reset();
  translationsWindows_.reset();
  interlinearWindows_.reset();
  // The main window goes after the controllers, which were given it by reference.
  main_.reset();
  // The passage selector, gone with the main window, chose from the catalogue held here.
  passageWindows_.reset();
}

// Every text is kept in statusLog_; it is printed to standard output only when KOV_TRACE_STARTUP
// is set, to any value.
void Startup::setStatus(const QString& text) {
  statusLog_ << text;
  // The steps are not shown; a trace helps to see where a start stopped.
  if (qEnvironmentVariableIsSet("KOV_TRACE_STARTUP")) {
    QTextStream(stdout) << "startup: " << text << Qt::endl;
  }
}

// kSteps is indexed by step number, so for example step 13 sets the bar to 37 and step 22 to 100.
// A progress of -1 leaves the bar where it is, and nothing happens before the splash exists.
void Startup::progress(StartupStepNo step) {
  const StartupStep& s = kSteps[std::size_t(step)];
  if (s.progress >= 0 && splash_) splash_->setProgress(s.progress);
}

// Without a primary screen, an area of 1024 x 768 at the origin is assumed.
WorkArea Startup::desktop() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  const QRect r = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
  // Right and bottom are one past the last pixel; for example, 1920 x 1040 at 0,0 gives 0, 0,
  // 1920, 1040.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Claims this copy's number and stores the table of the other copies, which sendToOtherCopy reads
// later; the ini suffix is derived from the number.
void Startup::countRunningCopies() {
  AppState& app = theApp();
  slots_ = std::make_unique<InstanceSlots>();
  app.instanceNo = slots_->claim();
  app.instanceTable = slots_->others();
  app.iniSuffix = AppState::iniSuffixFor(app.instanceNo);
}

void Startup::selectSettings() {
  AppState& app = theApp();
  // The program folder is set first because the settings paths below are read from it.
  app.setProgramFolder(programFolder());
  SettingsPaths paths;
  paths.registryRoot = KeyTreeStore::defaultRoot();
  paths.defaultDir = app.defaultDir;
  paths.prgDir = app.prgDir;
  paths.iniSuffix = app.iniSuffix;
  settings_ = std::make_unique<Settings>(paths);
  const StartupSettingsResult r = selectStartupSettings(
      *settings_, app, desktop(), [] { return prompts().ask(nullptr, resetQuestionText()); });
  // Settings made from the factory ones have no window place of the user's, unless a damaged
  // file's readable keys brought it along.
  firstPlacement_ = (r.factoryTaken || app.resetSettings) && !r.keptReadableKeys;
  // Each error is shown on its own. Then either the note about a kept copy of the settings is
  // shown, or, when there is none, the note about dropped lines.
  for (const QString& e : r.errors) prompts().error(nullptr, e);
  if (!r.keptCopy.isEmpty())
    prompts().inform(nullptr, keptSettingsText(r));
  else if (!r.droppedLines.isEmpty())
    prompts().inform(nullptr, droppedLinesText(r.droppedLines));
  books_ = std::make_unique<BookNames>();
  QString error;
  // A failed book-name load is reported but does not stop the start.
  if (!books_->load(app.prgDir, &error)) prompts().error(nullptr, error);
}

// Slots without an id are skipped. A line has the id, a tab, a bullet and the description, plus a
// second bullet and the rights when rights exist.
void Startup::logListLine(const SublinearSlot& slot) {
  if (slot.id.isEmpty()) return;
  const QColor grey(128, 128, 128), light(170, 170, 170);
  QVector<SplashWindow::Run> runs{
      {slot.id, grey}, {QStringLiteral("\t\u25CF "), light}, {slot.description, grey}};
  if (!slot.rights.isEmpty()) {
    runs.push_back({QStringLiteral(" \u25CF "), light});
    runs.push_back({slot.rights, grey});
  }
  splash_->appendLog(runs);
  // An empty paragraph puts a blank line between entries.
  splash_->appendLog({});
}

// Returns false only when there are no texts at all or when no main text could be opened. Problems
// lead to at most one rebuild offer and, after a rebuild, a second opening of the same text.
bool Startup::openDatabase() {
  AppState& app = theApp();
  texts_ = std::make_unique<ProgramTexts>(app.prgDir);
  const QStringList texts = texts_->interlinearTexts();
  if (texts.isEmpty()) {
    prompts().error(nullptr, tr("No original text available. Program will terminate."));
    return false;
  }
  QString mainText = texts_->findText(settings_->pendingPreset.mainText);
  if (mainText.isEmpty()) {
    // The preset names no text that is here: take the first, with the slots the preset lists.
    mainText = texts.first();
    // Only the pending settings change, so automatic preset switching is off once they are
    // applied.
    settings_->pendingSettings.autoPresetLoad = false;
  }
  db_ = &texts_->interlinear();
  translations_ = &texts_->translations();

  // Two empty paragraphs on a log that already has text give two blank lines before the heading.
  splash_->appendLog({});
  splash_->appendLog({});
  splash_->appendLogLine(tr("Interlinear"), QColor(204, 204, 204));

  InterlinearOpening opening = openText(mainText);
  QStringList problems = openingProblems(opening);
  // The question itself lists the problems, so they are told again below only when it was not
  // asked or the rebuild succeeded.
  const Rebuild rebuild = problems.isEmpty() ? Rebuild::NotOffered : offerRebuild(problems);
  if (rebuild == Rebuild::Done) {
    opening = openText(mainText);
    problems = openingProblems(opening);
  }
  // Declined or failed, the question has shown them already.
  if (rebuild == Rebuild::NotOffered || rebuild == Rebuild::Done)
    for (const QString& p : problems) prompts().inform(nullptr, p);
  // A main text that does not load leaves the others: the first that opens is shown instead.
  for (const QString& other : texts) {
    // Runs only while the opening in hand has a failed main text; once a text opens, the next pass
    // stops.
    if (opening.load.main != LoadReport::Main::Failed) break;
    if (other == mainText) continue;
    // The preset is switched before the opening, because openText builds its request from the
    // current preset.
    takePresetOf(other);
    InterlinearOpening instead = openText(other);
    // Only a fully loaded main text replaces the failed one; a text whose main is missing or
    // failed is passed over.
    if (instead.load.main != LoadReport::Main::Loaded) continue;
    for (const QString& p : openingProblems(instead)) prompts().inform(nullptr, p);
    prompts().inform(nullptr, tr("%1 could not be opened; %2 is shown instead.").arg(mainText, other));
    opening = std::move(instead);
    mainText = other;
  }
  // Only a failed main ends the start; a missing main text goes on as an empty database.
  if (opening.load.main == LoadReport::Main::Failed) {
    prompts().error(nullptr, tr("No original text could be opened. Program will terminate."));
    return false;
  }
  // The pending table is listed because the settings are applied only later in start, when
  // applyPending runs.
  const SublinearTable& table = db_->pendingTable();
  for (int n = 0; n < table.slotCount; ++n) logListLine(table.slot(n));
  for (const QString& notice : opening.notices()) {
    setStatus(notice);
    logProblem(notice);
  }
  return true;
}

// The request uses the current preset's name with this text as its main text, along with the
// pending table and line options, so a fallback text opens under the preset that takePresetOf has
// just read.
InterlinearOpening Startup::openText(const QString& text) {
  ProgramTexts::InterlinearRequest request;
  request.text = text;
  request.preset = TextPreset{settings_->presetName, text, settings_->pendingPreset.table,
                              settings_->pendingPreset.lineOptions};
  request.registry = &settings_->registry();
  return texts_->openInterlinear(request);
}

// Values, metrics and fonts are read only when the preset opens, and it is closed afterwards; a
// preset that does not open leaves the settings as they were.
void Startup::readCurrentPreset() {
  if (settings_->openPreset(settings_->presetName, false)) {
    settings_->readPreset(true);
    settings_->readPresetMetrics();
    settings_->readPresetFonts();
    settings_->closePreset();
  }
}

void Startup::takePresetOf(const QString& text) {
  // The testament is trimmed and upper-cased, so " nt " picks presetNT; any value other than OT or
  // NT picks no preset.
  const QString testament = db_->testamentOf(text).trimmed().toUpper();
  const QString preset = testament == QLatin1String("OT")   ? settings_->pendingSettings.presetOT
                         : testament == QLatin1String("NT") ? settings_->pendingSettings.presetNT
                                                            : QString();
  // The preset of the text that could not be opened keeps what it had.
  if (preset.isEmpty() || preset == settings_->presetName) return;
  // The name goes to both the current and the pending settings before the preset is read.
  settings_->presetName = settings_->pendingSettings.presetName = preset;
  readCurrentPreset();
}

// Declined means the question was refused; Failed means sources were missing or the builder
// failed, and that has been reported; Done means the builder finished with code 0.
Startup::Rebuild Startup::offerRebuild(const QStringList& problems) {
  const QString prgDir = theApp().prgDir;
  const Manifest built = Manifest::ofDefaultDatabase(prgDir);
  // Offered only when the default database has a manifest.
  if (!built.exists()) return Rebuild::NotOffered;
  const QString question =
      problems.join(QStringLiteral("\n\n")) +
      QStringLiteral(
          "\n\nThe default database can be built again from its sources in a few seconds.\n\n"
          "Rebuild the default database now?");
  // The question lists every problem, separated by blank lines.
  if (!prompts().ask(nullptr, question)) return Rebuild::Declined;
  QStringList missing;
  const QStringList arguments = rebuildArguments(built, prgDir, &missing);
  if (!missing.isEmpty()) {
    prompts().error(
        nullptr, tr("The default database cannot be rebuilt; missing:\n") + missing.join(QLatin1Char('\n')) +
                     QStringLiteral("\n\nscripts/fetch-sources.sh fetches the sources of the Hebrew text and "
                                    "the dictionaries; scripts/build-database.sh builds the database."));
    return Rebuild::Failed;
  }
  return runBuilder(arguments) ? Rebuild::Done : Rebuild::Failed;
}

// An empty environment tells runDatabaseBuild to keep the process's default environment.
bool Startup::runBuilder(const QStringList& arguments) {
  return runDatabaseBuild(builderPath(), arguments, tr("Rebuilding the default database..."),
                          tr("The default database could not be rebuilt:\n"), QProcessEnvironment());
}

// An installed program's first start: the user's folder takes the factory files and the default
// database is built there from its open sources.
bool Startup::prepareUserFolder() {
  // Nothing to do when the program is not installed (no data folder) or when the interlinear
  // folder already exists.
  const QString share = installedDataFolder();
  const QString prgDir = programFolder();
  if (share.isEmpty() || QFileInfo(prgDir + QStringLiteral("interlinear")).isDir()) return true;
  const QDir data(share + QStringLiteral("data"));
  QDirIterator files(data.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString from = files.next();
    // Paths stay relative to the data folder, so data/a/b is copied to prgDir/a/b.
    const QString to = prgDir + data.relativeFilePath(from);
    if (QFileInfo::exists(to)) continue;  // what the user has stays
    if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, to)) {
      prompts().error(nullptr,
                      tr("The program folder %1 cannot be prepared: %2 cannot be written.").arg(prgDir, to));
      return false;
    }
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The build script receives the builder's path through KOV_IMPORTER.
  env.insert(QStringLiteral("KOV_IMPORTER"), builderPath());
  return runDatabaseBuild(QStringLiteral("bash"),
                          {share + QStringLiteral("scripts/build-database.sh"), prgDir},
                          tr("Building the default database in %1 (once)...").arg(prgDir),
                          tr("The default database could not be built:\n"), env);
}

// Returns true only for a normal exit with code 0. A nested event loop keeps the dialog painting
// while the builder runs, and standard output and error arrive merged.
bool Startup::runDatabaseBuild(const QString& program, const QStringList& arguments, const QString& title,
                               const QString& failure, const QProcessEnvironment& environment) {
  QProcess builder;
  builder.setProgram(program);
  builder.setArguments(arguments);
  if (!environment.isEmpty()) builder.setProcessEnvironment(environment);
  builder.setProcessChannelMode(QProcess::MergedChannels);
  // Over the splash, at a width of its own: the builder's lines come and go below the title.
  QProgressDialog progress(title, QString(), 0, 0, splash_.get());
  progress.setFixedWidth(560);
  progress.setWindowTitle(QStringLiteral("KOV"));
  progress.setCancelButton(nullptr);
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  progress.show();
  QStringList output;
  // The builder says each part as it writes it: the last line is the progress shown.
  connect(&builder, &QProcess::readyRead, &progress, [&] {
    while (builder.canReadLine()) {
      const QString raw = QString::fromUtf8(builder.readLine());
      // Whole lines only; a partial line waits in the process buffer until the next readyRead or
      // the final readAll.
      const QString line = raw.trimmed();
      if (line.isEmpty()) continue;
      output << line;
      // Indented lines are details of the part above them.
      if (!raw.startsWith(QLatin1Char(' ')))
        progress.setLabelText(title + QLatin1Char('\n') +
                              progress.fontMetrics().elidedText(line, Qt::ElideRight, 520));
      setStatus(line);
    }
  });
  QEventLoop loop;
  // Connected before start, so even a build that ends at once ends the loop.
  connect(&builder, &QProcess::finished, &loop, &QEventLoop::quit);
  builder.start();
  // A process that never starts emits no finished signal, so the function returns before the loop
  // is entered.
  if (!builder.waitForStarted()) {
    prompts().error(nullptr,
                    builder.program() + QStringLiteral(" could not be started: ") + builder.errorString());
    return false;
  }
  loop.exec();
  // Collects what is left after the last whole line.
  output << QString::fromUtf8(builder.readAll()).trimmed();
  progress.hide();
  if (builder.exitStatus() == QProcess::NormalExit && builder.exitCode() == 0) return true;
  prompts().error(nullptr,
                  failure + output.mid(std::max<qsizetype>(0, output.size() - 8)).join(QLatin1Char('\n')));
  return false;
}

// problems_ later goes to the main window through setDatabaseNotices; the splash shows the text in
// red.
void Startup::logProblem(const QString& text) {
  problems_ << text;
  splash_->appendLogLine(text, QColor(176, 32, 32));
}

// A heading, a blank line, then one paragraph: the count, the names separated by bullets, and a
// pointer to the help.
void Startup::logTranslations(const QStringList& names) {
  const QColor grey(128, 128, 128);
  splash_->appendLog({});
  splash_->appendLogLine(tr("Translations"), QColor(204, 204, 204));
  splash_->appendLog({});
  splash_->appendLog({{QString::number(names.size()) + QStringLiteral(" translations loaded - "), grey},
                      {names.join(QStringLiteral(" \u25CF ")), QColor(Qt::black)},
                      {QStringLiteral(" - for more info see Help - Database info"), grey}});
}

void Startup::checkLanguageSupport() { theApp().languageSupportMissing = languageSupportMissing(); }

// The status text is stored before the progress bar moves.
void Startup::step(StartupStepNo n) {
  setStatus(QString::fromLatin1(kSteps[std::size_t(n)].status));
  progress(n);
}

// 1-4: identity, splash, running copies.
void Startup::showSplash() {
  setStatus({});
  // While this is set, receivePeerMessage ignores other copies; finishStart and stopStarting clear
  // it.
  theApp().starting = true;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  splash_ = std::make_unique<SplashWindow>();
  countRunningCopies();
  // The window is shown fully transparent, one round of events is processed, and only then is it
  // made opaque.
  splash_->setWindowOpacity(0.0);
  splash_->show();
  QCoreApplication::processEvents();
  splash_->setWindowOpacity(1.0);
}

// Undoes showSplash's cursor and starting flag and hides the splash; it returns false so that
// start can return its result directly.
bool Startup::stopStarting() {
  QGuiApplication::restoreOverrideCursor();
  theApp().starting = false;
  splash_->hide();
  return false;
}

void Startup::createMainWindow() {
  main_ = std::make_unique<MainWindow>();
  connect(this, &Startup::helpTopicRequested, main_.get(), &MainWindow::openHelpTopic);
  // The About request reopens the splash as the About box.
  connect(main_.get(), &MainWindow::aboutRequested, this, [this] {
    if (splash_) splash_->showAbout();
  });
  settings_->readFormCoordinates(desktop());
  const WindowRect& r = settings_->window(WindowSlot::Main);
  // No stored place (a first start or a reset): the whole work area.
  firstPlacement_ = firstPlacement_ || r.width <= 0 || r.height <= 0;
  if (!firstPlacement_) main_->setGeometry(r.left, r.top, r.width, r.height);
}

// The long-lived drawing objects every view shares.
void Startup::createDrawing() {
  render_ = std::make_unique<TextRenderer>();
  // The layout is built from the renderer, so the renderer is created first.
  textLayout_ = std::make_unique<VerseTextLayout>(*render_);
  parsing_ = std::make_unique<ParsingDecoder>();
}

void Startup::openTranslations() {
  // Translations found whole at an earlier start are not read through again while their files
  // stay as they were.
  checkMemory_ = std::make_unique<TranslationCheckMemory>(
      QDir(settings_->registry().root()).filePath(QStringLiteral("TranslationChecks.ini")));
  translations_->setCheckMemory(checkMemory_.get());
  // The opening messages go to the hidden status line, as the step names do.
  for (const QString& line : texts_->openTranslations()) setStatus(line);
  const Rebuild rebuild =
      translations_->failures().isEmpty() ? Rebuild::NotOffered : offerRebuild(translations_->failures());
  // After a rebuild the translations are opened again, and the failures read below are the new
  // ones.
  if (rebuild == Rebuild::Done)
    for (const QString& line : texts_->openTranslations()) setStatus(line);
  // Every remaining failure goes to the splash log and to problems_, whatever the answer to the
  // question.
  for (const QString& failure : translations_->failures()) {
    logProblem(failure);
    // Declined or failed, the question has shown it already.
    if (rebuild == Rebuild::NotOffered || rebuild == Rebuild::Done) prompts().inform(nullptr, failure);
  }
}

// The sources a verse column can show, and the columns of the three views.
void Startup::createColumns() {
  const AppState& app = theApp();
  sources_ = std::make_unique<SourceList>();
  // The sources combine the translations with the note sources found in the program and olb
  // folders.
  sources_->build(*translations_, scanNoteSources(app.prgDir, settings_->olbDir()));
  // Verse-block notes are filed by serial verse numbers, counted over the translation slots.
  columnSets_ = std::make_unique<ColumnSets>(*textLayout_, *render_, translations_, app.prgDir,
                                             settings_->olbDir(), &texts_->references());
  // Columns are matched to sources by the names stored in the settings.
  columnSets_->assignByNames(settings_->columnNames, *sources_);
  main_->setSources(*sources_);
}

// The controllers that own the windows, each with its part of the main window.
void Startup::createWindows() {
  const AppState& app = theApp();
  // The interlinear controller, and later the output controller, exist only when the database has
  // a last position above 0; interlinear() is null otherwise.
  if (db_ && db_->lastPosition() > 0)
    interlinearWindows_ = std::make_unique<InterlinearWindows>(
        InterlinearWindows::Context{*settings_, *db_, translations_, *render_, *textLayout_, *parsing_,
                                    *columnSets_, *sources_},
        *main_);
  // Beside the interlinear window, whose moves it follows.
  translationsWindows_ = std::make_unique<TranslationsWindows>(
      TranslationsWindows::Context{*settings_, translations_, texts_->references(), *render_, *columnSets_,
                                   *sources_},
      *main_);
  step(StartupStepNo::CreatePrintForm);
  main_->attach(MainWindow::Context{settings_.get(), db_, texts_.get(), app.prgDir, app.instanceNo});
  passageWindows_ = std::make_unique<PassageWindows>(
      PassageWindows::Context{*settings_, db_, translations_, *books_, slots_.get()}, *main_);
  main_->setDatabaseNotices(problems_);
  if (interlinearWindows_) interlinearWindows_->showStoredPassage();
  using S = StartupStepNo;
  for (S n : {S::InitMenus, S::CreateHistoryForm, S::CreateSearchForm, S::CreateAdvancedSearchForm,
              S::CreateSearchResultsPanel, S::CreateConcordantViewPanel, S::CreateStrongNoteForm,
              S::ReadBookmarks}) {
    step(n);
    // The search engine and its windows are made at the search-form step; searchWindows_ stays
    // null for an empty database, and the contexts below pass a null panel then.
    if (n == S::CreateSearchForm) createSearch();
  }
  // Bookmarks are read once the passage windows and all the steps above exist.
  passageWindows_->readBookmarks();
  memoWindows_ = std::make_unique<MemoWindows>(
      MemoWindows::Context{*settings_, texts_->translations(), *main_, interlinear(), translationsWindows_->window()});
  layoutWindows_ = std::make_unique<LayoutWindows>(
      LayoutWindows::Context{*settings_, *main_, interlinear(), searchWindows_ ? searchWindows_->panel() : nullptr,
                             translationsWindows_->window()});
  if (db_ && db_->lastPosition() > 0)
    outputWindows_ = std::make_unique<OutputWindows>(
        OutputWindows::Context{*settings_, *texts_, *columnSets_, *sources_, interlinear(), search_.get(),
                               searchWindows_ ? searchWindows_->panel() : nullptr},
        *main_);
  main_->shareShortcutsWithToolWindows();
}

void Startup::showMainWindow() {
  // Sets the flag that finishStart reads before showing the language notice.
  checkLanguageSupport();
  if (firstPlacement_) {
    main_->placeForFirstStart();
    main_->show();
  } else if (settings_->windowState(WindowSlot::Main) == WindowShowState::Maximised) {
    main_->showMaximized();
  } else {
    main_->show();
  }
  // The panels take their places once the window has its size.
  if (layoutWindows_) layoutWindows_->applyLayout(settings_->layoutNumber, false);
}

// The last steps: the program takes input, the start is recorded, and what was repaired is told.
void Startup::finishStart() {
  using S = StartupStepNo;
  // From here on, other copies' messages are acted on.
  theApp().starting = false;
  settings_->closeSettings();
  splash_->startFade();
  for (S n : {S::CreateHelpWindows, S::LoadCursors, S::EnableMainWindow}) step(n);
  QGuiApplication::restoreOverrideCursor();
  step(S::StoreStartUpMode);
  QString error;
  if (!settings_->writeStartUpMode(2, &error)) prompts().error(nullptr, error);
  // A damaged preset set aside at start is told once, as one list.
  if (const QStringList repaired = settings_->takeNotices(); !repaired.isEmpty())
    prompts().inform(nullptr, repaired.join(QStringLiteral("\n\n")));
  step(S::LanguageNotice);
  // Shown only when support is missing and the stored skip value is 0 or less.
  if (theApp().languageSupportMissing && settings_->readSkipLngMsg() <= 0) showLanguageNotice();
}

// Each step call comes before the work it names, so a trace shows the step that was running when a
// start stopped. Only prepareUserFolder and openDatabase end the start early.
bool Startup::start() {
  using S = StartupStepNo;
  showSplash();
  if (!prepareUserFolder()) return stopStarting();
  step(S::CheckRegistry);
  selectSettings();
  step(S::LoadRegistry);
  settings_->openSettings(false);
  step(S::CreateMainForm);
  createMainWindow();
  step(S::CreateSettingsForm);
  step(S::LoadPreset);
  readCurrentPreset();
  step(S::LoadInterlinearStream);
  if (!openDatabase()) return stopStarting();
  step(S::InitTranslations);
  theApp().translations = Translations::find(theApp().prgDir);
  logTranslations(theApp().translations);
  step(S::CreateMainObjects);
  createDrawing();
  step(S::CreatePassageSelection);
  openTranslations();
  settings_->applySettings();
  // The pending database settings are applied right after applySettings and before the columns and
  // windows are built on them.
  if (db_) db_->applyPending();
  createColumns();
  createWindows();
  step(S::ShowMainWindow);
  showMainWindow();
  step(S::FinishStart);
  finishStart();
  return true;
}

void Startup::showLanguageNotice() {
  // Not modal: the program is usable while the notice stands beside it.
  auto* notice = new LanguageNoticeDialog(*settings_, main_.get());
  // The dialog deletes itself when closed, so no pointer to it is kept.
  notice->setAttribute(Qt::WA_DeleteOnClose);
  connect(notice, &LanguageNoticeDialog::helpRequested, this, &Startup::helpTopicRequested);
  notice->adjustSize();
  // Centered on the main window once its size is known.
  notice->move(main_->geometry().center() - notice->rect().center());
  notice->show();
}

InterlinearView* Startup::interlinear() const {
  return interlinearWindows_ ? interlinearWindows_->view() : nullptr;
}

// Null until the passage windows exist.
BookmarkList* Startup::bookmarks() const { return passageWindows_ ? &passageWindows_->bookmarks() : nullptr; }

// The one search engine: it searches what the folder opened and keeps the hits the views mark.
void Startup::createSearch() {
  // The engine is always made and attached; its windows are made only when the database has
  // positions.
  search_ = std::make_unique<SearchEngine>();
  texts_->attachSearch(*search_);
  // Study windows take the search windows, word actions take both, and editing takes the word
  // actions, so the order below follows those references.
  if (!db_ || db_->lastPosition() <= 0) return;
  searchWindows_ = std::make_unique<SearchWindows>(
      SearchWindows::Context{*settings_, *texts_, *search_, *render_, *textLayout_, *columnSets_}, *main_);
  studyWindows_ = std::make_unique<StudyWindows>(
      StudyWindows::Context{*texts_, *search_, *settings_, parsing_.get(), render_.get()}, *main_,
      *searchWindows_);
  wordActions_ = std::make_unique<WordActions>(WordActions::Context{*texts_, *settings_}, *main_,
                                               *searchWindows_, *studyWindows_);
  backupWindows_ = std::make_unique<BackupWindows>(*db_, *settings_, *main_);
  editingWindows_ = std::make_unique<EditingWindows>(EditingWindows::Context{*texts_, *settings_}, *main_,
                                                     *wordActions_, searchWindows_.get());
  settingsWindows_ = std::make_unique<SettingsWindows>(SettingsWindows::Context{*settings_, *texts_, *db_}, *main_);
  linkWindows_ = std::make_unique<LinkWindows>(
      LinkWindows::Context{*db_, translations_, texts_->references()}, *main_);
}

// Counts the executable's age in days from its modification time.
void Startup::updateReminder() {
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  const qint64 age = exe.lastModified().daysTo(QDateTime::currentDateTime());
  if (age <= kUpdateAgeDays) return;
  const int days = settings_->readUpdateDays();
  // The first call past 300 days stores a random margin of 0..29 days and returns without telling
  // the user.
  if (days < 0) {
    settings_->writeUpdateDays(int(QRandomGenerator::global()->bounded(30)));
    return;
  }
  // With a margin of 12, the user is told from day 313 on; the main window is minimized so that
  // the message stands alone.
  if (age > kUpdateAgeDays + days) {
    if (main_) main_->showMinimized();
    prompts().inform(nullptr, tr("This KOV version is old.\n\nLook for new updates at :\n\n%1")
                                  .arg(QStringLiteral("the project's release page")));
  }
}

void Startup::shutdown() {
  AppState& app = theApp();
  // Before the settings are written: the window keeps its folder there.
  if (backupWindows_) backupWindows_->offerAtShutdown();
  if (settings_) {
    QString error;
    // The preset keeps what the text applied, not slots that were dropped at load.
    if (db_) takeTextOptions(*db_, *settings_);
    if (interlinearWindows_) interlinearWindows_->storeSettings();
    if (translationsWindows_) translationsWindows_->storeSettings();
    if (columnSets_) settings_->columnNames = columnSets_->names();
    if (searchWindows_) searchWindows_->storeSettings();
    if (studyWindows_) studyWindows_->storeSettings();
    if (passageWindows_) passageWindows_->storeSettings();
    // After the windows: some of what they keep (the concordant view's columns) is the preset's.
    if (settings_->openPreset(settings_->presetName, false, &error)) {
      settings_->writePreset(true);
      settings_->closePreset(&error);
    }
    if (main_) {
      // normalGeometry keeps the unmaximized place, so a maximized window is stored at its normal
      // size, with the maximized state stored separately.
      const QRect g = main_->normalGeometry().isValid() ? main_->normalGeometry() : main_->geometry();
      settings_->window(WindowSlot::Main) = {g.left(), g.top(), g.width(), g.height()};
      const QWidget* assistant = main_->assistant();
      settings_->window(WindowSlot::Assistant) = {assistant->x(), assistant->y(), assistant->width(),
                                                  assistant->height()};
      settings_->setWindowState(WindowSlot::Main, main_->isMaximized()   ? WindowShowState::Maximised
                                                  : main_->isMinimized() ? WindowShowState::Minimised
                                                                         : WindowShowState::Normal);
    }
    if (!settings_->writeSettings(false, &error)) prompts().error(nullptr, error);
    if (db_) {
      RenderingEditor edits(*db_);
      if (!edits.saveEditInfo(settings_->registry())) prompts().error(nullptr, edits.error());
    }
    // Runs only when settings exist, since it reads and writes the stored margin.
    updateReminder();
  }
  // Set on every path, whether or not settings existed.
  app.closing = true;
}

}  // namespace kov
