// Equipping a move from the front end: the slots are the server's, so a tap or the details panel's
// equip button sends the whole list of active moves and the slots change only by the reply.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "home/MenusFixture.h"
#include "roster/moves/MoveEquipFlow.h"
#include "roster/moves/MoveList.h"
#include "roster/moves/MoveTileScript.h"
#include "roster/moves/RosterSuperstarMoveUpgradeController.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"

namespace {

using namespace MenusTest;

// Covers equipping from the list computation up to the panel. SetUp puts a recorder in place of
// MoveEquipFlow's sender: a request becomes text such as "C1 [Kick,Slam]" in sent, and its
// callback is kept in reply. Nothing answers by itself, so a test sees the state while a request
// is pending and then calls reply with the outcome it wants. The list and the request are also
// tested directly, without the recorder.
class MovesEquip : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Reload(AbilityDataManager::Instance(), R"([{"ID": "Kick", "b0": "10"}, {"ID": "Slam", "b0": "10"},
            {"ID": "Jab", "b0": "10"}, {"ID": "Spin", "b0": "10"}, {"ID": "Calm", "b0": "10"}])");
        character = std::make_shared<CharacterItem>();
        character->ID = "C1";
        character->Level = 3;
        kick = Move("Kick"), slam = Move("Slam"), jab = Move("Jab"), spin = Move("Spin");
        // Calm has a table row but is left out here, so a case offering Calm is turned down for
        // not being the character's own move, not for being an unknown ID.
        character->InnateCards = {kick, slam, jab, spin};
        character->AbilitySet = {kick, nullptr, nullptr};
        // The sender is shared state outside the fixture and this lambda captures the fixture, so
        // TearDown has to reset it before the fixture is destroyed.
        MoveEquipFlow::Sender() = [this](const std::shared_ptr<CharacterItem>& c, const std::vector<std::string>& ids,
                                         std::function<void(bool)> done) {
            std::string list;
            for (const auto& id : ids) {
                list += (list.empty() ? "" : ",") + id;
            }
            sent.push_back(c->ID + " [" + list + "]");
            // Keeps the latest callback only; a second request replaces the one before it.
            reply = std::move(done);
            return true;
        };
    }
    void TearDown() override {
        MoveEquipFlow::Sender() = nullptr;
        AbilityDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    static std::shared_ptr<AbilityItem> Move(const char* id, bool passive = false) {
        return std::make_shared<AbilityItem>(id, passive);
    }
    // Keeps "no list" apart from an empty list: "(none)" means there is nothing to ask for, while
    // "[]" is a real request that takes the last move out.
    static std::string Listed(const std::optional<std::vector<std::string>>& ids) {
        if (!ids) {
            return "(none)";
        }
        std::string list;
        for (const auto& id : *ids) {
            list += (list.empty() ? "" : ",") + id;
        }
        return "[" + list + "]";
    }

    std::shared_ptr<CharacterItem> character;
    std::shared_ptr<AbilityItem> kick, slam, jab, spin;
    std::vector<std::string> sent;
    std::function<void(bool)> reply;
};

TEST_F(MovesEquip, TheListSentIsTheSlotsAfterTheChange) {
    // The slots are walked in order and gaps close up, so a lone kick in the second slot still
    // yields "[Kick,Slam]" once slam is added. The passive Spin shares its ID with one of the
    // character's active moves, which shows that a matching ID is not enough.
    const struct {
        std::vector<std::shared_ptr<AbilityItem>> slots;
        std::shared_ptr<AbilityItem> move;
        bool equip;
        const char* expected;
    } cases[] = {
        {{kick, nullptr, nullptr}, slam, true, "[Kick,Slam]"},
        {{nullptr, kick, nullptr}, slam, true, "[Kick,Slam]"},     // empty slots are left out
        {{kick, slam, nullptr}, kick, true, "[Kick,Slam]"},        // already in: as it is
        {{kick, slam, nullptr}, kick, false, "[Slam]"},
        {{kick, nullptr, nullptr}, kick, false, "[]"},
        {{kick, slam, jab}, spin, true, "(none)"},                 // every slot taken
        {{kick, nullptr, nullptr}, Move("Calm"), true, "(none)"},  // not one of its moves
        {{kick, nullptr, nullptr}, Move("Spin", true), true, "(none)"}, // a passive move
    };
    for (const auto& c : cases) {
        character->AbilitySet = c.slots;
        EXPECT_EQ(Listed(MoveEquipFlow::ActiveMovesAfter(*character, *c.move, c.equip)), c.expected)
            << c.move->AbilityID << (c.equip ? " in" : " out");
    }
}

