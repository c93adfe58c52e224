#pragma once
#include <QByteArray>
#include <QPageSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "output/PageEngine.h"

class QPagedPaintDevice;

namespace kov {

class InterlinearText;

// Which pages of a job are output; the others are laid out and skipped.
enum class PageParity { Both, Even, Odd };

inline bool pageWanted(PageParity parity, int page) {
  return parity == PageParity::Both || (parity == PageParity::Even) == (page % 2 == 0);
}

// Prints positions first..last page by page on a paged device (a printer, a PDF writer) whose
// margins are zero. `more` is asked before each page; false stops the job (aborted). Returns the
// number of pages output.
int printRange(PageEngine& engine, const PageSetup& setup, std::int32_t first, std::int32_t last,
               QPagedPaintDevice& device, int dpi, PageParity parity = PageParity::Both,
               const std::function<bool(int page)>& more = {});

// The same as one PDF file with real text and embedded fonts, written in one piece: a file that
// cannot be written keeps what it had. False with *error.
bool writeRangePdf(PageEngine& engine, const PageSetup& setup, std::int32_t first, std::int32_t last,
                   const QString& path, const QPageSize& size, QString* error = nullptr, int dpi = 600);

// The same as PNG files, one a page: `pathPattern` holds "%1" for the page number. Returns the
// files written; stops at the first that fails (*error).
QStringList writeRangePngs(PageEngine& engine, const PageSetup& setup, std::int32_t first, std::int32_t last,
                           const QString& pathPattern, const QPageSize& size, int dpi, QString* error = nullptr);

// One chapter of the text as the batch prints it.
struct ChapterRange {
  std::int32_t first = 0, last = 0;  // the next chapter's first position - 1; the text's last for the last one
  QString fileName;                  // book code and chapter in lower case: "mat5"
  QString bookName;
  int chapter = 0;
  bool newBook = false;  // its book differs from the previous chapter's
};
std::vector<ChapterRange> chapterRanges(const InterlinearText& db);

// The chapter index: a "<br>" line with the book's name before each book's chapters, then one
// link line a chapter.
QByteArray chapterIndex(const std::vector<ChapterRange>& chapters);

}  // namespace kov
