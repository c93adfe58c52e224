/*
 * Reads and writes whole files for tests; a failed write is reported to gtest as a non-fatal
 * failure instead of being thrown.
 */
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kov::test {

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, QByteArrayView bytes) {
  // A folder that cannot be made shows up as the open failure below.
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), bytes.size()) != bytes.size()) {
    ADD_FAILURE() << "cannot write " << path.toStdString() << ": " << f.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace kov::test
