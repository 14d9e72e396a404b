// INI reading and writing: exact round trips of texts and numbers, the hand-written form, and
// changing values in place.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "storage/ini.h"

namespace resumaro {
namespace {

using namespace std::string_literals;

// Texts that break naive INI code.
std::vector<std::string> hostile_texts() {
  // The s suffix matters where a text holds a NUL: a plain literal would end there when converted
  // to std::string, and the bytes after it would go untested.
  std::vector<std::string> texts = {
      "",
      " ",
      "  leading and trailing  ",
      "\t tab first",
      "a=b=c",
      "; looks like a comment",
      "# also a comment",
      "[section]",
      "]",
      "[",
      "\"quoted\"",
      "\"",
      "unbalanced \" quote",
      "back\\slash\\",
      "\\",
      "\\n is not a line break",
      "\\x41 is not A",
      "line one\nline two\n",
      "\r\n",
      "\r",
      "tab\tinside",
      "12 Main St., Apt. 3: ring twice; 2019-2021, \"best\" = yes",
      "Zoë Łukasz Ørsted 日本語 عربي 🎉",
      "\x01\x02\x1f\x7f"s,
      "nul\0inside"s,
      "\xff\xfe not UTF-8 \x80"s,
      "600",
      "-1",
      "key=\"value\" ; c",
  };
  // One text with all 256 byte values, so line ends, quotes, backslashes, NUL and invalid UTF-8
  // meet in a single value. The counter is an int because an 8-bit one could not reach 256 to end
  // the loop.
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += char(b);
  texts.push_back(every_byte);
  return texts;
}

// Each text is written between two plain neighbours. If an unescaped line break or quote got
// through, the key after it would be lost or changed, even where the text itself happened to read
// back.
TEST(Ini, EveryHostileTextReadsBackExactly) {
  for (const std::string& text : hostile_texts()) {
    IniWriter writer;
    writer.section("s");
    writer.text("before", "x");
    writer.text("k", text);
    writer.text("after", "y");
    IniDocument doc(writer.str());
    EXPECT_EQ(doc.text("s", "k"), text) << "written as: " << writer.str();
    EXPECT_EQ(doc.text("s", "after"), "y") << "the text spilled into the next line";

    // The same through an in-place change of an existing file.
    IniDocument edited("[s]\nk=\"old\"\nafter=\"y\"\n");
    // Replacing a value goes through the document's own editing, not IniWriter, so its escaping is
    // checked separately.
    ASSERT_TRUE(edited.set_text("s", "k", text));
    EXPECT_EQ(edited.text("s", "k"), text);
    EXPECT_EQ(edited.text("s", "after"), "y");
  }
}

TEST(Ini, EveryNumberReadsBackWithTheSameValue) {
  // The list includes the ends of the double range: DBL_MAX, the smallest normal number DBL_MIN
  // and the smallest subnormal 5e-324, besides fractions with no exact binary form.
  const double numbers[] = {0.0,   -0.0,    0.1,     1.0 / 3, -4800,   600,    1.25e-7,
                            2.5e8, DBL_MAX, DBL_MIN, 5e-324,  -1e-300, 0.3758, 123456789.123456789};
  for (double n : numbers) {
    IniWriter writer;
    writer.section("s");
    writer.number("n", n);
    std::optional<double> back = IniDocument(writer.str()).number("s", "n");
    ASSERT_TRUE(back) << writer.str();
    // The bytes are compared because == holds 0.0 and -0.0 equal, which would hide a lost sign.
    EXPECT_EQ(std::memcmp(&n, &*back, sizeof n), 0) << writer.str();
  }
  for (int n : {0, -1, 9, INT_MAX, INT_MIN}) {
    IniWriter writer;
    writer.section("s");
    writer.number("n", n);
    // The document is a named variable here because raw() returns a string_view, which does not
    // own its characters. The optional<double> above holds its own value, so a temporary document
    // is enough there.
    IniDocument doc(writer.str());
    std::optional<std::string_view> raw = doc.raw("s", "n");
    ASSERT_TRUE(raw);
    EXPECT_EQ(ini_whole_number(*raw), n);
  }
}

// The shortest digits that still read back as the same double: 0.1 and not 0.1000000000000000055,
// and no ".0" after a whole number.
TEST(Ini, NumbersAreWrittenInTheirShortestForm) {
  EXPECT_EQ(ini_format_number(600.0), "600");
  EXPECT_EQ(ini_format_number(0.1), "0.1");
  EXPECT_EQ(ini_format_number(-4800.0), "-4800");
  EXPECT_EQ(ini_format_number(-1), "-1");
}

TEST(Ini, WriterProducesTheDocumentedForm) {
  IniWriter writer;
  writer.section("first");
  writer.text("name", "Ann \"A\" \\ B\n");
  writer.number("scale", 0.5);
  writer.section("second part");
  writer.text("empty", "");
  // Texts are quoted even when empty, with quote, backslash and line break escaped, while numbers
  // stand bare. A blank line separates sections, but none comes before the first.
  EXPECT_EQ(writer.str(),
            "[first]\n"
            "name=\"Ann \\\"A\\\" \\\\ B\\n\"\n"
            "scale=0.5\n"
            "\n"
            "[second part]\n"
            "empty=\"\"\n");
}

struct HandWritten {
  const char* what;
  std::string file;
  std::string section, key;
  // No value means the lookup must find nothing, which differs from an empty text: `k=` reads as
  // "", an unterminated quote as nothing.
  std::optional<std::string> text;
};

TEST(Ini, HandWrittenFilesReadAsAPersonExpects) {
  // The value alone is longer than the limit, so the line is too long however its key and line end
  // are counted. The line after it shows that reading resumes at the next line break.
  const std::string long_line = "[s]\nk=" + std::string(kIniMaxLine + 10, 'x') + "\nnext=\"ok\"\n";
  // Malformed input costs as little as possible. An escape that is not understood stays as typed,
  // so \x4g keeps its four characters, while a badly quoted value is dropped and not read as plain
  // text. After a broken header the following keys belong to no section, so k=2 below [broken does
  // not replace k=1.
  const HandWritten cases[] = {
      {"plain text", "[s]\nk=plain value\n", "s", "k", "plain value"},
      {"blanks around key and value", "[s]\n  k \t=   padded  \n", "s", "k", "padded"},
      {"unquoted keeps ; and #", "[s]\nk=Main St; 2nd # 4\n", "s", "k", "Main St; 2nd # 4"},
      {"value holding =", "[s]\nk=a=b\n", "s", "k", "a=b"},
      {"empty value", "[s]\nk=\n", "s", "k", ""},
      {"quoted with comment after", "[s]\nk=\"quoted\"  ; note\n", "s", "k", "quoted"},
      {"quoted with text after", "[s]\nk=\"a\" b\n", "s", "k", std::nullopt},
      {"unterminated quote", "[s]\nk=\"never closed\n", "s", "k", std::nullopt},
      {"unknown escape kept", "[s]\nk=\"C:\\Users\\me\"\n", "s", "k", "C:\\Users\\me"},
      {"hex escapes", "[s]\nk=\"\\x41\\x4g\\x\"\n", "s", "k", "A\\x4g\\x"},
      {"comments and blank lines", "; top\n# more\n\n[s]\n; inside\nk=v\n", "s", "k", "v"},
      {"CRLF line ends", "[s]\r\nk=v\r\nq=\"w\"\r\n", "s", "q", "w"},
      {"byte order mark", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
      {"no newline at the end", "[s]\nk=v", "s", "k", "v"},
      {"blanks inside the brackets", "[  s  ]\nk=v\n", "s", "k", "v"},
      {"comment after header", "[s] ; the section\nk=v\n", "s", "k", "v"},
      {"section names are case-sensitive", "[S]\nk=v\n", "s", "k", std::nullopt},
      {"key names are case-sensitive", "[s]\nK=v\n", "s", "k", std::nullopt},
      {"last of twice wins", "[s]\nk=1\nk=2\n", "s", "k", "2"},
      {"repeated sections merge", "[s]\nk=1\n[t]\nk=3\n[s]\nk=2\n", "s", "k", "2"},
      {"other section untouched", "[s]\nk=1\n[t]\nk=3\n[s]\nk=2\n", "t", "k", "3"},
      {"broken header closes the section", "[s]\nk=1\n[broken\nk=2\n", "s", "k", "1"},
      {"header with junk is broken", "[s] junk\nk=v\n", "s", "k", std::nullopt},
      {"empty header is broken", "[s]\nk=1\n[]\nk=2\n", "s", "k", "1"},
      {"line without = skipped", "[s]\ngarbage line\nk=v\n", "s", "k", "v"},
      {"line without key skipped", "[s]\n=v\nk=w\n", "s", "k", "w"},
      {"key before any section", "k=v\n[s]\n", "", "k", "v"},
      {"over-long line skipped", long_line, "s", "k", std::nullopt},
      {"line after an over-long one read", long_line, "s", "next", "ok"},
  };
  for (const HandWritten& c : cases)
    EXPECT_EQ(IniDocument(c.file).text(c.section, c.key), c.text) << c.what;
}

TEST(Ini, NumbersByHand) {
  struct Case {
    std::string raw;
    std::optional<double> number;
  };
  // Quotes around a number are taken off before parsing, but they must be paired. Hex, inf and nan
  // are refused although strtod would take them, and so is 1e999, which is beyond a double.
  const Case cases[] = {
      {"600", 600},
      {"+5", 5},
      {"\"-1\"", -1},
      {"1e3", 1000},
      {"-0.25", -0.25},
      {".5", 0.5},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"1.5x", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e999", std::nullopt},
      {"+-1", std::nullopt},
      {"\"five\"", std::nullopt},
      {"\"2", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ini_number(c.raw), c.number) << c.raw;

  struct Whole {
    std::string raw;
    std::optional<int> number;
  };
  // The value decides, not the spelling: 3.0 is whole and gives 3, while 3.5 is refused and not
  // rounded. 3e9 is whole but above INT_MAX, 2147483647.
  const Whole wholes[] = {
      {"3", 3},
      {"3.0", 3},
      {"+9", 9},
      {"-2147483648", INT_MIN},
      {"3.5", std::nullopt},
      {"3e9", std::nullopt},
      {"one", std::nullopt},
  };
  for (const Whole& c : wholes) EXPECT_EQ(ini_whole_number(c.raw), c.number) << c.raw;
}

TEST(Ini, SetChangesOnlyItsOwnLine) {
  // Only section b has CRLF line ends, so an added line shows whether its ending was taken from
  // its neighbours or from the rest of the file.
  const std::string original = "; kept\n[a]\nx=\"1\"\n\n[b]\r\ny=2\r\n# also kept\n\n[c]\nz=3\n";
  struct Case {
    const char* what;
    std::string section, key;
    std::string expected;
  };
  // A new key goes right after the section's last key, ahead of the comment and blank line that
  // follow it. A new section goes to the end behind a blank line.
  const Case cases[] = {
      {"replace in place", "a", "x",
       "; kept\n[a]\nx=\"new\"\n\n[b]\r\ny=2\r\n# also kept\n\n[c]\nz=3\n"},
      {"add after the section's last key, same line end", "b", "w",
       "; kept\n[a]\nx=\"1\"\n\n[b]\r\ny=2\r\nw=\"new\"\r\n# also kept\n\n[c]\nz=3\n"},
      {"add a new section at the end", "d", "v",
       "; kept\n[a]\nx=\"1\"\n\n[b]\r\ny=2\r\n# also kept\n\n[c]\nz=3\n\n[d]\nv=\"new\"\n"},
  };
  for (const Case& c : cases) {
    // A fresh document for each case keeps one edit from showing up in the next expected text.
    IniDocument doc(original);
    ASSERT_TRUE(doc.set_text(c.section, c.key, "new")) << c.what;
    EXPECT_EQ(doc.str(), c.expected) << c.what;
  }

  // With nothing before it, the new section gets no blank line in front.
  IniDocument empty;
  ASSERT_TRUE(empty.set_number("s", "n", 2.5));
  EXPECT_EQ(empty.str(), "[s]\nn=2.5\n");

  // The last line must be ended before the blank line and header are added, or they would run on
  // from k=1.
  IniDocument no_final_newline("[s]\nk=1");
  ASSERT_TRUE(no_final_newline.set_number("t", "n", 1));
  EXPECT_EQ(no_final_newline.str(), "[s]\nk=1\n\n[t]\nn=1\n");
}

TEST(Ini, SetAllChangesSeveralKeysOfASectionAtOnce) {
  IniDocument doc("[a]\nx=1\n[p]\ny=2\nz=3\n\n[b]\nw=4\n");
  // Values are given in their raw written form, so a text brings its own quotes. Existing keys
  // keep their lines whatever the order of the list: y stays above z. New ones follow in list
  // order, still ahead of the blank line before [b].
  ASSERT_TRUE(doc.set_all("p", {{"z", "30"}, {"new1", "\"n\""}, {"y", "20"}, {"new2", "5"}}));
  EXPECT_EQ(doc.str(), "[a]\nx=1\n[p]\ny=20\nz=30\nnew1=\"n\"\nnew2=5\n\n[b]\nw=4\n");

  ASSERT_TRUE(doc.set_all("q", {{"k", "1"}, {"l", "2"}}));
  EXPECT_TRUE(doc.str().ends_with("w=4\n\n[q]\nk=1\nl=2\n")) << doc.str();

  // A refusal covers the whole call. In the last of these the first pair is valid, yet it must not
  // be written because the second has a bad name. A key given twice and a raw value with a line
  // break are refused as well.
  const std::string before = doc.str();
  EXPECT_FALSE(doc.set_all("p", {{"y", "1"}, {"y", "2"}}));
  EXPECT_FALSE(doc.set_all("p", {{"y", "1\nz=9"}}));
  EXPECT_FALSE(doc.set_all("p", {{"ok", "1"}, {"bad=key", "2"}}));
  EXPECT_EQ(doc.str(), before);
}

TEST(Ini, SetRefusesNamesThatCannotBeReadBack) {
  IniDocument doc("[s]\nk=1\n");
  // Written out, these would read back as something else: a=b as key a, blanks at the ends trimmed
  // off, [k as a header, ;k and #k as comments, and a line break as two lines.
  for (const char* key : {"", "a=b", " k", "k ", "[k", ";k", "#k", "a\nb"})
    EXPECT_FALSE(doc.set_number("s", key, 1)) << key;
  // A section name may not hold ] because the header would end there: [a]b] reads as a header
  // followed by junk.
  for (const char* section : {"", "a]b", " s", "a\nb"})
    EXPECT_FALSE(doc.set_number(section, "k", 1)) << section;
  EXPECT_EQ(doc.str(), "[s]\nk=1\n");
}

}  // namespace
}  // namespace resumaro
