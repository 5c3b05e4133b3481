// The trainers page against a stand-in for the server: a choice stays pending on its slot with the
// change's cost, a currency short of its own part sends nothing, the set sends the lists that take
// the trainer out of its old slot, and a refusal leaves the pending choice with the input free to
// try again; only an accepted set is told on the journey.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/model/Trainer.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "home/MenusFixture.h"
#include "roster/trainers/RosterSuperstarTrainerTileController.h"
#include "roster/trainers/RosterSuperstarTrainersController.h"
#include "roster/trainers/RosterSuperstarTrainersSelectController.h"
#include "roster/trainers/TrainersTabTiles.h"
#include "session/player/QFPlayerData.h"
#include "support/FakeAnalyticsHost.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"

namespace {

using namespace MenusTest;
using Tab = RosterSuperstarTrainersController;
using Tile = RosterSuperstarTrainerTileController;

// The starting world shared by the tests below: T_1 is shown with three empty slots, X_1 holds B_1
// in its middle slot, and B_1 costs 50 soft currency to break away. Requests to the server land in
// sent and wait there; a test plays the server by calling reply with true or false.
class TrainersTab : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // The slot maximum is static and outlives a test, so the old value is kept here and put
        // back in TearDown.
        slotsBefore = MiscParams::TrainerSlotsMax();
        MiscParams::SetTrainerSlotsMax(3);
        Reload(TrainerBuffDescDataManager::Instance(), "[]");
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "T", "c7": "true"}, {"ID": "B", "c7": "true"},
                                                  {"ID": "X", "c7": "true"}, {"ID": "R", "c7": "true"},
                                                  {"ID": "U", "c7": "true"}])");
        // The trainee's stats are 50 at every level; R trains every gem's damage up by 10 %.
        Reload(CharacterDataManager::Instance(), R"([{"ID": "T_1", "e8": "T", "a9": "HardCurrency:30",
                "b0": "50", "b1": "50", "b2": "50", "b3": "50", "b4": "50", "b5": "50", "b6": "50", "b7": "50",
                "b8": "50", "b9": "50", "b10": "50", "b11": "50", "b12": "50", "b13": "50"},
            {"ID": "B_1", "e8": "B", "a9": "SoftCurrency:50"}, {"ID": "X_1", "e8": "X"}, {"ID": "R_1", "e8": "R"},
            {"ID": "U_1", "e8": "U", "a9": "NoSuchCurrency:40"}])");
        // B raises health and R raises the damage of all gems, both by 0.1. With the trainee's
        // stats at 50, a pending R_1 therefore shows 50 * 1.1 = 55, the value the stat tests look
        // for.
        Reload(TrainerDataManager::Instance(),
               R"([{"ID": "TB", "a": "B", "b": 0, "d": "User", "e": "Health_Perc", "g": 0.1},
                   {"ID": "TR", "a": "R", "b": 0, "d": "User", "e": "Gem_All_Dmg_Perc", "g": 0.1}])");
        // No warning asks in between.
        Player().DisableWarnings[static_cast<int>(DisableWarningType::SetTrainer)] = true;
        Player().DisableWarnings[static_cast<int>(DisableWarningType::SetNoBuffEffectTrainer)] = true;
        trainee = Owned("T_1");
        other = Owned("X_1");
        trainer = Owned("B_1");
        // The link between trainer and trainee is stored on both sides: the trainer names its
        // trainee, and the trainee's list holds the trainer at its slot index. Both are written by
        // hand and have to agree, since the cost follows from the first and the list sent for X_1
        // from the second.
        trainer->SetTraineeID("X_1");
        other->Trainers = {nullptr, std::make_shared<Trainer>("B_1", 0, false, false), nullptr};
        trainee->Trainers.assign(3, nullptr);
        // The hook is static and the lambda captures this fixture, so TearDown has to clear it
        // before the fixture goes. The callback is stored instead of called, which leaves the
        // request open until the test answers it.
        Tile::Send() = [this](const TrainerSlot::Changes& changes, std::function<void(bool)> done) {
            sent.push_back(changes);
            reply = std::move(done);
            return true;
        };
        journeyToken =
            Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { lines.push_back(line); });
        // The template is registered first, because the next statement loads it by its path.
        Tab::RegisterTemplate();
        tab = Engine::Instantiate(Engine::Resources::Load(Tab::kTemplatePath), root->transform())
                  ->GetComponent<Tab>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null tab; TearDown still runs.
        ASSERT_NE(tab, nullptr);
        tab->Setup();
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Tab::infoWrestler, trainee);
        tab->Populate(info);
        ASSERT_EQ(tab->trainerTiles.size(), 3u);
        // Tests that populate the tab a second time keep using this pointer, so they rely on the
        // tab holding on to its tiles rather than building new ones.
        tile = tab->trainerTiles[0].Get();
    }
    void TearDown() override {
        // The subscriber writes into this fixture's lines, so it must be gone before the fixture
        // is destroyed.
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        Tile::Send() = nullptr;
        MiscParams::SetTrainerSlotsMax(slotsBefore);
        TrainerDataManager::Instance().Unload();
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    // Makes a superstar from a record with nothing but its ID and adds it to the player's roster,
    // where the page can look it up. Two calls with one ID give two separate entries, so a test
    // that compares pointers must keep the one it got.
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
    // One element per request. A request is an ordered list of superstar IDs, each with the full
    // list of its slots after the change, where an empty string is an empty slot.
    std::vector<TrainerSlot::Changes> sent;
    // Overwritten by the next request, so it answers the latest one only. It is empty until
    // something has been sent.
    std::function<void(bool)> reply;
    // Journey lines gathered since SetUp, in the order they were logged. Other parts of the page
    // may log too, so tests look at the last line or filter by prefix.
    std::vector<std::string> lines;
    Engine::SubscriptionToken journeyToken = 0;
    int slotsBefore = 0;
};

