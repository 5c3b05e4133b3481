// The redirects a "dat.action.<target>" link makes: the table of the eighteen targets and the
// links that make none, the path keys of the campaign and roster links, and the kinds that report
// false (with their reason) rather than go.
#include <gtest/gtest.h>

#include <memory>
#include <deque>
#include <string>
#include <vector>

#include "campaign/CampaignTesting.h"
#include "campaign/tables/LeagueData.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/MainThread.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "loot/gacha/GachaDetailInfo.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "navigation/redirects/Redirect.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "support/TableRows.h"

namespace {

// Each row serves a case further down. L1 and L2 share book BK, so a look-up by book has two
// candidates and yields L1. The id "Main League" holds a space, which a link writes as %20. LTE1
// is an event whose window, 2020 to 2040, is open at the fixture's clock.
CampaignTesting::TableTexts Campaign() {
    CampaignTesting::TableTexts t;
    t.leagues = R"([{"ID": "L1", "QuestLine": "Main", "BookID": "BK"},
                    {"ID": "L2", "QuestLine": "Main", "BookID": "BK"},
                    {"ID": "Main League", "QuestLine": "Main"},
                    {"ID": "LTE1", "QuestLine": "Event", "StartTime1": "01/01/2020 00:00", "EndTime1": "01/01/2040 00:00"}])";
    // The index of quests is the difficulty counted from zero. Q2 stands in both tables and Q1
    // only in the first, so "quest=Q1/difficulty=2" looks in quests[1] and finds nothing, while
    // the same path with Q2 finds its quest.
    t.quests[0] = R"([{"QuestID": "Q1", "a0": "L1", "o": 1}, {"QuestID": "Q2", "a0": "L1", "o": 2}])";
    t.quests[1] = R"([{"QuestID": "Q2", "a0": "L1", "o": 2}])";
    return t;
}

// The kind of a redirect and what it holds, as one text.
std::string Describe(const Redirect* r) {
    // Null is an ordinary result here: a link that makes no redirect compares as "none", with no
    // special case in the tests.
    if (!r) {
        return "none";
    }
    // A missing league prints as a dash, so "no league" stays visible in the expected texts and
    // cannot be taken for an empty id.
    auto league = [](const LeagueData* l) { return l ? l->ID() : std::string("-"); };
    // The casts are tried one after another and the first that succeeds gives the text. The quest
    // is read without a null test because a quest link that finds no quest is expected to become a
    // mode select instead.
    if (auto* x = dynamic_cast<const RedirectToQuest*>(r)) {
        return "quest " + x->quest->ID() + " " + league(x->league) + " " + std::to_string(x->difficulty);
    }
    if (auto* x = dynamic_cast<const RedirectToModeSelect*>(r)) {
        // The mode is tested before it is dereferenced. It is unset when the named league does not
        // exist, as for "league=Nowhere", which prints "modeselect - -". Every set mode other than
        // PVE prints as LTE.
        const char* mode = !x->mode ? "-" : *x->mode == RedirectToModeSelect::Mode::PVE ? "PVE" : "LTE";
        return std::string("modeselect ") + mode + " " + league(x->league);
    }
    // A daily link knows no league when it is made, so "pvedaily" prints "fightcard daily -"; the
    // card itself is looked for later.
    if (auto* x = dynamic_cast<const RedirectToFightCard*>(r)) {
        return std::string("fightcard ") + (x->isDaily ? "daily " : "") + league(x->league);
    }
    if (auto* x = dynamic_cast<const RedirectToMissions*>(r)) {
        return "missions " + std::to_string(int(x->tab));
    }
    if (auto* x = dynamic_cast<const RedirectToGacha*>(r)) {
        return "gacha " + x->gachaId;
    }
    if (auto* x = dynamic_cast<const RedirectToGrabBag*>(r)) {
        return "grabbag " + x->grabBagId + (x->refreshGrabBags ? " refresh" : "");
    }
    if (auto* x = dynamic_cast<const RedirectToOffer*>(r)) {
        return "offer " + x->offerId;
    }
    // The event is read without a null test, which relies on an rbe link making no redirect when
    // its id is absent or unknown. The table checks both of those as "none".
    if (auto* x = dynamic_cast<const RedirectToRBE*>(r)) {
        return "rbe " + x->rbeEvent->ID();
    }
    if (auto* x = dynamic_cast<const RedirectToRoster*>(r)) {
        return "roster " + x->requirement;
    }
    if (dynamic_cast<const RedirectToCharacterHub*>(r)) {
        return "characterhub";
    }
    if (auto* x = dynamic_cast<const RedirectToStore*>(r)) {
        return "store " + std::to_string(x->tabType);
    }
    // These kinds have nothing to print beyond their type, so a name and a cast result are enough.
    // Another kind without fields to show needs an entry here as well as a row in the test's
    // table.
    for (const auto& [name, test] : std::vector<std::pair<const char*, bool>>{
             {"alliance", dynamic_cast<const RedirectToAlliance*>(r) != nullptr},
             {"battlehub", dynamic_cast<const RedirectToBattleHub*>(r) != nullptr},
             {"dailyreward", dynamic_cast<const RedirectToDailyReward*>(r) != nullptr},
             {"factionfeud", dynamic_cast<const RedirectToFactionFeud*>(r) != nullptr},
             {"pvp", dynamic_cast<const RedirectToPVP*>(r) != nullptr},
             {"rosterweapons", dynamic_cast<const RedirectToRosterWeapons*>(r) != nullptr}}) {
        if (test) {
            return name;
        }
    }
    // A kind that no branch recognises gets a text of its own, so the comparison fails with a
    // readable message instead of passing as "none".
    return "unknown kind";
}

