/*
 * Keeps the queries run in the search dialog, newest first, and shows them as a pop-up list under
 * the query line. add puts a query on top, load and stored turn the list to and from settings
 * strings of the form tag, name, "@", query. showBelow copies the entries into the popup, whose
 * delegate paints each row from that copy. A release of Enter, Return or the mouse button emits
 * the current entry and hides the list.
 */
#include "ui/search/SearchHistory.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace kov {

void SearchHistory::add(const QString& name, const QString& query) {
  // Both parts are cut before the duplicate test, so a long query matches the cut copy already
  // listed.
  SearchHistoryEntry e{QStringLiteral("trn"), name.left(kMaxName), query.left(kMaxQuery)};
  if (std::find_if(entries_.begin(), entries_.end(), [&](const SearchHistoryEntry& x) {
        return x.name == e.name && x.query == e.query;
      }) != entries_.end())
    return;
  // The list itself is not capped here; only stored() limits what is saved.
  entries_.insert(entries_.begin(), std::move(e));
}

void SearchHistory::load(const QStringList& stored) {
  entries_.clear();
  for (const QString& value : stored) {
    const qsizetype at = value.indexOf(QLatin1Char('@'));
    if (at < 0) continue;
    // The first three characters are the tag and the name runs up to the first "@": "trnKJV@love"
    // gives tag "trn", name "KJV", query "love".
    entries_.push_back({value.left(3), value.mid(3, at - 3), value.mid(at + 1, kMaxQuery)});
  }
}

QStringList SearchHistory::stored() const {
  QStringList out;
  for (std::size_t i = 0; i < entries_.size() && i < std::size_t(kStored); ++i)
    out << entries_[i].tag + entries_[i].name + QLatin1Char('@') + entries_[i].query;
  return out;
}

namespace {

// The name at 5 pixels in the interface font, the query at 50 pixels in the translation font.
class HistoryItemDelegate : public QStyledItemDelegate {
 public:
  // Holds a reference to the popup's own copy of the entries, so the rows it paints stay valid
  // while the history changes.
  HistoryItemDelegate(const std::vector<SearchHistoryEntry>& entries, const QFont& queryFont, QObject* parent)
      : QStyledItemDelegate(parent), entries_(entries), queryFont_(queryFont) {}
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
    const auto row = std::size_t(index.row());
    // The list widget can hold rows the copy does not; those are left unpainted.
    if (row >= entries_.size()) return;
    const bool selected = o.state & QStyle::State_Selected;
    p->fillRect(o.rect, selected ? o.palette.highlight() : QBrush(Qt::white));
    p->setPen(selected ? Qt::white : Qt::black);
    QFont nameFont = o.font;
    nameFont.setPixelSize(13);
    p->setFont(nameFont);
    p->drawText(o.rect.adjusted(5, 0, 0, 0), Qt::AlignVCenter, entries_[row].name);
    p->setFont(queryFont_);
    p->drawText(o.rect.adjusted(50, 0, 0, 0), Qt::AlignVCenter, entries_[row].query);
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {200, QFontMetrics(queryFont_).height() + 4};
  }

 private:
  const std::vector<SearchHistoryEntry>& entries_;
  QFont queryFont_;
};

}  // namespace

SearchHistoryPopup::SearchHistoryPopup(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("LBtrnHistory"));
  setWindowFlags(Qt::Popup);
}

void SearchHistoryPopup::showBelow(QWidget* anchor, const SearchHistory& history, const QFont& queryFont) {
  // The copy goes into the member the new delegate refers to, so it must be made before the
  // delegate reads it.
  shown_ = history.entries();
  clear();
  // The previous delegate refers to the same member; it is deleted so that each showing does not
  // add one more.
  delete itemDelegate();
  setItemDelegate(new HistoryItemDelegate(shown_, queryFont, this));
  for (const SearchHistoryEntry& e : shown_) addItem(e.name + QLatin1Char(' ') + e.query);
  if (count() > 0) setCurrentRow(0);
  // At most ten rows tall: with a query font 16 pixels high each row takes 20, so twelve entries
  // give 10 * 20 + 4 = 204.
  resize(std::max(anchor->width(), 300), std::min(count(), 10) * (QFontMetrics(queryFont).height() + 4) + 4);
  move(anchor->mapToGlobal(QPoint(0, anchor->height())));
  show();
  setFocus();
}

void SearchHistoryPopup::choose() {
  const int row = currentRow();
  if (row >= 0 && std::size_t(row) < shown_.size()) emit chosen(shown_[std::size_t(row)]);
  hide();
}

void SearchHistoryPopup::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) choose();
  if (e->key() == Qt::Key_Escape) hide();
}

void SearchHistoryPopup::mouseReleaseEvent(QMouseEvent* e) {
  // The base class runs first so the clicked row is current when choose() reads it.
  QListWidget::mouseReleaseEvent(e);
  choose();
}

}  // namespace kov
