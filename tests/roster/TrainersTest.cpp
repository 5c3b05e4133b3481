// Trainer slots and their candidates: the pending contract break cost, one part per currency and
// each checked against its own balance; one trainer per slot among a superstar's slots; the lists a
// set sends; the nine buff filters; the candidate list's states and order; the share block window.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/MiscParams.h"
#include "characters/model/Trainer.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "roster/trainers/TrainerCandidates.h"
#include "roster/trainers/RosterSuperstarTrainersController.h"
#include "roster/trainers/TrainerShare.h"
#include "roster/trainers/TrainerSkillTile.h"
#include "roster/trainers/TrainerSlot.h"
#include "home/finditem/TrainersTokenTileController.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "engine/ui/Graphic.h"
#include "gear/economy/CurrencyDataManager.h"
#include "ui/screens/ScreenLayout.h"
#include "support/TableRows.h"

namespace {

using TableRows::Reload;
using TrainerSlot::CostPart;
using S = TrainerData::TrainerState;

// Every test starts from the same small tables, and the expected strings and sums below are worked
// out from these rows. The helpers build characters and slot lists directly, so no saved player is
// involved. The tables are shared instances: a test that needs other rows has to reload them, and
// the next SetUp puts these back.
class Trainers : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the override on the next line. The slot maximum is a static setting that
        // outlives the test, and reading it afterwards would make TearDown write 3 back instead of
        // the earlier value.
        slotsBefore = MiscParams::TrainerSlotsMax();
        MiscParams::SetTrainerSlotsMax(3);
        // Both currencies must be rows here, because a break cost in a currency without a row is
        // counted as SoftCurrency. H_1 below names such a currency on purpose, so adding a row for
        // it would change the expected parts of three cost cases.
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "HardCurrency"}, {"CurrencyID": "SoftCurrency"}])");
        Reload(TrainerBuffDescDataManager::Instance(), R"([{"ID": "Health_Perc", "Desc": "More health"}])");
        // The flag is false for E alone, which is how E_1 drops out of the candidate lists
        // although it is owned and has a trainer row.
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "A", "c7": "true"}, {"ID": "B", "c7": "true"},
                                                  {"ID": "C", "c7": "true"}, {"ID": "D", "c7": "true"},
                                                  {"ID": "E", "c7": "false"}, {"ID": "F", "c7": "true"},
                                                  {"ID": "G", "c7": "true"}, {"ID": "H", "c7": "true"}])");
        // The field a9 holds the break cost as currency and amount. The amounts are picked so that
        // a sum names its contributors: 30 + 50 = 80 is A with B, 30 + 40 is A with C, and 25 + 40
        // = 65 is H with C. Rows without a9 cost nothing to release.
        Reload(CharacterDataManager::Instance(), R"([
            {"ID": "A_1", "e8": "A", "a9": "HardCurrency:30"},
            {"ID": "B_1", "e8": "B", "a9": "HardCurrency:50"},
            {"ID": "C_1", "e8": "C", "a9": "SoftCurrency:40"},
            {"ID": "D_1", "e8": "D"},
            {"ID": "E_1", "e8": "E"},
            {"ID": "F_1", "e8": "F"},
            {"ID": "G_1", "e8": "G"},
            {"ID": "H_1", "e8": "H", "a9": "NoSuchCurrency:25"}])");
        // A gives health; B a start charge; C a taunt; D only from power 500; E's group cannot
        // train; F and G give health (F is not owned).
        Reload(TrainerDataManager::Instance(), R"([
            {"ID": "TA", "a": "A", "b": 0, "d": "User", "e": "Health_Perc", "g": 0.1},
            {"ID": "TB", "a": "B", "b": 0, "d": "User", "e": "Move_StartCharge_Abs", "f": "Red", "g": 2},
            {"ID": "TC", "a": "C", "b": 0, "d": "User", "e": "Taunt_Turns_Abs", "g": 1},
            {"ID": "TD", "a": "D", "b": 500, "d": "User", "e": "Health_Perc", "g": 0.1},
            {"ID": "TE", "a": "E", "b": 0, "d": "User", "e": "Health_Perc", "g": 0.1},
            {"ID": "TF", "a": "F", "b": 0, "d": "User", "e": "Health_Perc", "g": 0.1},
            {"ID": "TG", "a": "G", "b": 0, "d": "User", "e": "Health_Perc", "g": 0.1}])");
    }

    void TearDown() override { MiscParams::SetTrainerSlotsMax(slotsBefore); }

    // Builds a character from the smallest record that the tests need. Its Talent of 100 lies
    // below the 500 that D's trainer row asks for, so D_1 is no candidate at this power. An empty
    // trainee, the default, means that it trains nobody; otherwise the ID is that of the superstar
    // being trained.
    static std::shared_ptr<CharacterItem> Character(const char* id, const char* trainee = "") {
        auto c = CharacterItem::Create();
        Engine::Json::Object record;
        record["ID"] = id;
        record["Talent"] = 100;
        c->Populate(record, false, false);
        c->SetTraineeID(trainee);
        return c;
    }
    // The position in the list is the slot index, and an empty string leaves that slot null.
    // Assigning first drops whatever was there, so {"", "A_1", ""} gives three slots with only the
    // middle one filled.
    static void SetTrainers(CharacterItem& w, std::vector<std::string> ids) {
        w.Trainers.assign(ids.size(), nullptr);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (!ids[i].empty()) {
                w.Trainers[i] = std::make_shared<Trainer>(ids[i], 100, false, false);
            }
        }
    }
    // Writes each entry as ID, colon, state number and a trailing space, so one string checks
    // membership, order and state together. The expected strings hold the enum's numeric values,
    // and renumbering TrainerState would change them.
    static std::string Listed(const std::vector<std::shared_ptr<TrainerTileData>>& list) {
        std::string out;
        for (const auto& d : list) {
            out += d->wrestler->ID + ":" + std::to_string(static_cast<int>(d->state)) + " ";
        }
        return out;
    }

    Engine::Testing::World world;
    int slotsBefore = 0;
};

