#pragma once
#include <QObject>
#include <QTimer>

#include "core/PanelStack.h"
#include "ui/app/MainWindow.h"

namespace kov {

class InterlinearView;
class SearchResultsPanel;
class Settings;
class StackPanel;
class TranslationsWindow;

// The five stored layouts of the main window's panels and the stacking of the panels in their
// docks: the layout buttons and menu items, "S" (store), "R" (factory), each panel's minimise
// and maximise buttons, and the interlinear panel's height, which follows its window's rows.
class LayoutWindows : public QObject {
  Q_OBJECT
 public:
  struct Context {
    Settings& settings;
    MainWindow& main;
    InterlinearView* interlinear = nullptr;
    SearchResultsPanel* results = nullptr;
    TranslationsWindow* translations = nullptr;
  };
  explicit LayoutWindows(const Context& context);

  // Makes layout n (1..5) the current one and arranges the panels by its record. With
  // `lockScreen` nothing is painted until the arrangement is complete.
  void applyLayout(int n, bool lockScreen);
  // The current arrangement into the current layout's record.
  void saveLayout();
  // The current layout's factory value (overlaid by the factory settings file), applied.
  void resetLayout();
  // Restacks the dock of panel `p` after `operation`; false when the panel is in no stack.
  bool arrangePanels(MainWindow::Panel p, StackOperation operation, int value, bool lockScreen);
  // The height the interlinear panel should have in the current layout.
  int interlinearPanelHeight() const;
  // The interlinear panel takes its height again (after its window changed its rows).
  void fitInterlinearPanel();

 protected:
  // The main window's resizes: the interlinear panel fits again.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  class ScreenLock;
  void wireCommands();
  void wirePanel(StackPanel* p);
  // View > Panels: each panel shown or not, minimised, maximised.
  void buildPanelMenu();
  void showPanel(StackPanel* p, bool show);
  void showLayoutChecked(int n);
  void minimizeClicked(StackPanel* p);
  void maximizeClicked(StackPanel* p);
  void movePanel(StackPanel* p, int dockTag);
  void refreshViews();

  Context ctx_;
  bool arranging_ = false;  // the views' own requests to fit wait for the end
  QTimer fitLater_;         // many requests in one turn of the event loop fit once
};

}  // namespace kov
