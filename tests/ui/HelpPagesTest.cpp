// The help pages of the source tree against the program: every command the menus offer is named
// in them, and the help window is named after the page it shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <memory>

#include "support/InterlinearFixtures.h"
#include "support/RefsFixtures.h"
#include "support/StartedProgram.h"
#include "ui/app/MainWindow.h"
#include "ui/widgets/HelpBrowser.h"

namespace kov {
namespace {

QString helpFolder() { return testing::sourceRoot() + QStringLiteral("/data/help/"); }

QStringList helpPages() {
  QStringList pages;
  QDirIterator it(helpFolder(), {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) pages << it.next();
  return pages;
}

// The text of every help page as the help window shows it, blanks simplified.
QStringList helpTexts() {
  QStringList texts;
  for (const QString& page : helpPages()) {
    QFile f(page);
    if (!f.open(QIODevice::ReadOnly)) continue;
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    texts << doc.toPlainText().simplified();
  }
  return texts;
}

// A caption as the help names it: without '&' and without the keys some captions carry after a
// tab or a wide gap ("Zoom In     Ctrl +").
QString plainCaption(QString caption) {
  caption.remove(QLatin1Char('&'));
  return caption.trimmed().split(QRegularExpression(QStringLiteral("\\t|\\s{2,}"))).first().trimmed();
}

// Items made from data: presets, variant readings, sublinear lines, the styles of the Theme menu
// and the division percentages.
bool madeFromData(const QAction* a) {
  const QString name = a->objectName();
  for (const char* prefix : {"preset_", "variant", "sublinear", "theme_", "Act_Arrange"})
    if (name.startsWith(QLatin1String(prefix))) return true;
  return false;
}

void collectCaptions(const QList<QAction*>& actions, QStringList* captions) {
  for (const QAction* a : actions) {
    if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || madeFromData(a)) continue;
    captions->append(plainCaption(a->text()));
    if (const QMenu* submenu = a->menu()) collectCaptions(submenu->actions(), captions);
  }
}

// Whether some text names the caption as a whole: "OT" is not found inside "NOT".
bool named(const QStringList& texts, const QString& caption) {
  const QRegularExpression whole(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(caption) +
                                 QStringLiteral("(?!\\w)"));
  return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(whole); });
}

TEST(HelpPagesTest, EveryEnabledMenuCommandIsNamedInTheHelp) {
  const QStringList texts = helpTexts();
  ASSERT_GE(texts.size(), 7) << "no help pages under " << helpFolder().toStdString();

  test::InterlinearSpec desc;
  desc.text = "#LUC 1: logos {v1} kai {v2} theos {e} 2: logos 3: kai";
  desc.variants = {{QStringLiteral("K"), QStringLiteral("ketiv"), {}},
                   {QStringLiteral("Q"), QStringLiteral("qere"), {}}};
  desc.sublinears.push_back(test::sublinear(QStringLiteral("gloss.wl"), {{"logos", {"word"}}, {"kai", {"and"}}}));
  const auto fx = test::buildInterlinear(desc);
  const QString prg = fx->dir.path() + QStringLiteral("/");
  test::writeFactory(prg);
  test::StartedProgram program(prg);
  ASSERT_TRUE(program.started) << program.messages.join(QLatin1Char('\n')).toStdString();

  QStringList captions;
  collectCaptions(program.window()->menuBar()->actions(), &captions);
  // The walk reaches the bar, the submenus and the items inside them.
  for (const char* sample : {"OT", "Search", "Export", "Interlinear as .PNG image", "Theme", "Zoom In"})
    EXPECT_TRUE(captions.contains(QLatin1String(sample))) << sample;

  QStringList missing;
  for (const QString& caption : captions)
    if (!named(texts, caption)) missing << caption;
  EXPECT_TRUE(missing.isEmpty()) << "not named in any help page: " << missing.join(QStringLiteral(" | ")).toStdString();
}

// The point at the middle of the first link to href in the page shown.
QPoint linkPoint(QTextBrowser* browser, const QString& href) {
  for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().anchorHref() == href) {
        QTextCursor c(browser->document());
        c.setPosition(it.fragment().position() + 1);
        return browser->cursorRect(c).center();
      }
  return {-1, -1};
}

QPushButton* button(const HelpBrowser& help, const char* caption) {
  for (QPushButton* b : help.findChildren<QPushButton*>())
    if (b->text() == QLatin1String(caption)) return b;
  return nullptr;
}

TEST(HelpPagesTest, TheWindowIsNamedAfterThePageShown) {
  EXPECT_EQ(HelpBrowser::titleFor(QStringLiteral("Searching")), QStringLiteral("KOV Help: Searching"));
  EXPECT_EQ(HelpBrowser::titleFor(QStringLiteral("KOV Help: Searching")), QStringLiteral("KOV Help: Searching"));
  EXPECT_EQ(HelpBrowser::titleFor(QStringLiteral("  ")), QStringLiteral("KOV Help"));

  // Every page has a title of its own, and the window names the help once.
  HelpBrowser each;
  for (const QString& page : helpPages()) {
    each.openPage(page);
    const QString title = each.windowTitle();
    EXPECT_TRUE(title.startsWith(QStringLiteral("KOV Help: ")) && title.count(QStringLiteral("KOV Help")) == 1)
        << page.toStdString() << ": " << title.toStdString();
  }

  // Opened on the main window's page, as F1 does; a link, Back, Forward and Contents follow.
  HelpBrowser help(helpFolder() + QStringLiteral("index.html"));
  help.openPage(helpFolder() + QStringLiteral("main.html"));
  help.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
  EXPECT_EQ(help.windowTitle(), QStringLiteral("KOV Help: The main window"));
  const QPoint link = linkPoint(help.browser(), QStringLiteral("search.html"));
  ASSERT_GE(link.x(), 0);
  QTest::mouseClick(help.browser()->viewport(), Qt::LeftButton, {}, link);
  EXPECT_TRUE(help.currentPage().endsWith(QStringLiteral("search.html")));
  EXPECT_EQ(help.windowTitle(), QStringLiteral("KOV Help: Searching"));
  QTest::mouseClick(button(help, "Back"), Qt::LeftButton);
  EXPECT_EQ(help.windowTitle(), QStringLiteral("KOV Help: The main window"));
  QTest::mouseClick(button(help, "Forward"), Qt::LeftButton);
  EXPECT_EQ(help.windowTitle(), QStringLiteral("KOV Help: Searching"));
  QTest::mouseClick(button(help, "Contents"), Qt::LeftButton);
  EXPECT_TRUE(help.currentPage().endsWith(QStringLiteral("help/index.html")));
  EXPECT_EQ(help.windowTitle(), QStringLiteral("KOV Help: Contents"));
}

}  // namespace
}  // namespace kov