// The pending cost is the sum of up to two breaks: the committed trainer's, when another one
// replaces it, and the shown trainer's, when it has to leave a different superstar. A shown
// trainer that trains nobody, or already trains this superstar, adds nothing of its own.
TEST_F(Trainers, ThePendingCostKeepsEachCurrencyApartAndChecksItAlone) {
    const auto a = Character("A_1");
    const auto bTrainsOther = Character("B_1", "X_1");
    const auto bTrainsThis = Character("B_1", "T_1");
    const auto cTrainsOther = Character("C_1", "X_1");
    const auto free = Character("D_1", "X_1");
    const auto replacement = Character("F_1");
    const auto unknownCurrency = Character("H_1");
    const auto unknownTrainsOther = Character("H_1", "X_1");
    // The cases hold raw pointers, so the shared pointers above must stay in scope until the loop
    // is done.
    const struct {
        const char* name;
        const CharacterItem* committed;
        const CharacterItem* shown;
        std::vector<CostPart> parts;
        // The label is the plain total over all parts, whatever their currencies: 30 hard and 40
        // soft read as 70. With no parts it is the free text's key instead of a zero.
        const char* label;
    } cases[] = {
        {"nobody into an empty slot", nullptr, a.get(), {}, "!!FREE"},
        {"a trainer without a break cost", nullptr, free.get(), {}, "!!FREE"},
        {"replacing the committed one", a.get(), replacement.get(), {{"HardCurrency", 30}}, "30"},
        {"from another superstar, same currency", a.get(), bTrainsOther.get(), {{"HardCurrency", 80}}, "80"},
        {"from another slot of this superstar", a.get(), bTrainsThis.get(), {{"HardCurrency", 30}}, "30"},
        {"two currencies", a.get(), cTrainsOther.get(), {{"HardCurrency", 30}, {"SoftCurrency", 40}}, "70"},
        {"a currency that is no row is soft",
         unknownCurrency.get(),
         replacement.get(),
         {{"SoftCurrency", 25}},
         "25"},
        {"and adds to soft", unknownCurrency.get(), cTrainsOther.get(), {{"SoftCurrency", 65}}, "65"},
        {"from another superstar", nullptr, unknownTrainsOther.get(), {{"SoftCurrency", 25}}, "25"},
    };
    for (const auto& c : cases) {
        // T_1 is the superstar whose slot is being edited. B_1 training X_1 adds its 50 to A's 30,
        // while B_1 training T_1 merely moves between slots and leaves the cost at 30.
        const auto parts = TrainerSlot::PendingCost(c.committed, c.shown, "T_1");
        EXPECT_EQ(parts, c.parts) << c.name;
        EXPECT_EQ(TrainerSlot::SetCostLabel(parts), c.label) << c.name;
    }

    // 1000 hard and 39 soft: the 70 in total is within the hard balance, but the soft part is not.
    const auto parts = TrainerSlot::PendingCost(a.get(), cTrainsOther.get(), "T_1");
    // Gives the chosen amount for SoftCurrency and 1000 for anything else, so in the checks below
    // only the soft part can fall short.
    auto balance = [](int soft) {
        return [soft](const std::string& currency) { return currency == "SoftCurrency" ? soft : 1000; };
    };
    // The result is the whole part that cannot be paid, 40, and not the 1 that is missing. A
    // balance equal to the part is enough, as the next line shows with 40.
    EXPECT_EQ(TrainerSlot::Shortfall(parts, balance(39)), (CostPart{"SoftCurrency", 40}));
    EXPECT_EQ(TrainerSlot::Shortfall(parts, balance(40)), std::nullopt);
    EXPECT_EQ(TrainerSlot::CostText(parts, cTrainsOther.get()), "HardCurrency:30,SoftCurrency:40");
    // With nothing to pay the text still needs a currency, and it takes that of the character
    // passed in: hard for A_1, and soft for H_1, whose currency has no row.
    EXPECT_EQ(TrainerSlot::CostText({}, a.get()), "HardCurrency:0");
    EXPECT_EQ(TrainerSlot::CostText({}, unknownCurrency.get()), "SoftCurrency:0");
}

