/*
 * A help window that pairs a QTextBrowser with Back, Forward and Contents buttons above it. The
 * buttons drive the browser's own history, and the browser's history signals switch the buttons on
 * and off. Every change of page, whether from a link, a button or openPage, resets the window
 * title from the page's HTML title through titleFor.
 */
#include "ui/widgets/HelpBrowser.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kov {

namespace {
// Both the bare window title and the prefix that titleFor puts before a page's own title.
constexpr QLatin1String kHelpTitle("KOV Help");
}  // namespace

HelpBrowser::HelpBrowser(const QString& contentsPage, QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(kHelpTitle);
  resize(760, 640);
  browser_ = new QTextBrowser(this);
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(true);
  auto* back = new QPushButton(tr("Back"), this);
  auto* forward = new QPushButton(tr("Forward"), this);
  auto* home = new QPushButton(tr("Contents"), this);
  // Both start disabled: the browser enables them through backwardAvailable and forwardAvailable
  // only once there is history to move through.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  // contentsPage is captured by value, so the button keeps the page given at construction.
  connect(home, &QPushButton::clicked, this, [this, contentsPage] {
    // With no contents page, home() goes back to the first source the browser was given.
    if (contentsPage.isEmpty())
      browser_->home();
    else
      browser_->setSource(QUrl::fromLocalFile(contentsPage));
  });
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  // A link followed, Back, Forward and Contents all change the page.
  connect(browser_, &QTextBrowser::sourceChanged, this, &HelpBrowser::showTitle);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back);
  buttons->addWidget(forward);
  buttons->addWidget(home);
  buttons->addStretch(1);
  auto* column = new QVBoxLayout(this);
  column->addLayout(buttons);
  column->addWidget(browser_, 1);
}

void HelpBrowser::openPage(const QString& file) {
  browser_->setSource(QUrl::fromLocalFile(file));
  // Sets the title at once from the page just loaded.
  showTitle();
}

// A page titled "  Searching\n" gives "KOV Help: Searching". A page already titled "kov help
// index" keeps its own title, because the prefix is matched ignoring case.
QString HelpBrowser::titleFor(const QString& pageTitle) {
  QString title = pageTitle.simplified();
  if (title.isEmpty()) return kHelpTitle;
  if (title.startsWith(kHelpTitle, Qt::CaseInsensitive)) return title;
  return QString(kHelpTitle) + QStringLiteral(": ") + title;
}

void HelpBrowser::showTitle() { setWindowTitle(titleFor(browser_->documentTitle())); }

// Empty when the browser shows no local file, since toLocalFile gives an empty string for other
// URLs.
QString HelpBrowser::currentPage() const { return browser_->source().toLocalFile(); }

}  // namespace kov
