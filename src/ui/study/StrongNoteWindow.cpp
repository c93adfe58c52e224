/*
 * A tool window that shows Strong's dictionary notes for the numbers typed into its input. For a
 * main-text word it instead lists the Strong numbers that render that word and shows the notes of
 * the one chosen. showNotes writes one section per number and per collection into the read-only
 * notes view, and records each section's character range so a right click can tell which note it
 * is on. Editing swaps the notes panel for a plain editor: startEdit reads the memo, saveNote
 * writes the editor's lines back through EditorDocument, and endEdit asks before changes are
 * dropped. A new first number emits numberShown, and the chart stays hidden until setBookCounts
 * answers.
 */
#include "ui/study/StrongNoteWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "db/InterlinearText.h"
#include "db/StrongNumber.h"
#include "db/SublinearText.h"
#include "texts/MemoNote.h"
#include "ui/app/UserPrompts.h"
#include "ui/study/BookChart.h"
#include "ui/widgets/NoteRunsText.h"

namespace kov {

namespace {

// Either case of G or H is accepted and leading zeros fall outside capture 2, so "see h0430"
// matches with captures "h" and "430"; the match may start anywhere in the text. The static local
// is built once and shared by every caller.
const QRegularExpression& strongPattern() {
  static const QRegularExpression re(QStringLiteral("([GgHh])0*(\\d+)"));
  return re;
}

// Memo runs into the notes text, green references and \\ spans, bold and italic kept.
class NotesDocument : public MemoDocument {
 public:
  explicit NotesDocument(QTextCursor& cursor) : cursor_(cursor) {}
  // Each run gets a fresh format, so nothing carries over from the run before. Italic is set
  // either way, while colour, weight and superscript are set only when the run asks for them.
  void appendRun(const MemoRun& run) override {
    QTextCharFormat f;
    if (run.green) f.setForeground(QColor(0x00, 0x99, 0x00));
    if (run.bold) f.setFontWeight(QFont::Bold);
    f.setFontItalic(run.italic);
    if (run.superscript) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    cursor_.insertText(run.text, f);
  }
  // The break gets an empty format so that the text after it does not take on the last run's
  // formatting.
  void appendLineBreak() override { cursor_.insertText(QStringLiteral("\n"), QTextCharFormat()); }
  // This document is only a display target for showMemo; it gives no lines to save.
  QStringList memoLines() const override { return {}; }

 private:
  QTextCursor& cursor_;
};

// The editor's lines as the memo note stores them, ending in an empty line.
class EditorDocument : public MemoDocument {
 public:
  // Keeps a reference to the editor, so it must not outlive it; it is only used as a source of
  // lines for saveMemo.
  explicit EditorDocument(const QTextEdit& editor) : editor_(editor) {}
  void appendRun(const MemoRun&) override {}
  void appendLineBreak() override {}
  // The editor's text is turned into runs and then into memo lines. One empty line is added when
  // the last line has text, so "a","b" is stored as "a","b","".
  QStringList memoLines() const override {
    QStringList lines = runsToMemoLines(noteRunsOf(*editor_.document()));
    if (!lines.last().isEmpty()) lines << QString();
    return lines;
  }

 private:
  const QTextEdit& editor_;
};

// Only the collection named "Strongs", in any letter case, is read-only: its heading is blue and
// its sections get no edit menu.
bool isReadOnlySource(const QString& name) { return name.compare(QStringLiteral("Strongs"), Qt::CaseInsensitive) == 0; }

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  b->setToolTip(hint);
  return b;
}

}  // namespace

