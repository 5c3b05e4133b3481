// Link bonuses: the links each side forms from the links table (exclusive pairs, shared links,
// the walk's stop at the first empty entry), the active link of each side with its announcement
// and journey line, timed links, the texts of a link and its boost entry.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "campaign/tables/QuestDataManager.h"
#include "roster/boosts/BoostsController.h"
#include "session/PlayerInfoScript.h"
#include "support/TableRows.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "teams/LinkBonusController.h"
#include "teams/LinkInfoTileScript.h"

namespace {

using Team = LinkBonusController::Team;

// Groups A to E; Shatter_X (Allies), Shatter_Y (Feuds), Era_1 (Era) and three timed links whose
// windows are over, open and still to come.
class LinkBonuses : public CharacterTest::CharacterTables {
protected:
    // The base fixture goes first, then the tables, then the controller, so the controller is
    // created with its rows already in place. The journey subscription comes last and records from
    // there on.
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(SSGroupDataManager::Instance(),
                          R"([{"ID": "A", "d1": "Look_1"}, {"ID": "B", "d1": "Look_1"}, {"ID": "C", "d1": "Look_1"},
                              {"ID": "D", "d1": "Look_1"}, {"ID": "E", "d1": "Look_1"}])");
        TableRows::Reload(CharacterCategoryDataManager::Instance(), Categories());
        TableRows::Reload(PosterDataManager::Instance(), "[]");
        // A row with both SS1 and SS2 ties a link to that pair: L1 gives Shatter_X to A with B. A
        // row with only SS1 lists one group that shares the link, so L2, L3 and L4 let two of A, C
        // and D form Shatter_Y together. The order of the rows matters to the tests, because the
        // expected lists compare order too.
        TableRows::Reload(WrestlerLinksDataManager::Instance(),
                          R"([{"ID": "L1", "SS1": "A", "SS2": "B", "Link": "Shatter_X"},
                              {"ID": "L2", "SS1": "C", "Link": "Shatter_Y"},
                              {"ID": "L3", "SS1": "D", "Link": "Shatter_Y"},
                              {"ID": "L4", "SS1": "A", "Link": "Shatter_Y"},
                              {"ID": "L5", "SS1": "E", "Link": "Shatter_Over"},
                              {"ID": "L6", "SS1": "B", "Link": "Shatter_Over"},
                              {"ID": "L7", "SS1": "E", "SS2": "D", "Link": "Shatter_Now"},
                              {"ID": "L8", "SS1": "B", "SS2": "D", "Link": "Shatter_Later"}])");
        auto* go = Engine::GameObject::Create("Links");
        controller = go->AddComponent<LinkBonusController>();
        // A result of 0 from rfind with start 0 means the line begins with the prefix. Other
        // journey lines are dropped, so a test can compare the whole recorded list.
        journeyToken = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.rfind("teams link ", 0) == 0) {
                journey.push_back(line);
            }
        });
    }
    // The subscriber captures this fixture, so it has to go before the fixture is destroyed. The
    // links and poster tables are singletons that outlive the test, so they are emptied here.
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        TableRows::Reload(WrestlerLinksDataManager::Instance(), "[]");
        TableRows::Reload(PosterDataManager::Instance(), "[]");
    }
    // Shatter_X is the one row with a name and a buff value: the later tests read "Garage" and 7
    // from it, and its empty LogoTexture keeps it from becoming a boost entry. The windows of the
    // timed links lie so far in the past or future that the results do not depend on the day the
    // tests run.
    static std::string Categories() {
        return std::string(R"([{"ID": "Shatter_X", "LinkCategory": "Allies", "Name": "Garage", "LogoTexture": "",
             "LinkResultValue1": "7", "BuffType": "Power_Abs"},
            {"ID": "Shatter_Y", "LinkCategory": "Feuds"},
            {"ID": "Era_1", "LinkCategory": "Era"},
            {"ID": "Shatter_Over", "LinkCategory": "TimedEvent",
             "StartTime": "01/01/2000 00:00:00", "EndTime": "01/02/2000 00:00:00"},
            {"ID": "Shatter_Now", "LinkCategory": "TimedEvent",
             "StartTime": "01/01/2000 00:00:00", "EndTime": "01/01/2999 00:00:00"},
            {"ID": "Shatter_Later", "LinkCategory": "TimedEvent",
             "StartTime": "01/01/2998 00:00:00", "EndTime": "01/01/2999 00:00:00"}])");
    }
    // One character per group letter; '-' is an empty entry.
    Team Make(const std::string& groups) {
        Team team;
        for (char g : groups) {
            if (g == '-') {
                // An empty entry is a null pointer that keeps its place in the team, so "A-B" has
                // three entries with the gap in the middle.
                team.push_back(nullptr);
                continue;
            }
            auto character = CharacterItem::Create();
            // Only the group is set, since the links table names groups. The teams formed here
            // therefore differ in nothing but group and order.
            character->SSGroupID = std::string(1, g);
            team.push_back(character);
        }
        return team;
    }
    // The IDs stay in list order, so comparing them checks the order in which links were found as
    // well as which ones.
    static std::vector<std::string> Ids(const std::vector<LinkBonusItem>& list) {
        std::vector<std::string> ids;
        for (const LinkBonusItem& item : list) {
            ids.push_back(item.link_ID);
        }
        return ids;
    }
    static std::string Active(const std::optional<LinkBonusItem>& link) { return link ? link->link_ID : "none"; }

    // Not owned: the component belongs to the GameObject made in SetUp. Once that object is
    // destroyed, this pointer must not be used.
    LinkBonusController* controller = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken journeyToken = 0;
};

} // namespace