// A slot keeps two trainers: the committed one and the one shown while the player is still
// choosing. The call names the slot just changed by its index from 0, and the other slots are
// brought into line with it. The steps build on each other, so their order matters.
TEST_F(Trainers, ATrainerShowsInOneSlotAndTheEmptiedSlotGetsItsTrainerBack) {
    const auto one = Character("A_1");
    const auto two = Character("B_1");
    const auto other = Character("C_1");
    std::vector<TrainerSlot::View> slots(3);
    slots[0].committed = slots[0].shown = one;
    slots[0].state = TrainerSlot::State::Filled;
    // The locked slot has no trainer either. It is here to prove that tidying up the other slots
    // does not turn Locked into Empty.
    slots[2].locked = true;
    slots[2].state = TrainerSlot::State::Locked;

    // Slot 1's committed trainer chosen for slot 2 empties slot 1.
    slots[1].shown = one;
    TrainerSlot::PreventDuplicateTrainer(slots, 1);
    EXPECT_EQ(slots[0].shown, nullptr);
    EXPECT_EQ(slots[0].state, TrainerSlot::State::Empty);
    EXPECT_EQ(slots[2].state, TrainerSlot::State::Locked);

    // Another trainer for slot 2 gives slot 1 its trainer back.
    slots[1].shown = two;
    TrainerSlot::PreventDuplicateTrainer(slots, 1);
    EXPECT_EQ(slots[0].shown, one);
    EXPECT_EQ(slots[0].state, TrainerSlot::State::Filled);
    // Once its own trainer is back, the slot no longer refers to another slot; -1 stands for none.
    EXPECT_EQ(slots[0].otherOriginal, -1);

    // A pending choice taken by another slot goes back to the slot's committed trainer.
    slots[0].shown = other;
    // The clash here is over a pending choice and not over slot 1's committed trainer, so the slot
    // falls back to that trainer instead of going empty as in the first step.
    slots[1].shown = other;
    TrainerSlot::PreventDuplicateTrainer(slots, 1);
    EXPECT_EQ(slots[0].shown, one);
}

