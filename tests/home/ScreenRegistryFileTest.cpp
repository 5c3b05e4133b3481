// The screen registry packed with the sample data set: every short name it lists reaches a
// template of the kind its users expect, so loading the file keeps the front end and the popup
// frames working.
#include <string>

#include "core/data/Language.h"
#include "core/data/LanguageCode.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "factions/FactionFeudChatController.h"
#include "factions/feud/FactionFeudBrawlTileScript.h"
#include "game/FrontEndLayouts.h"
#include "home/SwitchLanguageScreen.h"
#include "modes/tips/PopupTipsController.h"
#include "modes/tips/PopupTipsDataManager.h"
#include "modes/tips/UIGeneralPopupTipScreen.h"
#include "navigation/MainMenuStackRoot.h"
#include "teams/postmatch/PostMatchWarScoreRewardsScript.h"
#include "ui/UiPartsTesting.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/BannerController.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/screens/UITabScreen.h"
#include "ui/widgets/GenericTabButtonScript.h"
#include "ui/widgets/UIButtonArt.h"

using namespace ScreensTest;

namespace {

class ScreenRegistryFile : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The file alone, without the names the layouts add when the registry lacks them.
        UIPrefabs::Initialize({"Prefabs/prefabs_ui.json"});
        FrontEndLayouts::RegisterTemplates();
        PopupLayouts::RegisterTemplates();
    }
};

TEST_F(ScreenRegistryFile, EveryListedNameReachesItsTemplate) {
    ASSERT_FALSE(UIPrefabs::Paths.empty());
    for (const auto& [name, path] : UIPrefabs::Paths) {
        Engine::GameObject* prefab = UIPrefabs::GetPrefab(name);
        ASSERT_NE(prefab, nullptr) << name << " -> " << path;
        const bool frame = name.starts_with("frontEnd_popupFrame");
        const bool banner = name == BannerController::PREFAB_NAME;
        // Tab pages, tab buttons, standard buttons, list cells, the feud's panels made inside its
        // screens and the post-match war score panel are named in the registry too, and are no
        // screens.
        const bool part = prefab->GetComponent<UITabScreen>() != nullptr ||
                          prefab->GetComponent<ScrollerTileCellView>() != nullptr ||
                          prefab->GetComponent<FactionFeudChatController>() != nullptr ||
                          prefab->GetComponent<FactionFeudBrawlTileScript>() != nullptr ||
                          prefab->GetComponent<PostMatchWarScoreRewardsScript>() != nullptr ||
                          prefab->GetComponent<GenericTabButtonScript>() != nullptr ||
                          prefab->GetComponent<UIButtonArt>() != nullptr;
        EXPECT_EQ(prefab->GetComponent<PopupFrameController>() != nullptr, frame) << name;
        EXPECT_EQ(prefab->GetComponent<BannerController>() != nullptr, banner) << name;
        EXPECT_EQ(prefab->GetComponent<UIScreen>() != nullptr, !frame && !banner && !part) << name;
    }
    for (auto theme : {PopupFrameController::Theme::Gantrek, PopupFrameController::Theme::Neon,
                       PopupFrameController::Theme::Activate, PopupFrameController::Theme::Feuds}) {
        EXPECT_TRUE(UIPrefabs::Paths.contains(PopupFrameController::GetThemePrefabName(theme)));
    }
}

TEST_F(ScreenRegistryFile, TheFrontEndOpensThroughTheFile) {
    manager->QueuePush(MainMenuStackRoot::kShortName);
    Settle();
    manager->QueuePush(FrontEndLayouts::kLanguageScreenName);
    Settle();
    // Top first.
    EXPECT_EQ(Stack(), (std::vector<std::string>{FrontEndLayouts::kLanguageScreenName,
                                                 MainMenuStackRoot::kShortName}));
}