class Redirects : public ::testing::Test {
protected:
    // RBE_Rally is put in the manager's list of last events, so "rbe/RBE_Rally" resolves while
    // "rbe/RBE_Gone" does not. The manager is a singleton that outlives each test, which is why
    // TearDown empties the list again.
    void SetUp() override {
        auto event = std::make_shared<RBEEventData>();
        event->SetID("RBE_Rally");
        RBEManager::Instance().lastRBEEvents = {event};
    }
    void TearDown() override { RBEManager::Instance().lastRBEEvents.clear(); }

    // Members are built in the order of declaration, so the world exists before the tables and is
    // destroyed after them. Both are ready when SetUp runs.
    Engine::Testing::World world;
    CampaignTesting::Tables tables{Campaign(), Engine::DateTime(2026, 6, 1, 12, 0, 0)};
};

TEST_F(Redirects, EveryTargetMakesItsKindAndOtherLinksMakeNone) {
    // The target is compared apart from the description because several targets share one kind:
    // "mission", "road" and "quests" can each make a mode select.
    struct Case {
        const char* uri;
        const char* made;
        const char* target;
    };
    // In the quests rows, "quest=Q2/league=L2" prints L1, since the found quest brings its own
    // league. With no quest the league picks the mode: LTE1 has the quest line Event and gives
    // LTE, L2 has Main and gives PVE. The difficulty of a mode select is not printed, so
    // "difficulty=2" leaves no trace in its text. A missing or unknown missions tab falls back to
    // 3.
    const Case cases[] = {
        {"quillfen://dat.action.alliance", "alliance", "alliance"},
        {"quillfen://dat.action.book", "battlehub", "book"},
        {"quillfen://dat.action.dailyreward", "dailyreward", "dailyreward"},
        {"quillfen://dat.action.factionwar", "factionfeud", "factionwar"},
        {"quillfen://dat.action.fightcard/league=LTE1", "fightcard LTE1", "fightcard"},
        {"quillfen://dat.action.gacha/Gacha_Spring", "gacha Gacha_Spring", "gacha"},
        {"quillfen://dat.Action.grabbag/Bag_1", "grabbag Bag_1 refresh", "grabbag"},
        {"quillfen://dat.action.mission", "modeselect LTE -", "mission"},
        {"quillfen://dat.action.missions/achievements", "missions 1", "missions"},
        {"quillfen://dat.action.missions", "missions 3", "missions"},
        {"quillfen://dat.action.missions/Bogus", "missions 3", "missions"},
        {"quillfen://dat.action.offer/Offer_GemsWeek", "offer Offer_GemsWeek", "offer"},
        {"quillfen://dat.action.pvedaily", "fightcard daily -", "pvedaily"},
        {"quillfen://dat.action.quests/quest=Q2/league=L2", "quest Q2 L1 0", "quests"},
        {"quillfen://dat.action.quests/league=LTE1/difficulty=2", "modeselect LTE LTE1", "quests"},
        {"quillfen://dat.action.quests/league=L2", "modeselect PVE L2", "quests"},
        {"quillfen://dat.action.quests/league=Nowhere", "modeselect - -", "quests"},
        {"quillfen://dat.action.rbe/RBE_Rally", "rbe RBE_Rally", "rbe"},
        {"quillfen://dat.action.rivalries", "pvp", "rivalries"},
        {"quillfen://dat.action.road", "modeselect PVE -", "road"},
        {"quillfen://dat.action.roster/required=Req_Fast", "roster Req_Fast", "roster"},
        {"quillfen://dat.action.roster/Char_1/required=Req_Fast", "characterhub", "roster"},
        {"quillfen://dat.action.rosterweapons", "rosterweapons", "rosterweapons"},
        {"quillfen://dat.action.store", "store 1", "store"},
        // Any scheme; the host in any case, with more parts after the target.
        {"sorrelbay://DAT.ACTION.STORE", "store 1", "store"},
        {"x://dat.action.store.extra/", "store 1", "store"},
        // No redirect.
        {"quillfen://dat.action", "none", ""},
        {"quillfen://dat.other.store", "none", ""},
        {"quillfen://web.action.store", "none", ""},
        {"quillfen://dat.action.inventory", "none", ""},
        {"quillfen://dat.action.rbe", "none", ""},
        {"quillfen://dat.action.rbe/RBE_Gone", "none", ""},
        {"dat.action.store", "none", ""},
        {"", "none", ""},
    };
    for (const Case& c : cases) {
        // The trace puts the link into the failure message; without it a failed row could not be
        // told from its neighbours.
        SCOPED_TRACE(c.uri);
        const std::shared_ptr<Redirect> made = Redirect::CreateFromUri(c.uri);
        EXPECT_EQ(Describe(made.get()), c.made);
        // Rows that make nothing carry an empty target, which is not compared, as there is no
        // object to ask.
        if (made) {
            EXPECT_EQ(made->Target(), c.target);
        }
    }
}

