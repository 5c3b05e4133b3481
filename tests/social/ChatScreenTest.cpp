// The chat window over a global channel fed by the in-process broker: own and other lines, the
// block list's masking, the send path's refusals and cap, and a window that stops listening when
// it goes.
#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/PopupsTitled.h"
#include "game/ServerHooks.h"
#include "navigation/BottomMenuController.h"
#include "server/HXSettings.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/BlockedUsers.h"
#include "social/ChatChannel.h"
#include "social/ChatScreen.h"
#include "social/ProfanityFilterDataManager.h"
#include "social/PubNubManager.h"
#include "support/FakeAnalyticsHost.h"
#include "support/Serving.h"
#include "support/TableRows.h"
#include "support/TestDevserver.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIScreen.h"

namespace {

constexpr const char* kRoom = "ChatGlobal_en1";

class ChatScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
        holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        Player().PlayerDataLoaded = true;
        client = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
        auto service = std::make_unique<Engine::PubSub::LocalService>();
        local = service.get();
        client->InitPubNub(std::move(service));
        channels = Engine::GameObject::Create("Chat")->AddComponent<ChatChannelManager>();
        Global()->Subscribe(kRoom);
        world.Step();
        ChatStackController::RegisterTemplate();
        Open();
        world.Step();
    }
    // A new window (in place of the one open); it starts with the next step.
    void Open() {
        if (root) {
            Engine::Object::Destroy(root);
            world.Step();
        }
        root = Engine::Instantiate(Engine::Resources::Load(ChatStackController::kTemplatePath));
        root->SetActive(true);
        chat = root->GetComponentInChildren<QLUIChatController>(true);
    }
    void TearDown() override {
        ChatEntryInfo::localPlayerId = nullptr;
        ProfanityFilterDataManager::Instance().Unload();
    }
    QFPlayerData& Player() { return *holder->SaveData.PlayerData; }
    ChatChannel* Global() { return channels->GetChannel(ChatChannelType::GLOBAL); }
    void Say(const std::string& udid, const std::string& text, long long ms) {
        local->Publish(kRoom, R"({"UDID":")" + udid + R"(","UserName":")" + udid + R"(","Message":")" + text +
                                  R"(","TimestampSubmissionMS":)" + std::to_string(ms) + "}");
        world.Step();
    }
    // The texts the rows show, oldest first.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (QLUIChatEntryItem* item : chat->ShownRows()) {
            out.push_back(item->playerType ? "own:" + item->PlayerChatText->text()
                                           : "other:" + item->OtherChatText->text());
        }
        return out;
    }
    std::vector<std::string> Sent() {
        world.StepSeconds(1.0f);
        std::vector<std::string> out;
        for (const auto& s : local->Published()) {
            auto record = Engine::Json::TryParse(s.message.text);
            if (record && record->is_object() && record->as_object().at("UDID").as_string() == "me") {
                out.push_back(std::string(record->as_object().at("Message").as_string()));
            }
        }
        return out;
    }

    Engine::Testing::World world;
    PlayerInfoScript* holder = nullptr;
    PubNubManager* client = nullptr;
    Engine::PubSub::LocalService* local = nullptr;
    ChatChannelManager* channels = nullptr;
    Engine::GameObject* root = nullptr;
    QLUIChatController* chat = nullptr;
};

TEST_F(ChatScreenTest, RowsFollowTheChannelAndTheBlockList) {
    ASSERT_NE(chat, nullptr);
    const std::string blocked = OrvCore::OrvLocalization::Get("!!MESSAGE_BLOCKED");
    Say("bob", "hi all", 1000);
    Say("me", "hello bob", 2000);
    world.Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"other:hi all", "own:hello bob"}));

    Player().BlockUser("bob", "Bob");
    world.Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"other:" + blocked, "own:hello bob"}));
    // A blocked sender's new line is not shown at all.
    Say("bob", "still here", 3000);
    world.Step();
    EXPECT_EQ(Shown().size(), 2u);

    Player().UnblockUser("bob");
    world.Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"other:hi all", "own:hello bob", "other:still here"}));
}

TEST_F(ChatScreenTest, SendingMasksTrimsCapsAndRefusesBlankLines) {
    TableRows::Reload(ProfanityFilterDataManager::Instance(), R"([{"Index": "P1", "BadWord": "badword"}])");
    struct Case {
        const char* what;
        std::string typed;
        std::vector<std::string> sent;
        std::string left; // in the field afterwards
    };
    const std::vector<Case> cases = {
        {"blanks only", "   ", {}, "   "},
        {"the placeholder", QLUIChatController::kPlaceholder, {}, QLUIChatController::kPlaceholder},
        {"a line with a listed word", "  hello badword friend ", {"hello ******* friend"}, ""},
        {"an overlong line is cut", std::string(250, 'z'),
         {std::string(QLUIChatController::kMaxLineLength, 'z')}, ""},
    };
    std::size_t before = 0;
    for (const Case& c : cases) {
        chat->ChatInput->SetText(c.typed);
        chat->SubmitGlobalChatEntry();
        const auto sent = Sent();
        EXPECT_EQ(std::vector<std::string>(sent.begin() + std::ptrdiff_t(before), sent.end()), c.sent) << c.what;
        before = sent.size();
        EXPECT_EQ(chat->ChatInput->text(), c.left) << c.what;
    }
    // With no room joined the typed line stays in the field and goes once there is a room.
    Global()->Unsubscribe();
    world.Step();
    chat->ChatInput->SetText("  hello there ");
    chat->SubmitGlobalChatEntry();
    EXPECT_EQ(Sent().size(), before);
    EXPECT_EQ(chat->ChatInput->text(), "  hello there ");
    Global()->Subscribe(kRoom);
    world.Step();
    chat->SubmitGlobalChatEntry();
    EXPECT_EQ(Sent().back(), "hello there");
    EXPECT_EQ(chat->ChatInput->text(), "");
    // Characters outside the basic plane (emoji) cannot be typed.
    EXPECT_EQ(QLUIChatController::ValidateChar("", 0, U'a'), U'a');
    EXPECT_EQ(QLUIChatController::ValidateChar("", 0, U'\u00e9'), U'\u00e9');
    EXPECT_EQ(QLUIChatController::ValidateChar("", 0, U'\U0001F600'), U'\0');
}

