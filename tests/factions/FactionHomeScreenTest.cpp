// The faction home as a member sees it: which roles may edit the message of the day, another
// faction shown while the details and the message stay the player's own, the message's road to
// the server, the feud tray, the store button and the chat badge read on arrival.
#include "FactionScreensFixture.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/RJUtilsClock.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "factions/AllianceData.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionLayouts.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "game/ServerHooks.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "support/FakeAnalyticsHost.h"
#include "support/Serving.h"
#include "support/TableRows.h"
#include "support/TestDevserver.h"
#include "ui/input/InputLock.h"
#include "ui/popups/SimplePopupController.h"

namespace {

// Answers the headline request as the server does, with the 230 notice of the new line.
class HeadlineCatcher {
public:
    // The route is registered before the port is bound and the serving thread starts, so a request
    // cannot reach a server that lacks the handler. The handler keeps what arrived for the test
    // and answers at once with the notice that the waiting screen needs.
    HeadlineCatcher() {
        http_.Post("/kq_syndicate/set_syndicate_headline/",
                   [this](const httplib::Request& req, httplib::Response& res) {
                       const std::string faction = req.get_param_value("syndicate_id"),
                                         line = req.get_param_value("headline");
                       {
                           // httplib runs this handler on a thread of its own while the test reads
                           // through Sent(), so both sides take the mutex. The inner block lets
                           // the lock go before the reply is built.
                           std::lock_guard lock(mutex_);
                           sent_.push_back(faction + "|" + line);
                       }
                       Engine::Json::Array messages;
                       // "data" is a list of messages and each message is itself an array, hence
                       // the nesting. For the first case of the test the reply carries [[230, 0,
                       // "f1", "headline", "Race at nine"]].
                       messages.emplace_back(Engine::Json::Array{230, 0, faction, "headline", line});
                       Engine::Json::Object body{{"success", true}, {"data", std::move(messages)}};
                       res.set_content(Engine::Json::ToText(body), "application/json");
                   });
        port_ = http_.bind_to_any_port("127.0.0.1");
        serving_ = std::make_unique<Testing::ServerThread<httplib::Server>>(http_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Hands back a copy made under the lock, so the caller can look at size() and back() while the
    // server thread goes on adding.
    std::vector<std::string> Sent() {
        std::lock_guard lock(mutex_);
        return sent_;
    }

private:
    httplib::Server http_;
    std::unique_ptr<Testing::ServerThread<httplib::Server>> serving_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> sent_;
};

// The player's own faction is named "Alpha Racers" with the line "Race on Friday". The tests set
// it beside a second faction, "Beta", and tell by these texts which of the two a control works on.
class FactionHomeScreen : public FactionTesting::FactionScreensFixture {
protected:
    void SetUp() override {
        // The base set-up goes first: the lines after it hang the player under root and write into
        // the faction that Manager() holds.
        FactionScreensFixture::SetUp();
        FactionLayouts::RegisterTemplates();
        holder = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData->PlayerDataLoaded = true;
        Manager().PlayerAlliance->Name = "Alpha Racers";
        Manager().PlayerAlliance->Headline = "Race on Friday";
        Manager().PlayerAlliance->MemberCount = 2;
    }
    // A push is queued, so the top screen is read after Settle(). The cast gives null when some
    // other screen is on top, which is why callers assert the result before using it. Without info
    // the screen shows the player's own faction.
    FactionHomeController* Push(std::shared_ptr<UIScreen::ScreenInfo> info = nullptr) {
        manager->QueuePush(FactionHomeController::PREFAB_NAME, std::move(info));
        Settle();
        return dynamic_cast<FactionHomeController*>(manager->TopScreen());
    }
    // Not owned here: the component lives on the "player" object made in SetUp.
    PlayerInfoScript* holder = nullptr;
};

// One screen serves all five cases. The first role is read when the screen is pushed, the other
// four when OnFocus() runs again, so both roads to the button's state are covered. Each case
// expects a state of its own, whatever the case before it left on the button.
TEST_F(FactionHomeScreen, OnlyARoleThatMayEditTheFactionOpensTheMessageOfTheDay) {
    const struct {
        const char* role; // "" for a member whose record has not come yet
        bool editable;
    } cases[] = {{"Leader", true}, {"Officer", true}, {"Enforcer", false}, {"Recruit", false}, {"", false}};
    FactionHomeController* home = nullptr;
    for (const auto& c : cases) {
        // The record of the round before is taken out first. Without this the last case, which
        // adds no member, would still find the "Recruit" record and would not test a missing one.
        Manager().RemoveAllianceUserData("me");
        if (*c.role) {
            Member("me", c.role);
        }
        if (!home) {
            home = Push();
            ASSERT_NE(home, nullptr);
        } else {
            home->OnFocus();
        }
        ASSERT_TRUE(home->messageOfTheDayButton);
        EXPECT_EQ(home->messageOfTheDayButton->IsInteractable(), c.editable) << "role '" << c.role << "'";
        // The line stays readable for each role; the role decides about the button alone.
        EXPECT_EQ(home->messageOfTheDay->text(), "Race on Friday");
    }
}

TEST_F(FactionHomeScreen, AnotherFactionShownLeavesTheDetailsAndTheMessageOfTheDayToTheOwn) {
    Member("me", "Leader");
    auto beta = std::make_shared<AllianceData>("Beta", "BE", 3);
    beta->ID = "f2";
    beta->Headline = "Beta's line";
    beta->MemberCount = 5;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The key's name speaks of an id, but the value stored under it is the faction record itself.
    info->Add(FactionHomeController::infoFactionID, beta);
    FactionHomeController* home = Push(info);
    ASSERT_NE(home, nullptr);
    // The whole list is compared, so a second arrival line would fail here as well as a wrong name
    // or count.
    EXPECT_EQ(JourneyWith("faction home "), (std::vector<std::string>{"faction home Beta members 5"}));
    EXPECT_EQ(home->messageOfTheDay->text(), "Beta's line");
    EXPECT_EQ(home->factionTile->NameText->text(), "Beta");
    EXPECT_FALSE(home->IsPlayerFaction());

    home->OnClickEditMessageOfTheDay();
    Frames(2);
    ASSERT_TRUE(popups && popups->InputField);
    EXPECT_EQ(popups->InputField->text(), "Race on Friday") << "the own faction's line is the one edited";
    // Answering no closes the prompt, so that the taps below start from the faction home again.
    popups->OnClickNo();
    Settle();

    // The tile's tap and "Details" both open the own faction's details.
    for (int tap = 0; tap < 2; ++tap) {
        if (tap == 0) {
            home->factionTile->OnClick();
        } else {
            home->OpenFactionDetails();
        }
        Settle();
        auto* details = dynamic_cast<FactionDetailsController*>(manager->TopScreen());
        ASSERT_NE(details, nullptr) << "tap " << tap;
        // The home still shows "f2" at this point; "f1" proves that both ways in pass the player's
        // faction and not the one on display.
        EXPECT_EQ(details->Data->ID, "f1") << "tap " << tap;
        manager->QueuePop();
        Settle();
        // The same screen object has to come back after the pop, because the second round goes on
        // using the home pointer.
        ASSERT_EQ(manager->TopScreen(), home);
    }
}

TEST_F(FactionHomeScreen, ArrivingReadsTheChatSoItsBadgeStartsAgainFromNow) {
    Member("me", "Recruit");
    // Written after Member(), so the count in the arrival line at the end does not depend on what
    // adding a member does to it.
    Manager().PlayerAlliance->MemberCount = 2;
    QFPlayerData& player = *holder->SaveData.PlayerData;
    // A time far in the past. If arriving cleared the badge but left this mark alone, the
    // comparison with the server clock below would fail.
    player.AllianceChatLastReceivedAt = 1000;
    StackCountManager::Instance().Set(StackCountType::Stack_AllianceChat, 4);
    FactionHomeController* home = Push();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_AllianceChat), 0);
    EXPECT_EQ(player.AllianceChatLastReceivedAt,
              OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc()));
    EXPECT_FALSE(home->feudTray->activeSelf()) << "no feud, no tray";
    EXPECT_EQ(JourneyWith("faction home "), (std::vector<std::string>{"faction home Alpha Racers members 2"}));
}

