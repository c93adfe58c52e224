#pragma once
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace kov {

class InterlinearText;
class ParsingDecoder;
class TextRenderer;

// Where the word information window goes: under the word, kept on the screen sideways; above
// the word when it would pass the screen's bottom; beside the word when neither fits. It never
// covers the word (`cell`, in view coordinates; `screen` in screen coordinates).
QRect placeWordInfo(const QPoint& viewOffset, const QRect& cell, const QSize& size, const QRect& screen);

// The small window that shows the decoded parsing of the word under the mouse.
class WordInfoPopup : public QWidget {
  Q_OBJECT
 public:
  static constexpr unsigned kSelectedFill = 0xEFD3C6;
  static constexpr unsigned kSelectedFrame = 0xC66931;

  WordInfoPopup(InterlinearText& db, const ParsingDecoder& parsing, TextRenderer& render,
                QWidget* parent = nullptr);

  double zoom = 1.0;
  int parsingSlot = 0;  // the slot of the parsing-code list (0: none loaded)

  void showWordInfo(int slot, int wordForm, int selection, const QPoint& offset, const QRect& cellRect);
  void hideWordInfo();
  // Starts the hide timer (the hover check found nothing).
  void startHideTimer() { hideTimer_.start(); }
  bool hideTimerRunning() const { return hideTimer_.isActive(); }
  // What the two timers do on a tick: ask for the hover check; hide when it found nothing.
  void infoTick();
  void hideTick();

  // Another program took over: the window goes with the program's own.
  void applicationStateChanged(Qt::ApplicationState state);

  const std::vector<std::string>& lines() const { return lines_; }
  int itemHeight() const { return itemHeight_; }
  int selectedLine = -1;

 signals:
  // A tick of the info timer while the parsing list holds entries: the view under the mouse
  // looks for the word there.
  void hoverCheckDue();
  // The hide timer ran out: the view hides the window unless its last check found a word.
  void hideCheckDue();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;

 private:
  int lineWidth(const std::string& line);
  void prepareFont();

  InterlinearText& db_;
  const ParsingDecoder& parsing_;
  TextRenderer& render_;
  QTimer showTimer_;
  QTimer hideTimer_;
  std::vector<std::string> lines_;
  int itemHeight_ = 12;
  QRect lastCell_;
  QPoint lastOffset_;
  double lastZoom_ = 0;
};

}  // namespace kov
