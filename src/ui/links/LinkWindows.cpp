/*
 * Ties the TranslationLinking command and the interlinear view's word clicks to the translations'
 * link sets. Switching on reloads the link file of each open translation into sets_, registers
 * each set with marks_, hands marks_ to the view as its link source and rebuilds the view;
 * switching off removes the source. chooseWord looks up a clicked position in each loaded set and
 * activates the first link it finds. The destructor takes marks_ back from the view, so the view
 * keeps no pointer to it.
 */
#include "ui/links/LinkWindows.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStatusBar>

#include "db/InterlinearText.h"
#include "db/ReferencePositions.h"
#include "texts/Translations.h"
#include "ui/app/MainWindow.h"
#include "ui/interlinear/InterlinearView.h"

namespace kov {

namespace {
// Total verses over all chapters, the count the link file is loaded against.
int versesOf(const ReferencePositions& p) {
  int n = 0;
  for (int i = 0; i < p.chapterCount(); ++i) n += p.chapterRecord(i).verses;
  return n;
}
}  // namespace

LinkWindows::LinkWindows(const Context& context, MainWindow& main)
    : ctx_(context), main_(main), marks_(context.db, context.refs) {
  QAction& toggle = main_.command(Command::TranslationLinking);
  toggle.setCheckable(true);
  // setShown writes the action's check state back with signals blocked, so toggling does not loop.
  connect(&toggle, &QAction::toggled, this, &LinkWindows::setShown);
  if (InterlinearView* view = main_.interlinear())
    connect(view, &InterlinearView::wordChosen, this, [this](const SelectedWord& w) { chooseWord(w.streamPos); });
}

void LinkWindows::chooseWord(std::int32_t position) {
  if (!shown_) return;
  // std::map iterates in ascending slot order, so the lowest slot whose word has a link wins, and
  // the view is rebuilt only in that case.
  for (const auto& [slot, set] : sets_) {
    const TranslationLinkMarks::Place p = marks_.placeOf(slot, position);
    const int16_t tag = p.verse < 0 ? TranslationLinks::kNoTag : set.tagOfWord(p.verse, p.offset);
    if (tag == TranslationLinks::kNoTag) continue;
    marks_.setActive(slot, p.verse, tag);
    if (InterlinearView* view = main_.interlinear()) view->refresh(InterlinearView::Refresh::RebuildOnce);
    return;
  }
  // No translation links the word, so the active link is cleared, without a rebuild.
  marks_.setActive(0, -1, TranslationLinks::kNoTag);
}

LinkWindows::~LinkWindows() {
  if (InterlinearView* view = main_.interlinear()) view->setLinkSource(nullptr);
}

const TranslationLinks* LinkWindows::links(int slot) const {
  const auto it = sets_.find(slot);
  return it == sets_.end() ? nullptr : &it->second;
}

void LinkWindows::load() {
  // Marks are cleared first, because they were given the addresses of entries in sets_.
  marks_.clear();
  sets_.clear();
  problems_.clear();
  if (!ctx_.translations) return;
  for (int slot = 1; slot <= ctx_.translations->count(); ++slot) {
    if (!ctx_.translations->initialized(slot)) continue;
    const TranslationReader& reader = ctx_.translations->reader(slot);
    const QString path =
        QDir(reader.dir()).filePath(linkFileName(reader.name(), ctx_.db.mainName()));
    if (!QFileInfo::exists(path)) continue;  // a translation without links
    const ReferencePositions& verses = ctx_.translations->calc(slot);
    // The entry is built in place, and std::map keeps its address while later slots are added, so
    // the address passed to setLinks stays valid.
    TranslationLinks& set = sets_[slot];
    QString error;
    if (!set.load(path, versesOf(verses), &error)) {
      problems_ << error;
      // A set that failed to load is removed, so sets_ and the marks hold only sets that loaded.
      sets_.erase(slot);
      continue;
    }
    marks_.setLinks(slot, &set, verses);
  }
}

void LinkWindows::setShown(bool on) {
  shown_ = on;
  if (on) load();
  if (QAction& toggle = main_.command(Command::TranslationLinking); toggle.isChecked() != on) {
    const QSignalBlocker block(&toggle);
    toggle.setChecked(on);
  }
  InterlinearView* view = main_.interlinear();
  if (view) {
    view->setLinkSource(on ? &marks_ : nullptr);
    view->refresh(InterlinearView::Refresh::RebuildOnce);
  }
  // Problems are reported only when switching on, right after the fresh load.
  if (on && !problems_.isEmpty())
    main_.statusBar()->showMessage(tr("Translation links not read: ") + problems_.join(QStringLiteral("; ")));
}

}  // namespace kov
