/*
 * Shows a small always-on-top tool window listing mouse and key gestures with the actions they
 * trigger for the view under the mouse. Views register a provider with watch. While the panel is
 * visible a 200 ms timer runs poll, which finds the watched view containing the widget under the
 * cursor and asks its provider for rows. setRows repaints only when the rows differ, and
 * paintEvent turns each row's two numbers into text through the kGestures and kActions tables.
 * interlinearAssistantRows builds the rows for one view from those table indices.
 */
#include "ui/widgets/AssistantPanel.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>

namespace kov {

namespace {

const std::array<const char*, 16> kGestures = {
    "",       "L Click",  "L Dbl Click", "L Select", "R Click", "Drag",    "SpaceBar",  "Shift",
    "pageUp", "pageDown", "UP",          "DOWN",     "/",       "Shft UP", "Shft DOWN", "1,2,3..."};

const std::array<const char*, 39> kActions = {"",
                                              "Move Splitter",
                                              "Line to Top",
                                              "Copy verse to memo.",
                                              "Chose translation or note.",
                                              "Edit Note.",
                                              "Chose translation or note.",
                                              "Scroll note.",
                                              "View Bookmarks",
                                              "Select Sublininear",
                                              "StrongNotes",
                                              "Search",
                                              "Search+",
                                              "WordList",
                                              "CView",
                                              "Sublinear# Search",
                                              "Sublinear Edit",
                                              "Show SubList",
                                              "Find Edit",
                                              "Interlinear PopupMenu",
                                              "SubTxt PopupMenu",
                                              "",
                                              "Reset Layout Mode",
                                              "Keyboard Mode Toggle",
                                              "Page Back",
                                              "Next Page",
                                              "Verse Back",
                                              "Next verse",
                                              "Chapter Back",
                                              "Next Chapter",
                                              "Goto Passage",
                                              "Verse List",
                                              "Show Verse",
                                              "Goto Passage",
                                              "SubList PopupMenu",
                                              "Preset #",
                                              "Sort Colomn",
                                              "rows to Search",
                                              "CView PopupMenu"};

}  // namespace

// Index 0 and anything outside the table give an empty string, so unset rows draw no text.
QString AssistantPanel::gestureText(int number) {
  return number > 0 && number < int(kGestures.size()) ? QString::fromLatin1(kGestures[std::size_t(number)])
                                                      : QString();
}

QString AssistantPanel::actionText(int number) {
  return number > 0 && number < int(kActions.size()) ? QString::fromLatin1(kActions[std::size_t(number)])
                                                     : QString();
}

// The height holds kVisibleRows rows of kRowHeight; the timer is only configured here and starts
// in showEvent.
AssistantPanel::AssistantPanel(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FrmHelp"));
  setWindowTitle(tr("Assistant"));
  setFont(QFont(QStringLiteral("Arial"), 8));
  resize(220, kVisibleRows * kRowHeight);
  timer_.setInterval(200);
  connect(&timer_, &QTimer::timeout, this, &AssistantPanel::poll);
}

// A view already watched gets its provider replaced, so each view stays in views_ once and poll
// asks it once.
void AssistantPanel::watch(QWidget* view, Provider rows) {
  for (auto& [watched, provider] : views_)
    if (watched == view) {
      provider = std::move(rows);
      return;
    }
  views_.emplace_back(view, std::move(rows));
}

void AssistantPanel::setRows(const Rows& rows) {
  // The poll runs five times a second: repaint only when the rows change.
  if (rows == rows_) return;
  rows_ = rows;
  update();
}

// Walks up the parent chain from the widget under the cursor, so a child of a watched view counts
// as that view. Views are checked in the order they were watched, the first match wins, and no
// match clears the rows.
void AssistantPanel::poll() {
  QWidget* under = QApplication::widgetAt(QCursor::pos());
  for (auto& [view, provider] : views_)
    for (QWidget* w = under; w; w = w->parentWidget())
      if (w == view) return setRows(provider());
  setRows(Rows{});
}

void AssistantPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xFF, 0xFF, 0xE0));
  p.setFont(font());
  int y = 0;
  for (const Row& r : rows_) {
    // Rows of {0, 0} are skipped without advancing y, so the rows after them close up; an empty
    // Rows{} paints only the background.
    if (r.first == 0 && r.second == 0) continue;
    const QRect line(0, y, width(), kRowHeight);
    p.setPen(Qt::black);
    p.drawText(line.adjusted(5, 0, 0, 0), Qt::AlignVCenter, gestureText(r.first));
    p.setPen(QColor(0, 0x80, 0));
    // Gesture text starts 5 pixels in and action text 70 pixels in, giving two columns on each
    // line.
    p.drawText(line.adjusted(70, 0, 0, 0), Qt::AlignVCenter, actionText(r.second));
    y += kRowHeight;
  }
}

void AssistantPanel::keyPressEvent(QKeyEvent* e) {
  // F1 is passed out as helpRequested instead of to QWidget; every other key goes to the base
  // class.
  if (e->key() == Qt::Key_F1) {
    emit helpRequested();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Polling happens only while the panel is visible; hideEvent stops the timer again.
void AssistantPanel::showEvent(QShowEvent*) { timer_.start(); }
void AssistantPanel::hideEvent(QHideEvent*) { timer_.stop(); }

// Each pair is {gesture index, action index}; {6, 22} shows "SpaceBar" with "Reset Layout Mode".
// Rows are filled from the front, ten with overColumn and nine without it. Any later entries stay
// {0, 0}, which paintEvent skips.
AssistantPanel::Rows interlinearAssistantRows(bool overColumn) {
  AssistantPanel::Rows rows{};
  std::size_t i = 0;
  if (overColumn) rows[i++] = {4, 4};  // R Click: choose translation or note
  rows[i++] = {5, 1};                  // Drag: move the division
  rows[i++] = {6, 22};                 // SpaceBar
  rows[i++] = {8, 24};
  rows[i++] = {9, 25};
  rows[i++] = {10, 26};
  rows[i++] = {11, 27};
  rows[i++] = {12, 23};
  rows[i++] = {13, 28};
  rows[i++] = {14, 29};
  return rows;
}

}  // namespace kov