// A link counts difficulties from one and the parser hands them back from zero, so 3 becomes 2 and
// 1 becomes 0. Zero, text that is no number and an empty value also end at 0 rather than below it.
TEST_F(Redirects, TheCampaignPathReadsItsKeysInOrderAndCountsDifficultiesFromOne) {
    struct Case {
        const char* path;
        const char* league;
        const char* quest;
        int difficulty;
    };
    // A segment without a key is tried as an id: "L2" matches a league and "BK" a book, which
    // gives L1. When a key is repeated the last one holds, so "league=L2/league=L1" yields L1.
    // Empty values and empty segments, as in "quest=/league=" and "Nowhere//", select nothing.
    const Case cases[] = {
        {"league=L1/difficulty=0", "L1", "-", 0},
        {"league=L1/difficulty=1", "L1", "-", 0},
        {"league=L1/difficulty=3", "L1", "-", 2},
        {"league=L1/difficulty=x", "L1", "-", 0},
        {"league=L1/difficulty=", "L1", "-", 0},
        {"league=Main%20League", "Main League", "-", 0},
        // A found quest decides the league, whatever the league key says.
        {"quest=Q2/league=L2", "L1", "Q2", 0},
        {"quest=Q2/difficulty=2", "L1", "Q2", 1},
        // No quest at that difficulty: the league key decides.
        {"quest=Q1/league=L2/difficulty=2", "L2", "-", 1},
        {"book=BK", "L1", "-", 0},
        {"L2", "L2", "-", 0},
        {"BK", "L1", "-", 0},
        {"league=L2/league=L1", "L1", "-", 0},
        {"quest=/league=", "-", "-", 0},
        {"Nowhere//", "-", "-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LeagueData* league = nullptr;
        QuestData* quest = nullptr;
        // The start value is one that no row expects, so a parser that left the difficulty
        // unwritten would fail even where 0 is the right answer.
        int difficulty = -5;
        Redirect::ParseLeagueQuestDifficulty(c.path, league, quest, difficulty);
        EXPECT_EQ(league ? league->ID() : std::string("-"), c.league);
        EXPECT_EQ(quest ? quest->ID() : std::string("-"), c.quest);
        EXPECT_EQ(difficulty, c.difficulty);
    }
    // StripKey removes the key in front and turns every %20 in the rest into a space. An
    // incomplete escape such as "x%2" passes through unchanged.
    EXPECT_EQ(Redirect::StripKey("league=a%20b%20c", "league="), "a b c");
    EXPECT_EQ(Redirect::StripKey("required=x%2", "required="), "x%2") << "only %20 is decoded";

    std::string requirement, id;
    // The requirement is known by its key and a bare segment is taken as the id, so the two may
    // come in any order. Here Char_1 is read first and then overwritten by Char_2.
    Redirect::ParseRequirementWrestlerId("Char_1/required=Fast/Char_2", requirement, id);
    EXPECT_EQ(requirement, "Fast");
    EXPECT_EQ(id, "Char_2") << "a later segment replaces an earlier one";
}

TEST_F(Redirects, KindsWithoutTheirTargetReportFalseWithTheReasonAndNeverThrow) {
    std::vector<bool> reports;
    // Every answer is appended, so the comparisons below check the number and the order of the
    // reports as well as their values. A redirect that answered twice would give two entries and
    // fail.
    auto record = [&](bool ok) { reports.push_back(ok); };

    // The empty id is refused by Go itself: constructing the redirect succeeds, and the reason can
    // be read once Go has reported.
    auto bag = std::make_shared<RedirectToGrabBag>("", true);
    bag->Go(record);
    EXPECT_EQ(reports, std::vector<bool>{false}) << "an empty bag id reports false exactly once";
    EXPECT_EQ(bag->RefusalReason(), "no bag");

    reports.clear();
    // The first entry belongs to IsAvailableForRBE and the second to Go. The two answers differ on
    // purpose, so the availability check must not be used as a guard inside Go for this kind.
    auto unfocused = std::make_shared<RedirectToModeSelect>(nullptr);
    unfocused->IsAvailableForRBE(record);
    unfocused->Go(record);
    EXPECT_EQ(reports, (std::vector<bool>{false, true})) << "no mode: unavailable, yet it opens the mode select";

    reports.clear();
    // With a null quest both calls answer at once, and the reason is still set after the second
    // one.
    auto quest = std::make_shared<RedirectToQuest>(nullptr, 0, nullptr);
    quest->IsAvailableForRBE(record);
    quest->Go(record);
    EXPECT_EQ(reports, (std::vector<bool>{false, false}));
    EXPECT_EQ(quest->RefusalReason(), "no quest");

    reports.clear();
    // A fightcard link without a path still makes a redirect. The lack of a card shows only when
    // it is asked or run, hence a non-null pointer here and two false reports below.
    std::shared_ptr<Redirect> card = Redirect::CreateFromUri("quillfen://dat.action.fightcard");
    card->IsAvailableForRBE(record);
    card->Go(record);
    EXPECT_EQ(card->RefusalReason(), "no fight card");
    EXPECT_EQ(reports, (std::vector<bool>{false, false}));

    // Callers may pass no callback.
    EXPECT_NO_THROW(RedirectToOffer("Offer_Missing").Go(nullptr));
}

// The hub's id may name a superstar or a group. A superstar id opens that superstar, and a group
// id opens one of the group that the player owns, so the outcome depends on both tables and on the
// save data.
TEST_F(Redirects, TheCharacterHubOpensAnOwnedSuperstarAndReportsAGroupItCannotShow) {
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G_A"}, {"ID": "G_B"}])");
    // The field e8 ties each superstar to a group: A_1 to G_A and B_1 to G_B. Both groups
    // therefore have a member in the tables, and only ownership tells them apart.
    TableRows::Reload(CharacterDataManager::Instance(),
                      R"([{"ID": "A_1", "a0": "1", "e8": "G_A"}, {"ID": "B_1", "a0": "1", "e8": "G_B"}])");
    // Nothing hands this component to the redirect, so it has to exist in the world, with its
    // characters filled in, before Go is called.
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    auto owned = CharacterItem::Create();
    // The item carries its group id beside its own id, so the owned superstar can be matched by
    // either of the first two cases.
    owned->Populate(Engine::Json::Object{{"ID", "A_1"}, {"SSGroupID", "G_A"}}, true, false);
    holder->SaveData.ResourceData.Characters = {owned};

    struct Case {
        const char* id;
        bool reported;
        const char* reason;
    };
    // A_1 and G_A both lead to the owned superstar. G_B is a known group without an owned member
    // and is refused with "no poster"; Nobody matches neither table and is refused earlier, with
    // "no group".
    for (const Case& c : {Case{"A_1", true, ""}, Case{"G_A", true, ""}, Case{"G_B", false, "no poster"},
                          Case{"Nobody", false, "no group"}}) {
        SCOPED_TRACE(c.id);
        std::vector<bool> reports;
        RedirectToCharacterHub hub(c.id);
        // The callback writes to a vector that lives for one pass of the loop. That works because
        // the hub answers before Go returns, which the comparison right after it also requires.
        hub.Go([&](bool ok) { reports.push_back(ok); });
        EXPECT_EQ(reports, std::vector<bool>{c.reported});
        EXPECT_EQ(hub.RefusalReason(), c.reason);
    }
    // This is read after all four cases, so it also shows that the two refusals at the end left
    // the chosen superstar in place.
    EXPECT_EQ(holder->SaveData.ResourceData.GetCurrentCharacter(), owned) << "the superstar shown leads the team";
    // The fixture's TearDown clears only the event list, so the rows this test loaded into the two
    // singletons have to be dropped here or the next test would find them.
    CharacterDataManager::Instance().Unload();
    SSGroupDataManager::Instance().Unload();
}

