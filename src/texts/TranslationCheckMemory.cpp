#include "texts/TranslationCheckMemory.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "core/IniFile.h"

namespace kov {

namespace {
const QString kSection = QStringLiteral("Passed");
}

TranslationCheckMemory::TranslationCheckMemory(QString file) : file_(std::move(file)) {}

QString TranslationCheckMemory::stampOf(const QString& folder) {
  QString stamp;
  const QFileInfoList files =
      QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& f : files)
    stamp += QStringLiteral("%1:%2:%3;").arg(f.fileName()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
  return stamp;
}

bool TranslationCheckMemory::passed(const QString& folder, const QString& stamp) const {
  if (stamp.isEmpty()) return false;
  IniFile f(file_);
  return f.load() && f.readString(kSection, QDir::cleanPath(folder), QString()) == stamp;
}

void TranslationCheckMemory::remember(const QString& folder, const QString& stamp) {
  IniFile f(file_);
  if (!f.load()) return;
  f.writeString(kSection, QDir::cleanPath(folder), stamp);
  f.save();
}

void TranslationCheckMemory::forget(const QString& folder) {
  IniFile f(file_);
  if (!f.load() || f.readString(kSection, QDir::cleanPath(folder), QString()).isEmpty()) return;
  f.deleteKey(kSection, QDir::cleanPath(folder));
  f.save();
}

}  // namespace kov
