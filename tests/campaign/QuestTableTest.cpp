// The quest and loadout tables: their per-difficulty index, the columns' readings, the slot rules,
// costs, waves and the opponents' power.
#include <gtest/gtest.h>

#include <memory>

#include "CampaignTesting.h"
#include "battle/abilities/AbilityItem.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tiles/CircuitTileCell.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/ReaderErrors.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/WeaponItem.h"
#include "session/PlayerInfoScript.h"
#include "ui/UIAssets.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/RewardManager.h"
#include "session/player/QFPVEProgressionData.h"
#include "tutorial/table/TutorialDataManager.h"

using CampaignTesting::Tables;
using CampaignTesting::TableTexts;

namespace {

// Shared rows for most of the tests below. L_A has a part without a level, L_B has one with a
// level and an "ai" of -1. Q1 has no opponents on normal, and Q2 names a missing loadout and an
// empty id. The quests are written out of order on purpose for the sorting check, so a new row
// here can shift counts, neighbours and talent ranges elsewhere.
TableTexts Campaign() {
    TableTexts t;
    t.loadouts[0] = R"([
        {"id": "L_A", "c": "Character_1", "lv": 0, "ai": 1, "glv": 1, "f": [0.5, 0.75, 2.0], "wid": "Part_1",
         "ab": [{"id": "Move_A", "lv": 2, "p": 3}, {"id": "Passive_A", "lv": 1, "p": 0}], "tid": "Character_2:55"},
        {"id": "L_B", "c": "Character_2", "lv": 4, "ai": -1, "glv": 5, "wid": "Part_1", "wlv": 2},
        {"id": "L_FTUE", "c": "Character_1"}])";
    // The same id with level 9 shows which difficulty's table answered. L_B is left out here, so
    // asking for it at difficulty 1 is a miss.
    t.loadouts[1] = R"([{"id": "L_A", "c": "Character_1", "lv": 9}])";
    t.groups = R"([{"id": "G", "l": ["L_A", "L_Missing", "L_B"]}])";
    // The two book leagues share a BookID, which lets Q4 find its previous quest in the other
    // league.
    t.leagues = R"([
        {"ID": "LG_Book1", "QuestLine": "Main", "BookID": "Book"},
        {"ID": "LG_Book2", "QuestLine": "main", "BookID": "Book"},
        {"ID": "LG_Card", "QuestLine": "FightCard", "IsFightCard": "true"}])";
    t.quests[0] = R"([
        {"QuestID": "Q3", "a0": "LG_Book1", "o": 3, "a2": "Single", "sta": "100,x,200, 300", "b": ["L_A", "L_B"]},
        {"QuestID": "Q1", "a0": "LG_Book1", "o": 1, "a2": "TagTeam", "trk": "BG_Hills", "g0": "BG_Nowhere"},
        {"QuestID": "Q2", "a0": "LG_Book1", "o": 2, "a2": "3", "b": ["L_Missing", "", "L_A"], "qte": -1},
        {"QuestID": "Q4", "a0": "LG_Book2", "o": 1, "a2": "x"},
        {"QuestID": "QCard", "a0": "LG_Card", "c11": 2, "c": ["RewardTable_1", "SoftCurrency:50", "Nope:1"]},
        {"QuestID": "QPlain", "a0": "LG_Book2", "o": 2, "c": ["RewardTable_1", "SoftCurrency:50"],
         "c10": "HardCurrency:5, 20", "c11": 1, "c12": "SoftCurrency:30,HardCurrency:1", "td": "HardCurrency:3"}])";
    t.quests[1] = R"([{"QuestID": "Q1", "a0": "LG_Book1", "o": 1, "a2": "Single", "b": ["L_A"]}])";
    return t;
}

} // namespace

