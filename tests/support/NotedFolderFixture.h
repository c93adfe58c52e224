#pragma once
// A program folder with a text, a translation and notes, opened as the program opens it, with
// the columns of the three views. Header-only: only the ui tests include it.
#include <memory>

#include "display/ColumnSets.h"
#include "display/TextRenderer.h"
#include "display/VerseTextLayout.h"
#include "search/ProgramTexts.h"
#include "support/InterlinearFixtures.h"
#include "support/NoteFixtures.h"
#include "support/ProgramTextsFixtures.h"
#include "support/TranslationFixtures.h"
#include "texts/SourceList.h"

namespace kov::test {

inline VerseRef mat(int chapter, int verse) {
  VerseRef r;
  r.bookCode = "MAT";
  r.chapter = std::uint8_t(chapter);
  r.verse = std::int16_t(verse);
  return r;
}

// Matthew 1:1-5 and 2:1-2 as interlinear text (each verse starts with "kai"), the translation
// "KJV" of Matthew 1:1-5, 2:1-2 and 3:1-60 ("Verse <v> of chapter <c>."), the chapter notes "Study" and the verse-block
// notes "Block" on verses 1, 3 and 5 of chapter 1. Sources: 1 KJV, 2 separator, 3 Block, 4 Study.
struct NotedFolder {
  static constexpr int kVersesOfChapter[3] = {5, 2, 60};
  std::unique_ptr<InterlinearFixture> fx;
  std::unique_ptr<ProgramTexts> texts;
  TextRenderer render;
  VerseTextLayout layout{render};
  SourceList sources;
  std::unique_ptr<ColumnSets> sets;

  explicit NotedFolder(bool verseOnItsOwnRow = true) {
    InterlinearSpec d;
    d.text = "#MAT 1: kai a 2: kai b 3: kai c 4: kai d 5: kai e @2 1: kai f 2: kai g";
    d.sublinears = {sublinear(QStringLiteral("gloss.wl"), {{"a", {"alpha"}}})};
    fx = buildInterlinear(d);
    const QString prg = fx->dir.path() + QStringLiteral("/");
    std::vector<TranslationWriterVerse> verses;
    for (int c = 1; c <= 3; ++c)
      for (int v = 1; v <= kVersesOfChapter[c - 1]; ++v)
        verses.push_back(
            testing::wordsVerse("MAT", c, v, {"Verse", std::to_string(v), "of", "chapter", std::to_string(c) + "."}));
    testing::writeTranslation(prg + QStringLiteral("KJV.t/"), QStringLiteral("KJV"), verses);
    writeStudyNotes(prg);
    writeBlockNotes(notesDir());
    LineOptions o;
    o.setFlag(LineOptions::NextVerseNewLine, verseOnItsOwnRow);
    texts = openFixtureFolder(*fx, o);
    sources.build(texts->translations(), scanNoteSources(prg, notesDir()));
    sets = std::make_unique<ColumnSets>(layout, render, &texts->translations(), prg, notesDir(),
                                        &texts->references());
    sets->assignByNames({}, sources);
    // The screen fonts, as the interlinear window makes them.
    render.buildFontSet(0, PresentationFonts{}, 1.0);
  }
  QString notesDir() const { return fx->dir.path() + QStringLiteral("/olb/"); }
  // Column i of a set shows the source of that name.
  void show(ColumnSet set, int i, const QString& name) { sets->assign(set, i, sources.findByName(name), sources); }
};

}  // namespace kov::test
