#pragma once
#include <QObject>
#include <QStringList>

#include <map>
#include <memory>

#include "display/TranslationLinkMarks.h"
#include "texts/TranslationLinks.h"

namespace kov {

class InterlinearText;
class MainWindow;
class References;
class Translations;

// Translation linking: the link sets of the open translations and their marks on the
// interlinear window, switched on and off with Extra > "Translation Linking".
class LinkWindows : public QObject {
  Q_OBJECT
 public:
  struct Context {
    InterlinearText& db;
    Translations* translations;
    References& refs;
  };

  LinkWindows(const Context& context, MainWindow& main);
  ~LinkWindows() override;

  // Loads the link file of every open translation for the current original text and shows
  // their marks; off hides them.
  void setShown(bool on);
  bool isShown() const { return shown_; }
  // What the last loading could not read, one line a file.
  const QStringList& problems() const { return problems_; }
  const TranslationLinkMarks& marks() const { return marks_; }
  const TranslationLinks* links(int slot) const;
  // A click on an interlinear word while links are shown: its link becomes the active one, its
  // words marked red.
  void chooseWord(std::int32_t position);

 private:
  void load();

  Context ctx_;
  MainWindow& main_;
  TranslationLinkMarks marks_;
  std::map<int, TranslationLinks> sets_;
  QStringList problems_;
  bool shown_ = false;
};

}  // namespace kov
