// Fixture passages drawn as interlinear rows for a person to look at; KOV_CELLS_PNG names a folder
// to write them into.
#include <gtest/gtest.h>

#include "CellsFixture.h"

namespace kov {
namespace {

using test::CellsFixture;
using test::InterlinearSpec;
using test::sublinear;

// Letter-code bytes written as %XX.
std::string H(const char* text) {
  // Each "%" followed by two more characters becomes the single byte of that hex pair, so "%41"
  // gives byte 0x41; a "%" among the last two characters is copied as it is, and std::stoi throws
  // std::invalid_argument if the pair does not start with a hex digit.
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '%' && p[1] && p[2]) {
      out.push_back(char(std::stoi(std::string(p + 1, 2), nullptr, 16)));
      // Skips the two hex characters; the loop's ++p then steps past them.
      p += 2;
    } else {
      out.push_back(*p);
    }
  }
  return out;
}

LineOptions sampleOptions() {
  LineOptions o;
  o.setFlag(LineOptions::ShowCompleteFields, true);
  o.setFlag(LineOptions::Toggles, true);
  o.setFlag(LineOptions::VariantSigns, true);
  o.setFlag(LineOptions::Justify, true);
  o.setFlag(LineOptions::CenterWord, true);
  // Sets the flags VariantBool1 through VariantBool1 + 4, so words of every variant are shown.
  for (int v = 0; v < 5; ++v) o.setFlag(LineOptions::VariantBool1 + v, true);
  return o;
}

// What was drawn inside the word boxes: the text rectangles of the word cells, from the cell's
// left and width and the lines' tops. Whatever else is painted (labels, the rule bands between
// rows) does not count.
struct WordInk {
  int words = 0;   // word cells drawn
  int blank = 0;   // of them, boxes without a pixel of ink
  int pixels = 0;  // ink inside all word boxes
};

// Draws the passage in rows with rule bands between them and measures the ink of its words.
WordInk drawPassage(CellsFixture& f, int width, int height, const char* name) {
  // The canvas, the drawing area and the image all share one width and height, so the word boxes
  // and the image rect can be compared directly.
  CellView v;
  v.canvas = f.canvas(width, height);
  v.areaRight = width;
  v.areaBottom = height;
  // Asks for the cells to be built anew for this view.
  v.rebuild = true;
  // A white background is needed because the ink count below treats every pixel that is not pure
  // white as ink.
  f.drw->style.clBgInt = 0xFFFFFF;
  f.start(v);
  std::vector<QRect> boxes;
  int y = 0;
  // Stops after at most 20 rows, at the end of the passage, or once a row would start below the
  // image.
  for (int n = 0; n < 20 && !f.drw->endOfPassage() && y < height; ++n) {
    f.drw->drawRow(40, width - 20, y);
    // A heading row has no cells: marking it drawn and skipping the advance lets the next drawRow
    // put the verse's cells at the same y; this pass still counts toward the 20.
    if (f.drw->rowCellCount() == 0 && f.drw->headingPending()) {
      f.drw->headingDrawn();
      continue;
    }
    const LineLayout& lines = f.drw->lines();
    // Covers the cells of this row only, rowFirstCell through lastCell inclusive; word cells of
    // zero width are not measured.
    for (int i = f.drw->rowFirstCell(); i <= f.drw->lastCell(); ++i) {
      const DisplayCell& c = f.cell(i);
      if (c.kind == DisplayCell::Kind::Word && c.width > 0)
        boxes.emplace_back(c.x, y + lines.top[0], c.width,
                           lines.top[std::size_t(lines.lineCount)] - lines.top[0]);
    }
    // Moves y down by the full row height; the 2-pixel band fills the last two pixels of the row
    // just drawn.
    y += lines.rowHeight;
    f.painter->fillRect(QRect(0, y - 2, width, 2), toQColor(0xF5E5E0));
  }
  // Painting is ended before the image is saved or read.
  f.endPainting();
  const QByteArray dir = qgetenv("KOV_CELLS_PNG");
  // The PNG is written only when KOV_CELLS_PNG is set, as the named file inside that folder.
  if (!dir.isEmpty()) {
    EXPECT_TRUE(f.image.save(QString::fromLocal8Bit(dir) + "/" + name, "PNG"));
  }
  WordInk ink;
  for (const QRect& box : boxes) {
    // Clipping keeps pixel() inside the image; a box wholly outside it is skipped and is not
    // counted as a word.
    const QRect inside = box & f.image.rect();
    if (inside.isEmpty()) continue;
    int n = 0;
    for (int yy = inside.top(); yy <= inside.bottom(); ++yy)
      for (int x = inside.left(); x <= inside.right(); ++x) n += f.image.pixel(x, yy) != qRgb(255, 255, 255);
    ++ink.words;
    // Adds 1 only when the box held no ink at all.
    ink.blank += n == 0;
    ink.pixels += n;
  }
  return ink;
}

