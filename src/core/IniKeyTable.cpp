#include "core/IniKeyTable.h"

#include <algorithm>
#include <cmath>

namespace kov {

void readKeys(const IniFile& store, const IniKeyTable& table) {
  for (const IniKey& k : table) k.readFrom(store);
}

void writeKeys(IniFile& store, const IniKeyTable& table) {
  for (const IniKey& k : table) k.writeTo(store);
}

void appendKeys(IniKeyTable& to, IniKeyTable from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

QStringList copyReadableKeys(const IniFile& from, IniFile& to, const IniKeyTable& table) {
  QStringList leftOut;
  for (const IniKey& k : table) {
    if (!k.read) continue;
    const std::optional<QString> value = from.value(k.section, k.key);
    if (!value) continue;
    bool readable = true;  // any text reads as it stands
    if (k.kind == IniKind::Integer) {
      const std::optional<qint32> n = IniFile::parseInteger(*value);
      readable = n && *n >= k.min && *n <= k.max;
    } else if (k.kind == IniKind::Boolean) {
      readable = IniFile::parseBool(*value).has_value();
    }
    if (readable)
      to.setValue(k.section, k.key, *value);
    else
      leftOut << k.section + QLatin1Char('/') + k.key;
  }
  return leftOut;
}

IniKey integerKey(QString section, QString key, IniDefault<qint32> def, IniSetter<qint32> set,
                  IniGetter<qint32> get) {
  IniKey k{std::move(section), std::move(key), IniKind::Integer};
  if (set)
    k.read = [def = std::move(def), set = std::move(set)](const IniFile& f, const IniKey& self) {
      set(std::clamp(f.readInteger(self.section, self.key, def ? def() : 0), self.min, self.max));
    };
  if (get)
    k.write = [get = std::move(get)](IniFile& f, const IniKey& self) {
      if (const auto v = get()) f.writeInteger(self.section, self.key, *v);
    };
  return k;
}

IniKey booleanKey(QString section, QString key, IniDefault<bool> def, IniSetter<bool> set,
                  IniGetter<bool> get) {
  IniKey k{std::move(section), std::move(key), IniKind::Boolean};
  if (set)
    k.read = [def = std::move(def), set = std::move(set)](const IniFile& f, const IniKey& self) {
      set(f.readBool(self.section, self.key, def ? def() : false));
    };
  if (get)
    k.write = [get = std::move(get)](IniFile& f, const IniKey& self) {
      if (const auto v = get()) f.writeBool(self.section, self.key, *v);
    };
  return k;
}

IniKey stringKey(QString section, QString key, IniDefault<QString> def, IniSetter<QString> set,
                 IniGetter<QString> get) {
  IniKey k{std::move(section), std::move(key), IniKind::String};
  if (set)
    k.read = [def = std::move(def), set = std::move(set)](const IniFile& f, const IniKey& self) {
      set(f.readString(self.section, self.key, def ? def() : QString()));
    };
  if (get)
    k.write = [get = std::move(get)](IniFile& f, const IniKey& self) {
      if (const auto v = get()) f.writeString(self.section, self.key, *v);
    };
  return k;
}

IniKey perMilleKey(QString section, QString key, double& field, std::optional<qint32> def) {
  return integerKey(
      std::move(section), std::move(key),
      [&field, def] { return def ? *def : static_cast<qint32>(std::lround(field * 1000)); },
      [&field](qint32 v) { field = v / 1000.0; },
      [&field]() -> std::optional<qint32> { return static_cast<qint32>(std::lround(field * 1000)); });
}

}  // namespace kov
