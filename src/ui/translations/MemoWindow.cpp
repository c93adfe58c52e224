/*
 * Builds a tool window around one editor, with a toolbar and a menu that copy, clear and save the
 * memo, and checkable buttons that merge bold, italic, underline or superscript into the current
 * character format. editNote and showForCopy both fill the editor through load and differ only in
 * editing_, which decides whether the two save actions are visible. Saving hides the window and
 * emits the editor's runs as stored note text. settleUnsavedWork reads the document's modified
 * flag again once that signal returns, so its answer depends on what the receiver did meanwhile.
 */
#include "ui/translations/MemoWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>

#include "ui/app/UserPrompts.h"
#include "ui/widgets/NoteRunsText.h"

namespace kov {

MemoWindow::MemoWindow(QWidget* parent) : QMainWindow(parent, Qt::Tool) {
  setObjectName(QStringLiteral("frmRichEdit"));
  setWindowTitle(tr("Memo"));
  editor_ = new QTextEdit(this);
  // Pasted rich text arrives as plain text, so the only styling is what loading and the toggle
  // buttons put in.
  editor_->setAcceptRichText(false);
  setCentralWidget(editor_);

  QToolBar* bar = addToolBar(tr("Memo Toolbar"));
  bar->setObjectName(QStringLiteral("MemoToolbar"));
  bar->setMovable(false);
  QMenu* menu = menuBar()->addMenu(tr("&Memo"));

  const auto copy = [this] {
    QTextCursor c = editor_->textCursor();
    // Nothing selected: the whole memo.
    if (!c.hasSelection()) c.select(QTextCursor::Document);
    // The clipboard takes ownership of the mime data, so each copy allocates a new one and none is
    // deleted here.
    auto* data = new QMimeData;
    const QTextDocumentFragment piece = c.selection();
    data->setText(piece.toPlainText());
    // Both forms are offered, so a target that takes HTML keeps the bold, italic and superscript
    // runs.
    data->setHtml(piece.toHtml());
    QApplication::clipboard()->setMimeData(data);
  };
  connect(bar->addAction(tr("SelectionTo&Clipboard")), &QAction::triggered, this, copy);
  connect(bar->addAction(tr("Clear")), &QAction::triggered, editor_, &QTextEdit::clear);
  // The save actions are kept so that load can hide them for a copy-only memo.
  save_ = bar->addAction(tr("Save"));
  save_->setObjectName(QStringLiteral("MemoSave"));
  connect(menu->addAction(tr("SelectionTo&Clipboard")), &QAction::triggered, this, copy);
  connect(menu->addAction(tr("Clea&r")), &QAction::triggered, editor_, &QTextEdit::clear);
  saveMenuItem_ = menu->addAction(tr("&Save"));
  for (QAction* a : {save_, saveMenuItem_}) connect(a, &QAction::triggered, this, &MemoWindow::requestSave);

  bar->addSeparator();
  // Each button's apply sets just its own property on an otherwise empty format, so merging it
  // leaves the selection's other styles as they were; the inner connect takes apply by value,
  // because the lambda runs after the constructor returns.
  const auto toggle = [&](const QString& caption, const QString& name, auto apply) {
    QAction* a = bar->addAction(caption);
    a->setObjectName(name);
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, apply](bool on) {
      QTextCharFormat f;
      apply(f, on);
      editor_->mergeCurrentCharFormat(f);
    });
    return a;
  };
  bold_ = toggle(tr("B"), QStringLiteral("MemoBold"),
                 [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
  italic_ =
      toggle(tr("I"), QStringLiteral("MemoItalic"), [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
  underline_ = toggle(tr("U"), QStringLiteral("MemoUnderline"),
                      [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });
  superscript_ = toggle(tr("x\u00B2"), QStringLiteral("MemoSuperscript"), [](QTextCharFormat& f, bool on) {
    f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
  });
  QFont boldFace = bold_->font();
  boldFace.setBold(true);
  bold_->setFont(boldFace);
  QFont italicFace = italic_->font();
  italicFace.setItalic(true);
  italic_->setFont(italicFace);
  // Moving the cursor or the selection updates the checked states, so the buttons always show the
  // style under the cursor.
  connect(editor_, &QTextEdit::currentCharFormatChanged, this, &MemoWindow::showStyleOfSelection);
  resize(500, 300);
}

void MemoWindow::editNote(const QString& caption, const std::vector<NoteRun>& runs, const QFont& font) {
  editing_ = true;
  load(caption, runs, font);
}

void MemoWindow::showForCopy(const QString& caption, const std::vector<NoteRun>& runs, const QFont& font) {
  editing_ = false;
  load(caption, runs, font);
}

// The save actions are visible only when editing_ was set by the caller.
void MemoWindow::load(const QString& caption, const std::vector<NoteRun>& runs, const QFont& font) {
  save_->setVisible(editing_);
  saveMenuItem_->setVisible(editing_);
  setWindowTitle(caption);
  editor_->clear();
  editor_->document()->setDefaultFont(font);
  editor_->setFont(font);
  QTextCursor c(editor_->document());
  insertNoteRuns(c, runs);
  editor_->moveCursor(QTextCursor::Start);
  // Marked unmodified after the runs are inserted, so the loaded note counts as unchanged and only
  // the user's typing makes settleUnsavedWork ask.
  editor_->document()->setModified(false);
  show();
  raise();
  activateWindow();
}

void MemoWindow::requestSave() {
  // Hidden before the signal, so a receiver whose save fails can show the window again.
  hide();
  emit saveRequested(runsToNoteText(runs()));
}

bool MemoWindow::settleUnsavedWork() {
  // A copy-only memo or an untouched note needs nothing. Answering no to the question also returns
  // true, and the changes stay unsaved.
  if (!editing_ || !editor_->document()->isModified()) return true;
  if (!UserPrompts::program().ask(this, tr("Save the changes to %1?").arg(windowTitle()))) return true;
  requestSave();
  // The owner marks the text unmodified once it is stored; a failed save shows the window again.
  return !editor_->document()->isModified();
}

std::vector<NoteRun> MemoWindow::runs() const { return noteRunsOf(*editor_->document()); }

void MemoWindow::showStyleOfSelection() {
  const QTextCharFormat f = editor_->currentCharFormat();
  // Any weight at or above Bold checks the button, heavier faces included.
  bold_->setChecked(f.fontWeight() >= QFont::Bold);
  italic_->setChecked(f.fontItalic());
  underline_->setChecked(f.fontUnderline());
  superscript_->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
}

}  // namespace kov