TEST(QuestTable, TheTablesShareOneIndexByDifficultyAndBindTheirRowsToTheLeagues) {
    Tables tables(Campaign());
    QuestData* normal = Tables::Quest("Q1");
    QuestData* hard = Tables::Quest("Q1", 1);
    ASSERT_TRUE(normal && hard);
    EXPECT_NE(normal, hard);
    EXPECT_EQ(normal->Difficulty(), 0);
    EXPECT_EQ(hard->Difficulty(), 1);
    EXPECT_EQ(Tables::Quest("Q1", 2), nullptr) << "the hell table is empty";
    EXPECT_EQ(Tables::Quest("Q1", 3), nullptr) << "no table is registered there";
    // The count is of difficulties, not quests: the empty hell table has its entry as well, while
    // difficulty 3 has none.
    EXPECT_EQ(QuestDataManager::DataDict().size(), 3u);

    // Rows are sorted by league, order and id, and each league holds its quests per difficulty.
    std::vector<std::string> order;
    // The rows were written as Q3, Q1, Q2, Q4, QCard, QPlain. Sorting puts LG_Book1's quests in
    // the order 1, 2, 3, then Q4 and QPlain of LG_Book2, and LG_Card last.
    for (const QuestData* quest : QuestDataManager::Instance().GetDatabase()) {
        order.push_back(quest->ID());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4", "QPlain", "QCard"}));
    const LeagueData* book1 = Tables::League("LG_Book1");
    // There is a list for each of the three difficulties, even where the league has no quests, so
    // it can be indexed by difficulty. Quests joins them: 3 normal and 1 hard make 4.
    ASSERT_EQ(book1->QuestsWithDifficulty.size(), 3u);
    EXPECT_EQ(book1->QuestsWithDifficulty[0].size(), 3u);
    EXPECT_EQ(book1->QuestsWithDifficulty[1], (std::vector<QuestData*>{hard}));
    EXPECT_EQ(book1->Quests.size(), 4u);
    EXPECT_EQ(normal->League(), book1);

    // Numbering without a map template follows the list; the first chapter's previous quest is
    // the last of the chapter before it in the book.
    EXPECT_EQ(Tables::Quest("Q3")->GetNodeNumberInLeague(), 3);
    EXPECT_EQ(Tables::Quest("Q3")->GetPrevious(), Tables::Quest("Q2"));
    EXPECT_EQ(Tables::Quest("Q4")->GetPrevious(), Tables::Quest("Q3"));
    // Q1 opens the first league of its book, so there is nothing before it and the answer is null.
    EXPECT_EQ(normal->GetPrevious(), nullptr);

    EXPECT_EQ(QuestDataManager::Instance().GetLeagueNameByQuestID("Q404"), "");
    EXPECT_EQ(QuestDataManager::Instance().GetQuestNumberByQuestID("Q1"), "");
}

TEST(QuestTable, ColumnsReadAsTheRestOfTheGameReadsThem) {
    // Started before the tables load, so it holds what loading reports as well as what the first
    // reading of a column reports.
    Engine::LogCapture log;
    Tables tables(Campaign());
    // The column "a2" takes a name or a number: "TagTeam" is 5, "Single" is 1 and "3" is 3. A text
    // that is neither, like Q4's "x", reads 0, while QCard has no such column and reads -1, so
    // callers can tell a bad size from none.
    struct TeamSize {
        const char* quest;
        int size;
    } sizes[] = {{"Q1", 5}, {"Q3", 1}, {"Q2", 3}, {"Q4", 0}, {"QCard", -1}};
    for (const auto& c : sizes) {
        EXPECT_EQ(Tables::Quest(c.quest)->PlayerTeamSize(), c.size) << c.quest;
    }
    // The part "x" is dropped and reported, the others stay in their order, and the blank before
    // 300 does no harm. A reader that relies on three thresholds must still check the count.
    EXPECT_EQ(Tables::Quest("Q3")->StarRatingThresholds(), (std::vector<int>{100, 200, 300}));
    EXPECT_TRUE(log.Contains("DATA ERROR: quest 'Q3' has the star thresholds \"100,x,200, 300\""));
    EXPECT_TRUE(Tables::Quest("Q1")->StarRatingThresholds().empty());
    // The row says -1, which is no usable factor, so the time is left unscaled.
    EXPECT_EQ(Tables::Quest("Q2")->QteTimeMult(), 1.0f);
    // The currency is the part before the colon of "HardCurrency:3"; a row without the column
    // falls back to soft currency.
    EXPECT_EQ(Tables::Quest("QPlain")->TrackDropsCurrencyID(), "HardCurrency");
    EXPECT_EQ(Tables::Quest("Q1")->TrackDropsCurrencyID(), "SoftCurrency");
    // The player count is separate from the team size: Q1 reads 2 here and 5 above.
    EXPECT_EQ(Tables::Quest("Q1")->PlayerCount(), 2);

    // The track comes from the "trk" row; a missing match background falls back to the first row.
    EXPECT_EQ(Tables::Quest("Q1")->TrackName(), "!!TRACK_HILLS");
    EXPECT_EQ(Tables::Quest("Q1")->TrackDifficulty(), 3);
    // A quest without "trk" gets difficulty 1 and no prefab, so the prefab must be checked before
    // use.
    EXPECT_EQ(Tables::Quest("Q3")->TrackDifficulty(), 1);
    EXPECT_EQ(Tables::Quest("Q3")->TrackPrefab(), std::nullopt);
    EXPECT_EQ(Tables::Quest("Q1")->BattleBG()->ID(), "BG_Default");
    EXPECT_TRUE(
        log.Contains("DATA ERROR: quest battle background data is missing: BG_Nowhere. Using default."));

    // A fight-card quest leaves its reward tables to the fight card and loses its free plays.
    EXPECT_EQ(Tables::Quest("QCard")->FreePlays(), 0);
    EXPECT_TRUE(log.Contains("DATA ERROR: FreePlays on FightCard quest 'QCard' will be ignored."));
    ASSERT_NE(Tables::Quest("QCard")->GuaranteedDrops(), nullptr);
    // QCard lists three drops and keeps one: the reward table is left to the fight card and "Nope"
    // names no item.
    EXPECT_EQ(Tables::Quest("QCard")->GuaranteedDrops()->size(), 1u);
    EXPECT_EQ(Tables::Quest("QPlain")->GuaranteedDrops()->size(), 1u)
        << "a reward table is no item elsewhere";
    // Without the column the answer is a null pointer, not an empty list, so callers must check it
    // before asking for a size.
    EXPECT_EQ(Tables::Quest("Q1")->GuaranteedDrops(), nullptr);
    EXPECT_EQ(Tables::Quest("QPlain")->ItemRequirements()->size(), 2u);
    // Of the two costs in "SoftCurrency:30,HardCurrency:1", QuestCost answers the first one.
    EXPECT_EQ(Tables::Quest("QPlain")->QuestCost()->CurrencyID(), "SoftCurrency");
}

TEST(QuestTable, WavesHoldOneSlotPerLoadoutAndTheMatchTypeFollowsThem) {
    Tables tables(Campaign());
    const QuestData* noWaves = Tables::Quest("Q1");
    EXPECT_EQ(noWaves->Waves(), nullptr);
    // The match type shows the missing waves as 0, while the opponent count for the same quest
    // answers 5, the size of the player's team.
    EXPECT_EQ(noWaves->GetXvYMatchType(false).ToString(), "5v0");
    EXPECT_EQ(noWaves->GetOpponentCharacterCount(0), 5);

    const QuestData* gaps = Tables::Quest("Q2");
    // The tables are already loaded, so the message caught here is written while Waves() runs. The
    // capture has to start before that call.
    Engine::LogCapture log;
    ASSERT_NE(gaps->Waves(), nullptr);
    EXPECT_TRUE(log.Contains("DATA ERROR: quest 'Q2' names the loadout 'L_Missing'"));
    const WaveData& wave = gaps->Waves()->front();
    EXPECT_EQ(wave.LoadoutCount(), 2) << "an empty id makes no slot, a missing loadout an empty one";
    EXPECT_EQ(wave.Loadouts[0], nullptr);
    EXPECT_EQ(wave.Loadouts[1]->ID(), "L_A");
    // The empty slot counts as an opponent: one missing loadout and L_A make the 2 in "3v2".
    EXPECT_EQ(gaps->GetXvYMatchType(false).ToString(), "3v2");
    // The characters keep the places of the loadouts, with null for an empty slot, so a loop over
    // them must check each entry.
    EXPECT_EQ(gaps->CreateCharactersFromSetLoadouts().size(), 2u);
    EXPECT_EQ(gaps->CreateCharactersFromSetLoadouts()[0], nullptr);

    // The hard quest's opponents come from the hard loadout table.
    EXPECT_EQ(Tables::Quest("Q1", 1)->SetLoadout()->CharacterLevel(), 9);
    // Q3 includes L_B, whose "ai" is -1. Q2 has L_A with 1 and an empty slot, and the check must
    // pass over the empty slot without a fault.
    EXPECT_TRUE(Tables::Quest("Q3")->ContainsDumbAI());
    EXPECT_FALSE(gaps->ContainsDumbAI());
}

TEST(QuestTable, TheRecommendedTalentAnswersBothFormsFromOneComputation) {
    Tables tables(Campaign());
    const QuestData* quest = Tables::Quest("Q3");
    int sum = 0;
    int count = 0;
    // The expected total is added up from freshly made characters, apart from the method under
    // test. Both of Q3's loadouts exist, so no entry is null.
    for (const auto& character : quest->CreateCharactersFromSetLoadouts()) {
        sum += character->Talent;
        ++count;
    }
    // Stops the test before the division if no opponents were made.
    ASSERT_EQ(count, 2);
    // Asked for the average first, the total is still the total.
    EXPECT_EQ(quest->GetRecommendedTalentScore(true), sum / count);
    EXPECT_EQ(quest->GetRecommendedTalentScore(false), sum);
    EXPECT_EQ(quest->GetRecommendedTalentScore(true), sum / count);
    // Without opponents the average is 0; there must be no division by their count.
    EXPECT_EQ(Tables::Quest("Q1")->GetRecommendedTalentScore(true), 0);
}

// An opponent built from a loadout rates its own power: with a flat level range of 100 and 250 on
// the two rows, L_A's two moves at the least move range (1 each) and no gear or part rows, Q3's
// pair reads 102 + 250, not 0.
TEST(QuestTable, LoadoutOpponentsReportTheirPower) {
    Tables tables(Campaign());
    // The level ranges have to be loaded before the opponents are made, because their power is
    // read from these rows.
    CharacterDataManager::Instance().Load(std::string(R"([{"ID": "Character_1", "e2": "100", "e3": "100"},
                                                          {"ID": "Character_2", "e2": "250", "e3": "250"}])"));
    const QuestData* quest = Tables::Quest("Q3");
    const auto opponents = quest->CreateCharactersFromSetLoadouts();
    ASSERT_EQ(opponents.size(), 2u);
    ASSERT_TRUE(opponents[0] && opponents[1]);
    // 100 from the flat level range plus 1 for each of L_A's two moves.
    EXPECT_EQ(opponents[0]->Talent, 102);
    EXPECT_EQ(opponents[1]->Talent, 250);
    EXPECT_EQ(quest->GetRecommendedTalentScore(false), 352);
    // The manager is shared by the whole test program, so rows left loaded would change the power
    // that later tests see.
    CharacterDataManager::Instance().Unload();
}

// A book's recommended talent spans the lowest and the highest of its leagues' ranges at each
// difficulty; a difficulty no league of the book has quests at reads 0 to 0.
TEST(QuestTable, ABooksTalentRangeSpansItsLeaguesRanges) {
    Tables tables(Campaign());
    const LeagueData* book1 = Tables::League("LG_Book1");
    const LeagueData* book2 = Tables::League("LG_Book2");
    ASSERT_TRUE(book1 && book2);
    // Made from one league of the book, yet the ranges cover LG_Book2 as well. There is one entry
    // per difficulty in both lists.
    const CircuitTileInfo info(book1);
    ASSERT_EQ(info.talentMin.size(), 3u);
    // On normal the lowest is 0, because Q1 has no opponents, and the highest is Q3's total. Hard
    // has one quest, so both ends are its total. Hell has no quests at all.
    const struct {
        int difficulty;
        int min, max;
    } cases[] = {
        {0, 0, Tables::Quest("Q3")->GetRecommendedTalentScore(false)},
        {1, Tables::Quest("Q1", 1)->GetRecommendedTalentScore(false), Tables::Quest("Q1", 1)->GetRecommendedTalentScore(false)},
        {2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        EXPECT_EQ(info.talentMin[std::size_t(c.difficulty)], c.min);
        EXPECT_EQ(info.talentMax[std::size_t(c.difficulty)], c.max);
    }
}

TEST(QuestTable, SlotRequirementsFollowTheFirstPartOrTheSlotsGiven) {
    Tables tables(Campaign());
    // c5 is the rule text, a2 the team size, slots the requirement expected per place (no value
    // means anyone may stand there) and mismatch whether the sizes are reported. One group or
    // trainer fills the first place and leaves the rest open, a "Cat_" rule is repeated for every
    // place, "any" opens its place, and a list longer than the team is cut: three rules for a team
    // of 2 keep SS_A and SS_B.
    struct Case {
        const char* c5;
        const char* a2;
        std::vector<std::optional<std::string>> slots;
        bool mismatch;
    } cases[] = {
        {"SS_Group", "3", {"SS_Group", std::nullopt, std::nullopt}, true},
        {"Trainer:Coach", "2", {"Trainer:Coach", std::nullopt}, true},
        {"Cat_Speed", "3", {"Cat_Speed", "Cat_Speed", "Cat_Speed"}, true},
        {"any,SS_A", "2", {std::nullopt, "SS_A"}, false},
        {"SS_A,SS_B,SS_C", "2", {"SS_A", "SS_B"}, true},
    };
    for (const auto& c : cases) {
        // A new log and a new quest for each case, so that neither a message nor slots already
        // built carry over from the case before.
        Engine::LogCapture log;
        QuestData quest;
        quest.QuestID = "QS";
        quest.c5 = c.c5;
        quest.a2 = c.a2;
        ASSERT_NE(quest.QuestRequirements(), nullptr) << c.c5;
        EXPECT_EQ(*quest.QuestRequirements(), c.slots) << c.c5;
        // The report follows the number of parts, not the result: one category for a team of 3
        // fills every slot and is still reported, while "any,SS_A" for 2 is not.
        EXPECT_EQ(log.Contains("PlayerTeamSize and GroupRequirement do not match!"), c.mismatch) << c.c5;
    }
    QuestData split;
    split.c5 = "Cat_A, Cat_B";
    split.a2 = "2";
    // Asking for one slot does not build the slots; QuestRequirements() has to run first, as the
    // next lines show. Afterwards a place beyond the team also answers no value, so the two cases
    // look alike to a caller.
    EXPECT_EQ(split.GetQuestRequirements(0), std::nullopt) << "not built yet";
    split.QuestRequirements();
    EXPECT_EQ(split.GetQuestRequirements(1), (std::vector<std::string>{"Cat_B"}));
    EXPECT_EQ(split.GetQuestRequirements(2), std::nullopt);

    // Slot rules without a team size cannot make slots: they are reported and ignored.
    Engine::LogCapture log;
    QuestData noSize;
    noSize.QuestID = "QNoSize";
    noSize.c5 = "SS_A";
    EXPECT_EQ(noSize.QuestRequirements(), nullptr);
    EXPECT_TRUE(log.Contains("DATA ERROR: quest 'QNoSize' sets its slot requirements"));
    // With the rules ignored even an empty team may fight, so a missing team size opens the quest
    // instead of locking it.
    EXPECT_TRUE(noSize.CanFightThisMatch({}));

    // Each requirement takes a different character.
    QuestData pair;
    pair.c5 = "SS_A,SS_A";
    pair.a2 = "2";
    // The character row joins its group through the column "e8", so both tables are needed before
    // a character is populated below.
    SSGroupDataManager::Instance().Load(std::string(R"([{"ID": "SS_A"}])"));
    CharacterDataManager::Instance().Load(std::string(R"([{"ID": "SS_A_char", "e8": "SS_A"}])"));
    auto character = [](const std::string& group) {
        auto c = CharacterItem::Create();
        c->Populate(group + "_char", 0);
        return c;
    };
    // One SS_A character meets either rule alone but cannot stand in both places; a second one is
    // needed.
    EXPECT_FALSE(pair.CanFightThisMatch({character("SS_A")}));
    EXPECT_TRUE(pair.CanFightThisMatch({character("SS_A"), character("SS_A")}));
    CharacterDataManager::Instance().Unload();
    SSGroupDataManager::Instance().Unload();
}

TEST(QuestTable, EntryCostsListFirstTimeItemsAndCostsOnlyOnceFreePlaysAreUsed) {
    Tables tables(Campaign());
    Engine::Testing::World world;
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    QFPVEProgressionData& progress = holder->SaveData.PVEProgressionData;
    const QuestData* quest = Tables::Quest("QPlain");
    std::vector<std::string> currencies;
    std::vector<int> amounts;

    // Never played, with a free play left: the first-time items are listed, but nothing is due.
    EXPECT_FALSE(QuestDataManager::GetRequiredItems(quest, 0, currencies, amounts));
    EXPECT_EQ(currencies, (std::vector<std::string>{"HardCurrency", "SoftCurrency"}));
    // The first-time items are "HardCurrency:5, 20": the second part has no currency name and
    // counts as 20 soft currency.
    EXPECT_EQ(amounts, (std::vector<int>{5, 20}));

    // Recording the quest creates its entry in the progress. Without it GetQuestDictObject would
    // have no entry to answer, and the next line writes through that pointer.
    progress.AddQuestToCompList(0, quest, 0, -1);
    (*progress.GetQuestDictObject(0, quest))["free_plays"] = 1;
    // One used play reaches the quest's limit of 1, so the costs are now due. The two lists
    // already hold the first-time items and must be replaced: appending would leave four entries.
    EXPECT_TRUE(QuestDataManager::GetRequiredItems(quest, 0, currencies, amounts));
    EXPECT_EQ(currencies, (std::vector<std::string>{"SoftCurrency", "HardCurrency"}));
    EXPECT_EQ(amounts, (std::vector<int>{30, 1}));
}

namespace {
// Remembers each texture asked into an image.
class RecordingAssets : public UIAssets {
public:
    std::vector<std::string> loads;
    // Notes the path and does nothing else: no image is set and the callback is not called, so
    // code waiting for the texture would not go on.
    void LoadLooseTextureToImage(const std::string& path, Engine::Image*, const LoadTextureCallback&,
                                 const std::any&, bool) override {
        loads.push_back(path);
    }
};
} // namespace

// What a quest asks is written onto a price: the label and icon of the first currency, or one
// price per currency on a button; nothing while nothing is due.
TEST(QuestTable, TheRequiredItemsAreWrittenOntoAPriceOnlyWhenSomethingIsDue) {
    Tables tables(Campaign());
    Engine::Testing::World world;
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    QFPVEProgressionData& progress = holder->SaveData.PVEProgressionData;
    RecordingAssets assets;
    UIAssets::Install(&assets);
    // Clears the shared hooks when the test ends, also when an ASSERT leaves it early. It is
    // declared after the assets, so it is destroyed before them and UIAssets does not keep a
    // pointer to a dead object.
    struct Restore {
        ~Restore() {
            UIButtonArt::CurrencyBalance = nullptr;
            UIButtonArt::CurrencyIconTexture = nullptr;
            UIAssets::Install(nullptr);
        }
    } restore;
    // The balances are chosen to fall on both sides of the costs: 20 is less than the 30 soft
    // currency asked, and 7 is more than the 1 hard currency.
    UIButtonArt::CurrencyBalance = [](const std::string& id) { return id == "SoftCurrency" ? 20 : 7; };
    UIButtonArt::CurrencyIconTexture = [](const CurrencyData& row) { return "Icon_" + row.ID(); };
    const QuestData* quest = Tables::Quest("QPlain");
    auto* label = Engine::GameObject::Create("Price")->AddComponent<Engine::Text>();
    label->SetText("before");
    auto* icon = Engine::GameObject::Create("Icon")->AddComponent<Engine::Image>();
    auto* art = Engine::GameObject::Create("Art")->AddComponent<UIButtonArtSpawner>();

    // A free play left: nothing is due and nothing is written.
    EXPECT_FALSE(QuestDataManager::SetItemRequiredText(quest, 0, label, icon));
    // The button form goes through the same check as the label form, and it too must leave its
    // target alone.
    EXPECT_FALSE(QuestDataManager::SetItemRequiredText(quest, 0, art));
    EXPECT_EQ(label->text(), "before");
    EXPECT_TRUE(assets.loads.empty());
    EXPECT_TRUE(art->multiPriceTexts.empty());

    // Free plays used: 30 soft (20 owned, short: red) and 1 hard (7 owned: green).
    progress.AddQuestToCompList(0, quest, 0, -1);
    (*progress.GetQuestDictObject(0, quest))["free_plays"] = 1;
    EXPECT_TRUE(QuestDataManager::SetItemRequiredText(quest, 0, label, icon));
    EXPECT_EQ(label->text(), "<#fc5659>30");
    // The label and icon show the first currency alone, so one texture is asked for although two
    // currencies are due.
    EXPECT_EQ(assets.loads, std::vector<std::string>{"Icon_SoftCurrency"});
    EXPECT_TRUE(QuestDataManager::SetItemRequiredText(quest, 0, art));
    EXPECT_EQ(art->multiPriceTexts, (std::vector<std::string>{"<#fc5659>30", "<#1cc746>1"}));
    // The prices and the currency rows are parallel lists, so index 1 must be hard currency in
    // both.
    ASSERT_EQ(art->multiCurrencyData.size(), 2u);
    EXPECT_EQ(art->multiCurrencyData[1]->ID(), "HardCurrency");
}

TEST(QuestTable, TestQuestsAreMadeForAMatchTypeFromTheNormalLoadouts) {
    Tables tables(Campaign());
    // The type has a team of 2 against waves of 2 and 1. The id is built from that shape, and the
    // quest is registered under it, so it can be looked up like a row of the table.
    const std::string id = QuestDataManager::Instance().CreateTestData(XvYMatchType(2, {2, 1}));
    EXPECT_EQ(id, "RUNTIME_TEST_QUEST_DATA_2V2V1");
    const QuestData* made = QuestDataManager::Instance().GetData(id, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->LeagueID(), "PVE_Simple");
    EXPECT_EQ(made->GetXvYMatchType(false).ToString(), "2v2v1");
    // The three opponents have two usable loadouts to come from, as L_FTUE is left out.
    EXPECT_EQ(made->SetLoadouts()->at(1)->ID(), "L_B") << "the FTUE loadout is never drawn";
    EXPECT_EQ(made->BattleBG()->ID(), "BG_Default");
    // Q3 is a "Single" quest with two loadouts, so it is found for 1v2. No quest has the shape
    // 4v4, and the answer is then no value instead of some near match.
    EXPECT_EQ(QuestDataManager::Instance().FindQuestNameForSpecialMatchType(XvYMatchType(1, {2}), false),
              "Q3");
    EXPECT_EQ(QuestDataManager::Instance().FindQuestNameForSpecialMatchType(XvYMatchType(4, {4}), false),
              std::nullopt);
}

// A loadout's parts: a slot without a level stays empty, one with a level gets a fresh part of it.
TEST(QuestLoadouts, PartsOfALoadoutNeedTheirLevel) {
    Tables tables(Campaign());
    const QuestLoadoutData* a = QuestLoadoutDataManager::Instance().GetData("L_A");
    const QuestLoadoutData* b = QuestLoadoutDataManager::Instance().GetData("L_B");
    const auto character = CharacterItem::Create();
    // L_A names Part_1 but gives no "wlv". The slot is kept and holds null, so the set still lines
    // up with the loadout's columns.
    character->PopulateWeapons(*a);
    ASSERT_EQ(character->WeaponSet.size(), a->WeaponID().size());
    EXPECT_EQ(character->WeaponSet[0], nullptr);
    // The same character is filled a second time: the new loadout's parts take the place of the
    // empty slot left by the first.
    character->PopulateWeapons(*b);
    ASSERT_FALSE(character->WeaponSet.empty());
    ASSERT_NE(character->WeaponSet[0], nullptr);
    EXPECT_EQ(character->WeaponSet[0]->Level(), 2);
    EXPECT_FALSE(character->WeaponSet[0]->IsStockWeapon);
    character->SetCharacterLevel(1, 4);
    // The second number given to SetCharacterLevel is the AI level, not another character level.
    EXPECT_EQ(character->AILevel, 4);
}

TEST(QuestLoadouts, RowsReadTheirColumnsWithTheirFloors) {
    Tables tables(Campaign());
    const QuestLoadoutData* a = QuestLoadoutDataManager::Instance().GetData("L_A");
    const QuestLoadoutData* b = QuestLoadoutDataManager::Instance().GetData("L_B");
    // The row says level 0, and the reading raises it to 1.
    EXPECT_EQ(a->CharacterLevel(), 1);
    EXPECT_EQ(a->CharacterGearLevel(), 1);
    EXPECT_EQ(b->CharacterGearLevel(), 5);
    // The row gives three factors; the remaining stats up to the seventh read 1, which changes
    // nothing. An index past the seventh is a caller's fault and throws instead of answering 1.
    const float factors[] = {0.5f, 0.75f, 2.0f, 1, 1, 1, 1};
    for (int stat = 0; stat < 7; ++stat) {
        EXPECT_EQ(a->GetAIStatsFactor(stat), factors[stat]) << stat;
    }
    EXPECT_THROW(a->GetAIStatsFactor(7), std::out_of_range);
    // A part needs its level: the first loadout's part has none.
    EXPECT_EQ(a->WeaponID()[0], "Part_1");
    // A missing level reads 0 and still has its entry, so the levels can be read with the same
    // index as the parts.
    EXPECT_EQ(a->WeaponLevel()[0], 0);
    EXPECT_EQ(b->WeaponLevel()[0], 2);
    ASSERT_EQ(a->Trainers().size(), 1u);
    // The trainer text "Character_2:55" is split at the colon into the character and its talent.
    EXPECT_EQ(a->Trainers()[0].CharacterID(), "Character_2");
    EXPECT_EQ(a->Trainers()[0].talent(), 55);
    EXPECT_TRUE(b->Trainers().empty());

    ASSERT_EQ(a->Entries().size(), 2u);
    EXPECT_FALSE(a->Entries()[0].IsPassive());
    EXPECT_TRUE(a->Entries()[1].IsPassive());
    // The item takes its level from "lv" and its priority from "p".
    const auto item = a->Entries()[0].BuildAbilityItem();
    EXPECT_EQ(item->AbilityLevel(), 2);
    EXPECT_EQ(item->AbilityPriority, 3);

    // The group names three loadouts and answers two: a missing one is left out, unlike in a wave,
    // where it keeps an empty slot.
    const auto group = QuestLoadoutGroupDataManager::Instance().GetData("G")->GetLoadoutList();
    EXPECT_EQ(group, (std::vector<QuestLoadoutData*>{QuestLoadoutDataManager::Instance().GetData("L_A"),
                                                     QuestLoadoutDataManager::Instance().GetData("L_B")}));
    EXPECT_EQ(QuestLoadoutDataManager::GetDataWithDifficulty("L_A", 1)->CharacterLevel(), 9);
    // A loadout missing at a difficulty is not looked for in the normal table. The last argument
    // chooses the answer: true gives null, and without it the lookup throws.
    EXPECT_EQ(QuestLoadoutDataManager::GetDataWithDifficulty("L_B", 1, true), nullptr);
    EXPECT_THROW(QuestLoadoutDataManager::GetDataWithDifficulty("L_B", 1), OrvCore::ArgumentException);
}

TEST(QuestLoadouts, BadMovesAndTrainersAreReportedWithTheirRowWhenTheTableLoads) {
    TableTexts texts = Campaign();
    texts.loadouts[0] = R"([{"id": "L_Bad", "c": "Character_1", "tid": "Character_2:lots",
                             "ab": [{"id": "Move_Gone", "lv": 1}, {"id": "Move_A", "lv": 1}]},
                            {"id": "L_Plain", "c": "Character_1", "tid": "NoColon"}])";
    // The bad moves and trainers are reported during loading, so the capture must start before the
    // tables are made.
    Engine::LogCapture log;
    Tables tables(texts);
    const QuestLoadoutData* bad = QuestLoadoutDataManager::Instance().GetData("L_Bad");
    EXPECT_TRUE(log.Contains("DATA ERROR: loadout 'L_Bad'"));
    EXPECT_TRUE(log.Contains("names ability 'Move_Gone'"));
    EXPECT_TRUE(bad->Trainers().empty());
    // The unknown move keeps its entry, with no ability behind it, so Move_A stays at index 1.
    // Callers must expect null both from Ability() and from BuildAbilityItem().
    EXPECT_EQ(bad->Entries()[0].Ability(), nullptr);
    EXPECT_EQ(bad->Entries()[0].BuildAbilityItem(), nullptr);
    EXPECT_NE(bad->Entries()[1].Ability(), nullptr);
    EXPECT_TRUE(QuestLoadoutDataManager::Instance().GetData("L_Plain")->Trainers().empty());
    // A trainer text without a colon is taken as no trainer and passes silently, while
    // "Character_2:lots" has the right form with a bad number and is reported.
    EXPECT_FALSE(log.Contains("DATA ERROR: loadout 'L_Plain'"));
}

