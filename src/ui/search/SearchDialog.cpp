/*
 * The search query dialog has two tabs. The translation page holds a query line, a history popup
 * and the list of translations. The interlinear grid has one row per sublinear and kQueryColumns
 * pattern columns. setSublinears gives the grid its rows, and each row its font, direction and
 * alphabet. The alphabet bar, the floating Assist button and the switch button follow the current
 * tab and cell. The buttons only emit signals; the owner reads what was typed through queryLine,
 * typedGrid and the other getters.
 */
#include "ui/search/SearchDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "db/InterlinearText.h"
#include "ui/widgets/LineFont.h"

namespace kov {

namespace {

constexpr int kTitleWidth = 100;
constexpr int kCellWidth = 50;
// Padding added to a text's width when a column widens to fit it.
constexpr int kWidenBy = 25;

// The editor of a grid cell: the row's font, right to left for right-to-left rows.
class RowEditorDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // fonts and rtl are indexed by grid row and filled by setSublinears; rows beyond their ends get
  // the plain editor.
  std::vector<QFont> fonts;
  std::vector<bool> rtl;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                        const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, o, index);
    const auto row = std::size_t(index.row());
    if (row < fonts.size()) w->setFont(fonts[row]);
    if (row < rtl.size() && rtl[row]) w->setLayoutDirection(Qt::RightToLeft);
    w->setObjectName(QStringLiteral("GridEditor"));
    return w;
  }
};

// The letters a sublinear's text is made of: the letters among its character table's characters,
// in table order, at most as many as the table counts.
QStringList lettersOf(const SublinearSlot& slot) {
  QStringList letters;
  // A letter that repeats in the table is kept only once, where it first appears.
  for (QChar c : slot.charTableTarget)
    if (c.isLetter() && !letters.contains(QString(c))) letters << QString(c);
  // A count of zero or less sets no limit.
  if (slot.charTableCount > 0 && letters.size() > slot.charTableCount)
    letters = letters.mid(0, slot.charTableCount);
  return letters;
}

}  // namespace

// The translation page must be tab 0 and the grid tab 1, because interlinearTab and showTab rely
// on those indices.
SearchDialog::SearchDialog(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("FrmSearch"));
  setWindowTitle(tr("search query"));
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl1"));
  tabs_->addTab(buildTranslationPage(), tr("Translation"));
  buildGrid();
  tabs_->addTab(grid_, tr("Interlinear"));

  const auto button = [this](const char* name, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) b->setToolTip(hint);
    // Without auto-default, Return reaches keyPressEvent instead of clicking whichever button has
    // focus.
    b->setAutoDefault(false);
    return b;
  };
  switch_ = button("BBswitch", tr("switch"), QString());
  // The switch stays hidden until setSwitch offers it while the interlinear tab shows.
  switch_->hide();
  caseSens_ = new QCheckBox(tr("CaseSens."), this);
  caseSens_->setObjectName(QStringLiteral("CBcaseSens"));
  logic_ = new QComboBox(this);
  logic_->setObjectName(QStringLiteral("CB_SrchLogicMode"));
  logic_->addItems({tr("no order"), tr("in order"), tr("phrase")});
  next_ = button("Bn_Next", tr("&Search"), tr("Go searching the Text"));
  advanced_ = button("Bn_AdvSearch", tr("&Adv.Search"), QString());
  cview_ =
      button("Bn_CView", tr("C.View"), tr("Search first wordcell# and Show it in a concordant overview"));
  assist_ = button("BBassist", tr("&Assist"), QString());
  assist_->hide();

  auto* side = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{switch_, caseSens_, logic_, next_, advanced_, cview_})
    side->addWidget(w);
  side->addStretch(1);
  alphabetBar_ = new QToolBar(tr("Alphabet Bar"), this);
  alphabetBar_->setObjectName(QStringLiteral("AlphabetBar"));
  auto* body = new QHBoxLayout;
  body->addWidget(tabs_, 1);
  body->addLayout(side);
  auto* top = new QVBoxLayout(this);
  top->addWidget(alphabetBar_);
  top->addLayout(body, 1);

  connect(next_, &QPushButton::clicked, this, &SearchDialog::searchRequested);
  connect(advanced_, &QPushButton::clicked, this, &SearchDialog::advancedSearchRequested);
  connect(cview_, &QPushButton::clicked, this, &SearchDialog::concordantViewRequested);
  connect(switch_, &QPushButton::clicked, this, &SearchDialog::switchRequested);
  // Assist passes on the current grid row, so the owner can pick that row's wizard.
  connect(assist_, &QPushButton::clicked, this, [this] { emit assistRequested(currentRow()); });
  connect(logic_, &QComboBox::currentIndexChanged, this, &SearchDialog::logicModeChanged);
  connect(tabs_, &QTabWidget::currentChanged, this, &SearchDialog::tabChanged);
  // Return in the query line searches; on the grid, keyPressEvent does the same.
  connect(line_, &QLineEdit::returnPressed, this, &SearchDialog::searchRequested);
  // Run once so the buttons and the alphabet bar start matching the opening tab.
  tabChanged();
  resize(720, 320);
}