// A link the game builds takes the road of an outside link: outside a loaded front end each one
// waits for it, a later one in the place of an earlier one; no redirect runs it.
TEST_F(Redirects, TheDeepLinkManagerTakesAGameBuiltLinkInAsAnOutsideLink) {
    // The requests below go through a static method, while the log of what arrived is kept by the
    // component, so the component is created first.
    auto* links = Engine::GameObject::Create("DeepLinks")->AddComponent<DeepLinkManager>();
    std::vector<std::string> journey;
    // The subscription captures a local vector by reference. The token is kept so that it can be
    // ended before the vector goes out of scope.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { journey.push_back(l); });
    // The second link names a target that makes no redirect, yet it is cached like the others:
    // links are not resolved while they wait. There is one slot, so after three requests the last
    // link is the one held, while the jump log keeps all three in order.
    DeepLinkManager::HandleOnDeepLinkRequested("quillfen://dat.action.factionwar", true);
    DeepLinkManager::HandleOnDeepLinkRequested("quillfen://dat.action.nowhere/x", true);
    DeepLinkManager::HandleOnDeepLinkRequested("quillfen://dat.action.quests/league=Nowhere", true);
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_EQ(journey, (std::vector<std::string>{"deeplink cached", "deeplink cached", "deeplink cached"}));
    EXPECT_EQ(DeepLinkManager::CachedTargetURI, std::optional<std::string>("quillfen://dat.action.quests/league=Nowhere"));
    EXPECT_EQ(links->jumpLog,
              (std::vector<std::string>{"link quillfen://dat.action.factionwar", "link quillfen://dat.action.nowhere/x",
                                        "link quillfen://dat.action.quests/league=Nowhere"}));
    // The waiting link is static and would otherwise still be there for the next test that makes a
    // manager.
    DeepLinkManager::CachedTargetURI.reset();
}

