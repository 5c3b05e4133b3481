// The feud hub and its tiles: the mode chosen for the feud's state, the token preselected, the
// top-factions rows, what a lineup tile's tap does, the pending team drawn slot by slot (from
// copies), Go and its refusals, the mode switch after a join and at the brawl, a covered hub
// closing what covers it when the feud moves on, and the brawl panel's Battle rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterModelHooks.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "core/RJUtilsClock.h"
#include "core/StackCountManager.h"
#include "core/data/Language.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextAssets.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionFeudChatController.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionsFeatureHooks.h"
#include "factions/PopupsTitled.h"
#include "factions/feud/FactionFeudBrawlTileScript.h"
#include "factions/feud/FactionFeudController.h"
#include "factions/feud/FactionFeudLayouts.h"
#include "factions/feud/FactionFeudLeaderboardDataManager.h"
#include "factions/feud/FactionFeudLiveFeedTileScript.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudMemberLineupTileScript.h"
#include "factions/feud/FactionFeudMemberTileScript.h"
#include "factions/feud/FactionFeudModalsScript.h"
#include "factions/feud/FactionFeudMultiplierDataManager.h"
#include "factions/feud/FactionFeudOpponentSelectionController.h"
#include "factions/feud/FactionFeudScoringDataManager.h"
#include "factions/feud/FactionFeudTokenBoostsDataManager.h"
#include "factions/feud/FactionFeudTrophyDataManager.h"
#include "factions/feud/WarGamesTileScript.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "navigation/loading/SlideShowController.h"
#include "roster/CharacterSelectController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "support/TableRows.h"
#include "support/TestDevserver.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using State = FactionFeudManager::State;
using Mode = FactionFeudController::DisplayMode;
using Hub = FactionFeudController;
using Tile = FactionFeudMemberLineupTileScript;

// Makes a racer without a character row: Form stays unset here, so callers that need stats, talent
// or boosts assign Form themselves. The HP goes in through StoreCurrentHPBase, the same base value
// the tests read back with CurrentHPBase. An hp of 0 stands for a knocked-out racer, which is how
// Member(id, 0) makes a member nobody can attack.
std::shared_ptr<CharacterItem> Racer(const std::string& id, int hp) {
    auto c = CharacterItem::Create();
    c->ID = id;
    c->StoreCurrentHPBase(hp);
    // A feud lineup's racers are marked for the feud: their HP decides who is out.
    c->InFactionFeud = true;
    return c;
}

// Makes a member with one lineup of one racer, every id derived from the one given: "u1" yields
// racer "C-u1", lineup "L-u1" and name "Nu1". The Claim calls and the expected strip texts spell
// these derived strings out, so changing a prefix here breaks them. The shared default talent of
// 1200 makes rows tie, and then the name decides their order.
FactionFeudMember Member(const std::string& id, int hp, int talent = 1200) {
    FactionFeudMember m;
    // Populate gets no source object, so it brings in the lineups and their ids; the identity,
    // name and talent the screens read are set by hand on the lines after it. The lineup list and
    // the id list run in parallel, one id for each lineup.
    m.Populate(nullptr, {FeudLineup{Racer("C-" + id, hp)}}, {"L-" + id});
    m.SetID(id);
    m.name = "N" + id;
    m.totalTalent = talent;
    return m;
}

// Whether a log line reads text (or starts with it).
bool LoggedLine(const Engine::LogCapture& log, std::string_view text, bool prefix = false) {
    // The prefix form serves lines that carry changing detail after a fixed start, such as "feud
    // hub page change PendingJoined -> BrawlingNoOpp"; the exact form would miss those. With no
    // lines captured the answer is false.
    return std::any_of(log.lines.begin(), log.lines.end(), [&](const Engine::LogCapture::Line& line) {
        return prefix ? line.message.starts_with(text) : line.message == text;
    });
}

// The game's English sheet while it lives, with one entry's text replaced when asked.
class EnglishSheet {
public:
    // Registers the settings and the sheet as text assets in place of the game's own loading,
    // after a reset that drops whatever language was in use. With a key, the text of that entry is
    // swapped before the sheet is registered, since the lookups afterwards read the registered
    // copy. Without a key the sheet goes in unchanged.
    explicit EnglishSheet(const std::string& key = {}, const std::string& text = {}) {
        Language::Reset();
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        // The path is relative, so the working directory has to be the one that holds data/. A
        // file that cannot be opened gives an empty string rather than an error, and the
        // expectation two lines down is what reports it.
        std::ifstream file("data/resources/Languages/EN_General.xml");
        std::string sheet((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(sheet.empty());
        if (!key.empty()) {
            const std::string entry = "<entry name=\"" + key + "\">";
            const auto at = sheet.find(entry);
            EXPECT_NE(at, std::string::npos) << key;
            if (at != std::string::npos) {
                // The search for the closing tag starts at the entry itself, so it finds this
                // entry's end and not an earlier one. The replaced span is what lies between the
                // tags: with the entry at 100, an opening tag of 30 characters and the closing tag
                // at 150, the 20 characters from 130 on give way to the new text.
                const auto end = sheet.find("</entry>", at);
                sheet.replace(at + entry.size(), end - at - entry.size(), text);
            }
        }
        Engine::TextAssets::Register("Languages/EN_General", sheet);
    }
    // Takes both assets out again before the reset, so that a language loaded later in the run
    // cannot come from this sheet.
    ~EnglishSheet() {
        Engine::TextAssets::Unregister("Languages/EN_General");
        Engine::TextAssets::Unregister("Languages/LocalizationSettings");
        Language::Reset();
    }
    // A copy would unregister the two assets when it went, while the first object still counted on
    // them; so the sheet has one owner for its whole life.
    EnglishSheet(const EnglishSheet&) = delete;
    EnglishSheet& operator=(const EnglishSheet&) = delete;
};

// The state alone does not choose the page. Searching and Brawling first give PendingJoined while
// the player's tile is not yet shown in the team, and their own pages once visuallyJoined is set;
// that detour is what lets the join animation run before the page changes. A brawl then splits on
// whether an opponent is selected, and an Inactive feud reaches Ended in the row where its end was
// checked.
TEST(FeudHubRules, TheModeFollowsTheStateAndWhetherThePlayerIsOnTheTeam) {
    const struct {
        State state;
        // The flags stand in the order WantedMode takes them. Four booleans in a row convert
        // silently if swapped, so a new row has to keep to this order.
        bool endChecked, visuallyJoined, oppSelected, joined;
        Mode wanted;
    } cases[] = {
        {State::Active, false, false, false, false, Mode::PendingUnjoined},
        {State::Upcoming, false, false, false, true, Mode::PendingJoined},
        {State::Inactive, false, false, false, false, Mode::PendingUnjoined},
        {State::Inactive, true, true, false, true, Mode::Ended},
        {State::Searching, false, true, false, false, Mode::PendingSearching},
        {State::Searching, false, false, false, false, Mode::PendingJoined},
        {State::Brawling, false, true, true, false, Mode::BrawlingClaimedOpp},
        {State::Brawling, false, true, false, false, Mode::BrawlingNoOpp},
        {State::Brawling, false, false, true, false, Mode::PendingJoined},
    };
    // Reading one row: Searching with all flags false gives PendingJoined, and the same state with
    // visuallyJoined true gives PendingSearching. On a failure the message prints the state as a
    // number and then the four flags as 0 or 1.
    for (const auto& c : cases) {
        EXPECT_EQ(Hub::WantedMode(c.state, c.endChecked, c.visuallyJoined, c.oppSelected, c.joined), c.wanted)
            << int(c.state) << " " << c.endChecked << c.visuallyJoined << c.oppSelected << c.joined;
    }
}

// ChooseToken gets the feud's tokens, the id stored from an earlier choice and the amounts owned,
// index for index, and answers with an index into the tokens. The stored id wins if the feud takes
// it, then the largest amount, and on equal amounts the lower index.
TEST(FeudHubRules, TheStoredTokenIsKeptOnlyWhenThisFeudTakesIt) {
    // The table is a shared instance, so it is loaded with just these three rows and emptied at
    // the end. The pointers fetched from it belong to its rows and must not be used after that
    // last reload.
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "TokA"}, {"CurrencyID": "TokB"}, {"CurrencyID": "TokC"}])");
    std::vector<CurrencyData*> tokens = {CurrencyDataManager::Instance().GetData("TokA", true),
                                         CurrencyDataManager::Instance().GetData("TokB", true),
                                         CurrencyDataManager::Instance().GetData("TokC", true)};
    ASSERT_TRUE(tokens[0] && tokens[1] && tokens[2]);
    // A stored token is kept even when the player owns none of it: TokC has 0 against 9 and 9, and
    // index 2 still comes back.
    EXPECT_EQ(Hub::ChooseToken(tokens, "TokC", {9, 9, 0}), 2);
    EXPECT_EQ(Hub::ChooseToken(tokens, "OldFeudToken", {1, 5, 5}), 1) << "the most owned, the first on a tie";
    // With nothing stored and nothing owned, every amount ties at 0 and the first token is taken,
    // so a feud with tokens still has one selected.
    EXPECT_EQ(Hub::ChooseToken(tokens, "", {0, 0, 0}), 0);
    EXPECT_EQ(Hub::ChooseToken({}, "TokA", {}), -1) << "a feud without tokens selects none";
    TableRows::Reload(CurrencyDataManager::Instance(), "[]");
}

// Ten factions score 1000, 990, 980 and so on down. F7 is the seventh, at 1000 - 6 * 10 = 940, so
// it stands outside the top three and takes the fourth row with its true rank "7.".
TEST(FeudHubRules, TheTopFactionsShowTheFactionsOwnRowInPlaceOfTheFourth) {
    std::vector<FactionFeudLeaderboardEntryData> board;
    for (int i = 0; i < 10; ++i) {
        board.emplace_back(Engine::Json::Parse(R"({"name": "F)" + std::to_string(i + 1) + R"(", "score": )" +
                                               std::to_string(1000 - i * 10) + "}")
                               .as_object());
    }
    // The own score passed here is 0, yet the row shows 940: for a faction that is on the board,
    // the board's entry supplies the score and the argument is left unused.
    auto rows = Hub::TopFactionRows(board, "F7", 0);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].name, "F3");
    EXPECT_EQ(rows[3].rank, "7.");
    EXPECT_EQ(rows[3].name, "F7");
    EXPECT_EQ(rows[3].score, 940);
    EXPECT_TRUE(rows[3].isMine);

    // Two entries remain and neither is the player's faction. The result is those two plus one
    // appended row with an empty rank, and this time the score comes from the argument, 55.
    board.erase(board.begin() + 2, board.end());
    rows = Hub::TopFactionRows(board, "Mine", 55);
    ASSERT_EQ(rows.size(), 3u) << "an unranked faction is appended";
    EXPECT_EQ(rows[2].rank, "");
    EXPECT_EQ(rows[2].score, 55);
    EXPECT_TRUE(rows[2].isMine);
    EXPECT_FALSE(rows[0].isMine);
    // An empty board gives no rows at all, not even the own faction's, so the box stays blank
    // until a board has come.
    EXPECT_TRUE(Hub::TopFactionRows({}, "Mine", 55).empty());
}

// The rule takes both teams and the player's id. The checks walk through one change at a time: a
// free rival, then claimed, then a second one knocked out, then a second one standing, then the
// player out, then no own team.
TEST(FeudHubRules, BattleNeedsARacerStandingAndAnUnclaimedRivalLineup) {
    FactionFeudMember::PlayerID() = "me";
    FactionFeudMatchup own, rival;
    own.members = {Member("me", 100)};
    // The second slot is empty on purpose. A team keeps its slots even when nobody has joined
    // them, so the rule has to step over a slot without a member.
    rival.members = {Member("r1", 100), std::nullopt};
    EXPECT_TRUE(FactionFeudBrawlTileScript::CanBattle(&own, &rival, "me"));
    // Claim takes the claimed lineup's id, the claiming member's id and the claiming member's
    // lineup id, in that order. All three are strings, so a swap compiles and simply leaves the
    // wanted lineup unclaimed.
    rival.members[0]->Claim("L-r1", "someone", "L-x");
    EXPECT_FALSE(FactionFeudBrawlTileScript::CanBattle(&own, &rival, "me")) << "every standing lineup is claimed";
    rival.members[1] = Member("r2", 0);
    EXPECT_FALSE(FactionFeudBrawlTileScript::CanBattle(&own, &rival, "me")) << "a knocked-out lineup is no target";
    rival.members[1] = Member("r3", 50);
    EXPECT_TRUE(FactionFeudBrawlTileScript::CanBattle(&own, &rival, "me"));
    own.members = {Member("me", 0)};
    EXPECT_FALSE(FactionFeudBrawlTileScript::CanBattle(&own, &rival, "me")) << "the player's racers are all out";
    EXPECT_FALSE(FactionFeudBrawlTileScript::CanBattle(nullptr, &rival, "me"));
    // PlayerID is static and outlives the test, so it is emptied for the tests that run next
    // without the fixture.
    FactionFeudMember::PlayerID().clear();
}

// NextPrev works on the slot numbers of rivals that can be attacked, in ascending order, and the
// current slot need not be among them. From slot 2 with {1, 3, 4}, going back lands on 1; from -1,
// going forward lands on 1; from 0, going back wraps to 4. This matters when the rival on show has
// just been claimed and dropped from the list.
TEST(FeudHubRules, OpponentSelectionStepsThroughAttackableRivalsAndWraps) {
    using Selection = FactionFeudOpponentSelectionController;
    const std::vector<int> slots = {1, 3, 4};
    const struct {
        int from;
        bool next;
        int to;
    } steps[] = {{3, true, 4}, {4, true, 1}, {1, false, 4}, {-1, true, 1}, {0, false, 4}, {2, false, 1}};
    for (const auto& s : steps) {
        EXPECT_EQ(Selection::NextPrev(slots, s.from, s.next), s.to) << s.from << " " << s.next;
    }
    EXPECT_EQ(Selection::NextPrev({2}, 2, true), 2) << "one rival: the card stays";
    // With nobody left to attack the answer is -1, which callers have to test for before using it
    // as a slot.
    EXPECT_EQ(Selection::NextPrev({}, 0, true), -1);

    // Availability is judged lineup by lineup: this member has two, and claiming one leaves the
    // other open to attack. The member drops out once the second is claimed as well.
    FactionFeudMember twoLineups;
    twoLineups.Populate(nullptr, {FeudLineup{Racer("a", 10)}, FeudLineup{Racer("b", 10)}}, {"La", "Lb"});
    twoLineups.name = "Two";
    twoLineups.Claim("La", "x", "Lx");
    EXPECT_TRUE(Selection::IsAvailable(twoLineups)) << "one lineup is still free";
    twoLineups.Claim("Lb", "y", "Ly");
    EXPECT_FALSE(Selection::IsAvailable(twoLineups));
    FactionFeudMember out = Member("o", 0);
    EXPECT_FALSE(Selection::IsAvailable(out)) << "all racers injured";
    // A member without a name is left out even though the racer stands, and so is an empty slot.
    // The selection screen relies on this when it looks for the next card.
    FactionFeudMember nameless = Member("n", 10);
    nameless.name.clear();
    EXPECT_FALSE(Selection::IsAvailable(nameless));
    EXPECT_FALSE(Selection::IsAvailable(std::nullopt));
}

// The row is filled with the number 999 beside the member, and the score label still reads 77, the
// member's own war score.
TEST(FeudHubRules, AMemberRowShowsTheMembersOwnScoreAndCountsFromOne) {
    Engine::Testing::World world;
    auto* tile = Engine::GameObject::Create("MemberTile")->AddComponent<FactionFeudMemberTileScript>();
    auto label = [](const char* name) {
        // Each label gets a game object of its own, and the Text component is handed over as a
        // TextLabel, the type the tile's fields hold.
        return Engine::Ref<Engine::TextLabel>(Engine::GameObject::Create(name)->AddComponent<Engine::Text>());
    };
    tile->Val_ListNum = label("num");
    tile->Val_WarScore = label("score");
    tile->Val_Superstars = label("stars");
    FactionFeudMember m;
    CharacterData row;
    // One racer stands, one is at 0 HP and the third place is null. The count reads "1 / 2": the
    // null place is left out of the total as well as of those standing.
    FeudLineup lineup{Racer("a", 10), Racer("b", 0), nullptr};
    lineup[0]->Form = lineup[1]->Form = &row;
    m.Populate(nullptr, {lineup}, {"L"});
    m.warScore = 77;
    tile->Populate(m, 999);
    EXPECT_EQ(tile->Val_WarScore->text(), "77");
    EXPECT_EQ(tile->Val_ListNum->text(), "1");
    EXPECT_NE(tile->Val_Superstars->text().find("1 / 2"), std::string::npos) << tile->Val_Superstars->text();
}

// The bar weighs the HP left on the side against the sum of the maxima: 100 + 50 = 150 of 150 +
// 150 = 300, which is a fill of 0.5.
TEST(FeudHubRules, TheMatchSummaryShowsTheHealthLeftOnThePlayersSide) {
    Engine::Testing::World world;
    auto* tile = Engine::GameObject::Create("MatchSummary")->AddComponent<FactionFeudMatchSummaryTileScript>();
    tile->val_hitPoints.Reset(Engine::GameObject::Create("hp")->AddComponent<Engine::Text>());
    tile->healthBar.Reset(Engine::GameObject::Create("bar")->AddComponent<Engine::Image>());
    std::vector<std::unique_ptr<PlayerState>> side;
    for (int hp : {100, 50}) {
        auto c = CharacterItem::Create();
        c->ID = "C" + std::to_string(hp);
        // These racers have no character row, so the whole maximum of 150 comes from the boost on
        // stat 0. The assertion before Populate confirms it, since otherwise "150/300" would rest
        // on a wrong base.
        c->PersistentParameterBoost[0] = 150;
        auto p = PlayerState::Create(int(side.size()));
        p->Init(OrvCore::PlayerType::User(), c);
        p->SetHP(hp);
        // The vector owns the player states and the tile is handed plain pointers, so the vector
        // has to outlive each Populate that uses them.
        side.push_back(std::move(p));
    }
    ASSERT_EQ(side[0]->Character()->GetStat(0), 150);
    tile->Populate({side[0].get(), side[1].get()});
    EXPECT_EQ(tile->val_hitPoints->text(), "150/300");
    EXPECT_FLOAT_EQ(tile->healthBar->fillAmount(), 0.5f);
    // An empty side has a maximum of 0. The fill must come out as 0 and not as the result of
    // dividing 0 by 0, which would compare unequal to everything.
    tile->Populate(std::vector<PlayerState*>{});
    EXPECT_EQ(tile->val_hitPoints->text(), "0/0");
    EXPECT_FLOAT_EQ(tile->healthBar->fillAmount(), 0.0f);
}

// A racer's boost mark on a brawl strip follows the boosts in force for its row, its side and
// the feud race: a boost for other races, another group or the other side shows none.
TEST(FeudHubRules, ABrawlRacerShowsTheBoostMarkOnlyForABoostOfTheFeudOnItsSide) {
    Engine::Testing::World world;
    // Three boosts, each failing on a different condition: FeudG fits the feud and group G, PveH
    // fits group H but another event, and Rivals fits the feud and the opposing side whatever the
    // racer's group. So a racer of group H shows no mark on the own side and shows one as a rival.
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "FeudG", "Type": "Automatic", "EventAffected": "FF", "WrestlerGroupID": "G"},
        {"ID": "PveH", "Type": "Automatic", "EventAffected": "PVE", "WrestlerGroupID": "H"},
        {"ID": "Rivals", "Type": "Automatic", "WrestlerGroupID": "Opponent", "EventAffected": "FF"}])");
    // The value under e8 is what a boost's WrestlerGroupID is matched against. The rows are parsed
    // once and outlive both forms, which are filled from them by pointer.
    const Engine::Json::Value rowG = Engine::Json::Parse(R"({"ID": "CG", "e8": "G"})");
    const Engine::Json::Value rowH = Engine::Json::Parse(R"({"ID": "CH", "e8": "H"})");
    CharacterData g, h;
    g.Populate(&rowG.as_object());
    h.Populate(&rowH.as_object());
    const struct {
        CharacterData* form;
        bool opponent;
        bool shown;
    } cases[] = {
        {&g, false, true}, {&h, false, false}, {nullptr, false, false}, {&h, true, true}, {&g, true, true},
    };
    for (const auto& c : cases) {
        auto* tile = Engine::GameObject::Create("Racer")->AddComponent<FactionFeudBrawlGantrekTileScript>();
        tile->boostIndicatorObj.Reset(Engine::GameObject::Create("Boost"));
        auto racer = Racer("C", 10);
        // One case leaves the racer without a row. The tile then has no group to match and must
        // hide the mark rather than read through the null pointer.
        racer->Form = c.form;
        tile->Populate(*racer, c.opponent);
        EXPECT_EQ(tile->boostIndicatorObj->activeSelf(), c.shown)
            << (c.form ? c.form->ID() : std::string("no row")) << (c.opponent ? " rival" : " own");
    }
    TableRows::Reload(BoostDataManager::Instance(), "[]");
}

// The strip's health bar weighs the stored HP against the maximum in the same units: a
// persistent HP boost must not make a racer at full health look hurt.
TEST(FeudHubRules, ABrawlRacersHealthBarIgnoresItsPersistentHpBoost) {
    // The row gives a base stat of 1000, and the boost of 200 is stored apart from it. Dividing
    // 1000 by a boosted 1200 would give about 0.83 and show a bar for an unhurt racer; dividing by
    // the base gives 1.0 and hides it. The hurt racer reads 500 / 1000 = 0.5 with and without the
    // boost.
    Engine::Testing::World world;
    const Engine::Json::Value row = Engine::Json::Parse(R"({"ID": "CF", "b0": "1000", "b1": "1000"})");
    CharacterData form;
    form.Populate(&row.as_object());
    const struct {
        int hp, boost;
        bool shown;
        float fill;
    } cases[] = {
        {1000, 0, false, 1.0f}, {1000, 200, false, 1.0f}, {500, 200, true, 0.5f}, {500, 0, true, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hp) + " boost " + std::to_string(c.boost));
        auto* tile = Engine::GameObject::Create("Racer")->AddComponent<FactionFeudBrawlGantrekTileScript>();
        tile->healthBarObj.Reset(Engine::GameObject::Create("Health"));
        auto racer = Racer("C", c.hp);
        racer->Form = &form;
        racer->PersistentParameterBoost[0] = c.boost;
        // Confirms that the maximum used for the bar does not contain the boost, so that the fills
        // in the table are the plain quotients.
        ASSERT_EQ(racer->GetBaseStat(0), 1000);
        tile->Populate(*racer, false);
        // The bar's object is switched on for a hurt racer and off at full health, so the fill of
        // 1.0 is checked through healthBarFill and not on screen.
        EXPECT_EQ(tile->healthBarObj->activeSelf(), c.shown);
        EXPECT_FLOAT_EQ(tile->healthBarFill, c.fill);
    }
}

// The first entry starts the feed's routine, and each entry stays up for about ten seconds; steps
// of 10.5 seconds therefore cross one change each. The index wraps from 1 to 0, so the feed goes
// round for as long as the tile lives.
TEST(FeudHubRules, TheLiveFeedShowsEntriesInTurnAndKeepsGoing) {
    Engine::Testing::World world;
    world.AddScene("S", nullptr);
    world.LoadSceneNow("S");
    auto* feed = Engine::GameObject::Create("LiveFeed")->AddComponent<FactionFeudLiveFeedTileScript>();
    feed->val_AllyName.Reset(Engine::GameObject::Create("ally")->AddComponent<Engine::Text>());
    feed->AddToLiveFeed("Ann", "Rex", "", "", true, 30);
    world.StepSeconds(1);
    EXPECT_EQ(feed->val_AllyName->text(), "Ann");
    // Added while Ann is on show, so the list grows under the running routine. The routine has to
    // read the length at each change, or Bob would have to wait for a new start.
    feed->AddToLiveFeed("Bob", "Sam", "", "", false, 0);
    world.StepSeconds(10.5f);
    EXPECT_EQ(feed->curLiveFeedIndex, 1);
    EXPECT_EQ(feed->val_AllyName->text(), "Bob") << "the entry added meanwhile comes next";
    world.StepSeconds(10.5f);
    EXPECT_EQ(feed->curLiveFeedIndex, 0) << "then the first again";
}

// Deactivating a game object stops its routines, and activating it again does not bring them back.
// The tile has to notice that its routine is gone when the next entry comes and start one, or it
// would stay on Ann.
TEST(FeudHubRules, TheLiveFeedStartsAgainAfterItsTileWasHidden) {
    Engine::Testing::World world;
    world.AddScene("S", nullptr);
    world.LoadSceneNow("S");
    Engine::GameObject* go = Engine::GameObject::Create("LiveFeed");
    auto* feed = go->AddComponent<FactionFeudLiveFeedTileScript>();
    feed->val_AllyName.Reset(Engine::GameObject::Create("ally")->AddComponent<Engine::Text>());
    feed->AddToLiveFeed("Ann", "Rex", "", "", true, 30);
    world.StepSeconds(1);
    go->SetActive(false);
    world.StepSeconds(1);
    go->SetActive(true);
    feed->AddToLiveFeed("Bob", "Sam", "", "", false, 0);
    // The count of 1 checks both directions: 0 would mean the feed stayed dead, 2 that a second
    // routine was started beside one still running and entries would change twice as fast.
    EXPECT_EQ(feed->RunningRoutineCount(), 1) << "the hidden tile's routine stopped; a new entry restarts it";
    world.StepSeconds(1);
    EXPECT_EQ(feed->val_AllyName->text(), "Bob");
}

