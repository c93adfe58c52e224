#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include "core/Manifest.h"
#include "support/NoteFixtures.h"
#include "support/TestFiles.h"
#include "texts/MemoNote.h"
#include "texts/NoteReader.h"

namespace kov {
namespace {

using test::readFile;
using test::writeFile;

struct MemoDoc : MemoDocument {
  QString plain;
  QStringList toSave;
  void appendRun(const MemoRun& r) override { plain += r.text; }
  void appendLineBreak() override { plain += QLatin1Char('\n'); }
  QStringList memoLines() const override { return toSave; }
};

// One note collection as the program uses it: a note saved, read back, saved again.
struct Collection {
  const char* name;
  // Saves `text` as the note of the collection's one key; false with the reason in *error.
  std::function<bool(const QString& root, const QString& text, QString* error)> save;
  // The note read back, or the reason it was not: {shown, error}.
  std::function<std::pair<QString, QString>(const QString& root)> read;
  // The file the note is in.
  std::function<QString(const QString& root)> file;
};

const Collection kCollections[] = {
    {"chapter notes",
     [](const QString& root, const QString& text, QString* error) {
       *error = test::saveChapterNote(root + QStringLiteral("/My.N/"), test::verseRef("MAT", 1, 2), text);
       return error->isEmpty();
     },
     [](const QString& root) {
       NoteReader n;
       n.setChapterCollection(root + QStringLiteral("/My.N/"));
       n.setRef(test::verseRef("MAT", 1, 2));
       n.setOpen(true);
       n.readNote();
       return std::make_pair(n.found() ? n.noteText() : QString(), n.readError());
     },
     [](const QString& root) { return root + QStringLiteral("/My.N/MAT/00001.vs"); }},
    {"Strong's memos",
     [](const QString& root, const QString& text, QString* error) {
       MemoNote m;
       MemoDoc doc;
       doc.toSave = {text};
       m.setEditor(&doc);
       m.setStrongCollection(root, QStringLiteral("Mine"), 'G');
       const bool ok = m.saveMemo(3056);
       *error = m.error();
       return ok;
     },
     [](const QString& root) {
       MemoNote m;
       MemoDoc doc;
       m.setEditor(&doc);
       m.setStrongCollection(root, QStringLiteral("Mine"), 'G');
       m.showMemo(3056);
       return std::make_pair(doc.plain.trimmed(), m.error());
     },
     [](const QString& root) { return root + QStringLiteral("/Mine.s/G03/G03050.txt"); }},
};

// A note or memo file changed since the program wrote it is neither shown nor written over: the
// reader names the file and what differs, a save leaves the file as it is. Without a manifest the
// same file is read as it always was.
TEST(NoteManifest, ANoteFileChangedSinceItWasWrittenIsRefusedByName) {
  struct Damage {
    const char* name;
    std::function<void(QByteArray&)> change;
    const char* reason;
  };
  const Damage damages[] = {
      {"a letter changed", [](QByteArray& b) { b[b.indexOf("word")] = 'W'; }, "CRC differs"},
      {"a line added", [](QByteArray& b) { b += "stray\r\n"; }, "size differs"},
      {"emptied", [](QByteArray& b) { b.clear(); }, "bytes written, 0 now)"},
  };
  for (const Collection& c : kCollections)
    for (const Damage& d : damages) {
      SCOPED_TRACE(std::string(c.name) + ", " + d.name);
      QTemporaryDir tmp;
      const QString root = tmp.path();
      QString error;
      ASSERT_TRUE(c.save(root, QStringLiteral("the word of it"), &error)) << error.toStdString();
      const QString file = c.file(root);
      ASSERT_EQ(c.read(root), std::make_pair(QStringLiteral("the word of it"), QString()));
      ASSERT_TRUE(Manifest::read(QFileInfo(file).path()).find(QFileInfo(file).fileName()));

      QByteArray bytes = readFile(file);
      d.change(bytes);
      writeFile(file, bytes);
      const auto [shown, why] = c.read(root);
      EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
      EXPECT_TRUE(why.startsWith(file + QStringLiteral(" - changed since it was written: ")))
          << why.toStdString();
      EXPECT_TRUE(why.contains(QLatin1String(d.reason))) << why.toStdString();

      EXPECT_FALSE(c.save(root, QStringLiteral("over it"), &error));
      EXPECT_EQ(error, why);
      EXPECT_EQ(readFile(file), bytes);

      // A folder another tool made (no manifest) is read as before.
      ASSERT_TRUE(QFile::remove(QFileInfo(file).path() + QLatin1Char('/') + Manifest::kFileName));
      EXPECT_TRUE(c.read(root).second.isEmpty());
    }
}

// The database builder's manifests cover the folders of the note collections it makes.
TEST(NoteManifest, TheBuildersManifestsListTheNoteFolders) {
  QTemporaryDir tmp;
  const QString root = tmp.path() + QLatin1Char('/');
  writeFile(root + QStringLiteral("Strongs.s/G00/G00000.txt"), "0000001\r\nfirst\r\n");
  writeFile(root + QStringLiteral("Strongs.s/H03/H03000.txt"), "0003000\r\nthree\r\n");
  writeFile(root + QStringLiteral("Study.N/GEN/00001.vs"), "00001\r\nnote\r\n");
  EXPECT_EQ(noteFolders(root),
            (QStringList{root + QStringLiteral("Strongs.s/G00"), root + QStringLiteral("Strongs.s/H03"),
                         root + QStringLiteral("Study.N/GEN")}));
  QString error;
  ASSERT_TRUE(writeDatabaseManifests(root, Manifest::kDefaultDatabase, {}, &error)) << error.toStdString();
  EXPECT_TRUE(Manifest::read(root + QStringLiteral("Strongs.s/H03")).find(QStringLiteral("H03000.txt")));
  writeFile(root + QStringLiteral("Strongs.s/H03/H03000.txt"), "0003000\r\nthreE\r\n");
  EXPECT_TRUE(manifestMismatchOfFile(root + QStringLiteral("Strongs.s/H03/H03000.txt"))
                  .contains(QStringLiteral("CRC differs")));
}

}  // namespace
}  // namespace kov
