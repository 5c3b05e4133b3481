// The chat window of the front end's bottom menu: built once with the menu, shown and hidden by the
// chat screen's pushes, and kept current by the global room while it is hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "core/StackCountManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/PubSub.h"
#include "navigation/BottomMenuController.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "social/ChatEntryInfo.h"
#include "social/ChatScreen.h"
#include "social/PubNubManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using MenusTest::MenusFixture;

// SetUp subscribes the global channel to this room and Say publishes to it; the two must name the
// same room or a said line reaches no list.
constexpr const char* kRoom = "ChatGlobal_en1";

// Puts a LocalService under the chat client, so a test can speak as another player through Say and
// read back what the window sent through Published.
class ChatWindow : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
        Player().PlayerDataLoaded = true;
        Player().MultiplayerPlayerName = "Alder";
        client = Engine::GameObject::Create("PubNub", root->transform())->AddComponent<PubNubManager>();
        auto service = std::make_unique<Engine::PubSub::LocalService>();
        // The raw pointer is taken before the move hands ownership to the client. It is borrowed
        // and stays usable only while the client keeps the service.
        local = service.get();
        client->InitPubNub(std::move(service));
        channels = Engine::GameObject::Create("Chat", root->transform())->AddComponent<ChatChannelManager>();
        channels->GetChannel(ChatChannelType::GLOBAL)->Subscribe(kRoom);
        Frames(1);
        // The menu is built last, when the player's data, the client and the room subscription
        // already exist.
        BuildFrontEnd();
        ASSERT_TRUE(bottom);
        bottom->SetChatEntryShown(true);
    }
    void TearDown() override {
        // localPlayerId is static and would outlive the test, so it is cleared here before the
        // next test can be taken for player "me".
        ChatEntryInfo::localPlayerId = nullptr;
        MenusFixture::TearDown();
    }
    QFPlayerData& Player() { return *player->SaveData.PlayerData; }
    // The JSON is joined by hand without escaping, so udid and text must hold no quotes or
    // backslashes. Say("bob", "first", 1000) sends UDID and UserName "bob", Message "first" and
    // the bare number 1000; the frame afterwards lets the line arrive.
    void Say(const std::string& udid, const std::string& text, long long ms) {
        local->Publish(kRoom, R"({"UDID":")" + udid + R"(","UserName":")" + udid + R"(","Message":")" + text +
                                  R"(","TimestampSubmissionMS":)" + std::to_string(ms) + "}");
        Frames(1);
    }
    void Open() {
        bottom->ShowChatMenu();
        Settle();
        Frames(30); // the show tween ends
    }
    void Close() {
        auto* shell = manager->TryGetScreen<ChatStackController>();
        // A failed ASSERT leaves this helper but not the test that called it, which then goes on
        // with the chat still open.
        ASSERT_NE(shell, nullptr);
        shell->CloseScreen();
        Settle();
        Frames(30);
    }
    // Reads the list's data and not its drawn rows, so it also works while the window is hidden.
    static std::vector<std::string> Texts(const QLUIChatController& chat) {
        std::vector<std::string> out;
        for (const auto& entry : chat.mScrollerData) {
            out.push_back(entry->Message);
        }
        return out;
    }
    // The tweens of the chat root played since the mark, in order.
    static std::vector<std::string> ChatTweensSince(std::size_t mark) {
        // The history is shared by all tweens and keeps growing, so callers note its size first
        // and read from there; other tweens' names are skipped.
        const auto& history = UITweenController::PlayHistory();
        std::vector<std::string> out;
        for (std::size_t i = mark; i < history.size(); ++i) {
            if (history[i] == "ShowChat" || history[i] == "HideChat") {
                out.push_back(history[i]);
            }
        }
        return out;
    }

    PubNubManager* client = nullptr;
    Engine::PubSub::LocalService* local = nullptr;
    ChatChannelManager* channels = nullptr;
};