TEST_F(Redirects, TheFeudRedirectAsksForTheFeudsStateAndIsAvailableWhileAFeudIsOn) {
    // The availability check hands its work to the main thread, so this component has to be in the
    // world for the answer to arrive during a step.
    Engine::GameObject::Create("Main")->AddComponent<OrvCore::MainThread>();
    FactionFeudManager& feud = FactionFeudManager::Instance();
    std::vector<int> sent;
    // The hook stands in for the network: it notes which reply is awaited and returns true, as if
    // the message had gone out. It captures a local by reference, so it must be removed before the
    // test ends.
    FactionFeudManager::Hooks().send = [&](int awaited, const std::string&) {
        sent.push_back(awaited);
        return true;
    };
    using Flag = FactionFeudManager::Flag;
    using State = FactionFeudManager::State;
    std::vector<bool> reports;
    auto record = [&](bool ok) { reports.push_back(ok); };

    feud.Clear();
    std::shared_ptr<Redirect> redirect = Redirect::CreateFromUri("quillfen://dat.action.factionwar");
    // Go reports true as soon as the request is sent, without waiting for the feud's state.
    // Opening the hub is left to the queued Routing_FeudHub flag.
    redirect->Go(record);
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(sent, std::vector<int>{int(OrvCore::KQMPMessageType::FF_GET_FEUD_STATE)});
    EXPECT_EQ(feud.unifiedUpdateCallbacks, std::deque<Flag>{Flag::Routing_FeudHub}) << "the hub opens with the reply";

    // A feud counts as on from Searching onwards. Inactive and Upcoming are the two states that
    // make the link unavailable.
    const std::pair<State, bool> states[] = {{State::Inactive, false}, {State::Upcoming, false},
                                             {State::Searching, true}, {State::Active, true},
                                             {State::Brawling, true}};
    for (const auto& [state, available] : states) {
        SCOPED_TRACE(int(state));
        // Clear comes before the state is set, so it cannot undo it. The sent messages and the
        // reports are emptied too, because the one redirect is used for all five states and each
        // pass counts from zero.
        feud.Clear();
        feud.curState = state;
        sent.clear();
        reports.clear();
        redirect->IsAvailableForRBE(record);
        EXPECT_TRUE(reports.empty()) << "checked on the main thread's next frame";
        // The check was only queued by the call above. Stepping the world lets the main thread run
        // it, and the state set for this pass is still in place then, as no reply comes from the
        // hook.
        world.Step(2);
        EXPECT_EQ(reports, std::vector<bool>{available});
        EXPECT_EQ(sent.size(), 1u) << "the state is asked for first";
        EXPECT_EQ(feud.unifiedUpdateCallbacks, std::deque<Flag>{Flag::None}) << "a check routes nowhere";
    }
    // The hook and the manager's state outlive this test; the hook refers to the local list of
    // sent messages.
    FactionFeudManager::Hooks().send = nullptr;
    feud.Clear();
}