// Walks one slot from empty through pending, short of money, sent and refused to accepted. The
// balance is tried at 49 and at 50 against a cost of 50, so both sides of the limit are covered.
TEST_F(TrainersTab, APendingChoiceIsSentOnlyWhenItsCurrencyCoversItAndStaysAfterARefusal) {
    EXPECT_EQ(tile->state(), TrainerSlot::State::Empty);
    tile->OnTrainerSelected(trainer);
    EXPECT_EQ(tile->state(), TrainerSlot::State::Filled);
    // IsUnset is true for a choice that has not been committed yet, and false for a committed
    // trainer, whose tile offers the unset button instead.
    EXPECT_TRUE(tile->IsUnset()) << "the set button of a pending choice";
    EXPECT_EQ(tile->setCostLabel->text(), "50") << "the trainer leaves another superstar";

    // Plenty of hard currency does not pay a soft-currency contract.
    SetBalance("HardCurrency", 1000);
    SetBalance("SoftCurrency", 49);
    tile->OnClickSet();
    EXPECT_TRUE(sent.empty());

    // A balance equal to the cost is enough.
    SetBalance("SoftCurrency", 50);
    tile->OnClickSet();
    ASSERT_EQ(sent.size(), 1u);
    // X_1 comes first with B_1 taken out of its middle slot, then T_1 with B_1 in slot 0. The
    // comparison covers the order too, so swapping the two entries fails.
    EXPECT_EQ(sent[0], (TrainerSlot::Changes{{"X_1", {"", "", ""}}, {"T_1", {"B_1", "", ""}}}));
    // The first request has not been answered, so this click must not add another.
    tile->OnClickSet();
    EXPECT_EQ(sent.size(), 1u) << "one request at a time";

    // Refused: nothing changed, and the choice can be sent again.
    reply(false);
    EXPECT_TRUE(tile->IsUnset());
    EXPECT_EQ(tile->selectedTrainer(), trainer);
    // A refusal may leave no line at all or some unrelated last line; either is fine as long as it
    // does not report a set.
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
    // The tab already shows this trainee. Its wrestler is cleared so that the second Populate
    // starts with no superstar and reads the slot list written above.
    tab->wrestler = nullptr;
    tab->Populate(info);
    ASSERT_EQ(tile->state(), TrainerSlot::State::Filled);
    EXPECT_EQ(tile->unsetCostLabel->text(), "50");

    // 49 soft: the not-enough message, nothing sent.
    SetBalance("HardCurrency", 1000);
    SetBalance("SoftCurrency", 49);
    tile->OnClickUnset();
    EXPECT_TRUE(sent.empty());

    // The balance is still 49 here and the request goes out all the same: the check for enough
    // currency belongs to OnClickUnset, and ConfirmUnset is the step behind it.
    tile->ConfirmUnset();
    ASSERT_EQ(sent.size(), 1u);
    // A release touches only the trainee's own list, so there is one entry, with B_1 gone from
    // slot 0.
    EXPECT_EQ(sent[0], (TrainerSlot::Changes{{"T_1", {"", "", ""}}}));
    reply(false);
    EXPECT_EQ(tile->state(), TrainerSlot::State::Filled) << "a refused release keeps the trainer";
    // The refusal has closed the first request, so the same release can be sent again without
    // choosing anything anew.
    tile->ConfirmUnset();
    reply(true);
    ASSERT_FALSE(lines.empty());
    // An emptied slot is written as "none" where a set names the trainer; the cost is part of the
    // line in both cases.
    EXPECT_EQ(lines.back(), "trainer set T_1 slot=0 none cost=SoftCurrency:50");
    EXPECT_EQ(tile->state(), TrainerSlot::State::Empty);
}

