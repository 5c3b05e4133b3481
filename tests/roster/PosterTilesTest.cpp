// Poster tiles: a tap runs the click callback and refreshes the overlays as the tile's mode says
// (a tile in a loot list asks its container first), the stars follow the recruited racer's
// rarity, a reward's tile opens the poster screen, the loot reveal plays the tile's reveal, the
// skin tile stops its icon load, and the skin-boost tile counts the looks a racer has (a display
// racer also counts the player's loose skins of its group) against the group's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SuperstarHubFixture.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/fx/FXTimedComponents.h"
#include "crew/skins/SkinBoostsDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "loot/reveal/GachaResultController.h"
#include "loot/reveal/GachaRevealContainers.h"
#include "roster/posters/PosterManagementController.h"
#include "roster/posters/PosterTiles.h"
#include "roster/skins/NewSkinsStackManager.h"
#include "roster/skins/SkinScreensLayout.h"
#include "roster/skins/SkinTileScript.h"
#include "roster/tiles/ItemManager.h"
#include "session/tiles/RewardTiles.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace RosterTest {
namespace {

// Shared fixture for the tile tests. SetUp loads a small set of table rows, and each test then
// builds its tiles in one of two ways: MakeTile puts together a bare tile by hand, while
// TemplateTile lets the item manager make one from a reward. Tests drive a tile through
// OnClickPoster or its button and read back public counters such as overlayRefreshes and
// timesPlayed. The data managers and the gacha selection are static, so whatever a test leaves in
// them outlives it unless TearDown clears it.
class PosterTiles : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        // The base SetUp has to come first, as these rows are laid over whatever it prepared. The
        // currency, character and poster rows refer to one another by id: Poster_2 names
        // Character_2, which names Shard_2.
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "Shard_2", "CurrencyCategory": "CharacterShard"}])");
        // Shards the player lacks, so an opened poster screen stays open.
        Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_1", "a0": "1", "e8": "SSGroup_1"},
            {"ID": "Character_2", "a0": "3", "f1": "Shard_2", "f2": "30", "e8": "SSGroup_2"}])");
        // Poster_None points at Character_Gone, which has no row in the character table above, so
        // it stands for a poster whose racer can't be found.
        Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_2", "WrestlerToUnlock": "Character_2", "PosterTexture": "P2"},
            {"PosterID": "Poster_None", "WrestlerToUnlock": "Character_Gone", "PosterTexture": "P9"}])");
        Frames(1);
    }
    void TearDown() override {
        // The selection is static and refers to a container of this test's scene, so it is dropped
        // before the scene goes.
        GachaResultController::SelectedTile.Reset();
        // The save holds pointers to rows of the skin table. They are cleared before that table is
        // unloaded, or the list would be left pointing at freed rows.
        player->SaveData.ResourceData.Skins.clear();
        SkinDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
        PosterDataManager::Instance().Unload();
        SuperstarHubFixture::TearDown();
    }
    // Builds a tile with plain star objects and no template around it, for tests that call the
    // tile's methods directly. The stars are children of the tile and bear no image, so they can
    // only be read as active or inactive.
    PosterTileScript* MakeTile(Engine::Transform* parent, int stars = 5) {
        Engine::GameObject* object = Engine::GameObject::Create("PosterTile", parent);
        auto* tile = object->AddComponent<PosterTileScript>();
        for (int i = 0; i < stars; ++i) {
            tile->RarityStars.emplace_back(Engine::GameObject::Create("Star" + std::to_string(i), object->transform()));
        }
        return tile;
    }
    // The front end's poster tile for the poster, as the item manager makes it.
    PosterTileScript* TemplateTile(Engine::Transform* parent, PosterTileMode mode,
                                   const char* posterId = "Poster_2") {
        // The item manager is placed on first use and kept for the rest of the test, so several
        // tiles share one. Tests that need it without this helper set the field themselves.
        if (!items) {
            items = ItemManager::Place();
        }
        PosterData* poster = PosterDataManager::Instance().GetData(posterId);
        auto reward = std::make_shared<RewardEntry>(std::make_shared<InventoryItem>(poster), 1);
        Engine::GameObject* made = items->PopulateItemPanel(
            parent, reward, mode, CurrencyTileScript::TileMode::WithoutAmount, false, false);
        // Null comes back when no panel was made or when its object has no poster tile, so callers
        // check the result before using it.
        return made ? made->GetComponent<PosterTileScript>() : nullptr;
    }
    // A tap on the tile's button.
    static void Tap(PosterTileScript& tile) {
        // A fatal assertion leaves only the function it stands in. If the button is missing, Tap
        // returns early and the calling test runs on with a recorded failure.
        auto* button = tile.GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
    }
    // A gacha result screen that is never shown: its object stays inactive.
    GachaResultController* ResultScreen() {
        Engine::GameObject* object = Engine::GameObject::Create("GachaResult", root->transform());
        // Switched off before the component is added, so the controller never sits on an active
        // object. Its methods can still be called directly.
        object->SetActive(false);
        return object->AddComponent<GachaResultController>();
    }
    ItemManager* items = nullptr;
    // Writes the stars as text, one character a star in list order: three lit out of five reads
    // "***..". Comparing strings checks the order as well as the number.
    static std::string StarsOf(const PosterTileScript& tile) {
        std::string out;
        for (const auto& star : tile.RarityStars) {
            out += star->activeSelf() ? '*' : '.';
        }
        return out;
    }
};

