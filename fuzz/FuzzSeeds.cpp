// kov-fuzz-seeds OUTDIR [PRGDIR]: writes a seed corpus for every fuzz target into
// OUTDIR/<target>/, made with the test suite's fixture builders and the project's own writers,
// the factory settings of data/, and, when PRGDIR (a program folder such as the default
// database's) is given and exists, a few of its real files that are small enough to mutate.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzParts.h"
#include "db/GsFile.h"
#include "db/VerseTextFile.h"
#include "texts/TranslationLinks.h"
#include "support/InterlinearFixtures.h"
#include "support/TranslationFixtures.h"
#include "support/WordListFixtures.h"

namespace {

// Real files above these sizes cost more time per run than they add.
constexpr qint64 kMaxSeedSize = 512 * 1024;
constexpr qint64 kMaxNoteSeedSize = 16 * 1024;  // a note target reads its file a hundred times a run

QString outDir;
int written = 0;

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Seeds are named by their content, so writing the corpus again adds nothing twice.
void seed(const char* target, const QByteArray& bytes) {
  const QString dir = outDir + QLatin1Char('/') + QLatin1String(target);
  QDir().mkpath(dir);
  const QString name = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
  QFile f(dir + QLatin1Char('/') + name);
  if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) ++written;
}

// Files under `root` whose names match, at most `limit` of them, each at most `maxSize` bytes.
QStringList filesUnder(const QString& root, const QStringList& patterns, int limit,
                       qint64 maxSize = kMaxSeedSize) {
  QStringList out;
  if (root.isEmpty() || !QFileInfo(root).isDir()) return out;
  QDirIterator it(root, patterns, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext() && out.size() < limit) {
    const QString path = it.next();
    if (QFileInfo(path).size() <= maxSize) out << path;
  }
  out.sort();
  return out;
}

// ---- per target ----

void iniSeeds(const QString& prg) {
  const QByteArray setValue("Misc\0zoomIdx\0003", 14);
  QStringList files = filesUnder(QStringLiteral(KOV_SOURCE_DIR "/data"), {"*.ini", "*.pre"}, 20);
  files += filesUnder(prg, {"*.ini", "*.pre", "*.ini2"}, 20);
  for (const QString& path : files) seed("fuzz_ini", kov::fuzz::joinParts({readAll(path), setValue}));
  // Texts of the INI tests: duplicate sections and keys, escapes, comments, a byte-order mark.
  for (const char* text :
       {"[Misc]\nZoomIdx=3\n[misc]\npresetName=std\nzoomidx=9\n",
        "\xEF\xBB\xBF; comment\n# comment\n[a\\]b]\nk\\=ey= v \\s\\n\\t\\\\\n=empty key\nno separator\n",
        "key outside=a section\n[ Spaced ]\r\n  x  =  y  \r\n[]\n[Colors]\nclBgInt=16777215\nratio=0.25\n"})
    seed("fuzz_ini",
         kov::fuzz::joinParts({QByteArray(text), QByteArray("Colors\0clBgInt\0 a value \\ ", 26)}));
}

void querySeeds() {
  struct Query {
    std::uint8_t options;
    const char* query;
    const char* subject;
  };
  // Options: 1 case, 2/4 mode, 8 translation line, 16 right-to-left, 32 letter-code table, 64 visual
  // order, 128 widen star words.
  const Query queries[] = {
      {8, "in the beginning", "In the beginning God created the heaven and the earth."},
      {8 | 1, "LORD (the lord) god", "and the LORD God said"},
      {8 | 2 | 128, "*ing be#in \\\"in *ning\\\"", "in the beginning"},
      {8, "\\=the\\= lord*", "<s>the</s> lordship"},
      {8 | 4, "\"light\", day", "Let there be light: and there was light."},
      {0, "G3056|H430\tGod", "G3056"},
      {32 | 16 | 64, "\xCE\xB1\xCE\xB2*|\xCE\xB3", "\xC0\xC1\xC2 \xC3"},
      {2, "*\t#\t\\0word\\9", "word"},
      {0, "logos|theos|kai|ho|en|arche|ton|logos|theos|ho|extra", "logos theos"},
  };
  for (const Query& q : queries) {
    QByteArray bytes(1, char(q.options));
    bytes += q.query;
    bytes += '\n';
    bytes += q.subject;
    seed("fuzz_query", bytes);
  }
}

