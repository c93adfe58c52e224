#pragma once
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

#include "QueryOptions.h"
#include "db/VerseRef.h"

namespace kov::query {

// One verse with hits, as every output format shows it.
struct HitVerse {
  VerseRef ref;
  QStringList words;      // the verse's words as the program shows them, in order
  std::vector<int> hits;  // indices into `words` of the words found, ascending
  // Translations attach punctuation to the word before or after it; the interlinear text keeps
  // every word apart.
  bool joinPunctuation = false;

  // The words joined, the hit words in [brackets] when `marked`.
  QString text(bool marked) const;
};

// The figures of the status line.
struct HitFigures {
  int hits = 0;
  int verses = 0;
  QString status;  // "12 found in 10 verses", as the program's status line says it
};

// Writes the verses in one format: begin, each verse, end. The search has run before: the
// figures lead the JSON object.
class HitOutput {
 public:
  HitOutput(QTextStream& out, OutputFormat format) : out_(out), format_(format) {}
  void begin(const HitFigures& figures);
  void verse(const HitVerse& v);
  void end(const HitFigures& figures);
  // --count: the figures alone.
  void figures(const HitFigures& figures);

 private:
  QTextStream& out_;
  OutputFormat format_;
  int written_ = 0;
};

}  // namespace kov::query