// A gacha redirect made with its event's status goes by that status, whatever the listing holds,
// and keeps the details it found; without a status and with the event not listed it refuses.
TEST_F(Redirects, AGachaRedirectGoesByItsGivenStatusAndKeepsTheDetailsItFound) {
    GachaManager::Reset();
    GachaDetailInfo details;
    details.ID = "G1";
    // The listing gets the details of G1 but no status of a running event. Whether the gacha runs
    // can then be learned only from the status given to the redirect.
    GachaManager::GachaInfo = std::vector<GachaDetailInfo>{details};
    GachaEventData row;
    row.SetID("G1");
    auto status = std::make_shared<GachaEventStatus>();
    // The status holds a plain pointer to a row on the stack. The row is declared first, so it
    // outlives the status and the redirect that shares it.
    status->Event = &row;
    status->Active = true;

    auto given = std::make_shared<RedirectToGacha>("G1", status);
    std::vector<bool> reports;
    // Both questions go to the same object, first availability and then the jump, and each adds
    // one report. The expected pair depends on that order.
    given->IsAvailableForRBE([&](bool ok) { reports.push_back(ok); });
    given->Go([&](bool ok) { reports.push_back(ok); });
    EXPECT_EQ(reports, (std::vector<bool>{true, true}));
    EXPECT_EQ(given->gachaInfo, GachaManager::Exist("G1")) << "the details are kept";

    reports.clear();
    // The id is the same and its details are still listed, but no status is given. Both calls
    // answer false, so listed details alone do not make a gacha reachable.
    auto unlisted = std::make_shared<RedirectToGacha>("G1");
    unlisted->IsAvailableForRBE([&](bool ok) { reports.push_back(ok); });
    unlisted->Go([&](bool ok) { reports.push_back(ok); });
    EXPECT_EQ(reports, (std::vector<bool>{false, false})) << "no running event of that id";
    GachaManager::Reset();
}

