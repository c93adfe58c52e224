/*
 * Runs tables of setting descriptors against ini stores. Each IniKey names a section, a key and a
 * kind, and may carry a read callback that fills program state from a store and a write callback
 * that stores it; readKeys and writeKeys run these over a whole table. repairFromFactory and
 * copyReadableKeys check stored text against a key's kind before it is used. The builder functions
 * make the callbacks from default, setter and getter functions, clamping integers to the key's
 * limits.
 */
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

// The elements of from are moved to the end of to, keeping their order.
void appendKeys(IniKeyTable& to, IniKeyTable from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

namespace {

// Whether the key's reader takes the text as it is: an integer within its limits, a yes or no,
// any text.
bool readableAs(const IniKey& k, const QString& value) {
  // An integer is readable only when it parses and lies within [min, max]: with limits 0..10, "12"
  // is not.
  if (k.kind == IniKind::Integer) {
    const std::optional<qint32> n = IniFile::parseInteger(value);
    return n && *n >= k.min && *n <= k.max;
  }
  if (k.kind == IniKind::Boolean) return IniFile::parseBool(value).has_value();
  return true;
}

}  // namespace

QStringList repairFromFactory(IniFile& store, const IniFile& factory, const IniKeyTable& table) {
  QStringList replaced;
  QStringList lostSections;
  // A section name with a control character in it is no name a writer gave: a damaged header,
  // whose keys cannot be told from garbage. It goes, and the sections the file then lacks are the
  // factory's.
  bool damagedHeader = false;
  // sections() returns a copy of the names, so a section can be erased during the loop.
  for (const QString& section : store.sections())
    if (std::any_of(section.begin(), section.end(), [](QChar c) { return c.unicode() < 0x20; })) {
      store.eraseSection(section);
      damagedHeader = true;
    }
  QStringList missing;
  // Missing sections are collected only after a header was erased; a key missing for any other
  // reason is left to the reader's default.
  if (damagedHeader)
    for (const IniKey& k : table)
      if (k.read && !store.sectionExists(k.section) && !missing.contains(k.section, Qt::CaseInsensitive))
        missing << k.section;
  for (const IniKey& k : table) {
    if (!k.read) continue;
    const std::optional<QString> value = store.value(k.section, k.key);
    const std::optional<QString> fromFactory = factory.value(k.section, k.key);
    const bool factoryReadable = fromFactory && readableAs(k, *fromFactory);
    if (!value) {
      if (!missing.contains(k.section, Qt::CaseInsensitive) || !factoryReadable) continue;
      if (!lostSections.contains(k.section, Qt::CaseInsensitive)) lostSections << k.section;
      store.setValue(k.section, k.key, *fromFactory);
      continue;
    }
    if (readableAs(k, *value)) continue;
    // The report shows the bad value cut to 40 characters, as in "Main/Zoom = abc".
    replaced << QStringLiteral("%1/%2 = %3").arg(k.section, k.key, value->left(40));
    // The factory value is used when the reader would take it; otherwise the key is deleted so
    // that the reader falls back to its default.
    if (factoryReadable)
      store.setValue(k.section, k.key, *fromFactory);
    else
      store.deleteKey(k.section, k.key);
  }
  for (const QString& section : lostSections)
    replaced << QStringLiteral("[%1]: its header was damaged").arg(section);
  return replaced;
}

// Only keys with a reader are copied; the names of the values refused come back as "section/key".
QStringList copyReadableKeys(const IniFile& from, IniFile& to, const IniKeyTable& table) {
  QStringList leftOut;
  for (const IniKey& k : table) {
    if (!k.read) continue;
    const std::optional<QString> value = from.value(k.section, k.key);
    if (!value) continue;
    if (readableAs(k, *value))
      to.setValue(k.section, k.key, *value);
    else
      leftOut << k.section + QLatin1Char('/') + k.key;
  }
  return leftOut;
}

IniKey integerKey(QString section, QString key, IniDefault<qint32> def, IniSetter<qint32> set,
                  IniGetter<qint32> get) {
  IniKey k{std::move(section), std::move(key), IniKind::Integer};
  // A missing or unparsable value gives the default (0 when there is none), and the result is
  // clamped: with limits 1..5, a stored 9 sets 5.
  if (set)
    k.read = [def = std::move(def), set = std::move(set)](const IniFile& f, const IniKey& self) {
      set(std::clamp(f.readInteger(self.section, self.key, def ? def() : 0), self.min, self.max));
    };
  if (get)
    k.write = [get = std::move(get)](IniFile& f, const IniKey& self) {
      // A getter that returns nullopt writes nothing, and the stored value stays as it is.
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

// The double is stored as a whole number of thousandths: 1.25 is written as 1250, and 1250 reads
// back as 1.25. With no def, a missing key keeps the field's current value. field is captured by
// reference, so it must outlive the key.
IniKey perMilleKey(QString section, QString key, double& field, std::optional<qint32> def) {
  return integerKey(
      std::move(section), std::move(key),
      [&field, def] { return def ? *def : static_cast<qint32>(std::lround(field * 1000)); },
      [&field](qint32 v) { field = v / 1000.0; },
      [&field]() -> std::optional<qint32> { return static_cast<qint32>(std::lround(field * 1000)); });
}

}  // namespace kov