TEST_F(LinkBonuses, EachTeamFormsTheLinksOfItsFieldedPairs) {
    // The expected links are in the order found. In "EDAB" the pair E and D gives Shatter_Now, D
    // and A are the two that share Shatter_Y, and A with B gives Shatter_X. The last column is the
    // one link chosen as active, or "none".
    const struct {
        const char* team;
        std::vector<std::string> links;
        const char* active;
    } cases[] = {
        {"ABCD", {"Shatter_X", "Shatter_Y"}, "Shatter_X"},
        {"AC", {"Shatter_Y"}, "Shatter_Y"},
        {"BA", {"Shatter_X"}, "Shatter_X"},  // the pair is matched from A's side, wherever A stands
        {"CD", {"Shatter_Y"}, "Shatter_Y"},  // two groups that share a link with nobody else
        {"C", {}, "none"},                   // a link needs a teammate
        {"BE", {}, "none"},                  // a timed link whose window is over
        {"ED", {"Shatter_Now"}, "Shatter_Now"},
        {"DE", {"Shatter_Now"}, "Shatter_Now"},  // found when E is matched
        {"BD", {}, "none"},                  // a timed link still to come
        {"EDAB", {"Shatter_Now", "Shatter_Y", "Shatter_X"}, "Shatter_Now"},  // a timed link beats every other kind
        {"-AB", {}, "none"},                 // every walk ends at the first entry
        {"A-B", {}, "none"},                 // teammates after an empty entry are never considered
        {"AB-CD", {"Shatter_X", "Shatter_Y"}, "Shatter_X"},
        // A meets B first and is marked exclusive, so A forms Shatter_Y only through C's walk.
        {"ABC", {"Shatter_X", "Shatter_Y"}, "Shatter_X"},
        {"ACD", {"Shatter_Y"}, "Shatter_Y"},  // found through two pairs, listed once
    };
    for (const auto& c : cases) {
        // One controller serves all the cases, so each update has to replace the former result:
        // "C" follows "CD" and must end with an empty list. The opponent is an empty team, which
        // must form nothing.
        controller->UpdateLinkBonuses(Make(c.team), {});
        EXPECT_EQ(Ids(controller->p1_link_bonuses), c.links) << c.team;
        EXPECT_EQ(Active(controller->p1_active_link), c.active) << c.team;
        EXPECT_TRUE(controller->p2_link_bonuses.empty()) << c.team;
    }
}