TEST_F(PosterTiles, ATapRunsTheCallbackAndRefreshesAsTheModeSays) {
    using Mode = PosterTileMode;
    // Expected effect of one tap in a mode: how often the callback runs and how often the overlays
    // refresh. The two vary separately: DisplayOnly refreshes without a callback, and MoveUpgrade
    // does neither.
    struct Case {
        Mode mode;
        int callbacks;
        int refreshes;
    };
    const Case cases[] = {
        {Mode::Recruit, 1, 1},     {Mode::DisplayOnly, 0, 1}, {Mode::Swap, 0, 1},         {Mode::PostMatch, 1, 1},
        {Mode::MoveUpgrade, 0, 0}, {Mode::PosterReveal, 1, 1},
    };
    Engine::GameObject* list = Engine::GameObject::Create("List", root->transform());
    // A second tile in the same list, never tapped itself. It shows that a refresh reaches the
    // whole list and not just the tapped tile.
    PosterTileScript* sibling = MakeTile(list->transform());
    sibling->Populate(PosterDataManager::Instance().GetData("Poster_2"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PosterTileScript* tile = MakeTile(list->transform());
        // A fresh tile is made for each mode and the earlier ones stay in the list, which
        // therefore grows with each pass.
        tile->TileMode = c.mode;
        tile->Populate(PosterDataManager::Instance().GetData("Poster_2"), 0);
        int called = 0;
        // The callback captures locals of this pass by reference, so a tile may only be tapped
        // within the pass that made it.
        tile->OnClickCallback = [&](PosterTileScript* p) {
            EXPECT_EQ(p, tile);
            ++called;
        };
        // Counters are read just before the tap and compared as differences, since filling the
        // tile may refresh it too and the sibling's count builds up over the passes.
        const int before = tile->overlayRefreshes;
        const int siblingBefore = sibling->overlayRefreshes;
        tile->OnClickPoster();
        EXPECT_EQ(called, c.callbacks);
        EXPECT_EQ(tile->overlayRefreshes - before, c.refreshes);
        EXPECT_EQ(sibling->overlayRefreshes - siblingBefore, c.refreshes) << "every poster tile of the list";
    }
}

// A tile of a gacha list answers for the container above it, as the front end's template is
// tapped: an open container becomes the result screen's selection and the callback runs; once the
// screen marks it sold or recruited, a tap only refreshes the overlays.
TEST_F(PosterTiles, ATileInALootListAsksItsContainer) {
    GachaResultController* results = ResultScreen();
    // The first three fields set up the slot, the last three say what one tap should do. Sold and
    // recruited are separate flags, and either one alone is enough to block the callback.
    struct Case {
        const char* name;
        bool container;
        bool sold;
        bool recruited;
        int callbacks;
        bool selected;
        int refreshes;
    };
    const Case cases[] = {
        {"no container", false, false, false, 1, false, 0},
        {"an open container", true, false, false, 1, true, 0},
        {"a sold container", true, true, false, 0, false, 1},
        {"a recruited container", true, false, true, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is static, so one left by the previous pass would otherwise show up in the
        // cases that expect none.
        GachaResultController::SelectedTile.Reset();
        Engine::GameObject* holder = Engine::GameObject::Create("Slot", root->transform());
        GachaContainerTileScript* container = nullptr;
        // The component goes on the slot before the tile is made beneath it, so the tile has its
        // container above it from the start. Without one, the slot is a plain object and the tap
        // goes straight to the callback.
        if (c.container) {
            container = holder->AddComponent<GachaContainerTileScript>();
            container->IsSold = c.sold;
            container->IsRecruited = c.recruited;
        }
        PosterTileScript* tile = TemplateTile(holder->transform(), PosterTileMode::RecruitFromGachaList);
        ASSERT_NE(tile, nullptr);
        int called = 0;
        tile->OnClickCallback = [&](PosterTileScript*) { ++called; };
        const int before = tile->overlayRefreshes;
        Tap(*tile);
        EXPECT_EQ(called, c.callbacks);
        // In the case without a container the callback still runs but nothing is selected, so a
        // selection depends on the container and not on the tap alone.
        EXPECT_EQ(GachaResultController::SelectedTile.Get(), c.selected ? container : nullptr);
        EXPECT_EQ(tile->overlayRefreshes - before, c.refreshes);
        if (c.selected) {
            // The controller is not told which container is meant: it works on the selection made
            // by the tap above. This ties both halves together, as the sold flag must land on that
            // same container.
            results->OnSoldOrRecruited(true, false);
            EXPECT_TRUE(container->IsSold);
            Tap(*tile);
            EXPECT_EQ(called, 1) << "a sold container runs no callback";
            // The difference still counts from before the first tap. That tap added 0 and this one
            // adds 1, so the total is 1.
            EXPECT_EQ(tile->overlayRefreshes - before, 1);
        }
    }
}

// A poster's art shows still: the first glimmer below the tile is kept off, also in a gacha
// container, but not on the gacha result screen; a tile without a poster leaves it alone.
TEST_F(PosterTiles, APostersGlimmerIsKeptOffOutsideTheGachaResults) {
    // Where the tile stands and whether it has a poster decide if the first glimmer is forced off.
    // Only the result screen and the missing poster leave it alone.
    struct Case {
        const char* name;
        bool poster;
        enum { List, Container, Results } place;
        bool forcedOff;
    };
    const Case cases[] = {
        {"a poster", true, Case::List, true},
        {"no poster", false, Case::List, false},
        {"a poster in a gacha container", true, Case::Container, true},
        {"a poster on the gacha result screen", true, Case::Results, false},
    };
    GachaResultController* results = ResultScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result screen's object is inactive, so a tile below it is inactive in the hierarchy
        // too. It must still be recognised as standing on that screen.
        Engine::Transform* parent = c.place == Case::Results ? results->transform() : root->transform();
        Engine::GameObject* holder = Engine::GameObject::Create("Holder", parent);
        if (c.place == Case::Container) {
            holder->AddComponent<GachaContainerTileScript>();
        }
        PosterTileScript* tile = MakeTile(holder->transform());
        Engine::GameObject* frame = Engine::GameObject::Create("Frame", tile->transform());
        // The first glimmer lies under an inactive frame. A search that skipped inactive objects
        // would find Shine2 instead, and the check on the second glimmer would fail.
        frame->SetActive(false);
        auto* first =
            Engine::GameObject::Create("Shine", frame->transform())->AddComponent<FX_RandomControl>();
        auto* second =
            Engine::GameObject::Create("Shine2", tile->transform())->AddComponent<FX_RandomControl>();
        // The glimmers are added before the tile is filled, because filling is the step that looks
        // for them.
        tile->Populate(c.poster ? PosterDataManager::Instance().GetData("Poster_2") : nullptr, 0);
        EXPECT_EQ(first->ForceDisableGlimmer, c.forcedOff);
        EXPECT_FALSE(second->ForceDisableGlimmer) << "only the first one";
    }
}

// The front end's tile shows the recruited racer's rarity in stars, each drawn with the first
// rarity star of the shared art; a poster of no racer shows none.
TEST_F(PosterTiles, StarsFollowTheRecruitedRacersRarity) {
    auto* sprites =
        Engine::GameObject::Create("SharedSprites", root->transform())->AddComponent<SharedSpritesHolder>();
    // Two different sprites are given so that a tile picking its art by star position would be
    // caught: the second star would then show StarArt1.
    sprites->RarityStarSprite = {Engine::Sprite::Create("StarArt0", {4, 4}),
                                 Engine::Sprite::Create("StarArt1", {4, 4})};
    PosterTileScript* rarityThree = TemplateTile(root->transform(), PosterTileMode::DisplayOnly, "Poster_2");
    ASSERT_NE(rarityThree, nullptr);
    ASSERT_EQ(rarityThree->RarityStars.size(), 5u);
    // Character_2 has "3" in a0, so three of the five stars are lit, from the left.
    EXPECT_EQ(StarsOf(*rarityThree), "***..");
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* image = rarityThree->RarityStars[i]->GetComponent<Engine::Image>();
        ASSERT_TRUE(image && image->sprite()) << "star " << i;
        EXPECT_EQ(image->sprite()->name, "StarArt0") << "star " << i;
    }
    // The table holds just the name P2, and the tile puts the poster folder in front of it.
    EXPECT_EQ(rarityThree->posterTexture, "UI/Posters/P2");
    PosterTileScript* nobody = TemplateTile(root->transform(), PosterTileMode::DisplayOnly, "Poster_None");
    EXPECT_EQ(StarsOf(*nobody), ".....") << "a poster of no racer shows no stars";
    // Tiles are not handed this holder, yet they draw with its art, so it is removed at once
    // rather than left for later tiles to find.
    Engine::Object::DestroyImmediate(sprites->gameObject());
}