// The setting shared by the hub tests. The player "me" belongs to faction "Alpha Racers", a feud
// runs from an hour ago until a day from now, and a pending team of three has "u1" in its first
// slot. Sends land in a list, and the clock stands still until a test moves now. Most of this
// lives in shared instances and static hooks, so TearDown has to undo what SetUp installs.
class FeudHub : public ScreensTest::ScreensFixture {
protected:
    // The steps depend on each other: the manager is cleared before its data is set, and
    // RefreshCurState comes last because it derives the state from the record and the teams. A
    // test that changes either one later has to call it again before it looks at curState.
    void SetUp() override {
        ScreensFixture::SetUp();
        FactionFeudLayouts::RegisterTemplates();
        // The brawl panel stores the claims it showed when it goes and plays the differences in
        // the next one. Without this delete, a panel in one test would animate changes left over
        // from another.
        Engine::SettingsStore::DeleteKey(FactionFeudBrawlTileScript::OPPONENT_CACHE_KEY);
        FactionFeudManager& feud = Feud();
        feud.Clear();
        FactionFeudMember::PlayerID() = "me";
        FactionFeudMember::HealthOnCharacters() = true;
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        AllianceManager::Instance().PlayerAlliance->ID = "f1";
        AllianceManager::Instance().PlayerAlliance->Name = "Alpha Racers";
        // Stands in for the network: each message becomes its number, followed by a space and the
        // detail if there is one, as in "11080 currency_id=FactionToken" or plain "11090".
        // Returning true tells the caller that the message went out; a test that needs a refusal
        // installs its own hook.
        FactionFeudManager::Hooks().send = [this](int type, const std::string& detail) {
            sent.push_back(std::to_string(type) + (detail.empty() ? "" : " " + detail));
            return true;
        };
        now = Engine::DateTime(2030, 3, 6, 12, 0, 0, Engine::DateTimeKind::Utc);
        // The clock reads the member now at each call, so assigning now moves game time at once.
        // Stepping the world runs frames and routines but leaves this clock where it is.
        Engine::DateTime::SetUtcNowSource([this] { return now; });
        record = std::make_shared<FactionFeudData>();
        record->maxMember = 3;
        record->costAmount = 1;
        record->startTime = now.AddSeconds(-3600);
        record->endTime = now.AddSeconds(86400);
        // The manager and the fixture hold the same record through a shared pointer. A test that
        // edits record->endTime or record->warTimer thereby edits the running feud, without
        // setting it again.
        feud.curFactionFeud = record;
        feud.curPlayerRoster = Member("me", 100);
        FactionFeudMatchup pending;
        pending.name = "Alpha";
        pending.factionName = "Alpha Racers";
        // The one team mate has 40 HP on purpose, so a test can tell a tile drawn at full health
        // from the racer kept in the team. The two empty slots leave room for the player and one
        // more.
        pending.members = {Member("u1", 40), std::nullopt, std::nullopt};
        feud.curPendingMatchup = pending;
        feud.RefreshCurState();
    }
    // The clock source and the hooks hold lambdas that point into this fixture, so they go first,
    // before the object does. The base class comes last, since closing the screens still uses what
    // it set up.
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        FactionFeudManager::Hooks() = {};
        CharacterSelectController::FactionFeudScreenOpen = nullptr;
        Feud().Clear();
        FactionFeudMember::PlayerID().clear();
        FactionFeudMember::HealthOnCharacters() = false;
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        ScreensFixture::TearDown();
    }
    static FactionFeudManager& Feud() { return FactionFeudManager::Instance(); }
    // Opens the hub the way the game does, through the manager's display hook with an empty route,
    // then lets the push and the page's intro finish. The result is null when the hub did not come
    // up or a route took it away, so callers check it.
    Hub* Open() {
        FactionFeudManager::Hooks().display("");
        Settle();
        Transit();
        return manager->TryGetScreen<Hub>();
    }
    // The brawl of the two teams, and the opponent selection opened on the rival member first.
    FactionFeudOpponentSelectionController* OpenSelection(const FactionFeudMatchup& own, const FactionFeudMatchup& rival,
                                                          const std::string& first) {
        using Selection = FactionFeudOpponentSelectionController;
        // Both teams go into the manager before the push, and the state is derived from them,
        // because the selection checks the feud's state and closes itself when there is nothing to
        // pick. The rival team and the starting member travel in the screen information as well.
        Feud().curAllianceMatchup = own;
        Feud().curOpponentMatchup = rival;
        Feud().RefreshCurState();
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Selection::infoFactionFeudMatchupData, rival);
        info->Add(Selection::infoMemberID, first);
        info->Add(Selection::infoMode, 0);
        manager->QueuePush(Hub::kOpponentSelectionScreen, info);
        Settle();
        return manager->TryGetScreen<Selection>();
    }
    // Lets the hub's page transitions (an outro, the repopulation, the intro) play out.
    void Transit() {
        // Runs at most 120 frames, about two seconds, so a transition that hangs fails in the
        // test's own checks and does not stall the run. A pending redraw counts as unfinished,
        // since the next frame may turn it into another transition. The hub is looked up anew each
        // time because an outro can close it.
        for (int i = 0; i < 120; ++i) {
            Hub* hub = manager->TryGetScreen<Hub>();
            if (!hub || (!hub->TransitionRunning() && !hub->isRedrawRequested)) {
                break;
            }
            Frames(1);
        }
    }
    // The player's team (the player in its second slot) brawling a three-member rival: both
    // matchups set and the state derived; seen marks the match-made sequence as already shown.
    void SetBrawl(bool seen) {
        // The own team starts as a copy of the pending one, which puts u1 in slot 0 and leaves
        // slot 1 for the player. Having both an active own team and a rival makes RefreshCurState
        // arrive at Brawling; an own team without a rival would still be Searching.
        FactionFeudMatchup own = *Feud().curPendingMatchup;
        own.teamID = "t1";
        own.isActive = true;
        own.members[1] = Member("me", 100);
        own.members[1]->isPlayer = true;
        FactionFeudMatchup rival;
        rival.teamID = "t2";
        rival.members = {Member("r1", 50), Member("r2", 50), Member("r3", 50)};
        Feud().curAllianceMatchup = own;
        // Marked under the own team's brawl id before the hub gets to draw the brawl. Left out,
        // the hub pushes the match-made sequence over itself first, and the brawl page waits until
        // that screen is closed.
        if (seen) {
            Feud().ShowBrawlMatchMakeAnim(own.brawlID());
        }
        Feud().curOpponentMatchup = rival;
        Feud().RefreshCurState();
    }
    // The same, drawn by the hub through its page transitions.
    void ShowBrawl(Hub* hub, bool seen) {
        // A redraw is a request that the hub takes up in a later frame. The three frames give it
        // time to start the transition, which Transit then plays to its end.
        SetBrawl(seen);
        hub->RedrawFactionFeudData();
        Frames(3);
        Transit();
    }
    // The game time the clock source returns. Assign it to move time; the record's start and end
    // were computed from its first value and do not move along.
    Engine::DateTime now;
    std::shared_ptr<FactionFeudData> record;
    // The messages in the order they were sent, refused ones included when a test's hook records
    // them before refusing.
    std::vector<std::string> sent;
};

// Each row fills the same tile and reads the routing word it will act on. Ownership comes before
// health for the player's own entry, so a knocked-out "me" still gives "mine", while a knocked-out
// rival gives an empty word and its tap does nothing.
TEST_F(FeudHub, ALineupTilesTapFollowsWhoItShows) {
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    auto* tile = Engine::GameObject::Create("tile")->AddComponent<Tile>();
    FactionFeudMatchup rival;
    rival.members = {Member("r1", 50), Member("r2", 50), Member("r3", 0)};
    // The two claims differ in the claimer: one by the player, one by a team mate. That alone
    // turns the routing from "enemyMine" into "enemyAlly".
    rival.members[0]->Claim("L-r1", "me", "L-me");
    rival.members[1]->Claim("L-r2", "u1", "L-u1");
    // The members handed to the tile by pointer are kept in locals that live for the whole loop.
    const FactionFeudMember me = Member("me", 100), ally = Member("u1", 100), outMe = Member("me", 0);
    const FactionFeudMember fresh = Member("r4", 80);
    const struct {
        const char* what;
        const FactionFeudMember* member;
        bool isAlly, isSetup, isJoined, hideButtons, withRival;
        State state;
        const char* routing;
    } cases[] = {
        {"own entry", &me, true, true, false, false, false, State::Active, "mine"},
        {"own entry knocked out", &outMe, true, true, false, false, false, State::Active, "mine"},
        {"team mate", &ally, true, true, false, false, false, State::Active, "ally"},
        {"rival claimed by the player", &*rival.members[0], false, true, true, false, true, State::Brawling,
         "enemyMine"},
        {"rival claimed by a team mate", &*rival.members[1], false, true, true, false, true, State::Brawling,
         "enemyAlly"},
        {"rival claimed by the player, drawn from another team record", &*rival.members[0], false, true, true,
         false, false, State::Brawling, "enemyMine"},
        {"rival knocked out", &*rival.members[2], false, true, true, false, true, State::Brawling, ""},
        {"rival free", &fresh, false, true, true, false, true, State::Brawling, "enemy"},
        {"empty, no lineup", nullptr, true, false, false, false, false, State::Active, "setupLineup"},
        {"empty, no lineup, upcoming", nullptr, true, false, false, false, false, State::Upcoming,
         "setupLineup"},
        {"empty, first free slot", nullptr, true, true, false, false, false, State::Active, "joinTeam"},
        {"empty, later slot", nullptr, true, true, false, true, false, State::Active, ""},
        {"empty, already joined", nullptr, true, true, true, false, false, State::Active, ""},
        {"empty, upcoming", nullptr, true, true, false, false, false, State::Upcoming, ""},
    };
    for (const auto& c : cases) {
        // One row draws a claimed rival with no rival team set. It must still read "enemyMine", so
        // the tile has to judge by the claim on the member it is given and not by looking the
        // member up in the manager.
        Feud().curOpponentMatchup = c.withRival ? std::optional<FactionFeudMatchup>(rival) : std::nullopt;
        // The state is written directly and not derived, because the rows pair states with teams
        // that RefreshCurState would not produce together. Calling it here would overwrite the
        // state under test.
        Feud().curState = c.state;
        tile->Populate(c.member, 0, c.isAlly, false, true, false, c.isSetup, c.isJoined, c.hideButtons, nullptr, 1,
                       nullptr);
        EXPECT_EQ(tile->routing, c.routing) << c.what;
    }
}

// A racer in the feud is locked in the ordinary selector, and the lock lifts while the hub is on
// the stack. The selector asks through a hook that the hub answers, so the three checks cover the
// time before it opens, while it is open and after it was popped.
TEST_F(FeudHub, ARacerInTheFeudCanBePickedElsewhereOnlyWhileTheHubIsOpen) {
    CharacterData row;
    auto racer = CharacterItem::Create();
    racer->Form = &row;
    racer->InFactionFeud = true;
    auto* selector = Engine::GameObject::Create("Selector")->AddComponent<CharacterSelectController>();
    selector->mMode = CharacterSelectController::MenuMode::WrestlerSelect;
    EXPECT_TRUE(selector->GetWrestlerLockState(racer.get())) << "no feud screen yet";
    ASSERT_TRUE(Open());
    EXPECT_FALSE(selector->GetWrestlerLockState(racer.get())) << "the hub is open";
    manager->QueuePop<Hub>();
    Settle();
    ASSERT_FALSE(manager->TryGetScreen<Hub>());
    EXPECT_TRUE(selector->GetWrestlerLockState(racer.get())) << "the hub is gone";
}

// The team has u1 and two free slots. Only slot 1 may route to "joinTeam"; with the same word on
// slot 2 the player would see two ways to join the same team. The caption counts members against
// the record's maximum: "(1/3)".
TEST_F(FeudHub, ThePendingTeamOffersOneJoinSlotAndDrawsFullHealthFromCopies) {
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    EXPECT_EQ(JourneyWith("feud hub"), (std::vector<std::string>{"feud hub PendingUnjoined"}));
    ASSERT_EQ(hub->pendingTeamTiles.size(), 3u);
    EXPECT_EQ(hub->pendingTeamTiles[0]->member->ID, "u1");
    EXPECT_EQ(hub->pendingTeamTiles[0]->routing, "ally");
    EXPECT_EQ(hub->pendingTeamTiles[1]->routing, "joinTeam");
    EXPECT_EQ(hub->pendingTeamTiles[2]->routing, "") << "only the first free slot offers the join";
    EXPECT_NE(hub->val_PendingTeam->text().find("(1/3)"), std::string::npos) << hub->val_PendingTeam->text();
    // The two pointers have to differ. The tile shows racers at full health before the brawl, and
    // if it did that on the team's own object, u1's 40 HP would be lost for the rest of the feud.
    const auto& drawn = hub->pendingTeamTiles[0]->member->wrestlerTeams[0][0];
    const auto& kept = Feud().curPendingMatchup->members[0]->wrestlerTeams[0][0];
    EXPECT_NE(drawn.get(), kept.get()) << "the tile draws a copy of the racer";
    EXPECT_EQ(kept->CurrentHPBase(), 40) << "the team's own racer keeps its HP";
}

// The fixture's record names no cost currency, so the token list is empty and nothing is selected.
// Both entry points, the Go button and the join itself, have to stop at that; the join is also
// called directly because it can be reached without Go.
TEST_F(FeudHub, GoWithoutATicketSaysWhyAndSendsNothing) {
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    ASSERT_EQ(hub->SelectedToken(), nullptr) << "this feud names no cost currency";
    EXPECT_EQ(hub->val_MainInfo->text(), OrvCore::OrvLocalization::Get("!!FF_INFOBOX_NO_TOKEN"));
    hub->OnClickGo();
    hub->JoinPendingMatchup();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(hub->isJoinRequested);
}

// A refused send puts nothing out, so the player's entry leaves the pending team again and a
// later try can go out.
TEST_F(FeudHub, ARefusedJoinSendLeavesThePendingTeamAsItWas) {
    // The currency row has to exist before the record is filled, since the record resolves its
    // cost currency by that id. Without it SelectedToken would be null and the join would stop for
    // another reason than the one tested.
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "FactionToken"}])");
    Engine::Json::Object row = Engine::Json::Parse(R"({"CostCurrencies": "FactionToken", "CostAmt": 1,
        "MaxMemberPerWar": 3})").as_object();
    // Populate writes the whole record from the row, and this row has no times. Start and end are
    // therefore set again afterwards, or the feud would no longer count as running.
    record->Populate(&row);
    record->startTime = now.AddSeconds(-3600);
    record->endTime = now.AddSeconds(86400);
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(hub->SelectedToken());
    bool refuse = true;
    // Replaces the fixture's hook with one that records first and then answers by the flag, so a
    // refused attempt also appears in sent. The flag is captured by reference and can be flipped
    // between the attempts.
    FactionFeudManager::Hooks().send = [this, &refuse](int type, const std::string& detail) {
        sent.push_back(std::to_string(type) + (detail.empty() ? "" : " " + detail));
        return !refuse;
    };
    // The join puts the player into the first free slot, sends, and on a refusal takes the entry
    // out again. If the entry stayed, CheckIfJoined would answer true and the next redraw would
    // play a join the server knows nothing about.
    hub->JoinPendingMatchup();
    EXPECT_FALSE(hub->isJoinRequested);
    EXPECT_FALSE(Feud().curPendingMatchup->members[1].has_value()) << "the slot is free again";
    EXPECT_FALSE(hub->CheckIfJoined());
    hub->RedrawFactionFeudData();
    Frames(2);
    Transit();
    EXPECT_EQ(hub->currentDisplayMode, Mode::PendingUnjoined) << "no join animation without a request";

    refuse = false;
    hub->JoinPendingMatchup();
    // Two equal lines: the first is the refused attempt, the second the retry. That the retry went
    // out shows that the refusal did not leave the request marked as on its way.
    EXPECT_EQ(sent, (std::vector<std::string>{"11080 currency_id=FactionToken", "11080 currency_id=FactionToken"}));
    EXPECT_TRUE(Feud().curPendingMatchup->members[1]->isPlayer) << "the retry takes the same slot";
    EXPECT_TRUE(hub->isJoinRequested);
}

// Follows one player from the unjoined page to the brawl. The join is sent once and shown by an
// animation on the same page; then the rival arrives, the match-made sequence covers the hub, and
// the brawl page appears after that screen closes.
TEST_F(FeudHub, AJoinGoesOutOnceThenTheHubSwitchesToTheJoinedTeamAndToTheBrawl) {
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "FactionToken"}])");
    Engine::Json::Object row = Engine::Json::Parse(R"({"CostCurrencies": "FactionToken", "CostAmt": 1,
        "MaxMemberPerWar": 3})").as_object();
    record->Populate(&row);
    record->startTime = now.AddSeconds(-3600);
    record->endTime = now.AddSeconds(86400);
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(hub->SelectedToken());
    hub->JoinPendingMatchup();
    // The second call finds isJoinRequested set and does nothing. A double tap on Go would
    // otherwise pay for two tickets' worth of joins.
    hub->JoinPendingMatchup();
    EXPECT_EQ(sent, (std::vector<std::string>{"11080 currency_id=FactionToken"})) << "one join in flight";
    // The entry is in the pending team before the reply comes, so the page can show the player at
    // once; a refused send is what removes it.
    EXPECT_TRUE(Feud().curPendingMatchup->members[1]->isPlayer);

    // Plays the part of the server's answer: it ends the request, after which the redraw may start
    // the join animation.
    FactionFeudManager::Hooks().joinAttemptComplete();
    EXPECT_FALSE(hub->isJoinRequested);
    std::vector<std::string> told;
    // The listener writes into a local vector, so it is taken off again as soon as the animation
    // has played, before later lines or the end of the test reach it.
    const auto listening = Engine::Journey::lineLogged().Subscribe([&told](const std::string& line) {
        if (line.starts_with("feud anim ")) {
            told.push_back(line);
        }
    });
    hub->RedrawFactionFeudData();
    Frames(2);
    EXPECT_TRUE(InputLock::IsLocked(false)) << "the join animation holds the input";
    Transit();
    Engine::Journey::lineLogged().Unsubscribe(listening);
    EXPECT_EQ(hub->currentDisplayMode, Mode::PendingJoined);
    EXPECT_EQ(told, (std::vector<std::string>{"feud anim Join start", "feud anim Join end"})) << "same page: no outro";
    EXPECT_FALSE(InputLock::IsLocked(false));
    // The moving tile's end position is compared with slot 1, the first free one, since u1 holds
    // slot 0. An off-by-one in the slot search would send the tile over u1 or into the third slot.
    EXPECT_EQ(hub->TargetGrid->transform()->position(), hub->pendingTeamTiles[1]->transform()->position())
        << "the player's tile went to the first free slot";

    // Taken from the pending team so that the player's entry comes along. The team id and the
    // active flag turn it into a matched team.
    FactionFeudMatchup own = *Feud().curPendingMatchup;
    own.teamID = "t1";
    own.isActive = true;
    FactionFeudMatchup rival;
    rival.teamID = "t2";
    rival.factionName = "Beta Karts";
    rival.members = {Member("r1", 50), Member("r2", 50), Member("r3", 50)};
    Feud().curAllianceMatchup = own;
    Feud().curOpponentMatchup = rival;
    Feud().RefreshCurState();
    ASSERT_EQ(Feud().curState, State::Brawling);
    hub->RedrawFactionFeudData();
    // Cleared after the redraw request and before any frame runs, so that what follows in the
    // journey belongs to the brawl and the first page lines do not disturb the order check.
    journey.clear();
    Frames(30);
    Settle();
    Transit();
    // The rival found: its sequence shows first, and the page waits for it.
    const std::string sequence = std::string("screen push ") + FactionFeudWarAnimsScript::kShortName;
    ASSERT_EQ(JourneyWith(sequence).size(), 1u);
    // The sequence sits above the hub as a screen of its own. Closing it gives the hub the top
    // place again, and only then does the page change go on.
    if (manager->TopScreen() != hub) {
        manager->TopScreen()->CloseScreen();
    }
    Settle();
    Transit();
    // Compares positions in the journey: the push of the sequence has to stand before the line for
    // the brawl page. The mode check after it covers the case that the page line is missing.
    EXPECT_LT(std::find(journey.begin(), journey.end(), sequence),
              std::find(journey.begin(), journey.end(), "feud hub BrawlingNoOpp"));
    EXPECT_EQ(hub->currentDisplayMode, Mode::BrawlingNoOpp);
    ASSERT_TRUE(hub->BrawlTileScript);
    EXPECT_EQ(hub->BrawlTileScript->oppFactionName->text(), "Beta Karts");
    EXPECT_EQ(hub->BrawlTileScript->allianceGroups.size(), 3u);
    TableRows::Reload(CurrencyDataManager::Instance(), "[]");
}

// Leaving the pending team plays the unjoin on the same page: the player's tile comes back from
// its slot under the input lock, the info line empties at once, and the page is drawn again.
TEST_F(FeudHub, LeavingThePendingTeamPlaysTheUnjoinOnTheFrontPageWithoutAnOutro) {
    // Brings the player into the team through the same steps as the join test, then takes the
    // entry away as a reply would. What is under test starts once the joined page has come to
    // rest, which the assertions in between make sure of.
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "FactionToken"}])");
    Engine::Json::Object row = Engine::Json::Parse(R"({"CostCurrencies": "FactionToken", "CostAmt": 1,
        "MaxMemberPerWar": 3})")
                                   .as_object();
    record->Populate(&row);
    record->startTime = now.AddSeconds(-3600);
    record->endTime = now.AddSeconds(86400);
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    hub->JoinPendingMatchup();
    FactionFeudManager::Hooks().joinAttemptComplete();
    hub->RedrawFactionFeudData();
    Transit();
    Frames(30); // the grid fill after the join, one slot every 0.2 s
    ASSERT_EQ(hub->currentDisplayMode, Mode::PendingJoined);
    ASSERT_FALSE(InputLock::IsLocked(false));
    ASSERT_TRUE(hub->isVisuallyJoined);
    ASSERT_EQ(hub->pendingTeamTiles.size(), 3u);
    ASSERT_TRUE(hub->pendingTeamTiles[1]);
    ASSERT_FALSE(hub->MemberLineupTileRoot->activeSelf()) << "the joined player's tile is in the team";
    // The moving tile still stands on the player's slot from the join. Moving it to the origin
    // makes the later position check meaningful, because it can then match only if the unjoin
    // placed it there.
    hub->TargetGrid->transform()->SetPosition({0, 0, 0});
    const auto slot = hub->pendingTeamTiles[1]->transform()->position();
    // Play counts add up over a tween's life, so the count before is kept and the check asks for
    // one more.
    const int unjoins = hub->UnJoinTween->timesPlayed;
    // A visible text is put in by hand so that the emptying can be seen; an info line that was
    // blank already would prove nothing.
    hub->val_MainInfo->SetText("Waiting");

    std::vector<std::string> told;
    const auto listening = Engine::Journey::lineLogged().Subscribe([&told](const std::string& line) {
        if (line.starts_with("feud anim ")) {
            told.push_back(line);
        }
    });
    // The leave's reply: the player is no longer on the pending team.
    Engine::LogCapture log;
    // Clearing the slot while the hub still has isVisuallyJoined set is the mismatch the hub looks
    // for. It calls for the unjoin in place of a plain redraw.
    Feud().curPendingMatchup->members[1] = std::nullopt;
    Feud().RefreshCurState();
    hub->RedrawFactionFeudData();
    // Waits for the first line instead of a fixed number of frames, so the checks that follow look
    // at the very start of the animation, before its end could change them.
    for (int i = 0; i < 10 && told.empty(); ++i) {
        Frames(1);
    }
    ASSERT_EQ(told, (std::vector<std::string>{"feud anim UnJoin start"}));
    EXPECT_EQ(hub->currentDisplayMode, Mode::PendingUnjoined);
    EXPECT_FALSE(hub->isVisuallyJoined);
    EXPECT_EQ(hub->TargetGrid->transform()->position(), slot) << "the tile leaves from the player's slot";
    EXPECT_EQ(hub->val_MainInfo->text(), "") << "the info line is emptied at once";
    EXPECT_TRUE(hub->MemberLineupTileRoot->activeSelf());
    EXPECT_EQ(hub->UnJoinTween->timesPlayed, unjoins + 1);
    EXPECT_TRUE(InputLock::IsLocked(false));

    Frames(10); // about 0.17 s of the 0.3 s
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(InputLock::IsLocked(false));
    // Bounded at 30 frames, half a second, which is enough for what is left of the animation. If
    // the end line never comes, the size assertion reports it.
    for (int i = 0; i < 30 && told.size() < 2; ++i) {
        Frames(1);
    }
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], "feud anim UnJoin end");
    EXPECT_FALSE(InputLock::IsLocked(false));
    // The unjoin moves the tile back but does not refill the page. This flag is what brings the
    // fourth-wall details, such as the free slot's join button, up to date in the next frames.
    EXPECT_TRUE(hub->isRedrawRequested) << "the page is drawn again after the unjoin";
    Transit();
    Engine::Journey::lineLogged().Unsubscribe(listening);
    EXPECT_EQ(told, (std::vector<std::string>{"feud anim UnJoin start", "feud anim UnJoin end"}))
        << "no outro";
    EXPECT_TRUE(LoggedLine(log, "feud hub redraw"));
    EXPECT_FALSE(LoggedLine(log, "feud hub page change", true)) << "the unjoin stays on the front page";
    EXPECT_EQ(hub->currentDisplayMode, Mode::PendingUnjoined);
    EXPECT_FALSE(hub->isVisuallyJoined);
    EXPECT_TRUE(hub->MemberLineupTileRoot->activeSelf());
    TableRows::Reload(CurrencyDataManager::Instance(), "[]");
}

