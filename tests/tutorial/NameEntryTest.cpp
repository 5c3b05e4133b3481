#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/OrvLogger.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/ServerHooks.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "social/ProfanityFilterDataManager.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "ui/UiPartsTesting.h"
#include "ui/input/InputLock.h"
#include "ui/screens/ScreensFixture.h"

namespace {

using namespace ScreensTest;

class NameEntryTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        TutorialController::ResetForTests();
        TableRows::Reload(
            ProfanityFilterDataManager::Instance(),
            R"([{"Index": "P1", "BadWord": "badword"}, {"Index": "P2", "BadWord": "rude word"}])");
        Engine::GameObject::Create("TutorialController", root->transform())
            ->AddComponent<TutorialController>();
        player = Engine::GameObject::Create("Player", root->transform())->AddComponent<PlayerInfoScript>();
        Frames(2);
    }
    void TearDown() override {
        OrvDebug::RemoveCriticalMessageRecieved(criticalToken);
        TutorialController::ResetForTests();
        ProfanityFilterDataManager::Instance().Unload();
        ScreensFixture::TearDown();
    }
    std::string Title() const {
        auto data = popups->currentPopupData();
        return popups->GetPopupPriority() == OrvCore::PopupPriority::None || !data ? "" : data->Title;
    }
    std::string Body() const {
        auto data = popups->currentPopupData();
        return data ? data->Body : "";
    }
    void Open() {
        TutorialController::Func_ShowNameEntry(true, "", [this] { ++successes; });
        Frames(30);
    }
    // Types the name and presses the entry's OK. The field's own limit is lifted, as a pasted
    // text may pass it.
    void Submit(const std::string& name) {
        popups->InputField->SetCharacterLimit(0);
        popups->SetInputValue(name);
        ASSERT_TRUE(Engine::Testing::Tap(popups->YesButton->gameObject()));
        Frames(60);
    }
    static int ErrorSounds() {
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        return static_cast<int>(std::count(heard.begin(), heard.end(), OrvCore::OrvSoundPlayer::kErrorClip));
    }
    // How often each of the entry's answer buttons stands among the objects a tutorial lock lets through.
    int Allowed(const Engine::Ref<Engine::Button>& button) const {
        const Engine::Ref<Engine::GameObject> object(button->gameObject());
        const auto& allowed = TutorialController::ColliderRestrictionList;
        return static_cast<int>(std::count(allowed.begin(), allowed.end(), object));
    }
    PlayerInfoScript* player = nullptr;
    int successes = 0;
    std::vector<std::string> critical;
    std::uint64_t criticalToken = OrvDebug::AddCriticalMessageRecieved(
        [this](const std::string& condition, const std::string&, OrvDebug::CriticalLogType type) {
            if (type == OrvDebug::CriticalLogType::CriticalError) {
                critical.push_back(condition);
            }
        });
};

TEST_F(NameEntryTest, EachBadNameShowsItsNoticeAndItsOkReopensTheEntry) {
    struct Case {
        const char* name;
        const char* body;
    };
    const std::string tooLong = "!!ERR_TOO_LONG_NAME_BODY_START15!!ERR_TOO_LONG_NAME_BODY_END";
    for (const Case& c :
         {Case{"", "!!ERR_EMPTY_NAME_BODY"}, Case{"   ", "!!ERR_EMPTY_NAME_BODY"},
          Case{"abcdefghijklmnop", tooLong.c_str()}, Case{"Caf\xC3\xA9", "!!ERR_EMPTY_NAME_BODY"},
          Case{" BADWORDS ", "!!ERR_EMPTY_NAME_BODY"}, Case{"rudeword", "!!ERR_EMPTY_NAME_BODY"},
          // Profanity is tested before the length.
          Case{"myverylongbadword", "!!ERR_EMPTY_NAME_BODY"}}) {
        Open();
        ASSERT_EQ(Title(), "!!TYPE_YOUR_NAME") << c.name;
        OrvCore::OrvSoundPlayer::ResetCounts();
        critical.clear();
        Submit(c.name);
        EXPECT_EQ(Title(), "!!ERR_INVALID_NAME_TITLE") << c.name;
        EXPECT_EQ(Body(), c.body) << c.name;
        EXPECT_EQ(ErrorSounds(), 1) << c.name;
        EXPECT_EQ(critical, std::vector<std::string>{"!!ERR_INVALID_NAME_TITLE - " + std::string(c.body)})
            << c.name;
        ASSERT_TRUE(Engine::Testing::Tap(popups->OkButton->gameObject()));
        Frames(60);
        EXPECT_EQ(Title(), "!!TYPE_YOUR_NAME") << "the notice's OK reopens the entry: " << c.name;
        ASSERT_TRUE(Engine::Testing::Tap(popups->NoButton->gameObject()));
        Frames(60);
    }
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(player->SaveData.PlayerData->MultiplayerPlayerName.empty());
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // Fifteen characters is within the limit: the name goes on to the check, with no notice.
    Open();
    OrvCore::OrvSoundPlayer::ResetCounts();
    critical.clear();
    Submit("abcdefghijklmno");
    EXPECT_NE(Title(), "!!ERR_INVALID_NAME_TITLE");
    EXPECT_EQ(ErrorSounds(), 0);
    EXPECT_TRUE(critical.empty());
}