// The loot reveal's big card makes the front end's poster tile: preparing hides the art and stars,
// showing brings them back in, grown to full size.
TEST_F(PosterTiles, TheLootRevealPlaysThePostersRevealTweens) {
    // The card is never given the item manager, so one has to be in place before the card is
    // filled.
    items = ItemManager::Place();
    Engine::GameObject* card = Engine::GameObject::Create("BigCard", root->transform());
    auto* big = card->AddComponent<GachaTrayBigContainerScript>();
    PosterData* poster = PosterDataManager::Instance().GetData("Poster_2");
    big->Populate(std::make_shared<RewardEntry>(std::make_shared<InventoryItem>(poster), 1), true, false);
    // The argument true takes in inactive children, so the tile is found even if it is not showing
    // yet.
    auto* tile = card->GetComponentInChildren<PosterTileScript>(true);
    ASSERT_NE(tile, nullptr) << "the reveal makes a poster tile";
    ASSERT_TRUE(tile->PrepRevealTween && tile->RevealTween);
    EXPECT_EQ(tile->PrepRevealTween->timesPlayed, 1) << "the reveal prepares the poster as it makes it";
    EXPECT_EQ(tile->RevealTween->timesPlayed, 0);
    // The reveal acts on the icon's parent rather than on the tile itself: its canvas group
    // carries the fade and its scale the growth.
    Engine::Transform* content = tile->PosterIcon->transform()->parent();
    auto* alpha = content->gameObject()->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(alpha, nullptr);
    // Long enough for the preparation to run out, and it shows that the art does not come in by
    // itself before the reveal is played.
    Frames(30);
    EXPECT_FLOAT_EQ(alpha->alpha(), 0.0f) << "hidden until shown";
    big->PlayPosterRevealEffect();
    EXPECT_EQ(tile->RevealTween->timesPlayed, 1);
    // Two frames in, the tween must be part of the way: still below full alpha and full size. A
    // reveal that jumped straight to the end would fail here.
    Frames(2);
    EXPECT_LT(alpha->alpha(), 1.0f);
    EXPECT_LT(content->localScale().x, 1.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(alpha->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(content->localScale().x, 1.0f);
}

// A skin in the loot reveal shows as the skin reward tile, on the big card and in the small tray,
// so a skin the player already had turns over into its currency: the duplicate look, the flip
// over, then the converted state with the banner gone.
TEST_F(PosterTiles, TheLootRevealTurnsADuplicateSkinIntoItsCurrency) {
    // The skin tile's template is registered before the item manager is placed and before either
    // container asks for a tile.
    SkinScreensLayout::RegisterTemplates();
    items = ItemManager::Place();
    Reload(SkinDataManager::Instance(), R"([{"SkinID": "Skin_A", "SSGroupID": "SSGroup_2"}])");
    Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "Shard_2", "CurrencyCategory": "CharacterShard"},
                                                 {"CurrencyID": "SoftCurrency"}])");
    auto skin = std::make_shared<RewardEntry>(
        std::make_shared<InventoryItem>(SkinDataManager::Instance().GetData("Skin_A")), 1);
    // The converted entry is what makes this skin a duplicate: the reward is still Skin_A, but it
    // turns into 50 SoftCurrency.
    skin->ConvertedToItem = std::make_shared<RewardEntry>("SoftCurrency", 50, 0);

    Engine::GameObject* card = Engine::GameObject::Create("BigCard", root->transform());
    auto* big = card->AddComponent<GachaTrayBigContainerScript>();
    big->ItemAttachPoint.Reset(Engine::GameObject::Create("ItemAttach", card->transform()));
    big->Populate(skin, true, false);
    auto* onCard = card->GetComponentInChildren<SkinTileScript>(true);
    ASSERT_NE(onCard, nullptr) << "the big card makes the skin reward tile";
    EXPECT_FALSE(onCard->OnClickCallback) << "a reveal's tile opens nothing";
    ASSERT_TRUE(onCard->showDupTween && onCard->flashUpTween && onCard->hideDupTween);
    // The stages are played one by one with the counters read between them. The duplicate look
    // must not start the flash, which belongs to the flip, and the flip also hides the duplicate
    // look.
    big->PlaySkinDuplicateTween();
    EXPECT_EQ(onCard->showDupTween->timesPlayed, 1);
    EXPECT_EQ(onCard->flashUpTween->timesPlayed, 0);
    big->PlaySkinFlipOverTween();
    EXPECT_EQ(onCard->flashUpTween->timesPlayed, 1);
    EXPECT_EQ(onCard->hideDupTween->timesPlayed, 1);

    Engine::GameObject* slot = Engine::GameObject::Create("SmallContainer", root->transform());
    auto* small = slot->AddComponent<GachaContainerTileScript>();
    small->TileSpawnPoint.Reset(Engine::GameObject::Create("TileSpawn", slot->transform())->transform());
    // The same reward entry fills the small tray, so both containers are tested on identical data.
    small->PopulateGachaRevealTile(skin, true, PosterTileMode::DisplayOnly);
    auto* inTray = slot->GetComponentInChildren<SkinTileScript>(true);
    ASSERT_NE(inTray, nullptr) << "the tray makes the skin reward tile too";
    ASSERT_TRUE(inTray->CurrencyBanner && inTray->currencyConversionTween);
    // The banner is switched on first. Otherwise it might have been off all along, and finding it
    // off afterwards would prove nothing about the conversion.
    inTray->ShowCurrencyBanner();
    small->ShowSkinConvertedToCurrency();
    EXPECT_FALSE(inTray->CurrencyBanner->activeSelf());
    EXPECT_EQ(inTray->currencyConversionTween->timesPlayed, 1);
}

