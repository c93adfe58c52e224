#pragma once
// A small database with one gloss line for the editing windows, and readers of what the edits left
// on disk.
#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <string>
#include <vector>

#include "db/InterlinearText.h"
#include "db/RenderingEditor.h"
#include "support/InterlinearFixtures.h"

namespace kov::test {

constexpr int kEditGloss = 1;

// logos appears four times and has two glosses; kai one; theos an empty one.
//   words: 0 logos(word) 1 kai(and) 2 logos(speech) 3 logos(none) 4 theos 5 logos(speech)
inline InterlinearSpec editFixtureText() {
  InterlinearSpec s;
  s.text = "#MAT 1: logos kai logos 2: logos theos logos";
  s.sublinears = {sublinear(QStringLiteral("gloss.wl"),
                            {{"logos", {"word", "speech"}}, {"kai", {"and"}}, {"theos", {""}}}, "0 0 1 - . 1")};
  return s;
}

// The data of every log line (code, old text, new text), without date, position and reference.
inline QStringList logData(const QString& path) {
  QFile f(path);
  QStringList out;
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QList<QByteArray> fields = line.trimmed().split('\t');
    if (fields.size() >= 6) out << QString::fromLatin1(fields.mid(3).join('\t'));
  }
  return out;
}

// The renderings of a word form and the selection of a position as a fresh load reads them.
struct OnDisk {
  std::vector<std::string> ring;
  std::string shown;
  bool loaded = false;
};
inline OnDisk readBack(const InterlinearFixture& fx, const char* form, std::int32_t position) {
  InterlinearText db;
  OnDisk out;
  out.loaded = fx.load(db).ok();
  if (!out.loaded) return out;
  for (const EditedRendering& r : RenderingEditor(db).buildSubList(kEditGloss, fx.form(form), 255).items)
    out.ring.push_back(r.text);
  out.shown = db.cellText(kEditGloss, position);
  return out;
}

}  // namespace kov::test