QWidget* SearchDialog::buildTranslationPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel(tr("enter search query :"), page), 0, 0, 1, 2);
  line_ = new QLineEdit(page);
  line_->setObjectName(QStringLiteral("QueryLine"));
  historyButton_ = new QToolButton(page);
  historyButton_->setObjectName(QStringLiteral("BBhistory"));
  historyButton_->setArrowType(Qt::DownArrow);
  historyButton_->setToolTip(tr("Search history"));
  grid->addWidget(line_, 1, 0);
  grid->addWidget(historyButton_, 1, 1);
  grid->addWidget(new QLabel(tr("select trn."), page), 2, 0, 1, 2);
  translations_ = new QListWidget(page);
  translations_->setObjectName(QStringLiteral("LBtranslations"));
  grid->addWidget(translations_, 3, 0, 1, 2);
  historyPopup_ = new SearchHistoryPopup(this);
  connect(historyButton_, &QToolButton::clicked, this, &SearchDialog::showHistory);
  connect(historyPopup_, &SearchHistoryPopup::chosen, this, [this](const SearchHistoryEntry& e) {
    selectTranslation(e.name);
    line_->setText(e.query);
  });
  return page;
}

void SearchDialog::buildGrid() {
  // Column 0 holds the row titles, and columns 1 to kQueryColumns hold the patterns.
  grid_ = new QTableWidget(0, kQueryColumns + 1, this);
  grid_->setObjectName(QStringLiteral("QueryGrid"));
  QStringList header{tr("WordCell #")};
  for (int c = 1; c <= kQueryColumns; ++c) header << QString::number(c);
  grid_->setHorizontalHeaderLabels(header);
  grid_->verticalHeader()->hide();
  grid_->setColumnWidth(0, kTitleWidth);
  for (int c = 1; c <= kQueryColumns; ++c) grid_->setColumnWidth(c, kCellWidth);
  grid_->setItemDelegate(new RowEditorDelegate(grid_));
  // The filter lets Delete empty the selected cells; see eventFilter.
  grid_->installEventFilter(this);
  connect(grid_, &QTableWidget::currentCellChanged, this, &SearchDialog::placeAssist);
  connect(grid_, &QTableWidget::currentCellChanged, this, &SearchDialog::showAlphabet);
  // A column widens to its widest text.
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // The title column is never resized, and the width only grows. For example, a text 80 pixels
    // wide widens a 50-pixel column to 105.
    if (item->column() == 0) return;
    const QFontMetrics fm(item->font());
    grid_->setColumnWidth(item->column(), std::max({kCellWidth, grid_->columnWidth(item->column()),
                                                    fm.horizontalAdvance(item->text()) + kWidenBy}));
  });
}