// A bag already at hand opens without a look-up, whatever its id; a bag redirect with neither an id
// nor a bag, and an offer redirect whose id the offers table lacks, report false once.
TEST_F(Redirects, ABagAtHandOpensAtOnceAndAMissingBagOrOfferReportsFalseOnce) {
    struct Case {
        const char* name;
        std::shared_ptr<Redirect> redirect;
        bool ok;
    };
    // The first row hands over an empty GrabBagInfo, which shows that the bag's presence matters
    // and not its id. The second row takes the constructor with an id and no bag.
    const Case cases[] = {
        {"bag at hand", std::make_shared<RedirectToGrabBag>(std::make_shared<GrabBagInfo>()), true},
        {"no bag", std::make_shared<RedirectToGrabBag>("", false), false},
        {"unknown offer", std::make_shared<RedirectToOffer>("Offer_None"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> reports;
        c.redirect->Go([&](bool ok) { reports.push_back(ok); });
        EXPECT_EQ(reports, std::vector<bool>{c.ok});
    }
    // Go is not called on this one: an unknown id already leaves the offer null in a freshly made
    // redirect.
    EXPECT_EQ(std::make_shared<RedirectToOffer>("Offer_None")->offer, nullptr);
}

// Two running fight cards: one of the day's daily event, one of a fight-card league.
class RedirectFightCards : public ::testing::Test {
protected:
    using GameFeatureManager = Orv::GameFeatures::GameFeatureManager;
    using FightCardFeature = Orv::GameFeatures::FightCardFeature;
    // The order follows what depends on what: the bot row, the card rows that name it, the
    // registered feature, and last the manager, which is set through the feature's instance. The
    // leagues and the clock are already there, since the fixture's members are built before SetUp.
    void SetUp() override {
        // The table is emptied before loading, so rows left by an earlier test cannot mix with
        // these.
        BotConstructionDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Load(std::optional<std::string>(
            R"([{"ID": "BOT", "TalentScoreMin": 0, "TalentScoreMax": 9999, "Rarity": 1}])"));
        FightCardDataManager::Instance().Unload();
        FightCardDataManager::Instance().Load(std::optional<std::string>(
            R"([{"FightCardID": "FC", "LeagueID": "FCL", "BotConstructionID": "BOT"},
                {"FightCardID": "FD", "LeagueID": "DLY", "BotConstructionID": "BOT"}])"));
        auto* features = GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<FightCardFeature>());
        FightCardFeature::Instance()->Manager = std::make_unique<FightCardManager>();
    }
    // The game object is destroyed at once, and the feature and its manager are gone before the
    // card and bot rows they were built from. The instance is asked for in a way that may give
    // null, so the result is tested.
    void TearDown() override {
        if (auto* features = GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        FightCardDataManager::Instance().Unload();
        BotConstructionDataManager::Instance().Unload();
    }
    // It is static because it is called while the fixture's members are still being initialised.
    // Both leagues are open each week from Monday 00:00 to Sunday 22:00, so Wednesday noon falls
    // inside; they differ in quest line, Daily against FightCard, which is how a daily link tells
    // them apart.
    static CampaignTesting::TableTexts Texts() {
        CampaignTesting::TableTexts texts;
        texts.leagues = R"([{"ID": "FCL", "QuestLine": "FightCard", "IsFightCard": true,
                             "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"},
                            {"ID": "DLY", "QuestLine": "Daily", "IsFightCard": true,
                             "StartTime1": "Monday, 00:00", "EndTime1": "Sunday, 22:00"}])";
        texts.quests[0] =
            R"([{"QuestID": "FQ1", "a0": "FCL", "o": 1}, {"QuestID": "DQ1", "a0": "DLY", "o": 1}])";
        return texts;
    }
    Engine::Testing::World world;
    CampaignTesting::Tables tables{Texts(), Engine::DateTime(2026, 1, 7, 12, 0, 0)}; // a Wednesday
};

