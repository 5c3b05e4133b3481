// The trainers page against a stand-in for the server: a choice stays pending on its slot with the
// change's cost, a currency short of its own part sends nothing, the set sends the lists that take
// the trainer out of its old slot, and a refusal leaves the pending choice with the input free to
// try again; only an accepted set is told on the journey.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/MiscParams.h"
#include "crew/trainers/Trainer.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "menus/MenusFixture.h"
#include "roster/trainers/RosterSuperstarTrainerTileController.h"
#include "roster/trainers/RosterSuperstarTrainersController.h"
#include "session/player/QFPlayerData.h"

namespace {

using namespace MenusTest;
using Tab = RosterSuperstarTrainersController;
using Tile = RosterSuperstarTrainerTileController;

class TrainersTab : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        slotsBefore = MiscParams::TrainerSlotsMax();
        MiscParams::SetTrainerSlotsMax(3);
        Reload(TrainerBuffDescDataManager::Instance(), "[]");
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "T", "c7": "true"}, {"ID": "B", "c7": "true"},
                                                  {"ID": "X", "c7": "true"}])");
        Reload(CharacterDataManager::Instance(), R"([{"ID": "T_1", "e8": "T", "a9": "HardCurrency:30"},
            {"ID": "B_1", "e8": "B", "a9": "SoftCurrency:50"}, {"ID": "X_1", "e8": "X"}])");
        Reload(TrainerDataManager::Instance(),
               R"([{"ID": "TB", "a": "B", "b": 0, "d": "User", "e": "Health_Perc", "g": 0.1}])");
        // No warning asks in between.
        Player().DisableWarnings[static_cast<int>(DisableWarningType::SetTrainer)] = true;
        Player().DisableWarnings[static_cast<int>(DisableWarningType::SetNoBuffEffectTrainer)] = true;
        trainee = Owned("T_1");
        other = Owned("X_1");
        trainer = Owned("B_1");
        trainer->TraineeID = "X_1";
        other->Trainers = {nullptr, std::make_shared<Trainer>("B_1", 0, false, false), nullptr};
        trainee->Trainers.assign(3, nullptr);
        Tile::Send() = [this](const TrainerSlot::Changes& changes, std::function<void(bool)> done) {
            sent.push_back(changes);
            reply = std::move(done);
            return true;
        };
        journeyToken =
            Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { lines.push_back(line); });
        Tab::RegisterTemplate();
        tab = Engine::Instantiate(Engine::Resources::Load(Tab::kTemplatePath), root->transform())
                  ->GetComponent<Tab>();
        ASSERT_NE(tab, nullptr);
        tab->Setup();
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Tab::infoWrestler, trainee);
        tab->Populate(info);
        ASSERT_EQ(tab->trainerTiles.size(), 3u);
        tile = tab->trainerTiles[0].Get();
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        Tile::Send() = nullptr;
        MiscParams::SetTrainerSlotsMax(slotsBefore);
        TrainerDataManager::Instance().Unload();
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    std::shared_ptr<CharacterItem> Owned(const char* id) {
        auto c = CharacterItem::Create();
        Engine::Json::Object record;
        record["ID"] = id;
        c->Populate(record, true, false);
        player->SaveData.ResourceData.Characters.push_back(c);
        return c;
    }

    Tab* tab = nullptr;
    Tile* tile = nullptr;
    std::shared_ptr<CharacterItem> trainee, other, trainer;
    std::vector<TrainerSlot::Changes> sent;
    std::function<void(bool)> reply;
    std::vector<std::string> lines;
    Engine::SubscriptionToken journeyToken = 0;
    int slotsBefore = 0;
};

TEST_F(TrainersTab, APendingChoiceIsSentOnlyWhenItsCurrencyCoversItAndStaysAfterARefusal) {
    EXPECT_EQ(tile->state(), TrainerSlot::State::Empty);
    tile->OnTrainerSelected(trainer);
    EXPECT_EQ(tile->state(), TrainerSlot::State::Filled);
    EXPECT_TRUE(tile->IsUnset()) << "the set button of a pending choice";
    EXPECT_EQ(tile->setCostLabel->text(), "50") << "the trainer leaves another superstar";

    // Plenty of hard currency does not pay a soft-currency contract.
    SetBalance("HardCurrency", 1000);
    SetBalance("SoftCurrency", 49);
    tile->OnClickSet();
    EXPECT_TRUE(sent.empty());

    SetBalance("SoftCurrency", 50);
    tile->OnClickSet();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (TrainerSlot::Changes{{"X_1", {"", "", ""}}, {"T_1", {"B_1", "", ""}}}));
    tile->OnClickSet();
    EXPECT_EQ(sent.size(), 1u) << "one request at a time";

    // Refused: nothing changed, and the choice can be sent again.
    reply(false);
    EXPECT_TRUE(tile->IsUnset());
    EXPECT_EQ(tile->selectedTrainer(), trainer);
    EXPECT_TRUE(lines.empty() || lines.back().find("trainer set") == std::string::npos);
    tile->OnClickSet();
    ASSERT_EQ(sent.size(), 2u);
    reply(true);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "trainer set T_1 slot=0 B_1 cost=SoftCurrency:50");
}

TEST_F(TrainersTab, AReleaseIsPaidInTheTrainersOwnCurrencyAndToldOnlyWhenAccepted) {
    trainee->Trainers[0] = std::make_shared<Trainer>("B_1", 0, false, false);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Tab::infoWrestler, trainee);
    tab->wrestler = nullptr;
    tab->Populate(info);
    ASSERT_EQ(tile->state(), TrainerSlot::State::Filled);
    EXPECT_EQ(tile->unsetCostLabel->text(), "50");

    // 49 soft: the not-enough message, nothing sent.
    SetBalance("HardCurrency", 1000);
    SetBalance("SoftCurrency", 49);
    tile->OnClickUnset();
    EXPECT_TRUE(sent.empty());

    tile->ConfirmUnset();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (TrainerSlot::Changes{{"T_1", {"", "", ""}}}));
    reply(false);
    EXPECT_EQ(tile->state(), TrainerSlot::State::Filled) << "a refused release keeps the trainer";
    tile->ConfirmUnset();
    reply(true);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "trainer set T_1 slot=0 none cost=SoftCurrency:50");
    EXPECT_EQ(tile->state(), TrainerSlot::State::Empty);
}

TEST_F(TrainersTab, ATrainerChosenForAnotherSlotLeavesItsOldSlot) {
    trainee->Trainers[0] = std::make_shared<Trainer>("X_1", 0, false, false);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Tab::infoWrestler, trainee);
    tab->wrestler = nullptr;
    tab->Populate(info);
    Tile* second = tab->trainerTiles[1].Get();
    ASSERT_EQ(tile->state(), TrainerSlot::State::Filled);
    EXPECT_FALSE(tile->IsUnset()) << "the committed trainer shows the unset button";

    second->OnTrainerSelected(tile->selectedTrainer());
    EXPECT_EQ(tile->state(), TrainerSlot::State::Empty);
    second->OnTrainerSelected(trainer);
    EXPECT_EQ(tile->state(), TrainerSlot::State::Filled);
    ASSERT_TRUE(tile->selectedTrainer());
    EXPECT_EQ(tile->selectedTrainer()->ID, "X_1");
}

} // namespace
