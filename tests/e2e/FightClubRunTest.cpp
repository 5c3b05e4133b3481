// The Fight Club lineup in this process against a development server whose clock is inside the
// Neon Cup's week (the card and the health gates on in a data copy): an unjoined card opens with
// its lineup empty, auto-fill fills it, the join popup joins with the free play (two taps, one
// join), the quit popup leaves it, and the second join takes exactly one ticket; a hurt racer is
// healed before the join, which then goes out once; a joined card whose time runs out goes home
// and shows its results; a card whose every match was won in an earlier run simulates its whole
// event from the lineup: a hurt racer is healed with packs first, the server charges a sim ticket
// a match once, pays each match's reward once, and refuses without tickets; the feud lineup saves once a tap, a save the server refuses
// leaves the stored roster as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FirstRaceSkipped.h"
#include "JourneyRun.h"
#include "SessionClient.h"
#include "StoredHoldings.h"
#include "campaign/screens/LootInfoController.h"
#include "campaign/tables/LeagueData.h"
#include "characters/CharacterItem.h"
#include "core/RJUtilsClock.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "factions/feud/FactionFeudManager.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Json.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardCharacterTile.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightClubController.h"
#include "fightcard/FightClubModalsScript.h"
#include "fightcard/FightClubResultsScript.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIManager.h"