TEST_F(LinkBonuses, BothSidesAreAnnouncedAndTheJourneyNamesEachChange) {
    std::vector<std::string> seen;
    // The event hands over pointers, and a null pointer stands for a side without an active link.
    controller->onActiveLinkUpdate.Subscribe([&](const LinkBonusItem* p1, const LinkBonusItem* p2) {
        seen.push_back((p1 ? p1->link_ID : "none") + "/" + (p2 ? p2->link_ID : "none"));
    });
    std::vector<std::string> panel;
    // This event is reached through a static function and outlives the test, while the lambda
    // refers to a local vector. That is why its token is kept and unsubscribed before the vector
    // goes away.
    const auto token = BoostsController::ActiveLinkUpdated().Subscribe(
        [&](const std::optional<BoostsController::LinkShown>& p1, const std::optional<BoostsController::LinkShown>&) {
            panel.push_back(p1 ? p1->link_ID + " " + p1->link_name : "none");
        });

    // The three updates go from a link on both sides, to one on the player's side only, to none.
    // "BA" forms the same link as "AB", so the second update changes only the opponent.
    controller->UpdateLinkBonuses(Make("AB"), Make("CD"));
    controller->UpdateLinkBonuses(Make("BA"), Make("C"));
    controller->UpdateLinkBonuses(Make("C"), Make("C"));
    BoostsController::ActiveLinkUpdated().Unsubscribe(token);

    // The announcement and the panel event are raised by every update, even when the player's link
    // stays the same, so both lists have three entries and the panel shows "Shatter_X Garage"
    // twice.
    EXPECT_EQ(seen, (std::vector<std::string>{"Shatter_X/Shatter_Y", "Shatter_X/none", "none/none"}));
    EXPECT_EQ(panel, (std::vector<std::string>{"Shatter_X Garage", "Shatter_X Garage", "none"}));
    // Only changes are logged: the second update keeps the player's link.
    EXPECT_EQ(journey, (std::vector<std::string>{"teams link player Shatter_X", "teams link opponent Shatter_Y",
                                                 "teams link opponent none", "teams link player none"}));
}

TEST_F(LinkBonuses, ThePanelAsksTheControllerInUseForThePlayersLink) {
    // The hook is a callable that may be empty, so it is tested before it is called. The next line
    // tests what it returns, which is no link until the first update.
    ASSERT_TRUE(BoostsController::ActiveUserLink);
    EXPECT_FALSE(BoostsController::ActiveUserLink());
    controller->UpdateLinkBonuses(Make("AB"), {});
    const auto shown = BoostsController::ActiveUserLink();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->link_ID, "Shatter_X");
    // The hook is checked right after this call, so the object has to be gone at once and its
    // controller must have cleared the hook by then.
    Engine::Object::DestroyImmediate(controller->gameObject());
    EXPECT_FALSE(BoostsController::ActiveUserLink) << "no controller, no hook";
}

TEST_F(LinkBonuses, LinksOfOneCharacterAndMissingCategoriesAreReported) {
    std::vector<LinkBonusItem> links;
    // This lookup takes one character and no team. Group A stands in L1 and L4, which gives
    // Shatter_X and Shatter_Y in table order.
    controller->GetWrestlerLinks(*Make("A").front(), links);
    EXPECT_EQ(Ids(links), (std::vector<std::string>{"Shatter_X", "Shatter_Y"})) << "no teammate needed";

    // The category table loses Shatter_Y after the links were read.
    TableRows::Reload(CharacterCategoryDataManager::Instance(),
                      R"([{"ID": "Shatter_X", "LinkCategory": "Allies"}])");
    // The capture starts before the update and stays open to the end of the test, so it holds the
    // messages of both the update and the check that follows.
    Engine::LogCapture log;
    controller->UpdateLinkBonuses(Make("ABCD"), {});
    // C and D still match through their link rows, but without a category row Shatter_Y cannot
    // become a bonus. It is logged and left out, and Shatter_X is formed as usual.
    EXPECT_EQ(Ids(controller->p1_link_bonuses), (std::vector<std::string>{"Shatter_X"}));
    EXPECT_TRUE(log.Contains("Did not find link id Shatter_Y in the stable data"));
    controller->VerifyLinkBonusData();
    EXPECT_TRUE(log.Contains("-=LINK BONUS CONTROLLER=- Cannot Find Shatter_Y in the Stable Database"));
    EXPECT_FALSE(log.Contains("Cannot Find Shatter_X"));

    // This check works on a row of the character table instead of a CharacterItem. The row carries
    // group A in e8, which reaches Shatter_X through L1, while no row ties A to Shatter_Now.
    LoadCharacters(R"([{"ID": "A_1", "e8": "A"}])");
    const CharacterData* row = CharacterDataManager::Instance().GetData("A_1");
    EXPECT_TRUE(controller->DoesWrestlerHaveLink(*row, "Shatter_X"));
    EXPECT_FALSE(controller->DoesWrestlerHaveLink(*row, "Shatter_Now"));
}

