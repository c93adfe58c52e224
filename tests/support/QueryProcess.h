#pragma once
#include <QString>
#include <QStringList>
#include <string>

namespace kov::test {

// What a run of the command-line search gave.
struct Query {
  int code = -1;  // -1: did not finish in time; -2: crashed
  QString out, err;
  std::string why() const { return (out + err).toStdString(); }
};

// Runs the command-line search `binary` with its own settings folder `config`, so the user's
// presets stay out of it, on program folder `home` (none when empty: the arguments say).
Query runQuery(const QString& binary, const QString& home, const QStringList& args, const QString& config);

}  // namespace kov::test
