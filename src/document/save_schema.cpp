/*
 * Turns a CV record into save text and back, with the key table steering both directions.
 * Compile-time checks first prove the table well ordered and its longest output readable, and the
 * section ranges and typed field access below rely on that. For writing, put_value picks the form
 * of each value and hands it to a sink: the INI writer for a whole file, or a collector when only
 * the photo section of an existing file is replaced. Reading looks each key up in its section's
 * range and assigns what parses. Callers check savable() before writing, since an overlong text
 * would be written but then skipped on reading.
 */
#include "document/save_schema.h"

#include <algorithm>
#include <cmath>

#include "document/slot_files.h"

namespace resumaro {

namespace {

// Keys stand grouped by section, sections in file order, kinds matching the fields, names
// writable and unique.
constexpr bool table_is_sound() {
  size_t section = 0;
  for (size_t i = 0; i < kSaveKeys.size(); ++i) {
    const SaveKey& k = kSaveKeys[i];
    // The index moves on by one section at most, so a skipped section or a return to an earlier
    // one fails here.
    if (k.section != kSaveSections[section]) {
      if (section + 1 >= kSaveSections.size() || k.section != kSaveSections[section + 1])
        return false;
      ++section;
    }
    // Ties the order of SaveKind to the order of the SaveField alternatives; the std::get calls
    // below depend on it.
    if (size_t(k.kind) != k.field.index()) return false;
    if (k.key.empty() || k.key.find('=') != std::string_view::npos) return false;
    // Unique across the whole table, not just within a section.
    for (size_t j = 0; j < i; ++j)
      if (kSaveKeys[j].key == k.key) return false;
  }
  return section + 1 == kSaveSections.size();
}
static_assert(table_is_sound());

// The longest save file and line the writer can make from a record that savable() accepts: every
// text at kMaxTextFieldBytes of bytes that are each escaped as "\xHH", every number at the
// longest form to_chars gives. The reader must take both.
constexpr size_t kLongestNumber = 24;  // "-2.2250738585072014e-308"
constexpr size_t longest_line(const SaveKey& k) {
  // Two quotes plus four characters for each escaped byte.
  size_t value = k.kind == SaveKind::Text ? 2 + 4 * kMaxTextFieldBytes : kLongestNumber;
  return k.key.size() + 1 + value + 1;
}
constexpr size_t longest_save_file() {
  size_t total = 0;
  for (std::string_view section : kSaveSections) total += section.size() + 4;
  for (const SaveKey& k : kSaveKeys) total += longest_line(k);
  return total;
}
constexpr size_t longest_save_line() {
  size_t longest = 0;
  for (const SaveKey& k : kSaveKeys) longest = std::max(longest, longest_line(k));
  return longest;
}
static_assert(longest_save_file() <= kSaveFileMaxBytes, "a savable record must fit the reader");
static_assert(longest_save_line() <= kIniMaxLine, "a savable text must fit the reader's line");

const CvRecord kBlankRecord{};

constexpr size_t count_in(std::string_view section) {
  size_t n = 0;
  for (const SaveKey& k : kSaveKeys) n += k.section == section;
  return n;
}
static_assert(count_in(kSectionProfilePicture) == 27);

// First table index of each section, and one past the last.
struct SectionRange {
  size_t begin, end;
};
// One pass with a shared index, which works only because keys are grouped in section order:
// Tamplate gets 0 to 3, pageno 3 to 4, personalty 4 to 14.
constexpr std::array<SectionRange, kSaveSections.size()> make_ranges() {
  std::array<SectionRange, kSaveSections.size()> ranges{};
  size_t i = 0;
  for (size_t s = 0; s < kSaveSections.size(); ++s) {
    ranges[s].begin = i;
    while (i < kSaveKeys.size() && kSaveKeys[i].section == kSaveSections[s]) ++i;
    ranges[s].end = i;
  }
  return ranges;
}
constexpr auto kRanges = make_ranges();

constexpr SectionRange range_of(std::string_view section) {
  for (size_t s = 0; s < kSaveSections.size(); ++s)
    if (kSaveSections[s] == section) return kRanges[s];
  // An empty range, so a lookup in an unknown section loops zero times and finds nothing.
  return {0, 0};
}

// Hands the value of `k` to `sink.text(key, text)` or `sink.number(key, number)`.
template <class Sink>
void put_value(Sink& sink, const SaveKey& k, const CvRecord& cv) {
  switch (k.kind) {
    case SaveKind::Text:
      sink.text(k.key, cv.*std::get<std::string CvRecord::*>(k.field));
      break;
    case SaveKind::Whole:
      sink.number(k.key, cv.*std::get<int CvRecord::*>(k.field));
      break;
    case SaveKind::Number: {
      auto field = std::get<double CvRecord::*>(k.field);
      double value = cv.*field;
      // NaN or infinity is replaced by the same field of a blank record.
      sink.number(k.key, std::isfinite(value) ? value : kBlankRecord.*field);
      break;
    }
    case SaveKind::Photo:
      // A pending photo counts as present even while `sprite` is still null, so saving at that
      // moment does not record the CV as having none.
      sink.number(k.key, cv.sprite || cv.photo_pending ? kHasPhoto : kNoPhoto);
      break;
  }
}

// Collects values in their written form.
struct EncodingSink {
  // Offers the same two calls as the INI writer, so put_value serves both.
  std::vector<IniAssignment> values;
  void text(std::string_view key, const std::string& v) {
    values.push_back({std::string(key), ini_quote(v)});
  }
  template <class N>
  void number(std::string_view key, N v) {
    values.push_back({std::string(key), ini_format_number(v)});
  }
};

}  // namespace

const SaveKey* find_save_key(std::string_view section, std::string_view key) {
  SectionRange r = range_of(section);
  for (size_t i = r.begin; i < r.end; ++i)
    if (kSaveKeys[i].key == key) return &kSaveKeys[i];
  return nullptr;
}

bool savable(const CvRecord& cv) {
  for (const SaveKey& k : kSaveKeys)
    if (k.kind == SaveKind::Text &&
        (cv.*std::get<std::string CvRecord::*>(k.field)).size() > kMaxTextFieldBytes)
      return false;
  return true;
}

std::string write_save_text(const CvRecord& cv) {
  IniWriter out;
  std::string_view section;
  for (const SaveKey& k : kSaveKeys) {
    // Starts empty, so the first key opens its section too; grouping keeps each header to one
    // appearance.
    if (k.section != section) {
      section = k.section;
      out.section(section);
    }
    put_value(out, k, cv);
  }
  out.section(kSectionResumaro);
  out.text(kKeyLanguage, std::string(language_tag(cv.language)));
  return out.str();
}

void write_photo_section(IniDocument& file, const CvRecord& cv) {
  EncodingSink sink;
  SectionRange r = range_of(kSectionProfilePicture);
  for (size_t i = r.begin; i < r.end; ++i) put_value(sink, kSaveKeys[i], cv);
  file.set_all(kSectionProfilePicture, sink.values);
}

SaveTextRead read_save_text(std::string_view text, CvRecord& cv) {
  SaveTextRead result;
  // Whatever the file held before, a file without the key is English.
  cv.language = CvLanguage::English;
  scan_ini(text, [&](const IniLine& line) {
    if (line.kind != IniLine::Kind::Key) return;
    // Handled before the lookup because this section is not in the table. An unknown tag gives
    // English.
    if (line.section == kSectionResumaro && line.key == kKeyLanguage) {
      if (auto v = ini_text(line.value))
        cv.language = language_from_tag(*v).value_or(CvLanguage::English);
      return;
    }
    const SaveKey* k = find_save_key(line.section, line.key);
    if (!k) return;
    switch (k->kind) {
      case SaveKind::Text:
        // The same limit as in savable(), checked before the move so that a refused text leaves
        // the field untouched.
        if (auto v = ini_text(line.value); v && v->size() <= kMaxTextFieldBytes)
          cv.*std::get<std::string CvRecord::*>(k->field) = std::move(*v);
        break;
      case SaveKind::Whole:
        if (auto v = ini_whole_number(line.value)) cv.*std::get<int CvRecord::*>(k->field) = *v;
        break;
      case SaveKind::Number:
        if (auto v = ini_number(line.value)) cv.*std::get<double CvRecord::*>(k->field) = *v;
        break;
      case SaveKind::Photo:
        // Only reported: SlotStore then drops the old photo and loads the slot's file unless the
        // value is kNoPhoto. Without a readable value the record's photo stays.
        if (auto v = ini_number(line.value)) result.sprite = *v;
        break;
    }
  });
  return result;
}

}  // namespace resumaro