// The parser tries a whole number, then the exact words of the enums, and keeps the text itself
// when neither fits. Case counts: "Red" becomes GemType::Red, but "red" stays a string, as does
// the empty text.
TEST(LinkBonusItem, ValuesAndKeyWordsFillTheDescription) {
    const struct {
        const char* text;
        AbilityValue value;
    } values[] = {
        {"15", 15}, {"-3", -3}, {"Red", GemType::Red}, {"Both", GemModifierAffectedPlayer::Both},
        {"Random", GemSelectionType::Random}, {"red", std::string("red")}, {"", std::string()},
    };
    for (const auto& v : values) {
        EXPECT_EQ(LinkBonusItem::ParseValData(v.text), v.value) << v.text;
    }
    LinkBonusItem item;
    item.link_name = "Garage";
    item.link_value1 = 15;
    item.link_value2 = GemType::Red;
    // Every occurrence of a placeholder is replaced, so <Val1> yields 15 twice. An enum value is
    // written as its word, here "Red".
    EXPECT_EQ(item.ParseKeyWords("<GroupName>: +<Val1>% to <Val2>, <Val1> again"), "Garage: +15% to Red, 15 again");
    EXPECT_EQ(item.ParseKeyWords("no words"), "no words");
}

// A links row whose link has no category row still loads; the controller reports it when its
// screen starts.
TEST_F(LinkBonuses, TheControllerReportsLinksWithoutACategoryWhenItStarts) {
    // SetUp has already created the controller, but its start runs only with the first world step.
    // The rows swapped in here are therefore the ones it checks.
    TableRows::Reload(WrestlerLinksDataManager::Instance(),
                      R"([{"ID": "L1", "SS1": "A", "SS2": "B", "Link": "Shatter_X"},
                          {"ID": "L2", "SS1": "C", "Link": "Shatter_Gone"}])");
    Engine::LogCapture log;
    world.Step();
    EXPECT_TRUE(log.Contains("-=LINK BONUS CONTROLLER=- Cannot Find Shatter_Gone in the Stable Database"));
    EXPECT_FALSE(log.Contains("Cannot Find Shatter_X"));
    // The row is kept and skipped by the bonuses.
    controller->UpdateLinkBonuses(Make("C"), {});
    std::vector<LinkBonusItem> links;
    // Shatter_Gone is the only link of group C, so skipping it leaves the list empty.
    controller->GetWrestlerLinks(*Make("C").front(), links);
    EXPECT_TRUE(links.empty());
}