// A break cost in a currency that is no currency row is still a cost: the set charges it in soft
// currency, as the release of the same trainer does, instead of showing the change as free.
TEST_F(TrainersTab, ABreakCostInAnUnknownCurrencyIsPaidInSoftCurrencyBySetAndReleaseAlike) {
    // U_1's contract is NoSuchCurrency:40. The amount has to survive while the currency falls back
    // to soft, so the label reads 40, a balance of 39 is refused and 40 is accepted.
    const auto unknown = Owned("U_1");
    unknown->SetTraineeID("X_1");
    other->Trainers[1] = std::make_shared<Trainer>("U_1", 0, false, false);
    tile->OnTrainerSelected(unknown);
    EXPECT_EQ(tile->setCostLabel->text(), "40");
    SetBalance("SoftCurrency", 39);
    tile->OnClickSet();
    EXPECT_TRUE(sent.empty()) << "39 soft does not cover it";
    SetBalance("SoftCurrency", 40);
    tile->OnClickSet();
    ASSERT_EQ(sent.size(), 1u);
    reply(true);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "trainer set T_1 slot=0 U_1 cost=SoftCurrency:40");

    // Committed, its release asks the same 40 soft.
    trainee->Trainers[0] = std::make_shared<Trainer>("U_1", 0, false, false);
    unknown->SetTraineeID("T_1");
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Tab::infoWrestler, trainee);
    tab->wrestler = nullptr;
    tab->Populate(info);
    ASSERT_EQ(tile->state(), TrainerSlot::State::Filled);
    EXPECT_EQ(tile->unsetCostLabel->text(), "40");
    tile->ConfirmUnset();
    ASSERT_EQ(sent.size(), 2u);
    reply(true);
    // The release of U_1 must report the same 40 in soft currency as its set did; a different
    // fallback in either path would show up here.
    EXPECT_EQ(lines.back(), "trainer set T_1 slot=0 none cost=SoftCurrency:40");
}

// A trainer can stand in one slot of the page at a time. Choosing slot 0's committed trainer for
// slot 1 empties slot 0, and choosing someone else for slot 1 gives slot 0 its committed trainer
// back, because nothing was sent in between.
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

// The tutorial's handles on the slots: slot i's empty-slot and set buttons, none past either end
// or where the slot has no tile.
TEST_F(TrainersTab, TheSlotButtonsAreFoundByIndexAndNoneOutsideTheSlots) {
    for (int i = 0; i < 3; ++i) {
        const Tile* slot = tab->trainerTiles[std::size_t(i)].Get();
        ASSERT_NE(tab->GetTrainerSlotEmptyButton(i), nullptr) << i;
        EXPECT_EQ(tab->GetTrainerSlotEmptyButton(i), slot->emptySlotButton->gameObject()) << i;
        EXPECT_EQ(tab->GetTrainerSlotSetButton(i), slot->setButton->gameObject()) << i;
        EXPECT_NE(tab->GetTrainerSlotSetButton(i), tab->GetTrainerSlotEmptyButton(i)) << i;
    }
    EXPECT_NE(tab->GetTrainerSlotSetButton(0), tab->GetTrainerSlotSetButton(1)) << "each slot its own tile";
    // One below the first index, one past the last of three slots, and one far beyond. The lookups
    // must check the range before they index the tiles.
    for (const int outside : {-1, 3, 16}) {
        EXPECT_EQ(tab->GetTrainerSlotEmptyButton(outside), nullptr) << outside;
        EXPECT_EQ(tab->GetTrainerSlotSetButton(outside), nullptr) << outside;
    }
    // The index is valid but the reference is empty, so a range check alone is not enough: the
    // lookup has to test the tile too.
    tab->trainerTiles[1].Reset(nullptr);
    EXPECT_EQ(tab->GetTrainerSlotEmptyButton(1), nullptr);
    EXPECT_EQ(tab->GetTrainerSlotSetButton(1), nullptr);
}

