#pragma once
#include <QStringList>

namespace kov {

class ReferencePositions;
class TranslationReader;

// What is wrong with an opened translation: its word table files that do not fit together, a
// code stream that is cut short, names words the table lacks or does not end where the format
// ends it, and a chapter index that points outside the stream, names books the book table lacks
// or counts other verses than the stream holds. One line each, naming the file; empty when the
// files fit together. Reads the whole stream once, block by block.
QStringList translationProblems(TranslationReader& reader, const ReferencePositions& index);

}  // namespace kov