// Builds a panel with one claim: u1 holds r2. A claim has to show on two strips, the claimed
// rival's and the claimer's own, each naming the other, and nowhere else.
TEST_F(FeudHub, TheBrawlPanelMarksEachClaimOnBothLineupsInTheClaimingRowsColourAndDropsItWhenReleased) {
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    FactionFeudMatchup own = *Feud().curPendingMatchup;
    own.teamID = "t1";
    own.isActive = true;
    own.members = {Member("u1", 40), Member("me", 100), std::nullopt};
    FactionFeudMatchup rival;
    rival.teamID = "t2";
    rival.members = {Member("r1", 50), Member("r2", 50), Member("r3", 0)};
    // Made before the rival team is given to the manager, so the claim is already there in the
    // first drawing.
    rival.members[1]->Claim("L-r2", "u1", "L-u1");
    Feud().curAllianceMatchup = own;
    Feud().ShowBrawlMatchMakeAnim(own.brawlID()); // the match-made sequence was seen
    Feud().curOpponentMatchup = rival;
    Feud().RefreshCurState();
    ASSERT_EQ(Feud().curState, State::Brawling);
    hub->RedrawFactionFeudData();
    Frames(3);
    Transit();
    auto* panel = hub->BrawlTileScript.Get();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->allianceGroups.size(), 3u);
    Frames(30);
    ASSERT_TRUE(panel->introTween);
    EXPECT_EQ(panel->introTween->timesPlayed, 1) << "the panel comes in with its intro, once";
    EXPECT_TRUE(panel->introComplete);
    // Gives the group's first lineup strip, or null for a missing group or a group without
    // lineups. The third own slot is empty, so the null answer is a normal one here.
    auto strip = [](const Engine::Ref<FactionFeudStrikeGroupScript>& group) {
        return group && !group->teams.empty() ? group->teams[0].Get() : nullptr;
    };
    // Rows by talent, then name: "Nme" before "Nu1"; the claim is u1's, in row 1's colour.
    ASSERT_TRUE(strip(panel->allianceGroups[1]) && strip(panel->opponentGroups[1]));
    EXPECT_EQ(panel->allianceGroups[1]->member->ID, "u1");
    EXPECT_TRUE(strip(panel->opponentGroups[1])->IsClaimDisplayed);
    EXPECT_EQ(strip(panel->opponentGroups[1])->claimColorIndex, 1);
    // The names cross over: the claimed rival's strip carries the claimer "Nu1" and the claimer's
    // strip carries the target "Nr2".
    EXPECT_EQ(strip(panel->opponentGroups[1])->val_OpposingCharacterName->text(), "Nu1");
    EXPECT_TRUE(strip(panel->allianceGroups[1])->IsClaimDisplayed);
    EXPECT_EQ(strip(panel->allianceGroups[1])->val_OpposingCharacterName->text(), "Nr2");
    EXPECT_FALSE(strip(panel->allianceGroups[0])->IsClaimDisplayed);
    EXPECT_FALSE(strip(panel->opponentGroups[0])->IsClaimDisplayed);
    EXPECT_TRUE(panel->allianceGroups[2]->teams.empty()) << "an empty slot has no lineups";
    // r3 has 0 HP, so its strip shows the word "out" where a standing racer shows the racer's id,
    // as "C-r1" does in the first row.
    EXPECT_EQ(strip(panel->opponentGroups[2])->tileTexts, (std::vector<std::string>{"out"}));
    EXPECT_EQ(strip(panel->opponentGroups[0])->tileTexts, (std::vector<std::string>{"C-r1"}));
    EXPECT_EQ(Feud().curOpponentMatchup->members[0]->wrestlerTeams[0][0]->CurrentHPBase(), 50)
        << "drawing a strip leaves the feud's racer as it was";

    // Releases the claim in the manager's data and redraws without the animated way. Both strips
    // have to drop the mark, although only the rival's record changed, and the colour index goes
    // back to -1, meaning none.
    Feud().curOpponentMatchup->members[1]->claimData.clear();
    panel->RefreshDisplay(false);
    EXPECT_FALSE(strip(panel->opponentGroups[1])->IsClaimDisplayed);
    EXPECT_FALSE(strip(panel->allianceGroups[1])->IsClaimDisplayed);
    EXPECT_EQ(strip(panel->opponentGroups[1])->claimColorIndex, -1);
}

// A claim reaching the panel through a unified update tints the claimed rival lineup and the
// claiming one with the claiming member's row colour, so the player sees which row claimed which.
TEST_F(FeudHub, AClaimTintsBothLineupsWithTheClaimingRowsColour) {
    // Claims move between rows here, and each has to take the colour of the claimer's row, not of
    // the target's. The talents are given out of order, so that the row a member lands in differs
    // from the slot the member has in the team.
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    FactionFeudMatchup own = *Feud().curPendingMatchup;
    own.teamID = "t1";
    own.isActive = true;
    // Rows go by talent: u1, me, u2 on the own side; r1, r2, r3 on the rival one.
    own.members = {Member("u2", 40, 1100), Member("u1", 40, 1300), Member("me", 100, 1200)};
    FactionFeudMatchup rival;
    rival.teamID = "t2";
    rival.members = {Member("r3", 50, 1100), Member("r1", 50, 1300), Member("r2", 50, 1200)};
    // A running clock keeps the panel in place: with no time left it asks for redraws and closes
    // itself, and this test steps the world several times.
    record->warTimer = 600;
    own.startTime = now;
    Feud().curAllianceMatchup = own;
    Feud().curOpponentMatchup = rival;
    Feud().RefreshCurState();
    ASSERT_EQ(Feud().curState, State::Brawling);
    hub->RedrawFactionFeudData();
    Frames(3);
    Transit();
    Frames(30);
    // A reference and not a plain pointer, since it turns false when the panel is destroyed; the
    // loop asserts it after each step.
    Engine::Ref<FactionFeudBrawlTileScript> panel(hub->BrawlTileScript.Get());
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->allianceGroups.size(), 3u);
    auto strip = [&panel](bool rivalSide, std::size_t row) {
        const auto& groups = rivalSide ? panel->opponentGroups : panel->allianceGroups;
        return groups[row] && !groups[row]->teams.empty() ? groups[row]->teams[0].Get() : nullptr;
    };
    const struct {
        const char* claimer;
        const char* target;
        std::size_t ownRow, rivalRow;
    } cases[] = {
        {"u1", "r3", 0, 2},
        {"me", "r1", 1, 0},
        {"u2", "r2", 2, 1}, // a claim by own row 2 takes playerColors[2] on both strips
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.claimer);
        // Removes the claim of the case before, so one claim exists at a time. All three rival
        // slots are filled in this test, which is why each member is used without a check.
        for (auto& m : Feud().curOpponentMatchup->members) {
            m->claimData.clear();
        }
        Feud().curOpponentMatchup->GetMemberByID(c.target)->Claim(std::string("L-") + c.target, c.claimer,
                                                                  std::string("L-") + c.claimer);
        // The event the panel listens to after a server update. Going through it, and not through
        // RefreshDisplay, also checks that the panel is subscribed.
        Feud().OnFactionFeudUnifiedUpdate.Invoke();
        world.StepSeconds(0.5f); // the marks' fades
        ASSERT_TRUE(panel);
        FactionFeudBrawlGantrekListScript* claimed = strip(true, c.rivalRow);
        FactionFeudBrawlGantrekListScript* claiming = strip(false, c.ownRow);
        ASSERT_TRUE(claimed && claiming);
        ASSERT_EQ(claimed->member->ID, c.target);
        ASSERT_EQ(claiming->member->ID, c.claimer);
        // The colours are read from the claiming strip itself by its row number. The size check
        // comes first, since an index past the end would otherwise be read.
        ASSERT_GT(claiming->playerColors.size(), c.ownRow);
        const Engine::Color colour = claiming->playerColors[c.ownRow];
        for (FactionFeudBrawlGantrekListScript* side : {claimed, claiming}) {
            EXPECT_TRUE(side->IsClaimDisplayed);
            ASSERT_FALSE(side->colorImages.empty());
            int faces = 0;
            for (const auto& image : side->colorImages) {
                ASSERT_TRUE(image);
                const Engine::Color shown = image->color();
                // Red, green and blue are compared alone, because the alpha differs between the
                // two kinds of image and is checked separately below.
                EXPECT_EQ(Engine::Color(shown.r, shown.g, shown.b),
                          Engine::Color(colour.r, colour.g, colour.b));
                if (image->gameObject()->name == "ClaimFace") {
                    ++faces;
                    // The face covers the whole strip: the racers and the power must show through it.
                    EXPECT_LE(shown.a, 0.5f) << "the claimed lineup stays visible under its mark";
                } else {
                    EXPECT_FLOAT_EQ(shown.a, 1.0f) << "the band shows the claim colour in full";
                }
            }
            // Exactly one face per strip: with none, the band would be the only mark, and with
            // two, the half-transparent layers would add up and hide the racers.
            EXPECT_EQ(faces, 1);
            EXPECT_TRUE(side->tileParent->activeInHierarchy());
            EXPECT_FALSE(side->tileTexts.empty());
        }
        // Of the rival strips, all but the target of this case have to be unmarked. That fails if
        // the event redraws the new claim and forgets the one just cleared.
        for (std::size_t row = 0; row < 3; ++row) {
            if (row != c.rivalRow) {
                EXPECT_FALSE(strip(true, row)->IsClaimDisplayed) << "the claim before was released";
            }
        }
    }
    // The loop compares images with palette entries. Were two entries equal, a claim in the wrong
    // row's colour would pass it, so the three have to differ.
    const auto& colours = strip(false, 0)->playerColors;
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_NE(colours[1], colours[2]);
    EXPECT_NE(colours[0], colours[2]);
}

// A tap on a strip tells a knocked-out player why nothing can be attacked, and is nothing else.
TEST_F(FeudHub, ATapOnALineupStripTellsAKnockedOutPlayerSo) {
    // The popup screen is built first, so that a notice has something to appear in and can be
    // counted by its title.
    PopupLayouts::BuildSimplePopup();
    FactionFeudMatchup own;
    own.teamID = "t1";
    own.members = {Member("me", 100)};
    FactionFeudMatchup rival;
    rival.teamID = "t2";
    rival.members = {Member("r1", 50)};
    Feud().curAllianceMatchup = own;
    Feud().curOpponentMatchup = rival;
    // Made without a parent and without the hub, so the tap is tested on the panel alone. The
    // panel reads the two teams from the manager when it is populated.
    Engine::Ref<FactionFeudBrawlTileScript> panel(FactionFeudBrawlTileScript::Create(nullptr));
    ASSERT_TRUE(panel);
    panel->Populate(false);
    ASSERT_EQ(panel->opponentGroups.size(), 1u);
    auto* strip = panel->opponentGroups[0]->teams[0].Get();
    auto* tap = strip->gameObject()->GetComponent<Engine::Button>();
    ASSERT_TRUE(tap);
    const std::string knockedOut = OrvCore::OrvLocalization::Get("!!FF_MODAL_KNOCKED_OUT");
    for (int hp : {100, 0}) {
        SCOPED_TRACE(hp);
        // The player's racers are changed in the roster, while the own team's copy keeps its 100
        // HP. The tap's answer has to follow the roster.
        Feud().curPlayerRoster = Member("me", hp);
        tap->onClick.Invoke();
        Frames(2);
        // The healthy player comes first and expects 0 popups, the knocked-out one then expects 1.
        // In the other order the first popup would still be counted in the second case.
        EXPECT_EQ(FactionTest::PopupsTitled(knockedOut), hp > 0 ? 0 : 1);
    }
    Engine::Object::Destroy(panel->gameObject());
    Frames(1);
}

// Populated with its intro, the panel brings the hub's title bar back and plays the intro; a
// repopulation without it does neither.
TEST_F(FeudHub, ThePanelsIntroShowsTheHubsTitleBar) {
    // Records the screen names passed to ShowTitleBar. The object lives on the stack and is
    // installed by pointer, so it has to be taken out again before the test ends.
    struct TitleBars : ScreenChrome {
        std::vector<std::string> shown;
        void ShowTitleBar(const std::string& shortName, std::function<void()>, bool) override {
            shown.push_back(shortName);
        }
    } chrome;
    FactionFeudMatchup own;
    own.teamID = "t1";
    own.members = {Member("me", 100)};
    FactionFeudMatchup rival;
    rival.teamID = "t2";
    rival.members = {Member("r1", 50)};
    Feud().curAllianceMatchup = own;
    Feud().curOpponentMatchup = rival;
    ScreenChrome::Install(&chrome);
    for (bool intro : {false, true}) {
        SCOPED_TRACE(intro);
        chrome.shown.clear();
        // A new panel for each case keeps the tween's play count at 0 to begin with, so 0 and 1
        // can be checked as they are.
        Engine::Ref<FactionFeudBrawlTileScript> panel(FactionFeudBrawlTileScript::Create(nullptr));
        ASSERT_TRUE(panel && panel->introTween);
        panel->Populate(intro);
        EXPECT_EQ(chrome.shown,
                  intro ? std::vector<std::string>{Hub::kShortName} : std::vector<std::string>{});
        EXPECT_EQ(panel->introTween->timesPlayed, intro ? 1 : 0);
        Engine::Object::Destroy(panel->gameObject());
        Frames(1);
    }
    ScreenChrome::Install(nullptr);
}

// A brawl panel opened before the rival team arrived tries again once a second: it fills its
// rows once the team is there, and closes when more than five tries found none.
TEST_F(FeudHub, ABrawlPanelWithoutTheRivalTeamTriesAgainEachSecondThenCloses) {
    // The own team knows its rival's id but the rival's record is missing, which is how a panel
    // can open between two replies. The war timer and start time keep the brawl from being over,
    // or the panel could close for that reason.
    record->warTimer = 60;
    FactionFeudMatchup own = *Feud().curPendingMatchup;
    own.teamID = "t1";
    own.opponentTeamID = "t2";
    own.isActive = true;
    own.startTime = now;
    own.members = {Member("me", 100)};
    FactionFeudMatchup rival;
    rival.teamID = "t2";
    rival.members = {Member("r1", 50)};
    for (const bool rivalArrives : {true, false}) {
        Feud().curAllianceMatchup = own;
        // Removes the rival again for the second pass, since the first one set it halfway through.
        Feud().curOpponentMatchup.reset();
        Engine::Ref<FactionFeudBrawlTileScript> panel(FactionFeudBrawlTileScript::Create(nullptr));
        ASSERT_TRUE(panel);
        panel->Populate(true);
        // Tries come at one and at two seconds, so 2.5 seconds give a ticker of 2 with half a
        // second to spare on either side.
        world.StepSeconds(2.5f);
        ASSERT_TRUE(panel) << rivalArrives;
        EXPECT_EQ(panel->abortTicker, 2);
        EXPECT_TRUE(panel->allianceGroups.empty());
        if (rivalArrives) {
            Feud().curOpponentMatchup = rival;
            // The third try finds the team. The ticker stops at 3 and stays there through ten more
            // seconds; if it went on counting, it would pass five and close a panel that is in
            // use.
            world.StepSeconds(1.0f);
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->allianceGroups.size(), 1u) << "the rows once the rival team is there";
            world.StepSeconds(10.0f);
            ASSERT_TRUE(panel) << "a filled panel stays";
            EXPECT_EQ(panel->abortTicker, 3) << "and tries no more";
            Engine::Object::Destroy(panel->gameObject());
            Frames(1);
        } else {
            // Together with the first 2.5 seconds this makes 7.5, past the sixth try. The
            // reference turning false shows that the panel was destroyed and not just hidden.
            world.StepSeconds(5.0f);
            EXPECT_FALSE(panel) << "closed after more than five tries";
        }
    }
}

// Each frame the panel asks for a redraw once the brawl is over for the own side (no own team,
// no time left, nobody standing), and closes itself once the clock has stood at zero 101 frames.
TEST_F(FeudHub, ThePanelAsksForARedrawOnceTheBrawlIsOverAndClosesAfter101FramesAtZero) {
    // The war timer is in minutes: with 60 the brawl still runs 30 * 60 seconds after its start
    // and has no time left after 60 * 60.
    record->warTimer = 60;
    FactionFeudMatchup own = *Feud().curPendingMatchup;
    own.teamID = "t1";
    own.isActive = true;
    own.startTime = now;
    own.members = {Member("me", 100), std::nullopt};
    // Copied from the own team so that the two differ in the player's health alone. The empty
    // second slot stays in both, to show that it counts neither as standing nor as out.
    FactionFeudMatchup knockedOut = own;
    knockedOut.members = {Member("me", 0), std::nullopt};
    FactionFeudMatchup rival;
    rival.teamID = "t2";
    rival.members = {Member("r1", 50)};
    Feud().curOpponentMatchup = rival;
    int redraws = 0;
    // Counts the requests in place of redrawing anything, since there is no hub here to answer
    // them.
    FactionFeudManager::Hooks().redraw = [&redraws] { ++redraws; };
    const Engine::DateTime start = now;
    const struct {
        const char* what;
        std::optional<FactionFeudMatchup> team;
        int secondsOn;
        bool redraw;
    } cases[] = {
        {"running", own, 0, false},
        {"a null member is skipped, not counted as out", own, 30 * 60, false},
        {"no own team", std::nullopt, 0, true},
        {"nobody standing", knockedOut, 0, true},
        {"no time left", own, 60 * 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        now = start.AddSeconds(c.secondsOn);
        Feud().curAllianceMatchup = c.team;
        Engine::Ref<FactionFeudBrawlTileScript> panel(FactionFeudBrawlTileScript::Create(nullptr));
        ASSERT_TRUE(panel);
        Frames(1);
        // Set back after one frame, so requests made while the panel was being created do not
        // count. The three frames after it show what the running panel does.
        redraws = 0;
        Frames(3);
        EXPECT_EQ(redraws > 0, c.redraw) << redraws;
        // A panel may close itself in these cases, so the reference is tested before it is used.
        if (panel) {
            Engine::Object::Destroy(panel->gameObject());
        }
        Frames(1);
    }

    // The clock goes back to the start, and the own team is set again because the last case left
    // the time used up. The count of frames at zero has to begin at 0 for the part that follows.
    now = start;
    Feud().curAllianceMatchup = own;
    Engine::Ref<FactionFeudBrawlTileScript> panel(FactionFeudBrawlTileScript::Create(nullptr));
    Frames(2);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->ticksAtZero, 0);
    now = start.AddSeconds(60 * 60);
    Frames(100);
    ASSERT_TRUE(panel);
    // The limit is passed by the 101st frame, not reached by the 100th: at a count of 100 the
    // panel is still open.
    EXPECT_EQ(panel->ticksAtZero, 100);
    EXPECT_FALSE(panel->closed) << "100 frames at zero keep it";
    Frames(1);
    // Closing starts an outro, so right after the frame the panel may still exist with its closed
    // flag set. Both outcomes are accepted here, and two seconds later it has to be gone.
    EXPECT_TRUE(!panel || panel->closed) << "the 101st closes it";
    world.StepSeconds(2.0f);
    EXPECT_FALSE(panel) << "gone after its outro";
}

// The help panel lists the running feud's scoring set: the damage step in the header, then the
// amounts of the star ratings and the gem bonuses; other rows are passed over, later rows win.
TEST_F(FeudHub, TheBrawlHelpListsTheRunningFeudsScoring) {
    auto& table = FactionFeudScoringDataManager::Instance();
    // Emptied before loading, so no rows from elsewhere mix with the set, and emptied again at the
    // end.
    table.Unload();
    // Traced for the set "S": damage gives the step 500 for the header and "+ 10"; ratings 1 to 3
    // give 20, 30 and 40; gem matches of 4 and 5 give 50 and 65, the last row replacing the
    // earlier 60. Rating 4, a gem match of 6, the unknown parameter and the set "T" have no line
    // in the panel and leave it unchanged.
    table.Load(std::string(R"([
        {"FactionFeudScoringID": "S", "Parameter": "FW_Damage", "InValue": 500, "OutValue": 10},
        {"FactionFeudScoringID": "S", "Parameter": "FW_DefeatOpponent_StarRating", "InValue": 1, "OutValue": 20},
        {"FactionFeudScoringID": "S", "Parameter": "FW_DefeatOpponent_StarRating", "InValue": 2, "OutValue": 30},
        {"FactionFeudScoringID": "S", "Parameter": "FW_DefeatOpponent_StarRating", "InValue": 3, "OutValue": 40},
        {"FactionFeudScoringID": "S", "Parameter": "FW_GemMatchBonus", "InValue": 4, "OutValue": 50},
        {"FactionFeudScoringID": "S", "Parameter": "FW_GemMatchBonus", "InValue": 5, "OutValue": 60},
        {"FactionFeudScoringID": "S", "Parameter": "FW_GemMatchBonus", "InValue": 6, "OutValue": 70},
        {"FactionFeudScoringID": "S", "Parameter": "FW_DefeatOpponent_StarRating", "InValue": 4, "OutValue": 71},
        {"FactionFeudScoringID": "S", "Parameter": "FW_Unknown", "InValue": 1, "OutValue": 80},
        {"FactionFeudScoringID": "T", "Parameter": "FW_Damage", "InValue": 9, "OutValue": 90},
        {"FactionFeudScoringID": "S", "Parameter": "FW_GemMatchBonus", "InValue": 5, "OutValue": 65}])"));
    // The panel finds its set through the running feud's scoringID, so this has to be in place
    // before the push.
    record->scoringID = "S";
    manager->QueuePush(FactionFeudBrawlHelpScript::kShortName);
    Settle();
    auto* help = manager->TryGetScreen<FactionFeudBrawlHelpScript>();
    ASSERT_TRUE(help);
    const auto loc = [](const char* key) { return OrvCore::OrvLocalization::Get(key); };
    EXPECT_EQ(help->Title->text(), loc("!!FF_BRAWL_INFO_TITLE"));
    EXPECT_EQ(help->ScoreDesc1Text->text(), Engine::Format(loc("!!FF_BRAWL_INFO_SCORE_HEADER1"), 500));
    // Pairs each label with its text in the order of the panel. The labels are taken by address so
    // that a missing one is reported by the assertion and not read through.
    const std::pair<const Engine::Ref<Engine::TextLabel>*, const char*> amounts[] = {
        {&help->ScoreAmt1Text, "+ 10"}, {&help->ScoreAmt2Text, "+ 20"}, {&help->ScoreAmt3Text, "+ 30"},
        {&help->ScoreAmt4Text, "+ 40"}, {&help->ScoreAmt5Text, "+ 50"}, {&help->ScoreAmt6Text, "+ 65"},
    };
    for (const auto& [text, shown] : amounts) {
        ASSERT_TRUE(*text);
        EXPECT_EQ((*text)->text(), shown);
    }
    table.Unload();
}

TEST_F(FeudHub, TheTeamChatShowsTheTeamsChannelOnlyWhileBrawlingAndClearsItsBadgeWhenOpened) {
    // The chat panel is made from a template of the faction home, so the templates have to be
    // registered before the hub opens; the hub builds the panel as it comes up.
    FactionLayouts::RegisterHomeTemplates();
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(hub->ffChatController) << "the panel is made once the hub is up";
    EXPECT_EQ(hub->ffChatController->GetChannelType(), ChatChannelType::FACTION);
    // Outside a brawl the chat exists but has neither a button nor a visible panel, and it points
    // at the faction's channel.
    EXPECT_FALSE(hub->Button_TeamChat->activeSelf());
    EXPECT_FALSE(hub->ffChatController->gameObject()->activeSelf());

    SetBrawl(true); // the match-made sequence was seen
    ASSERT_EQ(Feud().curState, State::Brawling);
    hub->RedrawFactionFeudData();
    Frames(3);
    Transit();
    EXPECT_EQ(hub->ffChatController->GetChannelType(), ChatChannelType::FACTION_FEUD);
    EXPECT_TRUE(hub->Button_TeamChat->activeSelf());

    // Setting the count raises the change at once: no frame runs before the badge is read.
    StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 3);
    EXPECT_EQ(hub->ChatStack->text(), "3");
    EXPECT_TRUE(hub->ChatStack->gameObject()->activeSelf());
    OrvCore::OrvSoundPlayer::ResetCounts();
    // The one handler toggles: it opens a closed chat and closes an open one. Opening also clears
    // the count and hides the badge's root; closing brings the root back, ready for new lines.
    hub->OnClickShowTeamChat();
    EXPECT_TRUE(hub->chatPopupShown);
    EXPECT_TRUE(hub->ffChatController->gameObject()->activeSelf());
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::stack_FactionFeudChat), 0) << "opened lines are read";
    EXPECT_FALSE(hub->chatStackRoot->activeSelf());
    ASSERT_TRUE(hub->ffChatController->showChatPopupTween);
    EXPECT_TRUE(hub->ffChatController->showChatPopupTween->AnyTweenPlaying()) << "the popup grows in";
    Frames(1);
    // The panel fills the hub's chat holder, whatever size its template was made at.
    auto* panelRect = Engine::AsRectTransform(hub->ffChatController->transform());
    EXPECT_EQ(panelRect->anchorMin(), Engine::Vector2(0, 0));
    EXPECT_EQ(panelRect->anchorMax(), Engine::Vector2(1, 1));
    EXPECT_EQ(panelRect->sizeDelta(), Engine::Vector2(0, 0));
    EXPECT_EQ(panelRect->anchoredPosition(), Engine::Vector2(0, 0));
    hub->OnClickShowTeamChat();
    EXPECT_FALSE(hub->chatPopupShown);
    EXPECT_FALSE(hub->ffChatController->gameObject()->activeSelf());
    EXPECT_TRUE(hub->chatStackRoot->activeSelf());
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    // Counts a clip in everything heard since the reset before the first tap. Each sound is
    // expected once, so a toggle that plays on the button and again in the panel would fail.
    const auto times = [&](const char* clip) {
        return std::count(heard.begin(), heard.end(), std::string(clip));
    };
    EXPECT_EQ(times("SFX_Chat_Expand"), 1) << "opening sounds once";
    EXPECT_EQ(times("SFX_Chat_Collapse"), 1) << "closing sounds once";

    // The brawl over: the open panel closes and goes back to the faction's room.
    hub->OnClickShowTeamChat();
    // With both teams gone the state falls back from Brawling to what the record gives. The chat
    // was left open just before, so this redraw has to close it too, and not just change the
    // channel.
    Feud().curAllianceMatchup.reset();
    Feud().curOpponentMatchup.reset();
    Feud().RefreshCurState();
    ASSERT_NE(Feud().curState, State::Brawling);
    hub->RedrawFactionFeudData();
    Frames(3);
    Transit();
    EXPECT_FALSE(hub->chatPopupShown);
    EXPECT_FALSE(hub->ffChatController->gameObject()->activeSelf());
    EXPECT_EQ(hub->ffChatController->GetChannelType(), ChatChannelType::FACTION);
    EXPECT_TRUE(hub->Button_TeamChat->activeSelf()) << "shown by the brawl, the button stays";
    // The count lives in a shared manager and would show as a badge in the next test.
    StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 0);
}

