/*
 * Writes an interlinear text as a folder holding a main list of distinct word forms, a .gs file,
 * and a rendering list and selection file for each sublinear. The .gs file holds the verse stream,
 * chapter table and book records. writeInterlinear walks books, verses and words once: it gives
 * each new form the next 16-bit code and pushes verse markers, flags and word codes onto the
 * stream. It also collects each form's renderings per sublinear in a RingBuilder. It then writes
 * the main list and .gs, and for each sublinear links a form's renderings into a ring of list
 * entries and records each word's place in that ring. listHeaderXml supplies the XML header that
 * every list carries.
 */
#include "kov-import/InterlinearWriter.h"

#include <QDir>
#include <QXmlStreamWriter>

#include <algorithm>
#include <unordered_map>

#include "core/AtomicFile.h"
#include "db/StreamWalker.h"
#include "db/WordList.h"

namespace kov::import {

namespace {

// Form codes are stored as uint16, and each text must fit in 255 bytes.
constexpr int kMaxForms = 64000;
constexpr std::size_t kMaxText = 255;
constexpr std::uint8_t kInRing = 32;

// For example, renderings "a", "b", "a" added for form 3 give byForm[3] = [("a",2),("b",1)].
struct RingBuilder {
  // Per form: distinct renderings with their counts, in order of first appearance.
  std::vector<std::vector<std::pair<std::string, int>>> byForm;
  void add(std::size_t form, const std::string& text) {
    // Grows to cover any form index, leaving forms in between with empty rings.
    if (byForm.size() <= form) byForm.resize(form + 1);
    auto& ring = byForm[form];
    for (auto& [t, n] : ring)
      if (t == text) {
        ++n;
        return;
      }
    ring.push_back({text, 1});
  }
};

}  // namespace

// Empty fields are omitted, as are rtl when false and remap when zero. CHARTABLE appears only when
// its count is positive, and then all five subelements are written, even empty ones.
std::string listHeaderXml(const ListHeader& h) {
  QByteArray out;
  QXmlStreamWriter x(&out);
  x.writeStartDocument();
  x.writeStartElement(QStringLiteral("WL"));
  const auto el = [&](const char* name, const QString& v) {
    if (!v.isEmpty()) x.writeTextElement(QString::fromLatin1(name), v);
  };
  el("id", h.id);
  el("desS", h.description);
  el("lng", h.lng);
  el("type", h.type);
  el("helpFP", h.helpFP);
  el("rights", h.rights);
  if (h.rtl) el("rtl", QStringLiteral("1"));
  if (h.remap) el("remap", QString::number(h.remap));
  if (h.chartableCount > 0) {
    x.writeStartElement(QStringLiteral("CHARTABLE"));
    x.writeTextElement(QStringLiteral("count"), QString::number(h.chartableCount));
    x.writeTextElement(QStringLiteral("label1"), h.chartableLabel1);
    x.writeTextElement(QStringLiteral("label2"), h.chartableLabel2);
    x.writeTextElement(QStringLiteral("source"), h.chartableSource);
    x.writeTextElement(QStringLiteral("target"), h.chartableTarget);
    x.writeEndElement();
  }
  x.writeEndElement();
  x.writeEndDocument();
  return out.toStdString();
}

bool writeInterlinear(const IlText& text, const QString& folderIn, IlStats* stats, QString* error) {
  const auto fail = [error](const QString& e) {
    if (error) *error = e;
    return false;
  };
  // A trailing slash lets file names simply be appended below.
  const QString folder = folderIn.endsWith(QLatin1Char('/')) ? folderIn : folderIn + QLatin1Char('/');
  if (!QDir().mkpath(folder)) return fail(folder + QStringLiteral(": cannot create the folder"));
  const std::size_t nSubs = text.sublinears.size();

  // Word forms in order of first appearance; the stream; rings per sublinear.
  std::unordered_map<std::string, std::uint16_t> formIndex;
  // Word code 0 is the gap word of the display: no real word may take it.
  std::vector<std::string> forms{std::string()};
  std::vector<std::uint16_t> stream{0};     // position 0 is never read
  std::vector<std::uint32_t> positionForm;  // per stream position (only word positions matter)
  std::vector<std::vector<std::string>> positionRenderings;  // per word, for the selections
  std::vector<std::int32_t> wordPositions;
  std::vector<RingBuilder> rings(nSubs);
  GsContent gs;
  gs.ont = text.ont;
  gs.variants = text.variants;
  gs.books.header.bookName = text.name.toStdString();
  gs.books.header.bookCode = text.name.left(3).toUpper().toStdString();
  IlStats st;

  for (std::size_t b = 0; b < text.books.size(); ++b) {
    const IlBook& book = text.books[b];
    BookRecord rec;
    rec.bookCode = book.code;
    rec.bookName = book.name;
    rec.bookAbbrev = book.abbreviation.substr(0, 5);
    rec.testament = text.oldTestament ? 'A' : 'B';
    int lastChapter = 0;
    int chapterVerses = 0;
    for (std::size_t v = 0; v < book.verses.size(); ++v) {
      const IlVerse& verse = book.verses[v];
      // Chapters must lie in 1–255 and verses in 0–535, or the whole write fails.
      if (verse.chapter < 1 || verse.chapter > 255 || verse.verse < 0 || verse.verse > 535)
        return fail(QStringLiteral("%1 %2:%3: chapter or verse out of range")
                        .arg(QString::fromStdString(book.code))
                        .arg(verse.chapter)
                        .arg(verse.verse));
      std::uint16_t flags = 0;
      if (verse.chapter != lastChapter) {
        if (verse.chapter < lastChapter)
          return fail(QStringLiteral("%1 %2: chapters out of order")
                          .arg(QString::fromStdString(book.code))
                          .arg(verse.chapter));
        // lastChapter is 0 at the start of each book, so a book's first chapter leaves the
        // previous book's final count (already set after its loop) untouched.
        if (!gs.chapters.empty() && lastChapter)
          gs.chapters.back().verses = std::uint8_t(std::min(chapterVerses, 255));
        gs.chapters.push_back(
            {std::uint8_t(b + 1), std::uint8_t(verse.chapter), 0, std::int32_t(stream.size())});
        lastChapter = verse.chapter;
        chapterVerses = 0;
        flags |= cell::kNewChapterFlag;
        if (v == 0) flags |= cell::kNewBookFlag;
        ++st.chapters;
      }
      ++chapterVerses;
      ++st.verses;
      // Each verse adds two cells, its marker and then its flags, before its words.
      stream.push_back(std::uint16_t(cell::kVerse + verse.verse));
      stream.push_back(flags);
      for (const IlWord& w : verse.words) {
        if (w.form.size() > kMaxText) return fail(QStringLiteral("a word form longer than 255 bytes"));
        // Only a new form takes the next code; a repeated form reuses its code.
        auto [it, inserted] = formIndex.try_emplace(w.form, std::uint16_t(forms.size()));
        if (inserted) {
          if (forms.size() >= kMaxForms) return fail(QStringLiteral("more than 64000 word forms"));
          forms.push_back(w.form);
        }
        if (w.variant >= 1 && w.variant <= 5) stream.push_back(std::uint16_t(64400 + w.variant));
        // Records where the word's code sits, so the selection file can be filled later.
        wordPositions.push_back(std::int32_t(stream.size()));
        stream.push_back(it->second);
        for (std::size_t s = 0; s < nSubs; ++s) {
          // A missing rendering counts as empty, and empty renderings are never added to a ring.
          const std::string& r = s < w.renderings.size() ? w.renderings[s] : std::string();
          if (r.size() > kMaxText) return fail(QStringLiteral("a rendering longer than 255 bytes"));
          if (!r.empty()) rings[s].add(it->second, r);
        }
        positionRenderings.push_back(w.renderings);
        ++st.words;
      }
    }
    // Closes the book's last chapter.
    if (!gs.chapters.empty()) gs.chapters.back().verses = std::uint8_t(std::min(chapterVerses, 255));
    rec.chapters = std::uint8_t(std::min(lastChapter, 255));
    gs.books.books.push_back(rec);
  }
  st.books = int(text.books.size());
  st.forms = int(forms.size());
  gs.stream = stream;
  gs.hasXml = gs.hasStream = gs.hasChapters = true;
  if (gs.chapters.size() > 1500) return fail(QStringLiteral("more than 1500 chapters"));

  const double now = nowAsDays();
  // Gives every list the same version and timestamps, builds it with the given XML header, and
  // writes it atomically; build errors are prefixed with the file's path.
  const auto writeList = [&](const QString& fileName, const std::string& xml, WordList& list) -> bool {
    SublinearSlot slot;
    slot.fileName = fileName;
    slot.rawHeader = xml;
    slot.listHeader.verData = {1, 0, 0, 0};
    slot.listHeader.dateCreate = slot.listHeader.dateModify = now;
    QString e;
    const auto bytes = buildListFile(slot, list, &e);
    if (!bytes) return fail(folder + fileName + QStringLiteral(": ") + e);
    if (!writeFileAtomic(folder + fileName, *bytes, &e)) return fail(e);
    return true;
  };

  // Main list: one entry per form, each a ring of its own.
  WordList mainList;
  mainList.reset(std::int32_t(forms.size()));
  for (std::size_t f = 0; f < forms.size(); ++f) mainList.entries[f] = {0, std::int32_t(f), forms[f]};
  // The main list and .gs are written before any sublinear, and a failure stops before the
  // sublinears.
  if (!writeList(text.name + QStringLiteral(".WL0"), text.mainXml, mainList)) return false;
  QString e;
  if (!writeGsFile(folder + text.name + QStringLiteral(".gs"), gs, &e)) return fail(e);

  for (std::size_t s = 0; s < nSubs; ++s) {
    auto& byForm = rings[s].byForm;
    // Forms with no renderings in this sublinear get empty rings.
    byForm.resize(forms.size());
    // Most frequent first; ties keep the order of first appearance.
    std::vector<std::unordered_map<std::string, std::uint8_t>> place(forms.size());
    auto next = std::int32_t(forms.size());
    WordList list;
    list.reset(std::int32_t(forms.size()));
    // A form without renderings keeps an empty entry that is a ring of its own.
    for (std::size_t f = 0; f < forms.size(); ++f) list.entries[f] = {0, std::int32_t(f), std::string()};
    for (std::size_t f = 0; f < forms.size(); ++f) {
      auto& ring = byForm[f];
      // For example, [("b",1),("a",2),("c",2)] sorts to a, c, b.
      std::stable_sort(ring.begin(), ring.end(),
                       [](const auto& a, const auto& b) { return a.second > b.second; });
      // A ring place is stored in uint8.
      if (ring.size() > 255) return fail(QStringLiteral("a word form with more than 255 renderings"));
      // The first rendering sits at slot f, later ones go to new slots from `next`, and the last
      // points back to f. For example, form 5 with three renderings and next = 10 gives 5 → 10, 10
      // → 11 and 11 → 5.
      auto at = std::int32_t(f);
      for (std::size_t k = 0; k < ring.size(); ++k) {
        place[f][ring[k].first] = std::uint8_t(k);
        const bool last = k + 1 == ring.size();
        const std::int32_t following = last ? std::int32_t(f) : next;
        list.ensureAllocated(at);
        list.entries[std::size_t(at)] = {std::uint8_t(last ? 0 : kInRing), following, ring[k].first};
        if (!last) at = next++;
      }
    }
    // Trims the list to the slots actually used.
    list.count = next;
    list.entries.resize(std::size_t(next));
    if (!writeList(text.sublinears[s].fileName, text.sublinears[s].xml, list)) return false;
    st.entries.push_back(next);

    // One byte per stream position, starting at 255; positions without a rendering keep it.
    RenderingSelection sel(stream.size(), 255);
    for (std::size_t i = 0; i < wordPositions.size(); ++i) {
      const std::int32_t p = wordPositions[i];
      const std::string& r = s < positionRenderings[i].size() ? positionRenderings[i][s] : std::string();
      // A word without a rendering in this sublinear selects none.
      if (!r.empty()) sel[std::size_t(p)] = place[stream[std::size_t(p)]].at(r);
    }
    // The selection file's name is the sublinear file's name plus "x".
    if (!writeFileAtomic(folder + text.sublinears[s].fileName + QStringLiteral("x"), buildSelectionFile(sel),
                         &e))
      return fail(e);
  }
  // Stats are filled in only after every file has been written.
  if (stats) *stats = st;
  return true;
}

}  // namespace kov::import
