/*
 * Tests the Windows-1252 helpers and the xbase string functions. The helpers convert to and from
 * UTF-8, detect plain ASCII and upper-case text. The xbase functions count positions from 1 and
 * return 0 when nothing is found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp1252.h"
#include "platform/text/xbase.h"

using namespace platform;

// Every byte from 1 to 255 must survive a trip to UTF-8 and back.
TEST(Cp1252, RoundTripsEveryByteThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(text::utf8ToCp1252(text::cp1252ToUtf8(all)), all);
  EXPECT_EQ(text::cp1252ToUtf8("\x80\x9A\xE8"), "\u20AC\u0161\u00E8");
}

// ASCII is copied in runs; the first byte beyond it may stand anywhere,
// also past a run of eight.
TEST(Cp1252, AsciiRunsAreCopiedUpToTheFirstByteBeyondThem) {
  // The first byte beyond ASCII stands at the start, at positions 8 and 9, and at 18. This puts it
  // inside and past a run of eight. isAscii must hold exactly when the conversion changes nothing.
  struct Case {
    std::string cp1252, utf8;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"F000001.DBF", "F000001.DBF"},
      {"\xE8" "ASA.DBF", "\u00E8" "ASA.DBF"},
      {"ABCDEFG\xE8", "ABCDEFG\u00E8"},
      {"ABCDEFGH\xE8", "ABCDEFGH\u00E8"},
      {"ABCDEFGHIJKLMNOPQ\x80R", "ABCDEFGHIJKLMNOPQ\u20ACR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
    EXPECT_EQ(text::utf8ToCp1252(c.utf8), c.cp1252) << c.cp1252;
    EXPECT_EQ(text::isAscii(c.cp1252), c.cp1252 == c.utf8) << c.cp1252;
  }
}

TEST(Cp1252, UnmappableAndMalformedInputBecomesQuestionMarks) {
  EXPECT_EQ(text::utf8ToCp1252("\u0107"), "?");       // c with acute: not in the page
  EXPECT_EQ(text::utf8ToCp1252("a\xC3"), "a?");       // truncated sequence
  EXPECT_EQ(text::utf8ToCp1252("\xC0\xAF"), "??");    // overlong form
  EXPECT_EQ(text::utf8ToCp1252("\xED\xA0\x80"), "???");  // surrogate
}

// Bytes above 0x7F fold to upper case as well, while digits stay as they are.
TEST(Cp1252, UpperFoldsLettersOfBothHalves) {
  EXPECT_EQ(text::upperCp1252("abc\x9A\xE8z1"), "ABC\x8A\xC8Z1");
}

// A start of 0 acts like 1. A negative start counts from the end, so -2 on six characters starts
// at E, and -20 stops at the first character. A start past the end gives "", and leaving out the
// count takes the rest.
TEST(Xbase, SubStrFollowsTheLanguagePositions) {
  using xbase::SubStr;
  EXPECT_EQ(SubStr("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(SubStr("ABCDEF", 0, 2), "AB");
  EXPECT_EQ(SubStr("ABCDEF", -2, 2), "EF");
  EXPECT_EQ(SubStr("ABCDEF", -20, 2), "AB");
  EXPECT_EQ(SubStr("ABCDEF", 7), "");
  EXPECT_EQ(SubStr("ABCDEF", 4), "DEF");
}

// The last backslash in "C:\A\B" is the fifth character, so RAt returns 5.
TEST(Xbase, PositionsTrimsAndPads) {
  EXPECT_EQ(xbase::RAt("\\", "C:\\A\\B"), 5u);
  EXPECT_EQ(xbase::RAt("\\", "AB"), 0u);
  EXPECT_EQ(xbase::At("B", "ABAB"), 2u);
  EXPECT_EQ(xbase::AllTrim("  a b  "), "a b");
  EXPECT_EQ(xbase::PadR("abc", 5), "abc  ");
  EXPECT_EQ(xbase::PadR("abcdef", 3), "abc");
  EXPECT_EQ(xbase::PadL("7", 3), "  7");
  EXPECT_TRUE(xbase::Empty(" \t\r\n"));
  EXPECT_FALSE(xbase::Empty(" x"));
}

// Val reads the leading number and ignores what follows, giving 0 when there is none. StrZero pads
// with zeros, and a number too wide for the width, such as 123 in 2, fills it with asterisks.
TEST(Xbase, ValAndStrZero) {
  EXPECT_EQ(xbase::Val("7 "), 7);
  EXPECT_EQ(xbase::Val(" 12.5x"), 12.5);
  EXPECT_EQ(xbase::Val("AB"), 0);
  EXPECT_EQ(xbase::Val(""), 0);
  EXPECT_EQ(xbase::Val("-3"), -3);
  EXPECT_EQ(xbase::StrZero(7, 2), "07");
  EXPECT_EQ(xbase::StrZero(1, 4), "0001");
  EXPECT_EQ(xbase::StrZero(0, 2), "00");
  EXPECT_EQ(xbase::StrZero(123, 2), "**");
}
