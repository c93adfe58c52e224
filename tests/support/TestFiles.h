#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kov::test {

// The whole file; empty when it is missing or cannot be read.
QByteArray readFile(const QString& path);

// Writes a whole file, making its folder first. A file that cannot be written fails the
// running test (naming the path) and gives false.
bool writeFile(const QString& path, QByteArrayView bytes);

}  // namespace kov::test