// A sent line is reported as a chat message to the room it went to, the room named without its
// "Chat" prefix, its length counted in characters.
TEST_F(ChatScreenTest, ASentLineIsReportedToItsRoom) {
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    chat->ChatInput->SetText("caf\u00e9 time");
    chat->SubmitGlobalChatEntry();
    std::vector<OrvCore::AnalyticsKeySet> reports;
    for (const auto& tracked : analytics->TrackedEvents()) {
        if (tracked.name == "sys.chat") {
            reports.push_back(tracked.parameters);
        }
    }
    ASSERT_EQ(reports.size(), 1u);
    const OrvCore::AnalyticsKeySet& keys = reports.front();
    for (const char* room : {"recipient_id", "room_id", "room_name"}) {
        EXPECT_EQ(keys.TextOf(room), std::optional<std::string>("Global_en1")) << room;
    }
    EXPECT_EQ(keys.TextOf("message"), std::optional<std::string>("caf\u00e9 time"));
    EXPECT_EQ(keys.at("message_length"), OrvCore::AnalyticsValue(9));
}

TEST_F(ChatScreenTest, TheListFollowsNewLinesOnlyAtItsEndAndJumpsOnFixedSteps) {
    for (int i = 0; i < 20; ++i) {
        Say("bob", "line " + std::to_string(i), 1000 + i);
    }
    world.Step();
    Engine::ListView* list = chat->List.Get();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->ScrollSize(), 0.0f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize());
    EXPECT_EQ(Shown().back(), "other:line 19");
    // A reader of older lines stays where they are when another player speaks.
    list->SetScrollPosition(0);
    Say("bob", "line 20", 2000);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.0f);
    // Their own line takes them to the end.
    Say("me", "mine", 3000);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize());
    // The animated jumps lock input until they arrive.
    chat->JumpUp();
    EXPECT_TRUE(InputLock::IsLocked());
    EXPECT_TRUE(world.StepUntil([&] { return !chat->ScrollerController->autoScrolling(); }, 200));
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.0f);
    EXPECT_FALSE(InputLock::IsLocked());
    chat->JumpBack();
    EXPECT_TRUE(world.StepUntil([&] { return !chat->ScrollerController->autoScrolling(); }, 200));
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize());
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(ChatScreenTest, APullPastTheTopPagesOlderLinesInAndKeepsTheSeenRowsInPlace) {
    Global()->Unsubscribe();
    world.Step();
    for (int i = 0; i < 30; ++i) {
        local->Publish(kRoom, R"({"UDID":"bob","UserName":"bob","Message":"old )" + std::to_string(i) +
                                  R"(","TimestampSubmissionMS":)" + std::to_string(1000 + i) + "}");
    }
    world.Step();
    Global()->Subscribe(kRoom);
    world.Step();
    chat->ShowGlobalChat();
    world.Step(6);
    const int first = Global()->initialMessageCount();
    ASSERT_EQ(int(chat->mScrollerData.size()), first);
    EXPECT_EQ(chat->mScrollerData.back()->Message, "old 29");
    Engine::ListView* list = chat->List.Get();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize());

    // The row at the top of the view before the pull is still there after it.
    list->SetScrollPosition(0);
    const ChatEntryInfo* top = chat->mScrollerData.front().get();
    chat->ScrollerController->OnScrolled(-10);
    EXPECT_TRUE(chat->ScrollerController->loadingMore());
    world.Step(6);
    EXPECT_FALSE(chat->ScrollerController->loadingMore());
    ASSERT_EQ(int(chat->mScrollerData.size()), first + Global()->loadMoreMessageCount());
    EXPECT_EQ(chat->mScrollerData.front()->Message,
              "old " + std::to_string(30 - first - Global()->loadMoreMessageCount()));
    int topIndex = 0;
    while (chat->mScrollerData[std::size_t(topIndex)].get() != top) {
        ++topIndex;
    }
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->GetScrollPositionForDataIndex(topIndex + 1));
}