// The skin tile keeps the id of its icon's load: a new look or the tile's end stops it, and the
// loader keeps no record (nor loading icon) of the image.
TEST_F(PosterTiles, TheSkinTileStopsItsIconLoad) {
    // An existing manager is used if there is one, and a new one is made only when none is found,
    // so that the scene doesn't end up with two.
    auto* resources = OrvCore::OrvResourceManager::FindInstance();
    if (!resources) {
        resources = Engine::GameObject::Create("Resources", root->transform())
                        ->AddComponent<OrvCore::OrvResourceManager>();
    }
    // Loads wait while bundles unload, so they are still running when looked at.
    auto* bundles = OrvCore::OrvAssetBundleManager::FindInstance();
    if (!bundles) {
        bundles = Engine::GameObject::Create("Bundles", root->transform())
                      ->AddComponent<OrvCore::OrvAssetBundleManager>();
    }
    bundles->isUnloading = true;
    // Puts the flag back when the test leaves by any path, including an assertion that fails
    // halfway. Without it, loads in later tests could go on waiting.
    struct Unloading {
        OrvCore::OrvAssetBundleManager* bundles;
        ~Unloading() { bundles->isUnloading = false; }
    } unloading{bundles};
    Reload(SkinVisualDataManager::Instance(),
           R"([{"a0": "Look_1", "a10": "SkinIconLook1"}, {"a0": "Look_2", "a10": "SkinIconLook2"}])");
    auto& looks = SkinVisualDataManager::Instance();
    Engine::GameObject* object = Engine::GameObject::Create("SkinTile", root->transform());
    auto* tile = object->AddComponent<PosterSkinTileScript>();
    tile->skinImage.Reset(
        Engine::GameObject::Create("Icon", object->transform())->AddComponent<Engine::Image>());
    // Kept as a plain pointer because it is the key of the loader's record. After the tile is
    // destroyed it is only looked up by address, never followed.
    const Engine::Image* image = tile->skinImage.Get();
    // A load counts as running only when both records agree: the coroutine is tracked under the
    // id, and the image's entry carries that same id. An entry that now belongs to a newer load
    // therefore doesn't count for the old id.
    auto running = [&](int id) {
        const auto entry = resources->odlInProgress.find(image);
        return resources->TrackedLoadResourceCoroutines.count(id) > 0 &&
               entry != resources->odlInProgress.end() && entry->second.trackingID == id;
    };
    tile->Populate(two, looks.GetData("Look_1"));
    const int first = tile->skinImageLoadId;
    ASSERT_GT(first, 0) << "the loader's own id";
    ASSERT_TRUE(running(first));
    EXPECT_EQ(resources->odlInProgress.find(image)->second.spritePath, "UI/SkinIcons/SkinIconLook1");
    const Engine::GameObject* icon = resources->odlInProgress.find(image)->second.loadingObject.Get();
    ASSERT_NE(icon, nullptr) << "the image waits under a loading icon";

    // Refilling the same tile must stop the first load and start another under a new id. Otherwise
    // a slow first load could end late and put the old look's icon over the new one.
    tile->Populate(two, looks.GetData("Look_2"));
    const int second = tile->skinImageLoadId;
    EXPECT_NE(second, first);
    EXPECT_EQ(resources->TrackedLoadResourceCoroutines.count(first), 0u)
        << "the first look's load is stopped";
    // A frame passes before the children are counted, so that the removal of the first loading
    // icon can take effect.
    Frames(1);
    EXPECT_EQ(image->gameObject()->transform()->childCount(), 1u) << "one loading icon, the new look's";
    EXPECT_TRUE(running(second));

    // Destroyed at once and not at the end of a frame, so the checks below see what the tile's own
    // end did, with no frame in between.
    Engine::Object::DestroyImmediate(object);
    EXPECT_EQ(resources->TrackedLoadResourceCoroutines.count(second), 0u) << "stopped with the tile";
    EXPECT_EQ(resources->odlInProgress.count(image), 0u) << "no record left of the gone image";
}