namespace {

using namespace std::chrono;
using E2e::ClientRun;
using Mode = FightClubModalsScript::modalModes;
// Finds the card in the feature's list, forms part of the journey lines the tests look for, and
// keys this run's record in the stored holdings. The earlier run's stars are written as a JSON
// literal that spells the same ID out again, so a change here has to be made there too.
const char* const kLeague = "FC_NeonCup";

// Fixture that gives each test a development server of its own and finds the card in the client's
// own feature. Tests drive the screens by calling their click handlers, step the client until a
// line appears in the journey or a screen settles on top, then compare the client's state with
// what the server has stored. SetUpRun has to come first: it makes the UIManager that the screen
// helpers use and fills in player and card.
class FightClubRun : public E2e::SessionRunTest {
protected:
    FightClubRun() : scratch("quillfen-fightclub-run") {
        // The data copy gets its gates before gameServer is emplaced, so the server starts on the
        // finished copy.
        const std::filesystem::path data = E2e::DataSkippingTheFirstRace(scratch.path());
        E2e::SwitchOnFeatureGate(data, "fightcard");
        E2e::SwitchOnFeatureGate(data, "gate_health_on");
        options = Testing::TestDevserver::DefaultOptions();
        options.dataDir = data;
        options.logRequests = false;
        // Noon on Wednesday 30 December. The fixture and the options share one Clock object, so a
        // later clock->Set moves the running server's time without a restart.
        clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 30) + 12h);
        options.clock = clock;
        gameServer.emplace(options);
    }

    // A failed ASSERT in here returns from this helper and not from the test that called it. That
    // is why the tests check card again right after the call, before they use it.
    void SetUpRun(ClientRun& run) {
        E2e::AddRunManagers();
        // The managers hang under one root that is kept across scene loads, because the run still
        // has to move on to FrontEndScene after they are made.
        auto* root = Engine::GameObject::Create("ScreenManagers");
        Engine::DontDestroyOnLoad(root);
        Engine::GameObject::Create("PopupCamera", root->transform())->AddComponent<Engine::Camera>();
        Engine::GameObject::Create("BackButtonManager", root->transform())->AddComponent<BackButtonManager>();
        Engine::GameObject::Create("UIManager", root->transform())->AddComponent<UIManager>();
        ASSERT_TRUE(run.StepUntilReady());
        // Screens are made in the front end's scene: a scene change would take them with it.
        ASSERT_TRUE(run.StepUntil([&] { return run.ActiveScene() == "FrontEndScene" && Still(); })) << Lines(run);
        player = run.Manager()->PlayerID();
        auto* feature = Orv::GameFeatures::FightCardFeature::Instance();
        ASSERT_NE(feature, nullptr);
        // Keeps the feature's own card object and not a copy of its values, so a later
        // card->Joined() shows the joins and quits made through the screens. Null entries and
        // cards without a league are passed over.
        for (const auto& c : feature->Manager->GetCurrentFightCards(true)) {
            if (c && c->League && c->League->ID() == kLeague) {
                card = c;
            }
        }
        ASSERT_NE(card, nullptr) << "the Neon Cup runs this week\n" << Lines(run);
        ASSERT_FALSE(card->Joined());
    }

    static std::string Lines(const ClientRun& run) {
        std::string out;
        for (const auto& line : run.journey) {
            out += line + "\n";
        }
        return out;
    }
    // True once no screen change is under way. It reads the UIManager, which exists from SetUpRun
    // on. The waits pair it with a check of the top screen, since a screen can already be on top
    // while it is still moving in.
    static bool Still() { return !UIManager::Instance()->isScreenBusy(); }
    // Null when the top screen is of another type or when there is none, so one call both asks
    // which screen is up and fetches it.
    template <class T> static T* Top() { return dynamic_cast<T*>(UIManager::Instance()->TopScreen()); }

    // Opens the card's lineup and waits until it is on top.
    // The rules were seen before (the journey shows them on the first visit).
    FightClubController* OpenLineup(ClientRun& run) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->GauntletRulesFirstTime = true;
        // Each variant of the lineup's tutorial block is marked completed before the screen is
        // pushed. A table without that block is simply passed over.
        if (auto* variants = TutorialDataManager::Instance().HasBlock(FightClubController::kTutorialBlock)
                                 ? TutorialDataManager::Instance().GetBlocks(FightClubController::kTutorialBlock)
                                 : nullptr) {
            for (auto& variant : *variants) {
                variant.Completed = true;
            }
        }
        FightClubController::PushFightClub(card);
        // ASSERT macros need a function that returns void, so the helpers that return a screen use
        // EXPECT and hand back null if the lineup isn't on top. The callers then stop on their own
        // ASSERT_NE.
        EXPECT_TRUE(run.StepUntil([] { return Still() && Top<FightClubController>() != nullptr; }));
        return Top<FightClubController>();
    }
    // The popup of that mode once it is on top.
    FightClubModalsScript* Popup(ClientRun& run, Mode mode) {
        // The mode is compared as well as the type, because healing leads from one
        // FightClubModalsScript straight to another: with the type alone, the heal popup would
        // pass for the join popup that follows it. After a timeout the return value is whatever
        // popup is on top, or null.
        EXPECT_TRUE(run.StepUntil([&] {
            auto* popup = Top<FightClubModalsScript>();
            return Still() && popup && popup->mode == mode;
        })) << FightClubModalsScript::ModeName(mode) << "\n" << Lines(run);
        return Top<FightClubModalsScript>();
    }
    // Counts whole lines that match exactly. The journey grows over the whole run and is never
    // cleared between steps, so after a second join the expected count is 2, not 1.
    int Count(const ClientRun& run, const std::string& line) const {
        return int(std::count(run.journey.begin(), run.journey.end(), line));
    }
    // For lines whose tail varies, such as "fightclub autofill " followed by the number placed and
    // the number failed.
    int CountPrefix(const ClientRun& run, const std::string& prefix) const {
        return int(std::count_if(run.journey.begin(), run.journey.end(),
                                 [&](const std::string& l) { return l.starts_with(prefix); }));
    }
    // A picture of the screen as it stands, for a person to look at; it shows texts.
    void Picture(const std::string& name) const {
        // The file goes into the test's scratch folder. Asking for the texts as well makes each
        // picture a small check too: a capture that finds no text on the screen fails.
        const std::filesystem::path file = scratch.path() / (name + ".png");
        std::vector<std::string> texts;
        EXPECT_TRUE(Engine::ScreenCapture::CaptureScreenshot(file.string(), &texts)) << name;
        EXPECT_FALSE(texts.empty()) << name;
    }
    // Returns the stored holdings by value, so an edit reaches the server only after
    // Devserver::SaveHoldings. The tests load afresh for each edit, because saving an older copy
    // would write back old values over what the server has stored since.
    Engine::Json::Object Holdings() { return Devserver::LoadHoldings(gameServer->Store(), options, player); }
    // Reads the balance in the server's store, not the client's own count, so it shows what was
    // really charged.
    long long Tickets() { return E2e::StoredCurrency(*gameServer, player, "FightCardGenericTicket"); }
    // Auto-fills the lineup and waits for its last placement.
    void AutoFill(ClientRun& run, FightClubController* screen) {
        // The lines of earlier fills are still in the journey, so the wait is for one more than
        // before. With one fill already logged, before is 1 and the wait ends at the second line;
        // waiting for any line at all would end at once.
        const int before = CountPrefix(run, "fightclub autofill ");
        screen->OnClickAutofill();
        ASSERT_TRUE(run.StepUntil([&] { return CountPrefix(run, "fightclub autofill ") > before; })) << Lines(run);
        ASSERT_GE(screen->FilledCount(), screen->RequiredCount());
        EXPECT_FALSE(InputLock::IsLocked()) << "auto-fill gives its lock back";
    }

    // Members are destroyed in reverse order, so the server goes before the scratch folder that
    // its data was set up in. Keep scratch declared ahead of gameServer.
    E2e::ScratchDir scratch;
    Devserver::ServerOptions options;
    std::shared_ptr<Devserver::Clock> clock;
    // Optional because the server can't be built until the constructor body has filled in the
    // options; emplace starts it at that point.
    std::optional<Testing::TestDevserver> gameServer;
    std::string player;
    std::shared_ptr<FightCard> card;
};