TEST(StarRequirement, TypesCountOverTheLeaguesStars) {
    // The stars are listed per quest, and needed is what is still lacking, not below 0. For
    // twoStars with amount 3 and stars 3, 2, 1, -1, two quests reach 2 stars, so 1 is missing. For
    // leagueStars with amount 5 and stars 3, 1, -1, the -1 takes nothing away: 5 - 4 = 1. An
    // unknown or empty type, or an amount of 0, makes the requirement invalid.
    struct Case {
        const char* type;
        int amount;
        std::vector<int> stars;
        int needed;
        bool valid;
    } cases[] = {
        {"twoStars", 3, {3, 2, 1, -1}, 1, true}, {"TwoStars", 2, {3, 2}, 0, true},
        {"leagueStars", 5, {3, 1, -1}, 1, true}, {"wins", 2, {0, 1, -1}, 1, true},
        {"threeStars", 1, {2}, 1, true},         {"", 3, {3}, 0, false},
        {"sevenStars", 1, {}, 0, false},         {"oneStars", 0, {}, 0, false},
    };
    for (const auto& c : cases) {
        QuestStarRequirement requirement(c.type, c.amount);
        EXPECT_EQ(requirement.IsValid(), c.valid) << c.type;
        // An invalid requirement has no defined count here, so only its validity is checked.
        if (c.valid) {
            EXPECT_EQ(requirement.GetRequirementsNeeded(c.stars), c.needed) << c.type;
        }
    }
}