// The brawl panel's own chat button opens the hub's team chat and shows the feud chat's badge; a
// panel left faded is shown by force after 31 frames, once until it is armed again; it fills its
// holder.
TEST_F(FeudHub, TheBrawlPanelOpensTheTeamChatShowsItsBadgeAndDoesNotStayHidden) {
    // As in the hub's chat test, the templates have to be there before Open for the chat panel to
    // exist.
    FactionLayouts::RegisterHomeTemplates();
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    FactionFeudMatchup own = *Feud().curPendingMatchup;
    own.teamID = "t1";
    own.isActive = true;
    // The brawl's clock runs: a panel at 0 seconds would close itself while the test looks on.
    record->warTimer = 60;
    own.startTime = now;
    own.members[1] = Member("me", 100);
    own.members[1]->isPlayer = true;
    FactionFeudMatchup rival;
    rival.teamID = "t2";
    rival.members = {Member("r1", 50), Member("r2", 50), Member("r3", 50)};
    Feud().curAllianceMatchup = own;
    Feud().ShowBrawlMatchMakeAnim(own.brawlID()); // the match-made sequence was seen
    Feud().curOpponentMatchup = rival;
    Feud().RefreshCurState();
    hub->RedrawFactionFeudData();
    Frames(3);
    Transit();
    FactionFeudBrawlTileScript* panel = hub->BrawlTileScript.Get();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->ChatStack);

    StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 2);
    Frames(1);
    EXPECT_EQ(panel->ChatStack->text(), "2");
    std::vector<std::string> told;
    const auto listening = Engine::Journey::lineLogged().Subscribe([&told](const std::string& line) {
        if (line.starts_with("feud brawl ")) {
            told.push_back(line);
        }
    });
    // Called while the chat is closed, so the hub's toggle opens it. The tap is told once on the
    // journey, although two screens take part in it.
    panel->OnClickTeamChat();
    Engine::Journey::lineLogged().Unsubscribe(listening);
    EXPECT_TRUE(hub->chatPopupShown) << "the hub's own toggle ran";
    EXPECT_EQ(told, (std::vector<std::string>{"feud brawl team chat"}));
    // Closes the chat again through the same toggle, so that it does not lie over the panel in the
    // rest of the test.
    hub->OnClickShowTeamChat();

    auto* rect = dynamic_cast<Engine::RectTransform*>(panel->transform());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->anchorMin(), Engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), Engine::Vector2(1, 1));

    Frames(20); // the panel's intro plays out
    ASSERT_TRUE(panel->BrawlTileRoot);
    auto* fade = panel->BrawlTileRoot->GetComponent<Engine::CanvasGroup>();
    // The layout may come without a canvas group on the root. One is added then, so that the alpha
    // can be set to 0 by hand as a stuck fade would leave it.
    if (!fade) {
        fade = panel->BrawlTileRoot->AddComponent<Engine::CanvasGroup>();
    }
    // Arms the check and starts its count from 0. The count runs in frames: after 20 the alpha is
    // untouched, and after 35 the 31 are past and it is forced to 1.
    panel->ResetVisibilityFailsafeTicker();
    fade->SetAlpha(0.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(fade->alpha(), 0.0f) << "not yet";
    Frames(15);
    EXPECT_FLOAT_EQ(fade->alpha(), 1.0f);
    EXPECT_FALSE(panel->isUseVisibilityFailSafe);
    // The check switched itself off when it acted, so 40 more frames leave the alpha at 0. A panel
    // faded out on purpose later on is therefore not forced back.
    fade->SetAlpha(0.0f);
    Frames(40);
    EXPECT_FLOAT_EQ(fade->alpha(), 0.0f) << "once until armed again";
    fade->SetAlpha(1.0f);
    StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 0);
}

TEST_F(FeudHub, ATeamLineCountsOnTheBadgeOnlyWhileTheTeamChatIsClosed) {
    FactionLayouts::RegisterHomeTemplates();
    auto* chats = Engine::GameObject::Create("chats", root->transform())->AddComponent<ChatChannelManager>();
    // The read mark is kept in the player's saved data, so a player object is needed, flagged as
    // loaded.
    auto* holder = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    QFPlayerData& player = *holder->SaveData.PlayerData;
    player.PlayerDataLoaded = true;
    Hub* hub = Open();
    ASSERT_TRUE(hub && hub->ffChatController);
    ShowBrawl(hub, true); // the match-made sequence was seen
    ASSERT_EQ(hub->ffChatController->GetChannelType(), ChatChannelType::FACTION_FEUD);
    ChatChannel& team = *chats->GetChannel(ChatChannelType::FACTION_FEUD);
    // Tells the chat which team's lines are its own. The rows use "t1" for lines it shows and "t2"
    // for a line it passes over.
    FactionFeudChatController::currentTeamId = [] { return std::string("t1"); };
    const std::int64_t at = OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
    // The mark starts at the present second, and each line gets a later one, at + 1, at + 2 and so
    // on, so each is new against the mark and can raise the badge.
    player.FactionFeudChatLastReceivedAt = at;
    StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 0);
    const struct {
        bool open;
        const char* team;
        int badge;
    } cases[] = {
        {false, "t1", 1},
        {true, "t1", 0}, // read as it arrives
        {false, "t1", 1},
        {true, "t2", 1}, // another team's line is not shown, so not read
    };
    int second = 0;
    for (const auto& c : cases) {
        // The handler toggles, so it is called just when the wanted state differs from the present
        // one. Calling it on each row would invert half of them.
        if (c.open != hub->chatPopupShown) {
            hub->OnClickShowTeamChat();
            Frames(1);
        }
        StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 0);
        auto line = std::make_shared<ChatEntryInfo>();
        line->Type = ChatEntryInfo::EType::FactionFeud_Chat;
        line->UDID = "u1";
        line->Message = "go";
        line->TeamID = c.team;
        // The submission time is taken in milliseconds, hence the factor of 1000. The increment
        // comes first, so the first line is stamped one second after the mark.
        line->TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC((at + ++second) * 1000);
        team.AddChatEntry(line);
        Frames(1); // an open chat marks what it read on the next frame
        EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::stack_FactionFeudChat), c.badge)
            << "open " << c.open << " team " << c.team;
    }
    EXPECT_EQ(player.FactionFeudChatLastReceivedAt, at + second) << "the mark moved with what was read";
    StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 0);
}

TEST_F(FeudHub, ACoveredHubClosesWhatCoversItWhenTheFeudMovesOn) {
    // A plain probe screen that does nothing of its own, so whatever closes it in this test is the
    // hub's doing.
    ScreensTest::RegisterScreen<ScreensTest::Probe<1>>("cover");
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    manager->QueuePush("cover");
    Settle();
    ASSERT_EQ(Stack().front(), "cover");
    // The first frames check the quiet case. A hub that closed its cover without a change of state
    // would shut each screen opened from it.
    Frames(3);
    EXPECT_EQ(Stack().front(), "cover") << "nothing changed yet";
    FactionFeudMatchup searching;
    // An own team with an id, not active and without a rival, gives Searching. The hub showed
    // Active before, so its next frame sees the difference and closes the cover.
    searching.teamID = "t1";
    Feud().curAllianceMatchup = searching;
    Feud().RefreshCurState();
    ASSERT_EQ(Feud().curState, State::Searching);
    Frames(2);
    Settle();
    EXPECT_EQ(Stack().front(), Hub::kShortName);
}

// A reply whose feud record moves the state at once, while another screen covers the hub: the
// covered hub is not redrawn (it keeps the state it showed), so its own frame still closes the cover.
// A reply that routes the feud while the hub is covered leaves the cover on top: the hub keeps the
// routing and follows it once the cover is closed.
TEST_F(FeudHub, ACoveredHubTakesTheRoutingAndFollowsItOnceBackOnTop) {
    // The routing word has to survive being covered: it is kept on the hub, and used when the hub
    // gets the top place back.
    ScreensTest::RegisterScreen<ScreensTest::Probe<1>>("cover");
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    manager->QueuePush("cover");
    Settle();
    Frames(3);
    ASSERT_EQ(Stack().front(), "cover");
    // The same hook that opens the hub when it is closed; here the hub is already on the stack,
    // under the cover, so the call hands over the route without a second push.
    FactionFeudManager::Hooks().display("leaderboard");
    Settle();
    Frames(3);
    EXPECT_EQ(Stack().front(), "cover") << "not brought forward over the screen covering it";
    EXPECT_EQ(hub->routing, "leaderboard");
    manager->TopScreen()->CloseScreen();
    Settle();
    // The hub acts on the route in a later frame, and that pushes a screen of its own. So frames
    // run first and the push is settled after them.
    Frames(30);
    Settle();
    EXPECT_EQ(Stack().front(), "frontEnd_factionfeud_leaderboard") << "followed once back on top";
}

TEST_F(FeudHub, AReplyThatMovesTheFeudUnderACoveredHubClosesTheCover) {
    ScreensTest::RegisterScreen<ScreensTest::Probe<1>>("cover");
    const struct {
        const char* what;
        const char* start;
        const char* end;
        State moved;
    } cases[] = {
        {"the feud ended", "01/01/2020 00:00:00", "01/01/2021 00:00:00", State::Inactive},
        {"the next feud is yet to start", "01/01/2031 00:00:00", "01/01/2032 00:00:00", State::Upcoming},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reply in the case before replaced the manager's record, so the fixture's running
        // feud is put back for each case before the hub opens.
        Feud().curFactionFeud = record;
        Feud().RefreshCurState();
        Hub* hub = Open();
        ASSERT_TRUE(hub);
        manager->QueuePush("cover");
        Settle();
        Frames(3);
        ASSERT_EQ(Stack().front(), "cover");
        ASSERT_FALSE(hub->isRedrawRequested);
        // The clock stands in March 2030. A feud from 2020 to 2021 is over by then and gives
        // Inactive; one starting in 2031 lies ahead and gives Upcoming.
        const Engine::Json::Value state = Engine::Json::Parse(
            std::string(R"({"feud_data": {"FactionWarID": "F2", "StartTime": ")") + c.start + R"(", "EndTime": ")" +
            c.end + R"(", "MaxMemberPerWar": 3}})");
        Feud().ParseUnifiedUpdate(state.as_object());
        ASSERT_EQ(Feud().curState, c.moved);
        // If the parse redrew the covered hub, the hub would take over the new state and its next
        // frame would find no difference, leaving the cover in place.
        EXPECT_FALSE(hub->isRedrawRequested) << "a covered hub is not redrawn";
        Frames(2);
        Settle();
        const auto stack = Stack();
        EXPECT_EQ(std::count(stack.begin(), stack.end(), std::string("cover")), 0) << "the cover closed";
        // A state change may bring up further screens besides the hub. The loop closes what is
        // left, with a limit of eight, so that the next case starts from an empty stack.
        for (int i = 0; i < 8 && manager->TopScreen(); ++i) {
            manager->TopScreen()->CloseScreen();
            Settle();
            Frames(30);
        }
        ASSERT_FALSE(manager->TopScreen());
    }
}

// A route can lead nowhere: to a rival that is missing, or to a setup already done. The hub must
// then clear the word and come in as usual. The third row opens a real screen, and the same has to
// hold after it closes.
TEST_F(FeudHub, ARoutingItCannotFollowOrAScreenItOpenedLeavesTheHubShownWithItsIntroAndRedrawing) {
    const struct {
        const char* route;
        bool teamSet;
        const char* opens; // the screen the routing opens over the hub, closed again by the player
    } cases[] = {
        {"selectopponent", false, nullptr}, // no rival team yet
        {"teamsetup", true, nullptr},       // the lineup is set already
        {"leaderboard", false, "frontEnd_factionfeud_leaderboard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        // Marks the lineup as set, which makes the "teamsetup" route pointless. The other rows
        // leave it false.
        Feud().isPlayerTeamSet = c.teamSet;
        FactionFeudManager::Hooks().display(c.route);
        Settle();
        Transit();
        Hub* hub = manager->TryGetScreen<Hub>();
        ASSERT_TRUE(hub);
        if (c.opens) {
            Settle();
            ASSERT_EQ(Stack().front(), c.opens);
            manager->TopScreen()->CloseScreen();
            Settle();
            Transit();
        }
        ASSERT_EQ(Stack().front(), Hub::kShortName);
        EXPECT_TRUE(hub->routing.empty());
        EXPECT_TRUE(hub->isIntroComplete) << "the front page's intro played";
        EXPECT_FALSE(hub->isRedrawBusy);
        // An extra redraw shows that nothing is stuck. If the route had left the busy flag on, the
        // request would still be waiting after the frame.
        hub->RedrawFactionFeudData();
        Frames(1);
        EXPECT_FALSE(hub->isRedrawRequested) << "a later redraw is not held back";
        hub->CloseScreen();
        Settle();
        Frames(30);
        ASSERT_FALSE(manager->TryGetScreen<Hub>());
    }
}

TEST_F(FeudHub, TheHealModalShowsOneButtonByItsCostsAndCloseWhenTheFeudIsOver) {
    using Modals = FactionFeudModalsScript;
    // One modal mode, two buttons: with no packs to spend the heal is paid in cash alone, and with
    // 3 packs it is paid from both. The pack cost alone makes the difference, since the cash cost
    // is 40 in both rows.
    const struct {
        int packCost;
        Modals::Action button;
    } cases[] = {{0, Modals::Action::HealOnlyBuy}, {3, Modals::Action::HealAndBuy}};
    for (const auto& c : cases) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("modalMode", 4);
        info->Add("packCost", c.packCost);
        info->Add("cashCost", 40);
        manager->QueuePush(Modals::kShortName, info);
        Settle();
        auto* modal = manager->TryGetScreen<Modals>();
        ASSERT_TRUE(modal);
        EXPECT_EQ(modal->shown.button, c.button) << c.packCost;
        EXPECT_EQ(modal->buttonHealOnlyBuyObject->activeSelf(), c.packCost == 0);
        EXPECT_EQ(modal->buttonHealAndBuyObject->activeSelf(), c.packCost > 0);
        EXPECT_FALSE(modal->buttonLeaveObject->activeSelf());
        // Empties the list of sounds, so that the last clip heard belongs to the close and not to
        // the opening.
        OrvCore::OrvSoundPlayer::ResetCounts();
        modal->OnClickClose();
        EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), OrvCore::OrvSoundPlayer::kClickClip1) << "the close sounds";
        Settle();
    }
    // ForMode works out the look from its arguments, so these modes can be checked without pushing
    // the screen.
    EXPECT_EQ(Modals::ForMode(Modals::modalModes::autoFillFailed, 0, false, false).button, Modals::Action::Loot);
    EXPECT_EQ(Modals::ForMode(Modals::modalModes::matchSummary, 0, false, true).button, Modals::Action::None);
    EXPECT_TRUE(Modals::ForMode(Modals::modalModes::feudRules, 0, false, false).rules);

    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("modalMode", 3);
    info->Add("packCost", 2);
    manager->QueuePush(Modals::kShortName, info);
    Settle();
    // The feud ends while the modal is open. The heal button has to look at the state at the
    // moment of the tap and close, or packs would be spent on a feud that is over.
    Feud().curState = State::Inactive;
    manager->TryGetScreen<Modals>()->OnClickHeal();
    Settle();
    EXPECT_TRUE(Stack().empty() || Stack().front() != Modals::kShortName) << "closed without healing";
}

// The join, loot and new-feud modes: a join with no ticket lacking marks the modal as joining (and
// names a missing lineup); with tickets lacking and no way to offer them it closes and names the
// currency; loot leaves the lineup for the loot menu; the new-feud notice counts to the feud's start.
// The shown button's price: packs for a heal, cash for the heal that buys all, both (as a pair)
// for a heal that buys the rest, the tickets for a join, and the tickets' cash without a ticket conversion.
TEST_F(FeudHub, TheModalsButtonShowsItsPriceAgainstWhatThePlayerOwns) {
    using Modals = FactionFeudModalsScript;
    auto* holder = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    // The player owns one pack and 50 in hard currency. The price text is built from the cost and
    // the amount owned, so the expected strings below use the same two amounts.
    holder->SaveData.ResourceData.SetCurrencyInventory({{"HealthPack", 1}, {"HardCurrency", 50}});
    const std::string packs2 = UIButtonArt::FormatPriceText(2, 1);
    const std::string cash40 = UIButtonArt::FormatPriceText(40, 50);
    const struct {
        int mode, packCost, cashCost, tokens;
        std::string price;
        // Filled in the one row that pays in both currencies. There the single price is empty and
        // the pair is shown; in the other rows the pair stays empty and hidden.
        std::string packPrice = {}, cashPrice = {}; // the pair beside their sprites
    } cases[] = {
        {3, 2, 0, 0, packs2}, {4, 0, 40, 0, cash40}, {4, 2, 40, 0, "", packs2, cash40},
        {5, 0, 0, 3, "3"},    {6, 0, 40, 3, cash40}, {1, 0, 0, 0, ""},
    };
    // Makes sure that the price text depends on the amount owned. If it did not, a modal that
    // ignored the inventory would pass the rows below.
    ASSERT_NE(packs2, UIButtonArt::FormatPriceText(2, 5)) << "the owned amount shows in the price";
    for (const auto& c : cases) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("modalMode", c.mode);
        info->Add("packCost", c.packCost);
        info->Add("cashCost", c.cashCost);
        info->Add("tokenCost", c.tokens);
        manager->QueuePush(Modals::kShortName, info);
        Settle();
        auto* modal = manager->TryGetScreen<Modals>();
        ASSERT_TRUE(modal) << c.mode;
        EXPECT_EQ(modal->priceText->text(), c.price) << c.mode << " " << c.packCost;
        // The label is switched off when there is nothing to pay, as in the row without any cost,
        // so an empty price leaves no gap with an icon beside it.
        EXPECT_EQ(modal->priceText->gameObject()->activeSelf(), !c.price.empty()) << c.mode;
        EXPECT_EQ(modal->twoPriceRoot->activeSelf(), !c.packPrice.empty()) << c.mode;
        if (!c.packPrice.empty()) {
            EXPECT_EQ(modal->packPriceText->text(), c.packPrice);
            EXPECT_EQ(modal->cashPriceText->text(), c.cashPrice);
        }
        modal->OnClickClose();
        Settle();
    }
}

TEST_F(FeudHub, TheJoinLootAndNewFeudModesDoWhatTheirButtonsSay) {
    using Modals = FactionFeudModalsScript;
    // Pushes the modal in a given mode, lets the caller add the keys that mode reads, and returns
    // the open screen. All keys have to be in place before the push, since the screen reads them
    // as it comes up.
    auto open = [&](int mode, const std::function<void(UIScreen::ScreenInfo&)>& fill) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("modalMode", mode);
        fill(*info);
        manager->QueuePush(Modals::kShortName, info);
        Settle();
        return manager->TryGetScreen<Modals>();
    };
    // The token count is what the player lacks, not what the join costs. With 0 the modal goes
    // into joining, with or without a lineup; with 2 it closes and the prompt for more tickets
    // follows, which here finds no such currency in the table and logs it.
    const struct {
        bool lineup;
        int tokens;
        bool joining;
        bool open;
        const char* logged;
    } joins[] = {
        {true, 0, true, true, ""},
        {false, 0, false, true, "joinWrestlers is null..."},
        {true, 2, false, false, "Unable to find currency: FightCardGenericTicket"},
    };
    for (const auto& c : joins) {
        Modals* modal = open(5, [&](UIScreen::ScreenInfo& info) {
            info.Add("tokenCost", c.tokens);
            if (c.lineup) {
                info.Add("joinWrestlers", std::vector<std::string>{"C1", "C2"});
            }
        });
        ASSERT_TRUE(modal);
        EXPECT_TRUE(modal->buttonJoinObject->activeSelf());
        Engine::LogCapture log;
        modal->OnClickJoin();
        // Read before the frames run: a join closes the modal, which is gone after them.
        EXPECT_EQ(modal->mIsJoining, c.joining) << c.tokens;
        Settle();
        EXPECT_EQ(manager->TryGetScreen<Modals>() != nullptr, c.open) << c.tokens;
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        }
        // Two of the three cases leave the modal open. It is closed by hand so that the next push
        // starts from a fresh one.
        if (manager->TryGetScreen<Modals>()) {
            modal->OnClickClose();
            Settle();
        }
    }

    int leftForLoot = 0, reset = 0;
    // The lineup hooks are static and the replacements capture local counters, so the old ones are
    // kept and put back at the end.
    const Modals::LineupHooks saved = Modals::Lineup();
    Modals::Lineup() = {[&] { ++leftForLoot; }, [&] { ++reset; }, nullptr};
    Modals* loot = open(2, [](UIScreen::ScreenInfo& info) { info.Add("reqString", std::string("Ace")); });
    ASSERT_TRUE(loot);
    EXPECT_TRUE(loot->buttonLootObject->activeSelf());
    // Leaving for loot runs the first hook and not the second. The second forgets what the lineup
    // meant to do after the player leaves, and here that is still needed.
    loot->OnClickLoot();
    Settle();
    EXPECT_FALSE(manager->TryGetScreen<Modals>());
    EXPECT_EQ(leftForLoot, 1);
    EXPECT_EQ(reset, 0) << "leaving for the loot keeps what the lineup does after it";

    // The start lies 90 seconds ahead, so the notice counts down to it. Moving the start into the
    // past afterwards, with the clock standing still, makes the same open notice switch to the
    // feud's end.
    record->startTime = now.AddSeconds(90);
    Modals* news = open(8, [](UIScreen::ScreenInfo& info) { info.Add("timerMsg", std::string("soon")); });
    ASSERT_TRUE(news);
    EXPECT_TRUE(news->body2Text->gameObject()->activeSelf());
    EXPECT_EQ(news->body2Text->text(), OrvCore::OrvLocalization::Get("!!FF_NEW_FEUD_DESC_2"));
    EXPECT_EQ(news->timerMsgText->text(), OrvCore::OrvLocalization::Get("!!STARTS_IN"));
    EXPECT_EQ(news->timerText->text(), PlayerInfoScript::BuildTimerString2(90));
    record->startTime = now.AddSeconds(-10);
    // The notice updates its timer about once a second; 70 frames are a little more than that, so
    // at least one update falls into them.
    Frames(70);
    EXPECT_EQ(news->timerMsgText->text(), OrvCore::OrvLocalization::Get("!!ENDS")) << "started: it counts to the end";
    EXPECT_EQ(news->timerText->text(), PlayerInfoScript::BuildTimerString2(86400));
    news->OnClickClose();
    Settle();
    EXPECT_EQ(reset, 1) << "a close forgets what the lineup would do after leaving";
    Modals::Lineup() = saved;
}