// Editing the message of the day: the popup offers the own faction's line within its limit; the
// confirmed line goes out for the player's faction (also while another is shown), an empty one as a
// blank and a long one cut to the limit; the screen waits for the server's notice, and analytics
// hears the edit.
TEST_F(FactionHomeScreen, TheConfirmedMessageOfTheDayIsSentForTheOwnFaction) {
    HeadlineCatcher server;
    // Undoes the server address when the test ends, also when an ASSERT returns early. It is
    // declared after the server and so destroyed before it: the requests are shut down while the
    // server still exists, and then the old address is put back.
    struct Restore {
        std::string url = OrvCore::HXSettings::SERVER_URL;
        ~Restore() {
            Engine::Http::Shutdown();
            OrvCore::HXSettings::SERVER_URL = url;
        }
    } restore;
    OrvCore::HXSettings::SERVER_URL = server.Url();
    OrvCore::InstallServerHooks();
    auto* bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    Testing::FakeAnalyticsHost host;
    host.faction.emplace();
    auto* analytics =
        Engine::GameObject::Create("Analytics", root->transform())->AddComponent<QFAnalyticsManager>();
    // Edits are counted from the tracked events, so the test goes on once analytics is no longer
    // pending.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    const auto edits = [analytics] {
        int n = 0;
        for (const auto& e : analytics->TrackedEvents()) {
            // Adds 1 for a match and 0 otherwise. TextOf() gives an optional, so an event without
            // this attribute compares unequal and is not counted.
            n += e.parameters.TextOf("attribute_type") == std::optional<std::string>("edit_day_message");
        }
        return n;
    };
    Member("me", "Leader");
    auto beta = std::make_shared<AllianceData>("Beta", "BE", 3);
    beta->ID = "f2";
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionHomeController::infoFactionID, beta);
    FactionHomeController* home = Push(info);
    ASSERT_NE(home, nullptr);

    const struct {
        std::string input, sent;
    } cases[] = {
        {"Race at nine", "Race at nine"},
        {"", " "},
        {std::string(150, 'x'), std::string(140, 'x')},
    };
    int round = 0;
    for (const auto& c : cases) {
        // The sizes 12, 1 and 140 name the three cases in a failure message.
        SCOPED_TRACE(c.sent.size());
        home->OnClickEditMessageOfTheDay();
        Frames(2);
        ASSERT_TRUE(popups && popups->InputField);
        const auto shown = popups->currentPopupData();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Title, OrvCore::OrvLocalization::Get("!!FACTION_MOTD"));
        EXPECT_EQ(shown->ButtonText, OrvCore::OrvLocalization::Get("!!BUTTON_CONFIRM"));
        EXPECT_EQ(shown->Priority, OrvCore::PopupPriority::Normal);
        EXPECT_EQ(popups->InputField->characterLimit(), 140);
        // Each round starts from the line the round before has stored: "Race on Friday" at first,
        // then "Race at nine", then the single blank.
        EXPECT_EQ(popups->InputField->text(), Manager().PlayerAlliance->Headline) << "the own faction's line";
        popups->InputField->SetText(c.input);
        popups->OnClickYes();
        // Checked before the world is stepped again, so the reply cannot have ended the wait yet.
        EXPECT_TRUE(bus->IsBlocked()) << "the screen waits for the notice";
        EXPECT_EQ(bus->BlockedTillMessage(), "230");
        // Both conditions are needed: the request may be back while its notice has still to be
        // handled, and it is the notice that ends the block and changes the headline checked
        // below.
        ASSERT_TRUE(Testing::StepUntilServed(
            world, [bus] { return Engine::Http::PendingCount() == 0 && !bus->IsBlocked(); }));
        ++round;
        // One round makes one request and one analytics event, so the same counter serves for
        // both. A line sent twice would show here.
        ASSERT_EQ(server.Sent().size(), std::size_t(round));
        EXPECT_EQ(server.Sent().back(), "f1|" + c.sent) << "the player's faction, not the one shown";
        EXPECT_EQ(Manager().PlayerAlliance->Headline, c.sent);
        EXPECT_EQ(edits(), round);
        Settle();
    }
}