// A gem colour names one stat of a block; the pending trainers' gem damage buffs point at theirs,
// and without such a buff of one colour the defence power stat stands for them.
TEST_F(TrainersTab, TheStatOfAGemColourAndThePendingTrainersStats) {
    // Colours map to positions 1 to 6 in a block's texts, and position 0 belongs to no colour.
    // None, Loot and Rainbow are not a single colour, so they must give null instead of some
    // neighbouring text.
    const struct {
        GemType gem;
        int stat; // 0: none
    } cases[] = {{GemType::Black, 1}, {GemType::Red, 2},    {GemType::Blue, 3},
                 {GemType::Green, 4}, {GemType::Yellow, 5}, {GemType::Purple, 6},
                 {GemType::None, 0},  {GemType::Loot, 0},   {GemType::Rainbow, 0}};
    for (const auto& c : cases) {
        for (const Tab::GemStats* block : {&tab->offenseGems, &tab->defenseGems}) {
            Engine::GameObject* expected = c.stat ? block->texts[std::size_t(c.stat)]->gameObject() : nullptr;
            EXPECT_EQ(block->ByGemColor(c.gem), expected) << int(c.gem);
        }
    }
    // Position 2 of the defence block is the power stat, which is returned when no pending buff
    // points at a single colour.
    Engine::GameObject* defencePower = tab->defenseGems.texts[2]->gameObject();
    EXPECT_EQ(tab->GetTrainerBuffStatObjects(), std::vector<Engine::GameObject*>{defencePower})
        << "no trainer";
    // R's buff raises every colour's damage at once, so it names no single stat.
    tile->OnTrainerSelected(Owned("R_1"));
    // The result equals the one without a trainer: a pending buff on all gems adds no stat of its
    // own and does not suppress the fallback either.
    EXPECT_EQ(tab->GetTrainerBuffStatObjects(), std::vector<Engine::GameObject*>{defencePower});
    tab->defenseGems.texts[2].Reset(nullptr);
    EXPECT_TRUE(tab->GetTrainerBuffStatObjects().empty()) << "a missing text is skipped";
}

// After another slot's change went through, a choice still pending on this one is previewed in the
// stats as it is in the moves.
TEST_F(TrainersTab, AConfirmedChangeKeepsPreviewingAChoiceStillPending) {
    tile->OnTrainerSelected(Owned("R_1"));
    ASSERT_TRUE(tile->IsUnset());
    tab->OnTrainerSet();
    // The base 50 raised by R's 10 % gives 55, in the colour for an increase. A refresh that
    // looked only at committed trainers would show a plain 50, since R_1 is still pending.
    EXPECT_EQ(tab->offenseGems.texts[2]->text(), "<color=#00FF00>55</color>");
    // One animation per gem stat, because R changes all six.
    EXPECT_EQ(tab->GemStatAnimations.size(), 6u);
    EXPECT_EQ(tab->hub.Get(), nullptr) << "no hub is open here";
}

// The stat colours come from the tab's template colours, written as the stat texts' hex colour.
TEST_F(TrainersTab, TheStatTextsTakeTheTemplatesColours) {
    // Each channel is scaled to 255 and cut down, not rounded: 0.5 gives 127.5 and so 7F, which
    // makes the whole colour #FF7F00.
    tab->positiveGemStatColor = Engine::Color(1, 0.5f, 0);
    // Setup runs a second time so that the hex strings are derived from the colour just changed;
    // the fixture's own call came before the change.
    tab->Setup();
    EXPECT_EQ(tab->positiveGemStatColorHex, "#FF7F00");
    EXPECT_EQ(tab->baseGemStatColorHex, "#FFFFFF");
    const auto raised = Tab::GetBuffsForTrainers({Owned("R_1")});
    // The first argument holds the committed buffs, none here, and the second points to the buffs
    // with the pending choice included, or is null when nothing is pending. The difference between
    // the two is what gets coloured.
    tab->PopulateGems({}, &raised);
    EXPECT_EQ(tab->offenseGems.texts[2]->text(), "<color=#FF7F00>55</color>");
    // More gem damage does not alter defence, so its value stays at 0% in the base colour.
    EXPECT_EQ(tab->defenseGems.texts[2]->text(), "<color=#FFFFFF>0%</color>");
}

} // namespace

