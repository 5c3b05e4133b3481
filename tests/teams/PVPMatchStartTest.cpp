// A PVP match's start and cancel on the client: a refused start shows the popup its code calls for
// in English and takes the rank XP snapshot again, a refused opponent offer shows the unavailable
// message only for -1, a cancel leaves the match channel and keeps its result, and the developer's
// fixed-opponents request sends nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/rewards/QFBattleReward.h"
#include "characters/model/QFOpponentData.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/PubSub.h"
#include "engine/platform/TextAssets.h"
#include "events/pvp/PVPHubController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPlayerData.h"
#include "social/PubNubManager.h"
#include "teams/MatchMessages.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"

namespace {

// The bus with the player, the popups and the sample data set's English sheets.
class PVPMatchStart : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        savedFolder = Engine::TextAssets::Folder();
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
        Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
        Engine::DeviceLanguage::SetOverride("English", "en");
        ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
        popups = PopupLayouts::BuildSimplePopup();
        savedReward = OrvCore::KQMultiplayer::lastPVPBattleReward;
        PVPHubController::Instance().RequestedOpponents.clear();
    }
    void TearDown() override {
        OrvCore::KQMultiplayer::lastPVPBattleReward = savedReward;
        PVPHubController::Instance().RequestedOpponents.clear();
        Language::Reset();
        LocalizationDataManager::Instance().Unload();
        Engine::DeviceLanguage::ClearOverride();
        Engine::TextAssets::SetFolder(savedFolder);
        Economy::TearDown();
    }
    // Every popup raised so far, the one on show first.
    std::vector<OrvCore::PopupHandle> Raised() const {
        std::vector<OrvCore::PopupHandle> raised;
        if (popups->currentPopupData()) {
            raised.push_back(popups->currentPopupData());
        }
        for (const auto priority : {OrvCore::PopupPriority::Normal, OrvCore::PopupPriority::ServerError}) {
            const auto& waiting = popups->Waiting(priority);
            raised.insert(raised.end(), waiting.begin(), waiting.end());
        }
        return raised;
    }

    OrvCore::SimplePopupController* popups = nullptr;
    std::string savedFolder;
    std::shared_ptr<QFBattleReward> savedReward;
};

TEST_F(PVPMatchStart, EachRefusalCodeShowsItsTitleAndBodyInEnglish) {
    const struct {
        int code;
        const char* title;
        const char* body;
    } cases[] = {
        {-2010, "Opponent unavailable", "This opponent cannot be raced right now. Pick another one."},
        {-2020, "Opponent unavailable", "This opponent is shielded and cannot be raced right now."},
        {-2055, "Opponent shielded", "This opponent is shielded and cannot be raced right now."},
        {-2056, "Opponent unavailable", "Someone has already taken revenge on this opponent."},
        {-6006, "Team full", "This feud team has no free place."},
    };
    for (const auto& c : cases) {
        OrvCore::MatchMessages::ProcessPVPMatchStartError(c.code, nullptr);
        const auto raised = Raised();
        ASSERT_FALSE(raised.empty()) << c.code;
        EXPECT_EQ(raised.back()->Title, c.title) << c.code;
        EXPECT_EQ(raised.back()->Body, c.body) << c.code;
        EXPECT_EQ(raised.back()->ButtonText, "OK") << c.code;
    }
    // Any other code: the general title with the code's own text.
    OrvCore::MatchMessages::ProcessPVPMatchStartError(-2000, nullptr);
    const auto raised = Raised();
    EXPECT_EQ(raised.back()->Title, "Server error");
    EXPECT_EQ(raised.back()->Body, OrvCore::KQMultiplayer::TranslateErrorCode(-2000));
    EXPECT_FALSE(raised.back()->Body.starts_with("!!")) << raised.back()->Body;
}

// A refused start retakes the rank XP snapshot (the match never ran) and says why; an accepted
// one changes nothing.
TEST_F(PVPMatchStart, ARefusedStartRetakesTheRankXPSnapshotAndShowsItsPopup) {
    QFPlayerData& player = *holder->SaveData.PlayerData;
    player.RankXP = 640;
    player.PreMatchRankXP = 100;
    Dispatch(R"([[2007, 0]])");
    EXPECT_EQ(player.PreMatchRankXP, 100);
    EXPECT_TRUE(Raised().empty());
    Dispatch(R"([[2007, -2055]])");
    EXPECT_EQ(player.PreMatchRankXP, 640);
    const auto raised = Raised();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised.back()->Title, "Opponent shielded");
}

// Only "player not found" has a message of its own; other refusals of the offer are the bus's.
TEST_F(PVPMatchStart, ARefusedOfferShowsTheUnavailableMessageOnlyForMinusOne) {
    Dispatch(R"([[2005, -2000]])");
    EXPECT_TRUE(Raised().empty());
    Dispatch(R"([[2005, -1]])");
    const auto raised = Raised();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised.back()->Title, "Opponent unavailable");
    EXPECT_EQ(raised.back()->Body, "This opponent cannot be raced right now. Pick another one.");
}

TEST_F(PVPMatchStart, ACancelLeavesTheMatchChannelAndKeepsItsResult) {
    holder->SaveData.PlayerData->ID = "p1";
    auto* client = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
    client->InitPubNub(std::make_unique<Engine::PubSub::LocalService>());
    OrvCore::KQMultiplayer::lastPVPBattleReward.reset();
    OrvCore::MatchMessages::MatchChannelSubscribe();
    Dispatch(R"([[2008, -2000]])");
    EXPECT_TRUE(client->IsSubscribed("pvpmatch_p1")) << "a refused cancel leaves the match as it was";
    EXPECT_FALSE(OrvCore::KQMultiplayer::lastPVPBattleReward);
    Dispatch(R"([[2008, 0, {"win_streak": 2, "fame": 40, "fame_delta": 5, "elo": 1012, "elo_delta": -12,
        "opponent_elo": 990, "opponent_elo_delta": 12, "xp": 0, "win": false}]])");
    EXPECT_FALSE(client->IsSubscribed("pvpmatch_p1"));
    ASSERT_TRUE(OrvCore::KQMultiplayer::lastPVPBattleReward);
    EXPECT_EQ(OrvCore::KQMultiplayer::lastPVPBattleReward->rankpointdelta, -12);
    EXPECT_EQ(OrvCore::KQMultiplayer::lastPVPBattleReward->famepointdelta, 5);
}

// The developer's fixed set of opponents has no server call: its operation sends nothing and
// answers nothing, and a reply of that type leaves the offered opponents alone.
TEST_F(PVPMatchStart, TheDevelopersOpponentRequestDoesNothing) {
    Session session;
    int answers = 0;
    auto op = Multiplayer::Multiplayer::DebugRequestOpponents(
        session, {"p1", "p2"}, [&](bool, const Engine::Json::Object*) { ++answers; });
    ASSERT_TRUE(op);
    EXPECT_EQ(dynamic_cast<OrvCore::RJServerOpPostJson*>(op.get()), nullptr) << "nothing to post";
    op->Execute();
    EXPECT_EQ(answers, 0);
    PVPHubController::Instance().RequestedOpponents.push_back(std::make_shared<QFOpponentData>());
    Dispatch(R"([[5010, 0, {"opponents": []}]])");
    EXPECT_EQ(PVPHubController::Instance().RequestedOpponents.size(), 1u);
}

} // namespace
