#pragma once

namespace kov {

// A window that may hold typed work not yet stored. Before the program ends (or the window's
// text is replaced) it is asked to settle: it offers to save, and says whether it may go.
class UnsavedWork {
 public:
  virtual ~UnsavedWork() = default;
  // False when the work must stay: the user chose to save and the save failed.
  virtual bool settleUnsavedWork() = 0;

 protected:
  UnsavedWork() = default;
  UnsavedWork(const UnsavedWork&) = default;
  UnsavedWork& operator=(const UnsavedWork&) = default;
};

}  // namespace kov