TEST_F(FightClubRun, AnUnjoinedCardIsAutoFilledJoinedFreeQuitAndJoinedAgainWithOneTicket) {
    ClientRun run(home, gameServer->Url());
    SetUpRun(run);
    ASSERT_NE(card, nullptr);
    // The balance at the start is the baseline for both joins: the free one must leave it as it
    // is, the second must lower it by exactly one.
    const long long tickets = Tickets();
    ASSERT_GE(tickets, 1);

    FightClubController* screen = OpenLineup(run);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(run.Journeyed(std::string("fightclub open ") + kLeague + " joined=0 slots 3 filled 0/" +
                              std::to_string(screen->RequiredCount())));
    AutoFill(run, screen);
    EXPECT_TRUE(run.Journeyed(std::string("fightclub autofill ") + std::to_string(screen->FilledCount()) + " failed=0"));

    // The lineup's join button sends nothing by itself, it opens the confirm popup. The request
    // goes out from the popup's own OnClickJoin.
    screen->OnClickJoin();
    FightClubModalsScript* popup = Popup(run, Mode::joinConfirm);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->freeJoinButton->gameObject()->activeSelf()) << "the free play is offered first";
    Picture("join-free");
    EXPECT_FALSE(popup->joinButton->gameObject()->activeSelf());
    popup->OnClickJoin();
    // No frame is stepped between the two calls, so the second one arrives before any reply could
    // have been handled.
    popup->OnClickJoin(); // a second tap while the first join is out
    ASSERT_TRUE(run.StepUntil([&] { return card->Joined(); }));
    EXPECT_TRUE(run.Journeyed(std::string("fightcard join ") + kLeague + " ok free"));
    EXPECT_EQ(Count(run, "request fightcard/join_fight_card/"), 1) << "one join for two taps";
    EXPECT_EQ(Tickets(), tickets) << "the free play costs no ticket";

    // The joined card goes on to its next race; its lineup underneath quits it.
    ASSERT_TRUE(run.StepUntil([&] { return Still() && run.Journeyed("screen push frontEnd_playHubStandalone"); }));
    UIManager::Instance()->QueuePop();
    ASSERT_TRUE(run.StepUntil([&] { return Still() && Top<FightClubController>() != nullptr; }));
    screen = Top<FightClubController>();
    EXPECT_TRUE(screen->quitButton->gameObject()->activeSelf());
    screen->OnClickQuit();
    popup = Popup(run, Mode::quitConfirm);
    ASSERT_NE(popup, nullptr);
    Picture("quit");
    popup->OnClickQuit();
    // After the quit the card is unjoined but used_free stays 1. That is why the second join
    // further down has to be paid with a ticket.
    ASSERT_TRUE(run.StepUntil([&] {
        return run.Journeyed(std::string("fightcard progress ") + kLeague + " joined=0 used_free=1 tier=1");
    }));
    EXPECT_EQ(CountPrefix(run, std::string("fightclub results ") + kLeague + " quit matches 0 hp "), 1);
    EXPECT_EQ(Count(run, "request fightcard/exit_fight_card/"), 1);
    // The exit request is counted before and after Continue, so leaving the results screen is
    // shown to send no exit of its own.
    ASSERT_TRUE(run.StepUntil([] { return Still() && Top<FightClubResultsScript>() != nullptr; }));
    Top<FightClubResultsScript>()->OnClickContinue();
    ASSERT_TRUE(run.StepUntil([] { return Still() && Top<FightClubResultsScript>() == nullptr; }));
    EXPECT_EQ(Count(run, "request fightcard/exit_fight_card/"), 1) << "continue sends no second exit";
    EXPECT_FALSE(card->Joined());

    // The second run's join has no free play left: one ticket.
    screen = OpenLineup(run);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->joinButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen->freeJoinButton->gameObject()->activeSelf());
    EXPECT_EQ(card->Loadout(), nullptr) << "the quit run's lineup was let go";
    // The reopened lineup may already hold enough racers; auto-fill is asked for only when it
    // falls short, so the test doesn't depend on which of the two happens.
    if (screen->FilledCount() < screen->RequiredCount()) {
        AutoFill(run, screen);
    }
    // The popup has the same mode for a free and a paid join. The visible button tells them apart:
    // freeJoinButton the first time, joinButton now.
    screen->OnClickJoin();
    popup = Popup(run, Mode::joinConfirm);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->joinButton->gameObject()->activeSelf());
    Picture("join-ticket");
    popup->OnClickJoin();
    ASSERT_TRUE(run.StepUntil([&] { return card->Joined(); }));
    EXPECT_TRUE(run.Journeyed(std::string("fightcard join ") + kLeague + " ok ticket FightCardGenericTicket 1"));
    EXPECT_EQ(Count(run, "request fightcard/join_fight_card/"), 2);
    EXPECT_EQ(Tickets(), tickets - 1) << "exactly one ticket";
    EXPECT_FALSE(InputLock::IsLocked());
}

