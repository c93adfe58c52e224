/*
 * Tests the language notice dialog against settings kept in a temporary folder. It checks the
 * title, and that the text is the dialog's lines joined by newlines. It checks that Help emits the
 * dialog's help topic, and that OK accepts the dialog and stores the checkbox as the skip value.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include "core/Settings.h"
#include "ui/app/LanguageNoticeDialog.h"

namespace kov {
namespace {

TEST(UiLanguageNoticeDialog, OkStoresTheChoiceToSkipItAndHelpAsksForItsPage) {
  // Each pass builds a new folder and a new Settings object, so the choice stored in one pass
  // cannot reach the other.
  for (bool skip : {false, true}) {
    QTemporaryDir dir;
    SettingsPaths paths;
    paths.registryRoot = dir.path();
    Settings settings(paths);
    LanguageNoticeDialog notice(settings);
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("Information"));
    EXPECT_EQ(notice.findChild<QTextEdit*>()->toPlainText(),
              LanguageNoticeDialog::lines().join(QLatin1Char('\n')));
    QPushButton *help = nullptr, *ok = nullptr;
    for (QPushButton* b : notice.findChildren<QPushButton*>()) {
      if (b->text() == QStringLiteral("Help Instructions")) help = b;
      if (b->text() == QStringLiteral("OK")) ok = b;
    }
    ASSERT_TRUE(help && ok);
    QString topic;
    QObject::connect(&notice, &LanguageNoticeDialog::helpRequested, [&](const QString& t) { topic = t; });
    help->click();
    EXPECT_EQ(topic, LanguageNoticeDialog::helpTopic());

    QCheckBox* box = notice.findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Do not show this message next time."));
    box->setChecked(skip);
    // The dialog is shown first, so a hidden dialog after OK shows that the click closed it.
    notice.show();
    ok->click();
    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(notice.result(), QDialog::Accepted);
    // A checked box is stored as 1 and an unchecked one as -1. The skip value is printed so that a
    // failure names its pass.
    EXPECT_EQ(settings.readSkipLngMsg(), skip ? 1 : -1) << skip;
  }
}

}  // namespace
}  // namespace kov
