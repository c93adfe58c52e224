// Note files read and written through their readers: the input is the stored file of a
// chapter-notes collection (GEN 1) and of a Strong's memo collection (keys 100..149). Every
// note is read; then one note is saved, and it must read back as saved while every other note
// reads as before, so a save never loses what the user wrote elsewhere in the file. The files
// are written under $TMPDIR (scripts/fuzz.sh points it at memory: every save syncs its file).
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "texts/MemoNote.h"
#include "texts/NoteReader.h"

namespace {

constexpr int kVerses = 60;
constexpr int kFirstKey = 100;
constexpr int kKeys = 50;

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// The memo editor: collects what a memo shows, and hands back the lines to save.
class RecordingDocument : public kov::MemoDocument {
 public:
  QString shown;
  QStringList toSave;
  void appendRun(const kov::MemoRun& run) override { shown += describe(run); }
  void appendLineBreak() override { shown += QLatin1Char('\n'); }
  QStringList memoLines() const override { return toSave; }

  static QString describe(const kov::MemoRun& run) {
    return QString::number(run.green) + QString::number(run.bold) + QString::number(run.italic) + run.text;
  }
  // What showing `lines` as a memo gives.
  static QString shownFor(const QStringList& lines) {
    QString out;
    kov::MemoMarkupState state;
    for (const QString& line : lines) {
      for (const kov::MemoRun& run : kov::memoLineToRuns(line, state)) out += describe(run);
      out += QLatin1Char('\n');
    }
    return out;
  }
};

// Found state and text of every verse of GEN 1, read in ascending order as a view walks.
std::vector<QString> readChapter(kov::NoteReader& notes) {
  std::vector<QString> out;
  for (int v = 1; v <= kVerses; ++v) {
    kov::VerseRef ref;
    ref.bookCode = "GEN";
    ref.chapter = 1;
    ref.verse = std::int16_t(v);
    notes.setRef(ref);
    notes.setOpen(true);
    out.push_back(notes.readNote() ? notes.noteText() : QStringLiteral("<none>"));
  }
  notes.setOpen(false);
  return out;
}

// Each memo read opens and decodes the whole file, so only the keys around the saved one and
// every fifth key are compared: enough to see a neighbour lost, at a fifth of the cost.
std::vector<int> memoKeysAround(int saved) {
  std::vector<int> keys;
  for (int k = kFirstKey; k < kFirstKey + kKeys; ++k)
    if (k % 5 == 0 || std::abs(k - saved) <= 2) keys.push_back(k);
  return keys;
}

std::vector<QString> readMemos(kov::MemoNote& memo, RecordingDocument& doc, const std::vector<int>& keys) {
  std::vector<QString> out;
  for (int k : keys) {
    doc.shown.clear();
    out.push_back(memo.showMemo(k) ? doc.shown : QStringLiteral("<none>"));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QStringList saved = {QStringLiteral("a saved note"), QStringLiteral("00003 reads like a marker")};

  // Chapter notes.
  const QString chapterNotes = dir.path() + QStringLiteral("/My.N/");
  QDir(chapterNotes).removeRecursively();
  writeFile(chapterNotes + QStringLiteral("GEN/00001.vs"), bytes);
  kov::NoteReader notes;
  notes.setChapterCollection(chapterNotes);
  std::vector<QString> before = readChapter(notes);
  const int verse = 1 + int(size % kVerses);
  kov::VerseRef ref;
  ref.bookCode = "GEN";
  ref.chapter = 1;
  ref.verse = std::int16_t(verse);
  notes.setRef(ref);
  if (notes.saveNote(saved.join(QStringLiteral("\r\n")))) {
    // A note line that would read as a marker is stored behind a blank.
    before[std::size_t(verse - 1)] = QStringLiteral("a saved note\r 00003 reads like a marker");
    if (readChapter(notes) != before) __builtin_trap();
  }
  kov::convertBlockEscapes(QString::fromUtf8(bytes));

  // Memo notes.
  kov::MemoNote memo;
  memo.setStrongCollection(dir.path() + QStringLiteral("/"), QStringLiteral("Strong"), 'G');
  writeFile(memo.fileFor(kFirstKey), bytes);
  RecordingDocument doc;
  memo.setEditor(&doc);
  const int key = kFirstKey + int(size % kKeys);
  const std::vector<int> keys = memoKeysAround(key);
  std::vector<QString> memosBefore = readMemos(memo, doc, keys);
  doc.toSave = saved;
  if (memo.saveMemo(key)) {
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) memosBefore[i] = RecordingDocument::shownFor(saved);
    if (readMemos(memo, doc, keys) != memosBefore) __builtin_trap();
  }
  return 0;
}
