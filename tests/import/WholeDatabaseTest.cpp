// The default database against its sources, word for word: every KJV verse as the program's search
// prints it against the SWORD module's own plain text, and every Greek word against the Text-Fabric
// source's form. What differs is counted by kind; only the documented presentation choices may.
#include <gtest/gtest.h>

#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <iostream>
#include <memory>

#include "kov-import/Kjv.h"
#include "texts/TranslationLinks.h"
#include "support/TestFiles.h"
#include "kov-import/Latin1.h"
#include "kov-import/TextFabric.h"
#include "support/RefsFixtures.h"

namespace kov::import {
namespace {

QString defaultDatabase() {
  QString home = qEnvironmentVariable("KOV_HOME");
  if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share/kov");
  return QDir(home + QStringLiteral("/KJV.t")).exists() ? home : QString();
}

// Every verse of a text as kov-query prints it, "BOOK c:v" -> its text (or its words joined by
// blanks), without the italic switches.
QHash<QString, QString> printedVerses(const QString& home, const QStringList& what, bool words) {
  QProcess p;
  p.start(
      QStringLiteral(KOV_QUERY),
      QStringList{QStringLiteral("--home"), home, QStringLiteral("--format"), QStringLiteral("json")} + what);
  QHash<QString, QString> verses;
  if (!p.waitForFinished(300000) || p.exitCode() != 0) {
    ADD_FAILURE() << what.join(u' ').toStdString() << ": " << p.readAllStandardError().toStdString();
    return verses;
  }
  const QJsonArray results =
      QJsonDocument::fromJson(p.readAllStandardOutput()).object()[QStringLiteral("results")].toArray();
  for (const QJsonValue& r : results) {
    QString text = r[QStringLiteral("text")].toString();
    if (words) {
      QStringList list;
      for (const QJsonValue& w : r[QStringLiteral("words")].toArray()) list << w.toString();
      text = list.join(u' ');
    }
    verses.insert(r[QStringLiteral("reference")].toString(), text.remove(QChar(25)).simplified());
  }
  return verses;
}

// The module's own plain rendering of each verse, its typographic marks as the 8-bit text holds them.
QHash<QString, QString> moduleVerses() {
  QHash<QString, QString> verses;
  sword::SWMgr mgr;
  sword::SWModule* mod = mgr.getModule("engKJV2006eb");
  if (!mod) return verses;
  std::unique_ptr<sword::VerseKey> key(static_cast<sword::VerseKey*>(mod->createKey()));
  for ((*key) = sword::TOP; !key->popError(); (*key)++) {
    if (key->getTestament() == 0 || key->getBook() == 0 || key->getChapter() == 0 || key->getVerse() == 0)
      continue;
    mod->setKey(*key);
    const QString code = usfmFromOsis(QString::fromUtf8(key->getOSISBookName()));
    const QString plain = QString::fromUtf8(mod->stripText());
    verses.insert(QStringLiteral("%1 %2:%3").arg(code).arg(key->getChapter()).arg(key->getVerse()),
                  QString::fromLatin1(latin1Text(plain).c_str()).simplified());
  }
  return verses;
}

// "ROM 16:27" -> "ROM 16:28".
QString nextVerse(const QString& ref) {
  const qsizetype colon = ref.lastIndexOf(u':');
  return ref.left(colon + 1) + QString::number(ref.mid(colon + 1).toInt() + 1);
}

TEST(WholeDatabase, KjvVersesAreTheModulesText) {
  const QString home = defaultDatabase();
  if (home.isEmpty()) GTEST_SKIP() << "no default database (scripts/test.sh builds it)";
  const QHash<QString, QString> module = moduleVerses();
  if (module.isEmpty()) GTEST_SKIP() << "the KJV module is not installed";
  const QHash<QString, QString> printed = printedVerses(
      home,
      {QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"), QStringLiteral("*")},
      false);
  EXPECT_EQ(printed.size(), module.size());
  // The module's plain rendering leaves out the titles (a Psalm's title, which the database shows at
  // the start of verse 1, Psalm 119's letter headings, and an epistle's subscription, shown after its
  // last verse), prints the stray divine-name markers of 27 verses literally ("the \\nd LORD", which
  // the builder repairs) and a divine name as spelt inside its markup.
  static const QRegularExpression strayMarker(QStringLiteral("\\\\\\+?nd\\*? ?"));
  int same = 0, titles = 0, headings = 0, subscriptions = 0, markers = 0, capitals = 0;
  QStringList differ;
  for (auto it = module.cbegin(); it != module.cend(); ++it) {
    const QString db = printed.value(it.key());
    const bool psalmTitle = it.key().startsWith(QStringLiteral("PSA ")) && db.endsWith(u' ' + *it);
    if (db == *it)
      ++same;
    else if (psalmTitle && it.key().startsWith(QStringLiteral("PSA 119:")))
      ++headings;  // its letter headings, "BETH."
    else if (psalmTitle && it.key().endsWith(QStringLiteral(":1")))
      ++titles;
    else if (db.startsWith(*it + u' ') && !module.contains(nextVerse(it.key())))
      ++subscriptions;
    else if (QString(*it).remove(strayMarker) == db)
      ++markers;
    else if (db.compare(*it, Qt::CaseInsensitive) == 0)
      ++capitals;  // a divine name in capitals as printed ("JAH", Psalm 68:4)
    else
      differ << it.key() + QStringLiteral(": \"") + db + QStringLiteral("\" / \"") + *it + u'"';
  }
  std::cout << "[          ] KJV: " << module.size() << " verses, " << same << " as the module's text; "
            << titles << " with a Psalm title, " << headings << " with a letter heading of Psalm 119, "
            << subscriptions << " with a subscription, " << markers
            << " with the module's stray divine-name markers repaired, " << capitals
            << " with a divine name in capitals; " << differ.size() << " otherwise\n";
  for (const QString& d : differ.mid(0, 10)) ADD_FAILURE() << d.toStdString();
  EXPECT_TRUE(differ.isEmpty()) << differ.size() << " verses differ";
}

TEST(WholeDatabase, GreekWordsAreTheSourcesWords) {
  const QString home = defaultDatabase();
  const QString env = qEnvironmentVariable("KOV_N1904");
  const QString tf =
      (env.isEmpty() ? kov::testing::sourceRoot() + QStringLiteral("/third_party/n1904") : env) +
      QStringLiteral("/tf/0.4.1");
  if (home.isEmpty() || !QDir(home + QStringLiteral("/interlinear/N1904")).exists())
    GTEST_SKIP() << "no default database (scripts/test.sh builds it)";
  std::vector<GreekBook> books;
  GreekRepairs repairs;
  SourceError err;
  ASSERT_TRUE(readN1904(tf, books, repairs, err)) << err.text().toStdString();
  // The source's words under the KJV numbers the database uses.
  QHash<QString, QStringList> source;
  QHash<QString, QStringList> repaired;  // the same words as the builder repairs them
  for (const GreekBook& b : books)
    for (const GreekVerse& v : b.verses) {
      const QString ref = QStringLiteral("%1 %2:%3").arg(b.code).arg(v.kjvChapter).arg(v.kjvVerse);
      for (const GreekWord& w : v.words) {
        QString full = w.unicode;
        full.remove(u' ');
        source[ref] << full.normalized(QString::NormalizationForm_C);
        repaired[ref]
            << QString(w.before + w.text + w.after).remove(u' ').normalized(QString::NormalizationForm_C);
      }
    }
  const QHash<QString, QString> printed =
      printedVerses(home,
                    {QStringLiteral("--text"), QStringLiteral("N1904"), QStringLiteral("--col"),
                     QStringLiteral("strong=*"), QStringLiteral("--variants"), QStringLiteral("all")},
                    true);
  int words = 0, same = 0, repairedWords = 0;
  QStringList differ;
  for (auto it = source.cbegin(); it != source.cend(); ++it) {
    const QStringList db = printed.value(it.key()).split(u' ', Qt::SkipEmptyParts);
    const QStringList& fixed = repaired[it.key()];
    if (db.size() != it->size()) {
      differ << QStringLiteral("%1: %2 words, the source %3").arg(it.key()).arg(db.size()).arg(it->size());
      continue;
    }
    for (qsizetype i = 0; i < db.size(); ++i) {
      ++words;
      if (db[i] == (*it)[i])
        ++same;
      else if (db[i] == fixed[i])
        ++repairedWords;  // the documented repairs: dash splits, brackets, breathings
      else
        differ << QStringLiteral("%1 word %2: %3 / %4").arg(it.key()).arg(i + 1).arg(db[i], (*it)[i]);
    }
  }
  std::cout << "[          ] N1904: " << words << " words, " << same << " as the source has them, "
            << repairedWords << " as repaired, " << differ.size() << " otherwise\n";
  for (const QString& d : differ.mid(0, 10)) ADD_FAILURE() << d.toStdString();
  EXPECT_TRUE(differ.isEmpty()) << differ.size() << " differences";
}


// The first result kov-query prints for a query, as its JSON object.
QJsonObject firstResult(const QString& home, const QStringList& what) {
  QProcess p;
  p.start(
      QStringLiteral(KOV_QUERY),
      QStringList{QStringLiteral("--home"), home, QStringLiteral("--format"), QStringLiteral("json")} + what);
  if (!p.waitForFinished(300000) || p.exitCode() != 0) {
    ADD_FAILURE() << what.join(u' ').toStdString() << ": " << p.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(p.readAllStandardOutput())
      .object()[QStringLiteral("results")]
      .toArray()
      .first()
      .toObject();
}

// The KJV's link files pair its Strong-tagged words with the original words of that number:
// Genesis 1:1 "God" is the word the search for H430 finds, and John 1:1's "Word" G3056.
TEST(WholeDatabaseTest, KjvWordsAreLinkedToTheirOriginalWords) {
  const QString home = defaultDatabase();
  if (home.isEmpty()) GTEST_SKIP() << "no default database (scripts/test.sh builds it)";
  struct Case {
    const char* mainText;
    const char* reference;
    const char* word;
    const char* strong;
    int verse;  // its index in the KJV's order, or -1 to look for it
  };
  const Case cases[] = {{"WLC", "GEN 1:1", "God", "H430", 0}, {"N1904", "JHN 1:1", "Word", "G3056", -1}};
  for (const Case& c : cases) {
    const QString main = QString::fromLatin1(c.mainText);
    if (main == QLatin1String("N1904") && !QDir(home + QStringLiteral("/interlinear/N1904")).exists()) continue;
    TranslationLinks links;
    QString error;
    ASSERT_TRUE(links.fromBytes(kov::test::readFile(home + QStringLiteral("/KJV.t/KJV_") + main + QStringLiteral(".tlk")),
                                &error))
        << error.toStdString();
    const QString ref = QString::fromLatin1(c.reference);
    const QJsonObject kjv = firstResult(home, {QStringLiteral("--translation"), QStringLiteral("KJV"),
                                               QStringLiteral("--line"), QString::fromLatin1(c.word),
                                               QStringLiteral("--from"), ref, QStringLiteral("--to"), ref});
    const QString text = kjv[QStringLiteral("text")].toString();
    const QJsonObject hit = firstResult(
        home, {QStringLiteral("--text"), main, QStringLiteral("--col"), QStringLiteral("strong=") + c.strong,
               QStringLiteral("--variants"), QStringLiteral("all"), QStringLiteral("--from"), ref,
               QStringLiteral("--to"), ref});
    ASSERT_FALSE(hit[QStringLiteral("hits")].toArray().isEmpty()) << c.reference;
    const int wordIndex = hit[QStringLiteral("hits")].toArray().first().toInt();
    // The verse's index in the KJV: count the verses before it.
    int verse = -1;
    const int from = std::max(c.verse, 0), to = c.verse >= 0 ? c.verse + 1 : links.verseCount();
    for (int v = from; v < to && verse < 0; ++v)
      for (const LinkRange& r : links.ranges(v))
        if (text.mid(r.start - 1, r.length) == QLatin1String(c.word) &&
            links.wordsOfTag(v, r.tag) == std::vector<int16_t>{int16_t(wordIndex + 2)})
          verse = v;
    EXPECT_GE(verse, 0) << c.reference << " \"" << c.word << "\" is not linked to word " << wordIndex;
  }
}

}  // namespace
}  // namespace kov::import
