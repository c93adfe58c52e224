#include "ui/widgets/HelpBrowser.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kov {

HelpBrowser::HelpBrowser(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("KOV Help"));
  resize(760, 640);
  browser_ = new QTextBrowser(this);
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(true);
  auto* back = new QPushButton(QStringLiteral("Back"), this);
  auto* forward = new QPushButton(QStringLiteral("Forward"), this);
  auto* home = new QPushButton(QStringLiteral("Contents"), this);
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(home, &QPushButton::clicked, browser_, &QTextBrowser::home);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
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
  setWindowTitle(QStringLiteral("KOV Help - ") + browser_->documentTitle());
}

QString HelpBrowser::currentPage() const { return browser_->source().toLocalFile(); }

}  // namespace kov
