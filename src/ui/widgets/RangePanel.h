#pragma once
#include <QGroupBox>

#include <array>

#include "db/VerseRef.h"

class QLabel;

namespace kov {

// The start and end of a search range, each shown in a sunken text; one of the two is active
// (white) and takes the next reference given. Clicking a text makes it active and asks for a
// reference.
class RangePanel : public QGroupBox {
  Q_OBJECT
 public:
  enum End { Start = 0, Finish = 1 };

  explicit RangePanel(QWidget* parent = nullptr);

  // Fills the active text and makes the other one active.
  void setRangeRef(const VerseRef& ref);
  void setRef(End end, const VerseRef& ref);
  const VerseRef& ref(End end) const { return refs_[end]; }
  End active() const { return active_; }
  void setActive(End end);

  // Both ends are set (whether the text has them is its owner's question).
  bool rangeValid() const { return !refs_[Start].bookCode.empty() && !refs_[Finish].bookCode.empty(); }

  // " GEN 1 : 1": a blank, the abbreviation, the chapter and the verse.
  static QString refText(const VerseRef& ref);

 signals:
  void staticTextMouseDown(RangePanel::End end);
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showState();
  void layOut();
  void setFontName(const QString& name);

  std::array<VerseRef, 2> refs_{};
  std::array<QLabel*, 2> texts_{};
  std::array<QLabel*, 2> captions_{};
  End active_ = Start;
};

}  // namespace kov