// The feud tray follows the running or the last feud, and only while feuds are on; with them off
// the tray keeps the state it has, and regaining focus shows it again for a feud.
TEST_F(FactionHomeScreen, TheFeudTrayFollowsTheFeudsOnlyWhileFeudsAreOn) {
    Member("me", "Recruit");
    FactionFeudManager& feuds = FactionFeudManager::Instance();
    // The feuds and the gate table sit in shared managers that outlive the test, so they are
    // emptied again on the way out, also after a failed ASSERT.
    struct Restore {
        ~Restore() {
            FactionFeudManager::Instance().curFactionFeud.reset();
            FactionFeudManager::Instance().prevFactionFeud.reset();
            TableRows::Reload(FeatureGateDataManager::Instance(), "[]");
        }
    } restore;
    // Two separate records, compared by pointer below, so that the running feud and the last one
    // cannot be taken for each other.
    const auto running = std::make_shared<FactionFeudData>();
    const auto last = std::make_shared<FactionFeudData>();
    FactionHomeController* home = Push();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->feudTray);
    // With feuds on, each case starts the tray in the opposite of its expected state, so leaving
    // it untouched fails. With feuds off, the start and the expected state are equal, one case
    // hidden and one shown, so touching it fails.
    const struct {
        const char* name;
        bool gate;
        std::shared_ptr<FactionFeudData> current, previous;
        bool shownBefore, shown;
    } cases[] = {
        {"feuds off: a hidden tray stays hidden", false, running, nullptr, false, false},
        {"feuds off: a shown tray stays shown", false, nullptr, nullptr, true, true},
        {"feuds on, no feud", true, nullptr, nullptr, true, false},
        {"feuds on, a running feud", true, running, nullptr, false, true},
        {"feuds on, only the last feud", true, nullptr, last, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableRows::Reload(FeatureGateDataManager::Instance(),
                          c.gate ? R"([{"id": "gate_faction_wars", "a": true}])" : "[]");
        feuds.curFactionFeud = c.current;
        feuds.prevFactionFeud = c.previous;
        // Cleared so that whatever the screen holds afterwards was taken by this OnFocus() and not
        // by an earlier round.
        home->currentFeud.reset();
        home->prevFeud.reset();
        home->feudTray->SetActive(c.shownBefore);
        home->OnFocus();
        EXPECT_EQ(home->feudTray->activeSelf(), c.shown);
        // In the first case the manager has a running feud while the gate is off, and the screen
        // must still hold none. The gate therefore decides about taking the feud, not just about
        // showing the tray.
        EXPECT_EQ(home->currentFeud, c.gate ? c.current : nullptr);
        EXPECT_EQ(home->prevFeud, c.gate ? c.previous : nullptr);
    }
}

