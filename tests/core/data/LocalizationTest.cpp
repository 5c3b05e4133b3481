/*
 * Runs the localization code from the outside: fake sheets, settings and a device language go in
 * through the asset registry, and lookups through OrvLocalization and Language show which text
 * comes back. Language makes its start-up choice lazily on first use, so a test has to put its
 * inputs in place before its first query or call Language::Reset and query again. Sheets come from
 * two sources, the built-in text assets and the rows of LocalizationDataManager, and several tests
 * pin how the two interact. Language, the asset registry and the table are process-wide, which is
 * why the fixture clears them both before and after a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/FontMaterialHolder.h"
#include "content/OrvMemoryManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/util/Text.h"
#include "engine/util/Xml.h"

using OrvCore::OrvLocalization;
using OrvCore::OrvLocalizedString;

// An enumeration one of whose members carries a display description.
enum class Shade { Plain = 0, Described = 1 };
// Names two members. A value outside this list, such as Shade(7), has no name to show and reads as
// its number.
template <> struct Engine::EnumTraits<Shade> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<Shade> members[] = {{"Plain", Shade::Plain},
                                                            {"Described", Shade::Described}};
};
// Described yields a localization key, which is then looked up like other keys, giving "Hello" in
// English. Plain yields nothing, so the lookup falls back to the member's name.
template <> struct OrvCore::EnumDisplayDescription<Shade> {
    static std::optional<std::string_view> Of(Shade value) {
        return value == Shade::Described ? std::optional<std::string_view>("!!HELLO") : std::nullopt;
    }
};

namespace {

// Joins the entries into one sheet in the order given. Texts go in unescaped, so a caller can pass
// entities as they would stand in a file, and a key given twice yields two entries, which the
// duplicate-key tests depend on.
std::string Sheet(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>\n";
    for (const auto& [key, text] : entries) {
        xml += "  <entry name=\"" + key + "\">" + text + "</entry>\n";
    }
    return xml + "</sheet>\n";
}

// A scene component that records the language switches it is told about.
class LanguageListener : public Engine::Behaviour {
public:
    // Keeps the codes in order of arrival, so a test can tell one broadcast from two and see which
    // language came last.
    void ChangedLanguage(LanguageCode code) { heard.push_back(code); }
    std::vector<LanguageCode> heard;
};

// Built-in resources, device language and saved choice for one start-up; a fresh world per test
// keeps the settings store private.
class LocalizationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Ties the text name to the member function for the suite, before a scene with a listener
        // is built.
        Engine::Methods::Register("ChangedLanguage", &LanguageListener::ChangedLanguage);
    }

    // Language is reset before its inputs change, so nothing read by an earlier test survives. No
    // query is made here: the start-up choice stays open, and a test may still replace the
    // settings, the sheets or the device language.
    void SetUp() override {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
        Engine::DeviceLanguage::SetOverride("English", "en");
        Settings(
            R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": true, "defaultLangCode": "EN"})");
        // The last entry's text equals its key on purpose; KeysAndMissingKeys uses it to show that
        // such a text counts as missing.
        BuiltIn("EN", Sheet({{"!!HELLO", "Hello"}, {"!!BYE", "Bye"}, {"!!SAME", "!!SAME"}}));
        BuiltIn("FR", Sheet({{"!!HELLO", "Bonjour"}}));
        BuiltIn("DE", Sheet({{"!!HELLO", "Hallo"}}));
    }
    // Clears the process-wide state again, so that tests outside this fixture do not inherit the
    // sheets or the device override.
    void TearDown() override {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        Engine::DeviceLanguage::ClearOverride();
        LocalizationDataManager::Instance().Unload();
    }

    static void Settings(const std::string& json) {
        Engine::TextAssets::Register("Languages/LocalizationSettings", json);
    }
    // The asset name joins the code and the sheet title: "EN" gives "Languages/EN_General". The
    // title has to be one of the sheetTitles in the settings, which is "General" in the settings
    // these tests register, apart from the empty lists.
    static void BuiltIn(const std::string& code, const std::string& sheet) {
        Engine::TextAssets::Register("Languages/" + code + "_General", sheet);
    }
    // Turns pairs of row id and sheet XML into the JSON text the table loads, one object with "ID"
    // and "XMLString" per pair. An id has the same shape as a built-in asset name without its
    // folder, for example "EN_General".
    static void TableRows(const std::vector<std::pair<std::string, std::string>>& rows) {
        Engine::Json::Array list;
        for (const auto& [id, xml] : rows) {
            Engine::Json::Object row;
            row["ID"] = id;
            row["XMLString"] = xml;
            list.emplace_back(std::move(row));
        }
        // Unloading comes first so that the rows stand in for an earlier set instead of meeting a
        // table that is already loaded.
        LocalizationDataManager::Instance().Unload();
        LocalizationDataManager::Instance().Load(Engine::Json::Write(list));
    }

    Engine::Testing::World world;
};

// Needs no world or sheets, hence a plain TEST. The numbers are pinned because other code can
// store or compare them: they run from N at 0 to ZU at 204, which makes 205. A code inserted in
// the middle would shift the later ones and fail here.
TEST(LanguageCodes, NamesAndNumbers) {
    EXPECT_EQ(kLanguageCodeCount, 205);
    EXPECT_EQ(int(LanguageCode::ZU), 204);
    const std::pair<const char*, int> named[] = {
        {"N", 0},    {"DE", 37},  {"EN", 44},  {"EN_GB", 51}, {"ES", 57},     {"FR", 82}, {"IT", 105},
        {"JA", 109}, {"KO", 117}, {"NL", 138}, {"PT", 147},   {"PT_BR", 148}, {"RU", 154}};
    for (const auto& [name, number] : named) {
        // An assertion, not an expectation: the next line dereferences the optional, which must
        // hold a value by then.
        ASSERT_TRUE(LanguageCodeFromName(name)) << name;
        EXPECT_EQ(int(*LanguageCodeFromName(name)), number) << name;
        EXPECT_EQ(LanguageCodeName(LanguageCode(number)), name);
    }
    // Names are matched with their case. SwitchLanguage accepts "fr" and "pt" in other tests, so
    // the tolerance for lower case belongs to it and not to this function.
    EXPECT_FALSE(LanguageCodeFromName("en"));
}

TEST_F(LocalizationTest, KeysAndMissingKeys) {
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "Hello");
    EXPECT_EQ(OrvLocalization::Get("!!NOPE"), "!!NOPE");
    // An absent key gives the empty text, unlike an unknown key, which gives itself.
    EXPECT_EQ(OrvLocalization::Get(std::optional<std::string>()), "");
    EXPECT_EQ(OrvLocalization::Get("!!NOPE", "fallback"), "fallback");
    EXPECT_EQ(OrvLocalization::Get("!!HELLO", "fallback"), "Hello");
    // A text equal to its key reads as missing.
    EXPECT_EQ(OrvLocalization::Get("!!SAME", "fallback"), "fallback");
    EXPECT_EQ(OrvLocalization::Get(std::optional<std::string>(), "fallback"), "fallback");
    // Naming the sheet changes the answer: the key comes back although "General" holds a text for
    // it.
    EXPECT_EQ(Language::Get("!!HELLO", "General"), "!!HELLO");
    // The codes with a built-in sheet for the listed title, in the order of their numbers: DE 37,
    // EN 44, FR 82.
    EXPECT_EQ(Language::GetLanguages(), (std::vector<std::string>{"DE", "EN", "FR"}));
    // An enumeration value reads as its description's text, else as its name or number.
    EXPECT_EQ(OrvLocalization::Get(Shade::Described), "Hello");
    EXPECT_EQ(OrvLocalization::Get(Shade::Plain), "Plain");
    EXPECT_EQ(OrvLocalization::Get(Shade(7)), "7");
}

// Once the table has a sheet for a language, that language's built-in sheet is out of use as a
// whole, not merged key by key. A language without a row keeps its built-in sheet.
TEST_F(LocalizationTest, TableSheetsTakeOverAndFeedOnlyTheirLanguage) {
    BuiltIn("PT", Sheet({{"!!HELLO", "Olá"}}));
    BuiltIn("PT_BR", Sheet({{"!!HELLO", "Oi"}}));
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "Hello");
    // "EN_Extra" is read although "Extra" is not among the sheetTitles: that list governs the
    // built-in sheets, and a table row needs just the language code in its id.
    TableRows({{"EN_General", Sheet({{"!!HELLO", "Hello from the table"}})},
               {"EN_Extra", Sheet({{"!!EXTRA", "More"}})},
               {"PT_BR_General", Sheet({{"!!HELLO", "Oi da tabela"}})}});
    // Loading the table rebuilds the current language.
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "Hello from the table");
    EXPECT_EQ(OrvLocalization::Get("!!EXTRA"), "More");
    // "!!BYE" stands only in the built-in English sheet, which the table has replaced, so the key
    // now reads as missing.
    EXPECT_EQ(OrvLocalization::Get("!!BYE"), "!!BYE");
    // "PT_BR_General" also begins with "PT_". Matching ids by that prefix alone would hand the
    // Brazilian text to PT, which has no row and must keep its built-in "Olá".
    ASSERT_TRUE(Language::SwitchLanguage("pt"));
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "Olá");
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::PT_BR));
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "Oi da tabela");
}

// A switch reuses the entries of the language it leaves for the one it reads: whatever their
// number on either side, only the new sheet's texts are found, a key given again takes its later
// text (an empty one too), and switching back gives the first language's texts again.
TEST_F(LocalizationTest, ASwitchGivesOnlyTheNewSheetsTexts) {
    std::vector<std::pair<std::string, std::string>> many;
    // Fifty entries against three in English and five in German, so the switches below both grow
    // and shrink the set of reused entries.
    for (int i = 0; i < 50; ++i) {
        many.emplace_back("!!K" + std::to_string(i), "Texte " + std::to_string(i));
    }
    BuiltIn("FR", Sheet(many));
    // Five entries but three distinct keys. "!!K3" ends as "dann", and "!!K5" ends as the empty
    // text because the later entry wins even when it has nothing in it.
    BuiltIn("DE", Sheet({{"!!K3", "erst"}, {"!!HELLO", "Hallo"}, {"!!K3", "dann"}, {"!!K5", "x"}, {"!!K5", ""}}));
    EXPECT_EQ(OrvLocalization::Get("!!BYE"), "Bye");
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::FR));
    EXPECT_EQ(OrvLocalization::Get("!!K49"), "Texte 49");
    EXPECT_EQ(OrvLocalization::Get("!!BYE", "fallback"), "fallback");
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::DE));
    EXPECT_EQ(OrvLocalization::Get("!!K3"), "dann");
    EXPECT_EQ(OrvLocalization::Get("!!K5"), "") << "the later, empty text";
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "Hallo");
    // "!!K4" was in the French sheet just left and is not in the German one; finding it would mean
    // a reused entry still answers to its old key.
    EXPECT_EQ(OrvLocalization::Get("!!K4", "fallback"), "fallback");
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::FR));
    // Back in French the key has its French text again, so the German "dann" has not stuck to the
    // entry.
    EXPECT_EQ(OrvLocalization::Get("!!K3"), "Texte 3");
    EXPECT_EQ(OrvLocalization::Get("!!HELLO", "fallback"), "fallback");
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "Hello");
    EXPECT_EQ(OrvLocalization::Get("!!K0", "fallback"), "fallback");
}

// Two passes are at work. The XML reader turns "&amp;lt;b&amp;gt;" into "&lt;b&gt;", and the
// second unescape turns that into "<b>". A single pass would leave the entities visible to the
// player.
TEST_F(LocalizationTest, EntryTextsAreTrimmedAndUnescapedTwice) {
    TableRows({{"EN_General",
                Sheet({{"!!LT", "  &amp;lt;b&amp;gt;  "},
                       {"!!ALL", "&amp;apos;x&amp;apos; &amp;quot;y&amp;quot; &amp;amp;amp; &lt;z&gt;"},
                       {"!!EMPTY", ""},
                       {"!!HELLO", "first"},
                       {"!!HELLO", "second"}})}});
    EXPECT_EQ(OrvLocalization::Get("!!LT"), "<b>");
    // "&amp;amp;amp;" becomes "&amp;amp;" in the reader and "&amp;" in the second pass, where it
    // stops: there is no third. "&lt;z&gt;" is finished after the reader and passes through the
    // second one unchanged.
    EXPECT_EQ(OrvLocalization::Get("!!ALL"), "'x' \"y\" &amp; <z>");
    // An entry without a text is an empty text, not a missing key.
    EXPECT_EQ(OrvLocalization::Get("!!EMPTY"), "");
    // The caller's fallback is not used, because the key was found; its text just happens to be
    // empty.
    EXPECT_EQ(OrvLocalization::Get("!!EMPTY", "fallback"), "");
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "second");
}

// A missing key still shows as itself, and the run names it once, whoever asks and how often;
// a caller with its own fallback, a text found and a plain text that is no key are not reported.
TEST_F(LocalizationTest, AMissingKeyIsLoggedOncePerKey) {
    // Has to exist before the first lookup, as the report comes with the first miss and is not
    // repeated.
    Engine::LogCapture capture;
    // Three rounds over two keys make six misses, through a literal as well as a std::string.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(OrvLocalization::Get("!!NOPE"), "!!NOPE");
        EXPECT_EQ(OrvLocalization::Get(std::string("!!OTHER")), "!!OTHER");
    }
    EXPECT_EQ(OrvLocalization::Get("!!QUIET", "fallback"), "fallback");
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "Hello");
    EXPECT_EQ(OrvLocalization::Get("Plain words"), "Plain words");
    // Six misses, two reports. KeysAndMissingKeys also misses "!!NOPE", so when both run in one
    // process the count of two needs the record of reported keys to start afresh for this test.
    EXPECT_EQ(capture.Count(Engine::LogType::Error), 2);
    EXPECT_TRUE(capture.Contains("no English text for !!NOPE"));
    EXPECT_TRUE(capture.Contains("no English text for !!OTHER"));
    EXPECT_FALSE(capture.Contains("!!QUIET"));
}

// A sheet that does not parse is dropped whole, while the language's other sheets are still read.
// The built-in English sheet does not step in for it either: "!!HELLO" comes back as the key and
// not as "Hello".
TEST_F(LocalizationTest, ABrokenSheetIsReportedAndSkipped) {
    Engine::LogCapture capture;
    TableRows({{"EN_General", "<sheet><entry name=\"!!HELLO\">unclosed</sheet>"},
               {"EN_Extra", Sheet({{"!!EXTRA", "More"}})}});
    EXPECT_EQ(OrvLocalization::Get("!!EXTRA"), "More");
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "!!HELLO");
    EXPECT_TRUE(capture.Contains("Could not read a language sheet"));
}

// Sheets are mostly read without the XML reader's tree; whatever the form of a sheet, the texts
// are the ones its tree gives: each entry's first attribute as the key, its whole text trimmed and
// unescaped once more, the last text of a key kept (an empty one too).
TEST_F(LocalizationTest, EverySheetReadsAsItsXmlTreeGivesIt) {
    // The reference reading, done the slow way through the XML tree. The loop further down
    // compares what Language finds with this map, so a change to the rules for reading a sheet has
    // to be made here as well.
    const auto fromTree = [](const std::string& sheet) {
        std::map<std::string, std::string> texts;
        Engine::Xml::Document doc;
        // A sheet the tree reader refuses gives an empty map, and the checks below then demand
        // that Language finds none of the probed keys in it.
        if (!doc.Load(sheet, nullptr)) {
            return texts;
        }
        for (const Engine::Xml::Node& entry : doc.ElementsByName("entry")) {
            // The first attribute is the key whatever its name: an entry with id="!!FIRST" and
            // name="!!SECOND" goes under "!!FIRST".
            const std::optional<std::string> key = entry.FirstAttributeValue();
            std::string text(Engine::Trim(entry.InnerText()));
            if (!key) {
                continue;
            }
            // The ampersand is replaced last. Done first, it would turn "&amp;lt;" into "&lt;",
            // which the later step would then turn into "<", one unescape too many.
            for (const auto& [from, to] : {std::pair{"&apos;", "'"}, {"&quot;", "\""}, {"&gt;", ">"}, {"&lt;", "<"},
                                           {"&amp;", "&"}}) {
                // Moves on past the replacement, so a character just produced is not read again:
                // "&amp;amp;" becomes "&amp;" and stays so.
                for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += std::strlen(to)) {
                    text.replace(at, std::strlen(from), to);
                }
            }
            // Assignment, not insertion, so that a later entry with the same key replaces the
            // earlier text, even with an empty one.
            texts[*key] = text;
        }
        return texts;
    };
    std::ifstream file(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources/Languages/EN_General.xml");
    std::stringstream sample;
    sample << file.rdbuf();
    // A file that could not be opened leaves the stream empty, and an empty sheet would pass the
    // comparison without testing anything. The size check stops the test in that case.
    ASSERT_GT(sample.str().size(), 1000u);
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    // Pairs of a name for the failure message and a sheet. After the plain form, which holds the
    // ordinary variations together, the cases bring in one unusual feature at a time. In the plain
    // form "!!A" ends empty and "!!B" ends as "again", since both are given twice.
    const std::vector<std::pair<const char*, std::string>> sheets = {
        {"the sample sheet", sample.str()},
        {"the plain form", head + "<sheet name='General'>\n <entry name=\"!!A\">a &lt;b&gt; &amp;amp;lt;c&amp;amp;gt; &quot;q&apos;"
                                  "</entry>\n <entry name='!!B' >  padded\t</entry >\n <entry name=\"!!EMPTY\"></entry>"
                                  "<entry name=\"!!SELF\"/><entry name=\"!!BLANK\"> \n </entry><entry>no key</entry>"
                                  "<entry id=\"!!FIRST\" name=\"!!SECOND\">first attribute</entry>"
                                  "<entry name=\"!!A\"></entry><entry name=\"!!B\">again</entry>\n"
                                  "<group><entry name=\"!!DEEP\">deep</entry></group></sheet>\n"},
        {"no declaration", "<sheet><entry name=\"!!A\">x</entry></sheet>"},
        {"a comment", head + "<sheet><!-- <entry name=\"!!A\">no</entry> --><entry name=\"!!B\">b</entry></sheet>"},
        {"CDATA", head + "<sheet><entry name=\"!!A\"><![CDATA[<raw> &amp;]]></entry></sheet>"},
        {"character references", head + "<sheet><entry name=\"!!A\">&#65;&#x42;</entry></sheet>"},
        {"an unknown entity", head + "<sheet><entry name=\"!!A\">&nbsp;x</entry></sheet>"},
        {"line ends", head + "<sheet>\r\n<entry name=\"!!A\">one\r\ntwo\rthree</entry>\r\n</sheet>"},
        {"blanks in an attribute", head + "<sheet><entry name=\"!!A\tB\nC\">x</entry></sheet>"},
        {"an entity in an attribute", head + "<sheet><entry name=\"!!A&amp;B\">x</entry></sheet>"},
        {"mixed text", head + "<sheet><entry name=\"!!A\">one <b>two</b> three</entry></sheet>"},
        {"text between entries", head + "<sheet>loose<entry name=\"!!A\">x</entry></sheet>"},
        {"a processing instruction", head + "<sheet><?pi x?><entry name=\"!!A\">x</entry></sheet>"},
        {"two roots", head + "<a><entry name=\"!!A\">x</entry></a><b><entry name=\"!!B\">y</entry></b>"},
        {"a mismatched end tag", head + "<sheet><entry name=\"!!A\">x</entry></shet>"},
        {"an unclosed root", head + "<sheet><entry name=\"!!A\">x</entry>"},
        {"an unclosed entry", head + "<sheet><entry name=\"!!A\">x</sheet>"},
        {"attributes run together", head + "<sheet><entry a=\"1\"name=\"!!A\">x</entry></sheet>"},
        {"nothing", ""},
    };
    for (const auto& [what, sheet] : sheets) {
        // Without the reset Language would go on answering from the sheet of the previous case.
        Language::Reset();
        BuiltIn("EN", sheet);
        const std::map<std::string, std::string> expected = fromTree(sheet);
        for (const auto& [key, text] : expected) {
            EXPECT_EQ(Language::Find(key), std::optional<std::string>(text)) << what << ": " << key;
        }
        // Keys a faulty reading could bring up: "!!SECOND" if the attribute were chosen by its
        // name, "id" and "name" if attribute names were taken for keys, "!!A&amp;B" if the key
        // were not unescaped. The two forms with tab and line break or blanks cover attribute
        // white space. A key the tree does give was checked above and is skipped.
        for (const char* key : {"!!A", "!!B", "!!EMPTY", "!!SELF", "!!BLANK", "!!FIRST", "!!SECOND", "!!DEEP", "!!A\tB\nC",
                                "!!A B C", "!!A&B", "!!A&amp;B", "id", "name"}) {
            if (!expected.count(key)) {
                EXPECT_EQ(Language::Find(key), std::nullopt) << what << ": " << key;
            }
        }
    }
}

TEST_F(LocalizationTest, NumbersAndOrdinalsByLanguage) {
    struct Case {
        LanguageCode language;
        long long number;
        const char* formatted;
        const char* ordinal;
    };
    // The English suffix follows the last digit except after 11, 12 and 13: 122 ends in 2 and
    // gives "122nd", 112 gives "112th". NL shares the English suffixes, French singles out 1 as
    // "1er", and JA and PT_BR have no suffix. The ordinal is built on the grouped number, as
    // "1.000º" shows.
    const Case cases[] = {
        {LanguageCode::EN, 1234567, "1,234,567", "1,234,567th"},
        {LanguageCode::DE, 1234567, "1.234.567", "1.234.567."},
        {LanguageCode::FR, 1234567, "1 234 567", "1 234 567e"},
        {LanguageCode::RU, 1234567, "1.234.567", "1.234.567-й"},
        {LanguageCode::JA, 1234567, "1,234,567", "1,234,567"},
        {LanguageCode::EN, 1, "1", "1st"},
        {LanguageCode::EN, 2, "2", "2nd"},
        {LanguageCode::EN, 3, "3", "3rd"},
        {LanguageCode::EN, 4, "4", "4th"},
        {LanguageCode::EN, 11, "11", "11th"},
        {LanguageCode::EN, 20, "20", "20th"},
        {LanguageCode::EN, 21, "21", "21st"},
        {LanguageCode::EN, 101, "101", "101st"},
        // 11, 12 and 13 take "th" in every hundred.
        {LanguageCode::EN, 111, "111", "111th"},
        {LanguageCode::EN, 112, "112", "112th"},
        {LanguageCode::NL, 213, "213", "213th"},
        {LanguageCode::EN, 122, "122", "122nd"},
        {LanguageCode::FR, 1, "1", "1er"},
        {LanguageCode::FR, 2, "2", "2e"},
        {LanguageCode::DE, 3, "3", "3."},
        {LanguageCode::ES, 5, "5", "5º"},
        {LanguageCode::IT, 1000, "1.000", "1.000º"},
        {LanguageCode::PT_BR, 1000, "1,000", "1,000"},
        {LanguageCode::JA, 3, "3", "3"},
    };
    for (const Case& c : cases) {
        // The language is passed in, so the result does not depend on the current one, which is
        // not German or Russian here.
        EXPECT_EQ(OrvLocalization::GetFormattedNumber(c.number, c.language), c.formatted)
            << int(c.language) << " " << c.number;
        EXPECT_EQ(OrvLocalization::GetOrdinalNumber(c.number, c.language), c.ordinal)
            << int(c.language) << " " << c.number;
    }
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::DE));
    // Without a language argument both functions follow the current language.
    EXPECT_EQ(OrvLocalization::GetFormattedNumber(1234567), "1.234.567");
    EXPECT_EQ(OrvLocalization::GetOrdinalNumber(3), "3.");
    EXPECT_EQ(OrvLocalization::ReturnLang(), LanguageCode::DE);
}

// Pins the order of the choice: the saved code if it names an available language, then the device
// language if the settings allow it, then the default code. With "IT" saved and no Italian sheet,
// a German device gives DE and not the default EN.
TEST_F(LocalizationTest, StartUpLanguageChoice) {
    struct Case {
        const char* name;
        const char* saved; // "Vek_lastLanguage", empty for none
        const char* systemLanguage;
        const char* culture;
        std::vector<const char*> extraBuiltIn; // besides DE, EN and FR
        bool useSystemLanguage;
        LanguageCode expected;
    };
    const Case cases[] = {
        {"saved choice", "FR", "German", "de", {}, true, LanguageCode::FR},
        {"saved choice not available", "IT", "German", "de", {}, true, LanguageCode::DE},
        {"saved text that is no code", "Klingon", "German", "de", {}, true, LanguageCode::DE},
        {"device culture when the platform has no name", "", "Unknown", "fr", {}, true, LanguageCode::FR},
        {"invariant culture keeps the default", "", "Unknown", "iv", {}, true, LanguageCode::EN},
        {"unavailable device language keeps the default", "", "Italian", "it", {}, true, LanguageCode::EN},
        {"device language ignored when switched off", "", "German", "de", {}, false, LanguageCode::EN},
        {"British English for English", "", "English", "en", {"EN_GB"}, true, LanguageCode::EN},
        {"Brazilian for Portuguese", "", "Portuguese", "pt", {"PT_BR"}, true, LanguageCode::PT_BR},
        // The device table files Swedish under SW, even with an SV sheet at hand.
        {"Swedish is SW", "", "Swedish", "sv", {"SV", "SW"}, true, LanguageCode::SW},
    };
    for (const Case& c : cases) {
        // A new choice is made only after a reset. The four extra sheets are removed too, since
        // one left from an earlier case would make its language available to the next.
        Language::Reset();
        Engine::TextAssets::Unregister("Languages/EN_GB_General");
        Engine::TextAssets::Unregister("Languages/PT_BR_General");
        Engine::TextAssets::Unregister("Languages/SV_General");
        Engine::TextAssets::Unregister("Languages/SW_General");
        for (const char* code : c.extraBuiltIn) {
            // An empty sheet is enough: it is the presence of the asset that makes a language
            // available.
            BuiltIn(code, Sheet({}));
        }
        Settings(
            std::string(
                R"({"sheetTitles": ["General"], "defaultLangCode": "EN", "useSystemLanguagePerDefault": )") +
            (c.useSystemLanguage ? "true" : "false") + "}");
        if (*c.saved) {
            Engine::SettingsStore::SetString("Vek_lastLanguage", c.saved);
        } else {
            // The choice is written back to this key, as the check below shows, so a case without
            // a saved language has to delete what the case before it left.
            Engine::SettingsStore::DeleteKey("Vek_lastLanguage");
        }
        Engine::DeviceLanguage::SetOverride(c.systemLanguage, c.culture);
        EXPECT_EQ(Language::currentLanguage(), c.expected) << c.name;
        EXPECT_EQ(Engine::SettingsStore::GetString("Vek_lastLanguage"), LanguageCodeName(c.expected))
            << c.name;
    }
}

// The first use lets the memory manager release what nothing references, whether or not a
// language is there to read; later uses ask nothing. The player sees nothing of it: no journey
// line.
TEST_F(LocalizationTest, FirstUseReleasesUnreferencedAssets) {
    std::vector<std::string> journey;
    // Keeps just the lines that begin with "memory ", so other journey lines cannot fail the test.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.rfind("memory ", 0) == 0) {
            journey.push_back(line);
        }
    });
    // Counts across both settings: the first start-up brings the completed unloads to 1 and the
    // second to 2.
    int released = 0;
    for (const char* settings :
         {R"({"sheetTitles": ["General"], "defaultLangCode": "EN"})", R"({"sheetTitles": []})"}) {
        Language::Reset();
        Settings(settings);
        Engine::LogCapture log;
        // Asking for the list of languages is already a first use; no text has to be looked up.
        Language::GetLanguages();
        EXPECT_TRUE(log.Contains("UnloadUnusedAssets requested by Language")) << settings;
        ASSERT_TRUE(OrvCore::OrvMemoryManager::HasInstance());
        auto* memory = OrvCore::OrvMemoryManager::Instance();
        // The release finishes over later steps of the world, so the count is read once the
        // manager is no longer busy.
        EXPECT_TRUE(world.StepUntil([&] { return !memory->busy(); }, 10)) << settings;
        EXPECT_EQ(memory->completedUnloads(), ++released) << settings;
    }
    Engine::LogCapture log;
    Language::GetLanguages();
    OrvLocalization::Get("!!HELLO");
    EXPECT_FALSE(log.Contains("UnloadUnusedAssets requested"));
    EXPECT_TRUE(journey.empty());
    // The subscriber holds a reference to the local journey vector and must not outlive it.
    Engine::Journey::lineLogged().Unsubscribe(token);
}

TEST_F(LocalizationTest, SwitchingBroadcastsToTheScene) {
    // The listener sits on a child and not on the root, so a broadcast that stopped at the root
    // objects would not reach it. The scene is loaded before Language is used, or the start-up
    // switch would go unheard.
    world.AddScene("Listeners", [](Engine::Scene&) {
        auto* root = Engine::GameObject::Create("Root");
        Engine::GameObject::Create("Child", root->transform())->AddComponent<LanguageListener>();
    });
    world.LoadSceneNow("Listeners");
    auto* listener = Engine::GameObject::Find("Child")->GetComponent<LanguageListener>();
    ASSERT_NE(listener, nullptr);
    // The first use chooses the start-up language, which is a switch of its own.
    EXPECT_EQ(Language::currentLanguage(), LanguageCode::EN);
    EXPECT_EQ(listener->heard, std::vector<LanguageCode>{LanguageCode::EN});
    listener->heard.clear();

    EXPECT_TRUE(Language::SwitchLanguage("fr"));
    EXPECT_EQ(listener->heard, std::vector<LanguageCode>{LanguageCode::FR});
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "Bonjour");

    Engine::LogCapture capture;
    // Italian has no sheet. A refused switch returns false, logs the two codes, keeps French and
    // sends no broadcast: the one code heard is still the FR from the switch before.
    EXPECT_FALSE(Language::SwitchLanguage(LanguageCode::IT));
    EXPECT_TRUE(capture.Contains("Could not switch from language FR to IT"));
    EXPECT_EQ(Language::currentLanguage(), LanguageCode::FR);
    EXPECT_EQ(listener->heard.size(), 1u);
}

// The text is looked up once and kept, so a language switch alone does not change it. Setting the
// key again, even to the same value, drops the kept text, and the next read finds the German one.
TEST_F(LocalizationTest, LocalizedStringsKeepTheirFirstText) {
    OrvLocalizedString text("!!HELLO");
    EXPECT_EQ(text.localized(), "Hello");
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::DE));
    EXPECT_EQ(text.ToString(), "Hello");
    text.SetKey("!!HELLO");
    EXPECT_EQ(text.localized(), "Hallo");
    OrvLocalizedString a("!!A");
    OrvLocalizedString b("!!B");
    EXPECT_LT(a.CompareTo(&b), 0);
    // A null argument sorts before an actual string.
    EXPECT_EQ(a.CompareTo(nullptr), 1);
    // The name is itself a localization key with the code at its end. The sheets here have no such
    // entry, so the key comes back.
    EXPECT_EQ(Language::GetLanguageName("EN"), "!!LANG_NAME_EN");
}

TEST_F(LocalizationTest, FontHoldersLoadOnceTheDownloaderExists) {
    // The template path carries the language code, and the holder it builds names the font and its
    // materials.
    Engine::Resources::RegisterTemplate("FontAssets/FR/FontHolder", [] {
        auto* go = Engine::GameObject::Create("FontHolder");
        auto* holder = go->AddComponent<FontMaterialHolder>();
        holder->Language = LanguageCode::FR;
        holder->FontAsset = "FR_Font";
        holder->FontMaterials = {"FR_Font_Shadow", "FR_Font_Outline"};
        return go;
    });
    // The switch succeeds without a downloader, but no font holder is loaded.
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::FR));
    EXPECT_EQ(Language::CurrentLangFont(), nullptr);

    ASSERT_NE(OrvCore::QFAssetBundleDownloader::Instance(), nullptr);
    // FR is already current, yet the switch runs again in full; that is how the holder gets its
    // second chance now that the downloader exists.
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::FR));
    EXPECT_EQ(Language::GetRGXFont(), "FR_Font");
    // The part after the underscore selects the material: "Default_Outline" looks for "_Outline"
    // and finds "FR_Font_Outline". A name without an underscore has nothing to match and gives the
    // empty text.
    EXPECT_EQ(Language::GetRGXFontMaterial("Default_Outline"), "FR_Font_Outline");
    EXPECT_EQ(Language::GetRGXFontMaterial("NoUnderscore"), "");
    // English keeps whatever holder is loaded.
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
    EXPECT_EQ(Language::GetRGXFont(), "FR_Font");
    EXPECT_FALSE(Language::DoesNeedFontAssetODB());
}

using LanguageSheets = LocalizationTest;

// Covers entries whose keys lack the "!!" prefix: a present key with an empty text must stay
// distinct from an unknown key, which reads as itself.
TEST_F(LanguageSheets, AnEmptyEntryStaysEmpty) {
    TableRows({{"EN_General", "<sheet><entry name=\"K\"></entry><entry name=\"B\">  </entry></sheet>"}});
    EXPECT_EQ(Language::Get("K"), "");
    EXPECT_EQ(Language::Get("B"), "") << "blanks trim to an empty text";
    EXPECT_EQ(Language::Get("Other"), "Other");
}

// With content from on-demand bundles, a language whose font bundle has not arrived keeps the
// font holder the texts have.
TEST_F(LanguageSheets, ASwitchWhoseFontBundleIsAbsentKeepsThePreviousHolder) {
    for (const char* code : {"FR", "DE"}) {
        // Captures the pointer by value. It points to a string literal, so it stays valid when the
        // template is built long after the loop has ended.
        Engine::Resources::RegisterTemplate(std::string("FontAssets/") + code + "/FontHolder", [code] {
            auto* go = Engine::GameObject::Create("FontHolder");
            auto* holder = go->AddComponent<FontMaterialHolder>();
            holder->Language = std::string(code) == "FR" ? LanguageCode::FR : LanguageCode::DE;
            holder->FontAsset = std::string(code) + "_Font";
            return go;
        });
    }
    ASSERT_NE(OrvCore::QFAssetBundleDownloader::Instance(), nullptr);
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::FR));
    ASSERT_EQ(Language::GetRGXFont(), "FR_Font");
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::DE));
    EXPECT_EQ(Language::GetRGXFont(), "FR_Font") << "no DE bundle: the FR holder stays";
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "Hallo") << "the texts switch all the same";
    // Bundles are turned off before the second switch to DE, which now takes its holder from the
    // registered template. This also leaves the resource manager without bundles for later tests.
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::DE));
    EXPECT_EQ(Language::GetRGXFont(), "DE_Font");
}

// With no sheet titles no language counts as available, although the fixture registered three
// built-in sheets. The current language is then N, and keys read as themselves. The table row for
// EN does not change that afterwards.
TEST_F(LocalizationTest, NoLanguageAvailable) {
    Language::Reset();
    Settings(R"({"sheetTitles": [], "defaultLangCode": "EN"})");
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "!!HELLO");
    EXPECT_EQ(Language::currentLanguage(), LanguageCode::N);
    EXPECT_TRUE(Language::GetLanguages().empty());
    // A table load finds nothing to rebuild.
    TableRows({{"EN_General", Sheet({{"!!HELLO", "Hello"}})}});
    EXPECT_EQ(OrvLocalization::Get("!!HELLO"), "!!HELLO");
}

} // namespace
