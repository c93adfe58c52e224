#include <gtest/gtest.h>

#include "db/SublinearText.h"

namespace kov {
namespace {

// Bytes through the character map, then composed: text that needs no composing is returned as
// mapped, text with combining marks in any order comes out composed and in canonical order.
TEST(SublinearText, MapsBytesAndComposes) {
  SublinearSlot mapped;
  mapped.hasCharMap = true;
  mapped.charMap['a'].target = 0x05D0;  // alef
  mapped.charMap['b'].target = 0x05B8;  // qamats (below, class 18)
  mapped.charMap['c'].target = 0x05BC;  // dagesh (class 21)
  mapped.charMap['e'].target = u'e';
  mapped.charMap['\''].target = 0x0301;  // combining acute
  SublinearSlot plain;

  struct Case {
    const SublinearSlot& slot;
    std::string bytes;
    std::u16string expected;
  };
  const Case cases[] = {
      {plain, "abc", u"abc"},
      {plain, "\xE9t\xE9", u"\u00E9t\u00E9"},           // Latin-1 as it stands
      {mapped, "xa", u"x\u05D0"},                        // a byte without an entry is itself
      {mapped, "acb", u"\u05D0\u05B8\u05BC"},            // marks put in canonical order
      {mapped, "e'", u"\u00E9"},                         // letter and accent composed
      {mapped, "", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sublinearText(c.slot, c.bytes), QString::fromStdU16String(c.expected)) << c.bytes;
}

}  // namespace
}  // namespace kov