TEST_F(MovesEquip, TheRequestNamesTheCharacterAndItsMovesInSlotOrder) {
    Session session;
    // The request is built but not sent. Slam is put before Kick, the reverse of the order used
    // elsewhere, so a list that got sorted on the way would show.
    auto op = Multiplayer::Multiplayer::WrestlerAssignActiveMoves(session, "C1", {"Slam", "Kick"}, nullptr);
    // A cast to a reference throws when the type is wrong, so a request of another kind fails the
    // test here.
    auto& post = dynamic_cast<OrvCore::RJServerOpPostJson&>(*op);
    EXPECT_NE(post.url().find("qf_superstars/superstar/assign_active_moves/"), std::string::npos);
    const auto& form = post.payload();
    EXPECT_EQ(form.at("character_id"), "C1");
    // The moves travel as a string that itself holds JSON. Parsing both sides compares the lists
    // and ignores spacing.
    EXPECT_EQ(Engine::Json::Parse(std::string(form.at("ability_ids").as_string())),
              Engine::Json::Parse(R"(["Slam","Kick"])"));
    // if_contains gives null for a missing key, so this asks that a signature is present without
    // checking its value.
    EXPECT_FALSE(form.if_contains("signature") == nullptr);
}

TEST_F(MovesEquip, AnEquipTileTapAsksTheServerAndChangesNothingItself) {
    auto* tile = Engine::GameObject::Create("Tile", root->transform())->AddComponent<MoveTileScript>();
    tile->CardType = MoveCardType::Equip;
    tile->Wrestler = character;
    // The tile carries no direction: slam is in no slot, so this tap means equip, while the later
    // tap on kick, which is in a slot, means take it out.
    tile->AItem = slam;
    MoveEquipFlow::OnEquipTileTapped(tile);
    EXPECT_EQ(sent, std::vector<std::string>{"C1 [Kick,Slam]"});
    EXPECT_EQ(character->AbilitySet, (std::vector<std::shared_ptr<AbilityItem>>{kick, nullptr, nullptr}));
    tile->AItem = kick;
    MoveEquipFlow::OnEquipTileTapped(tile);
    // Kick alone gives an empty list. The first request was never answered, so slam has not joined
    // the slots.
    EXPECT_EQ(sent.back(), "C1 []");
    // A tile of another kind asks nothing.
    tile->CardType = MoveCardType::DisplayOnly;
    MoveEquipFlow::OnEquipTileTapped(tile);
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(MovesEquip, ThePanelsEquipButtonClosesOnlyOnAnAcceptedReply) {
    using Panel = RosterSuperstarMoveUpgradeController;
    Panel::RegisterTemplate();
    MoveTileCell cell;
    cell.wrestler = character;
    cell.ability = slam;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The panel gets its character and move from this cell in the screen info, so it must be added
    // before the push.
    info->Add(Panel::infoMoveTile, cell);
    manager->QueuePush(Panel::kShortName, info);
    Settle();
    auto* panel = dynamic_cast<Panel*>(manager->TopScreen());
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->mEquiped);
    panel->OnClickEquip();
    EXPECT_EQ(sent, std::vector<std::string>{"C1 [Kick,Slam]"});
    // Calling an empty std::function throws, so the callback is checked before it is used.
    ASSERT_TRUE(reply);
    reply(false);
    Settle();
    EXPECT_EQ(manager->TopScreen(), panel) << "a refusal keeps the panel";
    // The button has to work again after a refusal, since the next click retries the same request.
    EXPECT_TRUE(panel->BtnEquip->interactable());
    EXPECT_EQ(character->AbilitySet, (std::vector<std::shared_ptr<AbilityItem>>{kick, nullptr, nullptr}));
    panel->OnClickEquip();
    ASSERT_EQ(sent.size(), 2u);
    // This is the second click's callback. It reports acceptance but carries no loadout, so the
    // slots are not part of what is checked from here on.
    reply(true);
    Settle();
    // Compares addresses only; the panel may be gone by now and must not be dereferenced.
    EXPECT_NE(manager->TopScreen(), panel);
}

} // namespace
