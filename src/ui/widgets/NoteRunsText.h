#pragma once
#include <QTextCharFormat>

#include <vector>

#include "texts/NoteText.h"

class QTextCursor;
class QTextDocument;

namespace kov {

// Formatted note runs in a rich-text editor and back: each style as its character format, a line
// break as a new paragraph, so that what the editor holds reads back as the runs it was given.
QTextCharFormat noteRunFormat(const NoteRun& run);
void insertNoteRuns(QTextCursor& cursor, const std::vector<NoteRun>& runs);
// The document's text as runs of equal style; a paragraph break takes the style before it.
std::vector<NoteRun> noteRunsOf(const QTextDocument& doc);

}  // namespace kov