// The six files of a translation written by the project's writer, in the reader's part order.
std::vector<QByteArray> translationFiles(const std::vector<kov::TranslationWriterVerse>& verses) {
  QTemporaryDir dir;
  kov::testing::writeTranslation(dir.path() + QLatin1Char('/'), QStringLiteral("T"), verses);
  std::vector<QByteArray> parts;
  for (const char* ext : {".bk", ".gdi", ".WI1", ".WI2", ".wgp", ".GD"})
    parts.push_back(readAll(dir.path() + QStringLiteral("/T") + QLatin1String(ext)));
  return parts;
}

// The older single-reader target takes .WI1, .WI2 and .wgp behind 16-bit lengths, then .GD.
void translationReaderSeed(const std::vector<QByteArray>& six) {
  QByteArray bytes;
  for (int i = 2; i < 5; ++i) {
    if (six[std::size_t(i)].size() > 0xFFFF) return;
    const auto n = std::uint16_t(six[std::size_t(i)].size());
    bytes += char(n & 0xFF);
    bytes += char(n >> 8);
    bytes += six[std::size_t(i)];
  }
  seed("fuzz_translation", bytes + six[5]);
}

void translationSeeds(const QString& prg) {
  using kov::testing::wordsVerse;
  const std::vector<std::vector<kov::TranslationWriterVerse>> texts = {
      kov::testing::versesOf(kov::testing::sampleTranslation(60)),
      {wordsVerse("GEN", 1, 1, {"In", "the", "beginning"}),
       wordsVerse("GEN", 1, 2, {"And", "the", "earth", "."}), wordsVerse("LUK", 1, 1, {"Forasmuch"}, 'a'),
       wordsVerse("LUK", 2, 1, {"And", "it", "came"})},
  };
  for (const auto& verses : texts) {
    const std::vector<QByteArray> six = translationFiles(verses);
    seed("fuzz_translations", kov::fuzz::joinParts(six));
    translationReaderSeed(six);
  }
  // The program folder's translations, when all six files together stay small.
  if (prg.isEmpty()) return;
  for (const QFileInfo& t : QDir(prg).entryInfoList({"*.t"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    std::vector<QByteArray> six;
    qint64 total = 0;
    for (const char* ext : {".bk", ".gdi", ".WI1", ".WI2", ".wgp", ".GD"}) {
      const QString path = t.filePath() + QLatin1Char('/') + t.completeBaseName() + QLatin1String(ext);
      total += QFileInfo(path).size();
      six.push_back(total <= kMaxSeedSize ? readAll(path) : QByteArray());
    }
    if (total <= kMaxSeedSize) seed("fuzz_translations", kov::fuzz::joinParts(six));
  }
}

void noteSeeds(const QString& prg) {
  // Chapter notes, memos (7-digit markers) and verse-block escapes as the note tests write them.
  const char* const notes[] = {
      "00001\r\none\r\n00005\r\nfive a\r\nfive b\r\n",
      "00002\ncaf\xE9 \xE0 la ligne\n00003\n\n",
      "00001\rno CR LF\r00001\rtwice\r",
      "0000100\r\nG430 God \\@bold\\@ (\\in italics\\)\r\n0000101\r\n\\\\green\\\\ "
      "H7225\r\n0000149\r\nlast\r\n",
      "00001\r\n\\#bold\\# {italic} \\\\ end\r\n",
  };
  for (const char* n : notes) {
    seed("fuzz_notereader", QByteArray(n));
    seed("fuzz_notes", QByteArray(n));
  }
  // Chapter notes of the program folder, and the memo files that hold keys 100..149 (the keys
  // fuzz_notereader reads) of its Strong's collections.
  QStringList files = filesUnder(prg, {"*.vs"}, 8, kMaxNoteSeedSize);
  if (!prg.isEmpty())
    for (const QFileInfo& s : QDir(prg).entryInfoList({"*.s"}, QDir::Dirs | QDir::NoDotAndDotDot))
      for (const char* file : {"G00/G00100.txt", "H00/H00100.txt"})
        if (QFileInfo(s.filePath() + QLatin1Char('/') + QLatin1String(file)).size() <= kMaxNoteSeedSize)
          files << s.filePath() + QLatin1Char('/') + QLatin1String(file);
  for (const QString& path : files) {
    const QByteArray bytes = readAll(path);
    if (bytes.isEmpty()) continue;
    seed("fuzz_notereader", bytes);
    seed("fuzz_notes", bytes);
  }
}

void databaseSeeds(const QString& prg) {
  // Word lists and their chunks: the fixture list at both header versions.
  const kov::test::SampleList sample = kov::test::sampleList();
  for (std::uint16_t version : {100, 101}) {
    const QByteArray list = kov::test::sampleListFile(sample, version);
    seed("fuzz_wordlist", list);
    seed("fuzz_chunks", list);
  }
  // A fixture database: its .gs, word lists and selections.
  kov::test::InterlinearSpec desc;
  desc.text =
      "#MAT 1: logos theos {v1} {v2} kai {v2} ho {e} en 2: {t0} arche {[} ton {]} _ logos 3a: logos "
      "@2 1: theos #MRK 1: ho";
  desc.variants = {{"K", "Ketiv", {}}, {"Q", "Qere", {}}};
  desc.sublinears = {kov::test::sublinear(QStringLiteral("gloss.wl"),
                                          {{"logos", {"word", "speech"}}, {"theos", {"God"}}}, "0 . . . - 1"),
                     kov::test::sublinear(QStringLiteral("strong.wl"), {{"logos", {"G3056"}}})};
  const auto fx = kov::test::buildInterlinear(desc);
  for (const QFileInfo& f : QDir(fx->folder).entryInfoList(QDir::Files)) {
    const QByteArray bytes = readAll(f.filePath());
    const QString ext = f.suffix().toLower();
    if (ext == QLatin1String("gs")) seed("fuzz_gs", bytes);
    if (ext == QLatin1String("wl") || ext == QLatin1String("wl0") || ext == QLatin1String("wlx")) {
      seed("fuzz_wordlist", bytes);
      seed("fuzz_chunks", bytes);
    }
  }
  for (const QString& path : filesUnder(prg, {"*.gs", "*.wlx"}, 6)) {
    seed(path.endsWith(QLatin1String(".gs"), Qt::CaseInsensitive) ? "fuzz_gs" : "fuzz_wordlist",
         readAll(path));
  }
  // A verse-indexed text.
  const std::vector<kov::VerseText> verses = {{{"GEN", "1", "1"}, "In the beginning "},
                                              {{"GEN", "1", "2"}, std::string(300, 'x')},
                                              {{"GEN", "2", "1"}, "Thus "},
                                              {{"EXO", "1", "1"}, "Now "}};
  if (const auto text = kov::buildVerseTextFile(verses, "<T><id>KJV</id></T>")) seed("fuzz_versetext", *text);
  // A link set with a merged range and links in two verses.
  kov::TranslationLinks links;
  links.init(3);
  links.linkText(0, "In the beginning", 1, 1);
  links.linkText(0, "In the beginning", 4, 1);
  links.linkWord(0, 2, 1);
  links.linkWord(2, 5, 1);
  seed("fuzz_links", links.toBytes(0));
}

}  // namespace

int main(int argc, char** argv) {
  QTextStream err(stderr);
  if (argc < 2) {
    err << "usage: kov-fuzz-seeds OUTDIR [PRGDIR]" << Qt::endl;
    return 2;
  }
  outDir = QString::fromLocal8Bit(argv[1]);
  const QString prg = argc > 2 && QFileInfo(QString::fromLocal8Bit(argv[2])).isDir()
                          ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath()
                          : QString();
  iniSeeds(prg);
  querySeeds();
  translationSeeds(prg);
  noteSeeds(prg);
  databaseSeeds(prg);
  QTextStream(stdout) << written << " seeds written to " << outDir
                      << (prg.isEmpty() ? QString() : QStringLiteral(" (with files of ") + prg + ")")
                      << Qt::endl;
  return 0;
}