// The watchdog resets the connection while an older page is on its way: the reconnect cancels the
// request, so the page must be given up, or the list would stay locked and the room would think
// a page is still loading.
TEST_F(ChatScreenTest, AResetWhileAPageLoadsGivesTheListItsScrollingBackAndTheNextPullPages) {
    Global()->Unsubscribe();
    world.Step();
    for (int i = 0; i < 30; ++i) {
        local->Publish(kRoom, R"({"UDID":"bob","UserName":"bob","Message":"old )" + std::to_string(i) +
                                  R"(","TimestampSubmissionMS":)" + std::to_string(1000 + i) + "}");
    }
    world.Step();
    Global()->Subscribe(kRoom);
    world.Step();
    chat->ShowGlobalChat();
    world.Step(6);
    const int first = Global()->initialMessageCount();
    ASSERT_EQ(int(chat->mScrollerData.size()), first);
    Engine::ListView* list = chat->List.Get();
    Engine::ScrollRect* scroll = list->scrollRect();

    local->HoldHistoryAnswers(true);
    list->SetScrollPosition(0);
    chat->ScrollerController->OnScrolled(-10);
    ASSERT_TRUE(chat->ScrollerController->loadingMore());
    world.Step(2);
    ASSERT_FALSE(scroll->enabled()) << "the list is locked while the page loads";
    local->DropTimeAnswers(1);
    world.StepSeconds(float(PubNubManager::kWatchdogSeconds) * 2 + 0.5f);
    ASSERT_EQ(local->Reconnects(), 1);
    EXPECT_FALSE(chat->ScrollerController->loadingMore());
    EXPECT_TRUE(scroll->enabled());
    EXPECT_FALSE(Global()->isLoadingMore);
    EXPECT_EQ(int(chat->mScrollerData.size()), first);

    local->HoldHistoryAnswers(false);
    world.Step(6);
    // The player drags within the list, then past its top again.
    chat->ScrollerController->OnScrolled(0);
    chat->ScrollerController->OnScrolled(-10);
    EXPECT_TRUE(chat->ScrollerController->loadingMore());
    world.Step(6);
    EXPECT_FALSE(chat->ScrollerController->loadingMore());
    EXPECT_EQ(int(chat->mScrollerData.size()), first + Global()->loadMoreMessageCount());
    EXPECT_EQ(chat->mScrollerData.back()->Message, "old 29");
}

// The first page of a room's history is still on its way when the player closes the chat: the
// answer lands after the window and its list have gone, and must find nothing of them.
TEST_F(ChatScreenTest, ClosingTheChatWhileAPageLoadsDropsTheAnswerAndTheNextWindowShowsThePage) {
    Global()->Unsubscribe();
    world.Step();
    for (int i = 0; i < 30; ++i) {
        local->Publish(kRoom, R"({"UDID":"bob","UserName":"bob","Message":"old )" + std::to_string(i) +
                                  R"(","TimestampSubmissionMS":)" + std::to_string(1000 + i) + "}");
    }
    world.Step();
    Global()->Subscribe(kRoom);
    world.Step();
    const int locks = InputLock::lockInputCount();
    chat->ShowGlobalChat();
    ASSERT_TRUE(chat->ScrollerController->loadingMore()) << "the page is asked for and not in yet";
    Engine::Object::Destroy(root);
    root = nullptr;
    world.Step(6);
    EXPECT_EQ(int(Global()->chatEntries.size()), Global()->initialMessageCount());
    EXPECT_EQ(InputLock::lockInputCount(), locks);
    Open();
    world.Step();
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(chat->ScrollerController->loadingMore());
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "other:old 29");
}

// The push shows the room before the window's own start: a line that lands in between is drawn
// once the window starts, not only with the next line, and told after the room is, as later
// lines are.
TEST_F(ChatScreenTest, ALineThatLandsBeforeTheWindowStartsIsShownOnceItStarts) {
    std::vector<std::string> told;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.starts_with("chat ")) {
            told.push_back(line);
        }
    });
    Open();
    ASSERT_NE(chat, nullptr);
    chat->ShowGlobalChat();
    ASSERT_TRUE(Global()->MessageHandler(
        R"({"UDID":"bob","UserName":"bob","Message":"early","TimestampSubmissionMS":1000})", 0));
    EXPECT_EQ(chat->mScrollerData.size(), 1u);
    world.Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"other:early"}));
    Say("bob", "later", 2000);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"other:early", "other:later"}));
    const std::string room = kRoom;
    EXPECT_EQ(told, (std::vector<std::string>{"chat subscribed " + room, "chat line " + room + " bob early",
                                              "chat line " + room + " bob later"}));
    Engine::Journey::lineLogged().Unsubscribe(token);
}

TEST_F(ChatScreenTest, AWindowThatGoesStopsListening) {
    Say("bob", "hi", 1000);
    EXPECT_EQ(QLUIChatController::Instance(), chat);
    Engine::Object::Destroy(root);
    world.Step();
    EXPECT_EQ(QLUIChatController::Instance(), nullptr);
    // The channel and the block list carry on without it.
    Say("bob", "after", 2000);
    Player().BlockUser("bob", "Bob");
    Global()->Clear();
    world.Step();
    EXPECT_TRUE(Global()->chatEntries.empty());
}

// A sent line names the sender's faction, by name and id, when the player has a named one.
TEST_F(ChatScreenTest, ASentLineNamesThePlayersFaction) {
    struct Restore {
        // A null faction would outlive the test; later tests write through the pointer.
        ~Restore() { AllianceManager::Instance().Reset(); }
    } restore;
    const struct {
        const char* what;
        std::string factionName; // "" for no faction
        std::string id, name;    // sent
    } cases[] = {
        {"no faction", "", "", ""},
        {"a named faction", "Iron Wolves", "f-7", "Iron Wolves"},
    };
    std::size_t before = 0;
    for (const auto& c : cases) {
        AllianceManager::Instance().PlayerAlliance = nullptr;
        if (!c.factionName.empty()) {
            auto faction = std::make_shared<AllianceData>();
            faction->ID = "f-7";
            faction->Name = c.factionName;
            AllianceManager::Instance().PlayerAlliance = faction;
        }
        chat->ChatInput->SetText("hi");
        chat->SubmitGlobalChatEntry();
        world.StepSeconds(1.0f);
        const auto& published = local->Published();
        ASSERT_EQ(published.size(), before + 1) << c.what;
        before = published.size();
        auto record = Engine::Json::TryParse(published.back().message.text);
        ASSERT_TRUE(record && record->is_object()) << c.what;
        const auto& o = record->as_object();
        EXPECT_EQ(o.at("AllianceId").as_string(), c.id) << c.what;
        EXPECT_EQ(o.at("TargetAlliance").as_string(), c.name) << c.what;
        EXPECT_EQ(o.at("Type").as_string(), "Chat") << c.what;
    }
}