void SearchDialog::setSublinears(const SublinearTable& table, double zoom) {
  // The dialog's screen gives the dpi, with 96 used when there is none.
  const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  // The delegate is the RowEditorDelegate that buildGrid installed; its per-row lists are rebuilt
  // here.
  auto* delegate = static_cast<RowEditorDelegate*>(grid_->itemDelegate());
  delegate->fonts.clear();
  delegate->rtl.clear();
  grid_->setRowCount(table.slotCount);
  rowLetters_.clear();
  for (int r = 0; r < table.slotCount; ++r) {
    const SublinearSlot& slot = table.slot(r);
    rowLetters_.push_back(lettersOf(slot));
    const QFont font = lineFont(slot, zoom, dpi);
    delegate->fonts.push_back(font);
    delegate->rtl.push_back(slot.rtl);
    auto* title = new QTableWidgetItem(slot.fileName.section(QLatin1Char('.'), 0, 0));
    // Title cells are enabled but not editable, so Delete and editing leave them alone.
    title->setFlags(Qt::ItemIsEnabled);
    title->setBackground(palette().button());
    grid_->setItem(r, 0, title);
    for (int c = 1; c <= kQueryColumns; ++c) {
      QTableWidgetItem* cell = grid_->item(r, c);
      // Cells that already exist are reused, so typed patterns survive a new call.
      if (!cell) grid_->setItem(r, c, cell = new QTableWidgetItem);
      cell->setFont(font);
      cell->setTextAlignment((slot.rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // The font height's sign is dropped, and 12 is used for a height of 0. The row height is zoom
    // × height × 1.2 × dpi/72 + 2, so a height of 10 at zoom 1 and 96 dpi gives 18.
    const int h = std::abs(slot.fonts[0].fontHeight) > 0 ? std::abs(slot.fonts[0].fontHeight) : 12;
    grid_->setRowHeight(r, int(std::lround(zoom * h * 1.2 * dpi / 72.0 + 2)));
  }
  showAlphabet();
}

// The current row's letters, or the main text's when the row has none of its own.
void SearchDialog::showAlphabet() {
  // The translation page always uses row 0's letters.
  const int row = interlinearTab() ? grid_->currentRow() : 0;
  QStringList letters;
  if (row >= 0 && std::size_t(row) < rowLetters_.size()) letters = rowLetters_[std::size_t(row)];
  if (letters.isEmpty() && !rowLetters_.empty()) letters = rowLetters_.front();
  // The bar is left alone when the same letters already show. When it has no actions it is still
  // rebuilt, so an empty set hides it even the first time.
  if (letters == shownLetters_ && !alphabetBar_->actions().isEmpty()) return;
  shownLetters_ = letters;
  alphabetBar_->clear();
  for (const QString& letter : letters)
    alphabetBar_->addAction(letter, this, [this, letter] { appendLetter(letter); });
  alphabetBar_->setVisible(!letters.isEmpty());
}

void SearchDialog::appendLetter(const QString& letter) {
  // On the translation page the letter is inserted at the cursor.
  if (!interlinearTab()) {
    line_->insert(letter);
    return;
  }
  QTableWidgetItem* cell = grid_->currentItem();
  // In the grid the letter is appended to the current cell's text, never to a title cell.
  if (cell && cell->column() > 0) cell->setText(cell->text() + letter);
}

void SearchDialog::setTranslations(const QStringList& names) {
  translations_->clear();
  translations_->addItems(names);
  if (!names.isEmpty()) translations_->setCurrentRow(0);
}

bool SearchDialog::interlinearTab() const { return tabs_->currentIndex() == 1; }
void SearchDialog::showTab(bool interlinear) { tabs_->setCurrentIndex(interlinear ? 1 : 0); }
QString SearchDialog::queryLine() const { return line_->text(); }
void SearchDialog::setQueryLine(const QString& line) { line_->setText(line); }
// Slots count from 1, and no current row (-1) gives slot 1.
int SearchDialog::translationSlot() const { return std::max(1, translations_->currentRow() + 1); }
QString SearchDialog::translationName() const {
  return translations_->currentItem() ? translations_->currentItem()->text() : QString();
}
void SearchDialog::selectTranslation(const QString& name) {
  // MatchFixedString compares the whole text without regard to case; a name not found leaves the
  // choice as it was.
  const auto found = translations_->findItems(name, Qt::MatchFixedString);
  if (!found.isEmpty()) translations_->setCurrentItem(found.first());
}
bool SearchDialog::caseSensitive() const { return caseSens_->isChecked(); }
int SearchDialog::logicMode() const { return logic_->currentIndex(); }
// Clamped to the three modes the combo box lists.
void SearchDialog::setLogicMode(int mode) { logic_->setCurrentIndex(std::clamp(mode, 0, 2)); }

std::vector<std::vector<QString>> SearchDialog::typedGrid() const {
  // Indexed by column and then row; grid column c+1 becomes column c, and a missing cell stays
  // empty.
  std::vector<std::vector<QString>> typed(kQueryColumns,
                                          std::vector<QString>(std::size_t(grid_->rowCount())));
  for (int c = 0; c < kQueryColumns; ++c)
    for (int r = 0; r < grid_->rowCount(); ++r)
      if (const QTableWidgetItem* cell = grid_->item(r, c + 1))
        typed[std::size_t(c)][std::size_t(r)] = cell->text();
  return typed;
}

void SearchDialog::setCell(int column, int row, const QString& text) {
  // Columns are counted from 0 here, so the title column cannot be written.
  if (QTableWidgetItem* cell = grid_->item(row, column + 1)) cell->setText(text);
}

int SearchDialog::currentRow() const { return grid_->currentRow(); }

void SearchDialog::insertComposed(const QString& text) {
  if (!interlinearTab()) {
    line_->setText(text);
    return;
  }
  // Unlike appendLetter, this replaces the cell's text.
  if (QTableWidgetItem* cell = grid_->currentItem(); cell && cell->column() > 0) cell->setText(text);
}

void SearchDialog::setSwitch(bool offered, const QString& caption) {
  // The offer is remembered so that tabChanged can show the button when the user turns to the
  // grid.
  switchOffered_ = offered;
  switch_->setText(caption);
  switch_->setVisible(offered && interlinearTab());
}

void SearchDialog::tabChanged() {
  const bool interlinear = interlinearTab();
  cview_->setVisible(interlinear);
  switch_->setVisible(interlinear && switchOffered_);
  // The assist button is hidden on the translation page; on the grid, placeAssist decides.
  if (!interlinear) assist_->hide();
  placeAssist();
  showAlphabet();
}

// "&Assist" floats beside the current cell of a row that has an assistant.
void SearchDialog::setAssistRows(std::vector<bool> served) {
  assistRows_ = std::move(served);
  placeAssist();
}

void SearchDialog::placeAssist() {
  const int row = grid_->currentRow();
  // The button is offered only on the grid tab, for a current row that assistRows_ marks; rows
  // past its end count as unmarked.
  const bool offered = interlinearTab() && row >= 0 && std::size_t(row) < assistRows_.size() && assistRows_[std::size_t(row)];
  assist_->setVisible(offered);
  if (!offered) return;
  // The button is placed at the top right of the current cell, or of column 1 when the current
  // column is the title or none. Viewport coordinates are mapped to the dialog's because the
  // button is the dialog's child.
  const QRect cell = grid_->visualRect(grid_->model()->index(row, std::max(1, grid_->currentColumn())));
  const QPoint at = grid_->viewport()->mapTo(this, cell.topRight());
  assist_->move(at.x() + 2, at.y());
  // Raised so that the grid does not cover it.
  assist_->raise();
}

void SearchDialog::showHistory() {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(16);
  // The history always shows in 16-pixel Arial, whatever the grid's fonts are.
  historyPopup_->showBelow(line_, history_, f);
}

// Delete empties the selected cells; while a cell is edited its editor takes the key instead.
bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
    for (QTableWidgetItem* cell : grid_->selectedItems())
      if (cell->flags() & Qt::ItemIsEditable) cell->setText(QString());
    // Delete is consumed even when no selected cell is editable, so the grid never sees it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void SearchDialog::keyPressEvent(QKeyEvent* e) {
  // F1 asks for the search help page.
  if (e->key() == Qt::Key_F1) {
    emit helpRequested(QStringLiteral("search.html"));
    return;
  }
  // On the grid, Return and Enter search; on the translation page they fall through, and the query
  // line's own returnPressed searches.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && interlinearTab()) {
    emit searchRequested();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace kov
