#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace kov {

class InterlinearText;
class RenderingEditor;

// Sublinears as tab-separated text, one line a word cell: book number, chapter, verse, the
// word's number in its verse (from 1), the main text's word and the sublinear's entry (empty
// when the cell has none). The stored 8-bit texts are written as UTF-8, byte for byte, so that a
// spreadsheet shows them and an import gives back exactly what was there.
QByteArray sublinearTsv(InterlinearText& db, int slot, std::int32_t first, std::int32_t last);

// "<sublinear file name>.exp": the file a sublinear exports to and is recognised by on import.
QString expFileName(const InterlinearText& db, int slot);

// Writes one file per slot into `folder` (made when missing); false with *error at the first
// that fails. Returns the files written in *written.
bool exportSublinears(InterlinearText& db, const std::vector<int>& lists, std::int32_t first, std::int32_t last,
                      const QString& folder, QStringList* written, QString* error);

// The word list of a sublinear: for every word position whose word form has renderings, the
// main word and every rendering, tab-separated.
QByteArray wordListTsv(InterlinearText& db, int slot);

struct ImportOptions {
  int bookOffset = 0;        // added to the file's book numbers
  bool checkWords = true;    // a line whose main word differs from the text's is refused
  bool reportEmpty = false;  // lines with an empty entry are listed in the report
};

// One line of the import that was not applied as it stands.
struct ImportNote {
  enum class Kind { Truncated, BadNumber, Encoding, OutsideText, WordDiffers, TooLong, NotApplied, Empty };
  int lineNumber = 0;  // from 1
  Kind kind = Kind::Truncated;
  QString reference;   // the four reference fields as read
  QString detail;
};
QString importNoteText(ImportNote::Kind kind);

struct ImportResult {
  bool fileRefused = false;  // nothing was read: the reason is in `error`
  QString error;
  int slot = -1;
  int lines = 0;      // lines read
  int applied = 0;    // entries changed, each in the edit log
  int unchanged = 0;  // the cell had that entry already
  int empty = 0;      // lines without an entry (nothing to apply)
  std::vector<ImportNote> notes;
  int rejected() const;
  // The report: one tab-separated line per note, then a summary line.
  QByteArray report() const;
};

// Reads a tab-separated sublinear file back into the sublinear whose file name it carries.
// Each line is placed by its reference; a line that cannot be placed, whose word differs, or that
// is damaged is reported and changes nothing; the others go through the edit model, which logs
// every change. The lists are written once at the end.
ImportResult importSublinearTsv(InterlinearText& db, RenderingEditor& editor, const QString& path,
                                const ImportOptions& options = {});

// "correction_<file name>.txt" beside the imported file.
QString importReportPath(const QString& importedFile);

}  // namespace kov