// Each button's outro: Quit and Leave close at once without it and then confirm; Loot, a join
// short of tickets and Buy play it first and act at its end; the buy prompt's close does not
// play it again, and Buy leaves the modal open, joining.
TEST_F(FeudHub, TheModalsButtonsPlayTheirOutroOrNotAndActAfterIt) {
    using Modals = FactionFeudModalsScript;
    int confirmed = 0, leftForLoot = 0;
    // The outro plays seen when the follow-up ran (-1: not run yet).
    long outrosWhenActed = -1;
    std::string outro;
    // Counts by the tween's name in a history kept outside the modal, because the modal and its
    // tweens are gone by the time the last checks are made.
    auto outrosSoFar = [&outro] {
        const auto& played = UITweenController::PlayHistory();
        return long(std::count(played.begin(), played.end(), outro));
    };
    const Modals::LineupHooks saved = Modals::Lineup();
    Modals::Lineup().leaveForLoot = [&] {
        ++leftForLoot;
        outrosWhenActed = outrosSoFar();
    };
    // Quit and Leave act with 0 outros, Loot with 1. The last two rows run no hook that is counted
    // here, so their order value stays at -1, and the outro is checked by its number alone.
    const struct {
        const char* what;
        int mode;
        int tokens;
        std::function<void(Modals&)> press;
        int outros; // outro plays the press started
        bool staysOpen;
    } cases[] = {
        {"quit", 0, 0, [](Modals& m) { m.OnClickQuit(); }, 0, false},
        {"leave", 1, 0, [](Modals& m) { m.OnClickLeave(); }, 0, false},
        {"loot", 2, 0, [](Modals& m) { m.OnClickLoot(); }, 1, false},
        {"join short of tickets", 5, 2, [](Modals& m) { m.OnClickJoin(); }, 1, false},
        {"buy", 6, 2, [](Modals& m) { m.OnClickBuy(); }, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        confirmed = leftForLoot = 0;
        outrosWhenActed = -1;
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("modalMode", c.mode);
        info->Add("tokenCost", c.tokens);
        info->Add("joinWrestlers", std::vector<std::string>{"C1"});
        // One callback serves both Quit and Leave. It notes the outro count at the moment it runs,
        // so a modal that animated first would be caught.
        info->Add("confirmCall", std::function<void()>([&] {
                      ++confirmed;
                      outrosWhenActed = outrosSoFar();
                  }));
        manager->QueuePush(Modals::kShortName, info);
        Settle();
        Modals* modal = manager->TryGetScreen<Modals>();
        ASSERT_TRUE(modal && modal->OutroTween);
        // The modal is gone after its close: its outro is counted by name in the play history.
        outro = modal->OutroTween->gameObject()->name;
        UITweenController::PlayHistory().clear();
        Engine::LogCapture log;
        c.press(*modal);
        // Checked straight after the press, before any frame. So for these modes the follow-up
        // runs inside the tap itself.
        EXPECT_EQ(outrosWhenActed, c.mode <= 2 ? c.outros : -1) << "the follow-up comes after the outro";
        Settle();
        EXPECT_EQ(outrosSoFar(), c.outros);
        EXPECT_EQ(manager->TryGetScreen<Modals>() != nullptr, c.staysOpen);
        EXPECT_EQ(confirmed, c.mode <= 1 ? 1 : 0);
        EXPECT_EQ(leftForLoot, c.mode == 2 ? 1 : 0);
        if (c.mode == 5) {
            EXPECT_TRUE(log.Contains("Unable to find currency: FightCardGenericTicket"))
                << "the prompt came after it";
        }
        // Buy keeps the modal, since the join continues once the tickets are bought. It is in the
        // joining state then and has to be closed here for the loop to go on.
        if (c.staysOpen) {
            EXPECT_TRUE(modal->mIsJoining);
            modal->OnClickClose();
            Settle();
        }
    }
    Modals::Lineup() = saved;
}

// A push without information (or without a key) reads every value as empty: nothing of the
// previous push, its leave callback above all, is left to run.
TEST_F(FeudHub, APushWithoutInformationKeepsNothingOfTheLastOne) {
    using Modals = FactionFeudModalsScript;
    int confirmed = 0;
    // The first push sets each value to something that is not its default, the callback included,
    // so a leftover of any of them would show in the second push.
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("modalMode", 4);
    info->Add("packCost", 3);
    info->Add("cashCost", 40);
    info->Add("confirmCall", std::function<void()>([&confirmed] { ++confirmed; }));
    manager->QueuePush(Modals::kShortName, info);
    Settle();
    Modals* modal = manager->TryGetScreen<Modals>();
    ASSERT_TRUE(modal);
    modal->OnClickClose();
    Settle();
    // A null information object is a legal push. The mode then reads as 0, which is the quit
    // question, and both costs read as 0.
    manager->QueuePush(Modals::kShortName, nullptr);
    Settle();
    modal = manager->TryGetScreen<Modals>();
    ASSERT_TRUE(modal);
    EXPECT_EQ(modal->modalMode, Modals::modalModes::quitConfirm);
    EXPECT_EQ(modal->packCost, 0);
    EXPECT_EQ(modal->cashCost, 0);
    EXPECT_TRUE(modal->buttonQuitObject->activeSelf());
    // Quit is the button that would run the leave callback. Pressing it is how a callback kept
    // from the first push would give itself away.
    modal->OnClickQuit();
    Settle();
    EXPECT_EQ(confirmed, 0) << "the earlier push's callback is gone";
}

// Heal and buy shows its two prices, each by its currency's sprite; the heal's reply: a success
// sends the hub to the join and closes, a failure is logged and keeps the modal open.
TEST_F(FeudHub, TheHealModalShowsBothPricesByTheirSpritesAndClosesOnlyOnAHealedReply) {
    using Modals = FactionFeudModalsScript;
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    ASSERT_EQ(Feud().curState, State::Active);
    const auto savedHeal = FactionsFeatureHooks::healWithPacksAndHardCurrency;
    // The failed reply comes first and leaves the modal open; it has to be closed before the
    // second pass. Both passes use a fresh push, so the joining and price state starts anew.
    for (const bool healed : {false, true}) {
        SCOPED_TRACE(healed);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("modalMode", 4);
        info->Add("packCost", 3);
        info->Add("cashCost", 40);
        manager->QueuePush(Modals::kShortName, info);
        Settle();
        Modals* modal = manager->TryGetScreen<Modals>();
        ASSERT_TRUE(modal);
        ASSERT_TRUE(modal->buttonHealAndBuyObject->activeSelf());
        EXPECT_TRUE(modal->twoPriceRoot->activeSelf());
        EXPECT_EQ(modal->packPriceText->text(), UIButtonArt::FormatPriceText(3, 0));
        EXPECT_EQ(modal->cashPriceText->text(), UIButtonArt::FormatPriceText(40, 0));
        ASSERT_TRUE(modal->packPriceIcon->sprite() && modal->cashPriceIcon->sprite());
        EXPECT_EQ(modal->packPriceIcon->sprite(), modal->healthPackSprite);
        EXPECT_EQ(modal->cashPriceIcon->sprite(), modal->hardCurrencySprite);
        // Emptied because the hub sets the word "join" on success, and a word left from before
        // would make the failed pass look healed.
        hub->routing.clear();
        int asked = 0;
        FactionsFeatureHooks::EnsureInstalled();
        // Answers within the call, before the button's handler returns. The handler therefore has
        // to be finished with its own set-up before it asks.
        FactionsFeatureHooks::healWithPacksAndHardCurrency =
            [&asked, healed](const std::vector<FactionsFeatureHooks::CharacterPtr>&,
                             OrvCore::MessageCallback reply) {
                ++asked;
                reply(healed, nullptr);
            };
        Engine::LogCapture log;
        modal->OnClickBuyAndHeal();
        // Read before the frames run: the hub acts on its routing word when it is on top again.
        EXPECT_EQ(hub->routing, healed ? "join" : "");
        Settle();
        EXPECT_EQ(asked, 1);
        // A failure keeps the modal so that the player can try again. The expected values are
        // mirrored: what holds for one reply is denied for the other, log line included.
        EXPECT_EQ(manager->TryGetScreen<Modals>() != nullptr, !healed);
        EXPECT_EQ(log.Contains("Heal Wrestler Fail"), !healed);
        if (!healed) {
            modal->OnClickClose();
            Settle();
        }
    }
    FactionsFeatureHooks::healWithPacksAndHardCurrency = savedHeal;
    // A mode with one price shows no pair.
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("modalMode", 3);
    info->Add("packCost", 2);
    manager->QueuePush(Modals::kShortName, info);
    Settle();
    Modals* modal = manager->TryGetScreen<Modals>();
    ASSERT_TRUE(modal);
    EXPECT_FALSE(modal->twoPriceRoot->activeSelf());
    modal->OnClickClose();
    Settle();
}

TEST_F(FeudHub, TheRulesShowTheFirstPlaceTrophyOfTheRunningFeudsBoard) {
    using Modals = FactionFeudModalsScript;
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    // The trophy table is loaded before the board, whose rows name trophies by id.
    TableRows::Reload(FactionFeudTrophyDataManager::Instance(),
                      R"([{"TrophyID": "TGold", "TrophyArt": "Gold", "TrophyBoost": ""},
                         {"TrophyID": "TSilver", "TrophyArt": "Silver", "TrophyBoost": ""}])");
    // "Other" stands first on purpose. A modal that took the first row for every feud would show
    // silver for "Mine" as well, and the first case would fail.
    TableRows::Reload(FactionFeudLeaderboardDataManager::Instance(), R"([
        {"LeaderboardID": "Other", "MinimumRank": 1, "TrophyReward": "TSilver"},
        {"LeaderboardID": "Mine", "MinimumRank": 1, "TrophyReward": "TGold"}])");
    const struct {
        const char* board; // the running feud's board row
        const char* art;
    } cases[] = {
        {"Mine", "UI/FactionFeuds/Gold"},
        {"Nowhere", "UI/FactionFeuds/Silver"}, // no row of its own: the table's first
    };
    int paused = 0;
    const Modals::LineupHooks saved = Modals::Lineup();
    Modals::Lineup().pauseBuckets = [&paused] { ++paused; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        // For "Nowhere" the lookup finds no row, so the record has no board. The rules then fall
        // back to the table's first row, which leads to silver.
        record->leaderboard = FactionFeudLeaderboardDataManager::Instance().GetData(c.board, true);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("modalMode", 13);
        manager->QueuePush(Modals::kShortName, info);
        // The art is asked for at the push; a file the run lacks never arrives, so look at once.
        Modals* modal = nullptr;
        // Looks after each frame for up to half a second, because the load has to be caught while
        // it is still listed as running.
        for (int i = 0; i < 30 && !modal; ++i) {
            Frames(1);
            modal = manager->TryGetScreen<Modals>();
        }
        ASSERT_TRUE(modal);
        EXPECT_TRUE(modal->FeudRulesRoot->activeSelf());
        ASSERT_FALSE(modal->TrophyODL.empty());
        EXPECT_TRUE(resources->IsODLLoading(c.art, modal->TrophyODL.front().Get()));
        Settle();
        modal->OnClickClose();
        Settle();
    }
    EXPECT_EQ(paused, 2) << "each reading of the rules keeps the lineup's buckets still";
    Modals::Lineup() = saved;
    TableRows::Reload(FactionFeudLeaderboardDataManager::Instance(), "[]");
    TableRows::Reload(FactionFeudTrophyDataManager::Instance(), "[]");
}

TEST_F(FeudHub, TheFeudTileCountsDownToTheStartThenTheEndAndSendsOutsidersToTheBoard) {
    // The tile's leaderboard screen is replaced by a probe, so the tap can be followed to its
    // target without building the real board.
    ScreensTest::RegisterScreen<ScreensTest::Probe<2>>(WarGamesTileScript::kLeaderboardScreen);
    auto* tile = Engine::GameObject::Create("WarGamesTile")->AddComponent<WarGamesTileScript>();
    auto label = [](const char* name) {
        return Engine::Ref<Engine::TextLabel>(Engine::GameObject::Create(name)->AddComponent<Engine::Text>());
    };
    tile->timerText = label("timer");
    tile->TimeTilText = label("til");
    tile->topFactionsTitle = label("title");
    tile->teamSetupPrompt.Reset(Engine::GameObject::Create("prompt"));
    // Three rows stand ready but the board has two entries, so the last row has to switch itself
    // off and not show an empty place.
    for (int i = 0; i < 3; ++i) {
        tile->topFactionEntries.push_back({Engine::Ref<Engine::GameObject>(Engine::GameObject::Create("row")),
                                           label("name"), label("score")});
    }
    std::vector<FactionFeudLeaderboardEntryData> board;
    board.emplace_back(Engine::Json::Parse(R"({"name": "Beta Karts", "score": 300})").as_object());
    board.emplace_back(Engine::Json::Parse(R"({"name": "Alpha Racers", "score": 200})").as_object());
    // Before the start the list is headed as the previous feud's top three, and the timer runs 90
    // seconds to the start.
    record->startTime = now.AddSeconds(90);
    tile->Populate(record, &board);
    EXPECT_TRUE(tile->teamSetupPrompt->activeSelf());
    EXPECT_EQ(tile->topFactionsTitle->text(), OrvCore::OrvLocalization::Get("!!FF_PREV_TOP_3"));
    EXPECT_EQ(tile->TimeTilText->text(), OrvCore::OrvLocalization::Get("!!STARTS_IN"));
    EXPECT_EQ(tile->timerText->text(), PlayerInfoScript::BuildSeasonDaysString(90));
    EXPECT_EQ(tile->topFactionEntries[1].TopFaction1Name->text(), "Alpha Racers");
    EXPECT_FALSE(tile->topFactionEntries[2].root->activeSelf()) << "no third entry";

    // The clock goes five seconds past the end. The timer's object is hidden and the caption alone
    // says that the event is over, so no negative time is shown.
    now = record->endTime.AddSeconds(5);
    tile->Populate(record, &board);
    EXPECT_FALSE(tile->timerText->gameObject()->activeSelf());
    EXPECT_EQ(tile->TimeTilText->text(), OrvCore::OrvLocalization::Get("!!FF_EVENT_ENDED"));

    // A new alliance object has no id, which stands for a player without a faction. The hub would
    // have no team to show, so the tap goes to the board.
    AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
    tile->OnClickTile();
    Settle();
    ASSERT_FALSE(Stack().empty());
    EXPECT_EQ(Stack().front(), WarGamesTileScript::kLeaderboardScreen) << "no faction: the board, not the hub";
    EXPECT_TRUE(sent.empty());
}


// The brawl panel plays out what changed since the last panel: it opens on the claims the last
// one showed (kept when it went), then, once no loading screen covers it, pauses a second and
// releases and marks the claims as they are now, each told on the journey as it plays. A kept
// record that changes nothing leaves the present claims marked at once.
TEST_F(FeudHub, TheBrawlPanelPlaysTheChangesSinceTheLastPanelOneByOneAfterTheLoadingScreen) {
    record->warTimer = 600;
    // One row pairs what the last panel showed with what is true now. An empty keptBy means that
    // no claim was shown, so the kept record lists r1 with an empty list of claims.
    struct Case {
        const char* name;
        const char* keptBy; // who the last panel showed claiming r1's lineup ("" none)
        bool claimNow;      // it is claimed by me now
        int rivalHp, myHp;  // after the brawl
        std::vector<std::string> told;
        bool markedAtOpen, markedAtEnd;
    };
    // The length is printed with six decimals, as std::to_string does for a floating-point number,
    // so the text has to match "1.000000" and not "1".
    const std::string pause = "feud brawl action pause 1.000000";
    const std::vector<Case> cases = {
        // The kept record names only claims: one it lacks is no change, and shows at once.
        {"a new claim", "", true, 50, 100, {}, true, true},
        // A change: the kept claims are drawn unmarked, and the present ones follow the pause.
        {"a claim released", "me", false, 50, 100, {pause}, false, false},
        {"a brawl won", "me", false, 0, 100, {pause}, false, false},
        {"a brawl lost", "me", false, 50, 0, {pause}, false, false},
        {"a claim taken over", "u9", true, 50, 100, {pause, "feud brawl action claim r1 by me"}, false, true},
        {"nothing changed", "me", true, 50, 100, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FactionFeudMatchup own;
        own.teamID = "t1";
        own.opponentTeamID = "t2";
        own.isActive = true;
        own.startTime = now;
        own.members = {Member("me", c.myHp)};
        FactionFeudMatchup rival;
        rival.teamID = "t2";
        rival.members = {Member("r1", c.rivalHp)};
        if (c.claimNow) {
            rival.members[0]->Claim("L-r1", "me", "L-me");
        }
        Feud().curAllianceMatchup = own;
        Feud().ShowBrawlMatchMakeAnim(own.brawlID()); // the match-made sequence was seen
        Feud().curOpponentMatchup = rival;
        // Writes the record as the last panel would have left it, with two oddities: a member
        // "gone" who is not in the rival team, and a bare 7 among the objects. Both have to be
        // passed over without upsetting the entry for r1. In the takeover case the claim of r1
        // reads "u9" here while the team says "me", and that difference is the change to play.
        Engine::SettingsStore::SetString(
            FactionFeudBrawlTileScript::OPPONENT_CACHE_KEY,
            std::string(R"({"opps": [{"ID": "r1", "claims": [)") +
                (*c.keptBy
                     ? std::string(R"({"teamId": "L-r1", "claimingTeamId": "L-me", "claimingMemberId": ")") +
                           c.keptBy + R"("})"
                     : std::string()) +
                R"(]}, {"ID": "gone", "claims": [{"teamId": "L-x", "claimingMemberId": "me"}]}, 7]})");
        std::vector<std::string> told;
        const auto listening = Engine::Journey::lineLogged().Subscribe([&told](const std::string& line) {
            if (line.starts_with("feud brawl action ")) {
                told.push_back(line);
            }
        });
        // The loading screen's slide show is up: the changes wait for it.
        Engine::Ref<Engine::GameObject> loading(Engine::GameObject::Create("SlideShow"));
        loading->AddComponent<SlideShowController>();
        Engine::Ref<FactionFeudBrawlTileScript> panel(FactionFeudBrawlTileScript::Create(nullptr));
        ASSERT_TRUE(panel);
        panel->Populate(false);
        EXPECT_FALSE(Engine::SettingsStore::HasKey(FactionFeudBrawlTileScript::OPPONENT_CACHE_KEY)) << "used once";
        ASSERT_EQ(panel->opponentGroups.size(), 1u);
        auto* strip = panel->opponentGroups[0]->teams[0].Get();
        // The state at opening depends on whether something changed: with no change the present
        // claim is marked at once, with a change nothing is marked until the queue has run.
        EXPECT_EQ(strip->IsClaimDisplayed, c.markedAtOpen);
        world.StepSeconds(3.0f);
        EXPECT_TRUE(told.empty()) << "held while the loading screen shows";
        EXPECT_EQ(strip->IsClaimDisplayed, c.markedAtOpen);
        ASSERT_TRUE(loading);
        Engine::Object::Destroy(loading.Get());
        // Half a second falls inside the one-second pause, so the strip has to look as it did at
        // opening. The next second carries it past the pause and through the marks.
        world.StepSeconds(0.5f);
        EXPECT_EQ(strip->IsClaimDisplayed, c.markedAtOpen) << "the pause";
        world.StepSeconds(1.0f);
        Engine::Journey::lineLogged().Unsubscribe(listening);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(strip->IsClaimDisplayed, c.markedAtEnd);
        // An empty queue and a wait count of 0 show that each animation reported its end. A count
        // left above 0 would hold back the changes of the next update.
        EXPECT_TRUE(panel->animationQueue.empty());
        EXPECT_EQ(panel->playingAnimWaitCount, 0);
        EXPECT_EQ(strip->tileTexts, (std::vector<std::string>{c.rivalHp > 0 ? "C-r1" : "out"}));
        EXPECT_EQ(panel->allianceGroups[0]->teams[0]->tileTexts,
                  (std::vector<std::string>{c.myHp > 0 ? "C-me" : "out"}));
        // The panel keeps what it shows for the next one.
        Engine::Object::Destroy(panel->gameObject());
        Frames(1);
        const std::string kept = Engine::SettingsStore::GetString(FactionFeudBrawlTileScript::OPPONENT_CACHE_KEY);
        // The record is written from the claims as they are now, so it names a claiming member in
        // just those cases where the claim exists at the end.
        EXPECT_EQ(kept.find("claimingMemberId") != std::string::npos, c.claimNow) << kept;
        // The next case writes its own record, but the last one would leave its record in the
        // settings for other tests.
        Engine::SettingsStore::DeleteKey(FactionFeudBrawlTileScript::OPPONENT_CACHE_KEY);
    }
}

// A panel waiting on a slide show that never ends holds only its own animations: input is
// never locked, and the wait goes with the panel.
TEST_F(FeudHub, ABrawlPanelWaitingForALoadingScreenNeverLocksInput) {
    record->warTimer = 600;
    FactionFeudMatchup own;
    own.teamID = "t1";
    own.opponentTeamID = "t2";
    own.startTime = now;
    own.isActive = true;
    own.members = {Member("me", 100)};
    FactionFeudMatchup rival;
    rival.teamID = "t2";
    rival.members = {Member("r1", 50)};
    Feud().curAllianceMatchup = own;
    Feud().ShowBrawlMatchMakeAnim(own.brawlID()); // the match-made sequence was seen
    Feud().curOpponentMatchup = rival;
    // A slide show that is not removed until the panel is gone, to see what a wait without end
    // does to the rest of the game.
    Engine::Ref<Engine::GameObject> loading(Engine::GameObject::Create("SlideShow"));
    loading->AddComponent<SlideShowController>();
    Engine::Ref<FactionFeudBrawlTileScript> panel(FactionFeudBrawlTileScript::Create(nullptr));
    panel->Populate(false);
    // Asks for the animated redraw on top of the first fill, so more than one action is waiting in
    // the queue when it is counted.
    panel->RefreshDisplay(true);
    world.StepSeconds(5.0f);
    EXPECT_EQ(panel->animationQueue.size(), 3u);
    EXPECT_FALSE(InputLock::IsLocked(false));
    // Destroying the panel takes its waiting routine along. Were the wait to hold the input lock,
    // nothing would be left to release it, and that is why the lock is checked again afterwards.
    Engine::Object::Destroy(panel->gameObject());
    world.StepSeconds(1.0f);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(InputLock::IsLocked(false));
    ASSERT_TRUE(loading);
    Engine::Object::Destroy(loading.Get());
    Frames(1);
}


// The token flyout opens over the picker with the feud's tokens, as tall as its tiles need up to
// its cap; a second open is ignored; choosing a token closes it.
TEST_F(FeudHub, TheTokenFlyoutOpensWithTheFeudsTokensAndClosesOnAChoice) {
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "TokA"}, {"CurrencyID": "TokB"}, {"CurrencyID": "TokC"}])");
    const Engine::Json::Object row =
        Engine::Json::Parse(R"({"ID": "Feud_1", "CostCurrencies": "TokA,TokB,TokC"})").as_object();
    // The three tokens come from the record's comma-separated list, each looked up in the currency
    // table loaded just before.
    record->Populate(&row);
    // The fixture's own times and sizes again over the row's.
    record->maxMember = 3;
    record->costAmount = 1;
    record->startTime = now.AddSeconds(-3600);
    record->endTime = now.AddSeconds(86400);
    Feud().RefreshCurState();
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(hub->ticketFlyoutAnimRoot);
    EXPECT_FALSE(hub->ticketFlyoutAnimRoot->activeSelf()) << "closed until asked for";
    hub->OnClickChangeFactionFeudToken();
    EXPECT_TRUE(hub->isTokenFlyoutOpen);
    EXPECT_TRUE(hub->ticketFlyoutAnimRoot->activeSelf());
    ASSERT_EQ(hub->tokenTypeTiles.size(), 3u);
    const auto* tile = dynamic_cast<const Engine::RectTransform*>(hub->tokenTypeTiles[0]->gameObject()->transform());
    const auto* flyout = dynamic_cast<const Engine::RectTransform*>(hub->ticketFlyoutAnimRoot->transform());
    ASSERT_TRUE(tile && flyout);
    // The height is 86 plus the height of one tile for each token, and never more than 510. The
    // tile's real height is read from its rectangle, so the check holds if the template changes
    // size.
    EXPECT_FLOAT_EQ(flyout->rect().height, std::min(86 + 3 * tile->rect().height, 510.0f));
    hub->OnClickChangeFactionFeudToken();
    EXPECT_EQ(hub->tokenTypeTiles.size(), 3u) << "opening again while open is ignored";
    // The choice closes the flyout's state at once, while the object itself stays on until its
    // fade has played; hence the wait before it is checked to be off.
    hub->SelectFactionFeudToken(hub->tokenTypeTiles[1].Get());
    EXPECT_FALSE(hub->isTokenFlyoutOpen);
    EXPECT_EQ(hub->selectedTokenTypeTile.Get(), hub->tokenTypeTiles[1].Get());
    Frames(30);
    EXPECT_FALSE(hub->ticketFlyoutAnimRoot->activeSelf()) << "faded out and off";
    // The cap: many or tall tiles stop at 510.
    for (const auto& [tiles, height, wanted] : {std::tuple{3, 60.0f, 266.0f}, std::tuple{3, 200.0f, 510.0f},
                                                std::tuple{0, 60.0f, 86.0f}}) {
        // Worked out: 86 + 3 * 60 = 266 stays as it is, 86 + 3 * 200 = 686 is cut to 510, and no
        // tiles leave the bare 86.
        EXPECT_FLOAT_EQ(hub->TicketFlyoutHeight(tiles, height), wanted) << tiles << " x " << height;
    }
}


// A layout without the token picker keeps the tiles under the hub: a repopulation destroys them
// and never the hub itself.
TEST_F(FeudHub, WithoutATokenPickerTheTilesComeAndGoWithoutTheHub) {
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "TokA"}, {"CurrencyID": "TokB"}])");
    const Engine::Json::Object row = Engine::Json::Parse(R"({"ID": "Feud_1", "CostCurrencies": "TokA,TokB"})").as_object();
    record->Populate(&row);
    record->maxMember = 3;
    record->costAmount = 1;
    record->startTime = now.AddSeconds(-3600);
    record->endTime = now.AddSeconds(86400);
    Feud().RefreshCurState();
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    // Holds the hub by reference, so that its destruction would show as false here and not as a
    // crash in the lines after it.
    const Engine::Ref<Hub> alive(hub);
    // Without the template and the grid there is no holder for the tiles, and they are made
    // directly under the hub. Code that clears tiles by destroying a tile's holder would then hit
    // the hub.
    hub->ticketType_Template.Reset(nullptr);
    hub->ticketType_Grid.Reset(nullptr);
    // The second round is the one that matters, because it is the first to find tiles of an
    // earlier fill and remove them.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        hub->PopulateFactionFeudTokens();
        Frames(1);
        ASSERT_TRUE(alive) << "the hub outlives its tiles";
        ASSERT_EQ(hub->tokenTypeTiles.size(), 2u);
        for (const auto& tile : hub->tokenTypeTiles) {
            ASSERT_TRUE(tile);
            EXPECT_NE(tile->gameObject(), hub->gameObject());
        }
        ASSERT_TRUE(hub->SelectedToken());
    }
    // Kept from before the refill. It has to turn false, since tiles that pile up under the hub
    // would still take taps.
    const Engine::Ref<FactionFeudTicketTypeTileScript> old = hub->tokenTypeTiles[0];
    hub->PopulateFactionFeudTokens();
    Frames(1);
    EXPECT_FALSE(old) << "the previous tiles go";
    EXPECT_TRUE(alive);
}

// The hub's front page comes in part by part (0.1 s apart, the last group played to its end) and
// goes the same way before a repopulation; each sequence is told at its start and end and holds
// the input lock while it plays; a hub closed in the middle leaves no lock behind.
TEST_F(FeudHub, TheFrontPageSequencesPlayInOrderUnderTheInputLockAndLeaveNoneBehind) {
    std::vector<std::string> told;
    // Listening starts before the hub opens, so that the first intro is heard too.
    const auto listening = Engine::Journey::lineLogged().Subscribe([&told](const std::string& line) {
        if (line.starts_with("feud anim ")) {
            told.push_back(line);
        }
    });
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    EXPECT_EQ(told, (std::vector<std::string>{"feud anim FrontPageIntro start", "feud anim FrontPageIntro end"}));
    EXPECT_TRUE(hub->isIntroComplete);
    ASSERT_EQ(hub->FrontPageShowTweenControllers.size(), 4u);
    // The sequence waits for its last group by this estimate. A missing controller counts as 0
    // seconds, so a layout without one goes on and does not wait.
    EXPECT_FLOAT_EQ(Hub::EstimateTweenEndTime(hub->FrontPageShowTweenControllers.back().Get()), 0.15f);
    EXPECT_FLOAT_EQ(Hub::EstimateTweenEndTime(nullptr), 0.0f);
    EXPECT_FALSE(InputLock::IsLocked(false));

    told.clear();
    // Asks for an outro with the repopulation after it. The four lines expected below show the
    // order, with the outro ended before the intro begins.
    hub->StartTrans(false, true, false);
    Frames(2);
    EXPECT_TRUE(InputLock::IsLocked(false)) << "the outro holds the input";
    EXPECT_TRUE(hub->isOutroPlaying);
    Transit();
    EXPECT_EQ(told, (std::vector<std::string>{"feud anim Outro start", "feud anim Outro end",
                                              "feud anim FrontPageIntro start", "feud anim FrontPageIntro end"}));
    EXPECT_FALSE(InputLock::IsLocked(false));

    // Closed in the middle of the intro: the fast outro closes it, and no lock stays.
    hub->StartTrans(true, false, false);
    Frames(2);
    hub->CloseScreen();
    Settle();
    Frames(30);
    Engine::Journey::lineLogged().Unsubscribe(listening);
    EXPECT_FALSE(InputLock::IsLocked(false));
}


// The front page wears the shown feud's colours: each group its own, texts and images alike.
TEST_F(FeudHub, TheFrontPageTakesTheFeudsFourColoursGroupByGroup) {
    record->primaryColor1 = Engine::Color(0.1f, 0.2f, 0.6f);
    record->primaryColor2 = Engine::Color(0.05f, 0.1f, 0.4f);
    record->secondaryColor1 = Engine::Color(0.9f, 0.7f, 0.1f);
    record->secondaryColor2 = Engine::Color(0.8f, 0.5f, 0.1f);
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    const struct {
        const std::vector<Engine::Ref<Engine::GameObject>>* group;
        Engine::Color colour;
    } cases[] = {{&hub->ColorizePrimary1, record->primaryColor1}, {&hub->ColorizePrimary2, record->primaryColor2},
                 {&hub->ColorizeSecondary1, record->secondaryColor1}, {&hub->ColorizeSecondary2, record->secondaryColor2}};
    for (const auto& c : cases) {
        ASSERT_FALSE(c.group->empty());
        for (const auto& part : *c.group) {
            ASSERT_TRUE(part);
            // A coloured part is either a text or an image. The text is looked for first, and the
            // image if there is none; a part with neither is reported by name.
            const Engine::Graphic* graphic = part->GetComponent<Engine::TextLabel>();
            if (!graphic) {
                graphic = part->GetComponent<Engine::Image>();
            }
            ASSERT_NE(graphic, nullptr) << part->name;
            EXPECT_EQ(graphic->color(), c.colour) << part->name;
        }
    }
}