// A tap on a row: nothing for the player's own line or while the player is banned from chat;
// otherwise the sender's menu by the finger, with Block (or Unblock) and Report.
TEST_F(ChatScreenTest, ARowTapOpensTheSendersMenuByTheFingerWithBlockOrUnblockAndReport) {
    Say("bob", "hi", 1000);
    Say("me", "mine", 2000);
    Say("cat", "meow", 3000);
    Player().BlockUser("cat", "Cat");
    world.Step();
    struct Opened {
        Engine::Vector3 at;
        std::vector<std::pair<std::string, OrvCore::ButtonColor>> buttons;
    };
    std::optional<Opened> opened;
    PlayerContextualMenu::getPlayerData = [](const std::string&, PlayerContextualMenu::Done done) { done(); };
    PlayerContextualMenu::showContextAt = [&](Engine::Vector3 at,
                                              const std::vector<OrvCore::NewButtonContext>& b) {
        opened.emplace(Opened{at, {}});
        for (const auto& button : b) {
            opened->buttons.emplace_back(button.Title, button.BtnColor);
        }
    };
    struct Restore {
        QFPlayerData& player;
        ~Restore() {
            PlayerContextualMenu::getPlayerData = nullptr;
            PlayerContextualMenu::showContextAt = nullptr;
            player.UserBanned = false;
        }
    } restore{Player()};
    // A finger near the middle: the menu opens under it, not at the screen's edge.
    const float fingerX = float(Engine::Screen::width()) / 2 + 40;
    Engine::Input::SetMousePosition({fingerX, 700});
    world.Step();
    using C = OrvCore::ButtonColor;
    const std::string block = OrvCore::OrvLocalization::Get("!!BLOCK"),
                      unblock = OrvCore::OrvLocalization::Get("!!UNBLOCK"),
                      report = OrvCore::OrvLocalization::Get("!!REPORT");
    const struct {
        const char* what;
        std::string sender;
        bool banned;
        std::optional<std::vector<std::pair<std::string, C>>> buttons; // none: nothing opens
    } cases[] = {
        {"another player", "bob", false, {{{block, C::Red}, {report, C::Red}}}},
        {"a blocked player", "cat", false, {{{unblock, C::Green}, {report, C::Red}}}},
        {"the player's own line", "me", false, std::nullopt},
        {"while banned from chat", "bob", true, std::nullopt},
    };
    for (const auto& c : cases) {
        Player().UserBanned = c.banned;
        Player().UserBanStatus = BanType::ChatOnly;
        opened.reset();
        QLUIChatEntryItem* row = nullptr;
        for (QLUIChatEntryItem* item : chat->ShownRows()) {
            row = item->savedEntry->UDID == c.sender ? item : row;
        }
        ASSERT_NE(row, nullptr) << c.what;
        row->OnClicked();
        ASSERT_EQ(opened.has_value(), c.buttons.has_value()) << c.what;
        if (opened) {
            EXPECT_EQ(opened->buttons, *c.buttons) << c.what;
            EXPECT_EQ(opened->at, Engine::Vector3(fingerX, 700, row->transform()->position().z)) << c.what;
        }
    }
}

