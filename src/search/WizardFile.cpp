/*
 * Loads an ini-style wizard description into ordered sections of caption and code pairs, and
 * answers lookups by section name. read decodes the file and hands the text to parse. parse builds
 * every section first and only then takes the title, rows, cols and help from the [wizard]
 * section. categories, listsOf and options all go through the same case-insensitive section
 * lookup.
 */
#include "search/WizardFile.h"

#include <QFile>

#include "core/RegularFile.h"
#include "texts/NoteText.h"

namespace kov {

namespace {
// The empty list returned by reference when no section matches, so callers get a valid reference
// in every case.
const WizardFile::Entries kNoEntries;
}

std::optional<WizardFile> WizardFile::read(const QString& path) {
  QFile f(path);
  if (!openForReading(f)) return std::nullopt;
  // Hand-written files are UTF-8 or, from older editors, Latin-1, as notes are.
  return parse(decodeNoteFile(f.readAll()));
}

std::optional<WizardFile> WizardFile::parse(const QString& text) {
  WizardFile w;
  Entries* current = nullptr;
  for (QString line : text.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      // A repeated section name adds a second section, but the lookup returns only the first one.
      w.sections_.emplace_back(line.mid(1, line.size() - 2).trimmed(), Entries{});
      current = &w.sections_.back().second;
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Key lines before any section header are dropped, as are lines with no '=' or with '=' as
    // their first character.
    if (!current || eq <= 0) continue;
    current->emplace_back(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
  }
  for (const auto& [key, value] : w.section(QStringLiteral("wizard"))) {
    if (key == QLatin1String("1")) w.title_ = value;
    // A non-numeric value gives 0 from toInt, so "rows=abc" yields 1, not the default of 12.
    if (key == QLatin1String("rows")) w.rows_ = std::max(1, value.toInt());
    if (key == QLatin1String("cols")) w.cols_ = std::max(1, value.toInt());
    if (key == QLatin1String("help")) w.help_ = value;
  }
  if (w.title_.isEmpty()) return std::nullopt;
  return w;
}

const WizardFile::Entries& WizardFile::section(const QString& name) const {
  for (const auto& [title, entries] : sections_)
    if (title.compare(name, Qt::CaseInsensitive) == 0) return entries;
  return kNoEntries;
}

std::vector<QString> WizardFile::listsOf(const QString& category) const {
  std::vector<QString> lists(kMaxLists + 1);
  for (const auto& [key, value] : section(category)) {
    bool ok = false;
    const int n = key.toInt(&ok);
    if (ok && n >= 1 && n <= kMaxLists) lists[std::size_t(n)] = value;
  }
  return lists;
}

}  // namespace kov
