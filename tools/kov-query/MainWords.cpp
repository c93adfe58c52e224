#include "MainWords.h"

#include <algorithm>

#include "db/InterlinearText.h"
#include "db/StreamWalker.h"
#include "db/SublinearText.h"

namespace kov::query {

const QString& MainWords::at(std::int32_t position) {
  static const QString none;
  if (position < 0 || position > db_.lastPosition()) return none;
  const std::uint16_t c = db_.stream()[std::size_t(position)];
  if (!cell::isWord(c)) return none;
  if (c >= forms_.size()) {
    // Room for every form of the list at once; a value past its end (a damaged stream) still fits.
    const std::size_t size = std::max(std::size_t(c) + 1, db_.list(0).entries.size());
    forms_.resize(size);
    done_.resize(size);
  }
  if (!done_[c]) {
    forms_[c] = sublinearText(db_.appliedTable().slot(0), db_.cellText(0, position));
    done_[c] = true;
  }
  return forms_[c];
}

}  // namespace kov::query
