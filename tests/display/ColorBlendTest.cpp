#include "display/ColorBlend.h"

#include <gtest/gtest.h>

namespace kov {
namespace {

TEST(ColorBlend, BlendByChannel) {
  EXPECT_EQ(blendColor(0xFFFFFF, 0x000000, 0.5), 0x808080u);  // 127.5 rounds to 128
  EXPECT_EQ(blendColor(0x123456, 0xABCDEF, 0.0), 0x123456u);
  EXPECT_EQ(blendColor(0x123456, 0xABCDEF, 1.0), 0xABCDEFu);
  // $BBGGRR: red 255 -> 191.25, blue 0 -> 63.75.
  EXPECT_EQ(blendColor(0x0000FF, 0xFF0000, 0.25), 0x4000BFu);
  // Halves go to the even integer: 0.5 -> 0, 1.5 -> 2.
  EXPECT_EQ(blendColor(0x000000, 0x010301, 0.5), 0x000200u);
  // A fraction outside 0..1 saturates instead of spilling into the next channel.
  EXPECT_EQ(blendColor(0x000080, 0x0000FF, 3.0), 0x0000FFu);
  EXPECT_EQ(blendColor(0x000080, 0x0000FF, -3.0), 0x000000u);
}

TEST(ColorBlend, SystemColorsAreResolved) {
  const StoredColor window = 0xFF000005;
  const auto resolve = [](StoredColor c) { return c == 0xFF000005 ? 0xFFFFFFu : 0u; };
  EXPECT_EQ(blendColor(window, 0x000000, 0.5, resolve), 0x808080u);
  EXPECT_EQ(blendColor(window, window, 0.5, resolve), 0xFFFFFFu);
}

}  // namespace
}  // namespace kov