// Runs the heal twice: once refused by the server, which must join nothing and leave no input lock
// held, and once granted, which must lead on to a single join.
TEST_F(FightClubRun, AHurtRacerIsHealedBeforeTheJoinWhichGoesOutOnce) {
    ClientRun run(home, gameServer->Url());
    SetUpRun(run);
    ASSERT_NE(card, nullptr);
    FightClubController* screen = OpenLineup(run);
    ASSERT_NE(screen, nullptr);
    AutoFill(run, screen);

    // The first placed racer is down to 1 HP, here and on the server.
    std::shared_ptr<CharacterItem> hurt;
    // Tiles can be empty, so the first one that holds a racer is taken.
    for (const auto& tile : screen->mWrestlerBladeScripts) {
        if (tile && tile->Wrestler) {
            hurt = tile->Wrestler;
            break;
        }
    }
    ASSERT_NE(hurt, nullptr);
    const auto now = std::uint32_t(clock->NowUnixSeconds());
    Engine::Json::Object holdings = Holdings();
    // The record points into holdings, so writing through it changes that object, and saving
    // holdings is what stores the change. It must not be used once holdings is gone.
    Engine::Json::Object* record = Devserver::CharacterRecord(holdings, hurt->ID);
    ASSERT_NE(record, nullptr) << hurt->ID;
    (*record)["CurrentHP"] = 1;
    (*record)["HPUpdatedTime"] = std::int64_t(now);
    Devserver::SaveHoldings(gameServer->Store(), player, holdings);
    // The client's racer gets the same pair as the server's record, 1 HP and the same update time
    // taken from the server's clock, so both sides agree on how hurt the racer is.
    hurt->SetCurrentHPBase(1);
    hurt->HPUpdatedTime = now;
    // Guards the setup: if the computed HP were already at the full value, GetStat(0), no heal
    // popup would be due and the rest would prove nothing.
    ASSERT_LT(hurt->CalculateCurrentHP(), hurt->GetStat(0));
    const long long packs = E2e::StoredCurrency(*gameServer, player, "HealthPack");
    ASSERT_GE(packs, 1);

    // The server holds no pack meanwhile: it refuses the heal, the popup goes and nothing joins.
    {
        Engine::Json::Object spent = Holdings();
        // Just the server's count is set to 0. The client's count isn't touched, so the heal is
        // still sent and it is the server that turns it down.
        spent["currency"].as_object()["HealthPack"] = 0;
        Devserver::SaveHoldings(gameServer->Store(), player, spent);
    }
    screen->OnClickJoin();
    FightClubModalsScript* popup = Popup(run, Mode::healConfirm);
    ASSERT_NE(popup, nullptr);
    popup->OnClickHeal();
    // The reply is awaited first and the lineup second. Otherwise the check for no join could run
    // before the refusal had been handled.
    ASSERT_TRUE(run.StepUntil([&] { return CountPrefix(run, "reply qf_superstars/superstar/heal") > 0; }));
    ASSERT_TRUE(run.StepUntil([] { return Still() && Top<FightClubController>() != nullptr; }));
    EXPECT_EQ(Count(run, "request fightcard/join_fight_card/"), 0) << "a refused heal joins nothing";
    EXPECT_EQ(E2e::StoredCurrency(*gameServer, player, "HealthPack"), 0);
    EXPECT_FALSE(InputLock::IsLocked());
    {
        Engine::Json::Object restored = Holdings();
        restored["currency"].as_object()["HealthPack"] = packs;
        Devserver::SaveHoldings(gameServer->Store(), player, restored);
        // The count is put back on the client as well as on the server, so the second try starts
        // from the same number on both sides, whatever the client made of the refusal.
        PlayerInfoScript::Instance()->SaveData.ResourceData.SetCurrencyToInventoryLocal("HealthPack", int(packs), nullptr);
    }

    screen->OnClickJoin();
    popup = Popup(run, Mode::healConfirm);
    ASSERT_NE(popup, nullptr);
    EXPECT_GE(popup->packCost, 1);
    Picture("heal");
    EXPECT_EQ(Count(run, "request fightcard/join_fight_card/"), 0) << "nobody hurt joins";
    popup->OnClickHeal();
    // Healed, the join is asked again: its popup, then one join.
    popup = Popup(run, Mode::joinConfirm);
    ASSERT_NE(popup, nullptr);
    std::shared_ptr<CharacterItem> healed;
    // The racer is looked up again by ID in the player's list, so the check reads what the player
    // holds now, even if the heal's reply put a new object in place of the one in hurt.
    for (const auto& c : PlayerInfoScript::Instance()->SaveData.ResourceData.Characters) {
        if (c && c->ID == hurt->ID) {
            healed = c;
        }
    }
    ASSERT_NE(healed, nullptr);
    EXPECT_EQ(healed->CalculateCurrentHP(), healed->GetStat(0)) << "healed to full before the join";
    EXPECT_LT(E2e::StoredCurrency(*gameServer, player, "HealthPack"), packs);
    popup->OnClickJoin();
    ASSERT_TRUE(run.StepUntil([&] { return card->Joined(); }));
    EXPECT_EQ(Count(run, "request fightcard/join_fight_card/"), 1);
    EXPECT_FALSE(InputLock::IsLocked());
}

