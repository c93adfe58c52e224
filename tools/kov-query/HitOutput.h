#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringConverter>
#include <QStringList>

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
  // The same text as pieces handed to `sink` in order (words, blanks, brackets); the number of
  // characters they come to is textLength(marked).
  template <typename Sink>
  void textPieces(bool marked, Sink&& sink) const;
  qsizetype textLength(bool marked) const;

 private:
  bool blankBefore(int w) const;
};

// The figures of the status line.
struct HitFigures {
  int hits = 0;
  int verses = 0;
  QString status;  // "12 found in 10 verses", as the program's status line says it
};

// Writes the verses in one format, as UTF-8: begin, each verse, end. The search has run
// before: the figures lead the JSON object. Bytes are gathered and written in large blocks to a
// device that does not buffer them again, so that a failed write shows at once.
class HitOutput {
 public:
  HitOutput(QIODevice& out, OutputFormat format) : out_(out), format_(format) {}
  ~HitOutput() { flush(); }
  void begin(const HitFigures& figures);
  void verse(const HitVerse& v);
  void end(const HitFigures& figures);
  // --count: the figures alone.
  void figures(const HitFigures& figures);
  // Whether some of the output could not be written (a full disk, say).
  bool failed() const { return failed_; }

 private:
  void put(QStringView text);
  void put(QByteArrayView bytes) { buffer_.append(bytes); }
  void put(char c) { buffer_.append(c); }
  void put(int n) { buffer_.append(QByteArray::number(n)); }
  void putText(const HitVerse& v);
  void flushWhenFull();
  void flush();

  QIODevice& out_;
  OutputFormat format_;
  // Stateless: a word ending in half a surrogate pair is written where it stands, not held back
  // until after the blank or bracket that follows it.
  QStringEncoder utf8_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
  QByteArray buffer_;
  int written_ = 0;
  bool failed_ = false;
};

template <typename Sink>
void HitVerse::textPieces(bool marked, Sink&& sink) const {
  std::size_t nextHit = 0;
  for (int w = 0; w < words.size(); ++w) {
    if (blankBefore(w)) sink(QStringView(u" "));
    const bool hit = nextHit < hits.size() && hits[nextHit] == w;
    if (hit) ++nextHit;
    if (hit && marked) sink(QStringView(u"["));
    sink(QStringView(words[w]));
    if (hit && marked) sink(QStringView(u"]"));
  }
}

}  // namespace kov::query
