// Poster tiles: a tap runs the click callback and refreshes the overlays as the tile's mode says
// (a tile in a loot list asks its container first), the stars follow the recruited racer's
// rarity, a reward's tile opens the poster screen, and the skin-boost tile counts the looks a
// racer has (a display racer also counts the player's loose skins of its group) against the
// group's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SuperstarHubFixture.h"
#include "characters/tables/PosterDataManager.h"
#include "content/fx/FXTimedComponents.h"
#include "crew/skins/SkinBoostsDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/ui/Text.h"
#include "roster/posters/PosterManagementController.h"
#include "roster/posters/PosterTiles.h"
#include "gear/economy/CurrencyDataManager.h"

namespace RosterTest {
namespace {

class PosterTiles : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "Shard_2", "CurrencyCategory": "CharacterShard"}])");
        // Shards the player lacks, so an opened poster screen stays open.
        Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_1", "a0": "1", "e8": "SSGroup_1"},
            {"ID": "Character_2", "a0": "3", "f1": "Shard_2", "f2": "30", "e8": "SSGroup_2"}])");
        Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_2", "WrestlerToUnlock": "Character_2", "PosterTexture": "P2"},
            {"PosterID": "Poster_None", "WrestlerToUnlock": "Character_Gone", "PosterTexture": "P9"}])");
        Frames(1);
    }
    void TearDown() override {
        player->SaveData.ResourceData.Skins.clear();
        SkinDataManager::Instance().Unload();
        PosterDataManager::Instance().Unload();
        SuperstarHubFixture::TearDown();
    }
    PosterTileScript* MakeTile(Engine::Transform* parent, int stars = 5) {
        Engine::GameObject* object = Engine::GameObject::Create("PosterTile", parent);
        auto* tile = object->AddComponent<PosterTileScript>();
        for (int i = 0; i < stars; ++i) {
            tile->RarityStars.emplace_back(Engine::GameObject::Create("Star" + std::to_string(i), object->transform()));
        }
        return tile;
    }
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
    PosterTileScript* sibling = MakeTile(list->transform());
    sibling->Populate(PosterDataManager::Instance().GetData("Poster_2"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PosterTileScript* tile = MakeTile(list->transform());
        tile->TileMode = c.mode;
        tile->Populate(PosterDataManager::Instance().GetData("Poster_2"), 0);
        int called = 0;
        tile->OnClickCallback = [&](PosterTileScript* p) {
            EXPECT_EQ(p, tile);
            ++called;
        };
        const int before = tile->overlayRefreshes;
        const int siblingBefore = sibling->overlayRefreshes;
        tile->OnClickPoster();
        EXPECT_EQ(called, c.callbacks);
        EXPECT_EQ(tile->overlayRefreshes - before, c.refreshes);
        EXPECT_EQ(sibling->overlayRefreshes - siblingBefore, c.refreshes) << "every poster tile of the list";
    }
}