TEST(QuestTable, RowsReadTheSameInAnyOrderAndTheFirstBadColumnIsTheListsFirst) {
    auto read = [](const char* text) {
        const Engine::Json::Value row = Engine::Json::Parse(text);
        auto quest = std::make_unique<QuestData>();
        FromJson(row.get_object(), *quest);
        return quest;
    };
    // All three rows must read alike. The second reverses the columns and adds names that differ
    // by case, length or a blank, which must not be taken for real columns. The third writes three
    // columns twice, and the later value must win: "LG" over "LX".
    const char* rows[] = {
        R"({"QuestID": "Q", "a0": "LG", "sta": "1,2", "b": ["L_A", "L_B"], "o": 4, "lg": "G"})",
        R"({"lg": "G", "o": 4, "b": ["L_A", "L_B"], "sta": "1,2", "a0": "LG", "QuestID": "Q",
            "A0": "no", "a00": "no", "questID": "no", "o ": 9, "": 1})",
        R"({"QuestID": "Q", "a0": "LX", "sta": "9", "b": [], "o": 4, "lg": "G", "a0": "LG", "sta": "1,2",
            "b": ["L_A", "L_B"]})",
    };
    for (const char* text : rows) {
        const auto quest = read(text);
        const QuestData& q = *quest;
        EXPECT_EQ(q.QuestID, "Q") << text;
        EXPECT_EQ(q.a0, "LG") << text;
        EXPECT_EQ(q.sta, "1,2") << text;
        EXPECT_EQ(q.b, (std::vector<std::string>{"L_A", "L_B"})) << text;
        EXPECT_EQ(q.SortOrder(), 4) << text;
        EXPECT_EQ(q.lg, "G") << text;
        EXPECT_EQ(q.trk, "") << text << ": a missing column keeps its default";
    }
    // "a0" comes before "o" among the columns, wherever the row writes them.
    for (const char* text : {R"({"o": "x", "a0": 5, "QuestID": "Q"})", R"({"a0": 5, "o": "x"})"}) {
        // In both rows "a0" is a number and "o" a text, so either could fail. The error has to
        // name "a0" whichever comes first in the text; otherwise the message for a bad row would
        // depend on how it was written.
        try {
            read(text);
            // Reached only when the bad row was read without an exception.
            ADD_FAILURE() << text << " is read";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find("member 'a0'"), std::string::npos) << error.what();
        }
    }
}

