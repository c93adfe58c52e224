#pragma once
#include <QWidget>

class QTextBrowser;
class QLabel;

namespace kov {

// The help pages: HTML files of the program's help folder, with their links followed inside the
// window and outside links handed to the desktop.
class HelpBrowser : public QWidget {
  Q_OBJECT
 public:
  explicit HelpBrowser(QWidget* parent = nullptr);
  void openPage(const QString& file);
  QString currentPage() const;
  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

}  // namespace kov