// The skin tile's badges follow its look's mark: a lock for a look not owned, the new badge for a
// marked one, as the marks change; the group's default look shows neither, and a tile stops
// hearing a look it no longer shows.
TEST_F(PosterTiles, TheSkinTilesBadgesFollowItsLooksMark) {
    // Marks are kept in the settings store under this key and would carry over between runs. It is
    // deleted before Load, so the test starts without marks, and again at the end.
    Engine::SettingsStore::DeleteKey(NewSkinsStackManager::NEW_SKINS_KEY);
    Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_D"}, {"a0": "Look_A"}])");
    // Field d1 names Look_D as the group's default look, which leaves Look_A as the ordinary one.
    Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_2", "d1": "Look_D"}])");
    Reload(SkinDataManager::Instance(),
           R"([{"SkinID": "Skin_D", "SSGroupID": "SSGroup_2", "SkinVisualsID": "Look_D"},
        {"SkinID": "Skin_A", "SSGroupID": "SSGroup_2", "SkinVisualsID": "Look_A"}])");
    auto* marks =
        Engine::GameObject::Create("Marks", root->transform())->AddComponent<NewSkinsStackManager>();
    marks->Load();
    auto& looks = SkinVisualDataManager::Instance();
    Engine::GameObject* object = Engine::GameObject::Create("SkinTile", root->transform());
    auto* tile = object->AddComponent<PosterSkinTileScript>();
    tile->lockIcon.Reset(Engine::GameObject::Create("Lock", object->transform()));
    tile->stackIcon.Reset(Engine::GameObject::Create("New", object->transform()));
    tile->stackLabel.Reset(Engine::GameObject::Create("Count", object->transform()));
    // Gives the three badges as fixed places: lock, new icon, count label. "L--" means only the
    // lock shows, and the count label stays off in each state checked here.
    auto badges = [&] {
        return std::string(tile->lockIcon->activeSelf() ? "L" : "-") +
               (tile->stackIcon->activeSelf() ? "N" : "-") + (tile->stackLabel->activeSelf() ? "C" : "-");
    };
    ASSERT_TRUE(looks.GetData("Look_A") && looks.GetData("Look_A")->GetSkinData()) << "the look's skin row";
    ASSERT_TRUE(NewSkinsStackManager::HasInstance());
    tile->Populate(two, looks.GetData("Look_A"));
    EXPECT_EQ(badges(), "L--") << "a look not owned";
    // The tile is not filled again here, so the change from "L--" to "-N-" must come from the tile
    // listening to the marks. The new badge also takes the lock's place instead of joining it.
    marks->Add("Skin_A");
    EXPECT_EQ(badges(), "-N-") << "marked new";
    marks->Remove("Skin_A");
    tile->Populate(two, looks.GetData("Look_A"));
    EXPECT_EQ(badges(), "L--") << "filled again without the mark";

    tile->Populate(two, looks.GetData("Look_D"));
    EXPECT_EQ(badges(), "---") << "the group's default look";
    // The tile now shows Look_D. Had it kept listening for Look_A, this mark would turn the badges
    // into "-N-".
    marks->Add("Skin_A");
    EXPECT_EQ(badges(), "---") << "the previous look is no longer heard";
    // The tile goes before the mark is removed, so the last change happens with no tile left to
    // hear it.
    Engine::Object::DestroyImmediate(object);
    marks->Remove("Skin_A");
    Engine::SettingsStore::DeleteKey(NewSkinsStackManager::NEW_SKINS_KEY);
}