// Report: one report goes to the game server naming the line, its sender and room, and the
// reporter; the sender is blocked at once, the input held for half a second, then the report popup
// names the sender.
TEST_F(ChatScreenTest, ReportingALineBlocksItsSenderAndShowsThePopupAfterHalfASecond) {
    struct Reports {
        Reports() {
            http.Post("/kq_multiplayer/report_chat/", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                forms.push_back(req.params);
                res.set_content(R"({"success": true})", "application/json");
            });
            port = http.bind_to_any_port("127.0.0.1");
            serving = std::make_unique<Testing::ServerThread<httplib::Server>>(http);
        }
        httplib::Server http;
        std::unique_ptr<Testing::ServerThread<httplib::Server>> serving;
        int port = 0;
        std::mutex mutex;
        std::vector<httplib::Params> forms;
    } server;
    struct RestoreServer {
        std::string url = OrvCore::HXSettings::SERVER_URL;
        ~RestoreServer() {
            Engine::Http::Shutdown();
            OrvCore::HXSettings::SERVER_URL = url;
        }
    } restoreServer;
    OrvCore::HXSettings::SERVER_URL = "http://127.0.0.1:" + std::to_string(server.port) + "/";
    OrvCore::InstallServerHooks();
    auto* sessions = Engine::GameObject::Create("sessions")->AddComponent<SessionManager>();
    sessions->session = std::make_unique<Session>();
    sessions->session->PlayerID = "me";
    Player().MultiplayerPlayerName = "Reporter";
    PopupLayouts::BuildSimplePopup();
    Say("bob", "rude words", 1000);
    std::vector<OrvCore::NewButtonContext> menu;
    PlayerContextualMenu::getPlayerData = [](const std::string&, PlayerContextualMenu::Done done) { done(); };
    PlayerContextualMenu::showContextAt = [&](Engine::Vector3,
                                              const std::vector<OrvCore::NewButtonContext>& b) { menu = b; };
    struct Restore {
        ~Restore() {
            PlayerContextualMenu::getPlayerData = nullptr;
            PlayerContextualMenu::showContextAt = nullptr;
        }
    } restore;
    ASSERT_EQ(chat->ShownRows().size(), 1u);
    chat->ShownRows().front()->OnClicked();
    ASSERT_EQ(menu.size(), 2u);
    const int locks = InputLock::lockInputCount();
    menu[1].OnClickCallback();
    EXPECT_TRUE(Player().IsUserBlocked("bob"));
    EXPECT_EQ(InputLock::lockInputCount(), locks + 1);
    const std::string title = OrvCore::OrvLocalization::Get("!!USER_BLOCK_ONREPORT_TITLE");
    world.StepSeconds(0.3f);
    EXPECT_EQ(FactionTest::PopupsTitled(title), 0) << "not before half a second";
    world.StepSeconds(0.4f);
    EXPECT_EQ(InputLock::lockInputCount(), locks);
    ASSERT_EQ(FactionTest::PopupsTitled(title), 1);
    const auto shown = OrvCore::SimplePopupController::Instance()->currentPopupData();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Body,
              ChatActions::FillName(OrvCore::OrvLocalization::Get("!!USER_BLOCK_ONREPORT_MESSAGE"), "bob"));
    ASSERT_TRUE(Testing::StepUntilServed(world, [] { return Engine::Http::PendingCount() == 0; }));
    std::lock_guard lock(server.mutex);
    ASSERT_EQ(server.forms.size(), 1u) << "one report per tap";
    const auto field = [&](const char* name) {
        const auto at = server.forms[0].find(name);
        return at == server.forms[0].end() ? std::string("<none>") : at->second;
    };
    const struct {
        const char* name;
        std::string value;
    } fields[] = {
        {"chatter_uuid", "bob"},      {"chatter_username", "bob"},     {"chatroom", kRoom},
        {"timestamp", "1000"},        {"chat_content", "rude words"}, {"reporter_username", "Reporter"},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(field(f.name), f.value) << f.name;
    }
}

// The push shows the global chat, and so zeroes its badge, for the tab Global, and for the tab
// Alliance when the player has a named faction; without a tab, or factionless, it changes nothing.
TEST_F(ChatScreenTest, ThePushShowsTheGlobalChatForItsTabAndZeroesTheBadge) {
    struct Restore {
        // A null faction would outlive the test; later tests write through the pointer.
        ~Restore() { AllianceManager::Instance().Reset(); }
    } restore;
    auto* shell = root->GetComponent<ChatStackController>();
    ASSERT_NE(shell, nullptr);
    using Tab = BottomMenuController::ChatTab;
    const struct {
        const char* what;
        std::optional<Tab> tab;
        bool inFaction;
        bool shown;
    } cases[] = {
        {"tab Global", Tab::Global, false, true},
        {"tab Alliance in a named faction", Tab::Alliance, true, true},
        {"tab Alliance without a faction", Tab::Alliance, false, false},
        {"no tab", std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        AllianceManager::Instance().PlayerAlliance = nullptr;
        if (c.inFaction) {
            auto faction = std::make_shared<AllianceData>();
            faction->ID = "f-7";
            faction->Name = "Iron Wolves";
            AllianceManager::Instance().PlayerAlliance = faction;
        }
        StackCountManager::Instance().Set(StackCountType::stack_GlobalChat, 3);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set(ChatStackController::kHideBottomOnClose, false);
        if (c.tab) {
            info->Set(ChatStackController::kTab, *c.tab);
        }
        shell->StartRoutine(shell->PushRoutine(info));
        world.Step(2);
        EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::stack_GlobalChat), c.shown ? 0 : 3)
            << c.what;
        if (c.tab) {
            EXPECT_EQ(shell->mTab, *c.tab) << c.what;
        }
    }
    // Whatever the tab, the window shows the global list; the faction tab is hidden and its
    // button cannot be pressed.
    EXPECT_TRUE(chat->GlobalScrollObject->activeSelf());
    EXPECT_FALSE(chat->FactionTab_RootNode->activeSelf());
    ASSERT_TRUE(chat->FactionTab_Btn);
    EXPECT_FALSE(chat->FactionTab_Btn->interactable());
}

// "Yes" on the blocked list's prompt shows the sender's lines again and leaves a reader of older
// lines where they are, as any unblock does.
TEST_F(ChatScreenTest, UnblockingFromTheBlockedListLeavesAReaderOfOlderLinesWhereTheyAre) {
    PopupLayouts::BuildSimplePopup();
    for (int i = 0; i < 20; ++i) {
        Say("ann", "line " + std::to_string(i), 1000 + i);
    }
    Player().BlockUser("bob", "Bob");
    Say("bob", "from bob", 5000);
    world.Step();
    Engine::ListView* list = chat->List.Get();
    ASSERT_GT(list->ScrollSize(), 0.0f);
    list->SetScrollPosition(0);
    auto* row = Engine::GameObject::Create("BlockedRow")->AddComponent<QLUIBlockedUserItem>();
    row->Set("bob", "Bob");
    row->OnClicked();
    const auto prompt = OrvCore::SimplePopupController::Instance()->currentPopupData();
    ASSERT_TRUE(prompt && prompt->PositiveCallback);
    prompt->PositiveCallback();
    world.Step();
    EXPECT_FALSE(Player().IsUserBlocked("bob"));
    ASSERT_FALSE(chat->mScrollerData.empty());
    EXPECT_EQ(chat->mScrollerData.back()->Message, "from bob");
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.0f);
}

