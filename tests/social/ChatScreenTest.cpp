// The chat window over a global channel fed by the in-process broker: own and other lines, the
// block list's masking, the send path's refusals and cap, and a window that stops listening when
// it goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "session/PlayerInfoScript.h"
#include "social/ChatChannel.h"
#include "social/ChatScreen.h"
#include "social/ProfanityFilterDataManager.h"
#include "social/PubNubManager.h"
#include "support/TableRows.h"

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
        root = Engine::Instantiate(Engine::Resources::Load(ChatStackController::kTemplatePath));
        root->SetActive(true);
        chat = root->GetComponentInChildren<QLUIChatController>(true);
        world.Step();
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
        Engine::Transform* rows = chat->RowRoot->transform();
        for (int i = 0; i < rows->childCount(); ++i) {
            Engine::GameObject* row = rows->GetChild(i)->gameObject();
            auto* item = row->GetComponent<QLUIChatEntryItem>();
            if (!row->activeSelf() || !item) {
                continue;
            }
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
    // Characters outside the basic plane (emoji) cannot be typed.
    EXPECT_EQ(QLUIChatController::ValidateChar("", 0, U'a'), U'a');
    EXPECT_EQ(QLUIChatController::ValidateChar("", 0, U'\u00e9'), U'\u00e9');
    EXPECT_EQ(QLUIChatController::ValidateChar("", 0, U'\U0001F600'), U'\0');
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

TEST(PlayerContextualMenu, AnEmptyOrAllZeroFactionIdIsNoFaction) {
    EXPECT_FALSE(PlayerContextualMenu::IAllianceIdValid(""));
    EXPECT_FALSE(PlayerContextualMenu::IAllianceIdValid(PlayerContextualMenu::defaultGuid));
    EXPECT_TRUE(PlayerContextualMenu::IAllianceIdValid("5b0d7c1e-0000-4000-8000-000000000001"));
}

} // namespace
