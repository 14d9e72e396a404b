// INI files: named sections holding named keys, each with one text or number value.
//
// Textual form (what IniWriter writes; the reader accepts it and the usual hand-written form):
//
//   [section name]
//   key=value
//
//  - Lines end with "\n"; "\r\n" is read as well. A UTF-8 byte order mark at the start is skipped.
//  - Blank lines, and lines whose first non-blank character is ';' or '#', are comments.
//  - "[name]" opens a section; blanks around the name are dropped; after the ']' only blanks or a
//    comment may follow. A line that starts with '[' but is no such header closes the current
//    section: its keys are ignored up to the next good header. Keys before any header belong to
//    the section "" (no name).
//  - "key=value": the key is everything before the first '=', without surrounding blanks. Section
//    and key names are case-sensitive. When a key stands twice in a section (sections may also
//    be repeated), the last one counts.
//  - Text values are written in double quotes. Inside, '\' starts an escape: \" \\ \n \t \r, and
//    \xHH (two hex digits) for any other byte; every other byte stands for itself (UTF-8 is
//    written as it is). After the closing quote only blanks or a comment may follow.
//  - Numbers are written without quotes in the shortest form that reads back to the same double
//    (600, 0.1, -1, 1.25e-07). Non-finite numbers are never read.
//  - Read by hand: a text value without quotes is taken as it stands, without its surrounding
//    blanks and with no escapes and no trailing comment ("key=Main St; 2nd floor" is that whole
//    text). In quotes, an unknown escape keeps its backslash ("C:\Users" stays as typed). A number
//    may carry a leading '+' and may be quoted.
//  - A line it cannot read (no '=', no key, longer than kIniMaxLine) is skipped. A quoted value
//    without its closing quote, or a number key holding anything but a number, is a value that
//    cannot be read: the caller keeps what it had.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace resumaro {

inline constexpr size_t kIniMaxLine = size_t(1) << 20;

// One understood line of an INI text, as handed out by scan_ini.
struct IniLine {
  enum class Kind { Section, Key };
  Kind kind = Kind::Key;
  std::string_view section;   // the header's name, or the section a key line is in
  std::string_view key;       // key lines only
  std::string_view value;     // key lines only: the raw value, without surrounding blanks
  size_t begin = 0, end = 0;  // the line's bytes in the text, without its line break
};

// Visits every section header and key line of `text` in file order. Key lines of a closed
// section (see above) are not visited.
void scan_ini(std::string_view text, const std::function<void(const IniLine&)>& visit);

// Decoding of a raw value; nullopt when it cannot be read as that kind.
std::optional<std::string> ini_text(std::string_view raw);
std::optional<double> ini_number(std::string_view raw);
// A number that is whole and fits an int ("3", "3.0", "+3"; not "3.5").
std::optional<int> ini_whole_number(std::string_view raw);

// Encoding of a value as written.
std::string ini_quote(std::string_view text);
std::string ini_format_number(double value);
std::string ini_format_number(int value);

// Whether `name` can be written as a section name (no ']', no line break, no surrounding blanks,
// not empty) or as a key (no '=', no line break, no surrounding blanks, not empty, not starting
// with '[', ';' or '#').
bool ini_valid_section(std::string_view name);
bool ini_valid_key(std::string_view name);

// Builds a new INI text: sections in call order, separated by a blank line. Names must be valid
// (see above).
class IniWriter {
 public:
  void section(std::string_view name);
  void text(std::string_view key, std::string_view value);
  void number(std::string_view key, double value);
  void number(std::string_view key, int value);
  const std::string& str() const { return out_; }

 private:
  void line(std::string_view key, std::string_view encoded);
  std::string out_;
};

// One key with its value as written (ini_quote or ini_format_number).
struct IniAssignment {
  std::string key;
  std::string encoded;
};

// An INI file held as its text: single values are looked up, and values are changed in place,
// so that every other byte of the file stays as it was (comments and hand-written lines included).
class IniDocument {
 public:
  IniDocument() = default;
  explicit IniDocument(std::string text) : text_(std::move(text)) {}

  // The raw value of the last line of `key` in `section`: a view into str(), valid while the
  // document lives unchanged.
  std::optional<std::string_view> raw(std::string_view section, std::string_view key) const;
  std::optional<std::string> text(std::string_view section, std::string_view key) const;
  std::optional<double> number(std::string_view section, std::string_view key) const;

  // Replaces the line that raw() would read; if there is none, adds a line at the end of the
  // section's last block; if there is no such section, adds the section at the end of the file.
  // False, changing nothing, for an invalid name.
  bool set_text(std::string_view section, std::string_view key, std::string_view value);
  bool set_number(std::string_view section, std::string_view key, double value);
  bool set_number(std::string_view section, std::string_view key, int value);
  // Sets several keys of one section in one pass over the file, each as above; keys that are not
  // there yet are added in the given order. False, changing nothing, for an invalid or repeated
  // key or an encoded value holding a line break.
  bool set_all(std::string_view section, const std::vector<IniAssignment>& values);

  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

}  // namespace resumaro
