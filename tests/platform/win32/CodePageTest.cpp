/*
 * Tests the code-page conversions and string helpers of the Windows layer. Small helpers measure
 * and then convert through the same calls the program uses. The cases cover GBK and the ANSI code
 * page, UTF-8 round trips, terminator counting, failures, replacement marks and path conversion. A
 * seeded random test checks that the UTF-8 codec agrees with the iconv converters on every input,
 * malformed ones included.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "platform/win32/IconvConverter.h"
#include "platform/win32/Utf8Codec.h"
#include "platform/win32/Win32.h"

namespace {

const char kGbkZhongWen[] = "\xD6\xD0\xCE\xC4";  // 中文 in code page 936

// Two passes: the first call, with no buffer, returns the length needed, and the second fills a
// string of that size.
std::u16string ToWide(UINT codePage, const std::string& text) {
  int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string out(n, u'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string AsBytes(const std::u16string& units) {
  // The raw bytes of the UTF-16 units, two per unit, so they can be compared with what an iconv
  // converter outputs.
  return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

std::string FromWide(UINT codePage, const std::u16string& text) {
  int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

TEST(CodePageTest, Cp936AndTheAnsiCodePageConvertAlike) {
  EXPECT_EQ(ToWide(CP_GBK, kGbkZhongWen), u"中文");
  // Here the ANSI code page converts the same bytes as code page 936.
  EXPECT_EQ(ToWide(CP_ACP, kGbkZhongWen), u"中文");
  EXPECT_EQ(FromWide(CP_GBK, u"中文"), kGbkZhongWen);
}

TEST(CodePageTest, Utf8RoundTripsThroughUtf16) {
  EXPECT_EQ(FromWide(CP_UTF8, ToWide(CP_UTF8, "北京 abc ℃")), "北京 abc ℃");
}

TEST(CodePageTest, LengthMinusOneCountsTheTerminator) {
  // With length -1 the terminator is counted: two characters plus one gives 3 UTF-16 units, and
  // four GBK bytes plus one gives 5.
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, kGbkZhongWen, -1, nullptr, 0), 3);
  EXPECT_EQ(WideCharToMultiByte(CP_GBK, 0, u"中文", -1, nullptr, 0, nullptr, nullptr), 5);
}

TEST(CodePageTest, TooSmallBufferGivesZeroAndUnknownCodePageFails) {
  char16_t small[1];
  // Three units are needed and there is room for one, so the call gives 0; code page 1252 also
  // gives 0.
  EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, kGbkZhongWen, -1, small, 1), 0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", 1, nullptr, 0), 0);
}

TEST(CodePageTest, InvalidInputIsReplacedNotDropped) {
  EXPECT_EQ(ToWide(CP_UTF8, "a\xFF" "b"), u"a\uFFFDb");
  // A character code page 936 lacks comes out as the default character.
  EXPECT_EQ(FromWide(CP_GBK, u"a\U0001F600b"), "a?b");
}

// UTF-8 goes through a hand-written codec; on any input, well-formed or not, it must give exactly
// what the iconv converters give (the GBK code page still goes through them).
TEST(CodePageTest, Utf8ConversionsAgreeWithIconvOnMalformedInputToo) {
  const IconvConverter toUtf16("UTF-8", "UTF-16LE", std::string("\xFD\xFF", 2));
  const IconvConverter toUtf8("UTF-16LE", "UTF-8", "\xEF\xBF\xBD");
  // Bytes at the edges of the well-formed ranges, so short random strings hit overlong forms,
  // surrogates, code points past U+10FFFF and cut sequences.
  const unsigned char edges[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                 0xDF, 0xE0, 0xE4, 0xED, 0xEE, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
  const char16_t unitEdges[] = {0x41, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xD800, 0xDBFF,
                                0xDC00, 0xDFFF, 0xE000, 0xFEFF, 0xFFFD, 0xFFFF};
  // A fixed seed makes every run draw the same 20000 inputs.
  std::mt19937 random(29);
  for (int round = 0; round < 20000; ++round) {
    // Inputs are 0 to 6 bytes long, each byte taken from edges.
    std::string bytes(random() % 7, '\0');
    for (char& c : bytes) c = static_cast<char>(edges[random() % std::size(edges)]);
    // Round 0 uses well-formed text with a four-byte sequence, so the valid paths are checked too.
    const std::string text = round == 0 ? "北京 ℃ \xF0\x9F\x98\x80 \xEF\xBB\xBF" : bytes;
    // ASSERT stops at the first disagreement and prints the input that caused it.
    ASSERT_EQ(AsBytes(Utf8ToUtf16(text)), toUtf16.convert(text.data(), text.size(), 1))
        << "UTF-8 input " << ::testing::PrintToString(text);

    // UTF-16 inputs are 0 to 4 units long, drawn from unitEdges, so lone and reversed surrogates
    // both occur.
    std::u16string units(random() % 5, u'\0');
    for (char16_t& u : units) u = unitEdges[random() % std::size(unitEdges)];
    ASSERT_EQ(Utf16ToUtf8(units),
              toUtf8.convert(reinterpret_cast<const char*>(units.data()), units.size() * 2, 2))
        << "UTF-16 input " << ::testing::PrintToString(units);
  }
  EXPECT_EQ(ToWide(CP_UTF8, "a\xE4\xB8"), u"a\uFFFD\uFFFD");  // a cut sequence: one mark a byte
}

TEST(CodePageTest, AsciiCaseInsensitiveCompare) {
  // lstrcmpiA ignores ASCII case, while lstrcmpA does not.
  EXPECT_EQ(lstrcmpiA("MiniThunderPlatform.exe", "minithunderplatform.EXE"), 0);
  EXPECT_NE(lstrcmpA("a", "A"), 0);
  EXPECT_EQ(lstrlenW(u"abc"), 3);
}

TEST(CodePageTest, NativePathTurnsWindowsPathsIntoPosixUtf8Paths) {
  std::string ansi = std::string("/run\\") + "\xB2\xBC\xBE\xD6\xCE\xC4\xBC\xFE" + "\\\\main.xml";  // 布局文件
  // Backslashes become slashes, the doubled one collapses to a single slash, and the ANSI bytes
  // come out as UTF-8.
  EXPECT_EQ(QbNativePath(ansi.c_str()), "/run/布局文件/main.xml");
  EXPECT_EQ(QbNativePath(""), "");
}

}  // namespace