// A change names a superstar and carries its complete slot list, not only the slot that differs.
// The former trainee comes first, then the superstar that receives the trainer.
TEST_F(Trainers, ASetTakesTheTrainerOutOfItsOldSlot) {
    const auto superstar = Character("T_1");
    SetTrainers(*superstar, {"", "A_1", ""});
    const auto previous = Character("X_1");
    SetTrainers(*previous, {"", "", "B_1"});
    // Only X_1 can be looked up; any other ID gives null, as for a superstar the player does not
    // own.
    auto owned = [&](const std::string& id) { return id == "X_1" ? previous : nullptr; };

    // From another superstar: its slot emptied and this one filled, both sent.
    auto changes = TrainerSlot::SetChanges(*superstar, 0, *Character("B_1", "X_1"), owned);
    EXPECT_EQ(changes, (TrainerSlot::Changes{{"X_1", {"", "", ""}}, {"T_1", {"B_1", "A_1", ""}}}));
    // From another slot of this superstar.
    changes = TrainerSlot::SetChanges(*superstar, 0, *Character("A_1", "T_1"), owned);
    // A_1 leaves index 1 and lands in index 0 within a single entry. B_1 from the call before is
    // absent, which shows that building changes does not alter the superstar itself.
    EXPECT_EQ(changes, (TrainerSlot::Changes{{"T_1", {"A_1", "", ""}}}));
    // A trainee that does not hold it: only this superstar is sent.
    Engine::LogCapture log;
    // C_1 names X_1 as its trainee, but X_1's slots hold only B_1. There is no slot to empty, so
    // the mismatch is logged and the set still goes ahead for T_1.
    changes = TrainerSlot::SetChanges(*superstar, 2, *Character("C_1", "X_1"), owned);
    EXPECT_EQ(changes, (TrainerSlot::Changes{{"T_1", {"", "A_1", "C_1"}}}));
    EXPECT_TRUE(log.Contains("Failed to find trainer in previous trainee"));
    EXPECT_EQ(TrainerSlot::UnsetChanges(*superstar, 1), (TrainerSlot::Changes{{"T_1", {"", "", ""}}}));

    // The lock is looked at first: a locked slot stays Locked even when a trainer is given.
    EXPECT_EQ(TrainerSlot::StateOf(true, superstar.get()), TrainerSlot::State::Locked);
    EXPECT_EQ(TrainerSlot::StateOf(false, superstar.get()), TrainerSlot::State::Filled);
    EXPECT_EQ(TrainerSlot::StateOf(false, nullptr), TrainerSlot::State::Empty);
}