// Joins, goes back to the lineup, then moves time past the card's end while that screen is on top,
// so the lineup itself has to notice the end.
TEST_F(FightClubRun, AJoinedCardWhoseTimeRunsOutGoesHomeAndShowsItsResults) {
    ClientRun run(home, gameServer->Url());
    SetUpRun(run);
    ASSERT_NE(card, nullptr);
    FightClubController* screen = OpenLineup(run);
    ASSERT_NE(screen, nullptr);
    AutoFill(run, screen);
    screen->OnClickJoin();
    FightClubModalsScript* popup = Popup(run, Mode::joinConfirm);
    ASSERT_NE(popup, nullptr);
    popup->OnClickJoin();
    ASSERT_TRUE(run.StepUntil([&] { return card->Joined(); }));
    ASSERT_TRUE(run.StepUntil([&] { return Still() && run.Journeyed("screen push frontEnd_playHubStandalone"); }));
    UIManager::Instance()->QueuePop();
    ASSERT_TRUE(run.StepUntil([&] { return Still() && Top<FightClubController>() != nullptr; }));

    // Sunday 22:00 has passed, here and on the server.
    const std::int64_t end = std::int64_t(card->EndTimestamp);
    ASSERT_GT(end, clock->NowUnixSeconds());
    // Five seconds past the end, set on the server's clock and on the client's idea of server
    // time. Moving one alone would leave the two sides disagreeing on whether the card still runs.
    clock->Set(system_clock::time_point(seconds(end + 5)));
    OrvCore::RJClockUtils::UpdateServerTime(OrvCore::RJClockUtils::EpochToDateTime(end + 5));
    ASSERT_TRUE(run.StepUntil([&] { return run.Journeyed(std::string("fightclub ended ") + kLeague); }));
    ASSERT_TRUE(run.StepUntil([] { return Still() && Top<FightClubResultsScript>() != nullptr; }));
    // Asks for the screen anywhere, not just on top: the lineup must be gone, not merely covered
    // by the results.
    EXPECT_EQ(UIManager::Instance()->GetScreen<FightClubController>(), nullptr) << "the lineup is left";
    EXPECT_EQ(CountPrefix(run, std::string("fightclub results ") + kLeague + " ended matches 0 hp "), 1);
    Picture("results-ended");
    EXPECT_FALSE(InputLock::IsLocked());
}