namespace {

using Anim = ::RosterSuperstarTrainersGemStatAnim;

// The stat changes a pending trainer would make: an animation over each changed stat that plays
// once the selection screen has gone, green and rising for an increase.
class RosterSuperstarTrainersGemStatAnim : public TrainersTab {
protected:
    // Picks out the lines of one kind, keeping their order, so that tests can count them without
    // being disturbed by other journey lines.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            if (line.starts_with(prefix)) {
                out.push_back(line);
            }
        }
        return out;
    }
};

// Follows the animations from creation to removal. They are built as soon as the trainer is
// chosen, hold still while the selection screen covers the page, play after it closes, and
// disappear with the next refresh of the stats.
TEST_F(RosterSuperstarTrainersGemStatAnim, APendingTrainerAnimatesEachStatItRaisesOnceTheSelectionHasGone) {
    EXPECT_TRUE(tab->GemStatAnimations.empty()) << "no trainer, no change";
    EXPECT_EQ(tab->offenseGems.texts[2]->text(), "<color=#FFFFFF>50</color>");
    // The stat's name stands beside its value as a caption of its own.
    const Engine::Transform* caption = tab->offenseGems.texts[2]->transform()->parent()->Find("Caption");
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(caption->gameObject()->GetComponent<Engine::TextLabel>(), nullptr);
    EXPECT_EQ(caption->gameObject()->GetComponent<Engine::TextLabel>()->text(), "PWR");
    // The selection screen is open while the choice is made: nothing plays yet.
    RosterSuperstarTrainersSelectController::RegisterTemplate();
    tile->OnClick();
    Settle();
    ASSERT_TRUE(dynamic_cast<RosterSuperstarTrainersSelectController*>(manager->TopScreen()));
    tile->OnTrainerSelected(Owned("R_1"));
    ASSERT_EQ(tab->GemStatAnimations.size(), 6u) << "every gem's damage goes up";
    // Longer than the 40 frames that are enough for playing further down, so the silence shows
    // that the animations are held back and not merely slow.
    Frames(60);
    EXPECT_TRUE(With("trainer stat anim ").empty()) << "waits while the selection is open";

    manager->TopScreen()->CloseScreen();
    Settle();
    Frames(40);
    const auto played = With("trainer stat anim ");
    ASSERT_EQ(played.size(), 6u);
    // Each stat is searched for by itself, so the order in which the six animations report does
    // not matter.
    for (const char* stat : {"ATK", "PWR", "AGI", "TEC", "RES", "CHT"}) {
        EXPECT_NE(std::find(played.begin(), played.end(), std::string("trainer stat anim up ") + stat + " 55"),
                  played.end())
            << stat;
    }
    // Anim is the page's component, named through the global scope because the fixture in this
    // namespace has the same name and would otherwise hide it.
    const Anim* power = nullptr;
    for (const auto& anim : tab->GemStatAnimations) {
        if (anim && anim->statName == "PWR") {
            power = anim.Get();
        }
    }
    ASSERT_NE(power, nullptr);
    EXPECT_TRUE(power->IsIncreased);
    EXPECT_TRUE(power->GlowImage->gameObject()->activeSelf()) << "an increase glows";
    EXPECT_EQ(power->val_NewValue->text(), "<color=#00FF00>55</color>");
    // Sharing the parent of the stat's text places the animation with that stat, not on the tab as
    // a whole.
    EXPECT_EQ(power->transform()->parent(), tab->offenseGems.texts[2]->transform()->parent())
        << "over the stat it changes";
    EXPECT_EQ(tab->offenseGems.texts[2]->text(), "<color=#00FF00>55</color>");
    EXPECT_TRUE(tab->offenseGems.up[2]->activeSelf());
    EXPECT_FALSE(tab->offenseGems.down[2]->activeSelf());

    // A new refresh removes the animations it replaces.
    tab->PopulateGems({}, nullptr);
    Frames(1);
    EXPECT_TRUE(tab->GemStatAnimations.empty());
}

