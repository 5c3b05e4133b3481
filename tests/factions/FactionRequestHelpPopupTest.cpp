// The request-help popup's list: the injured racers on racer cards, strongest first; a racer whose
// injury ends leaves the list on the next frame; and the tutorial's hooks over the cards.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "factions/FactionRequestHelpController.h"
#include "roster/RosterLayouts.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/economy/EconomyFixture.h"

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
        auto* go = Engine::GameObject::Create("popup");
        popup = go->AddComponent<FactionRequestHelpController>();
        popup->listRoot.Reset(Engine::GameObject::Create("list", go->transform()));
        Engine::GameObject* card = RosterLayouts::BuildCard();
        card->transform()->SetParent(go->transform(), false);
        popup->tileTemplate.Reset(card);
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
    // The racers the list's cards show, in order.
    std::vector<std::string> Cards() const {
        std::vector<std::string> shown;
        Engine::Transform* list = popup->listRoot->transform();
        for (int i = 0; i < list->childCount(); ++i) {
            Engine::GameObject* go = list->GetChild(i)->gameObject();
            auto* card = go->activeSelf() ? go->GetComponent<WrestlerTileScript>() : nullptr;
            if (card && card->Wrestler) {
                shown.push_back(card->Wrestler->Form->ID() +
                                (card->TileMode == WrestlerTileMode::RosterInventory ? "" : " (wrong mode)"));
            }
        }
        return shown;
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

} // namespace