// The window is a stay-on-top tool window. The list, the chart and the editor start hidden: the
// list shows only for a word with renderings, the chart only after setBookCounts, and the editor
// only while editing.
StrongNoteWindow::StrongNoteWindow(InterlinearText& db, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), db_(db) {
  setObjectName(QStringLiteral("FrmSNote"));
  setWindowTitle(tr("StrongNote"));
  input_ = new QLineEdit(this);
  input_->setObjectName(QStringLiteral("Edit2"));
  input_->setPlaceholderText(tr("Strong number (H430, G3056) or a word of the text"));
  auto* down = toolButton(this, "BnDown", tr("-"), tr("Down Strong number"));
  auto* up = toolButton(this, "BnUp", tr("+"), tr("Up Strong number"));
  auto* cv = toolButton(this, "BnCV", tr("CV"), tr("Show Strong in Concordant View"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("ListBox1"));
  list_->setMaximumHeight(80);
  list_->hide();
  notes_ = new QTextBrowser(this);
  notes_->setObjectName(QStringLiteral("Richedit1"));
  notes_->setOpenLinks(false);
  // Each note reads left to right, also when a line begins with its Hebrew headword.
  QTextOption direction = notes_->document()->defaultTextOption();
  direction.setTextDirection(Qt::LeftToRight);
  notes_->document()->setDefaultTextOption(direction);

  chart_ = new BookChart(this);
  chart_->hide();
  // The lambda reads charted_ when the bar is clicked, so it reports the number the chart
  // currently shows.
  connect(chart_, &BookChart::bookClicked, this,
          [this](int book) { emit bookOccurrencesRequested(charted_, book); });

  editor_ = new QTextEdit(this);
  editor_->setObjectName(QStringLiteral("Richedit2"));
  editor_->setAcceptRichText(false);
  editor_->document()->setDefaultTextOption(direction);
  editor_->setToolTip(tr("Ctrl+B bold, Ctrl+I italic, Ctrl+Shift+P superscript"));
  editor_->hide();
  // Each shortcut is an action on the editor with WidgetShortcut context, so it fires only while
  // the editor has focus. The new value is worked out from the current format and only that one
  // property is merged into the text.
  const auto style = [this](const QKeySequence& keys, auto apply) {
    auto* a = new QAction(editor_);
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WidgetShortcut);
    connect(a, &QAction::triggered, this, [this, apply] {
      QTextCharFormat f;
      apply(f, editor_->currentCharFormat());
      editor_->mergeCurrentCharFormat(f);
    });
    editor_->addAction(a);
  };
  style(QKeySequence::Bold, [](QTextCharFormat& f, const QTextCharFormat& now) {
    // Any weight of Bold or more counts as bold and is set back to Normal; any lighter weight
    // becomes Bold.
    f.setFontWeight(now.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
  });
  style(QKeySequence::Italic,
        [](QTextCharFormat& f, const QTextCharFormat& now) { f.setFontItalic(!now.fontItalic()); });
  style(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [](QTextCharFormat& f, const QTextCharFormat& now) {
    const bool on = now.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    f.setVerticalAlignment(on ? QTextCharFormat::AlignNormal : QTextCharFormat::AlignSuperScript);
  });

  // The "Notes" menu is left empty. Save and End edit are bar actions that showNotesPanel shows
  // only while editing.
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("MainMenu1"));
  bar->addMenu(tr("Notes"));
  save_ = bar->addAction(tr("Save"));
  save_->setObjectName(QStringLiteral("mnSave"));
  endEdit_ = bar->addAction(tr("End edit"));
  endEdit_->setObjectName(QStringLiteral("mnEndEdit"));
  save_->setVisible(false);
  endEdit_->setVisible(false);
  connect(save_, &QAction::triggered, this, &StrongNoteWindow::saveNote);
  connect(endEdit_, &QAction::triggered, this, &StrongNoteWindow::endEdit);
  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("PopupMenu1"));
  edit_ = popup_->addAction(tr("&Edit"));
  edit_->setObjectName(QStringLiteral("mnEdit"));
  // The Edit action uses the copy of the section that eventFilter stored just before it opened the
  // pop-up.
  connect(edit_, &QAction::triggered, this, [this] { startEdit(popupSection_); });

  inputPanel_ = new QWidget(this);
  auto* top = new QHBoxLayout(inputPanel_);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(input_, 1);
  // The buttons were created with the window as parent and are moved into the input panel here.
  for (QToolButton* b : {down, up, cv}) {
    b->setParent(inputPanel_);
    top->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(bar);
  layout->addWidget(inputPanel_);
  layout->addWidget(list_);
  layout->addWidget(notes_, 1);
  layout->addWidget(editor_, 1);
  layout->addWidget(chart_);
  resize(520, 600);

  connect(input_, &QLineEdit::textChanged, this, &StrongNoteWindow::inputChanged);
  // setCurrentRow(0) in inputChanged fires this, so the first rendering's notes appear at once.
  // The empty text sent while the list is being cleared is ignored.
  connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& number) {
    if (!number.isEmpty()) showNotes(number);
  });
  connect(down, &QToolButton::clicked, this, [this] { step(-1); });
  connect(up, &QToolButton::clicked, this, [this] { step(+1); });
  connect(cv, &QToolButton::clicked, this, [this] {
    const QString n = currentNumber();
    if (!n.isEmpty()) emit concordanceRequested(n);
  });
  // A double click on a number in the notes leads to its own note.
  notes_->viewport()->installEventFilter(this);
}