TEST_F(LinkBonuses, ALinkBecomesABoostOnlyWithAPicture) {
    // A null link gives no entry, so a caller can pass the link of a side that has none.
    EXPECT_FALSE(controller->ConvertLinkToBoost(nullptr));
    LinkBonusItem link;
    link.link_description = "Faster together";
    const struct {
        // Three ways to have no picture: no path at all, a folder without a name after it, and a
        // path whose sprite cannot be found.
        const char* logo;
    } unresolved[] = {{""}, {"UI/Wrestlers/"}, {"UI/Links/missing"}};
    for (const auto& c : unresolved) {
        link.link_logo = c.logo;
        EXPECT_FALSE(controller->ConvertLinkToBoost(&link)) << c.logo;
    }
    controller->UpdateLinkBonuses(Make("AB"), {});
    // The flag picks the side: false asks for the player's active link, true for the opponent's.
    // Both give nothing here, but for different reasons.
    EXPECT_FALSE(controller->GetLinkBoostWithWrestler(nullptr, false)) << "Shatter_X has no logo";
    EXPECT_FALSE(controller->GetLinkBoostWithWrestler(nullptr, true)) << "the opponent has no link";

    // A portrait of the logo's name in the shared holder gives the entry.
    auto* holder = Engine::GameObject::Create("Sprites")->AddComponent<SharedSpritesHolder>();
    // The portrait is matched by the last part of the logo path: "UI/Wrestlers/garage" finds the
    // sprite "garage".
    holder->WrestlerPortraits.push_back(Engine::Sprite::Create("garage", {1, 1}));
    link.link_logo = "UI/Wrestlers/garage";
    const auto boost = controller->ConvertLinkToBoost(&link);
    ASSERT_TRUE(boost);
    // The entry keeps the whole path as its icon name, not just the sprite's name, and takes its
    // benefit text from the link's description.
    EXPECT_EQ(boost->IconName, "UI/Wrestlers/garage");
    EXPECT_EQ(boost->BoostBenefit, "Faster together");
    EXPECT_EQ(boost->Rarity, 0);
}

TEST_F(LinkBonuses, AOneAgainstOnePvpOrFeudWaveFormsNoLinks) {
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    int raised = 0;
    controller->onActiveLinkUpdate.Subscribe([&](const LinkBonusItem*, const LinkBonusItem*) { ++raised; });
    // Both conditions are needed: the mode must be PVP or FF and the size "Single". PVE and FC
    // with "Single" still form links, and so does PVP with size "2".
    const struct {
        MatchMode mode;
        const char* size;
        bool links;
    } cases[] = {
        {MatchMode::PVP, "Single", false}, {MatchMode::FF, "Single", false}, {MatchMode::PVE, "Single", true},
        {MatchMode::FC, "Single", true},   {MatchMode::PVP, "2", true},
    };
    for (const auto& c : cases) {
        // With no quest active, this update fills the lists of both sides first. Empty lists after
        // the second update then show that it cleared old links and did not merely skip adding new
        // ones.
        controller->UpdateLinkBonuses(Make("AB"), Make("AB"));
        // One opponent in the first wave.
        QuestData quest;
        quest.SetID("Q");
        quest.a2 = c.size;
        quest.b = {"Bot"};
        // The state is given the address of a local quest, so it is set back to null at the end of
        // the pass, before the quest goes out of scope.
        player->StateData.SetActiveQuest(&quest, nullptr);
        player->StateData.SetMatchMode(c.mode);
        // The first update of the pass has already raised the event, so the count restarts here
        // and covers the second update only.
        raised = 0;
        {
            Engine::LogCapture log; // the quest's loadout is not in the tables
            controller->UpdateLinkBonuses(Make("AB"), Make("AB"));
        }
        EXPECT_EQ(!controller->p1_link_bonuses.empty(), c.links) << int(c.mode) << " " << c.size;
        EXPECT_EQ(!controller->p2_link_bonuses.empty(), c.links) << int(c.mode) << " " << c.size;
        EXPECT_EQ(controller->p1_active_link.has_value(), c.links) << int(c.mode) << " " << c.size;
        EXPECT_EQ(raised, c.links ? 1 : 0) << "no announcement for such a wave";
        player->StateData.SetActiveQuest(nullptr, nullptr);
        player->StateData.SetMatchMode(MatchMode::PVE);
    }
}