TEST_F(NameEntryTest, ServerRefusalsShowTheirNoticesAndASuggestionFillsTheEntry) {
    struct Case {
        int code;
        const char* alternate;
        const char* title;
        const char* body;
        bool asError; // the error sound and the critical log, as for the player's own bad name
    };
    for (const Case& c : {Case{-36, "", "!!NAME_TAKEN_TITLE", "!!NAME_TAKEN_MESSAGE", false},
                          Case{-44, "", "!!ERR_INVALID_NAME_TITLE", "!!ERR_EMPTY_NAME_BODY", true},
                          Case{-60, "Racer77", "!!NAME_TAKEN_TITLE", "!!NAME_TAKEN_MESSAGE_DEFER", false},
                          // A suggestion without a name is a taken name, not a name to offer.
                          Case{-60, "", "!!NAME_TAKEN_TITLE", "!!NAME_TAKEN_MESSAGE", false},
                          Case{-5, "", "!!ERR_INVALID_NAME_TITLE", "!!ERR_INVALID_NAME_BODY", false}}) {
        Open();
        Submit("Racer"); // no session here: nothing is sent, the entry has closed
        OrvCore::OrvSoundPlayer::ResetCounts();
        critical.clear();
        TutorialController::ProcessUniqueName(c.code, c.alternate);
        Frames(60);
        EXPECT_EQ(Title(), c.title) << c.code;
        EXPECT_EQ(Body(), c.body) << c.code;
        EXPECT_EQ(ErrorSounds(), c.asError ? 1 : 0) << c.code;
        EXPECT_EQ(critical.size(), c.asError ? 1u : 0u) << c.code;
        ASSERT_TRUE(Engine::Testing::Tap(popups->OkButton->gameObject()));
        Frames(60);
        ASSERT_EQ(Title(), "!!TYPE_YOUR_NAME") << c.code;
        EXPECT_EQ(popups->GetInputValue(), *c.alternate ? c.alternate : "") << c.code;
        ASSERT_TRUE(Engine::Testing::Tap(popups->NoButton->gameObject()));
        Frames(60);
    }
    EXPECT_EQ(successes, 0);
}

// The server's answer to the name check reaches the entry through the message bus, which knows
// the message from its start, whether or not this run has sent a name; without a tutorial
// controller the answer changes nothing.
TEST_F(NameEntryTest, TheNameCheckAnswerArrivesThroughTheBus) {
    OrvCore::InstallServerHooks(); // the bus's handlers, as the game installs them
    auto* bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    Open();
    Submit("Racer"); // no session here: nothing is sent
    ASSERT_TRUE(bus->UpdateMessagesHandler(R"([17, -60, "Racer77"])", 0.0));
    Frames(60);
    EXPECT_EQ(Title(), "!!NAME_TAKEN_TITLE");
    EXPECT_EQ(Body(), "!!NAME_TAKEN_MESSAGE_DEFER");
    ASSERT_TRUE(Engine::Testing::Tap(popups->OkButton->gameObject()));
    Frames(60);
    ASSERT_EQ(Title(), "!!TYPE_YOUR_NAME");
    EXPECT_EQ(popups->GetInputValue(), "Racer77");
    ASSERT_TRUE(Engine::Testing::Tap(popups->NoButton->gameObject()));
    Frames(60);

    Engine::Object::Destroy(TutorialController::Instance()->gameObject());
    Frames(2);
    ASSERT_FALSE(TutorialController::HasInstance());
    TutorialController::sentName = "Racer";
    ASSERT_TRUE(bus->UpdateMessagesHandler(R"([17, 0])", 0.0));
    Frames(10);
    EXPECT_NE(player->SaveData.PlayerData->Name, "Racer");
    EXPECT_EQ(successes, 0);
}