// A "pvedaily" link wants the card of today's daily event; a "fightcard" link the card of the
// league its path names. Each is reachable exactly when its card runs.
TEST_F(RedirectFightCards, ADailyLinkFindsTheCardOfTodaysDailyEvent) {
    struct Case {
        const char* link;
        const char* league; // of the card found; null for none
    };
    // A league may be named bare or with its key. The daily card is also found through its league
    // DLY without the daily flag. The last row has neither a league nor that flag, so no card
    // fits.
    const Case cases[] = {
        {"quillfen://dat.action.pvedaily", "DLY"},
        {"quillfen://dat.action.fightcard/FCL", "FCL"},
        {"quillfen://dat.action.fightcard/league=DLY", "DLY"},
        {"quillfen://dat.action.fightcard", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::shared_ptr<Redirect> made = Redirect::CreateFromUri(c.link);
        // The cast gives a plain pointer into the object that the shared pointer owns, so that
        // pointer is kept for the whole pass.
        auto* redirect = dynamic_cast<RedirectToFightCard*>(made.get());
        // The lines below dereference the pointer, so a link of another kind has to end the test
        // here.
        ASSERT_NE(redirect, nullptr);
        const std::shared_ptr<FightCard> card = redirect->FindCard();
        EXPECT_EQ(card && card->League ? card->League->ID() : std::string("none"),
                  c.league ? std::string(c.league) : std::string("none"));
        std::vector<bool> reports;
        redirect->IsAvailableForRBE([&](bool ok) { reports.push_back(ok); });
        EXPECT_EQ(reports, std::vector<bool>{c.league != nullptr});
    }
}

// A fight card's id in a campaign path is read as a league id, as a league's own id is: the later
// of the two decides.
TEST_F(RedirectFightCards, AFightCardIdInAPathIsReadAsTheLeagueId) {
    struct Case {
        const char* path;
        const char* league;
    };
    // In "FC/FCL" the card id is read as a league id first and FCL then replaces it. In "FCL/FC"
    // the card id comes last, and as no league is called FC the result is null. NOT_A_ROW is
    // neither a card nor a league, so it replaces nothing and FCL stays.
    for (const Case& c : {Case{"FC/FCL", "FCL"}, Case{"FCL/FC", nullptr}, Case{"FCL/NOT_A_ROW", "FCL"}}) {
        SCOPED_TRACE(c.path);
        LeagueData* league = nullptr;
        QuestData* quest = nullptr;
        int difficulty = 0;
        Redirect::ParseLeagueQuestDifficulty(c.path, league, quest, difficulty);
        EXPECT_EQ(league ? league->ID() : std::string("none"),
                  c.league ? std::string(c.league) : std::string("none"));
    }
}

} // namespace