// Covers one simulation that succeeds and one that the server refuses, on the same open popup. The
// second part relies on the balances the first one left behind, so their order matters.
TEST_F(FightClubRun, AWonCardSimulatesItsWholeEventChargedAndPaidOnceAndRefusedWithoutTickets) {
    ClientRun run(home, gameServer->Url());
    SetUpRun(run);
    ASSERT_NE(card, nullptr);
    // Both matches of the Neon Cup were won in an earlier run; four sim tickets, here and there.
    {
        Engine::Json::Object holdings = Holdings();
        // The stars of earlier runs are stored under fightcard_lifetime, apart from the fightcard
        // record of a run under way. With 3 stars on both matches the lineup offers to simulate
        // the event while the card itself stays unjoined.
        holdings["fightcard_lifetime"] =
            Engine::Json::Parse(R"({"FC_NeonCup": {"Q_FC_Neon_1": 3, "Q_FC_Neon_2": 3}})").as_object();
        holdings["currency"].as_object()["SimTicket"] = 4;
        Devserver::SaveHoldings(gameServer->Store(), player, holdings);
        PlayerInfoScript::Instance()->SaveData.ResourceData.SetCurrencyToInventoryLocal("SimTicket", 4, nullptr);
    }
    bool refreshed = false;
    // The client was ready before the store was edited, so it has to fetch its progress again
    // before the lineup is opened. The flag takes the value of ok, so a failed fetch runs into the
    // wait's timeout instead of passing. The callback writes to a local variable, which has to
    // live until the reply is in.
    QFPVEProgressionData::RefreshPVEProgress([&refreshed](bool ok, const Engine::Json::Object*) { refreshed = ok; });
    ASSERT_TRUE(run.StepUntil([&] { return refreshed && Still(); })) << Lines(run);
    const long long soft = E2e::StoredCurrency(*gameServer, player, "SoftCurrency");
    const long long tickets = Tickets();

    FightClubController* screen = OpenLineup(run);
    ASSERT_NE(screen, nullptr);
    AutoFill(run, screen);
    ASSERT_TRUE(screen->simEventButton->gameObject()->activeSelf()) << "every star of the league is earned";
    // The first placed racer is down to 1 HP, here and on the server: the packs heal it first.
    std::shared_ptr<CharacterItem> hurt;
    for (const auto& tile : screen->mWrestlerBladeScripts) {
        if (tile && tile->Wrestler && !hurt) {
            hurt = tile->Wrestler;
        }
    }
    ASSERT_NE(hurt, nullptr);
    {
        const auto now = std::uint32_t(clock->NowUnixSeconds());
        Engine::Json::Object holdings = Holdings();
        Engine::Json::Object* record = Devserver::CharacterRecord(holdings, hurt->ID);
        ASSERT_NE(record, nullptr) << hurt->ID;
        (*record)["CurrentHP"] = 1;
        (*record)["HPUpdatedTime"] = std::int64_t(now);
        Devserver::SaveHoldings(gameServer->Store(), player, holdings);
        hurt->SetCurrentHPBase(1);
        hurt->HPUpdatedTime = now;
    }
    const long long packs = E2e::StoredCurrency(*gameServer, player, "HealthPack");
    ASSERT_GE(packs, 1);
    screen->OnSimEventClicked();
    ASSERT_TRUE(run.StepUntil([] { return Still() && Top<LootInfoController>() != nullptr; })) << Lines(run);
    LootInfoController* popup = Top<LootInfoController>();
    EXPECT_TRUE(run.Journeyed(std::string("loot info ") + kLeague + " mode SIM_AVAILABLE")) << Lines(run);
    EXPECT_FALSE(run.Journeyed("loot info refused fightcard"));
    ASSERT_TRUE(popup->bSimEvent);
    EXPECT_EQ(popup->sliderMax, 20) << "the card parameters' cap";
    EXPECT_EQ(popup->selectedLevel, 1);
    EXPECT_EQ(popup->guaranteedGrid->transform()->childCount(), 2) << "one guaranteed reward a match";
    EXPECT_FALSE(popup->headerGroup->activeInHierarchy()) << "no quest header over a whole event";
    EXPECT_TRUE(popup->eventSimButton->gameObject()->activeInHierarchy());
    EXPECT_FALSE(popup->simButton->gameObject()->activeInHierarchy());
    using Costs = std::map<std::string, int>;
    const Costs one = LootInfoController::EventSimCosts(*popup->fightCard, 1, true);
    ASSERT_TRUE(one.contains("HealthPack")) << "the hurt racer's packs";
    // The number of packs isn't fixed by the test; it is taken from the cost table and used again
    // below, where the stored packs must have dropped by exactly this many.
    const int heal = one.at("HealthPack");
    EXPECT_GE(heal, 1);
    EXPECT_EQ(one, (Costs{{"SimTicket", 2}, {"HealthPack", heal}})) << "a ticket a match; the free play pays the entry";
    // Three runs of two matches make 3 x 2 = 6 sim tickets. The first entry is covered by the free
    // play, which leaves 3 - 1 = 2 entry tickets. With the last argument false the hurt racer's
    // packs are left out, although the racer is still hurt.
    EXPECT_EQ(LootInfoController::EventSimCosts(*popup->fightCard, 3, false),
              (Costs{{"SimTicket", 6}, {"FightCardGenericTicket", 2}}));
    Picture("sim-event");
    popup->OnPressInfo();
    EXPECT_TRUE(run.Journeyed("loot info help event")) << "the whole event's help tip";

    popup->OnPressSim();
    popup->OnPressSim(); // a second tap while the first simulation is out
    bool animated = false;
    // The animation shows only while the simulation is out, so it is sampled at every step and
    // remembered. Looking once after the wait would find it gone.
    ASSERT_TRUE(run.StepUntil([&] {
        animated = animated || popup->simAnimation->activeSelf();
        return run.Journeyed(std::string("sim run ") + kLeague + " runs 1 ok");
    })) << Lines(run);
    EXPECT_TRUE(animated) << "the sim animation stands in for the panel while the server races";
    ASSERT_TRUE(run.StepUntil([&] { return Still() && run.Journeyed("sim reward SoftCurrency 450"); })) << Lines(run);
    EXPECT_EQ(Count(run, "request fightcard/simulate_fight_card/"), 1) << "one simulation for two taps";
    EXPECT_EQ(popup->Mode, LootInfoMode::SIM_RESULT);
    EXPECT_FALSE(popup->simAnimation->activeSelf());
    // The store started with 4 sim tickets and one run takes 2, so 2 are left. A second simulation
    // from the double tap would have left 0.
    EXPECT_EQ(E2e::StoredCurrency(*gameServer, player, "SimTicket"), 2) << "a ticket for each of the two matches";
    EXPECT_EQ(E2e::StoredCurrency(*gameServer, player, "SoftCurrency"), soft + 450) << "each match paid once";
    EXPECT_EQ(Tickets(), tickets) << "the free play paid the entry";
    EXPECT_FALSE(card->Joined()) << "a simulation joins nothing";
    EXPECT_EQ(CountPrefix(run, "request qf_superstars/superstar/heal"), 1) << "healed once";
    // The journey is in the order things happened, so comparing the two positions shows which
    // request went out first. A missing heal would give the end position and fail the comparison.
    const auto healAt = std::find_if(run.journey.begin(), run.journey.end(), [](const std::string& l) {
        return l.starts_with("request qf_superstars/superstar/heal");
    });
    const auto simAt = std::find(run.journey.begin(), run.journey.end(), "request fightcard/simulate_fight_card/");
    EXPECT_LT(healAt, simAt) << "the lineup is healed before the simulation";
    EXPECT_EQ(hurt->CalculateCurrentHP(), hurt->GetStat(0)) << "healed to full";
    EXPECT_EQ(E2e::StoredCurrency(*gameServer, player, "HealthPack"), packs - heal);
    Picture("sim-event-rewards");

    // The server holds no sim ticket meanwhile: it refuses, charges nothing and the panel returns.
    {
        Engine::Json::Object spent = Holdings();
        // The client isn't told, so it still sends the request and the refusal comes from the
        // server and not from a check in the popup.
        spent["currency"].as_object()["SimTicket"] = 0;
        Devserver::SaveHoldings(gameServer->Store(), player, spent);
    }
    popup->OnPressSimAgain();
    // The mode is checked without stepping a frame, so OnPressSimAgain has to bring the panel back
    // to SIM_AVAILABLE within the call.
    ASSERT_EQ(popup->Mode, LootInfoMode::SIM_AVAILABLE);
    popup->OnPressSim();
    ASSERT_TRUE(run.StepUntil([&] {
        return Still() && CountPrefix(run, std::string("sim run ") + kLeague + " runs 1 failed -2090") == 1;
    })) << Lines(run);
    EXPECT_EQ(popup->Mode, LootInfoMode::SIM_AVAILABLE);
    EXPECT_TRUE(popup->simGroup->activeSelf()) << "the panel is back";
    EXPECT_EQ(E2e::StoredCurrency(*gameServer, player, "SoftCurrency"), soft + 450) << "nothing paid";
    EXPECT_EQ(Tickets(), tickets);
    // What the refusal locks (the wait for the reply, the panel coming back) is given back within
    // frames; none may be left held.
    EXPECT_TRUE(run.StepUntil([] { return !InputLock::IsLocked(); })) << "a lock left held";
}

