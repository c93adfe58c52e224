#include "ui/study/StrongNoteWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/InterlinearText.h"
#include "db/StrongNumber.h"
#include "db/SublinearText.h"
#include "texts/MemoNote.h"
#include "ui/study/BookChart.h"

namespace kov {

namespace {

const QRegularExpression& strongPattern() {
  static const QRegularExpression re(QStringLiteral("([GgHh])0*(\\d+)"));
  return re;
}

// Memo runs into the notes text, green references and \\ spans, bold and italic kept.
class NotesDocument : public MemoDocument {
 public:
  explicit NotesDocument(QTextCursor& cursor) : cursor_(cursor) {}
  void appendRun(const MemoRun& run) override {
    QTextCharFormat f;
    if (run.green) f.setForeground(QColor(0x00, 0x99, 0x00));
    if (run.bold) f.setFontWeight(QFont::Bold);
    f.setFontItalic(run.italic);
    cursor_.insertText(run.text, f);
  }
  void appendLineBreak() override { cursor_.insertText(QStringLiteral("\n"), QTextCharFormat()); }
  QStringList memoLines() const override { return {}; }

 private:
  QTextCursor& cursor_;
};

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  b->setToolTip(hint);
  return b;
}

}  // namespace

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
  connect(chart_, &BookChart::bookClicked, this,
          [this](int book) { emit bookOccurrencesRequested(charted_, book); });

  auto* top = new QHBoxLayout;
  top->addWidget(input_, 1);
  for (QToolButton* b : {down, up, cv}) top->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(list_);
  layout->addWidget(notes_, 1);
  layout->addWidget(chart_);
  resize(520, 600);

  connect(input_, &QLineEdit::textChanged, this, &StrongNoteWindow::inputChanged);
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

void StrongNoteWindow::setSources(const QString& prgDir, const QStringList& names) {
  prgDir_ = prgDir;
  sources_ = names;
  inputChanged();
}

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

int StrongNoteWindow::strongSlot() const { return db_.known().strong; }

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
  const WordList& main = db_.list(0);
  std::int32_t found = -1;
  for (std::size_t w = 1; w < main.entries.size() && found < 0; ++w)
    if (sublinearText(table.slot(0), main.entries[w].text).compare(text, Qt::CaseInsensitive) == 0)
      found = std::int32_t(w);
  if (found < 0 || strong <= 0) {
    pal.setColor(QPalette::Text, QColor(kTeal));
    input_->setPalette(pal);
    notes_->clear();
    return;
  }
  input_->setPalette(pal);
  QStringList numbers;
  std::int32_t last = -2;
  for (int s = 0; s < 255; ++s) {
    const std::int32_t index = db_.renderingIndex(strong, found, s);
    if (index < 0 || index == last) break;
    last = index;
    const QString n = sublinearText(table.slot(strong), db_.entry(strong, index).text).trimmed();
    if (!n.isEmpty() && !numbers.contains(n)) numbers << n;
  }
  list_->addItems(numbers);
  list_->setVisible(!numbers.isEmpty());
  if (!numbers.isEmpty()) list_->setCurrentRow(0);
}

void StrongNoteWindow::setBookCounts(std::vector<int> counts, QStringList names, QStringList abbreviations) {
  chart_->setCounts(std::move(counts), std::move(names), std::move(abbreviations));
  chart_->show();
}

void StrongNoteWindow::showNotes(const QString& numbers) {
  notes_->clear();
  QString first;
  QTextCursor cursor(notes_->document());
  NotesDocument doc(cursor);
  auto it = strongPattern().globalMatch(numbers);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const char letter = m.captured(1).toUpper().at(0).toLatin1();
    const int key = m.captured(2).toInt();
    if (first.isEmpty()) first = QString(QLatin1Char(letter)) + QString::number(key);
    for (const QString& source : sources_) {
      QTextCharFormat head;
      const bool own = source.compare(QStringLiteral("Strongs"), Qt::CaseInsensitive) != 0;
      head.setForeground(own ? QColor(0x00, 0x99, 0x00) : QColor(Qt::blue));
      cursor.insertText(
          own ? QStringLiteral("____ [ %1 ] ____").arg(source) : QStringLiteral("_____%1_____").arg(source),
          head);
      cursor.insertText(QStringLiteral("\n\n"), QTextCharFormat());
      MemoNote memo;
      memo.setStrongCollection(prgDir_, source, letter);
      memo.setEditor(&doc);
      if (!memo.showMemo(key) && !memo.error().isEmpty()) {
        QTextCharFormat refused;
        refused.setForeground(Qt::red);
        cursor.insertText(memo.error() + QLatin1Char('\n'), refused);
      }
    }
  }
  notes_->moveCursor(QTextCursor::Start);
  if (first != charted_) {
    charted_ = first;
    chart_->hide();
    if (!first.isEmpty()) emit numberShown(first);
  }
}

QString StrongNoteWindow::currentNumber() const {
  if (list_->isVisible() && list_->currentItem()) return list_->currentItem()->text();
  const QRegularExpressionMatch m = strongPattern().match(input_->text());
  return m.hasMatch() ? m.captured(1).toUpper() + m.captured(2) : QString();
}

void StrongNoteWindow::step(int delta) {
  std::string text = currentNumber().toStdString();
  if (text.empty() || stepStrongNumber(text, delta) <= 0) return;
  input_->setText(QString::fromStdString(text));
}

bool StrongNoteWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == notes_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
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
  if (e->key() == Qt::Key_F1) {
    emit helpRequested(QStringLiteral("StrongNotes.html"));
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace kov