// A tip's first occurrence opens the game's own tip layout with the tip's text, and its close
// button closes it; the end-of-content notice has a layout too, closed by its button.
TEST_F(ScreenRegistryFile, TheTipAndTheEndOfContentScreensOpenFromTheGamesLayouts) {
    PopupTipsDataManager::Instance().Unload();
    PopupTipsDataManager::Instance().Load(std::optional<std::string>(
        R"([{"TipID": "PopupTips_1", "TipCode": "LevelStart", "TipValue": 1, "Description": "Tap to race"}])"));
    auto* tips = Engine::GameObject::Create("Tips", root->transform())->AddComponent<PopupTipsController>();
    tips->TipEvent("LevelStart", 1);
    Settle();
    EXPECT_EQ(JourneyWith("screen push"), std::vector<std::string>{"screen push general_popuptip"});
    auto* tip = manager->GetScreen<UIGeneralPopupTipScreen>();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->bodyText);
    EXPECT_EQ(tip->bodyText->text(), "Tap to race");
    EXPECT_TRUE(Engine::Testing::TapButton("!!BUTTON_CLOSE"));
    Settle();
    EXPECT_EQ(JourneyWith("screen pop"), std::vector<std::string>{"screen pop general_popuptip"});

    journey.clear();
    manager->QueuePush(UIEndOfContentScreen::PREFAB_NAME);
    Settle();
    ASSERT_NE(manager->GetScreen<UIEndOfContentScreen>(), nullptr);
    EXPECT_TRUE(Engine::Testing::TapButton("!!BUTTON_CLOSE"));
    Settle();
    EXPECT_EQ(JourneyWith("screen pop"), std::vector<std::string>{"screen pop battle_end_of_content"});
    PopupTipsDataManager::Instance().Unload();
}

// The home's root screen wears the front end's scan lines once, over everything and passing every
// tap through.
TEST_F(ScreenRegistryFile, TheHomeWearsTheScanLinesOnce) {
    manager->QueuePush(MainMenuStackRoot::kShortName);
    Settle();
    auto* root = manager->GetScreen<MainMenuStackRoot>();
    ASSERT_NE(root, nullptr);
    Frames(3);
    std::vector<Engine::Transform*> lines;
    for (Engine::Transform* child : root->transform()->children()) {
        if (child->gameObject()->name.starts_with("ScanLineEffect")) {
            lines.push_back(child);
        }
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], root->transform()->children().back());
    auto* image = lines[0]->gameObject()->GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_LT(image->color().a, 0.5f);
}

class ScreenRegistryLanguages : public ScreenRegistryFile {
protected:
    UiParts::Languages languages;
};

// Each language's mark shows whether its toggle is on: at once when the list opens, and over 0.3 s
// when the player picks another.
TEST_F(ScreenRegistryLanguages, TheChosenLanguagesMarkFadesWithItsToggle) {
    Language::SwitchLanguage(LanguageCode::EN);
    manager->QueuePush(MainMenuStackRoot::kShortName);
    Settle();
    manager->QueuePush(FrontEndLayouts::kLanguageScreenName);
    Settle();
    Frames(2);
    auto* screen = manager->GetScreen<SwitchLanguageScreen>();
    ASSERT_NE(screen, nullptr);
    std::vector<Engine::Toggle*> toggles = screen->TglGroup->GetComponentsInChildren<Engine::Toggle>();
    ASSERT_GE(toggles.size(), 2u);
    auto mark = [](Engine::Toggle* toggle) {
        return toggle->GetComponentInChildren<Engine::CanvasGroup>()->alpha();
    };
    Engine::Toggle* on = screen->TglGroup->GetFirstActiveToggle();
    ASSERT_NE(on, nullptr);
    Engine::Toggle* other = toggles[0] == on ? toggles[1] : toggles[0];
    EXPECT_EQ(mark(on), 1.0f);
    EXPECT_EQ(mark(other), 0.0f);

    other->SetIsOn(true);
    world.StepSeconds(0.15f);
    EXPECT_GT(mark(other), 0.2f);
    EXPECT_LT(mark(other), 0.8f);
    EXPECT_GT(mark(on), 0.2f);
    EXPECT_LT(mark(on), 0.8f);
    world.StepSeconds(0.3f);
    EXPECT_EQ(mark(other), 1.0f);
    EXPECT_EQ(mark(on), 0.0f);
}

} // namespace
