#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "texts/NoteText.h"

namespace kov {

// A piece of memo text as shown: Strong references and "\\" spans green.
struct MemoRun {
  QString text;
  bool green = false;
  bool bold = false;
  bool italic = false;
  bool superscript = false;

  bool operator==(const MemoRun&) const = default;
};

// The editor a memo is shown in and saved from (the rich-text editor implements it).
class MemoDocument {
 public:
  virtual ~MemoDocument() = default;
  virtual void appendRun(const MemoRun& run) = 0;
  virtual void appendLineBreak() = 0;
  // The memo's lines as they are stored (memo markup included).
  virtual QStringList memoLines() const = 0;
};

// Styles that carry from one memo line to the next.
struct MemoMarkupState {
  bool green = false;  // switched by a double backslash
  bool bold = false;
  bool italic = false;
  bool superscript = false;
};

// Applies the memo markup to one stored line: "G" or "H" and a digit start a green
// Strong reference that ends after its last digit; "\\" switches green; "\@" bold;
// "(\" shows "(" and starts italic, "\)" ends it and shows ")". The control codes of note text
// (bold, italic, superscript) switch their styles too: the note editor writes them where the memo
// markup has no way to say a style.
std::vector<MemoRun> memoLineToRuns(const QString& line, MemoMarkupState& state);
std::vector<MemoRun> memoLineToRuns(const QString& line);

// A memo's stored lines as the note editor shows them: bold, italic and superscript applied, "\\"
// left as typed (green is the display's business), lines joined by "\n".
std::vector<NoteRun> memoLinesToRuns(const QStringList& lines);
// Edited runs back to stored lines that read as the same runs: bold as "\@", italic as "(\" and
// "\)" where it stands in brackets, the control codes elsewhere. Underline is dropped.
QStringList runsToMemoLines(const std::vector<NoteRun>& runs);

// Memo notes: files of 50 keys (Strong numbers or serial verse numbers), each note
// opened by a marker line of 5 or 7 digits.
class MemoNote {
 public:
  // root + "/" + folderPrefix + "00".."99" + "/" + filePrefix + five digits [+ "." + ext]
  void setCollection(const QString& root, const QString& folderPrefix, const QString& filePrefix,
                     const QString& extension, int markerWidth);
  // A Strong's dictionary collection: prgDir + name + ".s", language letter 'G' or 'H'.
  void setStrongCollection(const QString& prgDir, const QString& name, char language);
  // Another dictionary collection of the notes folder.
  void setDictionaryCollection(const QString& notesDir, const QString& name, char kind);

  const QString& notesFolder() const { return root_; }
  int markerWidth() const { return width_; }
  bool isOpen() const { return open_; }
  std::uint8_t errorCode = 0;
  int difVs = 0;

  void setEditor(MemoDocument* doc) { doc_ = doc; }

  QString folderFor(int key) const;
  QString fileFor(int key) const;
  QString markerFor(int key) const;
  // The key of a marker line, else -1.
  int markerKey(const QString& line) const;

  // Appends the note of `key` to the editor with its markup applied; true when found. A file that
  // cannot be read or changed since it was written is not shown: error() says why.
  bool showMemo(int key);
  // The stored lines of the note of `key` (markup as it is in the file). False when there is no
  // such note or its file cannot be read (error() says why then).
  bool readMemo(int key, QStringList& lines);
  bool found() const { return found_; }
  bool fileExisted() const { return existed_; }
  // Replaces the note of `key` with the editor's lines. False, with error() set and the
  // old file unchanged, when it cannot be written.
  bool saveMemo(int key);
  const QString& error() const { return error_; }

 private:
  QString root_, folderPrefix_, filePrefix_, ext_;
  int width_ = 7;
  MemoDocument* doc_ = nullptr;
  bool open_ = false;
  bool found_ = false;
  bool existed_ = false;
  QString error_;
};

}  // namespace kov