// The window is made at every open, but the faction help count is asked once per front-end
// visit: once for each bottom menu.
TEST_F(ChatScreenTest, TheHelpCountIsAskedOncePerVisitNotAtEveryOpen) {
    int asked = 0;
    QLUIChatController::requestHelpCount = [&] { ++asked; };
    struct Restore {
        ~Restore() { QLUIChatController::requestHelpCount = nullptr; }
    } restore;
    const int before = asked; // the fixture's window has opened with no bottom menu
    Open();
    world.Step();
    EXPECT_EQ(asked, before + 1) << "with no bottom menu each window asks";
    Engine::GameObject* visit = Engine::GameObject::Create("BottomMenu");
    visit->AddComponent<BottomMenuController>();
    world.Step();
    for (int open = 0; open < 3; ++open) {
        Open();
        world.Step();
    }
    EXPECT_EQ(asked, before + 2) << "one visit asks once";
    Engine::Object::Destroy(visit);
    world.Step();
    Open();
    world.Step();
    EXPECT_EQ(asked, before + 3) << "with no bottom menu again, the window asks again";
    Engine::GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
    world.Step();
    Open();
    world.Step();
    EXPECT_EQ(asked, before + 4) << "a new visit asks again";
}

// Closing the chat with nothing of the main menu under it hides the bottom menu's buttons when
// they show, and marks the screen closing so that its pop does not play the outro again; showing
// the chat panel brings them back.
TEST_F(ChatScreenTest, ClosingHidesTheBottomButtonsWithNothingUnderItAndShowingBringsThemBack) {
    auto* bottom = Engine::GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
    world.Step();
    auto* shell = root->GetComponent<ChatStackController>();
    ASSERT_NE(shell, nullptr);
    using Status = BottomMenuController::BottomMenuStatus;
    for (const Status before : {Status::Show, Status::HideAll}) {
        bottom->mStatus = before;
        shell->mIsClosing = false;
        shell->closeScreenActive = shell->screenClosed = false;
        shell->CloseScreen();
        EXPECT_EQ(bottom->CheckMenuStatus(), before == Status::Show ? Status::Hide : before) << int(before);
        EXPECT_TRUE(shell->mIsClosing);
    }
    // Shown again, the chat panel brings the bottom menu's buttons back and shows the global chat.
    StackCountManager::Instance().Set(StackCountType::stack_GlobalChat, 2);
    shell->PostPush();
    EXPECT_EQ(bottom->CheckMenuStatus(), Status::Show);
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::stack_GlobalChat), 0);
}

TEST(PlayerContextualMenu, AnEmptyOrAllZeroFactionIdIsNoFaction) {
    EXPECT_FALSE(PlayerContextualMenu::IAllianceIdValid(""));
    EXPECT_FALSE(PlayerContextualMenu::IAllianceIdValid(PlayerContextualMenu::defaultGuid));
    EXPECT_TRUE(PlayerContextualMenu::IAllianceIdValid("5b0d7c1e-0000-4000-8000-000000000001"));
}

// The menu fetches what its cache lacks (a faction first when one is named), then shows what it has.
TEST(PlayerContextualMenu, FetchesWhatTheCacheLacksThenShowsWhatItHas) {
    Engine::Testing::World world;
    ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
    const std::string view = OrvCore::OrvLocalization::Get("!!BUTTON_VIEW");
    const std::string faction = OrvCore::OrvLocalization::Get("!!BUTTON_ALLIANCE");
    const std::string guild = "5b0d7c1e-0000-4000-8000-000000000001";
    auto member = [](const std::string& id, std::optional<std::string> allianceId) {
        auto m = std::make_shared<AllianceUserData>("", id, 1, 0, 0, 0, 0);
        m->AllianceID = std::move(allianceId);
        AllianceManager::Instance().AddAllianceUserData(m);
    };
    auto cacheFaction = [](const std::string& id) {
        auto f = std::make_shared<AllianceData>();
        f->ID = id;
        AllianceManager::Instance().OtherAlliances.push_back(f);
    };
    struct Case {
        const char* what;
        std::string user, alliance;
        std::function<void()> before;
        bool factionFetchAddsMember;
        std::vector<std::string> fetches;
        std::vector<std::string> shown; // empty: nothing opens
    };
    const std::string block = "Block";
    // Other tests in the program leave members in the shared cache (the player "me" among them).
    for (const char* id : {"me", "u1", "u2", "u3", "u4"}) {
        AllianceManager::Instance().RemoveAllianceUserData(id);
    }
    const std::vector<Case> cases = {
        {"an all-zero faction is none: the profile only",
         "u1",
         PlayerContextualMenu::defaultGuid,
         [] {},
         false,
         {"player u1"},
         {view, block}},
        {"the player's own id is never fetched", "me", guild, [] {}, false, {}, {block}},
        {"all cached",
         "u2",
         guild,
         [&] {
             member("u2", guild);
             cacheFaction(guild);
         },
         false,
         {},
         {view, faction, block}},
        {"the faction's members bring the player",
         "u3",
         guild,
         [] {},
         true,
         {"alliance " + guild},
         {view, faction, block}},
        {"another cached faction: the faction, then the profile",
         "u4",
         guild,
         [&] { member("u4", "elsewhere"); },
         false,
         {"alliance " + guild, "player u4"},
         {view, block}},
        {"no player: only the extra buttons", "", guild, [] {}, false, {}, {block}},
    };
    for (const Case& c : cases) {
        AllianceManager::Instance().OtherAlliances.clear();
        c.before();
        std::vector<std::string> fetches;
        std::optional<std::vector<std::string>> shown;
        PlayerContextualMenu::getPlayerData = [&](const std::string& id, PlayerContextualMenu::Done done) {
            fetches.push_back("player " + id);
            member(id, std::nullopt);
            done();
        };
        PlayerContextualMenu::getAlliance = [&](const std::string& id, PlayerContextualMenu::Done done) {
            fetches.push_back("alliance " + id);
            cacheFaction(id);
            if (c.factionFetchAddsMember) {
                member(c.user, id);
            }
            done();
        };
        PlayerContextualMenu::showContext = [&](const std::vector<OrvCore::NewButtonContext>& buttons) {
            shown.emplace();
            for (const auto& b : buttons) {
                shown->push_back(b.Title);
            }
        };
        PlayerContextualMenu::Show(c.user, c.alliance, {{block, [] {}, OrvCore::ButtonColor::Red}});
        EXPECT_EQ(fetches, c.fetches) << c.what;
        ASSERT_TRUE(shown.has_value()) << c.what;
        EXPECT_EQ(*shown, c.shown) << c.what;
    }
    // No player and no extra buttons: nothing opens.
    bool opened = false;
    PlayerContextualMenu::showContext = [&](const std::vector<OrvCore::NewButtonContext>&) { opened = true; };
    PlayerContextualMenu::Show("", guild, {});
    EXPECT_FALSE(opened);
    PlayerContextualMenu::getPlayerData = nullptr;
    PlayerContextualMenu::getAlliance = nullptr;
    PlayerContextualMenu::showContext = nullptr;
    ChatEntryInfo::localPlayerId = nullptr;
}

