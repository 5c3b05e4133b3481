// The character bundles of the connect scene: the list built from db_RequiredWrestlers through the
// superstar groups' default skins, one bundle at a time, the retry popup of a failed bundle, and
// the counters that tell the connect screen the pass is over.
#include <gtest/gtest.h>
#include <optional>

#include "ContentServer.h"
#include "ContentTesting.h"
#include "characters/tables/RequiredWrestlerDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "navigation/loading/SlideShowController.h"
#include "tutorial/TutorialController.h"

namespace {

using OrvCore::QFAssetBundleDownloader;

// Drives a QFAssetBundleDownloader over a small set of groups, skins and served bundles, and
// checks which character bundles it lists and how it loads them. Tests add required rows, then
// either build the list alone with SetCharacterBundleList or start the whole pass with
// LoadCharacterAssetBundles and step frames through Pump until IsDone holds. The tables are
// singletons shared by the tests, so the fixture clears them before filling them and again at the
// end. The tutorial flag is shared too, and decides whether loaded bundles stay in the skins.
class CharacterBundles : public ContentTesting::ContentTest {
protected:
    CharacterBundles() {
        ClearTables();
        (void)CharacterDataManager::Instance();
        // A bundle name joins the group's b1 and its default skin's a4: Group_A has "brawlers",
        // its d1 names Skin_A with "kit", which gives odb/chars/brawlers_kit.
        Add(SkinVisualDataManager::Instance(), R"({"a0":"Skin_A","a4":"kit"})");
        Add(SkinVisualDataManager::Instance(), R"({"a0":"Skin_B","a4":"van"})");
        Add(SSGroupDataManager::Instance(), R"({"ID":"Group_A","b1":"brawlers","d1":"Skin_A"})");
        // Differs from Group_A in its ID alone, so both groups lead to one bundle name.
        Add(SSGroupDataManager::Instance(), R"({"ID":"Group_A2","b1":"brawlers","d1":"Skin_A"})");
        Add(SSGroupDataManager::Instance(), R"({"ID":"Group_B","b1":"racers","d1":"Skin_B"})");
        Add(SSGroupDataManager::Instance(), R"({"ID":"Group_NoSkin"})");
        // There is no texture bundle for racers_van here, so a test that requires one may list it
        // but must not load it.
        content.WriteFolder(
            "odb/3", {{"odb/chars/brawlers_kit", ContentTesting::PackTexts("a", {"assets/a.txt"})},
                      {"odb/chars/brawlers_kit_tex.high", ContentTesting::PackTexts("b", {"assets/b.txt"})},
                      {"odb/chars/racers_van", ContentTesting::PackTexts("c", {"assets/c.txt"})}});
        // The address belongs to this fixture's own server, so it has to be set anew for each
        // test, before a load starts.
        OrvCore::OrvAssetBundleManager::Instance()->SetODBAssetBundleURL(content.Base("odb/3"));
        OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
        // Saved before a test body overwrites the flag; the destructor puts it back for the tests
        // that follow.
        savedFTUE = TutorialController::sFTUEComplete;
        auto* go = Engine::GameObject::Create("AssetBundleDownloader");
        downloader = go->AddComponent<QFAssetBundleDownloader>();
    }
    ~CharacterBundles() override {
        TutorialController::sFTUEComplete = savedFTUE;
        ClearTables();
    }
    static void ClearTables() {
        RequiredWrestlerDataManager::Instance().Unload();
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        SkinDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
    }
    // The text must hold a single JSON object, since the parsed value is taken as one.
    template <class M> static void Add(M& table, const char* json) {
        table.Debug_AddNewData(Engine::Json::Parse(json).as_object());
    }
    // The row is joined from raw text without escaping, so neither argument may contain a quote or
    // a backslash. The temporary string lives until Add returns, which keeps the c_str pointer
    // valid while it is parsed.
    static void Require(const char* group, const char* type) {
        Add(RequiredWrestlerDataManager::Instance(),
            (std::string(R"({"WrestlerIDPrefix":")") + group + R"(","BundleType":")" + type + R"("})")
                .c_str());
    }
    // Keeps the order of the downloader's list, so a comparison with the result checks the order
    // as well as the names.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& info : downloader->CharacterAssetBundlesToLoad()) {
            out.push_back(info.name);
        }
        return out;
    }

