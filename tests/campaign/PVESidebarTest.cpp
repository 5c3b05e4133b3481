// The campaign's side bar screen (its column lower under the fight-club lineup, a followed link's
// reward flown when its popup closes), the themed background of a fight card and a feud, and the
// map templates' art bundles (loaded from the on-demand content, unloaded, a missing one reported).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CampaignTesting.h"
#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "home/sidebar/PVESidebarController.h"
#include "campaign/tiles/PVEBackgroundScript.h"
#include "characters/visuals/VisualsTesting.h"
#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/platform/Bundle.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/HSVColorUtility.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardCharacterTile.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubController.h"
#include "navigation/TopMenuController.h"
#include "home/sidebar/SidebarLinkButton.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/text/OrvRichGlyphLabel.h"

// The suites carry the names of the classes they test; inside this namespace those names are the
// fixtures, and the classes are spelt with "::".
namespace pve_sidebar_tests {

using ScreensTest::RegisterScreen;

// Adds the side bar and the lineup to the shared screens fixture. Screens are opened through the
// manager's queue, so a test calls Settle() after a push or a close and looks a screen up after
// that.
class PVESidebarController : public ScreensTest::ScreensFixture {
protected:
    // The base set-up runs first. Both screens are then registered, since the tests push them by
    // name and the manager must be able to find them.
    void SetUp() override {
        ScreensTest::ScreensFixture::SetUp();
        ::PVESidebarController::RegisterTemplate();
        RegisterScreen<FightClubController>(FightClubController::PREFAB_NAME);
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { lines.push_back(l); });
    }
    // Undoes the set-up in reverse. The subscription ends before the base tears the screens down,
    // so lines logged meanwhile no longer reach this fixture.
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        ScreensTest::ScreensFixture::TearDown();
    }
    ::PVESidebarController* Sidebar() { return manager->TryGetScreen<::PVESidebarController>(); }
    std::vector<std::string> lines;
    Engine::SubscriptionToken token = 0;
};

// Opens the side bar once alone and once over the lineup, and compares the column's local y with 0
// and with kFightClubOffset. The same manager serves both rounds, so each closes what it opened.
TEST_F(PVESidebarController, TheColumnSitsLowerWhileTheLineupIsUpAndThePlacedButtonStartsHidden) {
    const struct {
        bool lineup;
        float y;
    } cases[] = {{false, 0}, {true, ::PVESidebarController::kFightClubOffset}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lineup);
        // The lineup is queued before the side bar, so it is already there when the side bar sets
        // its column.
        if (c.lineup) {
            manager->QueuePush(FightClubController::PREFAB_NAME);
        }
        manager->QueuePush(::PVESidebarController::kShortName);
        Settle();
        ::PVESidebarController* sidebar = Sidebar();
        ASSERT_TRUE(sidebar);
        // Confirms the condition of the case itself. If the lineup had failed to open, the offset
        // check below would be testing the wrong situation.
        EXPECT_EQ(manager->TryGetScreen<FightClubController>() != nullptr, c.lineup);
        EXPECT_FLOAT_EQ(sidebar->SidebarOffset->transform()->localPosition().y, c.y);
        EXPECT_FALSE(sidebar->sidebarLinkButton->Root()->activeSelf());
        // The side bar lies on top and is closed first. Once that has settled, TopScreen() is the
        // lineup, which can then be closed without naming it.
        sidebar->CloseScreen();
        Settle();
        if (c.lineup) {
            manager->TopScreen()->CloseScreen();
            Settle();
        }
    }
}

// Follows the reward through the screen's two handlers: the click on the link comes first, and
// closing the popup then sends the reward flying. The journey line is the evidence, as nothing is
// drawn here.
TEST_F(PVESidebarController, AFollowedLinkFliesOneHardCurrencyWhenItsPopupCloses) {
    // The top menu is made by hand with just its map experience root set, and it exists before the
    // link is clicked.
    auto* top = Engine::GameObject::Create("TopMenu")->AddComponent<TopMenuController>();
    top->MapExperience_RootNode.Reset(Engine::GameObject::Create("Root", top->transform()));
    manager->QueuePush(::PVESidebarController::kShortName);
    Settle();
    ::PVESidebarController* sidebar = Sidebar();
    ASSERT_TRUE(sidebar);
    EXPECT_EQ(sidebar->RewardAmount(), 0) << "a new screen";
    sidebar->OnClickSidebarLink();
    sidebar->OnPopupClose();
    // Looks at the last line, so the flight must also be the final thing logged by the two calls.
    EXPECT_EQ(lines.back(), "mapexp fly HardCurrency 1");
    // Set by hand so that the reset has something to clear; on a button without data the check
    // below would prove nothing.
    sidebar->sidebarLinkButton->isDataSet = true;
    sidebar->ResetLinkData();
    EXPECT_FALSE(sidebar->sidebarLinkButton->isDataSet);
}

