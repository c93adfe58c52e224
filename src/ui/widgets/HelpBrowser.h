#pragma once
#include <QWidget>

class QTextBrowser;

namespace kov {

// The help pages: HTML files of the program's help folder, with their links followed inside the
// window and outside links handed to the desktop. The window is named after the page shown.
class HelpBrowser : public QWidget {
  Q_OBJECT
 public:
  // contentsPage is the file the Contents button opens; without one it returns to the first page
  // shown.
  explicit HelpBrowser(const QString& contentsPage = {}, QWidget* parent = nullptr);
  void openPage(const QString& file);
  QString currentPage() const;
  QTextBrowser* browser() const { return browser_; }

  // The window's title for a page titled so: "KOV Help" in front once ("KOV Help: Searching"),
  // "KOV Help" alone for a page without a title.
  static QString titleFor(const QString& pageTitle);

 private:
  void showTitle();

  QTextBrowser* browser_;
};

}  // namespace kov