    ContentTesting::ContentServer content;
    QFAssetBundleDownloader* downloader = nullptr;
    std::optional<bool> savedFTUE = true;
};

// Of seven rows four drop out: the unknown group, the group without a skin, the repeated bundle
// and the unknown type. The other three keep their row order.
TEST_F(CharacterBundles, ListFollowsTheRowsSkippingMissingGroupsAndDuplicates) {
    Require("Group_A", "Character");
    Require("Group_Missing", "Character");
    Require("Group_NoSkin", "Character");
    Require("Group_A2", "Character"); // the same skin: the same bundle, listed once
    Require("Group_A", "Character_Tex");
    Require("Group_B", "Poster"); // no package of that kind
    Require("Group_B", "Character");
    downloader->SetCharacterBundleList();
    EXPECT_EQ(Names(), (std::vector<std::string>{"odb/chars/brawlers_kit", "odb/chars/brawlers_kit_tex.high",
                                                 "odb/chars/racers_van"}));
    // Counts the bundles left in the list, not the seven rows.
    EXPECT_EQ(downloader->TotalCharLoadProgress(), 3);
    EXPECT_TRUE(RequiredWrestlerDataManager::Instance().IsRequiredWrestler("Group_A"));
    // Despite the column's name the id is not matched by prefix: Group_B has a row, yet a longer
    // id that begins with it is not required.
    EXPECT_FALSE(RequiredWrestlerDataManager::Instance().IsRequiredWrestler("Group_B_Tex"));
    EXPECT_FALSE(RequiredWrestlerDataManager::Instance().IsRequiredWrestler(""));
}

// A character row is required through its superstar group: by the group's id, only for a
// character bundle row, never for a group the table lacks.
TEST_F(CharacterBundles, ACharacterIsRequiredThroughItsGroup) {
    Require("Group_A", "Character");
    // Group_B exists and has a row, so only the row's type can keep Char_B from being required.
    Require("Group_B", "Character_Tex");
    Add(CharacterDataManager::Instance(), R"({"ID":"Char_A","e8":"Group_A"})");
    Add(CharacterDataManager::Instance(), R"({"ID":"Char_B","e8":"Group_B"})");
    Add(CharacterDataManager::Instance(), R"({"ID":"Char_Lost","e8":"Group_Missing"})");
    Add(CharacterDataManager::Instance(), R"({"ID":"Char_None"})");
    struct Case {
        const char* character;
        bool required;
    } cases[] = {{"Char_A", true}, {"Char_B", false}, {"Char_Lost", false}, {"Char_None", false}};
    for (const auto& c : cases) {
        const CharacterData* row = CharacterDataManager::Instance().GetData(c.character, true);
        // Stops the test here, as the next check dereferences the row.
        ASSERT_NE(row, nullptr) << c.character;
        EXPECT_EQ(RequiredWrestlerDataManager::Instance().IsRequiredWrestler(*row), c.required)
            << c.character;
    }
}

// The bar of the connect scene runs once over all character bundles: each bundle is one step.
TEST_F(CharacterBundles, LoadProgressSplitsTheBarIntoOneStepPerListedBundle) {
    Require("Group_A", "Character");
    Require("Group_A", "Character_Tex");
    Require("Group_B", "Character");
    Require("Group_B", "Character_Tex");
    downloader->SetCharacterBundleList();
    auto* bundles = OrvCore::OrvAssetBundleManager::Instance();
    // Steps count from zero, so 1 means that one file is finished and the second is half way.
    bundles->CurrentLoadStep = 1;
    bundles->loadProgress = 0.5f; // no download in flight: the last reported value counts
    EXPECT_FLOAT_EQ(bundles->GetLoadProgress(false, false), 0.375f) << "(0.5 + 1) / 4";
    EXPECT_EQ(bundles->TotalLoadSteps, 4);
    EXPECT_FLOAT_EQ(bundles->GetLoadProgress(true, false), 0.5f) << "the current file alone";
    // ResetContentState does not touch these counters, so the test clears them itself.
    bundles->CurrentLoadStep = 0;
    bundles->TotalLoadSteps = 0;
}

