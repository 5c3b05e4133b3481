// Marks of boosts already seen: which boost is new for which owned superstar group, how a sighting
// is recorded, and how the record lives through a restart and survives a damaged store.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Journey.h"
#include "roster/boosts/BoostsStackCountManager.h"
#include "session/economy/EconomyFixture.h"
#include "support/TableRows.h"

namespace {

// 2026-01-01 00:00:00 UTC.
constexpr std::uint32_t kStart = 1767225600;

// A manager is filled from the settings store and writes its record back there, so a second
// manager made by Fresh acts as a restart of the game. The player owns two racers of group A and
// one of group B, and none of C. Each boost row covers a different kind of target or source, and
// the tests pass lists of these rows as the boosts in force.
class BoostMarks : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        // The store outlives a manager, so a record left under this key would make boosts look
        // seen. It is removed before each test and again after it.
        Engine::SettingsStore::DeleteKey(BoostsStackCountManager::BOOSTS_STACK_KEY);
        TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([{"ID": "Era_1", "LinkCategory": "Era"}])");
        TableRows::Reload(WrestlerLinksDataManager::Instance(),
                          R"([{"ID": "L_A", "SS1": "A", "Link": "Era_1"}, {"ID": "L_B", "SS1": "B", "Link": "Era_1"}])");
        // Only Ace has a start time, and it equals kStart. Era reaches both A and B through the
        // two link rows, while Nobody targets C, of which no racer is owned.
        TableRows::Reload(BoostDataManager::Instance(), R"([
            {"ID": "Ace", "Type": "Automatic", "WrestlerGroupID": "A", "StartTime": "01/01/2026 00:00:00"},
            {"ID": "Always", "Type": "Automatic", "WrestlerGroupID": "A"},
            {"ID": "Held", "Type": "Item", "WrestlerGroupID": "A"},
            {"ID": "Era", "Type": "Automatic", "WrestlerGroupID": "Era_1"},
            {"ID": "Nobody", "Type": "Automatic", "WrestlerGroupID": "C"},
            {"ID": "Everyone", "Type": "OneTime", "WrestlerGroupID": "A", "EventAffected": "All"},
            {"ID": "Side", "Type": "Automatic", "WrestlerGroupID": "User"}])");
        Own("A_1", "A");
        Own("A_2", "A");
        Own("B_1", "B");
    }
    void TearDown() override {
        Engine::SettingsStore::DeleteKey(BoostsStackCountManager::BOOSTS_STACK_KEY);
        TableRows::Reload(WrestlerLinksDataManager::Instance(), "[]");
    }
    void Own(const char* id, const char* group) {
        auto racer = CharacterItem::Create();
        racer->ID = id;
        racer->SSGroupID = group;
        // Racers are appended, so the list keeps the order of the calls: index 0 is A_1 and index
        // 2 is B_1. Tests below pick racers by these positions.
        Res().Characters.push_back(racer);
    }
    BoostData* Row(const char* id) { return BoostDataManager::Instance().GetData(id, true); }
    std::vector<BoostData*> Rows(std::initializer_list<const char*> ids) {
        std::vector<BoostData*> out;
        for (const char* id : ids) {
            out.push_back(Row(id));
        }
        return out;
    }
    BoostsStackCountManager* Fresh() {
        auto* m = Engine::GameObject::Create("BoostMarks")->AddComponent<BoostsStackCountManager>();
        m->Load();
        return m;
    }
    std::string Stored() { return Engine::SettingsStore::GetString(BoostsStackCountManager::BOOSTS_STACK_KEY); }
};

} // namespace

TEST_F(BoostMarks, WhoABoostMarksDependsOnItsTargetAndSource) {
    const struct {
        const char* boost;
        std::vector<std::string> groups;
    } cases[] = {
        {"Ace", {"A"}},            // one superstar: the first owned of its group
        {"Era", {"A", "A", "B"}},  // an era: every owned superstar of its groups, in owned order
        {"Nobody", {}},            // no owned superstar of the group
        {"Everyone", {}},          // a one-time boost of every event takes no part
        {"Side", {}},              // a side, not superstars
    };
    for (const auto& c : cases) {
        std::vector<std::string> groups;
        // The result has one entry per racer and not per group, which is why Era gives A twice.
        // The repeat disappears later, as both racers lead to the same key, "Era:A".
        for (const CharacterItem* racer : BoostsStackCountManager::WrestlersOf(*Row(c.boost))) {
            groups.push_back(racer->SSGroupID);
        }
        EXPECT_EQ(groups, c.groups) << c.boost;
    }
    EXPECT_EQ(BoostsStackCountManager::GenerateBoostKey(*Row("Era"), *Res().Characters[2]), "Era:B");
}

