// Every localisation key the code names ("!!KEY" literals in src/ and app/) must read as a text in
// the sample data set's English sheets, the built-in one and the one the server's table sends;
// otherwise a player sees the raw key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Files.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"

namespace fs = std::filesystem;

namespace {

// Keys the code names that the sample sheets leave out on purpose.
// "!!BLANK" is a value a store row's name may hold to mean "no title": compared, never looked up.
const std::set<std::string> kNotInSampleSheets = {"!!BLANK"};

// Literals that are only the start of a key; the code appends the language code.
const std::set<std::string> kLanguageCodePrefixes = {"!!LANG_NAME_"};

// Literals that the code completes with a name of its own, with those names.
const std::map<std::string, std::vector<std::string>> kNamedPrefixes = {
    {"!!PASSIVE_BP_DESC_", {"BATTLESTART", "TURNSTART", "TURNEND"}},
    {"!!TRAINER_SORT_",
     {"ALL", "MOVE_GENERATE", "MOVE_DESTROY", "MOVE_DAMAGE", "MOVE_CHARGE", "GEM_MODIFIER", "GEM_DEFENSE",
      "GEM_DAMAGE", "MOVE_STATUSEFFECT"}},
    // The currency purchase screen's names and warnings of the two currencies it converts.
    {"!!CURRENCY_", {"HARD", "SOFT"}},
    {"!!WARNING_NOTENOUGH_", {"HARDCURRENCY", "SOFTCURRENCY"}},
    {"!!WARNING_CONVERSION_NOTENOUGH_", {"HARDCURRENCY", "SOFTCURRENCY"}},
    {"!!LOCAL_PUSH_", {"SOFTCURRENCY_OIL_FULL", "BLD_CRAFTING_CONSUMABLE_FINISHED"}},
    // The placement triggers a character gem's tip names.
    {"!!CHARGEM_TRIGGER_", {"NONE", "START_OFFENSE", "START_DEFENSE", "SUCCESS_OFFENSE", "SUCCESS_DEFENSE"}},
    // The channel names of the reminder types in db_Notifications.
    {"!!NOTIFICATION_TYPE_",
     {"ENERGYFULL", "ENERGYFULL_DESC", "CASHCONTRACTBAGREADY", "CASHCONTRACTBAGREADY_DESC", "INACTIVE", "INACTIVE_DESC"}}};

bool IsKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The quoted literals of the form "!!KEY" in the C++ sources under the folders, each with the
// first file that names it.
std::map<std::string, std::string> KeysNamedIn(const std::vector<fs::path>& folders) {
    std::map<std::string, std::string> keys;
    for (const fs::path& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::size_t at = text.find("\"!!"); at != std::string::npos; at = text.find("\"!!", at + 1)) {
                std::size_t end = at + 3;
                while (end < text.size() && IsKeyChar(text[end])) {
                    ++end;
                }
                if (end > at + 3 && end < text.size() && text[end] == '"') {
                    keys.try_emplace(text.substr(at + 1, end - at - 1), entry.path().string());
                }
            }
        }
    }
    return keys;
}

// The English sheets of the sample data set as the game reads them: from the resources folder,
// then from the localisation table's row that replaces the built-in sheet.
class SampleLanguageKeys : public ::testing::Test {
protected:
    void SetUp() override {
        savedFolder = Engine::TextAssets::Folder();
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
        Engine::TextAssets::SetFolder((root / "data/resources").string());
        Engine::DeviceLanguage::SetOverride("English", "en");
        ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
    }
    void TearDown() override {
        Language::Reset();
        LocalizationDataManager::Instance().Unload();
        Engine::DeviceLanguage::ClearOverride();
        Engine::TextAssets::SetFolder(savedFolder);
    }

    // The keys that read as themselves in the current sheets, with the file that names each.
    std::vector<std::string> Missing(const std::map<std::string, std::string>& keys) const {
        std::vector<std::string> missing;
        auto check = [&](const std::string& key, const std::string& where) {
            if (!kNotInSampleSheets.contains(key) && OrvCore::OrvLocalization::Get(key, "").empty()) {
                missing.push_back(key + " (" + where + ")");
            }
        };
        for (const auto& [key, where] : keys) {
            if (!key.ends_with('_')) {
                check(key, where);
            } else if (kLanguageCodePrefixes.contains(key)) {
                for (const std::string& code : Language::GetLanguages()) {
                    check(key + code, where);
                }
            } else if (const auto named = kNamedPrefixes.find(key); named != kNamedPrefixes.end()) {
                for (const std::string& name : named->second) {
                    check(key + name, where);
                }
            } else {
                missing.push_back(key + " (" + where + "): a key prefix this test does not know how to complete");
            }
        }
        return missing;
    }

    const fs::path root = QUILLFEN_SOURCE_DIR;
    std::string savedFolder;
    Engine::Testing::World world;
};

TEST_F(SampleLanguageKeys, EveryKeyTheCodeNamesHasAnEnglishText) {
    const auto keys = KeysNamedIn({root / "src", root / "app"});
    // The scan must see the code: a key every run shows.
    ASSERT_TRUE(keys.contains("!!BUTTON_OK"));
    ASSERT_GE(Language::GetLanguages().size(), 1u);

    EXPECT_EQ(Missing(keys), std::vector<std::string>{}) << "in data/resources/Languages/EN_General.xml";

    LocalizationDataManager::Instance().Load(Engine::Files::ReadAllText((root / "data/blueprints/db_Localization.json").string()));
    ASSERT_NE(LocalizationDataManager::Instance().GetData("EN_General", true), nullptr);
    EXPECT_EQ(Missing(keys), std::vector<std::string>{}) << "in the EN_General row of data/blueprints/db_Localization.json";
}

TEST_F(SampleLanguageKeys, PlaceholdersSurviveTheSheetEscaping) {
    // The sheets escape entities once more than XML needs; the placeholders the code replaces
    // must come out as the code spells them.
    const struct {
        const char* key;
        const char* placeholder;
    } cases[] = {
        {"!!LANGUAGE_PROMPT", "<LanguageName>"},
        {"!!TIMER_COUNTDOWN", "<timer>"},
        {"!!TOAST_SURVIVOR_UNLOCK_DESC", "<val1>"},
        {"!!SERVER_RESPONSE", "{0}"},
        {"!!BAN_TOOL_CONTACT_BODY_BAN", "{{ban_reason}}"},
        {"!!BAN_TOOL_CONTACT_BODY_SUSPEND", "{{ban_length}}"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(OrvCore::OrvLocalization::Get(c.key).find(c.placeholder), std::string::npos) << c.key;
    }
    EXPECT_EQ(OrvCore::OrvLocalization::Get("!!CONTINUE"), "Continue >");
}

} // namespace