// Runs each buff through every filter value, so a buff that matches one filter too many fails just
// like one that misses its own.
TEST_F(Trainers, EachFilterMatchesItsBuffKinds) {
    using F = TrainerCandidates::FilterType;
    using E = BuffData::BuffEffectType;
    // The defaults describe a buff with no colour and no gem modifier. Several effects need one of
    // those to match anything, which the pairs in the table with and without a gem show.
    auto buff = [](E effect, bool debuff = false, GemType gem = GemType::None,
                   GemModifier mod = GemModifier::None) {
        BuffData b;
        b.Effect = effect;
        b.Type = debuff ? BuffData::BuffType::Debuff : BuffData::BuffType::Buff;
        b.Gem = gem;
        b.ModGemType = mod;
        return b;
    };
    // One effect can change sides with its other fields. MoveEffectImprove without a colour
    // matches nothing, as a red buff it is Move_Damage, and as a red debuff it is Gem_Defense.
    // GemEffectImprove counts for the Strike modifier and not for Immobile.
    const struct {
        BuffData buff;
        std::set<F> filters; // besides All
    } cases[] = {
        {buff(E::Generate), {F::Move_Generate}},
        {buff(E::Generate, true), {}},
        {buff(E::GemDestroy), {F::Move_Destroy}},
        {buff(E::MoveHealImprove), {F::Move_Damage}},
        {buff(E::MoveEffectImprove), {}},
        {buff(E::MoveEffectImprove, false, GemType::Red), {F::Move_Damage}},
        {buff(E::MoveEffectImprove, true, GemType::Red), {F::Gem_Defense}},
        {buff(E::StartCharge, false, GemType::Red), {F::Move_Charge}},
        {buff(E::StartCharge, true, GemType::Red), {}},
        {buff(E::GemEffectImprove, false, GemType::None, GemModifier::Strike), {F::Gem_Modifier}},
        {buff(E::GemEffectImprove, false, GemType::None, GemModifier::Immobile), {}},
        {buff(E::MoveStealGemImprove, true), {F::Gem_Modifier}},
        {buff(E::GemDamage, false, GemType::Blue), {F::Gem_Damage}},
        {buff(E::GemDamage, false, GemType::None, GemModifier::Multiplier), {F::Gem_Damage}},
        {buff(E::GemDamage), {}},
        {buff(E::GemDamage, true, GemType::Blue), {F::Gem_Defense}},
        {buff(E::GemDamageAndMoveEffectImprove, false, GemType::Red), {F::Move_Damage, F::Gem_Damage}},
        {buff(E::TauntTurns), {F::Move_StatusEffect}},
        {buff(E::DodgeBaseDmg, true), {F::Move_StatusEffect}},
        {buff(E::ProduceJob), {}},
        {buff(E::Health), {}},
    };
    for (const auto& c : cases) {
        // The loop runs up to and including Count, so the end marker is tried as a filter too and
        // must match no buff.
        for (int f = 0; f <= static_cast<int>(F::Count); ++f) {
            const F filter = static_cast<F>(f);
            const bool expected = filter == F::All || c.filters.contains(filter);
            EXPECT_EQ(TrainerCandidates::BuffMatchesFilter(c.buff, filter), expected)
                << "effect " << static_cast<int>(c.buff.Effect) << " filter " << f;
        }
    }
    EXPECT_EQ(TrainerCandidates::FilterLabelKey(F::Move_StatusEffect), "!!TRAINER_SORT_MOVE_STATUSEFFECT");
    EXPECT_EQ(TrainerCandidates::NextFilter(F::Gem_Damage), F::Move_StatusEffect);
    // The cycle wraps from the last real filter to All and does not stop on Count.
    EXPECT_EQ(TrainerCandidates::NextFilter(F::Move_StatusEffect), F::All);
}

// The list is sorted by state, lowest number first, except for groups the tutorial puts in front.
// Each step below changes the sources or the arguments of the one before, so lootOffers and
// lootIdByGroup stay set once given.
TEST_F(Trainers, TheCandidatesComeInTheirStateOrder) {
    const auto slotSuperstar = Character("A_1");
    // B trains someone else; C trains this superstar in another slot; D gives nothing at its
    // power; E's group cannot train; G would do nothing for the superstar.
    TrainerCandidates::Sources sources;
    // The slot's own superstar is among the owned on purpose: A has a trainer row, yet it must
    // never be offered to itself. B_1 has to stay first, as it is picked by index for the shown
    // trainer.
    sources.owned = {Character("B_1", "Q_1"), Character("C_1", "A_1"), Character("D_1"), Character("E_1"),
                     Character("G_1"),        slotSuperstar};
    sources.notOwned = {Character("F_1")};
    const auto shown = sources.owned[0];
    // Stands for the effect calculation: 0 for the listed IDs and 1 for the others. The inner
    // lambda takes its own copy of the set, because the argument is a temporary that is gone when
    // the list is built.
    auto effective = [](const std::set<std::string>& none) {
        return [none](const CharacterItem& candidate, const CharacterItem&) {
            return none.contains(candidate.ID) ? 0.0f : 1.0f;
        };
    };
    using F = TrainerCandidates::FilterType;

    // No slot trainer shown: B in training elsewhere, F not offered by loot and left out.
    auto list = TrainerCandidates::BuildList(sources, *slotSuperstar, nullptr, F::All, false, effective({"G_1"}));
    // G_1 stays in the list although it would do nothing; it only sorts behind B_1. Owned
    // candidates are kept in that case, unlike loot offers.
    EXPECT_EQ(Listed(list), "B_1:3 G_1:5 C_1:6 ");

    // The shown trainer leads as Current; F is offered by loot and would act.
    sources.lootOffers = {Character("F_1")};
    sources.lootIdByGroup = {{"F", "Gacha_F"}};
    list = TrainerCandidates::BuildList(sources, *slotSuperstar, shown.get(), F::All, false, effective({"G_1"}));
    EXPECT_EQ(Listed(list), "B_1:0 F_1:4 G_1:5 C_1:6 ");
    EXPECT_EQ(list[0]->target_ss, slotSuperstar);
    // The loot ID is found through the candidate's group, F, and not through its own ID, F_1.
    EXPECT_EQ(list[1]->LootID, "Gacha_F");
    EXPECT_TRUE(list[1]->bPreview);

    // Loot that would do nothing is left out; the filter keeps the shown trainer whatever it gives.
    list = TrainerCandidates::BuildList(sources, *slotSuperstar, shown.get(), F::Move_StatusEffect, false,
                                        effective({"F_1"}));
    // C_1's taunt passes this filter and G_1's health does not. B_1 gives a start charge and would
    // fail as well, but it is the shown trainer.
    EXPECT_EQ(Listed(list), "B_1:0 C_1:6 ");
    list = TrainerCandidates::BuildList(sources, *slotSuperstar, nullptr, F::Move_Charge, false, effective({}));
    // B_1 is now present by its own start charge, as no trainer is shown; hence state 3 and not 0.
    EXPECT_EQ(Listed(list), "B_1:3 ");

    // The tutorial's groups lead, the last named first.
    sources.tutorialGroups = {"C", "G"};
    list = TrainerCandidates::BuildList(sources, *slotSuperstar, shown.get(), F::All, false, effective({}));
    // The tutorial's groups stand even before the current trainer. They keep the state they would
    // have anyway: 1 for G_1, which now has an effect, and 6 for C_1.
    EXPECT_EQ(Listed(list), "G_1:1 C_1:6 B_1:0 F_1:4 ");
}