// inputChanged runs again so that the notes shown are rebuilt with the new collections.
void StrongNoteWindow::setSources(const QString& prgDir, const QStringList& names) {
  prgDir_ = prgDir;
  sources_ = names;
  inputChanged();
}

// setText emits textChanged only when the text differs, so the same text calls inputChanged
// directly to refresh the notes.
void StrongNoteWindow::showFor(const QString& text) {
  if (input_->text() == text)
    inputChanged();
  else
    input_->setText(text);
}

QString StrongNoteWindow::input() const { return input_->text(); }

QString StrongNoteWindow::notesText() const { return notes_->toPlainText(); }

QStringList StrongNoteWindow::renderings() const {
  QStringList out;
  for (int i = 0; i < list_->count(); ++i) out << list_->item(i)->text();
  return out;
}

// The slot of the Strong line; zero or less means the text has none.
int StrongNoteWindow::strongSlot() const { return db_.known().strong; }

// The text colour is reset to black first. Empty input returns there and leaves the notes as they
// are. Input matching the pattern shows the notes of every number in it. Any other input is looked
// up as a main-text word. A word not found, or a text without a Strong line, turns teal and clears
// the notes.
void StrongNoteWindow::inputChanged() {
  const QString text = input_->text().trimmed();
  QPalette pal = input_->palette();
  pal.setColor(QPalette::Text, Qt::black);
  list_->clear();
  list_->hide();
  if (text.isEmpty()) {
    input_->setPalette(pal);
    return;
  }
  if (strongPattern().match(text).hasMatch()) {
    input_->setPalette(pal);
    showNotes(text);
    return;
  }
  // A word of the main text: the Strong numbers that render it.
  const SublinearTable& table = db_.appliedTable();
  const int strong = strongSlot();
  const std::int32_t found = findMainWord(text);
  if (found < 0 || strong <= 0) {
    pal.setColor(QPalette::Text, QColor(kTeal));
    input_->setPalette(pal);
    notes_->clear();
    return;
  }
  input_->setPalette(pal);
  QStringList numbers;
  // -2 matches neither a real index nor -1, so the first pass never stops on it. The loop stops at
  // the first missing index or at an index equal to the one before. Each distinct trimmed Strong
  // text is kept in the order found.
  std::int32_t last = -2;
  for (int s = 0; s < 255; ++s) {
    const std::int32_t index = db_.renderingIndex(strong, found, s);
    if (index < 0 || index == last) break;
    last = index;
    const QString n = sublinearText(table.slot(strong), db_.entry(strong, index).text).trimmed();
    if (!n.isEmpty() && !numbers.contains(n)) numbers << n;
  }
  list_->addItems(numbers);
  // The list stays hidden while editing; showNotesPanel(true) shows it again when it holds items.
  list_->setVisible(!numbers.isEmpty() && !editing_);
  if (!numbers.isEmpty()) list_->setCurrentRow(0);
}

// The folded-form table is rebuilt only when the main list's address or entry count changes.
// Entries go from the last down to 1, and a later insert replaces the value, so a form held by
// entries 5 and 9 maps to 5. Entry 0 is never indexed. A form not found returns -1.
std::int32_t StrongNoteWindow::findMainWord(const QString& text) {
  const WordList& main = db_.list(0);
  if (wordsOf_ != &main || wordsCount_ != main.entries.size()) {
    // Converting every form on each keystroke was most of a keystroke's cost.
    words_.clear();
    words_.reserve(qsizetype(main.entries.size()));
    const SublinearSlot& slot = db_.appliedTable().slot(0);
    for (std::size_t w = main.entries.size(); w-- > 1;)
      words_.insert(sublinearText(slot, main.entries[w].text).toCaseFolded(), std::int32_t(w));
    wordsOf_ = &main;
    wordsCount_ = main.entries.size();
  }
  return words_.value(text.toCaseFolded(), -1);
}

// While editing, only chartWasShown_ is set, so showNotesPanel(true) brings the chart back along
// with the notes.
void StrongNoteWindow::setBookCounts(std::vector<int> counts, QStringList names, QStringList abbreviations) {
  chart_->setCounts(std::move(counts), std::move(names), std::move(abbreviations));
  // The editor keeps the window; the chart comes back with the notes.
  if (editing_)
    chartWasShown_ = true;
  else
    chart_->show();
}