// The title strip's calls, in order: "show <screen>" and "hide <next screen>".
struct TitleBarCalls : ScreenChrome {
    std::vector<std::string> calls;
    void ShowTitleBar(const std::string& shortName, std::function<void()>, bool) override {
        calls.push_back("show " + shortName);
    }
    // The name of the next screen may be empty, and the entry is then "hide " with its trailing
    // blank. Expectations have to spell it that way.
    void HideTitleBar(bool, const std::string& next) override { calls.push_back("hide " + next); }
    // Whether the wanted calls come in this order (others may come between).
    bool InOrder(const std::vector<std::string>& wanted) const {
        // Goes through the calls once and moves on in the wanted list at each match. With {"hide
        // A", "show A"} wanted and "hide A", "show B", "show A" recorded, the position goes 1, 1,
        // 2 and the answer is true. An empty list is met by any calls.
        std::size_t at = 0;
        for (const auto& call : calls) {
            if (at < wanted.size() && call == wanted[at]) {
                ++at;
            }
        }
        return at == wanted.size();
    }
};

// One leaderboard row in the form the server sends it. The symbol, level and member count are the
// same for all rows; name, rank and score are what the tests tell apart.
Engine::Json::Object BoardRow(const std::string& name, int rank, int score) {
    Engine::Json::Object o;
    o["rank"] = rank;
    o["name"] = name;
    o["syndicate_symbol"] = "logo";
    o["syndicate_level"] = 3;
    o["member_count"] = 5;
    o["score"] = score;
    return o;
}

// The feud ends with the hub on top and a ranked faction that has not seen its end: the end
// sequence is pushed once and the hub only ends (its outro, then the close) once it is back.
TEST_F(FeudHub, TheFeudsEndShowsItsSequenceFirstAndTheHubEndsOnlyAfterIt) {
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    // The player's faction holds rank 2 on this board. A faction that is on it has a result to
    // show, which is what makes the end sequence due.
    Feud().UpdateLeaderboard(Engine::Json::Array{BoardRow("F1", 1, 900), BoardRow("Alpha Racers", 2, 500)});
    record->SetID("Feud_9");
    // The end is moved five seconds into the past and the state derived again, so the feud ends
    // under an open hub.
    record->endTime = now.AddSeconds(-5);
    Feud().RefreshCurState();
    ASSERT_EQ(Feud().curState, State::Inactive);
    journey.clear();
    hub->RedrawFactionFeudData();
    Frames(30);
    Settle();
    const std::string pushed = std::string("screen push ") + FactionFeudWarAnimsScript::kShortName;
    // Gives the place of a line in the journey, counted from 0. A line that is missing gives the
    // journey's length, so it would sort after everything; the counts asserted nearby make sure
    // that the lines are there.
    auto at = [this](const std::string& line) {
        return std::find(journey.begin(), journey.end(), line) - journey.begin();
    };
    ASSERT_EQ(JourneyWith(pushed).size(), 1u);
    // While the sequence is on top, neither the ended page nor the outro may have started, or the
    // hub would close underneath the sequence.
    EXPECT_TRUE(JourneyWith("feud hub Ended").empty()) << "the hub waits for the sequence";
    EXPECT_TRUE(JourneyWith("feud anim Outro").empty());
    ASSERT_TRUE(manager->TryGetScreen<Hub>());
    // Closes the sequence if it is still up. Should it have closed itself by now, the hub is on
    // top and must not be closed in its place.
    if (UIScreen* top = manager->TopScreen(); top && top != hub) {
        top->CloseScreen();
    }
    Settle();
    Frames(90);
    Settle();
    EXPECT_EQ(JourneyWith(pushed).size(), 1u) << "shown once";
    ASSERT_EQ(JourneyWith("feud hub Ended").size(), 1u);
    EXPECT_GT(at("feud hub Ended"), at(pushed));
    EXPECT_GT(at("feud anim Outro start"), at("feud hub Ended"));
    EXPECT_FALSE(manager->TryGetScreen<Hub>()) << "closed after its outro";
}

// The countdown names the start while it lies ahead, then the end, then shows 0 seconds with the
// label kept; the three distances are kept each pass. A hub pushed without a record counts nothing.
TEST_F(FeudHub, TheTimerCountsToTheStartThenTheEndThenShowsNoneLeft) {
    // The three dates are 100 seconds back, 7200 ahead and 93600 ahead, so each distance can be
    // followed separately through the passes.
    record->priorTime = now.AddSeconds(-100);
    record->startTime = now.AddSeconds(7200);
    record->endTime = now.AddSeconds(7200 + 86400);
    Feud().RefreshCurState();
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    const struct {
        int advance;
        const char* label;
        // The passes add up: after 7230 seconds the end is 93600 - 7230 = 86370 away; after 93630
        // it is 30 seconds past, and the timer shows 0 and not -30.
        int shown;
    } passes[] = {{0, "!!STARTS_IN", 7200}, {7230, "!!ENDS", 86370}, {86400, "!!ENDS", 0}};
    int gone = 0;
    for (const auto& p : passes) {
        gone += p.advance;
        now = now.AddSeconds(p.advance);
        // The countdown runs once a second on world time, while the distances come from the fixed
        // clock. A step a little over a second brings one pass after now was moved.
        world.StepSeconds(1.05f);
        EXPECT_EQ(hub->val_FrontPageTimerType->text(), OrvCore::OrvLocalization::Get(p.label)) << gone;
        EXPECT_EQ(hub->val_FrontPageTimer->text(), PlayerInfoScript::BuildSeasonDaysString(p.shown)) << gone;
        EXPECT_DOUBLE_EQ(hub->secondsTillPrior, -100.0 - gone);
        EXPECT_DOUBLE_EQ(hub->secondsTillStart, 7200.0 - gone);
        EXPECT_DOUBLE_EQ(hub->secondsTillEnd, 7200.0 + 86400.0 - gone);
    }
    hub->CloseScreen();
    Settle();
    Frames(30);

    // Pushed by name and not through the display hook, so no record is handed over. The hub must
    // do without one, and its timer routine has to end rather than read through a null record.
    manager->QueuePush(Hub::kShortName);
    Settle();
    hub = manager->TryGetScreen<Hub>();
    ASSERT_TRUE(hub);
    EXPECT_FALSE(hub->mCurFactionFeud) << "no record is made up for the push";
    world.StepSeconds(2.0f);
    EXPECT_EQ(hub->val_FrontPageTimer->text(), "") << "the timer ended at once";
}

// The brawl starts while the hub shows the unjoined front page: the tile joins (join animation
// and one outro), the repopulation goes straight to the brawl page without a second outro, and
// the title strip is hidden for the new panel and shown with its intro. When the brawl is over
// the outro hides the strip while the panel closes and shows it again before the front page.
TEST_F(FeudHub, TheBrawlStartingOverTheUnjoinedPageJoinsThenShowsTheBrawlPageWithOneOutro) {
    // Installed before the hub opens and taken out as the last step, because the object lives on
    // the test's stack.
    TitleBarCalls bars;
    ScreenChrome::Install(&bars);
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    ASSERT_EQ(hub->currentDisplayMode, Mode::PendingUnjoined);
    record->primaryColor1 = Engine::Color(0.2f, 0.4f, 0.6f);
    // The sequence is marked as seen, so nothing covers the hub and the page change can be watched
    // from start to end. The player is on the own team but the hub still shows the unjoined page.
    SetBrawl(true);
    ASSERT_EQ(Feud().curState, State::Brawling);
    journey.clear();
    bars.calls.clear();
    Engine::LogCapture log;
    hub->RedrawFactionFeudData();
    Frames(2);
    Transit();
    Frames(30);
    // The hub passes through PendingJoined on its way, as WantedMode gives it while the tile is
    // not yet shown in the team. The lines between the two show that the join was played once and
    // the outro once.
    EXPECT_EQ(JourneyWith("feud hub "),
              (std::vector<std::string>{"feud hub PendingJoined", "feud hub BrawlingNoOpp"}));
    EXPECT_TRUE(LoggedLine(log, "feud hub page change PendingJoined -> BrawlingNoOpp"));
    EXPECT_TRUE(LoggedLine(log, "feud hub redraw"));
    EXPECT_EQ(JourneyWith("feud anim Outro start").size(), 1u) << "no second outro";
    EXPECT_EQ(JourneyWith("feud anim Join start").size(), 1u);
    EXPECT_EQ(JourneyWith("feud anim BrawlIntro end").size(), 1u);
    ASSERT_TRUE(hub->BrawlTileScript);
    ASSERT_TRUE(hub->BrawlTileScript->introTween);
    // The panel could play its intro twice: when the repopulation makes it and when the page's own
    // intro runs. One play means that the first was left out.
    EXPECT_EQ(hub->BrawlTileScript->introTween->timesPlayed, 1)
        << "the repopulation made it without its intro";
    // Hidden first, then shown: the strip goes while the new panel is being built and returns with
    // the panel's intro. Other calls may fall in between.
    EXPECT_TRUE(
        bars.InOrder({std::string("hide ") + Hub::kShortName, std::string("show ") + Hub::kShortName}));
    EXPECT_EQ(hub->MainBoxRoot->GetComponent<Engine::Image>()->color(), record->primaryColor1)
        << "the brawl page takes the feud's colours too";

    // Removing both teams ends the brawl, and the hub goes back to the front page the opposite
    // way.
    Feud().curAllianceMatchup.reset();
    Feud().curOpponentMatchup.reset();
    Feud().RefreshCurState();
    bars.calls.clear();
    hub->RedrawFactionFeudData();
    Frames(2);
    Transit();
    EXPECT_FALSE(hub->BrawlTileScript);
    EXPECT_TRUE(bars.InOrder({"hide ", std::string("show ") + Hub::kShortName}));
    ASSERT_TRUE(hub->BrawlTileParent);
    EXPECT_TRUE(hub->BrawlTileParent->transform()->children().empty())
        << "the front page's intro clears the panel";
    ScreenChrome::Install(nullptr);
}

// Pushed while the player's team searches: the first switch takes PendingSearching with no
// outro. A searching team short of members shows the pending team a frame later instead.
TEST_F(FeudHub, APushWhileSearchingShowsTheSearchingTeamOnlyWhenItIsFull) {
    const struct {
        int membersWithId;
        const char* firstSlot;
        const char* count;
    } cases[] = {{3, "s1", "(3/3)"}, {2, "u1", "(1/3)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.membersWithId);
        FactionFeudMatchup searching;
        searching.teamID = "t1";
        searching.members = {Member("s1", 100), Member("me", 100), Member("s3", 100)};
        searching.members[1]->isPlayer = true;
        if (c.membersWithId < 3) {
            // The member stays in the slot but loses the id, and a slot without an id does not
            // count. Two of three are left, so the page falls back to the pending team with u1
            // first and "(1/3)".
            searching.members[2]->SetID("");
        }
        Feud().curAllianceMatchup = searching;
        Feud().RefreshCurState();
        ASSERT_EQ(Feud().curState, State::Searching);
        journey.clear();
        Hub* hub = Open();
        ASSERT_TRUE(hub);
        // A second and a half is enough for the intro and for all three slots, so the tiles are
        // read after the fallback has had its turn.
        Frames(90);
        EXPECT_EQ(JourneyWith("feud hub "), (std::vector<std::string>{"feud hub PendingSearching"}));
        EXPECT_TRUE(JourneyWith("feud anim Outro").empty());
        EXPECT_EQ(JourneyWith("feud anim FrontPageIntro end").size(), 1u);
        ASSERT_EQ(hub->pendingTeamTiles.size(), 3u);
        ASSERT_TRUE(hub->pendingTeamTiles[0]->member);
        EXPECT_EQ(hub->pendingTeamTiles[0]->member->ID, c.firstSlot);
        EXPECT_NE(hub->val_PendingTeam->text().find(c.count), std::string::npos)
            << hub->val_PendingTeam->text();
        hub->CloseScreen();
        Settle();
        Frames(30);
    }
}

// The comparison works from the end, in both directions, so a name with its folder equals the bare
// name. "Header_A" begins "Header_AB" but does not end it, so the two count as different and the
// art is loaded again.
TEST(FeudHubRules, TextureNamesAreTheSameWhenTheShorterEndsTheLonger) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"UI/Feud/Header_A", "Header_A", true},
        {"Header_A", "UI/Feud/Header_A", true},
        {"UI/Feud/Header_A", "UI/Feud/Header_B", false},
        {"Header_A", "Header_AB", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hub::SameTextureName(c.a, c.b), c.same) << c.a << " " << c.b;
    }
}

// The team grid fills slot by slot, 0.2 s apart, each tile popping its multiplier, and the hub
// resets the multipliers after the last; a grid short of tiles says so and draws nothing.
TEST_F(FeudHub, TheTeamGridFillsOneSlotEveryFifthOfASecondThenResetsTheMultipliers) {
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    // Lets the fill that comes with the opening finish, so the counts taken below belong to a grid
    // at rest.
    Frames(90);
    ASSERT_EQ(hub->pendingTeamTiles.size(), 3u);
    const int resets = hub->ResetMultiplierTween->timesPlayed;
    std::vector<int> pops;
    for (const auto& tile : hub->pendingTeamTiles) {
        // A tile without the tween counts as 0 here; the assertion in the later loop is what
        // insists that each has one.
        pops.push_back(tile->PopMultiplierTween ? tile->PopMultiplierTween->timesPlayed : 0);
    }
    Feud().curPendingMatchup->members[1] = Member("u2", 80);
    hub->RedrawPendingTiles(false);
    EXPECT_NE(hub->val_PendingTeam->text().find("(2/3)"), std::string::npos) << hub->val_PendingTeam->text();
    // At 0.25 seconds the second slot has had its turn and the third, due at 0.4, has not. That is
    // the window in which u2 is shown and the reset has not yet played.
    world.StepSeconds(0.25f);
    ASSERT_TRUE(hub->pendingTeamTiles[1]->member);
    EXPECT_EQ(hub->pendingTeamTiles[1]->member->ID, "u2") << "the second slot's turn comes after 0.2 s";
    EXPECT_EQ(hub->ResetMultiplierTween->timesPlayed, resets) << "not before the last slot";
    world.StepSeconds(0.5f);
    EXPECT_EQ(hub->ResetMultiplierTween->timesPlayed, resets + 1);
    for (std::size_t j = 0; j < hub->pendingTeamTiles.size(); ++j) {
        ASSERT_TRUE(hub->pendingTeamTiles[j]->PopMultiplierTween);
        EXPECT_EQ(hub->pendingTeamTiles[j]->PopMultiplierTween->timesPlayed, pops[j] + 1) << j;
    }
    // Slots 0 and 1 are filled, so the first free one has the index 2. With a full team the value
    // equals the number of slots, 3.
    EXPECT_EQ(hub->lastKnownEmptyIndex, 2);

    Engine::LogCapture log;
    // Five members are expected with three tiles at hand. The routine reports it on its first run,
    // before any frame, and must not index past the list.
    record->maxMember = 5;
    hub->pendingTeamTiles.resize(3);
    hub->StartRoutine(hub->PopulateTeamGrid());
    EXPECT_TRUE(log.Contains("TILE LIST NOT POPULATED BEFORE CALLING POPULATE TEAM GRID"));
    record->maxMember = 3;
}

// A pending-team copy that lost its tile component is left out: the later slots are still filled
// in their turn and the multipliers reset, rather than the fill waiting on it for good.
TEST_F(FeudHub, TheTeamGridLeavesOutATileWithoutItsComponentAndFillsTheRest) {
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    Frames(90);
    ASSERT_EQ(hub->pendingTeamTiles.size(), 3u);
    // Destroys the component at once and leaves its entry in the list, now an empty reference. The
    // fill has to skip it and keep its rhythm, since waiting for a tile that cannot answer would
    // hold the third slot for ever.
    Engine::Object::DestroyImmediate(hub->pendingTeamTiles[1].Get());
    ASSERT_FALSE(hub->pendingTeamTiles[1]);
    const int resets = hub->ResetMultiplierTween->timesPlayed;
    Feud().curPendingMatchup->members[1] = Member("u2", 80);
    // Both free slots get a member, one on the missing tile and one after it. The later one shows
    // that the fill went on.
    Feud().curPendingMatchup->members[2] = Member("u3", 80);
    hub->RedrawPendingTiles(false);
    world.StepSeconds(1.0f);
    ASSERT_TRUE(hub->pendingTeamTiles[2]->member);
    EXPECT_EQ(hub->pendingTeamTiles[2]->member->ID, "u3");
    EXPECT_EQ(hub->ResetMultiplierTween->timesPlayed, resets + 1);
    EXPECT_EQ(hub->lastKnownEmptyIndex, 3) << "the left-out slot's member still counts";
}

TEST_F(FeudHub, ThePendingTeamsCaptionIsWrittenByALayoutWithoutAGrid) {
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    Frames(90);
    Feud().curPendingMatchup->members[1] = Member("u2", 80);
    // Takes the grid away after the first fill. The caption is written apart from the tiles, so it
    // has to appear on a redraw that has no grid to fill.
    hub->pendingTeamGrid.Reset(nullptr);
    hub->val_PendingTeam->SetText("");
    hub->RedrawFactionFeudData();
    Transit();
    EXPECT_NE(hub->val_PendingTeam->text().find("(2/3)"), std::string::npos) << hub->val_PendingTeam->text();
}

// The front page: the feud's art (header and trophy only when they change, the logo always), the
// faction's emblem, the control box's statistics button hidden, the multiplier label, the help
// button in its front-page place, and the chosen token's icon; the token flyout points at its
// reference and opens from above it.
TEST_F(FeudHub, TheFrontPageDrawsTheFeudsArtAndPlacesItsControls) {
    auto* resources = OrvCore::OrvResourceManager::Instance();
    ASSERT_TRUE(resources);
    // Loads wait while bundles unload, so each image's load is still running when looked at.
    auto* bundles = OrvCore::OrvAssetBundleManager::FindInstance();
    if (!bundles) {
        bundles = Engine::GameObject::Create("Bundles", root->transform())
                      ->AddComponent<OrvCore::OrvAssetBundleManager>();
    }
    bundles->isUnloading = true;
    // Ends the unloading state however the test is left. A failed assertion returns early, and the
    // shared bundle manager would otherwise hold back loads in later tests.
    struct Unloading {
        OrvCore::OrvAssetBundleManager* bundles;
        ~Unloading() { bundles->isUnloading = false; }
    } unloading{bundles};
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "TokA"}, {"CurrencyID": "TokB"}])");
    const Engine::Json::Object row =
        Engine::Json::Parse(R"({"ID": "Feud_1", "CostCurrencies": "TokA,TokB"})").as_object();
    record->Populate(&row);
    record->maxMember = 3;
    record->costAmount = 1;
    record->startTime = now.AddSeconds(-3600);
    record->endTime = now.AddSeconds(86400);
    record->headerOTAArt = "UI/Feud/Header_A";
    record->battleHubOTAArt = "UI/Feud/Trophy_A";
    // Stored before the hub opens. The feud takes TokB, so it is preselected although TokA comes
    // first in the list.
    Engine::SettingsStore::SetString(Hub::kLastSelectedToken, "TokB");
    Feud().RefreshCurState();
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    // Looks up which picture an image is waiting for; an empty string means that no load is under
    // way for it. The image's address is the key, so each of the three is asked about on its own.
    auto loading = [&](const Engine::Ref<Engine::Image>& image) {
        const auto at = resources->odlInProgress.find(image.Get());
        return at == resources->odlInProgress.end() ? std::string() : at->second.spritePath;
    };
    EXPECT_EQ(loading(hub->BackgroundODL), "UI/Feud/Header_A");
    EXPECT_EQ(loading(hub->TrophyODL), "UI/Feud/Trophy_A");
    EXPECT_EQ(loading(hub->FFLogoImage), "UI/Feud/Trophy_A");
    EXPECT_FALSE(hub->Button_StatssScores->activeSelf());
    EXPECT_EQ(hub->val_FactionWarScoreMultiplier->text(), "0X");
    EXPECT_EQ(hub->val_MainBoxTitle->text(), OrvCore::OrvLocalization::Get("!!FF_TITLE_JOIN_TEAM"));
    ASSERT_TRUE(hub->SelectedToken());
    EXPECT_EQ(hub->SelectedToken()->ID(), "TokB") << "the stored token is this feud's";
    // Choosing a tile writes the setting as well, so the next hub opens with TokA.
    hub->SelectFactionFeudToken(hub->tokenTypeTiles[0].Get());
    EXPECT_EQ(Engine::SettingsStore::GetString(Hub::kLastSelectedToken), "TokA");

    // The button is moved away first, so the position found afterwards can only come from the
    // redraw.
    hub->helpButton->transform()->SetLocalPosition({0, 0, 0});
    // The reference is set 100 to the right of its parent's centre. That offset goes into the
    // flyout's pivot below.
    hub->ticketFlyoutRefRoot->transform()->SetLocalPosition({100, -20, 0});
    hub->RedrawFactionFeudData();
    Frames(2);
    EXPECT_EQ(hub->helpButton->transform()->position(), hub->helpPosFrontPage->transform()->position());
    hub->OnClickChangeFactionFeudToken();
    const Engine::Vector3 arrow = hub->ticketFlyoutArrow->transform()->position();
    EXPECT_FLOAT_EQ(arrow.x, hub->ticketFlyoutRefRoot->transform()->position().x);
    const auto* flyout = dynamic_cast<const Engine::RectTransform*>(hub->ticketFlyoutAnimRoot->transform());
    const auto* picker =
        dynamic_cast<const Engine::RectTransform*>(hub->ticketFlyoutRefRoot->transform()->parent());
    ASSERT_TRUE(flyout && picker);
    // The pivot is the reference's place across the picker as a share of its width. For a picker
    // 400 wide this is (200 + 100) / 400 = 0.75, so the flyout grows out of the point above the
    // reference and not out of its own middle.
    EXPECT_FLOAT_EQ(flyout->pivot().x, (0.5f * picker->rect().width + 100) / picker->rect().width);
    Engine::SettingsStore::DeleteKey(Hub::kLastSelectedToken);
    TableRows::Reload(CurrencyDataManager::Instance(), "[]");
}

// Opening the team chat marks what it shows as read and saves the time: the same lines coming
// again (a reload's history) are not counted. The badge shows its count, 0 included; the pressed
// background follows the chat; leaving the team closes the chat.
TEST_F(FeudHub, OpeningTheTeamChatMarksItsLinesReadForGoodAndLeavingTheTeamClosesIt) {
    FactionLayouts::RegisterHomeTemplates();
    auto* chats = Engine::GameObject::Create("chats", root->transform())->AddComponent<ChatChannelManager>();
    auto* holder = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    QFPlayerData& player = *holder->SaveData.PlayerData;
    player.PlayerDataLoaded = true;
    Hub* hub = Open();
    ASSERT_TRUE(hub && hub->ffChatController);
    ShowBrawl(hub, false);
    ChatChannel& team = *chats->GetChannel(ChatChannelType::FACTION_FEUD);
    FactionFeudChatController::currentTeamId = [] { return std::string("t1"); };
    const std::int64_t at = OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
    // The mark is set ten minutes back, so a line from one minute ago would count as new unless
    // the opening moves the mark up to the present.
    player.FactionFeudChatLastReceivedAt = at - 600;
    StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 0);
    EXPECT_EQ(hub->ChatStack->text(), "0");
    EXPECT_TRUE(hub->ChatStack->gameObject()->activeSelf()) << "the count shows at 0 too";

    hub->OnClickShowTeamChat();
    EXPECT_TRUE(hub->pressedChatButtonBG->activeSelf());
    EXPECT_GE(player.FactionFeudChatLastReceivedAt, at) << "read up to now";
    hub->OnClickShowTeamChat();
    EXPECT_FALSE(hub->pressedChatButtonBG->activeSelf());
    // The history comes again: a line from before the chat was opened.
    auto line = std::make_shared<ChatEntryInfo>();
    line->Type = ChatEntryInfo::EType::FactionFeud_Chat;
    line->UDID = "u1";
    line->Message = "go";
    line->TeamID = "t1";
    // The line is older than the opening and newer than the first mark. A badge of 0 therefore
    // shows that the mark was moved, and not merely that the count was cleared.
    line->TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC((at - 60) * 1000);
    team.AddChatEntry(line);
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::stack_FactionFeudChat), 0)
        << "read lines stay read";

    hub->OnClickShowTeamChat();
    ASSERT_TRUE(hub->chatPopupShown);
    sent.clear();
    hub->OnClickLeave();
    // The leave message has no detail, so the recorded entry is its number alone. The chat is
    // closed by the tap itself, before any reply.
    EXPECT_EQ(sent, (std::vector<std::string>{"11090"}));
    EXPECT_FALSE(hub->chatPopupShown) << "leaving closes the team chat";
    EXPECT_FALSE(hub->ffChatController->gameObject()->activeSelf());
    StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 0);
}