class PVEBackgroundScript : public ::testing::Test {
protected:
    Engine::Testing::World world;
};

// Paints a background from a fight card. The two primary colours go to the two background lists
// and the first secondary colour to the first accent list, while the gradients change the colour
// they already have.
TEST_F(PVEBackgroundScript, AFightCardsColoursPaintItsPartsAndItsGradientsPopAndDrop) {
    auto* background = Engine::GameObject::Create("Background")->AddComponent<::PVEBackgroundScript>();
    // Makes a child that carries either a label or an image. BGColor2 gets the label, which shows
    // that the painting reaches text as well as images.
    const auto part = [&](const char* name, bool label) {
        Engine::GameObject* go = Engine::GameObject::Create(name, background->transform());
        if (label) {
            go->AddComponent<RGlyph::OrvRichGlyphLabel>();
        } else {
            go->AddComponent<Engine::Image>();
        }
        return go;
    };
    background->BGColor1.emplace_back(part("Bg1", false));
    background->BGColor2.emplace_back(part("Bg2", true));
    background->AccentColor1.emplace_back(part("Accent1", false));
    background->AccentColor2.emplace_back(nullptr); // an absent part is skipped
    auto* light = part("Light", false)->GetComponent<Engine::Image>();
    auto* dark = part("Dark", false)->GetComponent<Engine::Image>();
    // Both gradients start from this one colour, so the difference between them afterwards comes
    // from the painting. Its alpha is below 1 so that a reset to full opacity would be noticed.
    const Engine::Color grey(0.5f, 0.25f, 0.25f, 0.8f);
    light->SetColor(grey);
    dark->SetColor(grey);
    background->LightGradients.emplace_back(light);
    background->DarkGradients.emplace_back(dark);
    // TopRoot stands outside the background, while the top section starts inside it. The later
    // parent check can therefore pass only if populating moved the section.
    Engine::GameObject* top = Engine::GameObject::Create("TopRoot");
    background->topSectionRoot.Reset(Engine::GameObject::Create("TopSection", background->transform()));

    // The card is given this row's address, so the row is declared before it and outlives it.
    FightCardData row;
    row.PrimaryColor_1 = Engine::Color(1, 0, 0, 1);
    row.PrimaryColor_2 = Engine::Color(0, 1, 0, 1);
    row.SecondaryColor_1 = Engine::Color(0, 0, 1, 1);
    FightCard card(nullptr, &row);
    // The card is the one source passed here, with null for the two others, so the row's colours
    // are the ones that must appear.
    background->PopulateBitzBackground(top->transform(), nullptr, &card, nullptr);

    EXPECT_EQ(background->topSectionRoot->transform()->parent(), top->transform());
    EXPECT_EQ(background->BGColor1[0]->GetComponent<Engine::Image>()->color(), row.PrimaryColor_1);
    EXPECT_EQ(background->BGColor2[0]->GetComponent<Engine::TextLabel>()->color(), row.PrimaryColor_2);
    EXPECT_EQ(background->AccentColor1[0]->GetComponent<Engine::Image>()->color(), row.SecondaryColor_1);
    // The expected colours come from the same helper the game has for this. What is checked is the
    // direction and strength: 0.666 up for the light gradient, 0.72 down for the dark one.
    EXPECT_EQ(light->color(), HSVColorUtility::ModulateLuminanceByPercent(grey, 0.666f, true));
    EXPECT_EQ(dark->color(), HSVColorUtility::ModulateLuminanceByPercent(grey, -0.72f, false));
    EXPECT_FLOAT_EQ(dark->color().a, 0.8f) << "alpha kept";
}

// Names are compared from the end, over the length of the shorter one. "UI/Feud/Art_1" has 13
// characters and "Art_1" has 5; the last 5 agree, so a path in front makes no difference.
TEST_F(PVEBackgroundScript, TextureNamesDifferByTheirLastCharactersOfTheShorterLength) {
    const struct {
        const char* a;
        const char* b;
        bool differ;
    } cases[] = {{"UI/Feud/Art_1", "Art_1", false}, {"Art_1", "Art_2", true}, {"", "Art", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(::PVEBackgroundScript::TextureNamesDiffer(c.a, c.b), c.differ) << c.a << " / " << c.b;
    }
}

// Two templates with different themes: the first test places bundles for T's theme, Docks, while
// U's theme, Nowhere, has none.
class MapNodeTemplateBundles : public ContentTesting::ContentTest {
protected:
    // The tables sit in a unique_ptr because their texts are put together in this body, too late
    // for an initialiser list.
    MapNodeTemplateBundles() {
        CampaignTesting::TableTexts texts;
        texts.templates = R"([{"MapNodeTemplateID": "T", "BGTheme": "Docks", "Q1": "Qa"},
                              {"MapNodeTemplateID": "U", "BGTheme": "Nowhere"}])";
        tables = std::make_unique<CampaignTesting::Tables>(texts);
        LodReady();
        resources = OrvCore::OrvResourceManager::Instance();
    }
    // The resource manager is a shared instance that outlives the test, so the use of asset
    // bundles is switched off again for whatever runs next.
    ~MapNodeTemplateBundles() override { resources->SetUsingAssetBundles(false, true); }
    static MapNodeTemplateData* Row(const char* id) { return MapNodeTemplateDataManager::Instance().GetData(id); }

    std::unique_ptr<CampaignTesting::Tables> tables;
    OrvCore::OrvResourceManager* resources = nullptr;
    ContentTesting::ContentServer content;
};