// For each number in the text and each collection, a heading, a blank line and the memo text are
// written. The section covers [start, end) of that output. A failed read with an error shows the
// error in red; a failure without one adds nothing. Only a change of the first number hides the
// chart and emits numberShown, so showing the same first number again keeps the chart as it is.
void StrongNoteWindow::showNotes(const QString& numbers) {
  notes_->clear();
  sections_.clear();
  QString first;
  QTextCursor cursor(notes_->document());
  NotesDocument doc(cursor);
  auto it = strongPattern().globalMatch(numbers);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const char letter = m.captured(1).toUpper().at(0).toLatin1();
    const int key = m.captured(2).toInt();
    // The first number is normalised, so "h0430" becomes "H430", which is the form compared with
    // charted_ and emitted.
    if (first.isEmpty()) first = QString(QLatin1Char(letter)) + QString::number(key);
    for (int source = 0; source < int(sources_.size()); ++source) {
      const QString& name = sources_[source];
      Section section;
      section.start = cursor.position();
      section.source = source;
      section.letter = letter;
      section.key = key;
      QTextCharFormat head;
      const bool own = !isReadOnlySource(name);
      head.setForeground(own ? QColor(0x00, 0x99, 0x00) : QColor(Qt::blue));
      cursor.insertText(
          own ? QStringLiteral("____ [ %1 ] ____").arg(name) : QStringLiteral("_____%1_____").arg(name),
          head);
      cursor.insertText(QStringLiteral("\n\n"), QTextCharFormat());
      MemoNote memo;
      memo.setStrongCollection(prgDir_, name, letter);
      memo.setEditor(&doc);
      if (!memo.showMemo(key) && !memo.error().isEmpty()) {
        QTextCharFormat refused;
        refused.setForeground(Qt::red);
        cursor.insertText(memo.error() + QLatin1Char('\n'), refused);
      }
      section.end = cursor.position();
      sections_.push_back(section);
    }
  }
  notes_->moveCursor(QTextCursor::Start);
  if (first != charted_) {
    charted_ = first;
    chart_->hide();
    chartWasShown_ = false;
    if (!first.isEmpty()) emit numberShown(first);
  }
}

// The list's current item wins while the list is visible. Otherwise the first match in the input
// is used, with its letter upper-cased and no leading zeros, so "g03056" gives "G3056".
QString StrongNoteWindow::currentNumber() const {
  if (list_->isVisible() && list_->currentItem()) return list_->currentItem()->text();
  const QRegularExpressionMatch m = strongPattern().match(input_->text());
  return m.hasMatch() ? m.captured(1).toUpper() + m.captured(2) : QString();
}

// stepStrongNumber changes the text in place. A result of zero or less leaves the input alone;
// otherwise setting the input shows the notes of the new number.
void StrongNoteWindow::step(int delta) {
  std::string text = currentNumber().toStdString();
  if (text.empty() || stepStrongNumber(text, delta) <= 0) return;
  input_->setText(QString::fromStdString(text));
}

// A linear search over half-open ranges, so a position equal to a section's end belongs to the
// next section.
const StrongNoteWindow::Section* StrongNoteWindow::sectionAt(int position) const {
  for (const Section& s : sections_)
    if (position >= s.start && position < s.end) return &s;
  return nullptr;
}

// The index is checked against sources_ because sections_ is rebuilt only by showNotes: after
// setSources with empty input, the sections recorded earlier remain.
bool StrongNoteWindow::editable(const Section& s) const {
  return s.source >= 0 && s.source < int(sources_.size()) && !isReadOnlySource(sources_[s.source]);
}

// true shows the notes side (input, notes, list when it has items, chart when it was shown); false
// shows only the editor and its two menu actions.
void StrongNoteWindow::showNotesPanel(bool on) {
  inputPanel_->setVisible(on);
  notes_->setVisible(on);
  list_->setVisible(on && list_->count() > 0);
  chart_->setVisible(on && chartWasShown_);
  editor_->setVisible(!on);
  save_->setVisible(!on);
  endEdit_->setVisible(!on);
}