TEST(QuestTable, AFirstRunQuestsBundleIsItsXpDropsAndItsBlocksFixedRewards) {
    TableTexts t;
    // Inserted before the last character, which must be the closing bracket of the list, so that
    // the new parameter joins the rows already there.
    t.misc.insert(t.misc.size() - 1, R"(, {"Parameter": "TutorialBlocks", "Value": "Intro,Fight2,Fight3"})");
    t.currencies = R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "XP_Gantrek_1"},
                       {"CurrencyID": "SoftCurrency_Supply"}, {"CurrencyID": "SoftCurrency_Oil"}])";
    t.leagues = R"([{"ID": "LG_Book1", "QuestLine": "Main", "BookID": "Book"}])";
    t.quests[0] = R"([
        {"QuestID": "Q1", "a0": "LG_Book1", "o": 1, "b5": 25, "c": ["SoftCurrency:40"]},
        {"QuestID": "Q2", "a0": "LG_Book1", "o": 2, "b5": 30},
        {"QuestID": "Q3", "a0": "LG_Book1", "o": 3, "b5": 10},
        {"QuestID": "Q4", "a0": "LG_Book1", "o": 4}])";
    // Rows left by another test are dropped first, so the blocks below are the whole table.
    TutorialDataManager::Instance().Unload();
    // Each quest is tied to a block: Q1 to Fight2, Q2 to Fight3 and Q4 to Intro, all three named
    // in TutorialBlocks. Q3 belongs to Later, which is not named there and so lies outside the
    // first run.
    TutorialDataManager::Instance().Load(R"([{"State": "Intro", "Block": "Intro", "QuestID": "Q4"},
        {"State": "Fight2", "Block": "Fight2", "QuestID": "Q1"}, {"State": "Fight3", "Block": "Fight3", "QuestID": "Q2"},
        {"State": "Later", "Block": "Later", "QuestID": "Q3"}])");
    Tables tables(t);
    // Turns each entry into "id:amount", so that a failed comparison shows the rewards and their
    // order instead of pointers.
    auto items = [](const RewardManager::RewardList& list) {
        std::vector<std::string> out;
        for (const auto& entry : list) {
            out.push_back(entry->GetItemID() + ":" + std::to_string(entry->Amount));
        }
        return out;
    };
    // Kept for the comparison at the end: asking for a bundle must not make it the current one.
    const auto before = RewardManager::CurrentQuestRewards();

    const auto second = RewardManager::GetFTUEQuestRewards("Q1");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->XP, 25);
    EXPECT_EQ(items(second->GuaranteedRewards), std::vector<std::string>{"SoftCurrency:40"});
    // These amounts belong to the block Fight2, not to Q1's row, which gives just the 25 XP and
    // the 40 soft currency. Fight3 below differs in its supply amount, 70 against 50.
    EXPECT_EQ(items(second->BaseRewards),
              (std::vector<std::string>{"XP_Gantrek_1:2", "SoftCurrency_Supply:50", "SoftCurrency_Oil:5"}));
    EXPECT_EQ(items(second->LootBoxRewards),
              (std::vector<std::string>{"XP_Gantrek_1:4", "SoftCurrency_Supply:70", "SoftCurrency_Oil:10"}));

    const auto third = RewardManager::GetFTUEQuestRewards("Q2");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->XP, 30);
    EXPECT_EQ(items(third->BaseRewards),
              (std::vector<std::string>{"XP_Gantrek_1:2", "SoftCurrency_Supply:70", "SoftCurrency_Oil:5"}));

    // A first-run block of another name brings the quest's own XP and nothing fixed.
    const auto intro = RewardManager::GetFTUEQuestRewards("Q4");
    // There is still a bundle for Q4, with empty lists, so a caller cannot take its presence to
    // mean that there are fixed rewards.
    ASSERT_TRUE(intro);
    EXPECT_TRUE(intro->BaseRewards.empty());
    EXPECT_TRUE(intro->LootBoxRewards.empty());

    // A block outside the first run, or no quest at all: no bundle.
    EXPECT_FALSE(RewardManager::GetFTUEQuestRewards("Q3"));
    EXPECT_FALSE(RewardManager::GetFTUEQuestRewards("Q404"));
    EXPECT_EQ(RewardManager::CurrentQuestRewards(), before) << "the current bundle is not touched";
    TutorialDataManager::Instance().Unload();
}

