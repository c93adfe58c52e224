/*
 * Builds book tables and chapter records from per-book verse counts, loads them into a
 * ReferencePositions or writes them as .bk and .gdi files, and finds the source tree for shipped
 * data. Errors from setTables and the writers become std::runtime_error.
 */
#include "support/RefsFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <cctype>
#include <stdexcept>

namespace kov::testing {

BookTable makeBooks(const std::vector<BookSpec>& books, const std::string& description) {
  BookTable t;
  t.header = {description, "Tst", "TST", 0, 'X'};
  for (const BookSpec& b : books) {
    std::string abbr = b.code;
    // Index 0 keeps its case, so "MAT" becomes "Mat" and "1SA" becomes "1sa".
    for (std::size_t i = 1; i < abbr.size(); ++i)
      abbr[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(abbr[i])));
    // Only these five codes count as New Testament; any other code gets 'O'.
    const char testament =
        (b.code == "MAT" || b.code == "MRK" || b.code == "LUK" || b.code == "LUC" || b.code == "JHN") ? 'N'
                                                                                                      : 'O';
    t.books.push_back(
        {b.code + " name", abbr, b.code, static_cast<std::uint8_t>(b.verses.size()), testament});
  }
  return t;
}

std::vector<ChapterRecord> makeChapters(const std::vector<BookSpec>& books, std::int32_t start,
                                        int cellsPerVerse) {
  std::vector<ChapterRecord> out;
  std::int32_t pos = start;
  for (std::size_t b = 0; b < books.size(); ++b)
    for (std::size_t c = 0; c < books[b].verses.size(); ++c) {
      out.push_back({static_cast<std::uint8_t>(b + 1), static_cast<std::uint8_t>(c + 1),
                     static_cast<std::uint8_t>(books[b].verses[c]), pos});
      // Positions run on across books: for miniBible from 0 with 10 cells per verse, GEN 1 starts
      // at 0, GEN 2 at 50, GEN 3 at 90 and EXO 1 at 120.
      pos += books[b].verses[c] * cellsPerVerse;
    }
  return out;
}

std::vector<BookSpec> miniBible() {
  return {{"GEN", {5, 4, 3}}, {"EXO", {2}}, {"MAT", {25, 23}}, {"MRK", {6}}, {"LUK", {8}}};
}

void fillMini(ReferencePositions& calc) {
  QString error;
  if (!calc.setTables(makeBooks(miniBible()), makeChapters(miniBible()), &error))
    throw std::runtime_error(error.toStdString());
}

void writeCalcFiles(const QString& dir, const QString& name, const BookTable& books,
                    const std::vector<ChapterRecord>& chapters) {
  QString error;
  if (!writeBkFile(dir + "/" + name + ".bk", books, &error) ||
      !writeGdiFile(dir + "/" + name + ".gdi", chapters, &error))
    throw std::runtime_error(error.toStdString());
}

QString sourceRoot() {
  const QString env = qEnvironmentVariable("KOV_SOURCE_DIR");
  if (!env.isEmpty()) return QDir(env).absolutePath();
  // The running binary's folder is tried first, then the working folder; the appended "/x" makes
  // absoluteDir() the working folder itself rather than its parent.
  for (QString start :
       {QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), QDir::currentPath() + "/x"}) {
    QDir d = QFileInfo(start).absoluteDir();
    // At most eight levels are climbed from each start, fewer when cdUp stops at the root; if
    // neither start finds data/books.ini the result is empty.
    for (int i = 0; i < 8; ++i) {
      if (QFileInfo::exists(d.filePath(QStringLiteral("data/books.ini")))) return d.absolutePath();
      if (!d.cdUp()) break;
    }
  }
  return {};
}

}  // namespace kov::testing