// Nothing happens while another note is being edited or for a read-only collection. A note that is
// missing (the read fails with no error) or whose lines are all empty starts as its own number,
// e.g. "H430". Marking the document unmodified after the text is inserted means that placeholder
// alone never prompts a save. The chart's visibility is stored before the panel hides it.
void StrongNoteWindow::startEdit(const Section& s) {
  if (editing_ || !editable(s)) return;
  const QString source = sources_[s.source];
  MemoNote memo;
  memo.setStrongCollection(prgDir_, source, s.letter);
  QStringList lines;
  // A note whose file cannot be read is not edited: a save would write over what it holds.
  if (!memo.readMemo(s.key, lines) && !memo.error().isEmpty()) {
    UserPrompts::program().error(this, tr("The note cannot be edited: %1").arg(memo.error()));
    return;
  }
  editor_->clear();
  editor_->setFont(notes_->font());
  QTextCursor c(editor_->document());
  // all_of is true for an empty list, so a note read as no lines counts as empty.
  const bool empty = std::all_of(lines.cbegin(), lines.cend(), [](const QString& l) { return l.isEmpty(); });
  if (empty)
    c.insertText(QString(QLatin1Char(s.letter)) + QString::number(s.key));
  else
    insertNoteRuns(c, memoLinesToRuns(lines));
  editor_->moveCursor(QTextCursor::Start);
  editor_->document()->setModified(false);
  edited_ = s;
  editedSource_ = source;
  editing_ = true;
  chartWasShown_ = chart_->isVisible();
  showNotesPanel(false);
  editor_->setFocus();
}

// EditorDocument supplies the lines to save. A failure keeps the editor and its text and reports
// the collection, number and error; only a successful save clears the modified flag.
bool StrongNoteWindow::saveNote() {
  if (!editing_) return false;
  MemoNote memo;
  memo.setStrongCollection(prgDir_, editedSource_, edited_.letter);
  EditorDocument doc(*editor_);
  memo.setEditor(&doc);
  if (!memo.saveMemo(edited_.key)) {
    UserPrompts::program().error(this, tr("The note %1%2 of %3 could not be saved: %4")
                                           .arg(QLatin1Char(edited_.letter))
                                           .arg(edited_.key)
                                           .arg(editedSource_, memo.error()));
    return false;
  }
  editor_->document()->setModified(false);
  return true;
}

// Returns true at once when not editing. An unmodified note, or a declined question, leaves
// without saving; false comes only when the user chose to save and saveNote failed. Leaving the
// editor re-runs inputChanged so the notes shown include the saved text.
bool StrongNoteWindow::endEdit() {
  if (!editing_) return true;
  if (editor_->document()->isModified() &&
      UserPrompts::program().ask(this, tr("Save the changes to the note %1%2 of %3?")
                                           .arg(QLatin1Char(edited_.letter))
                                           .arg(edited_.key)
                                           .arg(editedSource_)) &&
      !saveNote())
    return false;
  editing_ = false;
  showNotesPanel(true);
  inputChanged();
  return true;
}

// A refused endEdit ignores the close event, so the window and the editor stay open.
void StrongNoteWindow::closeEvent(QCloseEvent* e) {
  // Closing while editing is leaving the editor: nothing typed goes unasked.
  if (!endEdit()) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

bool StrongNoteWindow::eventFilter(QObject* watched, QEvent* e) {
  // The edit pop-up appears only over a section of an editable collection; anywhere else the event
  // goes on to the browser's default handling.
  if (watched == notes_->viewport() && e->type() == QEvent::ContextMenu) {
    const auto* menu = static_cast<QContextMenuEvent*>(e);
    const Section* s = sectionAt(notes_->cursorForPosition(menu->pos()).position());
    if (s && editable(*s)) {
      popupSection_ = *s;
      edit_->setText(tr("Edit %1").arg(sources_[s->source]));
      popup_->popup(menu->globalPos());
      return true;
    }
  }
  if (watched == notes_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    // The match must start at the first character of the word under the cursor, so a word like
    // "H430" counts and a longer word that merely contains a number further in does not. Setting
    // the input shows that number's notes.
    QTextCursor at = notes_->cursorForPosition(static_cast<QMouseEvent*>(e)->position().toPoint());
    at.select(QTextCursor::WordUnderCursor);
    const QRegularExpressionMatch m = strongPattern().match(at.selectedText());
    if (m.hasMatch() && m.capturedStart() == 0) {
      input_->setText(m.captured(1).toUpper() + m.captured(2));
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void StrongNoteWindow::keyPressEvent(QKeyEvent* e) {
  // F1 asks for the StrongNotes help topic; every other key goes to QWidget.
  if (e->key() == Qt::Key_F1) {
    emit helpRequested(QStringLiteral("StrongNotes.html"));
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace kov
