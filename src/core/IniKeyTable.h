#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/IniFile.h"

namespace kov {

// The type a key's value has in its store.
enum class IniKind { Integer, Boolean, String };

// One key of a store bound to the field that holds its value. A store's reader and its
// writer walk the same table, so a key's section, spelling, default and limits are
// written down once.
struct IniKey {
  IniKey(QString section, QString key, IniKind kind)
      : section(std::move(section)), key(std::move(key)), kind(kind) {}

  QString section;
  QString key;
  IniKind kind;
  // An integer read outside these limits is brought inside them (defaults included).
  qint32 min = std::numeric_limits<qint32>::min();
  qint32 max = std::numeric_limits<qint32>::max();
  std::function<void(const IniFile&, const IniKey&)> read;  // empty: the key is only written
  std::function<void(IniFile&, const IniKey&)> write;       // empty: the key is only read

  IniKey& within(qint32 lo, qint32 hi) {
    min = lo;
    max = hi;
    return *this;
  }
  void readFrom(const IniFile& store) const {
    if (read) read(store, *this);
  }
  void writeTo(IniFile& store) const {
    if (write) write(store, *this);
  }
};

using IniKeyTable = std::vector<IniKey>;

void readKeys(const IniFile& store, const IniKeyTable& table);
void writeKeys(IniFile& store, const IniKeyTable& table);
void appendKeys(IniKeyTable& to, IniKeyTable from);
// Sets in `to` the value of every key of `table` that `from` holds in a form its reader takes
// as it is: an integer within the key's limits, a yes or no, any text. Keys that are only written
// are left alone. Returns the keys left out, as "section/key".
QStringList copyReadableKeys(const IniFile& from, IniFile& to, const IniKeyTable& table);
// Mends `store` from `factory` in place: every value of `table` that its reader would not take as
// it is (see above) becomes the factory's value, or goes when the factory has none; and when a
// section header of `store` was damaged (a control character in its name), that section goes and
// each section of the table that `store` lacks is taken from the factory. Returns what was
// replaced, one line each, for the user.
QStringList repairFromFactory(IniFile& store, const IniFile& factory, const IniKeyTable& table);

// A key seen through functions, for fields kept in another form than the store's:
// `def` gives what a missing value reads as, `set` takes the value read, `get` gives the
// value to write or nothing (the key is left out this time). Without `set` the key is
// only written, without `get` only read.
template <class T>
using IniDefault = std::function<T()>;
template <class T>
using IniSetter = std::function<void(T)>;
template <class T>
using IniGetter = std::function<std::optional<T>()>;

IniKey integerKey(QString section, QString key, IniDefault<qint32> def, IniSetter<qint32> set,
                  IniGetter<qint32> get);
IniKey booleanKey(QString section, QString key, IniDefault<bool> def, IniSetter<bool> set,
                  IniGetter<bool> get);
IniKey stringKey(QString section, QString key, IniDefault<QString> def, IniSetter<QString> set,
                 IniGetter<QString> get);

// The builder above for the value type T (qint32, bool or QString).
template <class T>
IniKey valueKey(QString section, QString key, IniDefault<T> def, IniSetter<T> set, IniGetter<T> get) {
  if constexpr (std::is_same_v<T, bool>)
    return booleanKey(std::move(section), std::move(key), std::move(def), std::move(set), std::move(get));
  else if constexpr (std::is_same_v<T, QString>)
    return stringKey(std::move(section), std::move(key), std::move(def), std::move(set), std::move(get));
  else
    return integerKey(std::move(section), std::move(key), std::move(def), std::move(set), std::move(get));
}

// A key read into `pending` and written from `applied` (the two copies the settings
// dialog works with). Without `def` a missing value keeps what `pending` holds.
template <class T>
IniKey pendingKey(QString section, QString key, T& pending, const T& applied,
                  std::optional<std::type_identity_t<T>> def) {
  return valueKey<T>(
      std::move(section), std::move(key), [&pending, def] { return def ? *def : pending; },
      [&pending](T v) { pending = std::move(v); }, [&applied]() -> std::optional<T> { return applied; });
}

// A key read into and written from one field.
template <class T>
IniKey fieldKey(QString section, QString key, T& field, std::optional<std::type_identity_t<T>> def = {}) {
  return pendingKey(std::move(section), std::move(key), field, field, def);
}

// A share kept as a double and stored in thousandths.
IniKey perMilleKey(QString section, QString key, double& field, std::optional<qint32> def = {});

}  // namespace kov