// The store button asks for a screen the faction does not have: nothing opens.
TEST_F(FactionHomeScreen, TheStoreButtonOpensNothing) {
    Member("me", "Recruit");
    FactionHomeController* home = Push();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(Engine::Testing::TapButton("Store"));
    Settle();
    // The journey line shows that the tap was heard. Without it, an unchanged top screen could
    // also mean a button that does nothing.
    EXPECT_EQ(JourneyWith("faction store"), std::vector<std::string>{"faction store"});
    EXPECT_EQ(manager->TopScreen(), home);
}

} // namespace

TEST_F(FactionHomeScreen, LeavingOrARemovalReturnsToTheFactionEntryOnceTheInputIsFree) {
    // Leaving opens the entry as soon as the input is free; a removal opens it after the player
    // has answered the popup, so its count goes from 0 to 1 between the two columns. Without a
    // faction home set up, neither opens anything.
    const struct {
        bool kicked;
        bool homeSetUp;
        int opensBeforeTap; // while the input is locked, then free
        int opens;
    } cases[] = {{false, true, 1, 1}, {true, true, 0, 1}, {false, false, 0, 0}, {true, false, 0, 0}};
    for (const auto& c : cases) {
        int opened = 0;
        // Both hooks hold references to this round's locals, so they are set anew in each round
        // and cleared after the loop, before anything could call them with those locals gone.
        Manager().factionHomeSetUp = [&] { return c.homeSetUp; };
        Manager().openFactionMenu = [&] { ++opened; };
        // The lock is taken before the transition is asked for; three frames with it held must
        // pass without the menu opening.
        InputLock::Scope lock;
        Manager().ProcessKickedOutMenuTransition(c.kicked);
        Frames(3);
        EXPECT_EQ(opened, 0) << c.kicked << c.homeSetUp << ": the input is held";
        lock.Release();
        Frames(3);
        EXPECT_EQ(opened, c.opensBeforeTap) << c.kicked << c.homeSetUp;
        if (c.kicked && c.homeSetUp) {
            auto shown = popups->currentPopupData();
            ASSERT_TRUE(shown) << "the removal is told first";
            EXPECT_EQ(shown->Title, OrvCore::OrvLocalization::Get("!!ALLIANCE_KICK_TITLE"));
            EXPECT_TRUE(Engine::Testing::TapButton("!!BUTTON_OK"));
        }
        Frames(3);
        EXPECT_EQ(opened, c.opens) << c.kicked << c.homeSetUp;
    }
    Manager().factionHomeSetUp = nullptr;
    Manager().openFactionMenu = nullptr;
}