TEST(CellDrawerSample, GreekWithGlosses) {
  InterlinearSpec s;
  // Two verses after the #JHN marker: 12 words in verse 1 and 7 in verse 2, 19 in all, which is
  // the word count checked below.
  s.text =
      H("#ZZZ 1: _ #JHN 1: e%C3n a%C3rch%C5%C6 h%C3%C5n o%C4 lo%C1goV kai%C0 o%C4 lo%C1goV h%C3%C5n pro%C0V "
        "to%C0n qeo%C1n 2: ou%C4%C5toV h%C3%C5n e%C3n a%C3rch%C5%C6 pro%C0V to%C0n qeo%C1n");
  s.sublinears = {sublinear("gloss.wl", {{H("e%C3n"), {"in"}},
                                         {H("a%C3rch%C5%C6"), {"beginning"}},
                                         {H("h%C3%C5n"), {"was"}},
                                         {H("o%C4"), {"the"}},
                                         {H("lo%C1goV"), {"Word"}},
                                         {H("kai%C0"), {"and"}},
                                         {H("pro%C0V"), {"with"}},
                                         {H("to%C0n"), {"the"}},
                                         {H("qeo%C1n"), {"God"}},
                                         {H("ou%C4%C5toV"), {"this one"}}}),
                  sublinear("strong.wl", {{H("e%C3n"), {"G1722"}},
                                          {H("a%C3rch%C5%C6"), {"G746"}},
                                          {H("h%C3%C5n"), {"G2258"}},
                                          {H("o%C4"), {"G3588"}},
                                          {H("lo%C1goV"), {"G3056"}},
                                          {H("kai%C0"), {"G2532"}},
                                          {H("qeo%C1n"), {"G2316"}}})};
  // One font per line in the order main text, gloss, Strong line; the two sublinear lines get
  // their own colours.
  CellsFixture f(s, sampleOptions(),
                 {{QStringLiteral("koine KOV"), -26},
                  {QStringLiteral("Arial"), -15, false, 0x800000},
                  {QStringLiteral("DejaVu Sans Mono"), -12, false, 0x008000}});
  const WordInk ink = drawPassage(f, 760, 260, "cells-greek.png");
  EXPECT_EQ(ink.words, 19);  // every word of the passage
  EXPECT_EQ(ink.blank, 0);
  EXPECT_GT(ink.pixels, 3000);
}

TEST(CellDrawerSample, HebrewWithPointsRightToLeft) {
  InterlinearSpec s;
  s.lng = "hebrew";
  s.oldTestament = true;
  // 7 words in verse 1 and 2 in verse 2 give the 9 words checked below.
  s.text =
      H("#ZZZ 1: _ #GEN 1: b%CC%C0r%C5aw%D1%C4it b%C8r%C8a a%C1l%C9e%C4iM a%C5t e%C7w%CC%D1%C8m%C7iM "
        "v%C0a%C5t e%C8a%C8rY 2: v%C0e%C8a%C8rY e%C8i%C8e");
  s.sublinears = {sublinear("gloss.wl", {{H("b%CC%C0r%C5aw%D1%C4it"), {"in beginning"}},
                                         {H("b%C8r%C8a"), {"created"}},
                                         {H("a%C1l%C9e%C4iM"), {"God"}},
                                         {H("a%C5t"), {"-"}},
                                         {H("e%C7w%CC%D1%C8m%C7iM"), {"the heavens"}},
                                         {H("v%C0a%C5t"), {"and"}},
                                         {H("e%C8a%C8rY"), {"the earth"}},
                                         {H("v%C0e%C8a%C8rY"), {"and the earth"}},
                                         {H("e%C8i%C8e"), {"was"}}})};
  LineOptions o = sampleOptions();
  // Right2Left is set on top of the shared sample options for the Hebrew text only.
  o.setFlag(LineOptions::Right2Left, true);
  CellsFixture f(
      s, o, {{QStringLiteral("Hebrew KOV"), -30, true}, {QStringLiteral("Arial"), -15, false, 0x800000}});
  const WordInk ink = drawPassage(f, 760, 200, "cells-hebrew.png");
  EXPECT_EQ(ink.words, 9);  // every word of the passage
  EXPECT_EQ(ink.blank, 0);
  EXPECT_GT(ink.pixels, 3000);
}

TEST(CellDrawerSample, VariantsShownVertically) {
  InterlinearSpec s;
  // The braces are marks, not words: kai, autoi, outoi, elegon, met and autou make the 6 word
  // cells expected.
  s.text = "#ZZZ 1: _ #MRK 1: kai {s1} {v1} autoi {v2} outoi {s2} elegon {t6} met {t7} autou";
  s.variants = {{"K", "Ketiv", ""}, {"Q", "Qere", ""}};
  s.sublinears = {sublinear("gloss.wl", {{"kai", {"and"}},
                                         {"autoi", {"they"}},
                                         {"outoi", {"these"}},
                                         {"elegon", {"said"}},
                                         {"met", {"with"}},
                                         {"autou", {"him"}}})};
  LineOptions o = sampleOptions();
  // Show-variant mode 2 draws the variant words on stacked lines.
  o.setShowVarMode(2);
  CellsFixture f(s, o, {{QStringLiteral("koine KOV"), -26}, {QStringLiteral("Arial"), -15, false, 0x800000}},
                 {2, 14, 4, 0, 0, 16});
  const WordInk ink = drawPassage(f, 760, 160, "cells-variants.png");
  EXPECT_EQ(ink.words, 6);  // every word of the passage
  EXPECT_EQ(ink.blank, 0);
  EXPECT_GT(ink.pixels, 2000);
}

}  // namespace
}  // namespace kov
