// The INI reader on arbitrary text, and the writer's promise that what it stores reads back.
//
// Input: two parts (FuzzParts.h): the file's text, then "section\0key\0value" for one value
// written into it. The text is parsed; the value is set; the store is written out and read
// again. The value must read back unchanged, and writing what was read must give the same
// text (the settings stores are rewritten on every save, so any drift would add up).
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "FuzzParts.h"
#include "core/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<QByteArray> parts = kov::fuzz::splitParts(data, size, 2);
  kov::IniFile ini;
  ini.parse(parts[0]);
  for (const QString& section : ini.sections())
    for (const QString& key : ini.keys(section)) {
      ini.readInteger(section, key, 0);
      ini.readBool(section, key, false);
      ini.readFloat(section, key, 0.0);
    }

  const QList<QByteArray> fields = parts[1].split('\0');
  const QString section = QString::fromUtf8(fields.value(0, "S"));
  const QString key = QString::fromUtf8(fields.value(1, "k"));
  const QString value = QString::fromUtf8(fields.value(2));
  ini.writeString(section, key, value);
  if (ini.readString(section, key, QStringLiteral("<none>")) != value) __builtin_trap();

  const QByteArray written = ini.serialize();
  kov::IniFile again;
  again.parse(written);
  if (again.readString(section, key, QStringLiteral("<none>")) != value) __builtin_trap();
  if (again.serialize() != written) __builtin_trap();
  return 0;
}
