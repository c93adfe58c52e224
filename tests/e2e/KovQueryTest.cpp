/*
 * Runs the kov-query program (the binary at KOV_QUERY) as a separate process, against a small
 * folder built for each test and, when one is installed, the default database, and checks its
 * standard output, standard error and exit status. QueryFolder builds the fixture: a text TST with
 * a ketiv/qere section, a Strong and a gloss line, a KJV translation and books.ini; run sends
 * every query to that folder with the folder's own configuration directory. The exit statuses
 * expected are 0 for an answer (even an empty one), 2 for a bad command line, 1 for a folder that
 * cannot be loaded and 3 for results that could not be written. Tests over the default database
 * skip themselves when it is absent.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/InterlinearFixtures.h"
#include "support/QueryProcess.h"
#include "support/TranslationFixtures.h"

// Failure messages show texts, not their bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kov {
namespace {

using test::Query;

// Fixes the binary to the path compiled in as KOV_QUERY, so tests pass only the program folder,
// the arguments and a configuration directory; the /dev/full test starts the process itself and
// passes that directory as XDG_CONFIG_HOME.
Query runQuery(const QString& home, const QStringList& args, const QString& config) {
  return test::runQuery(QStringLiteral(KOV_QUERY), home, args, config);
}

// A program folder: the text TST (Genesis 1 of four verses, Genesis 2, Exodus 1) whose verse 3
// holds a ketiv/qere section, its Strong and gloss lines, the KJV beside it, and books.ini.
struct QueryFolder {
  // Owns the built fixture; home is its directory, so the program folder lasts exactly as long as
  // this QueryFolder.
  std::unique_ptr<test::InterlinearFixture> fx;
  // A temporary directory per QueryFolder, given to every run as its configuration location and
  // removed by QTemporaryDir when the folder goes.
  QTemporaryDir config;
  QString home;

  // In the spec text, "N:" starts verse N, "@2" starts chapter 2 and "#EXO" the next book. That
  // gives GEN 1 four verses, and verse 3 holds the two variant words. Strong numbers: logos is
  // G3056 three times (GEN 1:1, 1:2, 2:1), theos is G2316 three times (GEN 1:1, 1:2, 1:4), ketiv
  // is G1 and qere is G2; kai has none. Only logos has a gloss ("word"). The tests below rely on
  // these counts.
  QueryFolder() {
    test::InterlinearSpec d;
    d.text =
        "#GEN 1: logos kai theos 2: theos logos 3: kai {v1} ketiv {v2} qere 4: theos @2 1: logos #EXO 1: kai";
    d.variants = {{QStringLiteral("K"), QStringLiteral("ketiv"), {}},
                  {QStringLiteral("Q"), QStringLiteral("qere"), {}}};
    d.sublinears = {
        test::sublinear(QStringLiteral("strong.wl"),
                        {{"logos", {"G3056"}}, {"theos", {"G2316"}}, {"ketiv", {"G1"}}, {"qere", {"G2"}}}),
        test::sublinear(QStringLiteral("gloss.wl"), {{"logos", {"word"}}})};
    fx = test::buildInterlinear(d);
    home = fx->dir.path();
    QFile::copy(QStringLiteral(KOV_DATA_DIR "/books.ini"), home + QStringLiteral("/books.ini"));
    // Punctuation is stored as words of its own: in GEN 1:2, "(" is word 0 and "earth" is word 3,
    // which is the index the JSON hits report. "@at@" in EXO 1:1 looks like a hit mark and checks
    // that the reader does not take it for one.
    testing::writeTranslation(
        home + QStringLiteral("/KJV.t/"), QStringLiteral("KJV"),
        {testing::wordsVerse("GEN", 1, 1, {"In", "the", "beginning", "God", "created"}),
         testing::wordsVerse("GEN", 1, 2, {"(", "And", "the", "earth", ")", ",", "was", "void"}),
         testing::wordsVerse("GEN", 1, 3, {"the", "end", "of", "the", "beginning"}),
         testing::wordsVerse("EXO", 1, 1, {"Now", "@at@", "the", "names"})});
  }
  Query run(const QStringList& args) const { return runQuery(home, args, config.path()); }
  // A factory preset for the text that hides variant reading `hidden` (1..5).
  void factoryPresetHiding(int hidden) const {
    // Default.ini is a directory. KOV.ini names the preset Greek, and Greek.pre turns off variant
    // reading `hidden` of TST. Both files are overwritten on every call and never removed, so a
    // preset stays in force for every later run on the same folder.
    QDir().mkpath(home + QStringLiteral("/Default.ini"));
    QFile kov(home + QStringLiteral("/Default.ini/KOV.ini"));
    ASSERT_TRUE(kov.open(QIODevice::WriteOnly));
    kov.write("[misc]\npresetName=Greek\npresetNT=Greek\npresetOT=Hebrew\n");
    kov.close();
    QFile pre(home + QStringLiteral("/Default.ini/Greek.pre"));
    ASSERT_TRUE(pre.open(QIODevice::WriteOnly));
    // For hidden = 1 this writes "variantBool1=0", which is what hides the ketiv reading in the
    // variant test.
    pre.write(QStringLiteral("[OrgTxt]\n1=TST\n[LineOption]\nvariantBool%1=0\n").arg(hidden).toUtf8());
  }
};

// Skipping empty parts drops the piece after the final newline, so "a\nb\n" gives two lines and
// the status line is always the last entry.
QStringList lines(const QString& text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// Brackets mark the hit words in text output. G3056 occurs once in each of three verses, so hits
// and verses are both 3, and the count goes into a status line after the verses.
TEST(E2eKovQuery, InterlinearHitsInEveryFormat) {
  QueryFolder f;
  const QStringList strong{QStringLiteral("--col"), QStringLiteral("strong=G3056")};

  Query q = f.run(strong);
  ASSERT_EQ(q.code, 0) << q.why();
  EXPECT_EQ(
      lines(q.out),
      (QStringList{QStringLiteral("GEN 1:1\t[logos] kai theos"), QStringLiteral("GEN 1:2\ttheos [logos]"),
                   QStringLiteral("GEN 2:1\t[logos]"), QStringLiteral("3 found in 3 verses")}));

  // A header and three rows make 4 lines. Row 2 is GEN 1:2, split into book, chapter and verse
  // columns.
  q = f.run(strong + QStringList{QStringLiteral("--format"), QStringLiteral("tsv")});
  ASSERT_EQ(q.code, 0) << q.why();
  EXPECT_EQ(lines(q.out).value(0), QStringLiteral("reference\tbook\tchapter\tverse\ttext"));
  EXPECT_EQ(lines(q.out).value(2), QStringLiteral("GEN 1:2\tGEN\t1\t2\ttheos [logos]"));
  EXPECT_EQ(lines(q.out).size(), 4);  // no status line among the rows

  // In JSON the text carries no brackets. Hits are 0-based word indices: logos is word 1 of "theos
  // logos".
  q = f.run(strong + QStringList{QStringLiteral("--format=json")});
  ASSERT_EQ(q.code, 0) << q.why();
  QJsonParseError error;
  const QJsonObject doc = QJsonDocument::fromJson(q.out.toUtf8(), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << q.why();
  EXPECT_EQ(doc.value(QStringLiteral("hits")).toInt(), 3);
  EXPECT_EQ(doc.value(QStringLiteral("verses")).toInt(), 3);
  const QJsonArray results = doc.value(QStringLiteral("results")).toArray();
  ASSERT_EQ(results.size(), 3);
  const QJsonObject second = results[1].toObject();
  EXPECT_EQ(second.value(QStringLiteral("reference")).toString(), QStringLiteral("GEN 1:2"));
  EXPECT_EQ(second.value(QStringLiteral("text")).toString(), QStringLiteral("theos logos"));
  EXPECT_EQ(second.value(QStringLiteral("words")).toArray(),
            (QJsonArray{QStringLiteral("theos"), QStringLiteral("logos")}));
  EXPECT_EQ(second.value(QStringLiteral("hits")).toArray(), QJsonArray{1});

  // --count: the figures alone, in each format.
  EXPECT_EQ(f.run(strong + QStringList{QStringLiteral("--count")}).out,
            QStringLiteral("3 found in 3 verses\n"));
  // With --count, TSV gives a header row and one row of figures, and JSON gives the figures
  // without a results array.
  EXPECT_EQ(f.run(strong +
                  QStringList{QStringLiteral("--count"), QStringLiteral("--format"), QStringLiteral("tsv")})
                .out,
            QStringLiteral("hits\tverses\n3\t3\n"));
  const QJsonObject counted =
      QJsonDocument::fromJson(
          f.run(strong + QStringList{QStringLiteral("--count"), QStringLiteral("--format=json")})
              .out.toUtf8())
          .object();
  EXPECT_EQ(counted.value(QStringLiteral("verses")).toInt(), 3);
  EXPECT_FALSE(counted.contains(QStringLiteral("results")));

  // Two columns in order, and a column with two lines (the gloss names the same word).
  q = f.run({QStringLiteral("--col"), QStringLiteral("strong=G3056"), QStringLiteral("--col"),
             QStringLiteral("strong=G2316"), QStringLiteral("--mode"), QStringLiteral("order")});
  EXPECT_EQ(lines(q.out),
            (QStringList{QStringLiteral("GEN 1:1\t[logos] kai [theos]"), QStringLiteral("1 verse")}))
      << q.why();
  // The two conditions after ";" must both hold. Logos has both G3056 and the gloss "word", and
  // --to GEN 1:1 ends the range at the first verse.
  q = f.run({QStringLiteral("--col"), QStringLiteral("strong=G3056;gloss=word"), QStringLiteral("--to"),
             QStringLiteral("GEN 1:1")});
  EXPECT_EQ(lines(q.out).value(0), QStringLiteral("GEN 1:1\t[logos] kai theos")) << q.why();
}

// The concordance counts the occurrences the search finds, by the renderings they show.
TEST(E2eKovQuery, AConcordanceCountsTheRenderingsOfWhatTheSearchFinds) {
  // strong=G* matches every word that has a Strong number: 3 logos, 3 theos, 1 ketiv and 1 qere
  // give 8 hits in 4 groups. Rows come in the order G1, G2, G2316, G3056, and only G3056 has a
  // gloss.
  QueryFolder f;
  const QStringList cc{QStringLiteral("--col"), QStringLiteral("strong=G*"), QStringLiteral("--concordance"),
                       QStringLiteral("strong,gloss")};
  Query q = f.run(cc);
  ASSERT_EQ(q.code, 0) << q.why();
  EXPECT_EQ(lines(q.out), (QStringList{QStringLiteral("Count  strong  gloss"), QStringLiteral("    1  G1"),
                                       QStringLiteral("    1  G2"), QStringLiteral("    3  G2316"),
                                       QStringLiteral("    3  G3056   word"),
                                       QStringLiteral("8 hits, 4 items, 4 groups")}));
  // Limited to GEN 1:1, one logos and one theos remain. The gloss cell of G2316 is empty but still
  // present, so every row has three fields.
  q = f.run(cc + QStringList{QStringLiteral("--format"), QStringLiteral("tsv"), QStringLiteral("--to"),
                             QStringLiteral("GEN 1:1")});
  EXPECT_EQ(q.out, QStringLiteral("Count\tstrong\tgloss\n1\tG2316\t\n1\tG3056\tword\n")) << q.why();
  q = f.run(cc + QStringList{QStringLiteral("--format=json")});
  const QJsonObject doc = QJsonDocument::fromJson(q.out.toUtf8()).object();
  EXPECT_EQ(doc.value(QStringLiteral("hits")).toInt(), 8) << q.why();
  EXPECT_EQ(doc.value(QStringLiteral("groups")).toInt(), 4);
  EXPECT_EQ(doc.value(QStringLiteral("lines")).toArray(),
            (QJsonArray{QStringLiteral("strong"), QStringLiteral("gloss")}));
  // The last row is G3056, which holds 3 of the 8 hits with the values of both requested lines.
  const QJsonObject last = doc.value(QStringLiteral("rows")).toArray().last().toObject();
  EXPECT_EQ(last.value(QStringLiteral("count")).toInt(), 3);
  EXPECT_EQ(last.value(QStringLiteral("values")).toArray(),
            (QJsonArray{QStringLiteral("G3056"), QStringLiteral("word")}));

  // Each misuse of --concordance must exit with 2 and give the stated reason: a translation search
  // has no columns to group, --count is not allowed with it, and its line list may have no empty
  // or unknown name.
  for (const auto& [args, message] :
       {std::pair{
            QStringList{QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"),
                        QStringLiteral("God"), QStringLiteral("--concordance"), QStringLiteral("strong")},
            QStringLiteral("give --col")},
        std::pair{cc + QStringList{QStringLiteral("--count")}, QStringLiteral("leave out --count")},
        std::pair{QStringList{QStringLiteral("--col"), QStringLiteral("strong=G1"),
                              QStringLiteral("--concordance"), QStringLiteral("strong,,gloss")},
                  QStringLiteral("an empty line name")},
        std::pair{QStringList{QStringLiteral("--col"), QStringLiteral("strong=G1"),
                              QStringLiteral("--concordance"), QStringLiteral("nosuch")},
                  QStringLiteral("no line named nosuch")}}) {
    q = f.run(args);
    EXPECT_EQ(q.code, 2) << args.join(u' ').toStdString();
    EXPECT_TRUE(q.err.contains(message)) << q.why();
  }
}

// The name "kjv" in lower case still finds KJV. In phrase mode the two words must be adjacent, so
// only the second "the" of GEN 1:3 is marked, the one before "beginning".
TEST(E2eKovQuery, TranslationHitsAreMarkedAsInterlinearOnes) {
  QueryFolder f;
  Query q = f.run({QStringLiteral("--translation"), QStringLiteral("kjv"), QStringLiteral("--line"),
                   QStringLiteral("the beginning"), QStringLiteral("--mode"), QStringLiteral("phrase")});
  ASSERT_EQ(q.code, 0) << q.why();
  EXPECT_EQ(lines(q.out), (QStringList{QStringLiteral("GEN 1:1\tIn [the] [beginning] God created"),
                                       QStringLiteral("GEN 1:3\tthe end of [the] [beginning]"),
                                       QStringLiteral("2 found in 2 verses")}));

  // Punctuation keeps to its word, and the JSON indices count it as a word.
  q = f.run({QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"),
             QStringLiteral("earth"), QStringLiteral("--format"), QStringLiteral("json")});
  ASSERT_EQ(q.code, 0) << q.why();
  const QJsonObject verse = QJsonDocument::fromJson(q.out.toUtf8())
                                .object()
                                .value(QStringLiteral("results"))
                                .toArray()[0]
                                .toObject();
  // The stored words "(", "And", ... ")" "," are printed attached to their neighbours, yet index 3
  // still counts "(" as word 0.
  EXPECT_EQ(verse.value(QStringLiteral("text")).toString(), QStringLiteral("(And the earth), was void"));
  EXPECT_EQ(verse.value(QStringLiteral("hits")).toArray(), QJsonArray{3});
  q = f.run({QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"),
             QStringLiteral("earth")});
  // The hit bracket goes round the word together with the punctuation attached to it, so ")" sits
  // inside "[earth])".
  EXPECT_EQ(lines(q.out).value(0), QStringLiteral("GEN 1:2\t(And the [earth]), was void"));

  // A word of the text that looks like the reader's hit mark is not taken for a hit.
  q = f.run({QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"),
             QStringLiteral("names"), QStringLiteral("--format"), QStringLiteral("json")});
  // A single hit at index 3 ("names") shows that "@at@" at index 1 was not counted as a hit, and
  // the text prints it unchanged.
  const QJsonObject exodus = QJsonDocument::fromJson(q.out.toUtf8())
                                 .object()
                                 .value(QStringLiteral("results"))
                                 .toArray()[0]
                                 .toObject();
  EXPECT_EQ(exodus.value(QStringLiteral("text")).toString(), QStringLiteral("Now @at@ the names")) << q.why();
  EXPECT_EQ(exodus.value(QStringLiteral("hits")).toArray(), QJsonArray{3});

  // Case and a range in the translation's own book table.
  q = f.run({QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"),
             QStringLiteral("The"), QStringLiteral("--case"), QStringLiteral("--count")});
  // With --case, "The" matches nothing, because every "the" in the KJV words is lower case.
  EXPECT_EQ(q.out, QStringLiteral("0 found in 0 verses\n")) << q.why();
  // Exodus as written is resolved through the translation's own book table. Only EXO 1:1 has
  // "the", once.
  q = f.run({QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"),
             QStringLiteral("the"), QStringLiteral("--from"), QStringLiteral("Exodus"),
             QStringLiteral("--count")});
  EXPECT_EQ(q.out, QStringLiteral("1 found in 1 verse\n")) << q.why();
}

// Each case gives the preset's hidden reading, extra arguments and the verse lines expected. Any
// mode with two columns needs both G1 (ketiv) and G2 (qere) present. So hiding either reading, by
// --variants or by a preset, finds nothing, and --variants 1,2 overrides a preset that hides
// reading 1.
TEST(E2eKovQuery, VariantReadingsAreSearchedAsThePresetShowsThem) {
  QueryFolder f;
  struct Case {
    int hiddenByPreset;  // 0: no preset in the folder
    QStringList extra;
    QStringList found;  // hit words of GEN 1:3 for strong=G1 or strong=G2
  };
  const QStringList g1{QStringLiteral("--col"),     QStringLiteral("strong=G1"), QStringLiteral("--col"),
                       QStringLiteral("strong=G2"), QStringLiteral("--mode"),    QStringLiteral("any")};
  const Case cases[] = {
      {0, {}, {QStringLiteral("GEN 1:3\tkai [ketiv] [qere]")}},
      {0, {QStringLiteral("--variants"), QStringLiteral("2")}, {}},  // two columns: both readings needed
      {0, {QStringLiteral("--variants"), QStringLiteral("none")}, {}},
      {1, {}, {}},
      {1,
       {QStringLiteral("--variants"), QStringLiteral("1,2")},
       {QStringLiteral("GEN 1:3\tkai [ketiv] [qere]")}},
  };
  for (const Case& c : cases) {
    // Cases without a preset must come first in the table: once a case writes the preset, the
    // files stay for every later case.
    if (c.hiddenByPreset) f.factoryPresetHiding(c.hiddenByPreset);
    const Query q = f.run(g1 + c.extra);
    ASSERT_EQ(q.code, 0) << q.why();
    QStringList verses = lines(q.out);
    // The list keeps only verse lines; an empty list means the status line was the only output.
    verses.removeLast();  // the status line
    EXPECT_EQ(verses, c.found) << c.hiddenByPreset << " " << c.extra.join(' ').toStdString();
  }
  // One reading alone is found when the other is hidden.
  const Query q = f.run({QStringLiteral("--col"), QStringLiteral("strong=G2"), QStringLiteral("--variants"),
                         QStringLiteral("2")});
  EXPECT_EQ(lines(q.out).value(0), QStringLiteral("GEN 1:3\tkai [qere]")) << q.why();
}

TEST(E2eKovQuery, RangesAsPeopleTypeThemAndTheirErrors) {
  QueryFolder f;
  struct Case {
    QString from, to;
    int code;
    QString expected;  // the first verse found, or a part of the message
  };
  // The cases cover forms with and without spaces, abbreviations, full names, dots, whole books
  // and whole chapters. Errors name what was typed: an out-of-range verse gives the chapter's
  // verse count (GEN 1 has 4), a 20-digit chapter is quoted digit for digit, and a stray third
  // number or letter quotes the part after the book.
  const Case cases[] = {
      {QStringLiteral("GEN1:2"), QStringLiteral("GEN1:2"), 0, QStringLiteral("GEN 1:2\t")},
      {QStringLiteral("Gen 1:2"), QStringLiteral("Genesis 1:4"), 0, QStringLiteral("GEN 1:2\t")},
      {QStringLiteral("Gen.2.1"), {}, 0, QStringLiteral("GEN 2:1\t")},
      {QStringLiteral("Exodus"), QStringLiteral("EXO"), 0, QStringLiteral("EXO 1:1\t")},
      {QStringLiteral("Gen 2"), QStringLiteral("Gen 2"), 0, QStringLiteral("GEN 2:1\t")},
      {{}, QStringLiteral("GEN1:5"), 2, QStringLiteral("GEN 1 has 4 verses")},
      {QStringLiteral("EXO1:1"), QStringLiteral("GEN1:1"), 2, QStringLiteral("comes after")},
      {QStringLiteral("MAT1:1"), {}, 2, QStringLiteral("has no book MAT")},
      {QStringLiteral("GEN 3:1"), {}, 2, QStringLiteral("no chapter 3")},
      {QStringLiteral("Hezekiah 1:1"), {}, 2, QStringLiteral("not a reference")},
      // Nothing typed is passed over: a chapter or verse 0 is no whole book or chapter, a third
      // number is no verse, and a number too large for any chapter is named as typed.
      {QStringLiteral("GEN0:0"), {}, 2, QStringLiteral("\"GEN0:0\": there is no chapter 0")},
      {QStringLiteral("GEN1:0"), {}, 2, QStringLiteral("\"GEN1:0\": there is no verse 0")},
      {{}, QStringLiteral("GEN 0"), 2, QStringLiteral("there is no chapter 0")},
      {QStringLiteral("GEN1:1:1"), {}, 2, QStringLiteral("\"1:1:1\" after the book")},
      {QStringLiteral("Gen 1:2a"), {}, 2, QStringLiteral("\"1:2a\" after the book")},
      {QStringLiteral("GEN99999999999999999999:1"),
       {},
       2,
       QStringLiteral("no chapter 99999999999999999999 of GEN")},
      {QStringLiteral("GEN1:99999999999"), {}, 2, QStringLiteral("GEN 1 has 4 verses")},
      {QStringLiteral("GEN 1 : 3"), QStringLiteral("GEN 1,3"), 0, QStringLiteral("GEN 1:3\t")},
  };
  for (const Case& c : cases) {
    // TST=* matches every word, so the first output line is the first verse of the range given.
    QStringList args{QStringLiteral("--col"), QStringLiteral("TST=*")};
    if (!c.from.isEmpty()) args << QStringLiteral("--from") << c.from;
    if (!c.to.isEmpty()) args << QStringLiteral("--to") << c.to;
    const Query q = f.run(args);
    EXPECT_EQ(q.code, c.code) << c.from.toStdString() << ".." << c.to.toStdString() << ": " << q.why();
    // Successes are checked against the start of standard output; failures against standard error.
    if (c.code == 0)
      EXPECT_TRUE(q.out.startsWith(c.expected)) << q.why();
    else
      EXPECT_TRUE(q.err.contains(c.expected)) << q.why();
  }
  // A range of one verse holds every word of it, and nothing of the next.
  const Query q = f.run({QStringLiteral("--col"), QStringLiteral("TST=*"), QStringLiteral("--from"),
                         QStringLiteral("GEN1:2"), QStringLiteral("--to"), QStringLiteral("GEN1:2")});
  // GEN 1:2 has two words, both hits, and the next verse adds nothing.
  EXPECT_EQ(lines(q.out),
            (QStringList{QStringLiteral("GEN 1:2\t[theos] [logos]"), QStringLiteral("2 found in 1 verse")}))
      << q.why();
}

TEST(E2eKovQuery, BadCommandLinesExitWithTwoAndSayWhy) {
  QueryFolder f;
  const QString col = QStringLiteral("--col");
  // Eleven columns, one more than the limit that the error message names.
  QStringList eleven;
  for (int i = 0; i < 11; ++i) eleven << col << QStringLiteral("strong=G1");
  struct Case {
    QStringList args;
    QString message;
  };
  // The 641-character pattern has an empty message. An empty string is contained in any error
  // text, so that case checks only the exit status, a non-empty error and empty output. Bracket
  // positions are 1-based characters: "(in the" fails at 1, "in (the" at 4, "in the)" at 7.
  const Case cases[] = {
      {{col, QStringLiteral("strong=G1"), QStringLiteral("--from")}, QStringLiteral("--from needs a value")},
      {{QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("GEN1:1"), col,
        QStringLiteral("strong=G1")},
       QStringLiteral("--from needs a value")},
      {{col}, QStringLiteral("--col needs a value")},
      {{col, QString()}, QStringLiteral("no pattern")},
      {{col, QStringLiteral("strong=")}, QStringLiteral("an empty pattern for strong")},
      {{col, QStringLiteral("strong")}, QStringLiteral("LINE=PATTERN")},
      {{col, QStringLiteral("strong=G1;strong=G2")}, QStringLiteral("twice")},
      {{col, QStringLiteral("strong=,")}, QStringLiteral("nothing to search for")},
      {{col, QStringLiteral("nosuch=x")}, QStringLiteral("no line named nosuch")},
      {eleven, QStringLiteral("10 columns")},
      {{col, QStringLiteral("strong=") + QString(641, QLatin1Char('a'))}, QString()},
      {{col, QStringLiteral("strong=G1"), QStringLiteral("--mode"), QStringLiteral("sideways")},
       QStringLiteral("--mode")},
      {{col, QStringLiteral("strong=G1"), QStringLiteral("--format"), QStringLiteral("xml")},
       QStringLiteral("--format")},
      {{col, QStringLiteral("strong=G1"), QStringLiteral("--variants"), QStringLiteral("6")},
       QStringLiteral("--variants")},
      {{col, QStringLiteral("strong=G1"), QStringLiteral("--text"), QStringLiteral("NOPE")},
       QStringLiteral("no text named NOPE")},
      {{col, QStringLiteral("strong=G1"), QStringLiteral("--to"), QStringLiteral("GEN1:1"),
        QStringLiteral("--to"), QStringLiteral("GEN1:2")},
       QStringLiteral("twice")},
      {{QStringLiteral("--line"), QStringLiteral("beginning")}, QStringLiteral("--line needs --translation")},
      {{QStringLiteral("--translation"), QStringLiteral("NONE"), QStringLiteral("--line"),
        QStringLiteral("x")},
       QStringLiteral("no translation named NONE")},
      {{QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"),
        QStringLiteral(",")},
       QStringLiteral("no word")},
      {{col, QStringLiteral("strong=G1"), QStringLiteral("--translation"), QStringLiteral("KJV"),
        QStringLiteral("--line"), QStringLiteral("x")},
       QStringLiteral("give one")},
      {{QStringLiteral("strong=G1")}, QStringLiteral("unexpected argument")},
      {{QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"),
        QStringLiteral("(in the")},
       QStringLiteral("\"(\" at position 1 is not closed")},
      {{QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"),
        QStringLiteral("in (the")},
       QStringLiteral("\"(\" at position 4 is not closed")},
      {{QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"),
        QStringLiteral("in the)")},
       QStringLiteral("\")\" at position 7 closes no \"(\"")},
      {{col, QStringLiteral("strong=G1"), col, QStringLiteral("gloss=\\\"the word")},
       QStringLiteral("column 2, gloss \"\\\"the word\": the quote \\\" at position 1 is not closed")},
      {{QStringLiteral("--colour")}, QStringLiteral("Unknown option 'colour'")},
      {{col, QStringLiteral("strong=G1"), QStringLiteral("--case=yes")},
       QStringLiteral("Unexpected value after '--case'")},
      {{}, QStringLiteral("nothing to search")},
  };
  // Every bad command line must exit with 2, explain itself on standard error and print nothing on
  // standard output.
  for (const Case& c : cases) {
    const Query q = f.run(c.args);
    EXPECT_EQ(q.code, 2) << c.args.join(' ').toStdString() << ": " << q.why();
    EXPECT_FALSE(q.err.isEmpty());
    EXPECT_TRUE(q.err.contains(c.message)) << q.why();
    EXPECT_TRUE(q.out.isEmpty()) << q.why();
  }
}

// A column no word matches is not dropped: the search runs, finds nothing and says which column.
TEST(E2eKovQuery, AColumnThatMatchesNoWordFindsNothingAndIsNamed) {
  // Each case is run in both any and phrase mode with --count. The exact figures are checked only
  // in any mode; phrase mode must just report 0 hits. In both modes the message must name the
  // column by its number and its pattern.
  QueryFolder f;
  const QString col = QStringLiteral("--col");
  struct Case {
    QStringList args;
    QString figures;
    QString message;
  };
  const Case cases[] = {
      {{QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"),
        QStringLiteral("zzzz the")},
       QStringLiteral("0 verses"),
       QStringLiteral("no word of the translation KJV matches column 1 (zzzz)")},
      {{col, QStringLiteral("strong=G3056"), col, QStringLiteral("strong=G9999999;gloss=word")},
       QStringLiteral("0 verses"),
       QStringLiteral("no word of the text TST matches column 2 (strong=G9999999;gloss=word)")},
      {{col, QStringLiteral("strong=G9999999")},
       QStringLiteral("0 found in 0 verses"),
       QStringLiteral("column 1 (strong=G9999999)")},
  };
  for (const Case& c : cases) {
    for (const QString& mode : {QStringLiteral("any"), QStringLiteral("phrase")}) {
      const Query q = f.run(c.args + QStringList{QStringLiteral("--count"), QStringLiteral("--mode"), mode});
      EXPECT_EQ(q.code, 0) << q.why();
      if (mode == QStringLiteral("any")) {
        EXPECT_EQ(q.out, c.figures + u'\n') << q.why();
      }
      EXPECT_TRUE(q.out.startsWith(QStringLiteral("0 "))) << q.why();
      EXPECT_TRUE(q.err.contains(c.message)) << q.why();
    }
  }
}

// A help flag wins over the unknown --bogus that follows it: the status is 0 and the text covers
// the main options, examples and exit statuses.
TEST(E2eKovQuery, HelpAndVersion) {
  QueryFolder f;
  for (const QString& flag : {QStringLiteral("--help"), QStringLiteral("-h")}) {
    const Query q = f.run({flag, QStringLiteral("--bogus")});
    EXPECT_EQ(q.code, 0) << q.why();
    for (const char* part :
         {"--col", "--translation", "--from", "--variants", "--format", "--count", "Examples", "Exit status"})
      EXPECT_TRUE(q.out.contains(QLatin1String(part))) << part;
  }
  const Query q = f.run({QStringLiteral("--version")});
  EXPECT_EQ(q.code, 0);
  // The version line is the program name, a dotted number with at least two parts, and a newline,
  // with nothing else.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^kov-query \\d+(\\.\\d+)+\\n$")).match(q.out).hasMatch())
      << q.why();
}

// Overwrites a file with the first `keep` bytes of itself.
void truncateFile(const QString& path, qint64 keep) {
  // The file is opened ReadWrite because WriteOnly would truncate it to nothing on opening.
  // std::min stops resize from growing a file shorter than `keep`. A failed ASSERT returns only
  // from this helper.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
  ASSERT_TRUE(f.resize(std::min(keep, f.size())));
}

// Each case cuts one file of the folder short. The run must fail with 1, name the damaged file
// (damage to strong.wlx is reported as strong.wl), not pass the damage off as a missing line, and
// print no results.
TEST(E2eKovQuery, ADamagedFolderIsALoadFailure) {
  const QStringList strong{QStringLiteral("--col"), QStringLiteral("strong=G3056")};
  const QStringList kjv{QStringLiteral("--translation"), QStringLiteral("KJV"), QStringLiteral("--line"),
                        QStringLiteral("the")};
  struct Case {
    const char* file;  // under the program folder
    qint64 keep;       // bytes left of it
    QStringList args;
    QString named;  // what the message names
  };
  const Case cases[] = {
      {"interlinear/TST/strong.wl", 40, strong, QStringLiteral("strong.wl")},
      {"interlinear/TST/strong.wlx", 40, strong, QStringLiteral("strong.wl")},
      {"interlinear/TST/TST.WL0", 40, strong, QStringLiteral("TST.WL0")},
      {"interlinear/TST/TST.gs", 40, strong, QStringLiteral("TST.gs")},
      {"KJV.t/KJV.bk", 40, kjv, QStringLiteral("KJV")},
      {"KJV.t/KJV.gdi", 10, kjv, QStringLiteral("KJV")},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so exactly one file is damaged at a time.
    QueryFolder f;
    truncateFile(f.home + QLatin1Char('/') + QLatin1String(c.file), c.keep);
    const Query q = f.run(c.args);
    EXPECT_EQ(q.code, 1) << c.file << ": " << q.why();
    EXPECT_TRUE(q.err.contains(c.named)) << c.file << ": " << q.why();
    EXPECT_FALSE(q.err.contains(QStringLiteral("no line named"))) << q.why();
    EXPECT_TRUE(q.out.isEmpty()) << q.why();
  }
  // A translation without its word table, a folder that is not there, one without texts.
  QueryFolder f;
  // Removing the translation's word table entirely is also a load failure, not an empty
  // translation.
  QFile::remove(f.home + QStringLiteral("/KJV.t/KJV.WI1"));
  EXPECT_EQ(f.run(kjv).code, 1);
  QTemporaryDir empty;
  // A home that does not exist fails with 1. An existing but empty folder also fails with 1, and
  // its message says there is no text.
  EXPECT_EQ(runQuery(empty.path() + QStringLiteral("/none"), strong, f.config.path()).code, 1);
  const Query q = runQuery(empty.path(), strong, f.config.path());
  EXPECT_EQ(q.code, 1);
  EXPECT_TRUE(q.err.contains(QStringLiteral("no text"))) << q.why();
}

// Results that cannot be written are no answer: a full disk ends the run with its own status
// and says so, in every format and with the figures alone.
TEST(E2eKovQuery, ResultsThatCannotBeWrittenAreAFailure) {
  // Writing to /dev/full fails with "no space", which makes every write of the results fail;
  // systems without that device skip the test.
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
  QueryFolder f;
  const QStringList strong{QStringLiteral("--col"), QStringLiteral("strong=G3056")};
  for (const QStringList& extra :
       {QStringList{}, QStringList{QStringLiteral("--format"), QStringLiteral("json")},
        QStringList{QStringLiteral("--count")}}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The process is started by hand so that its standard output can be sent to /dev/full, so the
    // configuration directory is passed here as XDG_CONFIG_HOME and the folder as --home.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), f.config.path());
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.start(QStringLiteral(KOV_QUERY), QStringList{QStringLiteral("--home"), f.home} + strong + extra);
    ASSERT_TRUE(p.waitForFinished(60000)) << extra.join(' ').toStdString();
    // Status 3 stands apart from the load failure (1) and the command-line error (2), for verse
    // lines, JSON and counts alike.
    EXPECT_EQ(p.exitCode(), 3) << extra.join(' ').toStdString();
    EXPECT_TRUE(p.readAllStandardError().contains("could not be written")) << extra.join(' ').toStdString();
  }
  // The same query written where it can be is a success.
  EXPECT_EQ(f.run(strong).code, 0);
}

// The default database, where scripts/build-database.sh put it; empty when it is not there.
QString defaultDatabase() {
  // KOV_HOME overrides the default location. The folder counts as a database only if
  // interlinear/WLC exists under it; otherwise the empty result makes the callers skip.
  QString home = qEnvironmentVariable("KOV_HOME");
  if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share/kov");
  return QDir(home + QStringLiteral("/interlinear/WLC")).exists() ? home : QString();
}

TEST(E2eKovQuery, StrongNumbersInsideKetivQereAreFoundInTheDefaultDatabase) {
  const QString home = defaultDatabase();
  if (home.isEmpty())
    GTEST_SKIP() << "no default database (bash scripts/build-database.sh ~/.local/share/kov builds it)";
  QTemporaryDir config;
  // Both references are written in the forms people type. Each verse must give exactly one verse
  // with H430 hits, which are inside a ketiv/qere section there.
  for (const char* verse : {"1Ki 1:47", "2 Kings 17:31"}) {
    const Query q = runQuery(
        home,
        {QStringLiteral("--col"), QStringLiteral("strong=H430"), QStringLiteral("--from"),
         QLatin1String(verse), QStringLiteral("--to"), QLatin1String(verse), QStringLiteral("--count")},
        config.path());
    ASSERT_EQ(q.code, 0) << q.why();
    EXPECT_TRUE(q.out.endsWith(QStringLiteral(" found in 1 verse\n"))) << verse << ": " << q.why();
  }
}

// The concordance and the search count the same occurrences on real data.
TEST(E2eKovQuery, TheConcordanceOfAStrongNumberAddsUpToWhatTheSearchFindsInTheDefaultDatabase) {
  const QString home = defaultDatabase();
  if (home.isEmpty())
    GTEST_SKIP() << "no default database (bash scripts/build-database.sh ~/.local/share/kov builds it)";
  QTemporaryDir config;
  const QStringList col{QStringLiteral("--col"), QStringLiteral("strong=H430")};
  // The count run and the concordance run search the same column, so their hit totals must agree.
  const Query counted = runQuery(home, col + QStringList{QStringLiteral("--count")}, config.path());
  ASSERT_EQ(counted.code, 0) << counted.why();
  const Query cc =
      runQuery(home,
               col + QStringList{QStringLiteral("--concordance"), QStringLiteral("strong,Gloss,P_WHM"),
                                 QStringLiteral("--format=json")},
               config.path());
  ASSERT_EQ(cc.code, 0) << cc.why();
  const QJsonObject doc = QJsonDocument::fromJson(cc.out.toUtf8()).object();
  const int hits = doc.value(QStringLiteral("hits")).toInt();
  // A floor of 2000 hits makes sure a real search ran and that not everything was missed while
  // both totals still agreed.
  EXPECT_GT(hits, 2000);
  EXPECT_TRUE(counted.out.startsWith(QString::number(hits) + QStringLiteral(" found in ")))
      << counted.out.toStdString();
  // Every occurrence must fall into exactly one row: the row counts add up to the total, with no
  // drops and no double counting across the Gloss and P_WHM groupings.
  int sum = 0;
  for (const QJsonValue& row : doc.value(QStringLiteral("rows")).toArray())
    sum += row.toObject().value(QStringLiteral("count")).toInt();
  EXPECT_EQ(sum, hits);
}

// The lists store one sigma: the verse prints with final sigmas, and a word is found whichever
// sigma the query ends it with, and typed without its accents and breathings; typed with them it
// must carry the same ones.
TEST(E2eKovQuery, GreekPrintsFinalSigmaAndFindsEitherSigmaWithOrWithoutAccentsInTheDefaultDatabase) {
  // This test also needs the N1904 text, so it skips when either text is missing.
  const QString home = defaultDatabase();
  if (home.isEmpty() || !QDir(home + QStringLiteral("/interlinear/N1904")).exists())
    GTEST_SKIP() << "no default database (bash scripts/build-database.sh ~/.local/share/kov builds it)";
  QTemporaryDir config;
  // Hits are bracketed together with their trailing punctuation, and sigmas print in their final
  // form where the verse has them.
  const QString logos = QString::fromUtf8(
      "JHN 1:1\tἘν ἀρχῇ ἦν ὁ [Λόγος,] καὶ ὁ [Λόγος] ἦν πρὸς τὸν Θεόν, καὶ Θεὸς ἦν ὁ [Λόγος.]\n3 found in 1 "
      "verse\n");
  const QString theos = QString::fromUtf8(
      "JHN 1:1\tἘν ἀρχῇ ἦν ὁ Λόγος, καὶ ὁ Λόγος ἦν πρὸς τὸν Θεόν, καὶ [Θεὸς] ἦν ὁ Λόγος.\n1 found in 1 "
      "verse\n");
  const QString none = QStringLiteral("0 found in 0 verses\n");
  const struct {
    const char* word;
    const QString& out;
  } cases[] = {{"λόγος", logos}, {"λόγοσ", logos}, {"ΛΌΓΟΣ", logos}, {"λογος", logos}, {"ΛΟΓΟΣ", logos},
               {"Θεος", theos},  {"θεος", theos},  {"θεὸς", theos},  {"θεός", none},   {"ἑν", none}};
  for (const auto& c : cases) {
    const Query q = runQuery(home,
                             {QStringLiteral("--text"), QStringLiteral("N1904"), QStringLiteral("--col"),
                              QStringLiteral("N1904=") + QString::fromUtf8(c.word), QStringLiteral("--from"),
                              QStringLiteral("JHN1:1"), QStringLiteral("--to"), QStringLiteral("JHN1:1")},
                             config.path());
    ASSERT_EQ(q.code, 0) << q.why();
    EXPECT_EQ(q.out, c.out) << c.word;
  }
}

// The Hebrew line keeps maqaf and sof pasuq, and a word followed by one is found as typed without it;
// the two words a maqaf joins stay two words, printed joined as the text has them.
TEST(E2eKovQuery, HebrewWordsBeforeMaqafAndSofPasuqAreFoundInTheDefaultDatabase) {
  const QString home = defaultDatabase();
  if (home.isEmpty())
    GTEST_SKIP() << "no default database (bash scripts/build-database.sh ~/.local/share/kov builds it)";
  QTemporaryDir config;
  // Typed with the points in the source's order (dagesh before the vowel), as the lists store them,
  // in Unicode's order (vowel first, as a keyboard or another text gives them), or without points;
  // printed composed.
  const struct {
    const char* word;
    const char* shown;
  } cases[] = {{"עַל", "[עַל־]פְּנֵי"},
               {"\u05E4\u05BC\u05B0\u05E0\u05B5\u05D9", "עַל־[פְּנֵי]"},
               {"\u05E4\u05B0\u05BC\u05E0\u05B5\u05D9", "עַל־[פְּנֵי]"},
               {"\u05E4\u05E0\u05D9", "עַל־[פְּנֵי]"},
               {"\u05D4\u05B7\u05DE\u05BC\u05B8\u05D9\u05B4\u05DD", "[הַמָּיִם׃]"},
               {"\u05D4\u05B7\u05DE\u05B8\u05BC\u05D9\u05B4\u05DD", "[הַמָּיִם׃]"}};
  for (const auto& c : cases) {
    const Query q = runQuery(home,
                             {QStringLiteral("--col"), QStringLiteral("WLC=") + QString::fromUtf8(c.word),
                              QStringLiteral("--from"), QStringLiteral("GEN1:2"), QStringLiteral("--to"),
                              QStringLiteral("GEN1:2")},
                             config.path());
    ASSERT_EQ(q.code, 0) << q.why();
    // The maqaf stays printed between the two words it joins, yet only the word searched for is
    // inside the brackets; sof pasuq stays inside the bracket of the word before it.
    EXPECT_TRUE(q.out.contains(QString::fromUtf8(c.shown))) << c.word << ": " << q.why();
    EXPECT_TRUE(q.out.endsWith(QStringLiteral(" found in 1 verse\n"))) << c.word << ": " << q.why();
  }
}

}  // namespace
}  // namespace kov