// The menu opens by the finger: the first touch, else the mouse, through the main camera; x held
// within 4 of the middle, y as it is, the depth that of the tapped object moved by the offset's.
TEST(PlayerContextualMenu, OpensByTheFingerWithItsXHeldWithinFourUnitsOfTheCentre) {
    Engine::Testing::World world;
    Engine::GameObject* parent = Engine::GameObject::Create("Row");
    parent->transform()->SetPosition({100, 200, 7});
    // No main camera: the world is the overlay canvas in pixels, x held within 4 units of the
    // screen's centre, a unit a tenth of the screen's height.
    const int portraitW = Engine::Screen::width(), portraitH = Engine::Screen::height();
    struct RestoreResolution {
        int w, h;
        ~RestoreResolution() { Engine::Screen::SetResolution(w, h); }
    } restoreResolution{portraitW, portraitH};
    const struct {
        const char* what;
        int width, height;
        std::optional<Engine::Vector2> touch;
        Engine::Vector2 mouse;
        std::optional<Engine::Vector3> offset;
        Engine::Vector3 at;
    } cases[] = {
        // 2400 x 1080: a unit is 108 px, so x is held in [1200 - 432, 1200 + 432].
        {"wide: a touch at mid-screen", 2400, 1080, Engine::Vector2(1230, 640), {3, 9}, std::nullopt, {1230, 640, 7}},
        {"wide: a touch just inside the left end", 2400, 1080, Engine::Vector2(770, 300), {3, 9},
         Engine::Vector3(0, -0.5f, 0), {770, 300, 7}},
        {"wide: a touch far right", 2400, 1080, Engine::Vector2(2390, 300), {3, 9}, Engine::Vector3(0, -0.5f, 0),
         {1632, 300, 7}},
        {"wide: a touch far left", 2400, 1080, Engine::Vector2(2, 300), {1200, 9}, Engine::Vector3(1, 1, -2),
         {768, 300, 5}},
        {"wide: no touch, the mouse at mid-screen", 2400, 1080, std::nullopt, {1190, 50}, Engine::Vector3(0, 0, 3),
         {1190, 50, 10}},
        {"wide: no touch, the mouse at the left edge", 2400, 1080, std::nullopt, {0, 50}, std::nullopt, {768, 50, 7}},
        // 1080 x 1920: 4 units (768 px) reach past both edges, so the menu stays at the finger.
        {"tall: a touch far left", 1080, 1920, Engine::Vector2(3, 700), {500, 9}, std::nullopt, {3, 700, 7}},
        {"tall: a touch far right", 1080, 1920, Engine::Vector2(1075, 700), {500, 9}, std::nullopt, {1075, 700, 7}},
    };
    for (const auto& c : cases) {
        Engine::Screen::SetResolution(c.width, c.height);
        Engine::Input::SetMousePosition(c.mouse);
        if (c.touch) {
            Engine::Input::BeginTouch(1, *c.touch);
        }
        world.Step();
        EXPECT_EQ(PlayerContextualMenu::GetButtonPosition(parent, c.offset), c.at) << c.what;
        if (c.touch) {
            Engine::Input::EndTouch(1);
        }
        world.Step(2);
    }
    Engine::Screen::SetResolution(portraitW, portraitH);
    const float w = float(portraitW), h = float(portraitH);
    // Through the main camera: an orthographic view 20 units high centred on the origin.
    Engine::GameObject* eye = Engine::GameObject::Create("Eye");
    eye->tag = "MainCamera";
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;
    eye->transform()->SetPosition({0, 0, -10});
    ASSERT_EQ(Engine::Camera::main(), camera);
    Engine::Input::SetMousePosition({w / 2, h * 0.75f});
    world.Step();
    const Engine::Vector3 middle = PlayerContextualMenu::GetButtonPosition(parent, std::nullopt);
    EXPECT_NEAR(middle.x, 0, 1e-3f);
    EXPECT_NEAR(middle.y, 5, 1e-3f);
    EXPECT_EQ(middle.z, 7);
    Engine::Input::SetMousePosition({w, h / 2});
    world.Step();
    EXPECT_EQ(PlayerContextualMenu::GetButtonPosition(parent, std::nullopt).x, 4.0f)
        << "the screen's edge is beyond 4 units in this view";
}

