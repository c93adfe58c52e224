/*
 * Parses a token description of a small interlinear database into a stream of 16-bit cells with
 * book and chapter tables, then writes it, its main word list and each sublinear's list and
 * selection into a temporary folder. gsFromText does the parsing and returns the word positions,
 * verse-marker positions and form numbers, which buildInterlinear uses to lay out ring entries and
 * selections. Word forms are numbered by first appearance, so every list begins with one entry per
 * form. load then runs prepare, readGs, loadAll and applyPending in that order on a database.
 */
#include "support/InterlinearFixtures.h"

#include <algorithm>

#include <QDir>

#include <sstream>
#include <stdexcept>

#include "db/StreamWalker.h"
#include "db/WordList.h"

namespace kov::test {

namespace {

// Splits on whitespace only, so blank or empty text yields no tokens at all.
std::vector<std::string> tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// Reached only for braced tokens of at least three characters, so inner is never empty. A
// one-letter prefix alone, as "{t}", uses n = 0, and "{v3}" gives 64400 + 3 = 64403. Any other
// inner must be a plain number, since std::stoi throws on text such as "x1".
std::uint16_t markupCell(const std::string& t) {
  const std::string inner = t.substr(1, t.size() - 2);
  if (inner == "[") return cell::kBracketOn;
  if (inner == "]") return cell::kBracketOff;
  if (inner == "e") return 64012;
  const int n = inner.size() > 1 ? std::stoi(inner.substr(1)) : 0;
  switch (inner[0]) {
    case 'v':
      return std::uint16_t(64400 + n);
    case 't':
      return std::uint16_t(cell::kToggleFirst + n);
    case 's':
      return std::uint16_t(cell::kSignFirst + n);
    default:
      return std::uint16_t(std::stoi(inner));
  }
}

// Errors surface as std::invalid_argument, so a test stops where its fixture is built.
void fail(const std::string& why) { throw std::invalid_argument("fixture: " + why); }

}  // namespace

SublinearSpec sublinear(const QString& fileName, Rings rings, std::string selections, std::string xml) {
  SublinearSpec s;
  s.fileName = fileName;
  s.rings = std::move(rings);
  s.selections = std::move(selections);
  s.xml = std::move(xml);
  return s;
}

GsContent gsFromText(const InterlinearSpec& desc, std::vector<std::int32_t>* words,
                     std::map<std::string, std::int32_t>* markers, std::map<std::string, std::int32_t>* forms,
                     std::vector<std::string>* formTexts) {
  GsContent gs;
  gs.variants = desc.variants;
  gs.ont = desc.ont;
  std::map<std::string, std::int32_t> formMap;
  std::vector<std::string> texts;
  std::vector<std::int32_t> wordPositions;
  std::map<std::string, std::int32_t> markerMap;
  std::vector<std::uint16_t>& cells = gs.stream;
  cells.push_back(64020);  // position 0: never read by a walk
  std::string book;
  int chapter = 0;
  bool chapterStart = false, bookStart = false;

  for (const std::string& t : tokens(desc.text)) {
    // Taken before any cell is pushed, so a verse marker's position is its number cell, not its
    // flags cell.
    const auto here = std::int32_t(cells.size());
    if (t[0] == '#') {
      book = t.substr(1);
      BookRecord rec;
      rec.bookCode = book;
      rec.bookName = book + " name";
      rec.bookAbbrev = book.substr(0, 1) + std::string(book.begin() + 1, book.end());
      const bool old = desc.oldTestament ||
                       std::find(desc.oldTestamentBooks.begin(), desc.oldTestamentBooks.end(), book) !=
                           desc.oldTestamentBooks.end();
      rec.testament = old ? 'A' : 'B';
      gs.books.books.push_back(rec);
      chapter = 1;
      // The stored book number is the table size after the push, so books are counted from 1. Each
      // book opens chapter 1 with no verses, starting at the book token's position.
      gs.chapters.push_back({std::uint8_t(gs.books.books.size()), 1, 0, here});
      chapterStart = bookStart = true;
    } else if (t[0] == '@') {
      if (book.empty()) fail("chapter before a book");
      chapter = std::stoi(t.substr(1));
      gs.chapters.push_back({std::uint8_t(gs.books.books.size()), std::uint8_t(chapter), 0, here});
      chapterStart = true;
    } else if (t.back() == ':' && t.size() > 1 && std::isdigit(static_cast<unsigned char>(t[0]))) {
      std::string num = t.substr(0, t.size() - 1);
      char mark = 0;
      if (std::isalpha(static_cast<unsigned char>(num.back()))) {
        mark = num.back();
        num.pop_back();
      }
      const int verse = std::stoi(num);
      std::uint16_t flags = std::uint8_t(mark);
      if (chapterStart) flags |= cell::kNewChapterFlag;
      if (bookStart) flags |= cell::kNewBookFlag;
      // Both start flags are cleared here, so only the first verse after '#' or '@' carries them.
      chapterStart = bookStart = false;
      cells.push_back(std::uint16_t(cell::kVerse + verse));
      cells.push_back(flags);
      // A verse before any book adds to no chapter and is keyed with an empty book name.
      if (!gs.chapters.empty()) ++gs.chapters.back().verses;
      markerMap[book + ' ' + std::to_string(chapter) + ':' + std::to_string(verse) +
                (mark ? std::string(1, mark) : "")] = here;
    } else if (t.size() > 2 && t.front() == '{' && t.back() == '}') {
      cells.push_back(markupCell(t));
    } else {
      // Forms are keyed by the token itself, so every "_" shares one form whose text is empty.
      const std::string text = t == "_" ? std::string() : t;
      auto it = formMap.find(t);
      if (it == formMap.end()) {
        it = formMap.emplace(t, std::int32_t(texts.size())).first;
        texts.push_back(text);
      }
      wordPositions.push_back(here);
      cells.push_back(std::uint16_t(it->second));
    }
  }
  // A book's 1-based number is its offset plus one: the second book (offset 1) counts the chapters
  // whose book is 2.
  for (BookRecord& b : gs.books.books) {
    int n = 0;
    for (const ChapterRecord& c : gs.chapters)
      if (c.book == &b - gs.books.books.data() + 1) ++n;
    b.chapters = std::uint8_t(n);
  }
  gs.hasXml = gs.hasStream = gs.hasChapters = true;
  if (words) *words = wordPositions;
  if (markers) *markers = markerMap;
  if (forms) *forms = formMap;
  if (formTexts) *formTexts = texts;
  return gs;
}

std::unique_ptr<InterlinearFixture> buildInterlinear(const InterlinearSpec& desc) {
  auto f = std::make_unique<InterlinearFixture>();
  if (!f->dir.isValid()) fail("no temporary folder");
  f->desc = desc;
  f->root = f->dir.path() + QStringLiteral("/interlinear/");
  f->folder = f->root + desc.main + QLatin1Char('/');
  QDir().mkpath(f->folder);
  std::vector<std::string> formTexts;
  f->gs = gsFromText(desc, &f->words, &f->markers, &f->forms, &formTexts);
  QString error;
  if (!writeGsFile(f->folder + desc.main + QStringLiteral(".gs"), f->gs, &error)) fail(error.toStdString());

  const auto n = std::int32_t(formTexts.size());
  if (desc.writeMain) {
    SublinearSlot slot;
    slot.fileName = desc.main + QStringLiteral(".WL0");
    // The rtl value is "1" only for the language "hebrew".
    slot.rawHeader = "<WL><id>" + desc.main.toStdString() + "</id><lng>" + desc.lng + "</lng><rtl>" +
                     (desc.lng == "hebrew" ? "1" : "0") + "</rtl><desS>main text</desS></WL>";
    WordList list;
    list.reset(n);
    for (std::int32_t k = 0; k < n; ++k) list.entries[std::size_t(k)] = {0, k, formTexts[std::size_t(k)]};
    if (!saveList(f->folder, slot, list, &error)) fail(error.toStdString());
  }

  const auto positions = std::int32_t(f->gs.stream.size());
  for (const SublinearSpec& s : desc.sublinears) {
    SublinearSlot slot;
    slot.fileName = s.fileName;
    const QString id = s.fileName.left(s.fileName.lastIndexOf(u'.'));
    slot.rawHeader = s.xml.empty() ? "<WL><id>" + id.toStdString() + "</id></WL>" : s.xml;
    WordList list;
    list.reset(n);
    // Every form starts as a one-entry ring that links to itself and has empty text.
    for (std::int32_t k = 0; k < n; ++k) list.entries[std::size_t(k)].next = k;
    for (const auto& [word, renderings] : s.rings) {
      if (renderings.empty()) continue;
      const std::int32_t w = f->forms.at(word);
      std::int32_t prev = w;
      list.entries[std::size_t(w)].text = renderings[0];
      // With three forms and logos = form 0 given {"word", "speech"}: entry 0 gets "word",
      // "speech" is appended at entry 3, which links back to 0, and entry 0 links to 3 with flags
      // 32, closing the ring 0, 3, 0.
      for (std::size_t r = 1; r < renderings.size(); ++r) {
        const std::int32_t e = list.count;
        list.ensureAllocated(e);
        list.count = e + 1;
        list.entries[std::size_t(e)] = {0, w, renderings[r]};
        list.entries[std::size_t(prev)].next = e;
        list.entries[std::size_t(prev)].flags = 32;
        prev = e;
      }
    }
    // The patch runs after the rings are built but before saving, and the "." defaults below read
    // the patched list.
    if (s.patch) s.patch(list);
    if (s.writeList && !saveList(f->folder, slot, list, &error)) fail(error.toStdString());

    // One byte per stream position, 255 by default; only word positions are set below.
    RenderingSelection sel(std::size_t(positions), 255);
    const std::vector<std::string> given = tokens(s.selections);
    for (std::size_t i = 0; i < f->words.size(); ++i) {
      const std::int32_t p = f->words[i];
      const std::uint16_t w = f->gs.stream[std::size_t(p)];
      const std::string t = i < given.size() ? given[i] : ".";
      // A form with empty text whose entry links only to itself gets 255, so theos with rings {""}
      // and token "." is stored as 255.
      if (t == ".")
        sel[std::size_t(p)] = list.entries[w].text.empty() && list.entries[w].next == w ? 255 : 0;
      else if (t == "-")
        sel[std::size_t(p)] = 255;
      else
        sel[std::size_t(p)] = std::uint8_t(std::stoi(t));
    }
    // Resizing happens after filling, so a short length drops the selections of later positions.
    if (s.selectionLength >= 0) sel.resize(std::size_t(s.selectionLength));
    if (s.writeSelection && !saveSelection(f->folder, slot, sel, &error)) fail(error.toStdString());
  }
  return f;
}

void InterlinearFixture::prepare(InterlinearText& db) const {
  db.setRootFolder(root);
  db.setMainName(desc.main);
  SublinearTable& t = db.pendingTable();
  // Slot 0 always names the main list and slots 1 onward the sublinears in spec order, even when
  // writeMain left the main list unwritten.
  t.slot(0).fileName = desc.main + QStringLiteral(".WL0");
  for (std::size_t i = 0; i < desc.sublinears.size(); ++i)
    t.slot(int(i) + 1).fileName = desc.sublinears[i].fileName;
  t.slotCount = std::uint8_t(desc.sublinears.size() + 1);
}

// prepare must come first so that readGs finds the root and main name; the options are set only
// after readGs and before loadAll.
LoadReport InterlinearFixture::load(InterlinearText& db, const LineOptions& options) const {
  prepare(db);
  db.readGs();
  db.pendingOptions() = options;
  LoadReport report = db.loadAll();
  db.applyPending();
  return report;
}

}  // namespace kov::test