// Takes one template through its whole cycle: bundle names, asynchronous load, immediate load and
// unload.
TEST_F(MapNodeTemplateBundles, ATemplatesArtComesFromItsThemesBundlesAndGoesWithTheUnload) {
    MapNodeTemplateData* docks = Row("T");
    ASSERT_TRUE(docks);
    const std::string name = docks->GetMapAssetBundleName();
    // The name is made from the package type and the theme, not from the template's ID, so
    // templates with the same theme share a bundle.
    EXPECT_EQ(name, OrvCore::QFAssetBundleDownloader::GetBundleNameByPackageType(OrvCore::ODBPackageType::MAP, "Docks"));
    const std::string textures = OrvCore::QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(name);
    VisualsTesting::ServeOnDemand(content, {});
    // Both bundles loaded already: the load takes them as they are.
    OrvCore::OrvAssetBundleManager* bundles = OrvCore::OrvAssetBundleManager::Instance();
    for (const std::string& bundle : {name, textures}) {
        // The dictionary key and the name packed into the bundle are both lower-cased. The key has
        // to match the form the load looks up, or the bundle would count as not loaded.
        bundles->assetBundleDict[Engine::AsciiLower(bundle)] =
            Engine::AssetBundle::FromBytes(ContentTesting::PackTexts(Engine::AsciiLower(bundle), {"map/docks/layout"}));
        ASSERT_TRUE(bundles->assetBundleDict[Engine::AsciiLower(bundle)]) << bundle;
    }
    int calls = 0;
    std::shared_ptr<Engine::AssetBundle> handed;
    // The result arrives through the callback, possibly in a later frame, so the test pumps the
    // world until the callback has run before it reads anything.
    docks->LoadMapAssetBundleAsync(
        [&](const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any&) {
            ++calls;
            handed = bundle;
        },
        {});
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return calls == 1; }));
    EXPECT_TRUE(handed);
    // The callback receives the map bundle, the same object the template keeps. The texture bundle
    // is not handed over; it is found on the template.
    EXPECT_EQ(handed, docks->mapAssetBundle);
    EXPECT_TRUE(docks->mapTexAssetBundle);
    EXPECT_FALSE(docks->loading);
    EXPECT_EQ(docks->LoadMapAssetBundle(), handed) << "loaded already: found at once";

    // The test still holds the map bundle through handed, so the object itself lives on. What must
    // be gone is the template's own reference to it.
    MapNodeTemplateDataManager::Instance().UnloadAllMapAssetBundles();
    world.Step(2);
    EXPECT_FALSE(docks->mapAssetBundle) << "the map bundle goes";
    EXPECT_TRUE(docks->mapTexAssetBundle) << "its textures stay";
}

// Starts two loads with nothing served for them: one with a callback and one without.
TEST_F(MapNodeTemplateBundles, AMissingBundleIsReportedAndTheCallbackStillRuns) {
    VisualsTesting::ServeOnDemand(content, {});
    // Capturing starts before the loads, so a report made right at their start is caught too.
    Engine::LogCapture log;
    int calls = 0;
    bool empty = false;
    // A failed load still calls back, with an empty pointer, so a caller cannot take the call
    // itself as success.
    Row("U")->LoadMapAssetBundleAsync(
        [&](const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any&) {
            ++calls;
            empty = !bundle;
        },
        {});
    Row("T")->LoadMapAssetBundleAsync(nullptr, {}); // no callback: nothing to call
    // T's load has no callback, so its loading flag is the sign that it has ended. Waiting for
    // both flags keeps a load from running on after the test.
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return calls == 1 && !Row("T")->loading && !Row("U")->loading; }));
    EXPECT_TRUE(empty);
    // The report names the template's ID, U, and not its theme.
    EXPECT_TRUE(log.Contains("Missing ODB : MAP - ID : U"));
}

} // namespace pve_sidebar_tests