TEST_F(RosterSuperstarTrainersGemStatAnim, ADecreaseShowsNoGlowAndPlaysItsOwnTween) {
    // R only raises stats, so a fall is built directly from the tab's animation template. No
    // selection screen is open in this test, and nothing holds the animation back.
    Engine::GameObject* go = Engine::Instantiate(tab->GemStatAnimationTemplate.Get(), root->transform());
    go->SetActive(true);
    auto* anim = go->GetComponent<Anim>();
    ASSERT_NE(anim, nullptr);
    anim->statName = "AGI";
    // The journey line uses this value without markup, while the label shows the coloured text
    // passed to Populate.
    anim->plainValue = "45";
    anim->Populate(99, "<color=#FF0000>45</color>", false); // an index past the sprites keeps the gem
    EXPECT_FALSE(anim->GlowImage->gameObject()->activeSelf());
    EXPECT_EQ(anim->val_NewValue->text(), "<color=#FF0000>45</color>");
    Frames(40);
    EXPECT_TRUE(anim->Played());
    EXPECT_EQ(With("trainer stat anim "), std::vector<std::string>{"trainer stat anim down AGI 45"});
}

TEST_F(RosterSuperstarTrainersGemStatAnim, EachStatHasItsGemSprite) {
    // Indexed by stat, with -1 for no sprite. The sprites are not in stat order: stat 2 uses
    // sprite 0 and stat 5 uses sprite 2, so a plain "stat minus one" would be wrong.
    const int expected[7] = {-1, 1, 0, 3, 4, 2, 5};
    for (int stat = 0; stat < 7; ++stat) {
        EXPECT_EQ(Tab::GemSpriteIndex(stat), expected[stat]) << stat;
    }
    // Just past the last stat, which must give -1 like stat 0 and not read beyond a table.
    EXPECT_EQ(Tab::GemSpriteIndex(7), -1);
}

// A move tile's marks follow the change its preview reports, and its change sign plays once the
// selection has gone: "+" for a rise, "-" for a fall, "+/-" for both.
TEST_F(RosterSuperstarTrainersGemStatAnim, AMoveTileMarksAndSignsFollowTheChange) {
    using State = TrainerMoveTileController::State;
    const struct {
        State state;
        bool up, down;
        const char* sign;
    } cases[] = {{State::UP, true, false, "+"},
                 {State::DOWN, false, true, "-"},
                 {State::BOTH, true, true, "+/-"},
                 {State::NO_CHANGE, false, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        // Lines from the previous state would otherwise count against the check that this tile
        // logs nothing.
        lines.clear();
        Engine::GameObject* go = Engine::Instantiate(tab->trainerMoveTilePrefab.Get(), root->transform());
        auto* tile = go->GetComponent<TrainerMoveTileController>();
        ASSERT_NE(tile, nullptr);
        tile->UpdateArrows(c.state);
        EXPECT_EQ(tile->goUp->activeSelf(), c.up);
        EXPECT_EQ(tile->goDown->activeSelf(), c.down);
        // Clears the marks set by the direct call above, so that the marks found after the
        // animation can only come from UpdateArrowAnimation.
        tile->UpdateArrows(State::NO_CHANGE);
        tile->UpdateArrowAnimation(c.state);
        go->SetActive(true);
        Frames(40);
        // Holds for NO_CHANGE as well: that animation counts as played, with an empty sign and no
        // marks.
        EXPECT_TRUE(tile->AnimationPlayed());
        EXPECT_EQ(tile->ChangeText->text(), c.sign);
        EXPECT_EQ(tile->goUp->activeSelf(), c.up);
        EXPECT_TRUE(With("trainer move arrow ").empty()) << "a tile without a move tells nothing";
        // Removed, with a frame to let it go, before the next state builds its own tile.
        Engine::Object::Destroy(go);
        Frames(1);
    }
}

// The trainers info popup is a framed popup titled for the trainers (nothing on the page opens it).
TEST_F(RosterSuperstarTrainersGemStatAnim, TheInfoPopupHasItsTitle) {
    RosterSuperstarTrainersInfoController::RegisterTemplate();
    manager->QueuePush(RosterSuperstarTrainersInfoController::kShortName);
    Settle();
    auto* popup = dynamic_cast<RosterSuperstarTrainersInfoController*>(manager->TopScreen());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleString, OrvCore::OrvLocalization::Get("!!TRAINER_INFO_SCREEN_TITLE"));
    EXPECT_TRUE(popup->portrait);
    // Must leave the popup opened above as the top screen; a second screen would take its place
    // there.
    tab->OnClickTrainersInfo();
    Settle();
    EXPECT_EQ(manager->TopScreen(), popup) << "the page's info button opens nothing more";
}

} // namespace