TEST_F(FightClubRun, TheRunsWonMatchesStillCountOnceTheProgressIsFetchedAgain) {
    ClientRun run(home, gameServer->Url());
    SetUpRun(run);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->GetNextUnlockedQuestIndex(), 0);
    // The server's record of this run: both matches won.
    {
        Engine::Json::Object holdings = Holdings();
        Engine::Json::Object record;
        // Ties the stored record to this very run of the card by its own UniqueId.
        record["unique_id"] = card->UniqueId;
        record["used_free_plays"] = 1;
        // The stars differ on purpose of the check: 3 for the first match and 1 for the second,
        // and one star is enough for a match to count as won.
        record["quests"] = Engine::Json::Parse(R"({"Q_FC_Neon_1": {"star": 3}, "Q_FC_Neon_2": {"star": 1}})");
        Engine::Json::Object leagues;
        leagues[kLeague] = std::move(record);
        holdings["fightcard"] = std::move(leagues);
        Devserver::SaveHoldings(gameServer->Store(), player, holdings);
    }
    bool refreshed = false;
    QFPVEProgressionData::RefreshPVEProgress([&refreshed](bool ok, const Engine::Json::Object*) { refreshed = ok; });
    ASSERT_TRUE(run.StepUntil([&] { return refreshed && Still(); })) << Lines(run);
    // The index counts from 0, so with matches 0 and 1 both won the next one is 2, one past the
    // last match of the card.
    EXPECT_EQ(card->GetNextUnlockedQuestIndex(), 2) << "the won matches are known from the server's record";
}

// The same player on the Monday of the sample feud's window (the Neon Cup's week too).
class FightClubFeudRun : public FightClubRun {
protected:
    // The base constructor has already started the server on the 30th. The shared clock is set
    // back here, before a client run exists to see the earlier time.
    FightClubFeudRun() { clock->Set(sys_days(2026y / December / 28) + 10h); }

