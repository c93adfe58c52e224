/*
 * Makes translation verses for tests: a repeatable pseudo-random corpus, single verses from given
 * words, and a writer wrapper that turns errors into exceptions. sampleTranslation keeps each
 * verse's source text beside the words splitVerseText makes of it, and versesOf drops that text
 * for the writer.
 */
#include "support/TranslationFixtures.h"

#include <stdexcept>

namespace kov::testing {

namespace {
const char* const kBooks[] = {"GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RUT", "1SA", "2SA", "1KI",
                              "2KI", "1CH", "2CH", "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SNG",
                              "ISA", "JER", "LAM", "EZK", "DAN", "HOS", "JOL", "AMO", "OBA", "JON", "MIC",
                              "NAM", "HAB", "ZEP", "HAG", "ZEC", "MAL", "MAT", "MRK", "LUK", "JHN", "ACT",
                              "ROM", "1CO", "2CO", "GAL", "EPH", "PHP", "COL", "1TH", "2TH", "1TI", "2TI",
                              "TIT", "PHM", "HEB", "JAS", "1PE", "2PE", "1JN", "2JN", "3JN", "JUD", "REV"};
const char* const kWords[] = {"and",  "the",  "LORD",  "said",  "unto", "him",    "behold", "light",
                              "day",  "came", "to",    "pass",  "of",   "Israel", "went",   "up",
                              "city", "gate", "Grace", "peace", "be",   "with",   "you",    "all"};
const char* const kTails[] = {".", ",", ";", ":", "?", "!", "", ""};
}  // namespace

std::vector<TextVerse> sampleTranslation(int count) {
  std::vector<TextVerse> out;
  // The seed is fixed and local, so every call gives the same verse for the same index.
  unsigned seed = 12345;
  auto next = [&] {
    // An unsigned multiply-and-add that wraps modulo 2^32; each result is 15 bits taken from the
    // upper half.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int i = 0; i < count; ++i) {
    const int perBook = 10 * 20;
    TextVerse tv;
    // Each book takes 200 verses: index 215 becomes EXO 1:16, and past index 13199 the codes start
    // again from GEN.
    tv.verse.book = kBooks[(i / perBook) % 66];
    tv.verse.chapter = (i % perBook) / 20 + 1;
    tv.verse.verse = i % 20 + 1;
    // Indexes 5, 102, 199 and on every 97 get mark 'a'.
    tv.verse.mark = (i % 97 == 5) ? 'a' : 0;
    std::string text;
    // Between 3 and 16 words per verse.
    const int n = 3 + int(next() % 14);
    for (int w = 0; w < n; ++w) {
      std::string word = kWords[next() % 24];
      // Five of the 23 cases decorate the word; the other 18 leave it bare.
      switch (next() % 23) {
        case 0:
          word = "(" + word + ")";
          break;
        case 1:
          word = "\"" + word + "\"";
          break;
        case 2:
          word = "'" + word;
          break;
        case 3:
          word += " -";
          break;
        case 4:
          word += "'s";
          break;
        default:
          break;
      }
      if (!text.empty()) text += ' ';
      // Two of the eight tails are empty, so a quarter of the words end with no punctuation.
      text += word + kTails[next() % 8];
    }
    tv.text = text;
    // The stored words are what splitVerseText makes of the whole text, not the generated word
    // list.
    tv.verse.words = splitVerseText(text);
    out.push_back(std::move(tv));
  }
  return out;
}

std::vector<TranslationWriterVerse> versesOf(const std::vector<TextVerse>& verses) {
  std::vector<TranslationWriterVerse> out;
  for (const TextVerse& v : verses) out.push_back(v.verse);
  return out;
}

TranslationWriterVerse wordsVerse(const std::string& book, int chapter, int verse,
                                  std::vector<std::string> words, char mark) {
  TranslationWriterVerse v;
  v.book = book;
  v.chapter = chapter;
  v.verse = verse;
  v.mark = mark;
  v.words = std::move(words);
  return v;
}

void writeTranslation(const QString& dir, const QString& name,
                      const std::vector<TranslationWriterVerse>& verses) {
  QString error;
  // Writes with an empty BookTable; any error text becomes std::runtime_error.
  if (!writeTranslationData(dir, name, verses, BookTable{}, &error))
    throw std::runtime_error(error.toStdString());
}

}  // namespace kov::testing
