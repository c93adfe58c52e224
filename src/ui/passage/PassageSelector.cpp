/*
 * Implements a popup passage chooser with two faces, switched by layoutForMode: three wrapping
 * lists of books, chapters and verses under a reference box, or a list of bookmarks in the same
 * place. Choosing cascades: a book fills the chapters (chooseBook), a chapter fills the verses
 * (chooseChapter), and each step ends in showChoiceInBox, which writes the choice into the box.
 * wanted_ carries the reference to restore across these refills, editing_ keeps the cascade from
 * overwriting text being typed, and typedError_ stops go() while the box names nothing. go() and
 * goToBookmark emit passageChosen and hide the popup, and go() also puts the choice at the top of
 * the bookmarks.
 */
#include "ui/passage/PassageSelector.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyledItemDelegate>

#include "db/BookNames.h"
#include "texts/BookmarkList.h"
#include "texts/PassageCatalog.h"

namespace kov {

namespace {

// Book columns are 100 pixels wide and chapter and verse columns 32; the fixed list widths below
// are multiples of these.
constexpr int kBookColumnWidth = 100;
constexpr int kNumberColumnWidth = 32;
constexpr int kListRows = 20;  // the Old Testament's 39 books in two columns
constexpr int kMarkTextLeft = 75;
// Item data roles: the book's code on book items and the verse's mark character on verse items.
constexpr int kRoleBook = Qt::UserRole;
constexpr int kRoleMark = Qt::UserRole + 1;

// A bookmark: its reference at the left, the verse's text from 75 pixels on, cut with "...".
class BookmarkDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The reference label (DisplayRole) is drawn 3 pixels in; the verse text stored in Qt::UserRole
  // starts kMarkTextLeft pixels in and is elided so that it ends 3 pixels before the right edge.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const bool selected = o.state & QStyle::State_Selected;
    p->fillRect(o.rect, selected ? o.palette.highlight() : o.palette.base());
    p->setPen(selected ? o.palette.highlightedText().color() : o.palette.text().color());
    const QRect r = o.rect;
    p->drawText(r.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                index.data(Qt::DisplayRole).toString());
    const int left = r.left() + kMarkTextLeft;
    const QString text = o.fontMetrics.elidedText(index.data(Qt::UserRole).toString(), Qt::ElideRight,
                                                  std::max(0, r.right() - left - 3));
    p->drawText(QRect(left, r.top(), r.right() - left, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
  }
};

// Items flow downward and wrap into new columns, so a long list grows sideways and scrolls
// horizontally only; rows are 1.3 font heights and every cell has the given column width.
QListWidget* numberList(QWidget* parent, int columnWidth) {
  auto* l = new QListWidget(parent);
  l->setFlow(QListView::TopToBottom);
  l->setWrapping(true);
  l->setResizeMode(QListView::Adjust);
  l->setUniformItemSizes(true);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  const int rowHeight = int(QFontMetrics(l->font()).height() * 1.3);
  l->setGridSize(QSize(columnWidth, rowHeight));
  l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return l;
}

}  // namespace

PassageSelector::PassageSelector(const PassageCatalog& catalog, BookmarkList& bookmarks,
                                 const BookNames& names, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint),
      catalog_(catalog),
      bookmarks_(bookmarks),
      names_(names) {
  setObjectName(QStringLiteral("FrmSelPas"));
  setWindowTitle(tr("View BookMarks"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("ReferenceBox"));
  edit_->setPlaceholderText(tr("Type a reference: Gen 1:1"));
  bookName_ = new QLabel(this);
  bookName_->setObjectName(QStringLiteral("Label1"));
  books_ = numberList(this, kBookColumnWidth);
  books_->setObjectName(QStringLiteral("BookList"));
  chapters_ = numberList(this, kNumberColumnWidth);
  chapters_->setObjectName(QStringLiteral("ChapterList"));
  verses_ = numberList(this, kNumberColumnWidth);
  verses_->setObjectName(QStringLiteral("VerseList"));
  marks_ = new QListWidget(this);
  marks_->setObjectName(QStringLiteral("BookmarkList"));
  marks_->setItemDelegate(new BookmarkDelegate(marks_));
  marks_->setFrameShape(QFrame::NoFrame);
  chapterCaption_ = new QLabel(tr("Chapter"), this);
  verseCaption_ = new QLabel(tr("Verse"), this);
  marksCaption_ = new QLabel(tr("BookMarks"), this);
  // A row more than the rows shown: room for the scroll bar when a long list wraps.
  const int listHeight = (kListRows + 1) * books_->gridSize().height() + 6;
  // The widths show 2, 4 and 6 columns of their grid, plus 6 pixels.
  books_->setFixedSize(2 * kBookColumnWidth + 6, listHeight);
  chapters_->setFixedSize(4 * kNumberColumnWidth + 6, listHeight);
  verses_->setFixedSize(6 * kNumberColumnWidth + 6, listHeight);
  // The bookmarks cover the area of the three lists.
  marks_->setMinimumSize(books_->width() + chapters_->width() + verses_->width() + 2 * grid->spacing(),
                         listHeight);
  grid->addWidget(edit_, 0, 0);
  grid->addWidget(bookName_, 0, 1, 1, 2);
  grid->addWidget(marksCaption_, 1, 0);
  grid->addWidget(chapterCaption_, 1, 1);
  grid->addWidget(verseCaption_, 1, 2);
  grid->addWidget(books_, 2, 0);
  grid->addWidget(chapters_, 2, 1);
  grid->addWidget(verses_, 2, 2);
  // The bookmark list shares the lists' grid cell and spans all three columns; layoutForMode shows
  // either the lists or the bookmarks.
  grid->addWidget(marks_, 2, 0, 1, 3);

  connect(edit_, &QLineEdit::textEdited, this, &PassageSelector::referenceEdited);
  connect(edit_, &QLineEdit::returnPressed, this, [this] { go(); });
  // Row changes by mouse or arrow keys cascade, and the fill methods block these signals while
  // they rebuild a list.
  connect(books_, &QListWidget::currentRowChanged, this, [this] { chooseBook(false); });
  connect(chapters_, &QListWidget::currentRowChanged, this, [this] { chooseChapter(false); });
  connect(verses_, &QListWidget::currentRowChanged, this, [this] { showChoiceInBox(); });
  // A double-click on a book or a chapter goes to its first chapter and verse, while a single
  // click on a verse already goes.
  connect(books_, &QListWidget::itemDoubleClicked, this, [this] {
    chapters_->setCurrentRow(0);
    verses_->setCurrentRow(0);
    go();
  });
  connect(chapters_, &QListWidget::itemDoubleClicked, this, [this] {
    verses_->setCurrentRow(0);
    go();
  });
  connect(verses_, &QListWidget::itemClicked, this, [this] { go(); });
  connect(marks_, &QListWidget::itemClicked, this, [this] { goToBookmark(marks_->currentRow()); });
  // The filter handles Enter, Left and typing on these lists.
  for (QWidget* w : {static_cast<QWidget*>(books_), static_cast<QWidget*>(chapters_),
                     static_cast<QWidget*>(verses_), static_cast<QWidget*>(marks_)})
    w->installEventFilter(this);
}

void PassageSelector::open(Mode mode, const QPoint& at, const VerseRef& current) {
  // testament_ is 0 until the book list has been filled once, so the first opening always fills
  // it.
  const bool modeChanged = mode != mode_ || testament_ == 0;
  mode_ = mode;
  wanted_ = current;
  if (mode != Mode::Bookmarks) {
    const char testament = mode == Mode::NewTestament ? 'B' : 'A';
    // The book list is rebuilt only when the mode or the testament changes; otherwise it keeps its
    // items.
    if (modeChanged || testament != testament_) fillBooks(testament);
    selectBookCode(current.bookCode);
    // When no row is current, for example right after a refill whose list lacks the book, the
    // first book is taken.
    if (books_->currentRow() < 0 && books_->count() > 0) books_->setCurrentRow(0);
    // Refills the chapters and verses with keep set, so wanted_'s chapter and verse are selected
    // when the book matches.
    chooseBook(true);
  }
  refreshBookmarks();
  layoutForMode();
  adjustSize();
  // Inside the screen: moved left or up as needed.
  QPoint p = at;
  // The position is clamped to the available area of the screen under at, or of the primary
  // screen; for example a right edge of 1919, a width of 400 and an x of 1800 give an x of 1519.
  if (const QScreen* screen =
          QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    p.setX(std::max(area.left(), std::min(p.x(), area.right() - width())));
    p.setY(std::max(area.top(), std::min(p.y(), area.bottom() - height())));
  }
  move(p);
  setWindowOpacity(1.0);
  show();
  raise();
  activateWindow();
  // Bookmarks mode starts on the first bookmark, or on no row when the list is empty.
  if (mode == Mode::Bookmarks) {
    marks_->setCurrentRow(marks_->count() > 0 ? 0 : -1);
    marks_->setFocus();
  } else {
    books_->setFocus();
  }
}

PassageSelector::Mode PassageSelector::testamentModeOf(const std::string& code) const {
  // Unknown codes count as Old Testament.
  const auto book = catalog_.book(code);
  return book && book->testament == 'B' ? Mode::NewTestament : Mode::OldTestament;
}

void PassageSelector::layoutForMode() {
  const bool marks = mode_ == Mode::Bookmarks;
  for (QWidget* w :
       {static_cast<QWidget*>(books_), static_cast<QWidget*>(chapters_), static_cast<QWidget*>(verses_),
        static_cast<QWidget*>(edit_), static_cast<QWidget*>(bookName_),
        static_cast<QWidget*>(chapterCaption_), static_cast<QWidget*>(verseCaption_)})
    w->setVisible(!marks);
  marks_->setVisible(marks);
  marksCaption_->setVisible(marks);
}

void PassageSelector::addBookmark(const VerseRef& ref) {
  bookmarks_.addTop(ref, catalog_);
  refreshBookmarks();
  marks_->setCurrentRow(0);
}

void PassageSelector::refreshBookmarks() {
  marks_->clear();
  for (int i = 0; i < bookmarks_.size(); ++i) {
    const BookmarkList::Entry& e = bookmarks_.entry(i);
    // The label is the display text; the verse text goes to Qt::UserRole, which the delegate
    // draws, and to the tooltip.
    auto* item = new QListWidgetItem(BookmarkList::label(e.ref), marks_);
    item->setData(Qt::UserRole, e.text);
    item->setToolTip(e.text);
  }
}

void PassageSelector::fillBooks(char testament) {
  testament_ = testament;
  // Blocked so that clearing and refilling does not run chooseBook on a half-built list.
  const QSignalBlocker block(books_);
  books_->clear();
  for (const PassageCatalog::Book& b : catalog_.books(testament)) {
    // Names are shown with a leading space; the code stored in kRoleBook is what selection and
    // lookup use.
    auto* item = new QListWidgetItem(QLatin1Char(' ') + QString::fromStdString(b.name), books_);
    item->setData(kRoleBook, QString::fromStdString(b.code));
  }
}

void PassageSelector::selectBookCode(const std::string& code) {
  // Codes compare without regard to case. Signals are blocked so the caller decides when
  // chooseBook runs, and with no match the current row stays.
  for (int i = 0; i < books_->count(); ++i)
    if (books_->item(i)->data(kRoleBook).toString().compare(QString::fromStdString(code),
                                                            Qt::CaseInsensitive) == 0) {
      const QSignalBlocker block(books_);
      books_->setCurrentRow(i);
      return;
    }
}

// Matches the first item whose text reads as value, and no match leaves the current row. The
// callers block the list's signals around it.
void PassageSelector::selectNumber(QListWidget* list, int value) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().toInt() == value) {
      list->setCurrentRow(i);
      return;
    }
}

