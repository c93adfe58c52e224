#pragma once
#include <QPainter>

namespace kov {

// Saves a painter's state for a scope and restores it however the scope ends, so that a table
// overflowing in the middle of a drawing leaves the painter as it was found.
class PainterSave {
 public:
  explicit PainterSave(QPainter& p) : p_(p) { p_.save(); }
  ~PainterSave() { p_.restore(); }
  PainterSave(const PainterSave&) = delete;
  PainterSave& operator=(const PainterSave&) = delete;

 private:
  QPainter& p_;
};

}  // namespace kov