namespace {

// The analytics events of one kind since the manager came up: "<type> <trainee> <trainer>".
std::vector<std::string> TrainerEvents(const QFAnalyticsManager& analytics) {
    std::vector<std::string> out;
    for (const auto& event : analytics.TrackedEvents()) {
        if (event.name == "trainer") {
            // A missing parameter becomes "?", so an incomplete event shows up as a readable
            // mismatch in the comparison.
            out.push_back(event.parameters.TextOf("type").value_or("?") + " " +
                          event.parameters.TextOf("ss_id_receive").value_or("?") + " " +
                          event.parameters.TextOf("ss_id_assign").value_or("?"));
        }
    }
    return out;
}

OrvCore::AnalyticsCharacter Facts(const std::string& id) {
    OrvCore::AnalyticsCharacter c;
    c.id = id;
    c.name = id;
    return c;
}

} // namespace

// B_1 moves from X_1 to T_1 and pushes out R_1, so two superstars lose a trainer and one gains
// one: two removals and one assignment. No reply is given in this test, which ties the events to
// the sending.
TEST_F(TrainersTab, ASetTellsTheRemovalsThenTheAssignmentAsTheListsGoOut) {
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    host.owned = {Facts("T_1"), Facts("X_1"), Facts("B_1"), Facts("R_1")};
    Engine::GameObject* made = Engine::GameObject::Create("Analytics");
    auto* analytics = made->AddComponent<QFAnalyticsManager>();
    // The manager comes up over several steps, so the test waits, up to a limit, before it causes
    // any events.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // R_1 trains this superstar in slot 0; B_1, which trains X_1, replaces it.
    const auto committed = Owned("R_1");
    committed->SetTraineeID("T_1");
    trainee->Trainers[0] = std::make_shared<Trainer>("R_1", 0, true, false);
    // Only slot 0 changed, so its tile alone is read again from the trainee.
    tile->Populate(tab, 0);
    ASSERT_EQ(tile->selectedTrainer(), committed);
    tile->OnTrainerSelected(trainer);
    SetBalance("SoftCurrency", 100);
    tile->OnClickSet();
    ASSERT_EQ(sent.size(), 1u);
    // R_1 needs no entry of its own: it is simply no longer in T_1's list. Its removal is visible
    // only in the events below.
    EXPECT_EQ(sent[0], (TrainerSlot::Changes{{"X_1", {"", "", ""}}, {"T_1", {"B_1", "", ""}}}))
        << "the superstar that gives the trainer up goes first";
    EXPECT_EQ(TrainerEvents(*analytics),
              (std::vector<std::string>{"remove X_1 B_1", "remove T_1 R_1", "assign T_1 B_1"}))
        << "told as the request goes, before any reply";
    Engine::Object::Destroy(made);
}