// Lines that come together while the team chat is open (a page of older lines one by one, or a
// reload of the list) are marked read once, the frame after: one save, not one per line.
TEST_F(FeudHub, LinesThatComeTogetherWhileTheTeamChatIsOpenAreMarkedReadWithOneSaveTheFrameAfter) {
    FactionLayouts::RegisterHomeTemplates();
    auto* chats = Engine::GameObject::Create("chats", root->transform())->AddComponent<ChatChannelManager>();
    auto* holder = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData->PlayerDataLoaded = true;
    // Saves can be made once the player's information exists and a session names the player; both
    // are set up here so that each save really goes out and is counted.
    holder->AddNewPlayerInfo();
    auto* sessions =
        Engine::GameObject::Create("sessions", root->transform())->AddComponent<SessionManager>();
    sessions->session = std::make_unique<Session>();
    sessions->session->PlayerID = "me";
    // The bus hands every reply back on its frame: without it a save's answer never arrives.
    Engine::GameObject::Create("bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    // Saves go nowhere and fail at once, so that each is sent and counted.
    struct Restore {
        std::string url = OrvCore::HXSettings::SERVER_URL;
        ~Restore() {
            Engine::Http::Shutdown();
            OrvCore::HXSettings::SERVER_URL = url;
        }
    } restore;
    OrvCore::HXSettings::SERVER_URL = "http://127.0.0.1:1/";
    Hub* hub = Open();
    ASSERT_TRUE(hub && hub->ffChatController);
    ShowBrawl(hub, false);
    FactionFeudChatChannel& team = *chats->FeudChannel();
    FactionFeudChatController::currentTeamId = [] { return std::string("t1"); };
    FactionFeudChatChannel::previousTeamId = [] { return std::string("t0"); };
    hub->OnClickShowTeamChat();
    ASSERT_TRUE(hub->chatPopupShown);
    // Counts the save lines in the journey, which is cleared at the start of each case, so the
    // number belongs to that case alone.
    const auto saves = [this] { return Testing::LinesOfKind(journey, "save client_data ").size(); };
    const auto settled = [&] {
        // Steps the world until no save is on its way. A save still in flight could hold back or
        // swallow the next one and so falsify the count.
        return Testing::StepUntilServed(world, [&] { return !holder->IsSaveInFlight(); });
    };
    ASSERT_TRUE(settled()) << "the open's own save";

    const std::int64_t at = OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
    int said = 0;
    const auto line = [&] {
        auto e = std::make_shared<ChatEntryInfo>();
        e->Type = ChatEntryInfo::EType::FactionFeud_Chat;
        e->UDID = "u1";
        e->Message = "go " + std::to_string(++said);
        e->TeamID = "t1";
        // Each line is one second later than the one before, so the channel sees them as distinct
        // and in order, and each is newer than the mark left by the opening.
        e->TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC((at + said) * 1000);
        return e;
    };
    const struct {
        const char* name;
        bool page;
    } cases[] = {{"a page of lines", true}, {"a reload of the list", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journey.clear();
        if (c.page) {
            for (int i = 0; i < 4; ++i) {
                team.AddChatEntry(line());
            }
        } else {
            // The second case adds no lines of its own. The four from the first case stay in the
            // channel and are read into the list again, which is why both cases end with four
            // tiles.
            team.Clear(); // the list is read again, with the lines the channel keeps
        }
        EXPECT_EQ(saves(), 0u) << "not while the lines come";
        Frames(1);
        EXPECT_EQ(saves(), 1u);
        EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::stack_FactionFeudChat), 0)
            << "read as they came";
        ASSERT_TRUE(settled());
        // Three more frames and another wait give a late second save the chance to show itself
        // before the count is taken again.
        Frames(3);
        ASSERT_TRUE(settled());
        EXPECT_EQ(saves(), 1u) << "one save for all of them";
        EXPECT_EQ(hub->ffChatController->factionMessageTileList.size(), 4u);
    }
    // The hook is static; it is cleared so that other tests do not see a previous team.
    FactionFeudChatChannel::previousTeamId = nullptr;
    StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 0);
}

// Go's refusals: too few racers names the minimum; a racer held by the Fight Card asks to change
// the lineup; nothing goes out. The player's own team view keeps the player's war score.
TEST_F(FeudHub, GoRefusesTooFewRacersAndTheOwnTeamViewKeepsTheWarScore) {
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    // The player's roster has one racer, so a minimum of 2 cannot be met. Go stops at this check,
    // with the minimum put into the popup's text.
    record->MinSuperstarsRequired = 2;
    journey.clear();
    hub->OnClickGo();
    EXPECT_EQ(JourneyWith("popup "),
              (std::vector<std::string>{
                  "popup \"" + OrvCore::OrvLocalization::Get("!!FF_MIN_SUPERSTARS_REQUIRED_TITLE") + "\""}));
    ASSERT_TRUE(popups && popups->Body);
    EXPECT_EQ(popups->Body->text(),
              Engine::Format(OrvCore::OrvLocalization::Get("!!FF_MIN_SUPERSTARS_REQUIRED_DESC"), 2));
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(hub->isJoinRequested);

    // The scores differ by slot: 0 for the team mate, 77 for the player. The view builds the
    // roster anew and has to take the score from the player's own slot, not from the first one.
    Feud().curPendingMatchup->members[0]->warScore = 0;
    Feud().curPendingMatchup->members[1] = Member("me", 100);
    Feud().curPendingMatchup->members[1]->warScore = 77;
    hub->OnClickMyTeam();
    EXPECT_EQ(Feud().curPlayerRoster->warScore, 77);
    Settle();
}

// A minimum-racers text that cannot be formatted shows no popup at all (not its raw pattern);
// Go still stops there: no click sound, nothing sent.
TEST_F(FeudHub, GoWithAnUnformattableMinimumTextShowsNoPopupAndStops) {
    // The placeholder {x} is not a number, so the formatting fails. The raw pattern would be of no
    // use to the player, so the popup is dropped, but the refusal itself has to stand.
    EnglishSheet sheet("!!FF_MIN_SUPERSTARS_REQUIRED_DESC", "At least {x} racers");
    ASSERT_EQ(OrvCore::OrvLocalization::Get("!!FF_MIN_SUPERSTARS_REQUIRED_DESC"), "At least {x} racers");
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    record->MinSuperstarsRequired = 2;
    journey.clear();
    OrvCore::OrvSoundPlayer::ResetCounts();
    hub->OnClickGo();
    Settle();
    EXPECT_TRUE(JourneyWith("popup ").empty());
    // A click sound would tell the player that Go was accepted. None is heard, as the check comes
    // before it.
    EXPECT_TRUE(OrvCore::OrvSoundPlayer::heardClips().empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(hub->isJoinRequested);
}

// The hub puts up the feud map behind itself when pushed and again when back on top, where the
// screen's own tweens run again.
TEST_F(FeudHub, TheHubShowsTheFeudMapBehindItAtPushAndOnReturn) {
    ScreensTest::RegisterScreen<ScreensTest::Probe<1>>("cover");
    GlobalBGScreenFadeController* background = GlobalBGScreenFadeController::Build();
    ASSERT_TRUE(background);
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    EXPECT_EQ(background->lastKnownPath, "UI/Backgrounds/BG_FeudMap");
    manager->QueuePush("cover");
    Settle();
    // Blanks the background and forbids tweens by hand, as the covering screen may have done. Both
    // have to be put right by the return to the top, and not by the first push.
    background->SetODLBackground("");
    hub->PreventTweens = true;
    manager->TopScreen()->CloseScreen();
    Settle();
    ASSERT_EQ(manager->TopScreen(), hub);
    EXPECT_EQ(background->lastKnownPath, "UI/Backgrounds/BG_FeudMap");
    EXPECT_FALSE(hub->PreventTweens);
    Engine::Object::Destroy(background->gameObject());
    Frames(1);
}

// Go with damaged racers asks for the heal first: three packs for two racers needing two each
// pay 2 + 1 packs and the second racer's missing pack in cash, in the heal-and-buy box. Healed,
// a racer held by the Fight Card stops Go with its popup. Neither sends the join.
TEST_F(FeudHub, GoAsksForTheHealFirstThenRefusesARacerHeldByTheFightCard) {
    // The heal needs real character rows, since the missing health is the difference between the
    // stored HP and the row's maximum: 40 of 100 here.
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "FactionToken"}])");
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "C_HP", "b0": "100", "b1": "100"}])");
    CharacterData* form = CharacterDataManager::Instance().GetData("C_HP", true);
    ASSERT_TRUE(form);
    const Engine::Json::Object row = Engine::Json::Parse(R"({"CostCurrencies": "FactionToken", "CostAmt": 1,
        "MaxMemberPerWar": 3})")
                                         .as_object();
    record->Populate(&row);
    record->startTime = now.AddSeconds(-3600);
    record->endTime = now.AddSeconds(86400);
    FactionFeudMember roster = Member("me", 40);
    // A second lineup with a second hurt racer, so that the costs have to be added up over all
    // lineups and the packs shared out between them.
    roster.wrestlerTeams.push_back(FeudLineup{Racer("C-me2", 40)});
    for (auto& lineup : roster.wrestlerTeams) {
        for (auto& c : lineup) {
            c->Form = form;
            c->HPUpdatedTime = 1; // hurt since then, and a feud racer does not heal by itself
        }
    }
    ASSERT_FALSE(roster.wrestlerTeams[1][0]->IsFullHP()) << "the racers are hurt";
    Feud().curPlayerRoster = roster;
    auto* holder = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    holder->SaveData.ResourceData.SetCurrencyInventory({{"HealthPack", 3}});
    FactionsFeatureHooks::EnsureInstalled();
    const auto packs = FactionsFeatureHooks::packsForFullHeal;
    const auto cash = FactionsFeatureHooks::hardCurrencyForFullHeal;
    FactionsFeatureHooks::packsForFullHeal = [](CharacterItem&) { return 2; };
    // The cash price falls by 30 for each pack used on the racer: 100 with none, 70 with one, 40
    // with two.
    FactionsFeatureHooks::hardCurrencyForFullHeal = [](CharacterItem&, int withPacks) {
        return 100 - 30 * withPacks;
    };
    Hub* hub = Open();
    ASSERT_TRUE(hub && hub->SelectedToken());
    hub->OnClickGo();
    Settle();
    auto* modal = manager->TryGetScreen<FactionFeudModalsScript>();
    ASSERT_TRUE(modal);
    EXPECT_EQ(modal->modalMode, FactionFeudModalsScript::modalModes::healAndBuyConfirm);
    // Three packs are owned and each racer needs two. The first takes 2, the second gets the
    // remaining 1, so 3 are spent; the second is then short by one and costs 100 - 30 * 1 = 70 in
    // cash.
    EXPECT_EQ(modal->packCost, 3);
    EXPECT_EQ(modal->cashCost, 70) << "the second racer's heal with the one pack left";
    EXPECT_TRUE(sent.empty()) << "no join before the heal";
    modal->OnClickClose();
    Settle();

    // Healed, but a racer is held by the Fight Card: the lineup must change first.
    CharacterModelHooks::EnsureInstalled();
    const auto fightCard = CharacterModelHooks::FightCardFeatureExists;
    CharacterModelHooks::FightCardFeatureExists = [] { return true; };
    for (auto& lineup : Feud().curPlayerRoster->wrestlerTeams) {
        for (auto& c : lineup) {
            // A time of 0 makes the racers count as healed, so this Go passes the heal check and
            // reaches the next one.
            c->HPUpdatedTime = 0;
        }
    }
    // Holding one racer is enough to stop the whole lineup. The feature has to be reported as
    // existing too, which the hook above does.
    Feud().curPlayerRoster->wrestlerTeams[0][0]->InFightCard = true;
    journey.clear();
    hub->OnClickGo();
    Settle();
    EXPECT_EQ(JourneyWith("popup "),
              (std::vector<std::string>{"popup \"" +
                                        OrvCore::OrvLocalization::Get("!!FF_CHANGE_LINEUP_TITLE") + "\""}));
    EXPECT_TRUE(sent.empty());
    CharacterModelHooks::FightCardFeatureExists = fightCard;
    FactionsFeatureHooks::packsForFullHeal = packs;
    FactionsFeatureHooks::hardCurrencyForFullHeal = cash;
    TableRows::Reload(CharacterDataManager::Instance(), "[]");
    TableRows::Reload(CurrencyDataManager::Instance(), "[]");
}

} // namespace

// The top-factions box refills row by row: a shown row fades out, is filled 0.1 s later, and
// fades in at the next row's turn; the faction's own row wears its colour and flag, and a row
// appended for an unranked faction is filled without fading in.
TEST_F(FeudHub, TheTopFactionRowsFadeOutAndInOneByOneAndMarkTheFactionsOwnRow) {
    FactionFeudManager& feud = Feud();
    // A board of two without the player's faction. The faction is appended as a third row with its
    // own war score of 55, and the fourth row stays empty.
    for (const char* entry : {R"({"name": "Omega", "score": 900})", R"({"name": "Delta", "score": 400})"}) {
        feud.curFactionFeudLeaderBoard.emplace_back(Engine::Json::Parse(entry).as_object());
    }
    feud.hasFactionLeaderBoard = true;
    feud.warScoreFaction = 55;
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    Frames(30);
    EXPECT_EQ(hub->val_TopFaction[0]->text(), "Omega");
    EXPECT_EQ(hub->val_TopFaction[2]->text(), "Alpha Racers");
    EXPECT_EQ(hub->val_TopFaction[3]->text(), "");
    EXPECT_EQ(hub->val_TopFaction[2]->color(), hub->MyTopFactionColor);
    EXPECT_EQ(hub->val_TopFaction[0]->color(), hub->topFactionDefaultColor);
    EXPECT_TRUE(hub->MyTopFactionYouFlag[2]->activeSelf());
    EXPECT_FALSE(hub->MyTopFactionYouFlag[0]->activeSelf());
    EXPECT_EQ(hub->ShowTopTweens[0]->timesPlayed, 1);
    EXPECT_EQ(hub->ShowTopTweens[1]->timesPlayed, 1);
    EXPECT_EQ(hub->ShowTopTweens[2]->timesPlayed, 0) << "the appended row is not one of the board's";
    EXPECT_EQ(hub->ShowTopTweens[3]->timesPlayed, 0);

    // The first fill came with the opening. The history is emptied and the fill asked for again,
    // so that the rows are already shown and have to fade out first.
    UITweenController::PlayHistory().clear();
    hub->PopulateTopFactions();
    Frames(30);
    std::vector<std::string> rows;
    // Other tweens may play in these frames, so the list is cut down to names with "Top" in them
    // before the order is compared.
    for (const std::string& name : UITweenController::PlayHistory()) {
        if (name.find("Top") != std::string::npos) {
            rows.push_back(name);
        }
    }
    // Each row's hide is followed by its own show before the next row begins. The appended row and
    // the empty one have no entry, since just the board's own two rows fade.
    EXPECT_EQ(rows, (std::vector<std::string>{"HideTop1Tween", "ShowTop1Tween", "HideTop2Tween", "ShowTop2Tween"}));
}

// The hub's own sounds and fades: the taps that act sound, the info line fades its old text out
// before the new one, the search group fades in and out, and focus comes and goes with its pair.
TEST_F(FeudHub, TheHubsTapsSoundAndItsTextSearchAndFocusChangesFade) {
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    OrvCore::OrvSoundPlayer::ResetCounts();
    hub->OnClickMyTeam();
    hub->OnClickSetupTeam();
    // Set by hand, as if a leave had been sent already. The tap must not send another but still
    // answers with its sound.
    hub->isUnjoinRequested = true;
    hub->OnClickLeave(); // refused while one is on its way, and sounds all the same
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              (std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1, OrvCore::OrvSoundPlayer::kClickClip2,
                                        OrvCore::OrvSoundPlayer::kClickClip2}));
    Settle();
    Frames(5);

    // The second argument sets the text at once, without the fade, and gives the next call an
    // empty line to start from.
    hub->UpdateMainInfoText("", true);
    hub->UpdateMainInfoText("First");
    EXPECT_EQ(hub->val_MainInfo->text(), "First") << "from an empty line it is set at once";
    // Taken after the first text, which was set without a fade, so the one more play belongs to
    // the change from "First" to "Second".
    const int hides = hub->UpdateTextHideTween->timesPlayed;
    hub->UpdateMainInfoText("Second");
    EXPECT_EQ(hub->UpdateTextHideTween->timesPlayed, hides + 1);
    EXPECT_EQ(hub->val_MainInfo->text(), "First") << "the old text fades out first";
    Frames(10);
    EXPECT_EQ(hub->val_MainInfo->text(), "Second");
    EXPECT_GE(hub->UpdateTextShowTween->timesPlayed, 1);

    hub->ShowSearchGroup(true);
    hub->ShowSearchGroup(true);
    EXPECT_EQ(hub->ShowSearchGroupTween->timesPlayed, 1) << "once while shown";
    EXPECT_EQ(hub->val_PendingTeam->text(), "Alpha Racers");
    // The group stays active while it fades out and is switched off at the end, so it is checked
    // after twenty frames and not straight away.
    hub->ShowSearchGroup(false);
    Frames(20);
    EXPECT_FALSE(hub->searchGroup->activeSelf());
    EXPECT_EQ(hub->HideSearchGroupTween->timesPlayed, 1);

    // The tween has its count from before, as focus may have come with the opening; the check
    // therefore asks for one more.
    const int regained = hub->RegainFocusTween->timesPlayed;
    hub->OnLostFocus();
    EXPECT_EQ(hub->LoseFocusTween->timesPlayed, 1);
    hub->OnFocus();
    EXPECT_EQ(hub->RegainFocusTween->timesPlayed, regained + 1);
}

// The team information panel comes in and goes by its tweens; it and the hub's buttons show their
// localised captions.
TEST_F(FeudHub, TheTeamInfoPanelFadesInAndOutAndTheHubsCaptionsAreLocalised) {
    // Registered before the hub opens, because the captions take their text when the layout is
    // built.
    EnglishSheet english;
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    EXPECT_FALSE(hub->TeamInfoPopupRoot->activeSelf());
    hub->OnClickInfoMain();
    EXPECT_TRUE(hub->TeamInfoPopupRoot->activeSelf());
    EXPECT_EQ(hub->ShowTeamInfoPopupTween->timesPlayed, 1);
    Frames(2);
    // The hub's own captions show their localised texts, never a key.
    const struct {
        const char* path;
        const char* shown;
    } captions[] = {
        {"Rules", "Rules"},
        {"TeamBoxRoot/TeamInfo", "Info"},
        {"TeamBoxRoot/MultiplierInfo", "?"},
        {"TopBarRoot/Button_StatssScores", "Scores"},
        {"TeamInfoPopupRoot/TeamInfoText", "Pay a ticket to join your faction's team. A full team is matched "
                                           "with a rival team: every race you win "
                                           "against a rival lineup adds to your faction's war score."},
        {"TeamInfoPopupRoot/HideTeamInfo", "Close"},
    };
    for (const auto& c : captions) {
        // Finds each part by its path under the hub, so renaming an object in the layout shows up
        // here with the path in the message.
        Engine::Transform* at = hub->transform()->Find(c.path);
        ASSERT_TRUE(at) << c.path;
        // The flag includes inactive children; without it a label in a hidden box could not be
        // found.
        auto* label = at->gameObject()->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true);
        ASSERT_TRUE(label) << c.path;
        EXPECT_EQ(label->text(), c.shown) << c.path;
    }
    hub->OnClickHideTeamInfo();
    Frames(20);
    EXPECT_FALSE(hub->TeamInfoPopupRoot->activeSelf());
    EXPECT_EQ(hub->HideTeamInfoPopupTween->timesPlayed, 1);
}

// The opponent selection's cards change places by their tweens: both show while it plays, the
// card behind is hidden at its end.
// A unified update asked for with RefreshUI redraws the opponent selection on top in the frame
// after its reply: with the rival team gone it closes rather than offering the old lineups. A reply
// asked for with None leaves the screen as it is.
TEST_F(FeudHub, AUnifiedUpdateRedrawsTheOpponentSelectionOnTop) {
    using Flag = FactionFeudManager::Flag;
    // The two passes send the same reply and differ in the flag alone, so closing or staying can
    // be put down to what was asked for with the request.
    for (const auto& [flag, closes] : {std::pair{Flag::RefreshUI, true}, std::pair{Flag::None, false}}) {
        FactionFeudMatchup own = *Feud().curPendingMatchup;
        own.teamID = "t1";
        own.isActive = true;
        own.members = {Member("me", 100), Member("u1", 100), std::nullopt};
        FactionFeudMatchup rival;
        rival.teamID = "t2";
        rival.members = {Member("r1", 50), Member("r2", 50), Member("r3", 50)};
        auto* selection = OpenSelection(own, rival, "r1");
        ASSERT_TRUE(selection);
        ASSERT_EQ(manager->TopScreen(), selection);
        // Only files the wish for a redraw with the request. The reply is parsed next, and the
        // wish is carried out by the manager's next Update, one step after the data has changed.
        Feud().UnifiedUpdate(flag);
        // An empty opponent team in the reply takes the rival away, so a selection that is redrawn
        // has nobody left to offer.
        const Engine::Json::Value state = Engine::Json::Parse(R"({"opponent_team": {}})");
        Feud().ParseUnifiedUpdate(state.as_object());
        Settle();
        EXPECT_EQ(manager->TopScreen(), selection) << int(flag) << ": the reply itself draws nothing";
        // The flag has to be set for Update to do its work; the fixture leaves it off, so the
        // screen stays untouched until this point.
        Feud().isInitialized = true;
        Feud().Update();
        Settle();
        EXPECT_EQ(manager->TopScreen() != selection, closes) << int(flag);
        EXPECT_TRUE(Feud().unifiedUpdateCallbacks.empty());
        // Clears the stack, whichever way the pass went, so the next selection opens on its own.
        while (manager->TopScreen()) {
            manager->QueuePop();
            Settle();
        }
    }
}

TEST_F(FeudHub, TheOpponentCardsChangePlacesByTheirTweens) {
    using Selection = FactionFeudOpponentSelectionController;
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    FactionFeudMatchup own = *Feud().curPendingMatchup;
    own.teamID = "t1";
    own.members = {Member("me", 100), Member("u1", 100), std::nullopt};
    FactionFeudMatchup rival;
    rival.teamID = "t2";
    rival.name = "Beta";
    rival.members = {Member("r1", 50), Member("r2", 50), Member("r3", 50)};
    auto* selection = OpenSelection(own, rival, "r1");
    ASSERT_TRUE(selection);
    // Two cards take turns: the rival on show is on A, the next one is written on B and slides in,
    // and then the parts are swapped. The two directions have tweens of their own for each pair.
    EXPECT_EQ(selection->curOppCard, "A");
    selection->onClickNext();
    EXPECT_EQ(selection->curOppCard, "B");
    EXPECT_EQ(selection->A_to_B_NextTween->timesPlayed, 1);
    EXPECT_TRUE(selection->oppARoot->activeSelf() && selection->oppBRoot->activeSelf()) << "both while it plays";
    // Twenty frames are about a third of a second, which is enough for the change to end and the
    // card behind to be switched off.
    Frames(20);
    EXPECT_FALSE(selection->oppARoot->activeSelf());
    EXPECT_TRUE(selection->oppBRoot->activeSelf());
    selection->onClickPrev();
    EXPECT_EQ(selection->B_to_A_PrevTween->timesPlayed, 1);
    Frames(20);
    EXPECT_TRUE(selection->oppARoot->activeSelf());
    EXPECT_FALSE(selection->oppBRoot->activeSelf());
}

TEST_F(FeudHub, TheOpponentSelectionShowsBothSidesRacersBestFirstOnAGridNarrowedToTheirNumber) {
    using Selection = FactionFeudOpponentSelectionController;
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    // The racers outlive the test body on the screens the fixture closes: so does their row.
    static CharacterData form;
    const Engine::Json::Value row = Engine::Json::Parse(R"({"ID": "CR"})");
    form.Populate(&row.as_object());
    // Makes a lineup from a list of talents, with ids such as "m0" and "m1", and gives every racer
    // the shared row. The talents serve as marks by which the cards are recognised later.
    auto lineup = [](const std::string& id, const std::vector<int>& talents) {
        FeudLineup racers;
        for (std::size_t i = 0; i < talents.size(); ++i) {
            auto racer = Racer(id + std::to_string(i), 100);
            racer->Form = &form;
            racer->Talent = talents[i];
            racers.push_back(racer);
        }
        racers.push_back(nullptr); // an empty slot makes no card
        return racers;
    };
    FactionFeudMatchup own = *Feud().curPendingMatchup;
    own.teamID = "t1";
    FactionFeudMember me = Member("me", 100);
    // The player's racers are spread over two lineups, with the best in the second. The grid has
    // to merge them and sort by talent, giving 40, 30, 20, 10, 5 and not one lineup after the
    // other.
    me.wrestlerTeams = {lineup("m", {10, 30}), lineup("n", {20, 5, 40})};
    me.isPlayer = true;
    own.members = {me, std::nullopt, std::nullopt};
    FactionFeudMatchup rival;
    rival.teamID = "t2";
    rival.name = "Beta";
    FactionFeudMember r1 = Member("r1", 50);
    r1.wrestlerTeams = {lineup("r", {7, 9, 8, 1})};
    rival.members = {r1, Member("r2", 50), std::nullopt};
    auto* selection = OpenSelection(own, rival, "r1");
    ASSERT_TRUE(selection);
    // Reads the cards in the order of the grid's children. Children without the tile component and
    // inactive ones are passed over, so a template lying in the grid does not count.
    auto talents = [](Engine::GameObject* grid) {
        std::vector<int> out;
        for (Engine::Transform* child : grid->transform()->children()) {
            auto* tile = child->gameObject()->GetComponent<WrestlerTileScript>();
            if (!tile || !child->gameObject()->activeSelf()) {
                continue;
            }
            EXPECT_EQ(tile->TileMode, WrestlerTileMode::FeudOppSelect);
            EXPECT_FALSE(tile->button && tile->button->IsInteractable()) << "a card on show takes no tap";
            out.push_back(tile->Wrestler->Talent);
        }
        return out;
    };
    EXPECT_EQ(talents(selection->playerWrestlerGrid.Get()), (std::vector<int>{40, 30, 20, 10, 5}));
    EXPECT_EQ(talents(selection->opponentWrestlerGridA.Get()), (std::vector<int>{9, 8, 7, 1}));
    auto width = [](const Engine::Ref<Engine::GameObject>& grid) {
        return dynamic_cast<Engine::RectTransform*>(grid->transform())->sizeDelta().x;
    };
    // The width the layout gave the grid is kept by the screen and used as the base each time.
    // Narrowing from the present width would make the grid shrink further with every redraw.
    const float laidOut = selection->intialWidthPlayerGrid;
    ASSERT_GT(laidOut, 0);
    EXPECT_FLOAT_EQ(width(selection->playerWrestlerGrid), laidOut * 0.5f) << "five racers on two rows";
    EXPECT_FLOAT_EQ(width(selection->opponentWrestlerGridA), selection->intialWidthOppSelGrid * 0.5f);
    const struct {
        bool player;
        int tiles;
        float share;
    } cases[] = {
        {true, 4, 0.333f}, {true, 5, 0.5f},   {true, 7, 0.666f}, {true, 9, 0.833f}, {true, 11, 1.0f},
        {false, 4, 0.5f},  {false, 5, 0.75f}, {false, 9, 0.75f}, {false, 10, 1.0f},
    };
    for (const auto& c : cases) {
        const auto& grid = c.player ? selection->playerWrestlerGrid : selection->opponentWrestlerGridB;
        // The table sits on the steps of the rule. On the player's two rows five tiles need three
        // columns, half the width, and seven need four, two thirds; on the rival side the share
        // rises between 4 and 5 tiles and again between 9 and 10.
        selection->adjustTileWidth(grid.Get(), c.player ? 2 : 3, c.tiles);
        EXPECT_FLOAT_EQ(width(grid), (c.player ? laidOut : selection->intialWidthOppSelGrid) * c.share)
            << (c.player ? "player " : "rival ") << c.tiles;
    }
}

