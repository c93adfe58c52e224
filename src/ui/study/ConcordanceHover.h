#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>

namespace kov {

class Concordance;
class ConcordantView;
class InterlinearText;
class ParsingDecoder;
class TextRenderer;
class WordInfoPopup;

// The decoded parsing beside a cell of the concordant view's parsing column when the mouse rests
// on it, as the interlinear window shows it beside a word.
class ConcordanceHover : public QObject {
  Q_OBJECT
 public:
  ConcordanceHover(InterlinearText& db, const ParsingDecoder& parsing, TextRenderer& render,
                   const Concordance& concordance, ConcordantView& view);
  ~ConcordanceHover() override;

  // One check with the mouse at `globalPos`: the window shows once it rested there two checks.
  void hoverAt(const QPoint& globalPos);
  WordInfoPopup& popup() const { return *info_; }

 private:
  InterlinearText& db_;
  const Concordance& concordance_;
  QPointer<ConcordantView> view_;
  std::unique_ptr<WordInfoPopup> info_;
  QPoint last_;
  bool found_ = false;
};

}  // namespace kov
