// The racer R of group G with a gear ladder: tier 1 asks for a helmet (held), gloves (crafted from
// bolts and Supply; bolts come from ore), boots (neither held nor craftable) and an item the
// currency table does not know; tier 2 has two slots; tier 3 is the top. The gear requests go to
// recorders that keep each reply for the test to give.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/data/MiscParams.h"
#include "engine/ui/Selectable.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "gear/gearslots/RecipeDataManager.h"
#include "roster/PartsFixture.h"
#include "roster/gear/GearLayouts.h"
#include "roster/gear/GearRead.h"
#include "roster/gear/RosterSuperstarGearController.h"
#include "ui/input/InputLock.h"

namespace RosterTest {

// Sets up a small gear world and a panel whose requests never leave the test. A test prepares the
// racer, calls ShowPanel and taps; the recorder behind Sender() writes a line to sent and keeps
// the completion in pending, and Answer delivers the reply. The sender, the tables and the slot
// count are shared beyond the fixture, so TearDown puts back or unloads what SetUp replaced.
class GearFixture : public PartsFixture {
protected:
    using Gear = RosterSuperstarGearController;

    void SetUp() override {
        // The base goes first because the racer used below is not created here.
        PartsFixture::SetUp();
        savedSlotCount = MiscParams::GantrekGearSlotCount();
        MiscParams::SetGantrekGearSlotCount(6);
        // A racer read from the server has a state per configured slot.
        racer->GearSlotState.assign(6, false);
        using TableRows::Reload;
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "SoftCurrency_Supply"},
                   {"CurrencyID": "SoftCurrency_Oil"}, {"CurrencyID": "HardCurrency"},
                   {"CurrencyID": "Gear_Helmet_1", "CurrencyCategory": "Materials"},
                   {"CurrencyID": "Gear_Gloves_1", "CurrencyCategory": "Materials"},
                   {"CurrencyID": "Gear_Boots_2", "CurrencyCategory": "Materials"},
                   {"CurrencyID": "Mat_Bolt", "CurrencyCategory": "Materials"},
                   {"CurrencyID": "Mat_Ore", "CurrencyCategory": "Materials"}])");
        // The rows stand in the order 3, 1, 2, so position in the table does not match the tier.
        // Tier 1 names items for four slots and tier 2 for two, while six are configured.
        Reload(CharacterGearDataManager::Instance(), R"([
            {"id": "G_3", "gid": "G", "t": 3},
            {"id": "G_1", "gid": "G", "t": 1, "c": "SoftCurrency:100", "pl": 10, "ps": 5,
             "s": [{"c": "Gear_Helmet_1:1"}, {"c": "Gear_Gloves_1:1"}, {"c": "Gear_Boots_2:1"},
                   {"c": "Gear_Nowhere:1"}]},
            {"id": "G_2", "gid": "G", "t": 2, "c": "SoftCurrency:0", "pl": 20, "ps": 5,
             "s": [{"c": "Gear_Helmet_1:1"}, {"c": "Gear_Helmet_1:1"}]}])");
        // The recipes chain: one pair of gloves takes 2 bolts and 50 Supply, and each bolt takes 3
        // ore, so starting without bolts it costs 6 ore. No recipe yields the boots.
        Reload(RecipeDataManager::Instance(), R"([
            {"ID": "Rec_Gloves", "out": "Gear_Gloves_1:1", "in": "Mat_Bolt:2,SoftCurrency_Supply:50"},
            {"ID": "Rec_Bolt", "out": "Mat_Bolt:1", "in": "Mat_Ore:3"}])");
        saved = Gear::Sender();
        // The completion is kept, not run, so a test can look at the panel while the request is
        // still open. There is one pending place for all four recorders: a later request replaces
        // an unanswered one.
        Gear::Sender().equip = [this](const std::string& id, int slot, Gear::Requests::Done done) {
            sent.push_back("equip " + id + " " + std::to_string(slot));
            pending = std::move(done);
            return true;
        };
        Gear::Sender().multiEquip = [this](const std::string& id, const std::vector<int>& slots,
                                           Gear::Requests::Done done) {
            // Slots are written in the order received: 0 and 1 for an id X give "multi X 0 1".
            std::string line = "multi " + id;
            for (int slot : slots) {
                line += " " + std::to_string(slot);
            }
            sent.push_back(line);
            pending = std::move(done);
            return true;
        };
        Gear::Sender().upgrade = [this](const std::string& id, Gear::Requests::Done done) {
            sent.push_back("upgrade " + id);
            pending = std::move(done);
            return true;
        };
        // A craft hands over two callbacks. Answer runs only the completion; a test that needs the
        // unblock check calls pendingUnblock itself.
        Gear::Sender().craft = [this](const std::string& recipe, Gear::Requests::Unblock unblock,
                                      Gear::Requests::Done done) {
            sent.push_back("craft " + recipe);
            pendingUnblock = std::move(unblock);
            pending = std::move(done);
            return true;
        };
        panel = Engine::GameObject::Create("GearFlyout")->AddComponent<Gear>();
        GearLayouts::FillPanel(*panel);
    }
    void TearDown() override {
        // The recorders capture this fixture, so they must not stay installed after it is gone.
        Gear::Sender() = saved;
        // A test may end with a request unanswered and input still locked; the lock would carry
        // over into the next test.
        InputLock::ForceUnlock();
        RecipeDataManager::Instance().Unload();
        CharacterGearDataManager::Instance().Unload();
        MiscParams::SetGantrekGearSlotCount(savedSlotCount);
        PartsFixture::TearDown();
    }

    void ShowPanel() {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Gear::infoCharacter, racer);
        panel->Populate(info);
    }
    // The index in the result is the slot index, since a missing view gives -1 instead of being
    // skipped.
    std::vector<int> States() const {
        std::vector<int> out;
        for (const auto& view : panel->GearSlotControllers()) {
            out.push_back(view ? GearRead::Value(view->State) : -1);
        }
        return out;
    }
    // Looks at the button's own flag only, so an inactive parent does not count as hidden.
    static bool Shown(const Engine::Ref<Engine::Button>& button) {
        return button && button->gameObject()->activeSelf();
    }
    // Gives the kept reply.
    void Answer(bool success, int code = 0) {
        ASSERT_TRUE(pending) << "no request waits for a reply";
        // The completion is moved out and pending cleared before the call, because it may send
        // another request. Clearing afterwards would throw away that new reply.
        auto done = std::move(pending);
        pending = nullptr;
        done(success, code);
    }

    int savedSlotCount = 0;
    Gear::Requests saved;
    Gear* panel = nullptr;
    std::vector<std::string> sent;
    Gear::Requests::Done pending;
    Gear::Requests::Unblock pendingUnblock;
};

} // namespace RosterTest