// With nothing listed, a ratio of started to total would be 0 / 0; the progress must read 1
// instead. No frame is stepped, so the pass has to be over when the call returns.
TEST_F(CharacterBundles, AnEmptyListEndsThePassAtOnceWithoutASlideShow) {
    TutorialController::sFTUEComplete = false;
    downloader->LoadCharacterAssetBundles();
    EXPECT_TRUE(downloader->IsDone());
    EXPECT_TRUE(downloader->IsDoneDownloadingCharacters());
    EXPECT_FALSE(downloader->IsBusyDownloadingCharacterAssetBundles());
    EXPECT_FLOAT_EQ(downloader->GetCharacterAssetBundleProgress(), 1.0f);
    // HasInstance is asked first, so Instance is not called when there is no slide show.
    EXPECT_FALSE(SlideShowController::HasInstance() && SlideShowController::Instance()->showing);
}

TEST_F(CharacterBundles, BundlesLoadOneAtATimeIntoTheSkinsDuringTheFirstRun) {
    TutorialController::sFTUEComplete = false;
    Require("Group_A", "Character");
    Require("Group_B", "Character");
    downloader->LoadCharacterAssetBundles();
    EXPECT_TRUE(downloader->LoadingCharacterAssetBundle());
    // Progress counts bundles started, not finished: right after the call it is already 1 / 2.
    EXPECT_FLOAT_EQ(downloader->GetCharacterAssetBundleProgress(), 0.5f) << "one of two started";
    EXPECT_FALSE(downloader->IsDone());
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return downloader->IsDone(); }));
    EXPECT_FALSE(downloader->IsBusyDownloadingCharacterAssetBundles());
    // Every load that was counted as started must also have been counted as done.
    EXPECT_EQ(downloader->LoadCount(), downloader->DoneCount());
    SkinVisualData* skin = SSGroupDataManager::Instance().GetData("Group_A")->GetSkinVisualData("");
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->GetODBPackage(OrvCore::ODBPackageType::CHARACTER)) << "kept for the first race";
}

TEST_F(CharacterBundles, AfterTheFirstRunTheBundlesOnlyFillTheCacheAndAreReleased) {
    TutorialController::sFTUEComplete = true;
    Require("Group_A", "Character");
    downloader->LoadCharacterAssetBundles();
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return downloader->IsDone(); }));
    SkinVisualData* skin = SSGroupDataManager::Instance().GetData("Group_A")->GetSkinVisualData("");
    EXPECT_FALSE(skin->GetODBPackage(OrvCore::ODBPackageType::CHARACTER));
    // Both holders are checked: the skin has no package, and the manager no longer knows the
    // bundle by name.
    EXPECT_FALSE(OrvCore::OrvAssetBundleManager::Instance()->GetAssetBundleByName("odb/chars/brawlers_kit"));
}

// Group_B's row comes second, which makes racers_van the last bundle of the pass.
TEST_F(CharacterBundles, AFailedLastBundleIsRetriedThroughItsPopupAndThePassEndsEven) {
    Require("Group_A", "Character");
    Require("Group_B", "Character");
    // The path is the folder's base, the platform folder and the bundle name. Only one request
    // fails, so the retry gets the file.
    content.server().Faults().Fail("/content/odb/3/Android/odb/chars/racers_van", 1);
    downloader->LoadCharacterAssetBundles();
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return !downloader->Messages().empty(); }));
    const auto& popup = downloader->Messages()[0];
    EXPECT_TRUE(popup.title.ends_with("3"));
    EXPECT_NE(popup.body.find("\nracers_van\n is missing"), std::string::npos) << popup.body;
    EXPECT_FALSE(downloader->IsDone());
    // The pass waits on the popup; the button starts the retry that lets it finish.
    downloader->PressButton();
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return downloader->IsDone(); }));
    EXPECT_EQ(downloader->LoadCount(), downloader->DoneCount());
    // The answered popup stays in Messages, so a size of 1 shows that the retry raised no second
    // one.
    EXPECT_EQ(downloader->Messages().size(), 1u);
}

} // namespace
