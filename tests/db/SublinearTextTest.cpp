#include <gtest/gtest.h>

#include <vector>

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
      {plain, "\xE9t\xE9", u"\u00E9t\u00E9"},  // Latin-1 as it stands
      {mapped, "xa", u"x\u05D0"},              // a byte without an entry is itself
      {mapped, "acb", u"\u05D0\u05B8\u05BC"},  // marks put in canonical order
      {mapped, "e'", u"\u00E9"},               // letter and accent composed
      {mapped, "", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sublinearText(c.slot, c.bytes), QString::fromStdU16String(c.expected)) << c.bytes;
}

// The lists store one sigma; the text shown ends each word in ς, whatever follows the word.
TEST(SublinearText, GreekWordsEndInFinalSigma) {
  SublinearSlot greek;
  greek.hasCharMap = true;
  const std::pair<char, char16_t> letters[] = {{'l', u'λ'}, {'o', u'ο'}, {'g', u'γ'}, {'s', u'σ'},
                                               {'Q', u'Θ'}, {'e', u'ε'}, {'\xC0', 0x0300}, {'\xC1', 0x0301}};
  for (const auto& [b, c] : letters) greek.charMap[static_cast<unsigned char>(b)].target = c;
  const std::pair<std::string, std::u16string> cases[] = {
      {"lo\xC1gos", u"λόγος"},           // at the end of the text
      {"lo\xC1gos,", u"λόγος,"},         // before punctuation
      {"Qeo\xC0s lo\xC1gos", u"Θεὸς λόγος"},
      {"sos", u"σος"},                     // a sigma inside the word stays
      {"s", u"σ"},                         // a lone sigma is no word's end
      {"(s)", u"(σ)"},
  };
  for (const auto& [bytes, shown] : cases)
    EXPECT_EQ(sublinearText(greek, bytes), QString::fromStdU16String(shown)) << bytes;
}

// Pointed Hebrew takes a shorter way to its composed form: it must end where full composition
// ends, for every mark in every order after a letter.
TEST(SublinearText, PointedHebrewComposesLikeUnicode) {
  SublinearSlot identity;
  identity.hasCharMap = true;
  std::vector<char16_t> marks;
  for (char16_t c = 0x0591; c <= 0x05C7; ++c)
    if (QChar(c).combiningClass() != 0) marks.push_back(c);
  ASSERT_GT(marks.size(), 40u);
  int checked = 0;
  for (std::size_t a = 0; a < marks.size(); ++a) {
    for (std::size_t b = 0; b < marks.size(); ++b) {
      // letter, two marks, a letter without marks, a third mark, an ASCII separator
      const std::u16string text = {0x05D1, marks[a], marks[b], 0x05E8, marks[(a + b) % marks.size()], u'-'};
      std::string bytes;
      for (std::size_t i = 0; i < text.size(); ++i) {
        identity.charMap[i + 1].target = text[i];
        bytes.push_back(char(i + 1));
      }
      const QString expected = QString::fromStdU16String(text).normalized(QString::NormalizationForm_C);
      ASSERT_EQ(sublinearText(identity, bytes), expected) << int(marks[a]) << " " << int(marks[b]);
      ++checked;
    }
  }
  EXPECT_EQ(checked, int(marks.size() * marks.size()));
}

}  // namespace
}  // namespace kov