TEST_F(TrainersTab, TheNoEffectWarningAsksOncePerAttemptUnlessSwitchedOff) {
    // A move damage trainer does nothing for a superstar without moves.
    Reload(TrainerDataManager::Instance(),
           R"([{"ID": "TB", "a": "B", "b": 0, "d": "User", "e": "Move_Dmg_Perc", "g": 0.1}])");
    // With no trainee to leave, B_1 has no contract to break. The set is then free, and no
    // currency message can get in the way of the warning.
    trainer->SetTraineeID("");
    other->Trainers.assign(3, nullptr);
    // Checks the premise of the test: only an effectiveness of zero brings up this warning.
    ASSERT_EQ(TrainerDataManager::Instance().GetBuffEffectiveness(trainer.get(), trainee.get()), 0.0f);
    // SetUp switched this warning off. The general set warning stays off, so this is the one
    // question that can appear.
    Player().DisableWarnings[static_cast<int>(DisableWarningType::SetNoBuffEffectTrainer)] = false;
    OrvCore::SimplePopupController* popups = OrvCore::SimplePopupController::Instance();
    tile->OnTrainerSelected(trainer);
    EXPECT_EQ(tile->setCostLabel->text(), OrvCore::OrvLocalization::Get("!!FREE"));

    // Gives the popup a few frames to appear and compares its title, so that a different popup
    // does not pass for the warning.
    auto warned = [&] {
        Frames(3);
        const OrvCore::PopupHandle shown = popups->currentPopupData();
        return shown && shown->Title == OrvCore::OrvLocalization::Get("!!TRAINER_WARNING_NOBUFF");
    };
    tile->OnClickSet();
    ASSERT_TRUE(warned());
    EXPECT_TRUE(sent.empty());
    popups->OnClickNo();
    Frames(3);
    EXPECT_TRUE(sent.empty()) << "a cancel sends nothing";

    tile->OnClickSet();
    ASSERT_TRUE(warned()) << "the next attempt asks again";
    popups->OnClickYes();
    Frames(3);
    ASSERT_EQ(sent.size(), 1u) << "continue sends without asking again";
    // The refusal ends the open request; without it the next click would be blocked as a second
    // request and would prove nothing about the warning.
    reply(false);

    Player().DisableWarnings[static_cast<int>(DisableWarningType::SetNoBuffEffectTrainer)] = true;
    tile->OnClickSet();
    EXPECT_EQ(sent.size(), 2u) << "switched off, nothing asks";
}

TEST_F(TrainersTab, ATapOnASlotAnswersByItsLook) {
    UIToolTipController* tips = PopupLayouts::BuildToolTip(root->transform());
    OrvCore::SimplePopupController* popups = OrvCore::SimplePopupController::Instance();

    // The look is forced directly, as the fixture allows three slots and none of them is locked.
    tile->SetState(TrainerSlot::State::Locked);
    tile->OnClick();
    EXPECT_TRUE(tips->IsActive());
    ASSERT_TRUE(tips->currentConfig);
    EXPECT_EQ(tips->currentConfig->tailDirection, UIToolTipController::TailDirection::Down);
    EXPECT_FLOAT_EQ(tips->currentConfig->timeout, 1.0f);
    EXPECT_EQ(tips->textOrigin, OrvCore::OrvLocalization::Get("!!TRAINERS_SLOT_REQUIREMENT"));
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), OrvCore::OrvSoundPlayer::kErrorClip);

    // A filled slot offers the replace menu; only its button opens the selection.
    tile->OnTrainerSelected(trainer);
    ASSERT_NE(tile->wrestlerTile(), nullptr);
    EXPECT_EQ(tile->wrestlerTile()->TileMode, WrestlerTileMode::TrainerBuild);
    EXPECT_EQ(tile->wrestlerTile()->Wrestler, trainer);
    tile->OnClick();
    Frames(3);
    ASSERT_TRUE(popups->NewContext_Root);
    std::vector<std::string> entries;
    for (auto* label :
         popups->NewContext_Root->gameObject()->GetComponentsInChildren<Engine::TextLabel>(false)) {
        entries.push_back(label->text());
    }
    // Exactly one entry, replace, is expected; the comparison fails on an extra entry as well as
    // on a missing one.
    EXPECT_EQ(entries, std::vector<std::string>{OrvCore::OrvLocalization::Get("!!BUTTON_REPLACE")});

    // Shown nothing, the portrait card goes.
    tile->OnTrainerSelected(nullptr);
    EXPECT_EQ(tile->wrestlerTile(), nullptr);
}

TEST_F(TrainersTab, TooLittleSoftCurrencyForASetShowsTheNotEnoughMessageAndSendsNothing) {
    OrvCore::SimplePopupController* popups = OrvCore::SimplePopupController::Instance();
    tile->OnTrainerSelected(trainer);
    SetBalance("SoftCurrency", 10);
    tile->OnClickSet();
    Frames(3);
    const OrvCore::PopupHandle shown = popups->currentPopupData();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Title, OrvCore::OrvLocalization::Get("!!TRAINERS_NOT_ENOUGH_TO_BREAKCONTRACT_TITLE"));
    // The colon and the blanks around 10 make sure the balance is matched as a number of its own
    // and not as digits inside another amount.
    EXPECT_NE(shown->Body.find(": 10 "), std::string::npos) << "the balance is told: " << shown->Body;
    EXPECT_TRUE(sent.empty());
}
