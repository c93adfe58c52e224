#pragma once
#include <QListWidget>
#include <QString>
#include <QStringList>

#include <vector>

namespace kov {

// One query run in the search dialog: what was searched (a translation or a word list) and
// the query text.
struct SearchHistoryEntry {
  QString tag = QStringLiteral("trn");
  QString name;
  QString query;
  bool operator==(const SearchHistoryEntry&) const = default;
};

// The queries run, newest first, as the settings store keeps them ("trn" + name + "@" + query).
class SearchHistory {
 public:
  static constexpr int kStored = 10;
  static constexpr int kMaxName = 50;
  static constexpr int kMaxQuery = 255;

  // Puts the query on top unless the same name and query are listed already.
  void add(const QString& name, const QString& query);
  const std::vector<SearchHistoryEntry>& entries() const { return entries_; }

  // Reads stored values; a value without "@" is skipped.
  void load(const QStringList& stored);
  // The first 10 entries as stored values.
  QStringList stored() const;

 private:
  std::vector<SearchHistoryEntry> entries_;
};

// The pop-up list of the history under the search dialog's query line: a click or a key
// release chooses the selected entry; losing the focus hides it.
class SearchHistoryPopup : public QListWidget {
  Q_OBJECT
 public:
  explicit SearchHistoryPopup(QWidget* parent = nullptr);
  void showBelow(QWidget* anchor, const SearchHistory& history, const QFont& queryFont);

 signals:
  void chosen(const kov::SearchHistoryEntry& entry);

 protected:
  void keyReleaseEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void choose();
  std::vector<SearchHistoryEntry> shown_;
};

}  // namespace kov
