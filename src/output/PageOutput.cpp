/*
 * Turns ranges of the text into output by driving a PageEngine onto a paged device, one in-memory
 * PDF, or one PNG image a page. Each output calls begin and then printPage until atEnd, so the
 * engine keeps the page number and the next start position while these functions only supply
 * painters and targets. chapterRanges cuts the whole text into chapter ranges, and chapterIndex
 * lists them as HTML links to one PDF file a chapter.
 */
#include "output/PageOutput.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

#include "core/AtomicFile.h"
#include "db/InterlinearText.h"

namespace kov {

int printRange(PageEngine& engine, const PageSetup& setup, std::int32_t first, std::int32_t last,
               QPagedPaintDevice& device, int dpi, PageParity parity, const std::function<bool(int page)>& more) {
  engine.begin(setup, first, last, QSize(device.width(), device.height()), dpi);
  QPainter p;
  int output = 0;
  while (!engine.atEnd()) {
    if (more && !more(engine.pageNumber())) break;
    // A page that is not wanted is still laid out with a null painter, so the engine's page number
    // and start position move on as if it had been drawn; with Even parity, page 1 is passed over
    // this way and page 2 is the first output.
    if (!pageWanted(parity, engine.pageNumber())) {
      engine.printPage(nullptr);
      continue;
    }
    // The painter starts on the first page that is output, so newPage only comes between two
    // output pages, and a job that outputs nothing never opens the device.
    if (output == 0) {
      if (!p.begin(&device)) return 0;
    } else {
      device.newPage();
    }
    engine.printPage(&p);
    ++output;
  }
  if (p.isActive()) p.end();
  return output;
}

bool writeRangePdf(PageEngine& engine, const PageSetup& setup, std::int32_t first, std::int32_t last,
                   const QString& path, const QPageSize& size, QString* error, int dpi) {
  QByteArray data;
  {
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(dpi);
    writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setCreator(QStringLiteral("KOV"));
    writer.setTitle(QFileInfo(path).completeBaseName());
    if (printRange(engine, setup, first, last, writer, dpi) == 0) {
      if (error) *error = QStringLiteral("Nothing to print in the range.");
      return false;
    }
  }
  return writeFileAtomic(path, data, error);
}

QStringList writeRangePngs(PageEngine& engine, const PageSetup& setup, std::int32_t first, std::int32_t last,
                           const QString& pathPattern, const QPageSize& size, int dpi, QString* error) {
  const QSize page = size.sizePixels(dpi);
  engine.begin(setup, first, last, page, dpi);
  QStringList written;
  while (!engine.atEnd()) {
    QImage image(page, QImage::Format_RGB32);
    // Dots per metre from dots per inch: 600 / 0.0254 rounds to 23622.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    // Taken before printPage, which moves the engine on to the next page number.
    const int number = engine.pageNumber();
    {
      QPainter p(&image);
      engine.printPage(&p);
    }
    const QString path = pathPattern.arg(number);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || !writeFileAtomic(path, png, error)) {
      if (error && error->isEmpty()) *error = path + QStringLiteral(": the page image could not be made");
      break;
    }
    written << path;
  }
  return written;
}

std::vector<ChapterRange> chapterRanges(const InterlinearText& db) {
  const ReferencePositions& calc = db.calc();
  std::vector<ChapterRange> out;
  int previousBook = -1;
  for (int i = 0; i < calc.chapterCount(); ++i) {
    const ChapterRecord& r = calc.chapterRecord(i);
    ChapterRange c;
    c.first = r.position;
    c.last = i + 1 < calc.chapterCount() ? calc.chapterRecord(i + 1).position - 1 : db.lastPosition();
    const BookRecord& book = calc.book(r.book);
    c.fileName = QString::fromStdString(book.bookCode).toLower() + QString::number(r.chapter);
    c.bookName = QString::fromStdString(book.bookName);
    c.chapter = r.chapter;
    c.newBook = r.book != previousBook;
    previousBook = r.book;
    if (c.last >= c.first) out.push_back(c);
  }
  return out;
}

QByteArray chapterIndex(const std::vector<ChapterRange>& chapters) {
  QByteArray out;
  for (const ChapterRange& c : chapters) {
    if (c.newBook) out += "<br>" + c.bookName.toUtf8() + '\n';
    out += "<a href=\"pdf/" + c.fileName.toUtf8() + ".pdf\">" + QByteArray::number(c.chapter) + "</a>\n";
  }
  return out;
}

}  // namespace kov
