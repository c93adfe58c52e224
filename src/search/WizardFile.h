#pragma once
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace kov {

// An assistant's wizard: categories, each naming up to six lists of options, every entry
// contributing a piece of code to the pattern being composed. Read from an ini-style text file;
// sections and keys keep their order in the file.
class WizardFile {
 public:
  static constexpr int kMaxLists = 6;

  using Entries = std::vector<std::pair<QString, QString>>;  // caption, code

  // The file's contents; nothing when it cannot be read or its [wizard] section has no "1".
  static std::optional<WizardFile> read(const QString& path);
  static std::optional<WizardFile> parse(const QString& text);

  QString title() const { return title_; }  // the first list's title
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  QString help() const { return help_; }

  // The categories: caption and the code it contributes.
  const Entries& categories() const { return section(title_); }
  // The lists a category fills, by slot 1..6: their titles (empty for unused slots).
  std::vector<QString> listsOf(const QString& category) const;
  // The options of a list: caption and code.
  const Entries& options(const QString& list) const { return section(list); }

 private:
  const Entries& section(const QString& name) const;

  std::vector<std::pair<QString, Entries>> sections_;
  QString title_;
  int rows_ = 12;
  int cols_ = 3;
  QString help_;
};

}  // namespace kov
