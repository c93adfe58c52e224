#include "db/EditLog.h"

#include <QFile>

#include <unistd.h>
#include <algorithm>
#include <cstdio>

namespace kov {

std::string editLogLine(const QDateTime& when, std::int32_t position, const std::string& reference,
                        const std::string& data) {
  // One event is one line: a line break inside a text would split it.
  const auto oneLine = [](std::string s) {
    for (char& c : s)
      if (c == '\r' || c == '\n') c = ' ';
    return s;
  };
  char pos[16];
  std::snprintf(pos, sizeof pos, "%6.6d", int(position));
  return when.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")).toStdString() + '\t' + pos + '\t' +
         oneLine(reference) + '\t' + oneLine(data);
}

EditLogItem splitEditLogLine(const std::string& line) {
  EditLogItem item;
  std::size_t at = 0;
  // Each field ends at its separator or the line's end; the last takes the rest.
  const auto upTo = [&](char sep) {
    const std::size_t end = std::min(line.find(sep, at), line.size());
    std::string field = line.substr(at, end - at);
    at = std::min(end + 1, line.size());
    return field;
  };
  item.date = upTo(' ');
  item.time = upTo('\t');
  item.position = upTo('\t');
  item.passage = upTo('\t');
  item.type = upTo('\t');
  item.oldText = upTo('\t');
  item.newText = line.substr(at);
  while (!item.newText.empty() && (item.newText.back() == '\r' || item.newText.back() == '\n'))
    item.newText.pop_back();
  return item;
}

bool appendEditLog(const QString& path, const std::string& line, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
    if (error) *error = path + QStringLiteral(": ") + f.errorString();
    return false;
  }
  const QByteArray bytes = QByteArray::fromStdString(line) + "\r\n";
  // The log is what lets a maintainer trace every change: it is on disk before the edit returns.
  if (f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) {
    if (error) *error = path + QStringLiteral(": ") + f.errorString();
    return false;
  }
  return true;
}

}  // namespace kov