// The rows the list shows lie inside its visible area: the lines the log lists are the lines a
// player sees, newest at the bottom.
TEST_F(ChatScreenTest, TheShownRowsLieInsideTheListsVisibleArea) {
    ASSERT_NE(chat, nullptr);
    Say("bob", "one", 1000);
    Say("bob", "two", 2000);
    Say("me", "three", 3000);
    world.Step();
    ASSERT_EQ(Shown().size(), 3u);
    Engine::RectTransform* view = chat->List->scrollRect()->viewRect();
    ASSERT_NE(view, nullptr);
    const auto box = view->GetWorldCorners();
    float lowest = 1e9f;
    for (QLUIChatEntryItem* item : chat->ShownRows()) {
        const auto row = dynamic_cast<Engine::RectTransform*>(item->gameObject()->transform())->GetWorldCorners();
        SCOPED_TRACE(item->OtherChatText->text() + item->PlayerChatText->text());
        EXPECT_GE(row[0].y, box[0].y - 0.5f);
        EXPECT_LE(row[1].y, box[1].y + 0.5f);
        EXPECT_GE(row[0].x, box[0].x - 0.5f);
        EXPECT_LE(row[2].x, box[2].x + 0.5f);
        EXPECT_LT(row[0].y, lowest) << "each newer row below the last";
        lowest = row[0].y;
    }
}

// On a phone the keyboard covers the chat's input line: the window slides up while the line is
// edited, just far enough that it clears the keyboard, and comes back when editing ends.
TEST_F(ChatScreenTest, TheWindowSlidesItsInputLineClearOfTheKeyboard) {
    ASSERT_NE(chat, nullptr);
    Engine::TouchScreenKeyboard::SetSupported(true);
    Engine::TouchScreenKeyboard::SetHeight(float(Engine::Screen::height()) * 0.6f); // over the input line
    struct Restore {
        ~Restore() { Engine::TouchScreenKeyboard::SetSupported(false); }
    } restore;
    auto* panel = dynamic_cast<Engine::RectTransform*>(chat->transform());
    auto* field = dynamic_cast<Engine::RectTransform*>(chat->ChatInput->transform());
    const Engine::Vector2 start = panel->anchoredPosition();
    auto lowerEdgeFromTop = [&] {
        const auto corners = field->GetWorldCorners();
        return float(Engine::Screen::height()) - corners[0].y;
    };
    const float keyboardTop = float(Engine::Screen::height()) * 0.4f;
    ASSERT_GT(lowerEdgeFromTop(), keyboardTop + 1) << "the line starts under the keyboard";
    chat->ChatInput->ActivateInputFieldNow();
    world.Step();
    world.Step();
    EXPECT_GT(panel->anchoredPosition().y, start.y);
    EXPECT_NEAR(lowerEdgeFromTop(), keyboardTop, 1.0f);
    chat->ChatInput->DeactivateInputField();
    world.Step();
    world.Step();
    EXPECT_EQ(panel->anchoredPosition().y, start.y);
}

TEST_F(ChatScreenTest, AHistoryOfFiveHundredLinesIsKeptWholeAndShowsItsNewestLinesInView) {
    ASSERT_NE(chat, nullptr);
    constexpr int kLines = 500;
    for (int i = 0; i < kLines; ++i) {
        Say("bob", "line " + std::to_string(i), 1000 + i);
    }
    world.Step();
    // Below the channel's cap every line stays, and the list holds a record for each.
    EXPECT_EQ(Global()->chatEntries.size(), std::size_t(kLines));
    Engine::ListView* list = chat->List.Get();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->dataSource(), nullptr);
    EXPECT_EQ(list->dataSource()->GetNumberOfCells(*list), kLines + 1) << "a record per line under the top padding";
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize()) << "the list stands at its newest end";
    const std::vector<std::string> shown = Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "other:line 499");
    EXPECT_LT(shown.size(), 60u) << "only the rows in view are made";
    EXPECT_LT(list->CreatedCellCount(), 80) << "rows are recycled, not made per line";
    const auto box = list->scrollRect()->viewRect()->GetWorldCorners();
    for (QLUIChatEntryItem* item : chat->ShownRows()) {
        const auto row = dynamic_cast<Engine::RectTransform*>(item->gameObject()->transform())->GetWorldCorners();
        SCOPED_TRACE(item->OtherChatText->text());
        // Shown rows touch the visible area (the ones at its edges may be cut by it).
        EXPECT_GT(row[1].y, box[0].y - 0.5f);
        EXPECT_LT(row[0].y, box[1].y + 0.5f);
    }
    // Back at the oldest line, the oldest rows are the ones shown.
    list->SetScrollPosition(0);
    world.Step();
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().front(), "other:line 0");
}

} // namespace