TEST_F(BoostMarks, NewThenSeenThenDroppedAndARestartKeepsTheRecord) {
    BoostsStackCountManager* marks = Fresh();
    const auto active = Rows({"Ace", "Era", "Nobody", "Everyone"});
    EXPECT_TRUE(marks->HasNew(active)) << "nothing recorded yet";
    std::vector<std::string> lines;
    // The subscriber writes into the local list by reference, so it has to be removed at the end
    // of the test, before that list is gone.
    auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) { lines.push_back(line); });

    marks->Log(active, kStart + 10);
    EXPECT_FALSE(marks->HasNew(active));
    EXPECT_EQ(lines, (std::vector<std::string>{"boost new Ace A", "boost new Era A", "boost new Era B"}))
        << "two racers of one group give one mark";
    // The stored time is the one passed to Log: 1767225600 + 10. Nobody and Everyone were in the
    // list too but mark no racer, so they leave no entry.
    EXPECT_EQ(Stored(), R"({"Ace:A":1767225610,"Era:A":1767225610,"Era:B":1767225610})");

    lines.clear();
    // A second sighting is silent but still moves the times on, as the reload below finds kStart +
    // 20 in all three marks.
    marks->Log(active, kStart + 20);
    EXPECT_TRUE(lines.empty()) << "seen boosts are not announced again";

    // A restart reads the same marks back; the key is kept whole.
    BoostsStackCountManager* again = Fresh();
    EXPECT_EQ(again->seenBoosts, (std::vector<std::pair<std::string, std::uint32_t>>{
                                     {"Ace:A", kStart + 20}, {"Era:A", kStart + 20}, {"Era:B", kStart + 20}}));
    EXPECT_FALSE(again->HasNew(active));

    // A boost no longer in force loses its mark, and is new when it comes back.
    again->Log(Rows({"Era"}), kStart + 30);
    EXPECT_EQ(Stored(), R"({"Era:A":1767225630,"Era:B":1767225630})");
    EXPECT_TRUE(again->HasNew(Rows({"Ace"})));
    EXPECT_FALSE(again->HasNew(Rows({"Era"})));
    Engine::Journey::lineLogged().Unsubscribe(token);
}

TEST_F(BoostMarks, AnAutomaticBoostStartingAfterItsMarkIsNewAgain) {
    const CharacterItem& racer = *Res().Characters[0];
    const struct {
        const char* boost;
        std::uint32_t markedAt;
        bool isNew;
    } cases[] = {
        {"Ace", kStart - 1, true},     // seen before this run of the boost began
        {"Ace", kStart, false},        // seen as it began
        {"Ace", kStart + 99, false},
        {"Always", 0, false},          // no schedule: seen once is seen
        {"Held", 0, false},            // an item boost stays seen while it lasts
    };
    for (const auto& c : cases) {
        BoostsStackCountManager* marks = Fresh();
        // Each case loads what the last one stored, but Log drops the marks of boosts outside its
        // list, so only the mark under test remains. For Ace the mark is compared with the start:
        // one second earlier is new, the same second is seen. A mark of 0 on Always still counts
        // as a mark.
        marks->Log(Rows({c.boost}), c.markedAt);
        EXPECT_EQ(marks->IsNew(*Row(c.boost), racer), c.isNew) << c.boost << " marked at " << c.markedAt;
        EXPECT_EQ(marks->HasNew(Rows({c.boost})), c.isNew) << c.boost << " marked at " << c.markedAt;
    }
}

TEST_F(BoostMarks, StoredGarbageIsLoggedAndCostsOnlyWhatIsBad) {
    // Text that is not a JSON object loses the whole record, while a bad value inside an object
    // loses only its own entry. The times must fit 32 unsigned bits: 4294967295 is kept, and
    // 4294967296, -1, 1.5, null and text are refused.
    const struct {
        const char* stored;
        std::vector<std::pair<std::string, std::uint32_t>> kept;
    } cases[] = {
        {"not json", {}},
        {"[1,2]", {}},
        {"{", {}},
        {R"("Ace:A")", {}},
        {R"({"Ace:A": "soon", "Era:A": 5})", {{"Era:A", 5}}},
        {R"({"Ace:A": -1, "Era:A": 4294967295})", {{"Era:A", 4294967295u}}},
        {R"({"Ace:A": 4294967296, "Era:B": 1.5, "Era:A": null})", {}},
    };
    for (const auto& c : cases) {
        Engine::SettingsStore::SetString(BoostsStackCountManager::BOOSTS_STACK_KEY, c.stored);
        // The capture begins before the manager is made, because the complaint is logged while the
        // record loads.
        Engine::LogCapture log;
        BoostsStackCountManager* marks = Fresh();
        EXPECT_EQ(marks->seenBoosts, c.kept) << c.stored;
        EXPECT_TRUE(log.Contains("orv_boosts_stack")) << c.stored;
        EXPECT_TRUE(marks->HasNew(Rows({"Ace"}))) << c.stored;
        // In every case the mark of Ace is missing or was refused, so Ace is new until this call.
        // Only Ace is passed, so an Era mark that was kept goes as well and the record is the same
        // in all cases.
        marks->Log(Rows({"Ace"}), kStart);
        EXPECT_EQ(Stored(), R"({"Ace:A":1767225600})") << "a sighting writes a clean record over garbage";
    }
    Engine::SettingsStore::SetString(BoostsStackCountManager::BOOSTS_STACK_KEY, "");
    Engine::LogCapture quiet;
    EXPECT_TRUE(Fresh()->seenBoosts.empty());
    EXPECT_FALSE(quiet.Contains("orv_boosts_stack")) << "no record is no fault";
}
