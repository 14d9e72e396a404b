// A CV printed in its own language: the twelve languages and their tags, the language kept by the
// save file and the JSON export, every template's labels from the language's table, fitted whole
// and clear of everything else on the page, a right-to-left CV drawn as the mirror of its English
// page, and the language chosen on the preview's toolbar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "document/cv_language.h"
#include "document/json_resume.h"
#include "document/save_schema.h"
#include "export_helpers.h"
#include "recording_canvas.h"
#include "render/cv_labels.h"
#include "render/document_details.h"
#include "render/fit_report.h"
#include "render/page_layout.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"
#include "render/pic_layer.h"
#include "render/sample_cv.h"
#include "render/template_layouts.h"
#include "render/text_layer.h"
#include "cv_shapes.h"
#include "screens/preview/fit_notice.h"
#include "screens/preview/language_list.h"
#include "screens/preview/preview_page.h"

namespace resumaro {
namespace {

using L = CvLanguage;

// ---- the languages ----

TEST(CvLanguages, EachHasItsTagAndItsOwnName) {
  struct Case {
    L language;
    const char* tag;
    const char* own_name;
    bool rtl;
  };
  const Case cases[] = {
      {L::English, "en", "English", false},
      {L::German, "de", "Deutsch", false},
      {L::French, "fr", "Français", false},
      {L::Spanish, "es", "Español", false},
      {L::Portuguese, "pt", "Português", false},
      {L::Italian, "it", "Italiano", false},
      {L::Dutch, "nl", "Nederlands", false},
      {L::Polish, "pl", "Polski", false},
      {L::Turkish, "tr", "Türkçe", false},
      {L::Russian, "ru", "Русский", false},
      {L::Arabic, "ar", "العربية", true},
      {L::ChineseSimplified, "zh-Hans", "中文（简体）", false},
  };
  // The table must grow with the enum's list: a language added to kCvLanguages without a row here
  // stops the test before a row is read. The check compares counts, so each row still has to name
  // a different language.
  ASSERT_EQ(std::size(cases), kCvLanguages.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(language_tag(c.language), c.tag);
    EXPECT_EQ(native_name(c.language), c.own_name);
    EXPECT_EQ(right_to_left(c.language), c.rtl);
    // Reading the tag back closes the loop, so a tag written into a file by one function is
    // understood by the other.
    EXPECT_EQ(language_from_tag(c.tag), c.language);
  }
}

// The rows fix how a locale is matched. Letter case and the choice of "_" or "-" make no
// difference, and a region is dropped, so "pt-BR" is Portuguese. Chinese is the exception: "zh_TW"
// matches nothing, yet "zh-Hans-TW" does match, because a written script outranks the region.
// "english" shows that the whole first part has to match, not just its first two letters.
TEST(CvLanguages, LocaleTagsNameOneOfTheTwelveOrNone) {
  const std::pair<const char*, std::optional<L>> cases[] = {
      {"de_DE", L::German},
      {"de-AT", L::German},
      {"pt-BR", L::Portuguese},
      {"EN", L::English},
      {"en_US", L::English},
      {"tr_TR", L::Turkish},
      {"zh", L::ChineseSimplified},
      {"zh_CN", L::ChineseSimplified},
      {"zh-Hans-TW", L::ChineseSimplified},
      {"zh_TW", std::nullopt},
      {"zh-Hant", std::nullopt},
      {"zh_HK", std::nullopt},
      {"ja_JP", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"english", std::nullopt},
  };
  for (const auto& [tag, expected] : cases) EXPECT_EQ(language_from_tag(tag), expected) << tag;

  using Locales = std::vector<std::string>;
  // The first locale that names a printed language wins, in the order given. "ja_JP" names none,
  // so "fr_CA" decides, even though the later "de" is an exact tag.
  EXPECT_EQ(language_for_locales(Locales{"ja_JP", "fr_CA", "de"}), L::French);
  EXPECT_EQ(language_for_locales(Locales{"zh_TW", "nl_BE"}), L::Dutch);
  // With no match, or with an empty list, the answer is English, so callers get a usable language
  // without checking for one.
  EXPECT_EQ(language_for_locales(Locales{"ja_JP"}), L::English);
  EXPECT_EQ(language_for_locales(Locales{}), L::English);
}

TEST(CvLanguages, ANewCvStartsInTheSystemsLanguageAndALoadedOneInItsOwn) {
  CvRecord cv = sample_cv();
  // Arabic is neither the language expected below nor the English fallback, so a New that left the
  // old value in place would be caught. The empty name shows that the rest of the record was
  // cleared as well.
  cv.language = L::Arabic;
  AppState state;
  state.new_cv_language = L::Polish;
  New(cv, state);
  EXPECT_EQ(cv.language, L::Polish);
  EXPECT_EQ(cv.P_Name, "");
}

// ---- the save file and the JSON export ----

TEST(CvLanguageFile, EveryLanguageReadsBackFromTheSaveFile) {
  for (L l : kCvLanguages) {
    CvRecord cv = sample_cv();
    cv.language = l;
    CvRecord read;
    read_save_text(write_save_text(cv), read);
    EXPECT_EQ(read.language, l) << language_tag(l);
  }
}

TEST(CvLanguageFile, AFileWithoutTheLanguageOrWithOneNotPrintedReadsAsEnglish) {
  CvRecord german = sample_cv();
  german.language = L::German;
  const std::string with = write_save_text(german);
  const size_t section = with.find("[resumaro]");
  // Without this stop, a missing heading would make substr(0, npos) return the whole text, and the
  // "no language section" case would silently test a file that still has one.
  ASSERT_NE(section, std::string::npos);
  const std::string without = with.substr(0, section);
  struct Case {
    const char* what;
    std::string text;
    L expected;
  };
  auto replaced = [&](const std::string& tag) {
    std::string s = with;
    // The 4 counts both quotes and the two letters of "de", so the new tag has to bring its own
    // quotes. The first match in the file is replaced; if there were none, replace would throw
    // out_of_range rather than leave the German file unchanged.
    s.replace(s.find("\"de\""), 4, "\"" + tag + "\"");
    return s;
  };
  const Case cases[] = {
      {"no language section (every file written before)", without, L::English},
      {"a language the pages do not print", replaced("xx"), L::English},
      {"a regional tag", replaced("de-CH"), L::German},
      {"Chinese in traditional characters", replaced("zh-TW"), L::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CvRecord cv;
    cv.language = L::Arabic;  // what the CV open before held
    read_save_text(c.text, cv);
    EXPECT_EQ(cv.language, c.expected);
    // An unknown or absent language must not cost the user the rest of the file, so each case also
    // checks that the name was read.
    EXPECT_EQ(cv.P_Name, german.P_Name);
  }
}

TEST(CvLanguageFile, AFileWithoutTheLanguageDrawsTheSamePageAsBefore) {
  CvRecord german = sample_cv();
  german.language = L::German;
  std::string text = write_save_text(german);
  text = text.substr(0, text.find("[resumaro]"));
  CvRecord loaded;
  // The record starts out German so that the reader has to set English itself. If it left the
  // field alone, the labels below would come out in German and differ from the sample's.
  loaded.language = L::German;
  read_save_text(text, loaded);
  for (int t = 1; t <= 10; ++t) {
    testing::RecordingCanvas today, read;
    PageRenderer(sample_cv(), t, testing::fake_page_images()).draw(today);
    PageRenderer(loaded, t, testing::fake_page_images()).draw(read);
    // This one is an ASSERT because the loop below indexes both lists by the same i; a shorter
    // read.texts would be read past its end.
    ASSERT_EQ(read.texts.size(), today.texts.size()) << "template " << t;
    for (size_t i = 0; i < today.texts.size(); ++i) {
      EXPECT_EQ(read.texts[i].text, today.texts[i].text);
      // Positions are compared exactly, with no tolerance, since the same CV in the same language
      // runs through the same arithmetic.
      EXPECT_EQ(read.texts[i].x, today.texts[i].x);
      EXPECT_EQ(read.texts[i].y, today.texts[i].y);
    }
  }
}

TEST(CvLanguageJson, TheLanguageTravelsWithTheCv) {
  for (L l : kCvLanguages) {
    CvRecord cv = sample_cv();
    cv.language = l;
    JsonResumeRead read = read_json_resume(write_json_resume(cv, "").text);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.cv.language, l) << language_tag(l);
    // An empty left_out shows that the reader recognises all that the writer put out, the language
    // entry included, and does not report it to the user as lost.
    EXPECT_EQ(read.left_out, "");
  }
}

// A document's own meta is read where it holds a language and passed over otherwise; ours must
// be a text.
TEST(CvLanguageJson, ADocumentsOwnLanguageIsReadWhenOursIsMissing) {
  struct Case {
    const char* json;
    bool ok;
    L expected;
  };
  // Where both places name a language, custom.resumaro beats meta: "tr" wins over "pt". A
  // well-formed but unprinted tag such as "ja" is no error and gives English, while a value of the
  // wrong type is an error only under custom.resumaro.
  const Case cases[] = {
      {R"({"basics": {"name": "A"}})", true, L::English},
      {R"({"meta": {"language": "pt-BR"}})", true, L::Portuguese},
      {R"({"meta": {"language": "ja"}})", true, L::English},
      {R"({"meta": {"language": "pt"}, "custom": {"resumaro": {"language": "tr"}}})", true,
       L::Turkish},
      {R"({"custom": {"resumaro": {"language": "zh-Hans"}}})", true, L::ChineseSimplified},
      {R"({"meta": {"language": 7}})", true, L::English},
      {R"({"meta": ["language", "de"]})", true, L::English},
      {R"({"custom": {"resumaro": {"language": ["de"]}}})", false, L::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    JsonResumeRead read = read_json_resume(c.json);
    EXPECT_EQ(read.ok(), c.ok) << read.error;
    // A refused document has no language to compare, so the expected value in its row is unused;
    // what counts is that the message names the field at fault.
    if (c.ok)
      EXPECT_EQ(read.cv.language, c.expected);
    else
      EXPECT_NE(read.error.find("language"), std::string::npos) << read.error;
  }
}

TEST(CvLanguageJson, APdfSaysItIsInTheCvsLanguage) {
  const std::pair<L, const char*> cases[] = {
      {L::English, "en"}, {L::German, "de"}, {L::Arabic, "ar"}, {L::ChineseSimplified, "zh-Hans"}};
  for (const auto& [language, tag] : cases) {
    CvRecord cv = sample_cv();
    cv.language = language;
    EXPECT_EQ(document_details(cv).language, tag);
  }
}

// ---- the labels on the page ----

// Labels a language writes as English does (a name, a brand, an abbreviation it shares).
const std::map<L, std::set<std::string>>& same_as_english() {
  // Keys are case-sensitive, so "CONTACT" and "contact" need an entry each. English has no row,
  // and at() throws for a language without one, so the caller has to rule out English first and a
  // new language needs a row here. Arabic lists only the colon: an Arabic "Facebook" left in Latin
  // letters counts as untranslated.
  static const std::map<L, std::set<std::string>> kSame = {
      {L::German, {"Name", "POSITION", "LINKS", "Facebook", ":"}},
      {L::French,
       {"CONTACT", "contact", "Communication", "COMMUNICATION", "Leadership", "LEADERSHIP",
        "Facebook", ":", "Lang. : "}},
      {L::Spanish, {"Facebook", ":"}},
      {L::Portuguese, {"LINKS", "Facebook", ":"}},
      {L::Italian, {"Leadership", "LEADERSHIP", "Facebook", ":"}},
      {L::Dutch, {"LINKS", "CONTACT", "contact", "Facebook", ":"}},
      {L::Polish, {"Facebook", ":"}},
      {L::Turkish, {"Facebook", ":"}},
      {L::Russian, {"Facebook", ":"}},
      {L::Arabic, {":"}},
      {L::ChineseSimplified, {"Facebook", ":"}},
  };
  return kSame;
}

// The English text an item prints, its key in the language tables ("" for a field's own text).
std::string label_key(const CvRecord& cv, const DrawItem& item) {
  switch (item.kind) {
    case ItemKind::Label:
    case ItemKind::PrefixedField:
      return item.text;
    case ItemKind::GenderText:
      // Only the value 2 gives "Female"; every other value, including one never set, falls to
      // "Male".
      return cv.male == 2 ? "Female" : "Male";
    default:
      return "";
  }
}

bool overlap(const RectF& a, const RectF& b) {
  // Boxes have to run into each other by more than 1 unit on both axes to count, so touching edges
  // and rounding pass. If a ends at x = 100, a b starting at 99 is clear (99 + 1 < 100 is false),
  // while one starting at 98 overlaps.
  const float e = 1;
  return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}

class LabelsInEveryLanguage : public ::testing::TestWithParam<std::tuple<int, L>> {};

TEST_P(LabelsInEveryLanguage, ComeFromTheTableFitWholeOnOneLineAndCoverNothing) {
  const auto [t, language] = GetParam();
  CvRecord cv = sample_cv();
  cv.language = language;
  Graphics& g = testing::shared_host().graphics();
  PageImages images = page_images_from(g, t);
  PageLayout page = lay_out_page(g, cv, t, &images);
  std::span<const DrawItem> items = template_layout(t);
  const std::string where =
      "template " + std::to_string(t) + " in " + std::string(language_tag(language));

  // An entry in the fit report means that a text had to be adjusted to its place. The sample CV
  // should need none in any language, so each entry is a failure of its own.
  for (const FitEntry& e : page.report.fitted) ADD_FAILURE() << where << ": " << describe(e);

  const auto& same = same_as_english();
  std::vector<size_t> drawn;
  for (size_t i = 0; i < items.size(); ++i) {
    // places runs parallel to the template's items: the same index means the same item in both.
    const ItemPlace& p = page.places[i];
    if (!p.drawn || items[i].kind == ItemKind::HobbyIcons || items[i].kind == ItemKind::Furniture)
      continue;
    // The item is recorded before the key is checked, so that a field's own text, which has no
    // label to verify, still takes part in the overlap check as a neighbour.
    drawn.push_back(i);
    const std::string key = label_key(cv, items[i]);
    if (key.empty()) continue;
    std::string printed = key;
    if (language != L::English) {
      std::optional<std::string_view> entry = find_cv_label(language, key);
      if (!entry) {
        ADD_FAILURE() << where << ": no entry for \"" << key << "\"";
        // Moving on to the next item lets one run list every missing entry instead of stopping at
        // the first.
        continue;
      }
      printed = std::string(*entry);
      // A translation equal to its English key passes only if same_as_english lists it. This is
      // how an entry copied into a table and never translated gets noticed.
      if (printed == key && !same.at(language).contains(key))
        ADD_FAILURE() << where << ": \"" << key << "\" is left in English";
    }
    // A prefix is compared, not the whole text, because a prefixed field prints its caption and
    // then the value.
    EXPECT_TRUE(p.text.starts_with(printed)) << where << ": \"" << p.text << "\" for " << key;
    // The limit lies between one line and two: with a line height of 20 it is 30, so a box of 20
    // passes and a wrapped one of 40 fails.
    EXPECT_LE(p.box.h, 1.5f * g.line_height(p.font))
        << where << ": \"" << p.text << "\" takes more than one line";
  }
  // A label covers no other text and no level indicator; the spaces that end a caption only set
  // its value apart.
  std::vector<RectF> inked(items.size());
  for (size_t i : drawn) {
    inked[i] = page.places[i].box;
    std::string_view text = page.places[i].text;
    // Cutting trailing spaces shortens a box at its right end, which is correct only for text that
    // starts at the left edge. Labels with another alignment keep their full box.
    if (items[i].kind != ItemKind::Label || items[i].align != Align::Left) continue;
    while (text.ends_with(' ')) text.remove_suffix(1);
    // Taking the smaller width means the box can only shrink, so a measured text wider than its
    // place does not claim space outside it.
    inked[i].w = std::min(inked[i].w, g.text_width(page.places[i].font, text));
  }
  for (size_t a : drawn)
    for (size_t b : drawn) {
      // a < b visits each pair once and never sets an item against itself. Pairs of two field
      // texts are skipped, since the test is about labels; one label in the pair is enough for it
      // to be checked.
      if (a >= b || (label_key(cv, items[a]).empty() && label_key(cv, items[b]).empty())) continue;
      EXPECT_FALSE(overlap(inked[a], inked[b]))
          << where << ": \"" << page.places[a].text << "\" and \"" << page.places[b].text
          << "\" overlap";
    }
}

// Range leaves out its end, so this gives templates 1 to 10, each in twelve languages: 120
// separate tests.
INSTANTIATE_TEST_SUITE_P(TemplatesAndLanguages, LabelsInEveryLanguage,
                         ::testing::Combine(::testing::Range(1, 11),
                                            ::testing::ValuesIn(kCvLanguages)),
                         [](const auto& info) {
                           std::string tag(language_tag(std::get<1>(info.param)));
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so the hyphen in "zh-Hans" has to go. Template 3 in
                           // that language becomes "t3_zh_Hans".
                           std::replace(tag.begin(), tag.end(), '-', '_');
                           std::string name = std::to_string(std::get<0>(info.param));
                           name.insert(0, 1, 't').append(1, '_').append(tag);
                           return name;
                         });

TEST(CvLabels, UppercaseLabelsKeepTheirLanguagesOwnLetters) {
  struct Case {
    L language;
    const char* key;
    const char* expected;
  };
  // Uppercase labels are table entries of their own, not computed from the lowercase ones: a plain
  // ASCII conversion would miss "ß" to "ẞ" and the Turkish "i" to "İ". The last rows show the
  // fallback, where English and unknown keys return the key itself.
  const Case cases[] = {
      {L::German, "EXPERIENCE", "ERFAHRUNG"},
      {L::German, "EDUCATION", "AUSBILDUNG"},
      {L::German, "PERSONAL", "PERSÖNLICHES"},
      {L::German, "PERSONAL INFORMATION", "PERSÖNLICHE DATEN"},
      {L::German, "HARD WORK", "FLEIẞ"},
      {L::German, "Hard work", "Fleiß"},
      {L::Turkish, "EDUCATION", "EĞİTİM"},
      {L::Turkish, "CONTACT", "İLETİŞİM"},
      {L::Turkish, "Communication", "İletişim"},
      {L::Turkish, "HOBBIES", "HOBİLER"},
      {L::Russian, "EDUCATION", "ОБРАЗОВАНИЕ"},
      {L::Arabic, "EDUCATION", "التعليم"},
      {L::ChineseSimplified, "EDUCATION", "教育背景"},
      {L::English, "TITLE", "TITLE"},
      {L::English, "LEADERSHIP", "LEADERSHIP"},
      {L::German, "a label no table knows", "a label no table knows"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cv_label(c.language, c.key), c.expected) << language_tag(c.language) << " " << c.key;
}

// ---- right to left ----

// What the recording canvas measures with: the real fonts, so the layout is the real one.
testing::RecordingCanvas real_recording() {
  testing::RecordingCanvas canvas;
  canvas.measure = [](FontId f, std::string_view s) {
    return testing::shared_host().graphics().text_width(f, s);
  };
  return canvas;
}

Align swapped(Align a) {
  // A centred text keeps its alignment, because a mirror moves its anchor but leaves it centred
  // there.
  return a == Align::Left ? Align::Right : a == Align::Right ? Align::Left : Align::Center;
}

TEST(RightToLeft, AnArabicPageIsTheMirrorOfItsEnglishOne) {
  constexpr float kTolerance = 0.5f;
  for (int page = 1; page <= 2; ++page)
    for (int t = 1; t <= 10; ++t) {
      SCOPED_TRACE("template " + std::to_string(t) + ", page " + std::to_string(page));
      CvRecord english = sample_cv();
      set_fitted_photo(english, std::make_shared<testing::FakeImage>("photo", 640, 800, 1));
      // The copy is taken after the photo is fitted, so both records share one picture and one
      // crop, and language is the only difference between the two pages.
      CvRecord arabic = english;
      arabic.language = L::Arabic;
      testing::RecordingCanvas en = real_recording(), ar = real_recording();
      PageRenderer(english, t, testing::fake_page_images(), page).draw(en);
      PageRenderer ar_page(arabic, t, testing::fake_page_images(), page);
      EXPECT_TRUE(ar_page.mirrored());
      ar_page.draw(ar);

      ASSERT_EQ(ar.texts.size(), en.texts.size());
      // Calls are paired by index, so the test also requires the mirrored page to draw its texts
      // in the same order as the English one.
      for (size_t i = 0; i < en.texts.size(); ++i) {
        const testing::TextCall &e = en.texts[i], &a = ar.texts[i];
        // x is the anchor, not the left edge of the ink. A left-aligned text at 100 turns into a
        // right-aligned one at kPageWidth - 100, and its width never enters the sum, so a
        // translation of another length still matches.
        EXPECT_NEAR(a.x, kPageWidth - e.x, kTolerance) << e.text << " / " << a.text;
        EXPECT_NEAR(a.y, e.y, kTolerance) << e.text << " / " << a.text;
        EXPECT_EQ(a.style.align, swapped(e.style.align)) << e.text;
      }
      ASSERT_EQ(ar.images.size(), en.images.size());
      const RectF box = photo_box(t);
      for (size_t i = 0; i < en.images.size(); ++i) {
        const ImageDraw &e = en.images[i].how, &a = ar.images[i].how;
        EXPECT_EQ(ar.images[i].name, en.images[i].name);
        EXPECT_NEAR(a.y, e.y, kTolerance) << en.images[i].name;
        if (en.images[i].name == "photo") {
          // The face as cropped, in the mirrored box.
          EXPECT_EQ(a.xscale, e.xscale);
          // The photo is moved, not flipped, by the distance its box travels. On a page 1000 wide,
          // a box at x = 100 and 200 wide lands at 700, a shift of 600, which is 1000 - 2 * 100 -
          // 200.
          EXPECT_NEAR(a.x, e.x + kPageWidth - 2 * box.x - box.w, kTolerance);
        } else {
          // Other pictures are flipped by a negative scale about their own origin. Only the origin
          // needs mirroring, so the picture's width does not appear.
          EXPECT_EQ(a.xscale, -e.xscale) << en.images[i].name;
          EXPECT_NEAR(a.x, kPageWidth - e.x, kTolerance) << en.images[i].name;
        }
      }
    }
}

// A recording canvas that keeps a document's structure: the marks and links in order.
class StructureRecording final : public testing::RecordingCanvas {
 public:
  // Tags and links share one list, so comparing two lists checks nesting and order too. Tag 5
  // opens as "<5" and closes as "5>"; a link is its bare address, then "/link".
  std::vector<std::string> marks;
  bool writes_structure() const override { return true; }
  void begin_structure(StructureTag t) override {
    marks.push_back(std::to_string(int(t)).insert(0, 1, '<'));
  }
  void end_structure(StructureTag t) override {
    marks.push_back(std::to_string(int(t)).append(1, '>'));
  }
  void begin_link(std::string_view uri) override { marks.push_back(std::string(uri)); }
  void end_link() override { marks.push_back("/link"); }
};

// Mirrored, a page keeps the structure and links its layers mark (the photo, then the texts).
TEST(RightToLeft, AMirroredPageKeepsItsStructureAndLinks) {
  for (int t = 1; t <= 10; ++t) {
    SCOPED_TRACE("template " + std::to_string(t));
    CvRecord arabic = sample_cv();
    set_fitted_photo(arabic, std::make_shared<testing::FakeImage>("photo", 640, 800, 1));
    arabic.language = L::Arabic;
    StructureRecording layers, page;
    // Both layers draw into the same recording, photo first, which gives the sequence that the
    // whole page has to reproduce.
    Pic(arabic, t).draw(layers);
    Text(arabic, t, testing::fake_page_images()).draw(layers);
    PageRenderer(arabic, t, testing::fake_page_images()).draw(page);
    // Finding a known link first proves that marks were recorded at all; otherwise two empty lists
    // would compare equal.
    EXPECT_NE(std::find(layers.marks.begin(), layers.marks.end(), "mailto:c.whitfield@mailbox.ca"),
              layers.marks.end());
    EXPECT_EQ(page.marks, layers.marks);
  }
}

// ---- chosen on the preview ----

LanguageList* language_list(testing::AppDriver& d) {
  // The returned pointer is borrowed from the current screen's component list and is null when
  // that screen has no language list. The tests look it up afresh for each step instead of keeping
  // it.
  for (auto& c : d.app().engine().screen().components())
    if (auto* l = dynamic_cast<LanguageList*>(c.get())) return l;
  return nullptr;
}

RectF to_canvas(const PreviewState& s, const RectF& r) {
  // World units are scaled by how much of the world the view shows across the 720 x 1280 canvas.
  // With a view 1440 wide starting at x = 100, world x = 460 becomes (460 - 100) * 0.5 = 180.
  const float kx = 720.f / s.view.w, ky = 1280.f / s.view.h;
  return RectF{(r.x - s.view.x) * kx, (r.y - s.view.y) * ky, r.w * kx, r.h * ky};
}

void tap_world(testing::AppDriver& d, const RectF& r) {
  // The rectangle is converted with the view as it is at the moment of the tap, so the helper also
  // works when the preview is zoomed or panned.
  RectF c = to_canvas(testing::preview(d).state(), r);
  d.tap(c.x + c.w / 2, c.y + c.h / 2);
  d.run();
}

// The heading the page's text layer draws now for `key`, or "".
std::string page_text(testing::AppDriver& d, std::string_view wanted) {
  for (auto& c : d.app().engine().screen().components())
    if (auto* p = dynamic_cast<PreviewPage*>(c.get()); p && p->renderer()) {
      // The layout is computed anew from the page's current renderer, so a renderer still holding
      // the old language would show here. Only an exact match on a drawn text counts.
      auto layout = p->renderer()->text().layout(d.gfx());
      for (const ItemPlace& place : layout->places)
        if (place.drawn && place.text == wanted) return place.text;
    }
  return "";
}

TEST(LanguageOnThePreview, ChoosingOneRedrawsThePageAndMarksTheCvChanged) {
  testing::AppDriver d;
  testing::open_sample_preview(d, 3, true);
  // Starting from 0 ties the 1 expected further down to choosing a language, not to opening the
  // preview.
  ASSERT_EQ(d.state().SaveChang, 0);
  ASSERT_NE(language_list(d), nullptr);
  EXPECT_EQ(page_text(d, "EDUCATION"), "EDUCATION");

  tap_world(d, language_list(d)->button_rect());
  ASSERT_TRUE(language_list(d)->open());
  tap_world(d, language_list(d)->entry_rect(L::German));
  EXPECT_EQ(d.cv().language, L::German);
  EXPECT_EQ(d.state().SaveChang, 1);
  d.run(30);
  ASSERT_EQ(d.screen(), ScreenId::Rm_Tamplate);
  EXPECT_FALSE(language_list(d)->open());
  EXPECT_EQ(page_text(d, "AUSBILDUNG"), "AUSBILDUNG");
  // The English heading must be gone as well, which rules out new labels drawn beside the old
  // ones.
  EXPECT_EQ(page_text(d, "EDUCATION"), "");

  // The keys: arrows move down the list (the view does not pan meanwhile), Enter takes it;
  // Escape closes it and nothing else.
  d.wheel(4, 360, 200);  // zoomed in near the top: Down would pan
  d.run();
  tap_world(d, language_list(d)->button_rect());
  ASSERT_TRUE(language_list(d)->open());
  const RectF view = testing::preview(d).state().view;
  // There has to be room left below the view; at the bottom of the page, Down could not pan anyway
  // and the unchanged y would prove nothing.
  ASSERT_LT(view.y + view.h, kPreviewWorldHeight - 1);
  d.key(KeyCode::Down);  // French follows German
  d.run();
  EXPECT_EQ(testing::preview(d).state().view.y, view.y);
  d.key(KeyCode::Enter);
  d.run(5);
  EXPECT_EQ(d.cv().language, L::French);
  tap_world(d, language_list(d)->button_rect());
  d.key(KeyCode::Escape);
  d.run();
  EXPECT_FALSE(language_list(d)->open());
  EXPECT_FALSE(d.app().dialogs().is_open());  // the menu's question did not come
  EXPECT_EQ(d.cv().language, L::French);

  // A tap beside the list closes it unchanged; with the export panel open there is no button.
  tap_world(d, language_list(d)->button_rect());
  ASSERT_TRUE(language_list(d)->open());
  d.tap(360, 20);
  d.run();
  EXPECT_FALSE(language_list(d)->open());
  EXPECT_EQ(d.cv().language, L::French);
  testing::tap_control(d, ToolbarControl::static_export);
  d.run(4);
  // No hit area means that the hidden button cannot take a tap meant for the export panel.
  EXPECT_EQ(language_list(d)->hit_area(), std::nullopt);
}

// With the fit notice's strip shown (a CV on two pages), the button stands clear above the strip,
// which would cover its own place, and a tap on it still opens the list.
TEST(LanguageOnThePreview, TheButtonStaysReachableWhileTheFitNoticeShows) {
  testing::AppDriver d;
  d.to_home();
  d.cv() = testing::runs_over();
  d.state().CVchoise = 1;
  d.state().CV_Tamplate = 6;
  d.app().go_to(ScreenId::Rm_Tamplate);
  ASSERT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
  d.run(60);
  const FitNotice* notice = d.find<FitNotice>();
  // The button's position means something here only while the strip is up, so the test stops if
  // the notice never appeared.
  ASSERT_TRUE(notice && notice->shown());
  // The button's rectangle is in world units and the strip's in canvas units, so one is converted
  // before they are compared.
  const RectF button = to_canvas(testing::preview(d).state(), language_list(d)->button_rect());
  EXPECT_LE(button.y + button.h, FitNotice::kStrip.y + 0.5f);
  // A rectangle collapsed to nothing would pass the check above, so the button must also keep a
  // height that can be tapped.
  EXPECT_GT(button.h, 10);
  d.tap(button.x + button.w / 2, button.y + button.h / 2);
  d.run();
  EXPECT_TRUE(language_list(d)->open());
}

}  // namespace
}  // namespace resumaro