// Times are in seconds and the window is in minutes. The lower edge is exact: at 1799 seconds the
// share is blocked, at 1800 it is open.
TEST_F(Trainers, TheShareIsBlockedForTheWindowAfterEachShare) {
    const long long now = 1'000'000;
    const struct {
        long long sharedAgo; // seconds; -1 for never (0 stored)
        bool hasTrainer;
        bool blocked;
    } cases[] = {
        {10 * 60, true, true},       // 10 minutes of 30
        {30 * 60 - 1, true, true},   // a second short
        {30 * 60, true, false},      // the window has passed
        {-1, true, false},           // never shared, or cleared by a trainer change
        {-1, false, true},           // no trainer in any slot
    };
    for (const auto& c : cases) {
        // A stored 0 means never shared. It needs no special case while the clock is far past the
        // window, as 1,000,000 is against 1800.
        const long long shared = c.sharedAgo < 0 ? 0 : now - c.sharedAgo;
        EXPECT_EQ(TrainerShare::IsBlocked(now, shared, 30, c.hasTrainer), c.blocked) << c.sharedAgo;
    }
    // The refresh is due one second after the window, at 1801, so the check made then already
    // finds the share open.
    EXPECT_EQ(TrainerShare::RefreshSeconds(30), 30 * 60 + 1);
    // Each entry ends with a comma, the last one included.
    EXPECT_EQ(TrainerShare::BuildMessage({{"A_1", 120}, {"B_1", 300}}), "A_1:120,B_1:300,");
}