// The suggestion is the reply's first value after the code, read as text; a reply without one is
// a plain refusal of a taken name.
TEST_F(NameEntryTest, TheSuggestedNameIsTheRepliesFirstValueAsText) {
    OrvCore::InstallServerHooks();
    auto* bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    struct Case {
        const char* reply;
        const char* body;
        const char* reopenedWith;
    };
    for (const Case& c : {Case{R"([17, -60, "Racer77"])", "!!NAME_TAKEN_MESSAGE_DEFER", "Racer77"},
                          Case{R"([17, -60, 4521])", "!!NAME_TAKEN_MESSAGE_DEFER", "4521"},
                          Case{R"([17, -60])", "!!NAME_TAKEN_MESSAGE", ""}}) { // the default kept
        SCOPED_TRACE(c.reply);
        Open();
        Submit("Racer");
        ASSERT_TRUE(bus->UpdateMessagesHandler(c.reply, 0.0));
        Frames(60);
        EXPECT_EQ(Title(), "!!NAME_TAKEN_TITLE");
        EXPECT_EQ(Body(), c.body);
        ASSERT_TRUE(Engine::Testing::Tap(popups->OkButton->gameObject()));
        Frames(60);
        ASSERT_EQ(Title(), "!!TYPE_YOUR_NAME");
        EXPECT_EQ(popups->GetInputValue(), c.reopenedWith);
        ASSERT_TRUE(Engine::Testing::Tap(popups->NoButton->gameObject()));
        Frames(60);
    }
}

TEST_F(NameEntryTest, AnAcceptedNameIsTheOneSentAndTheActionRunsOnceInputIsFree) {
    Open();
    TutorialController::sentName = "Racer";
    popups->SetInputValue("Changed since");
    {
        InputLock::Scope held;
        TutorialController::ProcessUniqueName(0, "");
        Frames(10);
        EXPECT_EQ(successes, 0) << "waits for the input lock";
    }
    Frames(10);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(player->SaveData.PlayerData->MultiplayerPlayerName, "Racer");
    EXPECT_EQ(player->SaveData.PlayerData->Name, "Racer");
    EXPECT_TRUE(TutorialController::IsPlayerNameSet());
    TutorialController::ProcessUniqueName(0, "");
    Frames(10);
    EXPECT_EQ(successes, 1) << "the action runs once";
}

// The entry's answer buttons stand once among the objects a tutorial lock lets through, however
// often a refusal reopens it, and leave once the entry is over (cancelled or a name accepted).
TEST_F(NameEntryTest, TheEntrysButtonsAreLetThroughOnceWhileItIsOpen) {
    Open();
    for (int reopening = 0; reopening < 2; ++reopening) {
        Submit("");
        ASSERT_TRUE(Engine::Testing::Tap(popups->OkButton->gameObject()));
        Frames(60);
        ASSERT_EQ(Title(), "!!TYPE_YOUR_NAME");
    }
    EXPECT_EQ(Allowed(popups->YesButton), 1);
    EXPECT_EQ(Allowed(popups->OkButton), 1);
    ASSERT_TRUE(Engine::Testing::Tap(popups->NoButton->gameObject()));
    Frames(60);
    EXPECT_EQ(Allowed(popups->YesButton), 0) << "cancelled";
    EXPECT_EQ(Allowed(popups->OkButton), 0) << "cancelled";

    Open();
    EXPECT_EQ(Allowed(popups->YesButton), 1);
    TutorialController::sentName = "Racer";
    TutorialController::ProcessUniqueName(0, "");
    Frames(10);
    EXPECT_EQ(Allowed(popups->YesButton), 0) << "accepted";
    EXPECT_EQ(Allowed(popups->OkButton), 0) << "accepted";
}

// The player's name goes into a key that asks for it, in every place, once there is a name; a key
// whose text alone holds the placeholder keeps it. The trainer's name fills one text and is spent.
TEST_F(NameEntryTest, TextsTakeThePlayersNameAndThePendingTrainersName) {
    UiParts::Languages languages({{"!!GREETING", "Hi &lt;user_name&gt;"}});
    QFPlayerData& data = *player->SaveData.PlayerData;
    const std::string asking = "<user_name>, go <user_name>!";
    EXPECT_EQ(TutorialController::GetOrvLocalizationAndReplaceUserName(asking), asking) << "no name yet";
    data.MultiplayerPlayerName = "Racer";
    EXPECT_EQ(TutorialController::GetOrvLocalizationAndReplaceUserName(asking), "Racer, go Racer!");
    EXPECT_EQ(TutorialController::GetOrvLocalizationAndReplaceUserName("!!GREETING"), "Hi <user_name>");

    const std::string trainer = "<trainer_ss_name> and <trainer_ss_name>";
    TutorialController::mTrainerSSName = "Ada";
    EXPECT_EQ(TutorialController::GetOrvLocalizationAndReplaceUserName(trainer), "Ada and Ada");
    EXPECT_TRUE(TutorialController::mTrainerSSName.empty());
    EXPECT_EQ(TutorialController::GetOrvLocalizationAndReplaceUserName(trainer), trainer) << "spent";
}

} // namespace
