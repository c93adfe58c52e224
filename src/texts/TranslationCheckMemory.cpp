/*
 * Keeps one stamp string per cleaned folder path under a single section of an INI file, which is
 * loaded on first use. A folder counts as passed only while its current stamp equals the stored
 * one. Both remember and forget save the file at once. A file that cannot be loaded turns every
 * call into a no-op that reports not passed.
 */
#include "texts/TranslationCheckMemory.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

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

IniFile* TranslationCheckMemory::store() const {
  // unreadable_ stops a failed load from being retried on every later call.
  if (!store_ && !unreadable_) {
    store_.emplace(file_);
    if (!store_->load()) {
      store_.reset();
      unreadable_ = true;
    }
  }
  return store_ ? &*store_ : nullptr;
}

bool TranslationCheckMemory::passed(const QString& folder, const QString& stamp) const {
  const IniFile* f = store();
  // An empty stamp never matches, so a folder with no files is never taken as passed.
  return !stamp.isEmpty() && f && f->readString(kSection, QDir::cleanPath(folder), QString()) == stamp;
}

void TranslationCheckMemory::remember(const QString& folder, const QString& stamp) {
  IniFile* f = store();
  if (!f) return;
  f->writeString(kSection, QDir::cleanPath(folder), stamp);
  f->save();
}

void TranslationCheckMemory::forget(const QString& folder) {
  IniFile* f = store();
  if (!f || f->readString(kSection, QDir::cleanPath(folder), QString()).isEmpty()) return;
  f->deleteKey(kSection, QDir::cleanPath(folder));
  f->save();
}

}  // namespace kov
