// The texts the sample data names: every "!!" key a table of data/ uses has an English entry with
// a text, and a name or description column holds a key with an entry or plain text, never a bare
// key the player would read as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/util/Json.h"
#include "engine/util/Xml.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(QUILLFEN_SOURCE_DIR) / "data";

// The columns whose text a player reads as a name or a description.
const std::set<std::string> kNameColumns = {"CurrencyName", "Name", "Desc"};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool IsKeyChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// An upper-case word with underscores, such as "CURRENCY_CITY_WORKER".
bool IsBareKey(const std::string& text) {
    return text.find('_') != std::string::npos && !std::isdigit(static_cast<unsigned char>(text.front())) &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return std::isupper(static_cast<unsigned char>(c)) ||
                      std::isdigit(static_cast<unsigned char>(c)) || c == '_';
           });
}

// The keys of the sheets' entries that hold a text; an entry without one counts as missing.
std::set<std::string> EntryKeys(const std::vector<std::string>& sheets) {
    std::set<std::string> keys;
    for (const std::string& sheet : sheets) {
        Engine::Xml::Document doc;
        std::string error;
        EXPECT_TRUE(doc.Load(sheet, &error)) << error;
        for (const Engine::Xml::Node& entry : doc.ElementsByName("entry")) {
            const std::string text = entry.InnerText();
            const auto key = entry.FirstAttributeValue();
            if (key && text.find_first_not_of(" \t\r\n") != std::string::npos) {
                keys.insert(*key);
            }
        }
    }
    return keys;
}

struct Use {
    std::string table, key;
    friend bool operator<(const Use& a, const Use& b) {
        return std::tie(a.table, a.key) < std::tie(b.table, b.key);
    }
};

// Every "!!" key a value of the tree names, and every bare key in a name column.
void KeysIn(const Engine::Json::Value& value, const std::string& table, const std::string& column,
            std::set<Use>& out) {
    if (value.is_string()) {
        const std::string text(value.as_string());
        for (std::size_t at = text.find("!!"); at != std::string::npos; at = text.find("!!", at + 2)) {
            std::size_t end = at + 2;
            while (end < text.size() && IsKeyChar(text[end])) {
                ++end;
            }
            if (end > at + 2) {
                out.insert({table, text.substr(at, end - at)});
            }
        }
        if (kNameColumns.count(column) && IsBareKey(text)) {
            out.insert({table, text});
        }
    } else if (value.is_array()) {
        for (const auto& item : value.as_array()) {
            KeysIn(item, table, column, out);
        }
    } else if (value.is_object()) {
        for (const auto& member : value.as_object()) {
            KeysIn(member.value(), table, std::string(member.key()), out);
        }
    }
}

// The keys the tables use, each with its table.
std::set<Use> KeysUsed(const std::vector<std::pair<std::string, Engine::Json::Value>>& tables) {
    std::set<Use> used;
    for (const auto& [name, table] : tables) {
        KeysIn(table, name, {}, used);
    }
    return used;
}

// "<table>: <key>" of each key used that no sheet gives a text.
std::vector<std::string>
MissingTexts(const std::vector<std::string>& sheets,
             const std::vector<std::pair<std::string, Engine::Json::Value>>& tables) {
    const std::set<std::string> entries = EntryKeys(sheets);
    std::vector<std::string> missing;
    for (const Use& use : KeysUsed(tables)) {
        if (!entries.count(use.key)) {
            missing.push_back(use.table + ": " + use.key);
        }
    }
    return missing;
}

// The sheets of the sample text table.
std::vector<std::string> SampleSheets() {
    std::vector<std::string> sheets;
    const auto rows = Engine::Json::Parse(ReadText(kData / "blueprints" / "db_Localization.json"));
    for (const auto& row : rows.as_array()) {
        sheets.emplace_back(row.as_object().at("XMLString").as_string());
    }
    return sheets;
}

// Every JSON file of data/ but the text table itself, by its path under data/.
std::vector<std::pair<std::string, Engine::Json::Value>> SampleTables() {
    std::vector<std::pair<std::string, Engine::Json::Value>> tables;
    for (const auto& entry : fs::recursive_directory_iterator(kData)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json" ||
            entry.path().filename() == "db_Localization.json") {
            continue;
        }
        tables.emplace_back(fs::relative(entry.path(), kData).generic_string(),
                            Engine::Json::Parse(ReadText(entry.path())));
    }
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return tables;
}

TEST(SampleTexts, EveryKeyTheSampleTablesUseHasAnEnglishText) {
    const std::vector<std::string> sheets = SampleSheets();
    ASSERT_FALSE(sheets.empty());
    const auto tables = SampleTables();
    EXPECT_EQ(MissingTexts(sheets, tables), std::vector<std::string>{});

    // The scan reads the tables whose texts the player reads most: each of these keys is found
    // in its table.
    const std::set<Use> used = KeysUsed(tables);
    const Use read[] = {
        {"blueprints/db_Buildings.json", "!!BLD_HQ_DESC"},
        {"blueprints/db_Currency.json", "!!CURRENCY_CITY_WORKER"},
        {"blueprints/db_Currency.json", "CURRENCY_SOFT"},
        {"blueprints/db_TrainerBuffDesc.json", "!!BUFF_ACCELERATION_ABS"},
        {"blueprints/db_CharacterCategories.json", "!!TEAM_QUILL"},
        {"blueprints/db_StatusEffects.json", "!!STATUS_BLEED_DESC"},
        {"blueprints/db_GachaEvents.json", "!!GACHA_STARTER_BOX_HEADLINER"},
        {"blueprints/db_StoreData.json", "!!STORE_GEMS_SALE_TAGLINE"},
    };
    for (const Use& use : read) {
        EXPECT_TRUE(used.count(use)) << use.table << " " << use.key;
    }
}

// A fixture with each kind of gap: a key without an entry, an entry without a text, a bare key
// in a name column. Keys in other columns, plain texts and keys with texts pass.
TEST(SampleTexts, TheScanNamesEachMissingTextWithItsTable) {
    const std::vector<std::string> sheets = {
        R"(<sheet><entry name="!!HELLO">Hello</entry><entry name="!!EMPTY">  </entry>)"
        R"(<entry name="COINS_NAME">Coins</entry></sheet>)"};
    const auto table = Engine::Json::Parse(R"([
        {"ID": "A", "Name": "!!HELLO", "Desc": "!!EMPTY", "Tagline": "Say !!NOPE twice: !!NOPE"},
        {"ID": "B", "CurrencyName": "COINS_NAME", "Name": "BARE_KEY", "Art": "UI_ICON_X", "Desc": "Plain words"},
        {"ID": "C", "Rows": [{"Name": "NESTED_KEY"}]}])");
    EXPECT_EQ(MissingTexts(sheets, {{"db_Fixture.json", table}}),
              (std::vector<std::string>{"db_Fixture.json: !!EMPTY", "db_Fixture.json: !!NOPE",
                                        "db_Fixture.json: BARE_KEY", "db_Fixture.json: NESTED_KEY"}));
}

} // namespace