// The selection opens on the member-selection pair with its own close button, the first card
// standing at the front card's place: the starting member when it can be attacked, else the
// first rival that can.
TEST_F(FeudHub, TheOpponentSelectionOpensOnTheStartingRivalElseTheFirstAvailable) {
    using Selection = FactionFeudOpponentSelectionController;
    // The hub has to be open beneath, and its two rivals r2 and r3 can be attacked, since r1 is
    // knocked out. The list of those available is therefore r2, r3.
    ASSERT_TRUE(Open());
    FactionFeudMatchup own = *Feud().curPendingMatchup;
    own.members = {Member("me", 100), std::nullopt, std::nullopt};
    FactionFeudMatchup rival;
    rival.name = "Beta";
    rival.members = {Member("r1", 0), Member("r2", 50), Member("r3", 50)};
    const struct {
        const char* first;
        int shownIndex;
        // Not the same as the slot: r3 is in slot 2 of the team but at place 1 of the list. A
        // member who cannot be attacked, is unknown or has no id gives -1, and the screen then
        // starts with r2 in slot 1.
        int positionInList; // GetAvailableMemberIndexByID of the starting member
    } cases[] = {{"r3", 2, 1}, {"", 1, -1}, {"r1", 1, -1}, {"nobody", 1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Selection* selection = OpenSelection(own, rival, c.first);
        ASSERT_TRUE(selection);
        EXPECT_EQ(selection->curOppIndex, c.shownIndex);
        EXPECT_EQ(selection->oppA_Name->text(), "N" + selection->curOppMember->ID);
        EXPECT_EQ(selection->GetAvailableMemberIndexByID(c.first), c.positionInList);
        EXPECT_TRUE(selection->modeMemberSelection_Root->activeSelf() &&
                    selection->bgMemberSelection_Root->activeSelf());
        EXPECT_FALSE(selection->modeWrestlerSelection_Root->activeSelf() ||
                     selection->bgWrestlerSelection_Root->activeSelf());
        EXPECT_TRUE(selection->closeButton->activeSelf());
        // The front card is put back at its place each time the first rival is shown.
        selection->oppARoot->transform()->SetLocalPosition({-400, -400, 0});
        selection->PopulateFirstOpponent();
        EXPECT_EQ(selection->oppARoot->transform()->localPosition(),
                  selection->oppCenter->transform()->localPosition());
        selection->OnClickBack();
        Settle();
        ASSERT_FALSE(manager->TryGetScreen<Selection>());
    }
}

// A redraw closes the selection when the feud moved on, the player has no racer standing, or no
// rival is left that this screen could offer (a nameless rival counts for the manager, not here:
// stepping past the claimed card must end rather than come back for ever); else it stays.
TEST_F(FeudHub, TheOpponentSelectionClosesWhenTheFeudLeavesNothingToPick) {
    using Selection = FactionFeudOpponentSelectionController;
    ASSERT_TRUE(Open());
    FactionFeudMatchup own = *Feud().curPendingMatchup;
    own.members = {Member("me", 100), std::nullopt, std::nullopt};
    FactionFeudMatchup rival;
    rival.name = "Beta";
    rival.members = {Member("r1", 50), Member("r2", 50), std::nullopt};
    const struct {
        const char* what;
        // Each change is made behind the open screen, in the manager's data, as a server update
        // would make it. The screen learns of it through the redraw that follows.
        std::function<void()> change;
        bool closes;
    } cases[] = {
        {"the player is knocked out", [] { Feud().curPlayerRoster = Member("me", 0); }, true},
        {"every rival claimed",
         [] {
             Feud().curOpponentMatchup->members[0]->Claim("L-r1", "u1", "L-u1");
             Feud().curOpponentMatchup->members[1]->Claim("L-r2", "u2", "L-u2");
         },
         true},
        {"the one left has no name",
         [] {
             Feud().curOpponentMatchup->members[0]->Claim("L-r1", "u1", "L-u1");
             Feud().curOpponentMatchup->members[1]->name.clear();
         },
         true},
        {"another rival still free",
         [] { Feud().curOpponentMatchup->members[0]->Claim("L-r1", "u1", "L-u1"); }, false},
        // Last: the hub beneath follows the feud's move itself.
        {"the feud moved on",
         [] { Feud().curState = Feud().curState == State::Inactive ? State::Active : State::Inactive; },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case knocks the player out, so a healthy roster is set again for each case;
        // the teams are set again by OpenSelection.
        Feud().curPlayerRoster = Member("me", 100);
        Selection* selection = OpenSelection(own, rival, "r1");
        ASSERT_TRUE(selection);
        ASSERT_EQ(selection->curOppMember->ID, "r1");
        c.change();
        selection->RedrawFactionFeudData();
        Settle();
        EXPECT_EQ(manager->TryGetScreen<Selection>() == nullptr, c.closes);
        // Reached in the one case where a rival is left. r1 was on show and is claimed, so the
        // screen has to stand on r2.
        if (Selection* open = manager->TryGetScreen<Selection>()) {
            EXPECT_EQ(open->curOppMember->ID, "r2");
            open->OnClickBack();
            Settle();
        }
        // A notice from this case, such as the one about a claimed rival, would otherwise still be
        // up in the next one.
        popups->OnClickClose();
        Settle();
    }
}

// The rival on show claimed by someone else is announced (once while the notice is up) and the
// next rival is shown; the developer's repopulation renames the rivals and redraws the same way.
TEST_F(FeudHub, ARivalClaimedMeanwhileIsAnnouncedAndSteppedPast) {
    using Selection = FactionFeudOpponentSelectionController;
    ASSERT_TRUE(Open());
    FactionFeudMatchup own = *Feud().curPendingMatchup;
    own.members = {Member("me", 100), std::nullopt, std::nullopt};
    FactionFeudMatchup rival;
    rival.name = "Beta";
    rival.members = {Member("r1", 50), Member("r2", 50), Member("r3", 50), Member("r4", 50)};
    Selection* selection = OpenSelection(own, rival, "r1");
    ASSERT_TRUE(selection);
    // Popups are counted from here on, so the later checks can ask for one more and two more
    // whatever came before.
    const std::size_t before = JourneyWith("popup \"").size();
    Feud().curOpponentMatchup->members[0]->Claim("L-r1", "u1", "L-u1");
    // Redraws as an update would. The claimed r1 leads to a notice, and the screen moves on to r2,
    // which appears on the other card.
    selection->DebugTestCurOppClaimed();
    ASSERT_TRUE(popups->currentPopupData());
    EXPECT_EQ(popups->currentPopupData()->Title, OrvCore::OrvLocalization::Get("!!FF_ERROR_OPP_CLAIMED"));
    EXPECT_EQ(popups->currentPopupData()->Body, OrvCore::OrvLocalization::Get("!!FF_ERROR_OPP_CLAIMED_DESC"));
    EXPECT_EQ(selection->curOppMember->ID, "r2");
    EXPECT_EQ(selection->curOppCard, "B");
    EXPECT_EQ(selection->oppB_Name->text(), "Nr2");
    EXPECT_TRUE(selection->nextButton->activeSelf()) << "three rivals are left";
    Frames(20);
    Feud().curOpponentMatchup->members[1]->Claim("L-r2", "u2", "L-u2");
    // The first notice is still open at this point. The step to r3 is made all the same, but no
    // second popup is put on top.
    selection->RedrawFactionFeudData();
    EXPECT_EQ(selection->curOppMember->ID, "r3");
    Frames(5);
    EXPECT_EQ(JourneyWith("popup \"").size(), before + 1) << "no second notice over the first";
    popups->OnClickClose();
    Settle();
    Frames(20);

    Feud().curOpponentMatchup->members[2]->Claim("L-r3", "u1", "L-u1");
    // A switch for developers that the screen takes back in its next frame. Besides renaming the
    // rivals it redraws, and since r3 has just been claimed the redraw steps on to r4.
    selection->testRepop = true;
    Frames(1);
    EXPECT_FALSE(selection->testRepop);
    EXPECT_EQ(selection->curOppMember->ID, "r4") << "the repopulation redraws";
    EXPECT_EQ(selection->curOppMember->name, "Nr4 updated!");
    EXPECT_EQ(Feud().curOpponentMatchup->members[0]->name, "Nr1 updated!");
    Frames(5);
    EXPECT_EQ(JourneyWith("popup \"").size(), before + 2);
    // With a single rival there is nowhere to step to, so both arrows are hidden.
    EXPECT_FALSE(selection->nextButton->activeSelf() || selection->prevButton->activeSelf())
        << "one rival left";
}

// Every fill of a lineup tile shows its highlights, hides the claim badge and leaves the tile's
// press feedback on.
TEST_F(FeudHub, ALineupTileFillShowsItsHighlightsAndTakesTaps) {
    Tile* tile = FactionFeudLayouts::LineupTile("Tile", root->transform(), {0, 0});
    ASSERT_TRUE(tile->Highlight && tile->HighlightClaimedTop && tile->HighlightClaimedBottom &&
                tile->MyTileClaimBadge);
    ASSERT_TRUE(tile->pressScale);
    const FactionFeudMember me = Member("me", 100);
    // The null pointer is cast so that both elements of the list have one type; a bare nullptr
    // would not let the loop's list be deduced.
    for (const FactionFeudMember* shown : {&me, static_cast<const FactionFeudMember*>(nullptr)}) {
        SCOPED_TRACE(shown ? "member" : "empty slot");
        // Sets each part to the opposite of what is wanted before the fill, so that the fill has
        // to change it. The same tile is used for both passes, as the hub reuses its tiles.
        for (auto* go : {&tile->Highlight, &tile->HighlightClaimedTop, &tile->HighlightClaimedBottom}) {
            (*go)->SetActive(false);
        }
        tile->MyTileClaimBadge->SetActive(true);
        tile->pressScale->SetEnabled(false);
        tile->Populate(shown, 0, true, false, true, false, true, false, false, nullptr, 1, nullptr);
        EXPECT_TRUE(tile->Highlight->activeSelf() && tile->HighlightClaimedTop->activeSelf() &&
                    tile->HighlightClaimedBottom->activeSelf());
        EXPECT_FALSE(tile->MyTileClaimBadge->activeSelf());
        EXPECT_TRUE(tile->pressScale->enabled());
    }
}

// The multiplier a tile reads: hidden without talent, else the talent row's multiplier plus the
// boost of the token the member joined with (the own team's token, else the pending team's).
TEST_F(FeudHub, ALineupTileReadsItsMultiplierFromTheTalentRowAndTheJoinTokensBoost) {
    // One row covers every talent up to 99999 with a multiplier of 1.0, so any difference in the
    // shown value comes from the token.
    TableRows::Reload(FactionFeudMultiplierDataManager::Instance(),
                      R"([{"TableID": "M", "MinTalent": 0, "MaxTalent": 99999, "Multiplier": 1.0}])");
    // The boost adds 0.5 to the multiplier: 1.0 + 0.5 is shown as "1.5X", and a token without a
    // boost leaves "1X".
    TableRows::Reload(BoostDataManager::Instance(), R"([{"ID": "Boost_FeudToken", "Type": "Item",
                                                         "BuffType": "FF_Score_Abs", "BoostResultValue1": "0.5"}])");
    TableRows::Reload(FactionFeudTokenBoostsDataManager::Instance(),
                      R"([{"FactionFeudTokenID": "FactionToken", "BoostID": "Boost_FeudToken"},
                          {"FactionFeudTokenID": "PlainToken"}])");
    Tile* tile = FactionFeudLayouts::LineupTile("Tile", root->transform(), {0, 0});
    const struct {
        const char* what;
        int talent;
        const char* token;
        bool onOwnTeam;
        bool shown;
        const char* text;
    } cases[] = {
        {"no talent", 0, "FactionToken", false, false, ""},
        {"no token", 1200, "", false, true, "1X"},
        {"a token without a boost", 1200, "PlainToken", false, true, "1X"},
        {"the pending team's boosted token", 1200, "FactionToken", false, true, "1.5X"},
        {"the own team's boosted token", 1200, "FactionToken", true, true, "1.5X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FactionFeudMatchup team = *Feud().curPendingMatchup;
        // The map of users to tokens is optional, so it is created empty for each case; the row
        // without a token tests an existing map that lacks the member.
        team.userIdsToTokenIds.emplace();
        if (*c.token) {
            (*team.userIdsToTokenIds)["u1"] = c.token;
        }
        // With an own team the token is read from there, else from the pending team. In the last
        // row the pending team may still hold the map of the row before.
        Feud().curAllianceMatchup = c.onOwnTeam ? std::optional<FactionFeudMatchup>(team) : std::nullopt;
        if (!c.onOwnTeam) {
            Feud().curPendingMatchup = team;
        }
        // Emptied so that a text left from the previous row cannot pass for the new one. The row
        // without talent does not check the text, since its root is hidden.
        tile->val_WarScoreMultiplier->SetText("");
        FactionFeudMember member = Member("u1", 100);
        member.wrestlerTeams[0][0]->Talent = c.talent; // the tile counts its racers' talent
        tile->Populate(&member, 0, true, false, true, false, true, true, false, nullptr, 1, nullptr);
        EXPECT_EQ(tile->WarScoreMultiplierRoot->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(tile->val_WarScoreMultiplier->text(), c.text);
        }
    }
    TableRows::Reload(FactionFeudTokenBoostsDataManager::Instance(), "[]");
    TableRows::Reload(BoostDataManager::Instance(), "[]");
    TableRows::Reload(FactionFeudMultiplierDataManager::Instance(), "[]");
}

// A claimed rival's tile shows its claimed face (the member's name on the bottom line) in place
// of the unclaimed one, so the war animations' rival grid is not blank.
TEST_F(FeudHub, AClaimedRivalsTileShowsTheClaimedFace) {
    Tile* tile = FactionFeudLayouts::LineupTile("Tile", root->transform(), {0, 0});
    ASSERT_TRUE(tile->ClaimedRoot && tile->UnClaimedRoot && tile->val_BottomLine && tile->BGPlate &&
                tile->WarScoreTotalRoot && tile->LinkGoButtonObject && tile->LinkFightingLabelObject &&
                tile->WinParticleTemplate && tile->LoseParticleTemplate);
    // The claim is made before the fill, and the tile decides between its two faces as it is
    // filled. The rival's own name goes on the bottom line, not the claimer's.
    FactionFeudMember claimed = Member("r1", 50);
    claimed.name = "Rook";
    claimed.Claim("L-r1", "u1", "L-u1");
    tile->Populate(&claimed, 0, false, false, true, false, true, true, false, nullptr, 1, nullptr);
    EXPECT_TRUE(tile->ClaimedRoot->activeInHierarchy());
    EXPECT_FALSE(tile->UnClaimedRoot->activeInHierarchy());
    EXPECT_EQ(tile->val_BottomLine->text(), "Rook");
    // The same tile is filled again with a free rival, so the claimed face has to be switched off
    // and not merely left unset.
    FactionFeudMember free = Member("r2", 50);
    tile->Populate(&free, 0, false, false, true, false, true, true, false, nullptr, 1, nullptr);
    EXPECT_FALSE(tile->ClaimedRoot->activeSelf());
    EXPECT_TRUE(tile->UnClaimedRoot->activeInHierarchy());
    // The go button under the claim link is the link's own go.
    auto* go = tile->LinkGoButtonObject->GetComponent<Engine::Button>();
    ASSERT_TRUE(go);
    // The button is pressed through its click event, which checks that the layout wired it. The
    // sound tells which handler ran.
    OrvCore::OrvSoundPlayer::ResetCounts();
    go->onClick.Invoke();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), OrvCore::OrvSoundPlayer::kClickClip2);
}

// A tap on a rival's tile on the hub: without a claim of the player's it opens the opponent
// selection on that rival, with one it shows the rival's fight card; the fight card names the
// member's team and score from the team the state draws it from, or neither.
TEST_F(FeudHub, ALineupTilesTapOpensTheSelectionOrTheFightCardWithItsTeam) {
    using Selection = FactionFeudOpponentSelectionController;
    using Card = ScreensTest::Probe<7>;
    // A probe takes the place of the fight card, so that the information passed with the push can
    // be read as it was sent.
    ScreensTest::RegisterScreen<Card>(Hub::kFightCardScreen);
    Hub* hub = Open();
    ASSERT_TRUE(hub);
    FactionFeudMatchup own = *Feud().curPendingMatchup;
    own.name = "Alpha";
    own.teamID = "t1";
    own.members = {Member("me", 100), Member("u1", 100), std::nullopt};
    own.members[1]->warScore = 7;
    FactionFeudMatchup rival;
    rival.name = "Beta";
    rival.teamID = "t2";
    rival.members = {Member("r1", 50), Member("r2", 50), Member("r3", 50)};
    rival.members[1]->warScore = 11;
    own.isActive = true;
    rival.members[2]->Claim("L-r3", "u1", "L-u1");
    Tile* tile = FactionFeudLayouts::LineupTile("Tile", root->transform(), {0, 0});
    // Before the brawl first: the hub follows the state the teams give.
    const struct {
        const char* what;
        bool brawl, playerClaims, isAlly;
        const char* member;
        const char* opens;
        const char* teamName;
        int score;
    } cases[] = {
        {"team mate before the brawl", false, false, true, "u1", Hub::kFightCardScreen, "Alpha", 7},
        {"free rival, no claim", true, false, false, "r2", Selection::kShortName, nullptr, 0},
        {"free rival, the player claims another", true, true, false, "r2", Hub::kFightCardScreen, "Beta", 11},
        {"rival claimed by a team mate", true, false, false, "r3", Hub::kFightCardScreen, "Beta", 0},
        {"team mate while brawling", true, false, true, "u1", Hub::kFightCardScreen, "Alpha", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each row, so the player's claim in one row does not carry over into the next.
        FactionFeudMatchup claimedRival = rival;
        if (c.playerClaims) {
            claimedRival.members[0]->Claim("L-r1", "me", "L-me");
        }
        Feud().curPendingMatchup = own;
        Feud().curAllianceMatchup = c.brawl ? std::optional<FactionFeudMatchup>(own) : std::nullopt;
        Feud().curOpponentMatchup = c.brawl ? std::optional<FactionFeudMatchup>(claimedRival) : std::nullopt;
        Feud().RefreshCurState();
        ASSERT_EQ(Feud().curState, c.brawl ? State::Brawling : State::Active);
        // The hub follows the state by itself, so its page change is played out before the tap; a
        // transition still running could swallow it.
        Settle();
        Transit();
        // The member has to come from the team that the tile draws, and the pointer stays valid
        // for the row because both teams live that long.
        const FactionFeudMatchup& from = c.isAlly ? own : claimedRival;
        const FactionFeudMember* member = from.GetMemberByID(c.member);
        ASSERT_TRUE(member);
        tile->Populate(member, 0, c.isAlly, false, true, false, true, true, false, nullptr, 1, nullptr);
        tile->OnClickTile();
        Settle();
        UIScreen* top = manager->TopScreen();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->m_PrefabShortName, c.opens);
        // The selection carries the tapped rival as its starting member. The card carries a team
        // name and score instead, here 7 for u1 with "Alpha", 11 for r2 with "Beta", and 0 for r3,
        // whose score was not set.
        if (auto* selection = dynamic_cast<Selection*>(top)) {
            EXPECT_EQ(selection->startingMember, c.member);
            selection->CloseScreen();
        } else if (auto* card = dynamic_cast<Card*>(top)) {
            ASSERT_TRUE(card->InfoParam);
            const auto& info = *card->InfoParam;
            EXPECT_EQ(info.KeyExists(Hub::infoFightCardAllianceName), c.teamName != nullptr);
            EXPECT_EQ(info.KeyExists(Hub::infoFightCardWarScore), c.teamName != nullptr);
            if (c.teamName) {
                EXPECT_EQ(info.TryGet<std::string>(Hub::infoFightCardAllianceName), c.teamName);
                EXPECT_EQ(info.TryGet<int>(Hub::infoFightCardWarScore), c.score);
            }
            manager->QueuePop(false);
        }
        Settle();
        // The brawl's start plays its war animations over the hub once; they are not this test's.
        for (int i = 0; i < 3 && manager->TopScreen() && manager->TopScreen() != hub; ++i) {
            manager->QueuePop(false);
            Settle();
        }
        ASSERT_EQ(manager->TopScreen(), hub);
    }
}

// The match summary lives in the feud modal: shown and filled in its own mode, hidden in others.
TEST_F(FeudHub, TheMatchSummaryShowsOnlyInTheModalsMatchSummaryMode) {
    using Modals = FactionFeudModalsScript;
    const struct {
        int mode;
        bool shown;
    } cases[] = {{12, true}, {13, false}, {12, true}};
    // Goes from the summary to the rules and back to the summary, so the tile has to be hidden
    // again and then filled again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("modalMode", c.mode);
        manager->QueuePush(Modals::kShortName, info);
        Settle();
        Modals* modal = manager->TryGetScreen<Modals>();
        ASSERT_TRUE(modal && modal->matchSummaryTile);
        EXPECT_EQ(modal->matchSummaryTile->gameObject()->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(modal->matchSummaryTile->val_hitPoints->text(), "0/0")
                << "no match running: an empty side";
            EXPECT_FALSE(modal->buttonLeaveObject->activeSelf() || modal->buttonLootObject->activeSelf());
        }
        modal->OnClickClose();
        Settle();
    }
}

// A token's tile: its name and the amount owned, and the player-side text of its boost (the
// boost's own description, else its buff's); a token without a boost shows no text.
TEST_F(FeudHub, ATicketTileShowsItsTokenAndItsBoostsPlayerSideText) {
    auto* holder = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    // TokB is owned in the amount 0, which has to be shown as "0" and not left blank.
    holder->SaveData.ResourceData.SetCurrencyInventory({{"TokA", 3}, {"TokB", 0}, {"TokC", 1}});
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "TokA", "CurrencyName": "Gold ticket"},
        {"CurrencyID": "TokB", "CurrencyName": "Silver ticket"}, {"CurrencyID": "TokC", "CurrencyName": "Plain ticket"}])");
    // The buff has two wordings, one for the player's side and one for the rival's. The tile takes
    // the first and puts the boost's value in place of <val1>, giving "Feud score +10".
    TableRows::Reload(
        TrainerBuffDescDataManager::Instance(),
        R"([{"ID": "Score_Abs", "Desc": "Feud score +<val1>", "DescAI": "Rival score +<val1>"}])");
    // BoostB names the same buff but has words of its own, and those win; its value of 5 does not
    // appear.
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "BoostA", "Type": "Item", "BuffType": "Score_Abs", "BoostResultValue1": "10"},
        {"ID": "BoostB", "Type": "Item", "BuffType": "Score_Abs", "BoostResultValue1": "5", "Description": "Own words"}])");
    TableRows::Reload(
        FactionFeudTokenBoostsDataManager::Instance(),
        R"([{"FactionFeudTokenID": "TokA", "BoostID": "BoostA"}, {"FactionFeudTokenID": "TokB", "BoostID": "BoostB"}])");
    auto* tile = Engine::GameObject::Create("Ticket", root->transform())
                     ->AddComponent<FactionFeudTicketTypeTileScript>();
    for (auto* label : {&tile->ticketName, &tile->ticketAmount, &tile->ticketBuffDesc}) {
        label->Reset(Engine::GameObject::Create("label", tile->transform())->AddComponent<Engine::Text>());
    }
    const struct {
        const char* token;
        const char* name;
        const char* owned;
        const char* boostText;
    } cases[] = {
        {"TokA", "Gold ticket", "3", "Feud score +10"},
        {"TokB", "Silver ticket", "0", "Own words"},
        {"TokC", "Plain ticket", "1", ""},
    };
    for (const auto& c : cases) {
        // One tile is filled three times. The last token has no boost, so the text of the one
        // before has to be cleared and not left standing.
        tile->Populate(CurrencyDataManager::Instance().GetData(c.token, true));
        EXPECT_EQ(tile->ticketNameText(), c.name) << c.token;
        EXPECT_EQ(tile->ticketAmountText(), c.owned) << c.token;
        EXPECT_EQ(tile->ticketBuffDescText(), c.boostText) << c.token;
    }
    TableRows::Reload(FactionFeudTokenBoostsDataManager::Instance(), "[]");
    TableRows::Reload(BoostDataManager::Instance(), "[]");
    TableRows::Reload(TrainerBuffDescDataManager::Instance(), "[]");
    TableRows::Reload(CurrencyDataManager::Instance(), "[]");
}

// A strike group without a member reads "empty" and makes no squad tiles; a refill with none
// forgets the squads of the member before, and a refill with one replaces them.
TEST_F(FeudHub, AStrikeGroupWithoutAMemberIsEmpty) {
    auto* group =
        Engine::GameObject::Create("Group", root->transform())->AddComponent<FactionFeudStrikeGroupScript>();
    group->playerName.Reset(
        Engine::GameObject::Create("name", group->transform())->AddComponent<Engine::Text>());
    group->playerScore.Reset(
        Engine::GameObject::Create("score", group->transform())->AddComponent<Engine::Text>());
    group->squadListParent.Reset(Engine::GameObject::Create("Squads", group->transform()));
    // Nothing was filled before, so this checks the fields as they are first set: the localised
    // word for an empty slot, no score and no child under the squad list.
    group->Populate(nullptr, true);
    EXPECT_EQ(group->playerName->text(), OrvCore::OrvLocalization::Get("!!FF_EMPTY"));
    EXPECT_EQ(group->playerScore->text(), "");
    EXPECT_TRUE(group->teams.empty());
    EXPECT_EQ(group->squadListParent->transform()->childCount(), 0);
    FactionFeudMember member = Member("r1", 50);
    member.warScore = 12;
    group->Populate(&member, true);
    EXPECT_EQ(group->playerScore->text(), "12");
    EXPECT_EQ(group->teams.size(), 1u);
    // The lineups of r1 were just listed. They have to be forgotten, or the panel would go on
    // marking claims on strips of a member who is no longer there.
    group->Populate(nullptr, true);
    EXPECT_TRUE(group->teams.empty());
    EXPECT_EQ(group->playerName->text(), OrvCore::OrvLocalization::Get("!!FF_EMPTY"));
    // Filled twice, the group shows one strip per lineup, not the first fill's under the second's.
    group->Populate(&member, true);
    group->Populate(&member, true);
    // Removed strips leave the tree in the next frame, so the children are counted after it.
    // Counting at once could find both fills.
    Frames(1);
    EXPECT_EQ(group->teams.size(), member.wrestlerTeams.size());
    EXPECT_EQ(group->squadListParent->transform()->childCount(), int(member.wrestlerTeams.size()));
}