TEST(LinkInfoTile, OnlyTheGivenPartsChange) {
    // This test has no fixture, so it makes the world its objects live in.
    Engine::Testing::World world;
    auto* go = Engine::GameObject::Create("Tile");
    auto* tile = go->AddComponent<LinkInfoTileScript>();
    tile->LinkName.Reset(Engine::GameObject::Create("Name", go->transform())->AddComponent<Engine::Text>());
    tile->LinkDesc.Reset(Engine::GameObject::Create("Desc", go->transform())->AddComponent<Engine::Text>());
    tile->LinkIcon.Reset(Engine::GameObject::Create("Icon", go->transform())->AddComponent<Engine::Image>());
    const auto kept = Engine::Sprite::Create("kept", {1, 1});
    tile->LinkIcon->SetSprite(kept);

    // An argument of nullopt means "leave this part as it is". The name changes, while the text
    // stays empty and the icon keeps its sprite.
    tile->Populate("Garage", std::nullopt, std::nullopt);
    EXPECT_EQ(tile->LinkName->text(), "Garage");
    EXPECT_EQ(tile->LinkDesc->text(), "");
    EXPECT_EQ(tile->LinkIcon->sprite(), kept);
    tile->Populate(std::nullopt, "Together", std::nullopt);
    EXPECT_EQ(tile->LinkName->text(), "Garage");
    EXPECT_EQ(tile->LinkDesc->text(), "Together");
    // A given path differs from nullopt: it is applied even when it loads nothing, so the old
    // sprite does not stay beside a new link.
    tile->Populate(std::nullopt, std::nullopt, "UI/Links/missing");
    EXPECT_EQ(tile->LinkIcon->sprite(), nullptr) << "a path that loads nothing clears the icon";

    // A tile without its parts takes every argument without harm.
    Engine::GameObject::Create("Bare")->AddComponent<LinkInfoTileScript>()->Populate("a", "b", "c");
}

// The active link of each side reaches the boost maps: in the preview as the first buff of each
// superstar, in the match as the last, replacing a buff of the same key; a side without a link
// gets no link buff.
TEST_F(LinkBonuses, TheActiveLinksEnterThePreviewAndTheMatchBuffMaps) {
    // The boost teams below hold raw pointers taken from these two teams, so both must live until
    // the boosts have been reset.
    const Team mine = Make("AB");
    const Team theirs = Make("C");
    controller->UpdateLinkBonuses(mine, theirs);
    const auto [playerLink, opponentLink] = LinkBonusController::ActiveLinkBonuses();
    ASSERT_TRUE(playerLink);
    EXPECT_FALSE(opponentLink);
    EXPECT_EQ(playerLink->link_ID, "Shatter_X");
    // The 7 is LinkResultValue1 of the Shatter_X row, read from text and carried on as a float.
    EXPECT_FLOAT_EQ(playerLink->buff.Value, 7.0f);
    EXPECT_EQ(playerLink->buff.Source, BuffData::BuffSource::Link);

    BoostController& boosts = BoostController::Instance();
    const BoostController::Team player{mine[0].get(), mine[1].get()};
    const BoostController::Team opponent{theirs[0].get()};
    // The link results are passed on as they are, so the opponent's empty one goes in too. The
    // outcome is one map per side, the player's at index 0 and the opponent's at index 1, keyed by
    // group.
    boosts.UpdatePreviewBoosts(player, &opponent, MatchMode::PVP, playerLink, opponentLink);
    ASSERT_EQ(boosts.preview_buffs->size(), 2u);
    const BuffMap* a = (*boosts.preview_buffs)[0].Find("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->begin()->first, "Shatter_X");
    // Find gives a null pointer for an unknown superstar, so C's entry is asserted before it is
    // used. C has an entry, but no link buff in it.
    ASSERT_TRUE((*boosts.preview_buffs)[1].Find("C"));
    EXPECT_FALSE((*boosts.preview_buffs)[1].Find("C")->Contains("Shatter_X"));

    boosts.UpdateFightBoosts(MatchMode::PVP, {player, opponent}, playerLink, opponentLink);
    // B is looked up this time, which shows that the link reaches the second member of the pair as
    // well.
    const BuffMap* fought = boosts.buffs[0].Find("B");
    ASSERT_TRUE(fought);
    std::string last;
    // The loop runs to the end of the map, so the key left in last is that of the final buff.
    for (const auto& [key, buff] : *fought) {
        last = key;
    }
    EXPECT_EQ(last, "Shatter_X");
    EXPECT_FLOAT_EQ(fought->Find("Shatter_X")->get()->Value, 7.0f);
    // The controller is a singleton, so its maps are cleared before the teams go away and before
    // another test uses it.
    boosts.Reset();
}