// The tile is filled from one tier: its power threshold and one line of text for each buff.
TEST_F(Trainers, ASkillTierTileShowsItsPowerAndEveryBuffOfTheTier) {
    // D_1 has power 100, yet the tier for 500 is returned: this list is for display and does not
    // leave out tiers out of reach.
    const auto tiers =
        TrainerDataManager::Instance().GetTrainerBuffList(Character("D_1").get(), TrainerData::TrainerType::User);
    ASSERT_EQ(tiers.size(), 1u);
    auto* go = Engine::GameObject::Create("SkillTile");
    auto* tile = go->AddComponent<TrainerSkillTileController>();
    // Both labels are wired by hand before Populate, since the tile is made here without its
    // template.
    tile->textTalentScore.Reset(ScreenLayout::Label(Engine::GameObject::Create("Talent", go->transform()), ""));
    tile->textDesc.Reset(ScreenLayout::Label(Engine::GameObject::Create("Desc", go->transform()), ""));
    // A copy, so the second buff added next does not end up in the shared table.
    TrainerBuffs tier = tiers[0];
    tier.Buffs.push_back(tier.Buffs.front());
    tile->Populate(&tier);
    EXPECT_EQ(tile->textTalentScore->text(), "500");
    EXPECT_EQ(tile->textDesc->text(), "More health\nMore health");
    tile->Populate(nullptr);
    EXPECT_EQ(tile->textTalentScore->text(), "500") << "no tier leaves the tile as it was";
    EXPECT_EQ(TrainerSkillCell(tier).GetPrefabName(), "frontEnd_ss_trainer_skill_tile");
}

// The redirect tile keeps what it leads to and takes the plate of its kind.
TEST_F(Trainers, ARedirectTileKeepsItsSourceAndPlate) {
    auto* go = Engine::GameObject::Create("TokenTile");
    auto* tile = go->AddComponent<TrainersTokenTileController>();
    tile->description.Reset(ScreenLayout::Label(Engine::GameObject::Create("Desc", go->transform()), ""));
    tile->BGPlate.Reset(ScreenLayout::Paint(Engine::GameObject::Create("Plate", go->transform()), Engine::Color::white()));
    // -1 marks an index or point count that has not been set, since 0 can be a real one.
    EXPECT_EQ(tile->fcQuestIndex, -1);
    EXPECT_EQ(tile->pvpFamePoint, -1);
    tile->OnClickGo(); // no source: nothing to jump to

    PVPMilestoneEntry milestone;
    milestone.FamePointRequired = 100;
    tile->PopulatePVP(&milestone);
    EXPECT_EQ(tile->pvpFamePoint, 100);
    EXPECT_EQ(tile->BGPlate->color(), tile->BGColorPVP);
    EXPECT_FALSE(tile->description->text().empty());

    PVPLeaderboardEntry entry;
    entry.LeaderboardID = "Board_1";
    // The overload is chosen by the pointer type: the same name takes a milestone or a leaderboard
    // entry and fills different fields.
    tile->PopulatePVP(&entry);
    EXPECT_EQ(tile->pvpLeaderboardID, "Board_1");

    // The tier comes in counted from 0 and is kept counted from 1, so 2 becomes 3, while the quest
    // index 4 is kept as given. Null data must not stop the plate and the indexes from being set.
    tile->PopulateFightCard(nullptr, nullptr, 2, 4);
    EXPECT_EQ(tile->fcTier, 3) << "the tier as the text counts it";
    EXPECT_EQ(tile->fcQuestIndex, 4);
    EXPECT_EQ(tile->BGPlate->color(), tile->BGColorFC);
    tile->PopulateTheRoadQuest(nullptr, 1);
    EXPECT_EQ(tile->BGPlate->color(), tile->BGColorRoad);
    tile->PopulateLTToursQuest(nullptr, 1);
    EXPECT_EQ(tile->BGPlate->color(), tile->BGColorLT);
    EXPECT_EQ(TrainersTokenTileController::GetDifficultyModeText(3), "");
}

// White is for a value equal to its base, green for above and red for below. A percent value is a
// fraction and is shown times 100, so 0.25 reads 25%, and decimals appear only when there are
// some: 15.5 but 14.
TEST_F(Trainers, AGemStatIsColouredAgainstItsBase) {
    using Tab = RosterSuperstarTrainersController;
    const struct {
        float value, base;
        bool percent;
        const char* text;
    } cases[] = {
        {14, 14, false, "<color=#FFFFFF>14</color>"},
        {15.5f, 14, false, "<color=#00FF00>15.5</color>"},
        {12, 14, false, "<color=#FF0000>12</color>"},
        {0.25f, 0, true, "<color=#00FF00>25%</color>"},
        {0, 0, true, "<color=#FFFFFF>0%</color>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tab::GemStatText(c.value, c.base, c.percent), c.text) << c.value << " against " << c.base;
    }
}

} // namespace
