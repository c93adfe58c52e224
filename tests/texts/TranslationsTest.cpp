#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/TranslationFixtures.h"
#include "texts/TranslationCheckMemory.h"
#include "texts/Translations.h"

namespace kov {
namespace {

TEST(Translations, FindsAtMostTenAndOpensEach) {
  QTemporaryDir prg;
  const QString base = prg.path() + QStringLiteral("/");
  // Eleven folders: only the first ten in listing order count.
  for (int i = 0; i < 11; ++i) QDir().mkpath(base + QStringLiteral("T%1.t").arg(i, 2, 10, QLatin1Char('0')));
  QDir().mkpath(base + QStringLiteral("notes.N"));
  const QStringList found = Translations::find(base);
  ASSERT_EQ(found.size(), 10);
  EXPECT_EQ(found.first(), QStringLiteral("T00"));
  EXPECT_EQ(found.last(), QStringLiteral("T09"));

  QTemporaryDir two;
  const QString b2 = two.path() + QStringLiteral("/");
  testing::writeTranslation(b2 + QStringLiteral("AV.t/"), QStringLiteral("AV"),
                            {testing::wordsVerse("GEN", 1, 1, {"In", "the", "beginning"})});
  QDir().mkpath(b2 + QStringLiteral("Empty.t"));  // no files at all
  Translations t;
  const QStringList log = t.open(b2);
  ASSERT_EQ(t.count(), 2);
  EXPECT_TRUE(t.initialized(1));
  EXPECT_FALSE(t.initialized(2));
  EXPECT_TRUE(log.contains(QStringLiteral("AV initialized.")));
  EXPECT_TRUE(log.contains(QStringLiteral("init calcpos error: 2")));
  EXPECT_EQ(t.reader(1).curRef.bookCode, "GEN");  // the reader starts at the first book
  EXPECT_EQ(t.reader(1).dir(), b2 + QStringLiteral("AV.t/"));
  EXPECT_TRUE(Translations::find(prg.path() + QStringLiteral("/nothing")).isEmpty());
}

}  // namespace
}  // namespace kov

namespace kov {
namespace {

// A translation found whole is remembered by its files' sizes and times; a file that changes
// since (here the code stream cut short) is checked again and the translation left out.
TEST(Translations, AnUnchangedTranslationIsRememberedAndAChangedOneCheckedAgain) {
  QTemporaryDir prg;
  const QString base = prg.path() + QStringLiteral("/");
  testing::writeTranslation(base + QStringLiteral("AV.t/"), QStringLiteral("AV"),
                            {testing::wordsVerse("GEN", 1, 1, {"In", "the", "beginning"}),
                             testing::wordsVerse("GEN", 1, 2, {"And", "the", "earth"})});
  QTemporaryDir config;
  TranslationCheckMemory memory(config.path() + QStringLiteral("/checks.ini"));
  const QString folder = base + QStringLiteral("AV.t/");
  {
    Translations t;
    t.setCheckMemory(&memory);
    t.open(base);
    ASSERT_TRUE(t.initialized(1));
  }
  EXPECT_TRUE(memory.passed(folder, TranslationCheckMemory::stampOf(folder)));
  {
    Translations t;
    t.setCheckMemory(&memory);
    t.open(base);
    EXPECT_TRUE(t.initialized(1));
  }
  // The code stream loses its last bytes: the stamp no longer matches and the check finds it.
  QFile stream(folder + QStringLiteral("AV.GD"));
  ASSERT_TRUE(stream.open(QIODevice::ReadWrite));
  ASSERT_TRUE(stream.resize(stream.size() - 3));
  stream.close();
  EXPECT_FALSE(memory.passed(folder, TranslationCheckMemory::stampOf(folder)));
  Translations t;
  t.setCheckMemory(&memory);
  t.open(base);
  EXPECT_FALSE(t.initialized(1));
  EXPECT_FALSE(t.failure(1).isEmpty());
}

}  // namespace
}  // namespace kov