void PassageSelector::chooseBook(bool keepChapter) {
  const QListWidgetItem* item = books_->currentItem();
  const QSignalBlocker block(chapters_);
  // Read before the list is cleared, so that a re-choice of the same book can keep its chapter.
  const int oldChapter = chapters_->currentItem() ? chapters_->currentItem()->text().toInt() : 0;
  chapters_->clear();
  if (!item) return;
  const auto book = catalog_.book(item->data(kRoleBook).toString().toStdString());
  if (!book) return;
  for (int c : catalog_.chapters(book->number)) {
    auto* ci = new QListWidgetItem(QString::number(c), chapters_);
    ci->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  const bool sameBook = book->code == wanted_.bookCode;
  // For example, with wanted_ at Gen 3:5, opening (keep set) on Genesis picks chapter 3; Enter on
  // Genesis again keeps the chapter that was shown; moving to another book starts at its first
  // chapter.
  const int chapter = keepChapter && sameBook ? wanted_.chapter : (sameBook ? oldChapter : 0);
  // Row 0 is set first, so a chapter number that is not found leaves the first chapter selected.
  chapters_->setCurrentRow(0);
  if (chapter > 0) selectNumber(chapters_, chapter);
  // Recorded so that later calls see this book as the wanted one.
  wanted_.bookCode = book->code;
  // The chapter signals are still blocked here, so this call alone refills the verses.
  chooseChapter(keepChapter);
}

void PassageSelector::chooseChapter(bool keepVerse) {
  const QSignalBlocker block(verses_);
  verses_->clear();
  const QListWidgetItem* bookItem = books_->currentItem();
  const QListWidgetItem* chapterItem = chapters_->currentItem();
  if (bookItem && chapterItem) {
    const auto book = catalog_.book(bookItem->data(kRoleBook).toString().toStdString());
    if (book)
      for (const PassageCatalog::Verse& v : catalog_.verses(book->number, chapterItem->text().toInt())) {
        auto* vi = new QListWidgetItem(v.label(), verses_);
        vi->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each verse's mark is kept on its item so that chosen() can hand it on.
        vi->setData(kRoleMark, QChar::fromLatin1(v.mark));
      }
  }
  verses_->setCurrentRow(verses_->count() > 0 ? 0 : -1);
  // The wanted verse is restored only within the wanted chapter; otherwise the first verse stays
  // selected.
  if (keepVerse && chapterItem && chapterItem->text().toInt() == wanted_.chapter && wanted_.verse > 0)
    selectNumber(verses_, wanted_.verse);
  showChoiceInBox();
}

void PassageSelector::showChoiceInBox() {
  // While a typed reference is being processed, the box keeps the user's text.
  if (editing_) return;
  const auto ref = chosen();
  if (!ref) return;
  QString text = QString::fromStdString(ref->bookAbbrev);
  // The text grows with focus: Gen with the book list, Gen 3: with the chapter list and Gen 3:5
  // with the verse list, using the book's abbreviation.
  if (chapters_->hasFocus() || verses_->hasFocus()) text += QStringLiteral(" %1:").arg(int(ref->chapter));
  if (verses_->hasFocus()) text += QString::number(ref->verse);
  edit_->setText(text);
  // A valid choice clears any error note, which lets go() run again.
  setNote(names_.displayNameOf(ref->bookCode), false);
}

void PassageSelector::setNote(const QString& text, bool error) {
  // The error flag is what go() checks, and the note's text is what typedNote() returns.
  typedError_ = error;
  bookName_->setText(text);
  bookName_->setStyleSheet(error ? QStringLiteral("color: #b00000") : QString());
}

std::optional<VerseRef> PassageSelector::chosen() const {
  // Each list falls back to its first item when none is current; an empty list or an unknown book
  // gives none.
  const QListWidgetItem* bookItem = books_->currentItem() ? books_->currentItem() : books_->item(0);
  if (!bookItem) return std::nullopt;
  const auto book = catalog_.book(bookItem->data(kRoleBook).toString().toStdString());
  if (!book) return std::nullopt;
  const QListWidgetItem* chapterItem =
      chapters_->currentItem() ? chapters_->currentItem() : chapters_->item(0);
  const QListWidgetItem* verseItem = verses_->currentItem() ? verses_->currentItem() : verses_->item(0);
  if (!chapterItem || !verseItem) return std::nullopt;
  VerseRef r;
  r.bookCode = book->code;
  r.bookAbbrev = book->abbreviation;
  r.bookNr = std::uint8_t(book->number);
  r.chapter = std::uint8_t(chapterItem->text().toInt());
  r.verse = std::int16_t(verseItem->text().toInt());
  const QChar mark = verseItem->data(kRoleMark).toChar();
  // Verses without a stored mark get a space.
  r.verseMark = mark.isNull() ? ' ' : mark.toLatin1();
  return r;
}

QString PassageSelector::typedNote() const { return bookName_->text(); }

void PassageSelector::typeReference(const QString& text) {
  edit_->setText(text);
  // setText does not emit textEdited, so the handler is called directly.
  referenceEdited(text);
}

void PassageSelector::referenceEdited(const QString& text) {
  // Set for the whole parse so the cascade below leaves the box's text alone; it is cleared on
  // both exits.
  editing_ = true;
  const auto typed = names_.readTyped(text);
  const auto book = typed ? catalog_.book(typed->code) : std::nullopt;
  if (!book) {
    // The book part is the text up to the first space, dot or colon: "Xyz 3:4" gives Xyz.
    const QString bookPart = text.trimmed().section(QRegularExpression(QStringLiteral("[ .:]")), 0, 0);
    if (text.trimmed().isEmpty())
      setNote(QString(), false);
    else if (typed)
      setNote(QStringLiteral("%1 is not in this Bible").arg(names_.displayNameOf(typed->code)), true);
    else
      setNote(tr("No book is called \"%1\"").arg(bookPart), true);
    editing_ = false;
    return;
  }
  setNote(names_.displayNameOf(book->code), false);
  // A book of the other testament switches the mode and the book list; any other testament value
  // leaves them as they are.
  if (book->testament != testament_ && (book->testament == 'A' || book->testament == 'B')) {
    mode_ = book->testament == 'B' ? Mode::NewTestament : Mode::OldTestament;
    fillBooks(book->testament);
  }
  wanted_.bookCode = book->code;
  // Clamped to the ranges of the chapter and verse fields; a typed 0 asks for no particular
  // chapter or verse.
  wanted_.chapter = std::uint8_t(std::clamp(typed->chapter, 0, 255));
  wanted_.verse = std::int16_t(std::clamp(typed->verse, 0, 32767));
  selectBookCode(book->code);
  chooseBook(true);
  // Checked after the cascade. If the lists could not land on the typed number, the note becomes
  // an error; for example, chapter 60 of a book with 50 chapters leaves chapter 1 selected and
  // reports the missing chapter.
  if (typed->chapter > 0 &&
      (!chapters_->currentItem() || chapters_->currentItem()->text().toInt() != typed->chapter)) {
    setNote(QStringLiteral("%1 has no chapter %2").arg(names_.displayNameOf(book->code)).arg(typed->chapter),
            true);
  } else if (typed->verse > 0 &&
             (!verses_->currentItem() || verses_->currentItem()->text().toInt() != typed->verse)) {
    setNote(QStringLiteral("%1 %2 has no verse %3")
                .arg(names_.displayNameOf(book->code))
                .arg(typed->chapter)
                .arg(typed->verse),
            true);
  }
  editing_ = false;
}

bool PassageSelector::go() {
  // A typed reference that names nothing moves nowhere; the box says why.
  if (typedError_) return false;
  const auto ref = chosen();
  if (!ref || verses_->count() == 0) return false;
  // The choice goes to the top of the bookmarks before the signal is emitted.
  bookmarks_.addTop(*ref, catalog_);
  refreshBookmarks();
  // The popup is almost transparent while passageChosen's receivers run, then it is hidden and
  // reset to full opacity for the next opening.
  setWindowOpacity(0.1);
  emit passageChosen(*ref);
  hide();
  setWindowOpacity(1.0);
  return true;
}

bool PassageSelector::goToBookmark(int row) {
  // Rows outside the bookmarks, and entries without a verse number, move nowhere; a bookmark jump
  // does not reorder the bookmarks.
  if (row < 0 || row >= bookmarks_.size()) return false;
  const VerseRef ref = bookmarks_.entry(row).ref;
  if (ref.verse < 1) return false;
  emit passageChosen(ref);
  hide();
  return true;
}

bool PassageSelector::eventFilter(QObject* watched, QEvent* e) {
  // Only key presses are handled here; everything else takes the default path.
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
  auto* k = static_cast<QKeyEvent*>(e);
  const int key = k->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (watched == books_) {
    if (enter) {
      // Enter refills the chapters for the book and then moves the focus; a book with a single
      // chapter skips straight to the verses.
      chooseBook(false);
      (chapters_->count() == 1 ? verses_ : chapters_)->setFocus();
      showChoiceInBox();
      return true;
    }
  } else if (watched == chapters_) {
    if (enter) {
      verses_->setFocus();
      showChoiceInBox();
      return true;
    }
    // Left leaves the chapters only when the current row is at the top of a column. The rows per
    // column are the list height divided by the row height, for example rows 0, 21 and 42 with 21
    // rows per column.
    if (key == Qt::Key_Left &&
        chapters_->currentRow() % std::max(1, chapters_->height() / chapters_->gridSize().height()) == 0) {
      books_->setFocus();
      return true;
    }
  } else if (watched == verses_) {
    if (enter) {
      go();
      return true;
    }
    // Left leaves the verses only from the first column, which is rows 0 to 20 with 21 rows per
    // column.
    if (key == Qt::Key_Left &&
        verses_->currentRow() < std::max(1, verses_->height() / verses_->gridSize().height())) {
      chapters_->setFocus();
      return true;
    }
  } else if (watched == marks_ && enter) {
    goToBookmark(marks_->currentRow());
    return true;
  }
  // Letters and digits typed over the book or chapter list go to the reference box.
  if ((watched == books_ || watched == chapters_) && !k->text().isEmpty() && k->text()[0].isPrint() &&
      !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    // Over the books, typing starts a new reference; over the chapters it extends the box, so with
    // Gen 3: shown, typing 5 gives Gen 3:5.
    QString text = watched == books_ ? QString() : edit_->text();
    text += k->text();
    edit_->setFocus();
    typeReference(text);
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void PassageSelector::keyPressEvent(QKeyEvent* e) {
  // Escape closes the popup without choosing.
  if (e->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(e);
}

void PassageSelector::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  QPainter p(this);
  p.setPen(QColor(0x80, 0x80, 0x80));
  // A one-pixel grey border; the rectangle is shrunk by one so that its right and bottom edges
  // stay inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace kov
