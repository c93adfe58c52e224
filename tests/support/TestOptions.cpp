/*
 * Builds LineOptions by switching on each listed flag in a default-constructed set.
 */
#include "support/TestOptions.h"

namespace kov::test {

LineOptions lineOptions(std::initializer_list<int> on) {
  LineOptions o;
  for (int f : on) o.setFlag(f, true);
  return o;
}

}  // namespace kov::test