    // The feud's state, read once the session is up: the feud and an empty roster of its own.
    std::shared_ptr<FactionFeudData> LoadFeud(ClientRun& run) {
        // The feud's manager lives in the front end's scene.
        Engine::GameObject::Create("FactionFeudManager")->AddComponent<FactionFeudManagerHost>();
        FactionFeudManager& feud = FactionFeudManager::Instance();
        feud.UnifiedUpdate(FactionFeudManager::Flag::None);
        // Checked before any frame is stepped, while the reply can't have been handled yet; a
        // request that was never sent shows up here and not as a long wait below.
        EXPECT_TRUE(feud.UnifiedUpdateInFlight()) << "the state request went out";
        EXPECT_TRUE(run.StepUntil([&] { return feud.curFactionFeud != nullptr && Still(); })) << Lines(run);
        // An existing roster is kept. Either way curPlayerRoster is set afterwards, which
        // OpenFeudLineup needs because it dereferences it.
        if (!feud.curPlayerRoster) {
            feud.CreateEmptyRoster();
        }
        return feud.curFactionFeud;
    }
    FightClubController* OpenFeudLineup(ClientRun& run) {
        FactionFeudManager& feud = FactionFeudManager::Instance();
        FightClubController::PushFeudLineup(feud.curFactionFeud, *feud.curPlayerRoster, 0);
        // Cards and feuds share the same controller class, so the type of the top screen isn't
        // enough and the feud mode is asked for too.
        EXPECT_TRUE(run.StepUntil([] {
            auto* top = Top<FightClubController>();
            return Still() && top && top->IsFeudMode();
        })) << Lines(run);
        return Top<FightClubController>();
    }
    // The raw stored text, or an empty optional when the player has saved no roster for that feud.
    // Comparing two of these detects any change to the stored roster.
    std::optional<std::string> StoredRoster(const std::string& feudId) {
        return gameServer->Store().Get("feud_roster/" + feudId + "/" + player);
    }
};

TEST_F(FightClubFeudRun, TheFeudLineupSavesOnceATapAndARefusedSaveLeavesTheStoredRoster) {
    ClientRun run(home, gameServer->Url());
    SetUpRun(run);
    const auto feud = LoadFeud(run);
    ASSERT_NE(feud, nullptr);
    const std::string kSave = "request qf_faction_feud/faction_feud/save_individual_faction_feud_roster/";

    FightClubController* screen = OpenFeudLineup(run);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->TilesClickable()) << "the player's own lineup before matchmaking\n" << Lines(run);
    screen->OnClickAutofill();
    ASSERT_TRUE(run.StepUntil([&] { return CountPrefix(run, "fightclub autofill ") > 0 && Still(); })) << Lines(run);
    const int filled = screen->FilledCount();
    ASSERT_GE(filled, 1);
    screen->OnClickSave();
    screen->OnClickSave(); // a second tap while the screen leaves
    const std::string ok = "fightclub feud save ok slots ";
    ASSERT_TRUE(run.StepUntil([&] { return CountPrefix(run, ok) == 1 && Still(); })) << Lines(run);
    EXPECT_EQ(Count(run, kSave), 1) << "one save for two taps";
    const auto stored = StoredRoster(feud->ID());
    ASSERT_TRUE(stored.has_value());
    const Engine::Json::Value roster = Engine::Json::Parse(*stored);
    int named = 0;
    // Counts the slots that name a racer, over all lineups of the stored roster. Slots without a
    // name are skipped, so the sum has to equal the number of racers the screen showed as filled.
    for (const auto& lineup : roster.as_object().at("lineups").as_array()) {
        for (const auto& id : lineup.as_object().at("wrestler_ids").as_array()) {
            named += id.is_string() && !id.as_string().empty() ? 1 : 0;
        }
    }
    EXPECT_EQ(named, filled) << *stored;

    // A racer of the lineup is held by a card on the server meanwhile: the save is refused.
    {
        Engine::Json::Object holdings = Holdings();
        // A reference into roster, which lives to the end of the test. The first named slot gives
        // the racer to be held.
        const auto& first = roster.as_object().at("lineups").as_array().at(0).as_object().at("wrestler_ids").as_array();
        std::string racer;
        for (const auto& id : first) {
            if (id.is_string() && !id.as_string().empty() && racer.empty()) {
                racer = std::string(id.as_string());
            }
        }
        ASSERT_FALSE(racer.empty()) << *stored;
        Engine::Json::Object* record = Devserver::CharacterRecord(holdings, racer);
        ASSERT_NE(record, nullptr);
        (*record)["InFightCard"] = true;
        // The racer is marked as held in the store alone, so the client still offers the lineup
        // for saving and the server has to refuse it.
        Devserver::SaveHoldings(gameServer->Store(), player, holdings);
    }
    screen = OpenFeudLineup(run);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->FilledCount(), filled) << "the saved lineup comes back";
    screen->OnClickSave();
    ASSERT_TRUE(run.StepUntil([&] { return CountPrefix(run, "fightclub feud save refused ") == 1 && Still(); }))
        << Lines(run);
    // The wait above accepts a refusal with any code and the code is checked here, so a wrong one
    // fails with the journey printed instead of running into a timeout.
    EXPECT_EQ(CountPrefix(run, "fightclub feud save refused -34 slots "), 1) << Lines(run);
    EXPECT_EQ(Count(run, kSave), 2);
    EXPECT_EQ(StoredRoster(feud->ID()), stored) << "the stored roster stays as it was";
    EXPECT_FALSE(InputLock::IsLocked());
}

} // namespace
