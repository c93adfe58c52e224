#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/Manifest.h"
#include "db/StreamLimits.h"
#include "support/TranslationFixtures.h"
#include "texts/TranslationCheck.h"
#include "texts/Translations.h"

namespace kov {
namespace {

// Replaces the bytes of a file of translation TST with what `change` makes of them.
void damage(const QString& path, const std::function<void(QByteArray&)>& change) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
  QByteArray bytes = f.readAll();
  change(bytes);
  f.resize(0);
  f.seek(0);
  f.write(bytes);
}

void putLE16(QByteArray& b, qsizetype at, std::uint16_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}

// Every file of a sound translation fits; each damage is named by the file it is in, and the
// translation is then left out with its stream closed.
TEST(TranslationCheck, SoundFilesPassAndEachDamageIsNamed) {
  const auto verses = testing::versesOf(testing::sampleTranslation(450));
  struct Case {
    const char* ext;
    std::function<void(QByteArray&)> change;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"", [](QByteArray&) {}, nullptr},
      {".GD", [](QByteArray& b) { b.clear(); }, "TST.GD holds no verses"},
      {".GD", [](QByteArray& b) { b.truncate(b.size() / 2); },
       "TST.GD does not end with the closing verse marker"},
      {".GD", [](QByteArray& b) { b.chop(1); }, "not a whole number of 2-byte records"},
      // Longer than any index can reach: not scanned.
      {".GD", [](QByteArray& b) { b.resize(2 * 10001000, '\0'); },
       "TST.GD holds 10001000 records, at most 10000000"},
      // A word code in the middle of the text, turned into one beyond the word table.
      {".GD", [](QByteArray& b) { putLE16(b, 8, 60000); }, "1 codes name no word"},
      // A verse marker turned into a word: its chapter counts one verse less.
      {".GD", [](QByteArray& b) { putLE16(b, 2, 1); },
       "TST.gdi: GEN 1 starts at 1, where the stream has no verse"},
      {".gdi", [](QByteArray& b) { b.clear(); }, "TST.gdi holds no chapters, the stream holds 450 verses"},
      {".gdi", [](QByteArray& b) { b[2] = char(b[2] + 1); }, "GEN 1 has 21 verses, the stream 20"},
      {".gdi", [](QByteArray& b) { b[0] = 9; }, "chapter record 0 names book 9, the book table has 3"},
      {".gdi", [](QByteArray& b) { b[1] = 30; }, "GEN 30 is not a chapter of the book table"},
      {".WI1", [](QByteArray& b) { b.clear(); }, "TST.WI1 holds no words"},
      {".WI1", [](QByteArray& b) { b[1] = char(b[1] + 1); }, "the word lengths add up to"},
      {".WI2", [](QByteArray& b) { b.chop(4); }, "checkpoints,"},
      {".WI2", [](QByteArray& b) { b.chop(1); }, "not a whole number of 4-byte checkpoints"},
      {".WI2", [](QByteArray& b) { b[4] = char(b[4] + 1); }, "TST.WI2: checkpoint 1 says"},
      {".wgp", [](QByteArray& b) { b.truncate(b.size() / 2); }, "TST.wgp holds"},
  };
  // With the writer's manifest every change is named as one; without it (a translation another
  // tool made) the checks of the files' structure name what they find.
  for (const bool manifest : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.ext) + " " + (c.expected ? c.expected : "sound") +
                   (manifest ? ", manifest" : ""));
      QTemporaryDir prg;
      const QString dir = prg.path() + QStringLiteral("/TST.t/");
      testing::writeTranslation(dir, QStringLiteral("TST"), verses);
      if (!manifest) {
        ASSERT_TRUE(QFile::remove(dir + Manifest::kFileName));
      }
      if (*c.ext) damage(dir + QStringLiteral("TST") + QString::fromLatin1(c.ext), c.change);
      const QString expected = !c.expected ? QString()
                               : manifest  ? QStringLiteral("TST%1 - changed since it was written").arg(c.ext)
                                           : QString::fromLatin1(c.expected);
      Translations t;
      const QStringList log = t.open(prg.path());
      ASSERT_EQ(t.count(), 1);
      if (!c.expected) {
        EXPECT_TRUE(t.initialized(1)) << t.failure(1).toStdString();
        EXPECT_TRUE(t.reader(1).isOpen());
        EXPECT_EQ(log, QStringList{QStringLiteral("TST initialized.")});
        continue;
      }
      EXPECT_FALSE(t.initialized(1));
      EXPECT_FALSE(t.reader(1).isOpen());
      EXPECT_TRUE(t.failure(1).startsWith(QStringLiteral("TST could not be opened: ")))
          << t.failure(1).toStdString();
      EXPECT_TRUE(t.failure(1).contains(expected)) << t.failure(1).toStdString();
      EXPECT_EQ(t.failures(), QStringList{t.failure(1)});
      EXPECT_TRUE(log.contains(t.failure(1)));
      EXPECT_FALSE(log.contains(QStringLiteral("TST initialized.")));
    }
  // The overlong stream did not size the hit maps after itself.
  EXPECT_LE(maxStreamPos(), ReferencePositions::kSentinelPosition);
}

TEST(TranslationCheck, ManyDamagedChaptersAreSummed) {
  QTemporaryDir prg;
  const QString dir = prg.path() + QStringLiteral("/TST.t/");
  testing::writeTranslation(dir, QStringLiteral("TST"), testing::versesOf(testing::sampleTranslation(200)));
  ASSERT_TRUE(QFile::remove(dir + Manifest::kFileName));  // the structure alone is checked
  // Every chapter record one verse longer than its chapter.
  damage(dir + QStringLiteral("TST.gdi"), [](QByteArray& b) {
    for (qsizetype r = 0; r + 7 <= b.size(); r += 7) b[r + 2] = char(b[r + 2] + 1);
  });
  ReferencePositions index;
  index.setDir(dir);
  index.setName(QStringLiteral("TST"));
  ASSERT_EQ(index.init(), 0);
  TranslationReader reader;
  reader.setDir(dir);
  reader.setName(QStringLiteral("TST"));
  ASSERT_TRUE(reader.init());
  const QStringList problems = translationProblems(reader, index);
  ASSERT_EQ(problems.size(), 4) << problems.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(problems.last(), QStringLiteral("TST.gdi: and 7 more chapter records like these"));
}

}  // namespace
}  // namespace kov