// Open, close and open again show one window, the bottom menu's, with its rows kept; a line that
// comes while the chat is closed is in the list when it shows again.
TEST_F(ChatWindow, TheBottomMenusWindowIsShownHiddenAndShownAgainWithItsRowsKeptCurrent) {
    ASSERT_TRUE(bottom->ChatRoot && bottom->ShowChatTween && bottom->HideChatTween);
    // The true argument includes inactive objects. The chat root is hidden at this point, so a
    // plain search would miss the window.
    QLUIChatController* window = bottom->ChatRoot->GetComponentInChildren<QLUIChatController>(true);
    ASSERT_NE(window, nullptr) << "built with the menu";
    EXPECT_FALSE(bottom->ChatRoot->activeSelf()) << "hidden until the chat opens";
    EXPECT_FALSE(QLUIChatController::IsChatOpen());
    Say("bob", "first", 1000);

    const std::size_t mark = UITweenController::PlayHistory().size();
    Open();
    auto* shell = manager->TryGetScreen<ChatStackController>();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->chat.Get(), window);
    EXPECT_EQ(shell->IntroTween.Get(), bottom->ShowChatTween.Get());
    EXPECT_EQ(shell->OutroTween.Get(), bottom->HideChatTween.Get());
    EXPECT_EQ(shell->hideFocusRoot.Get(), bottom->ChatRoot.Get());
    // Inactive children are searched as well, so a hidden second window under the shell would also
    // fail the test.
    EXPECT_EQ(shell->GetComponentInChildren<QLUIChatController>(true), nullptr)
        << "no window of the shell's own";
    EXPECT_TRUE(bottom->ChatRoot->activeInHierarchy());
    EXPECT_TRUE(QLUIChatController::IsChatOpen());
    EXPECT_EQ(QLUIChatController::Instance(), window);
    EXPECT_EQ(Texts(*window), (std::vector<std::string>{"first"}));

    Close();
    EXPECT_FALSE(bottom->ChatRoot->activeSelf());
    EXPECT_FALSE(QLUIChatController::IsChatOpen());
    EXPECT_EQ(ChatTweensSince(mark), (std::vector<std::string>{"ShowChat", "HideChat"}));
    Say("bob", "while closed", 2000);
    EXPECT_EQ(Texts(*window), (std::vector<std::string>{"first", "while closed"}))
        << "the hidden list follows";

    // The window has started already; showing it again still zeroes the global badge.
    StackCountManager::Instance().Set(StackCountType::stack_GlobalChat, 3);
    Open();
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::stack_GlobalChat), 0);
    shell = manager->TryGetScreen<ChatStackController>();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->chat.Get(), window) << "the same window";
    EXPECT_EQ(QLUIChatController::Instance(), window);
    // A second window made by reopening would be counted here even if it were hidden.
    EXPECT_EQ(bottom->ChatRoot->GetComponentsInChildren<QLUIChatController>(true).size(), 1u);
    EXPECT_TRUE(QLUIChatController::IsChatOpen());
    EXPECT_EQ(Texts(*window), (std::vector<std::string>{"first", "while closed"}));
    std::vector<std::string> shown;
    // Here the drawn rows are read, not the data behind them. Both lines come from "bob" while the
    // local player is "me", so their text is in OtherChatText.
    for (QLUIChatEntryItem* row : window->ShownRows()) {
        shown.push_back(row->OtherChatText->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "while closed"}));
    // The mark has not moved since before the first opening, so the list covers all three steps.
    EXPECT_EQ(ChatTweensSince(mark), (std::vector<std::string>{"ShowChat", "HideChat", "ShowChat"}));
}

// The window's own controls reach it and the shell over it: Send publishes the typed line, Blocked
// users opens the list over the chat, and the title bar's close button hides the window.
TEST_F(ChatWindow, TheWindowsButtonsSendOpenTheBlockedListAndClose) {
    Open();
    QLUIChatController* window = bottom->ChatRoot->GetComponentInChildren<QLUIChatController>(true);
    ASSERT_TRUE(window && window->ChatInput);
    // Paths are relative to the window. The click handlers are invoked directly, without a pointer
    // event, and a failed ASSERT leaves only this lambda.
    const auto press = [&](const std::string& path) {
        Engine::Transform* at = window->transform()->Find(path);
        ASSERT_NE(at, nullptr) << path;
        auto* button = at->gameObject()->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
    };
    window->ChatInput->SetText("hello all");
    press("Send");
    Frames(60);
    // Calling back() on an empty list is undefined, so the test must stop here if nothing was
    // sent.
    ASSERT_FALSE(local->Published().empty());
    // Searching for a substring keeps the check independent of whatever else the message text
    // carries.
    EXPECT_NE(local->Published().back().message.text.find("hello all"), std::string::npos);
    EXPECT_EQ(window->ChatInput->text(), "");

    press("BlockedUsers");
    Settle();
    Frames(5);
    EXPECT_EQ(Stack().front(), "frontEnd_blocked_user");
    EXPECT_TRUE(bottom->ChatRoot->activeInHierarchy()) << "the chat stays under the list";
    // The front of Stack() is the top screen, so this closes the blocked list and the chat becomes
    // the front again.
    manager->TopScreen()->CloseScreen();
    Settle();
    Frames(30);
    ASSERT_EQ(Stack().front(), ChatStackController::kShortName);

    press("TitleBar/Close");
    Settle();
    Frames(30);
    EXPECT_EQ(manager->TryGetScreen<ChatStackController>(), nullptr);
    EXPECT_FALSE(QLUIChatController::IsChatOpen());
}

} // namespace
