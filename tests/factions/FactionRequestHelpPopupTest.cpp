// The request-help popup's list: the injured racers on racer cards, strongest first; a racer whose
// injury ends leaves the list on the next frame; and the tutorial's hooks over the cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionRequestHelpController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/economy/EconomyFixture.h"
#include "ui/lists/ScrollerController.h"

namespace {

class RequestHelpPopup : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        serverClock = CharacterItem::ServerClock();
        CharacterItem::ServerClock() = [this] { return now; };
        EconomyTest::Reload(CharacterDataManager::Instance(), R"([
          {"ID": "A_1", "a0": "1", "e8": "A", "b0": "100", "b1": "100", "e4": "1"},
          {"ID": "B_1", "a0": "1", "e8": "B", "b0": "100", "b1": "100", "e4": "1"},
          {"ID": "C_1", "a0": "1", "e8": "C", "b0": "100", "b1": "100", "e4": "1"}])");
        EconomyTest::LoadParams(R"({"Parameter": "InjuryTimeInMin_1Star", "Value": 10}, {"Parameter": "HelpCount", "Value": 2})");
        // The popup as the game builds it, from its registered template.
        FactionLayouts::RegisterHomeTemplates();
        Engine::GameObject* go =
            Engine::Instantiate(Engine::Resources::Load(FactionRequestHelpController::kTemplatePath));
        popup = go->GetComponent<FactionRequestHelpController>();
        ASSERT_TRUE(popup && popup->mScroller);
    }
    void TearDown() override { CharacterItem::ServerClock() = serverClock; }

    std::shared_ptr<CharacterItem> Racer(const char* id, int talent, bool injured) {
        auto character = CharacterItem::Create();
        character->Populate(std::string(id), 1);
        character->Talent = talent;
        if (injured) {
            character->SetCurrentHPBase(0);
        }
        Res().Characters.push_back(character);
        return character;
    }
    // The racers the list's shown cards show, left to right.
    std::vector<std::string> Cards() const {
        std::vector<std::pair<float, std::string>> shown;
        for (auto* card :
             popup->mScroller->GetContainerRoot()->GetComponentsInChildren<WrestlerTileScript>(true)) {
            if (card->gameObject()->activeSelf() && card->Wrestler) {
                shown.emplace_back(
                    card->transform()->position().x,
                    card->Wrestler->Form->ID() +
                        (card->TileMode == WrestlerTileMode::RosterInventory ? "" : " (wrong mode)"));
            }
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> ids;
        for (auto& [x, id] : shown) {
            ids.push_back(id);
        }
        return ids;
    }

    std::uint32_t now = 1'800'000'000;
    std::function<std::uint32_t()> serverClock;
    FactionRequestHelpController* popup = nullptr;
};

TEST_F(RequestHelpPopup, InjuredRacersShowOnCardsStrongestFirstAndAHealedOneLeavesOnTheNextFrame) {
    Racer("A_1", 300, true);
    Racer("B_1", 900, false);
    auto strongest = Racer("C_1", 500, true);
    popup->Populate();
    EXPECT_EQ(Cards(), (std::vector<std::string>{"C_1", "A_1"}));

    // The tutorial points at the first card and sees it leave.
    Engine::GameObject* first = popup->GetInjuredSS(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<WrestlerTileScript>()->Wrestler, strongest);
    EXPECT_EQ(popup->tut_ss_id, "C_1");
    EXPECT_TRUE(popup->IsTUT_SS_StillInjured());
    EXPECT_EQ(popup->GetInjuredSS(2), nullptr);
    EXPECT_EQ(popup->tut_ss_id, "C_1") << "an index beyond the list leaves the target alone";

    strongest->HPInjuredTime = now - 10 * 60 - 1; // this injury is over
    world.Step();
    EXPECT_EQ(Cards(), (std::vector<std::string>{"A_1"}));
    EXPECT_FALSE(popup->IsTUT_SS_StillInjured());
}

TEST_F(RequestHelpPopup, AnEmptyListGivesTheTutorialNothing) {
    Racer("B_1", 900, false);
    popup->Populate();
    EXPECT_TRUE(Cards().empty());
    EXPECT_EQ(popup->GetInjuredSS(0), nullptr);
    EXPECT_EQ(popup->tut_ss_id, "");
}

TEST_F(RequestHelpPopup, TheLastOfManyInjuredRacersCanBeScrolledToAndARefillStartsAtTheFirst) {
    std::string rows = "[";
    for (int i = 1; i <= 14; ++i) {
        rows += std::string(i > 1 ? "," : "") + R"({"ID": "R)" + std::to_string(i) +
                R"(_1", "a0": "1", "e8": "R", "b0": "100", "b1": "100", "e4": "1"})";
    }
    EconomyTest::Reload(CharacterDataManager::Instance(), rows + "]");
    std::vector<std::string> ids;
    for (int i = 1; i <= 14; ++i) {
        ids.push_back("R" + std::to_string(i) + "_1");
        Racer(ids.back().c_str(), 1000 - i, true); // saved strongest first: R14_1 is the weakest
    }
    popup->Populate();
    world.Step();
    ASSERT_EQ(popup->mSSList.size(), 14u);
    std::vector<std::string> shown = Cards();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "R1_1");
    EXPECT_LT(shown.size(), 14u) << "the strip shows a few cards at a time";

    popup->mScroller->SetScrollerPos(1e6f);
    world.Step();
    shown = Cards();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "R14_1") << "the weakest racer's card is reached at the strip's end";
    EXPECT_NE(popup->GetInjuredSS(13), nullptr);
    EXPECT_EQ(popup->tut_ss_id, "R14_1");
    EXPECT_TRUE(popup->IsTUT_SS_StillInjured());

    // A refill (after a request or a heal) hands the list over again from its first card.
    popup->bListRefresh = true;
    world.Step();
    shown = Cards();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "R1_1");
    EXPECT_FALSE(popup->IsTUT_SS_StillInjured()) << "a card scrolled away waits hidden and does not count";
}

TEST(RequestHelpRank, TheStrongerRacerGoesFirstAndEqualsCompareEqual) {
    auto cell = [](int talent) {
        WrestlerTileCell c;
        c.wrester = CharacterItem::Create();
        c.wrester->Talent = talent;
        return c;
    };
    const struct { int a, b, want; } cases[] = {{500, 300, -1}, {300, 500, 1}, {400, 400, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(FactionRequestHelpController::CompareRankInFaction(cell(c.a), cell(c.b)), c.want)
            << c.a << " vs " << c.b;
    }
}

} // namespace