// A reward that names nothing is answered with none, from both forms; a malformed amount is not
// an argument fault and reaches the caller.
TEST(QuestTable, ARewardEntryIsNoneOnlyForARewardThatNamesNothing) {
    TableTexts t;
    t.currencies = R"([{"CurrencyID": "SoftCurrency"}])";
    Tables tables(t);

    const auto made = QuestData::CreateRewardEntry("SoftCurrency:40");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Amount, 40);
    // Null is a normal answer here, so callers must check it before reading the amount.
    EXPECT_EQ(QuestData::CreateRewardEntry("NoSuchItem:3"), nullptr);
    EXPECT_EQ(QuestData::CreateRewardEntry("NoSuchItem", 3, 0, 0, PosterUsageType::None, 0, true), nullptr);
    // The item exists and its amount is no number, so the fault is not turned into null; a caller
    // reading table text has to be ready for the exception.
    EXPECT_THROW(QuestData::CreateRewardEntry("SoftCurrency:lots"), OrvCore::FormatException);
}

// A match type names its shape by team sizes; two types are equal only with the same waves in the
// same order.
TEST(XvYMatchTypeShape, ItFormatsComparesAndChecksItsWaves) {
    EXPECT_EQ(XvYMatchType::SINGLE().ToString(), "1v1");
    const XvYMatchType threes(3, {3, 2});
    EXPECT_EQ(threes.ToString(), "3v3v2");
    EXPECT_EQ(threes.getOpponentWaveSize(1), 2);
    // A wave the type does not have counts 0 opponents instead of being out of range.
    EXPECT_EQ(threes.getOpponentWaveSize(5), 0);
    EXPECT_TRUE(threes.isValid());
    // Three ways to be invalid: an empty wave after a good one, a team of nobody, and no waves at
    // all.
    for (const XvYMatchType& invalid : {XvYMatchType(3, {3, 0}), XvYMatchType(0, {1}), XvYMatchType(2, {})}) {
        EXPECT_FALSE(invalid.isValid()) << invalid.ToString();
    }
    // The first two waves agree, so comparing just the shared ones would wrongly call these equal.
    EXPECT_FALSE(threes == XvYMatchType(3, {3, 2, 1}));
    EXPECT_TRUE(threes != XvYMatchType(3, {2, 3}));
    EXPECT_TRUE(threes == XvYMatchType(3, {3, 2}));
    EXPECT_TRUE(XvYMatchType::SINGLE().EqualsWaveMatchup(1, 1, 0));
    // The last number is held against a second wave: 0 fits the 1v1 type, which has none, and 1
    // does not. For 3v3v2 the second wave is 2, so 1 fails there too.
    EXPECT_FALSE(XvYMatchType::SINGLE().EqualsWaveMatchup(1, 1, 1));
    EXPECT_FALSE(threes.EqualsWaveMatchup(3, 3, 1));
}