TEST_F(PosterTiles, ATileInALootListAsksItsContainer) {
    struct Case {
        const char* name;
        bool container;
        bool soldOrRecruited;
        int callbacks;
        int selected;
        int refreshes;
    };
    const Case cases[] = {
        {"no container", false, false, 1, 0, 0},
        {"an open container", true, false, 1, 1, 0},
        {"a sold container", true, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PosterTileScript* tile = MakeTile(root->transform());
        tile->TileMode = PosterTileMode::RecruitFromGachaList;
        tile->Populate(PosterDataManager::Instance().GetData("Poster_2"), 0);
        int called = 0, selected = 0;
        tile->OnClickCallback = [&](PosterTileScript*) { ++called; };
        tile->findGachaContainer = [&](PosterTileScript*) -> std::optional<PosterTileScript::GachaContainer> {
            if (!c.container) {
                return std::nullopt;
            }
            return PosterTileScript::GachaContainer{c.soldOrRecruited, [&] { ++selected; }};
        };
        const int before = tile->overlayRefreshes;
        tile->OnClickPoster();
        EXPECT_EQ(called, c.callbacks);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(tile->overlayRefreshes - before, c.refreshes);
    }
}

// A poster's art shows still: the first glimmer below the tile is kept off, except on the gacha
// results, and a tile without a poster leaves it alone.
TEST_F(PosterTiles, APostersGlimmerIsKeptOffOutsideTheGachaResults) {
    struct Case {
        const char* name;
        bool poster;
        bool inGachaResults;
        bool forcedOff;
    };
    const Case cases[] = {
        {"a poster", true, false, true},
        {"no poster", false, false, false},
        {"a poster on the gacha results", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PosterTileScript* tile = MakeTile(root->transform());
        Engine::GameObject* frame = Engine::GameObject::Create("Frame", tile->transform());
        frame->SetActive(false);
        auto* first =
            Engine::GameObject::Create("Shine", frame->transform())->AddComponent<FX_RandomControl>();
        auto* second =
            Engine::GameObject::Create("Shine2", tile->transform())->AddComponent<FX_RandomControl>();
        if (c.inGachaResults) {
            tile->findGachaContainer = [](PosterTileScript*) {
                return std::optional<PosterTileScript::GachaContainer>(PosterTileScript::GachaContainer{});
            };
        }
        tile->Populate(c.poster ? PosterDataManager::Instance().GetData("Poster_2") : nullptr, 0);
        EXPECT_EQ(first->ForceDisableGlimmer, c.forcedOff);
        EXPECT_FALSE(second->ForceDisableGlimmer) << "only the first one";
    }
}

TEST_F(PosterTiles, StarsFollowTheRecruitedRacersRarity) {
    PosterTileScript* rarityThree = MakeTile(root->transform());
    rarityThree->Populate(PosterDataManager::Instance().GetData("Poster_2"), 4);
    EXPECT_EQ(StarsOf(*rarityThree), "***..");
    EXPECT_EQ(rarityThree->posterTexture, "UI/Posters/P2");
    PosterTileScript* nobody = MakeTile(root->transform());
    nobody->Populate(PosterDataManager::Instance().GetData("Poster_None"), 1);
    EXPECT_EQ(StarsOf(*nobody), ".....") << "a poster of no racer shows no stars";
}

TEST_F(PosterTiles, ARewardsTileOpensThePosterScreen) {
    PosterTileScript* tile = MakeTile(root->transform());
    tile->TileMode = PosterTileMode::PostMatch;
    PosterData* poster = PosterDataManager::Instance().GetData("Poster_2");
    tile->Populate(RewardEntry(std::make_shared<InventoryItem>(poster), 1));
    EXPECT_EQ(tile->GetPosterData(), poster);
    tile->OnClickPoster();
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
    player->SaveData.ResourceData.Skins = {skins.GetData("S1"), skins.GetData("S2"), skins.GetData("S9")};
    struct Case {
        const char* name;
        bool owned;
        int acquired;
        int skinCount;
        const char* prefix;
        bool complete;
    };
    const Case cases[] = {
        {"a display racer counts the loose skins of its group", false, 0, 3, "3/5: ", true},
        {"one count short", false, 0, 4, "3/5: ", false},
        {"an owned racer counts only its own", true, 1, 3, "2/5: ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto racer = Item("Character_2");
        racer->isPlayerOwned = c.owned;
        racer->acquiredSkinIDs.assign(std::size_t(c.acquired), "S1");
        SkinBoostsData row;
        row.SkinCount = c.skinCount;
        row.BoostID = "Boost_Missing";
        const auto text = PosterSkinBoostTileScript::Compose(*racer, row);
        EXPECT_EQ(text.label.rfind(c.prefix, 0), 0u) << text.label;
        EXPECT_EQ(text.complete, c.complete);

        Engine::GameObject* object = Engine::GameObject::Create("BoostTile", root->transform());
        auto* tile = object->AddComponent<PosterSkinBoostTileScript>();
        tile->BoostLabel.Reset(object->AddComponent<Engine::Text>());
        tile->Populate(racer, &row);
        EXPECT_EQ(tile->BoostLabel->text(), text.label);
        EXPECT_EQ(tile->BoostLabel->color(), c.complete ? tile->CompleteColor : tile->IncompleteColor);
    }
}

} // namespace
} // namespace RosterTest