TEST_F(PosterTiles, ARewardsTileOpensThePosterScreen) {
    PosterTileScript* tile = MakeTile(root->transform());
    // PostMatch with no callback set: the tap has to open the screen by itself.
    tile->TileMode = PosterTileMode::PostMatch;
    PosterData* poster = PosterDataManager::Instance().GetData("Poster_2");
    tile->Populate(RewardEntry(std::make_shared<InventoryItem>(poster), 1));
    EXPECT_EQ(tile->GetPosterData(), poster);
    tile->OnClickPoster();
    // Opening a screen takes time, so the flow is left to settle before the top screen is read.
    // The cast gives null if some other screen is on top.
    Settle();
    auto* screen = dynamic_cast<PosterManagementController*>(manager->TopScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currPoster, poster);
}

TEST_F(PosterTiles, TheSkinBoostTileCountsOwnedLooksAgainstTheGroups) {
    Reload(SkinDataManager::Instance(), R"([{"SkinID": "S1", "SSGroupID": "SSGroup_2"}, {"SkinID": "S2", "SSGroupID": "SSGroup_2"},
        {"SkinID": "S3", "SSGroupID": "SSGroup_2"}, {"SkinID": "S4", "SSGroupID": "SSGroup_2"},
        {"SkinID": "S9", "SSGroupID": "SSGroup_1"}])");
    auto& skins = SkinDataManager::Instance();
    // The player holds two loose skins of SSGroup_2. S9 belongs to SSGroup_1 and must not be
    // counted for Character_2.
    player->SaveData.ResourceData.Skins = {skins.GetData("S1"), skins.GetData("S2"), skins.GetData("S9")};
    // The racer's state, the looks the boost asks for, and the expected start of the label with
    // its complete flag.
    struct Case {
        const char* name;
        bool owned;
        int acquired;
        int skinCount;
        const char* prefix;
        bool complete;
    };
    // The group's total is its four skins plus one, so 5. The display racer has 0 acquired + 2
    // loose + 1 = 3, which meets a need of 3 but not of 4. The owned racer has 1 acquired + 1 = 2,
    // as the loose skins are left out, and falls short of 3.
    const Case cases[] = {
        {"a display racer counts the loose skins of its group", false, 0, 3, "3/5: ", true},
        {"one count short", false, 0, 4, "3/5: ", false},
        {"an owned racer counts only its own", true, 1, 3, "2/5: ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto racer = Item("Character_2");
        racer->isPlayerOwned = c.owned;
        // Makes a list of that many copies of S1, so 0 gives an empty list and 1 a single skin.
        racer->acquiredSkinIDs.assign(std::size_t(c.acquired), "S1");
        SkinBoostsData row;
        row.SkinCount = c.skinCount;
        row.BoostID = "Boost_Missing";
        const auto text = PosterSkinBoostTileScript::Compose(*racer, row);
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // the prefix. The rest of the label depends on the boost and is not compared.
        EXPECT_EQ(text.label.rfind(c.prefix, 0), 0u) << text.label;
        EXPECT_EQ(text.complete, c.complete);

        Engine::GameObject* object = Engine::GameObject::Create("BoostTile", root->transform());
        auto* tile = object->AddComponent<PosterSkinBoostTileScript>();
        tile->BoostLabel.Reset(object->AddComponent<Engine::Text>());
        tile->Populate(racer, &row);
        // The tile must show just what Compose returned for the same racer and row, so the
        // counting is checked once above and only the display here.
        EXPECT_EQ(tile->BoostLabel->text(), text.label);
        EXPECT_EQ(tile->BoostLabel->color(), c.complete ? tile->CompleteColor : tile->IncompleteColor);
    }
}

} // namespace
} // namespace RosterTest
