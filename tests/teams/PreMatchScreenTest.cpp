// The pre-match screen: what it opens with, auto-fill (by power, the required slots first, a team
// the required step filled counting as filled), the prepared slots of a quest, the consumables, the
// start (one for two quick taps, none for an empty or unfit team), the heal popup's layouts, and
// that no two visible labels of either overlap.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/scripts/ConsumableDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/racing/RaceScreensTesting.h"
#include "session/player/QFPlayerData.h"
#include "support/TableRows.h"
#include "teams/PreMatchUtils.h"
#include "teams/healing/CharacterHealModalController.h"
#include "teams/prematch/PreMatchController.h"
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/pvp/QFOpponentData.h"
#include "support/TestDevserver.h"
#include "ui/input/InputLock.h"

namespace {

// Quests of one, three and six racers (the last cannot be shown), each against one opponent.
CampaignTesting::TableTexts PreMatchCampaign() {
    CampaignTesting::TableTexts t = RaceScreensTest::Campaign();
    t.quests[0] = R"([
        {"QuestID": "QS", "a0": "LG", "a1": "!!QS_NAME", "o": 1, "opc": 1, "b": ["LO_A"], "a2": "Single"},
        {"QuestID": "Q3P", "a0": "LG", "a1": "!!Q3P_NAME", "o": 2, "opc": 1, "b": ["LO_A"], "a2": "3"},
        {"QuestID": "QBIG", "a0": "LG", "a1": "!!QBIG_NAME", "o": 3, "opc": 1, "b": ["LO_A"], "a2": "6"}])";
    return t;
}

class PreMatchScreen : public RaceScreensTest::RaceScreens {
protected:
    void SetUp() override {
        RaceScreens::SetUp();
        PreMatchController::RegisterTemplate();
        TableRows::Reload(CharacterDataManager::Instance(), R"([
          {"ID": "R1", "a0": "1", "e8": "G1", "b0": "10", "b1": "30"},
          {"ID": "R2", "a0": "1", "e8": "G2", "b0": "10", "b1": "30"},
          {"ID": "R3", "a0": "1", "e8": "G3", "b0": "10", "b1": "30"}])");
    }
    std::shared_ptr<CharacterItem> OwnRow(const std::string& id, int talent) {
        auto c = CharacterItem::Create();
        c->Populate(id, 1);
        c->UniqueId = "u_" + id;
        c->Talent = talent;
        resources().Characters.push_back(c);
        return c;
    }
    PreMatchController* Open(const std::string& questId) {
        for (auto& slot : holder->StateData.PlayerCharacters) {
            slot = nullptr;
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(PreMatchController::kGameModeKey, MatchMode::PVE);
        info->Add(PreMatchController::kQuestDataKey, Quest(questId));
        manager->QueuePush(PreMatchController::kShortName, info);
        Settle();
        return manager->GetScreen<PreMatchController>();
    }
    std::vector<std::string> SlotIds(const PreMatchController& screen) const {
        std::vector<std::string> ids;
        for (const auto& c : screen.PlayerSlots()) {
            ids.push_back(c ? c->ID : "-");
        }
        return ids;
    }

    CampaignTesting::Tables prematchTables{PreMatchCampaign()};
};

TEST_F(PreMatchScreen, ItOpensWithTheQuestsTeamSizeAndOpponentsAndRefusesATeamItCannotShow) {
    OwnRow("R1", 5);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->playerTeamSize, 3);
    EXPECT_EQ(screen->opponents.size(), 1u);
    EXPECT_EQ(SlotIds(*screen), (std::vector<std::string>{"R1", "-", "-"})) << "the current racer takes slot 0";
    EXPECT_EQ(JourneyWith("prematch open"),
              std::vector<std::string>{"prematch open mode=pve quest=Q3P slots=1/3 opponents=1"});
    manager->QueuePop();
    Settle();

    screen = Open("QBIG");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->battleButton->IsInteractable()) << "six racers cannot be shown";
    screen->OnClickStartBattle();
    EXPECT_FALSE(screen->mMatchStart);
}

TEST_F(PreMatchScreen, AutoFillPlacesTheStrongestAndCountsTheRequiredStepsPlacements) {
    struct Case {
        const char* name;
        const char* quest;
        std::optional<std::string> requirement; // slot 0's
        std::vector<std::string> slots;
        const char* line;
    };
    const Case cases[] = {
        {"free slots take the strongest first", "Q3P", std::nullopt, {"R2", "R3", "R1"}, "prematch autofill ok"},
        {"a one-slot team filled by its requirement", "QS", std::string("R1"), {"R1"}, "prematch autofill ok"},
        {"nobody meets the only requirement", "QS", std::string("G9"), {"-"}, "prematch autofill fail"},
    };
    OwnRow("R1", 5);
    OwnRow("R2", 9);
    OwnRow("R3", 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quest(c.quest)->SetQuestRequirements(c.requirement ? std::vector<std::optional<std::string>>{c.requirement}
                                                           : std::vector<std::optional<std::string>>{});
        PreMatchController* screen = Open(c.quest);
        ASSERT_NE(screen, nullptr);
        journey.clear();
        screen->OnClickAutoFill();
        EXPECT_EQ(SlotIds(*screen), c.slots);
        EXPECT_EQ(JourneyWith("prematch autofill"), std::vector<std::string>{c.line});
        manager->QueuePop();
        Settle();
    }
}

TEST_F(PreMatchScreen, ThePreparedSlotsHoldEachOwnedCharacterOnce) {
    auto r1 = OwnRow("R1", 5);
    auto r2 = OwnRow("R2", 9);
    // A stale copy of R1's group in another slot, and a character of a group no longer owned.
    auto stale = CharacterItem::Create();
    stale->Populate(std::string("R1"), 1);
    auto gone = CharacterItem::Create();
    gone->Populate(std::string("R3"), 1);
    holder->StateData.PlayerCharacters = {r1, stale, gone, r2, nullptr};
    const auto prepared = PreMatchUtils::GetWrestlerListForPrep(Quest("Q3P"));
    ASSERT_EQ(prepared.size(), 3u + 1u);
    EXPECT_EQ(prepared[0], r1);
    EXPECT_EQ(prepared[1], nullptr) << "the second of one group leaves";
    EXPECT_EQ(prepared[2], nullptr) << "a group the player does not own leaves";
    EXPECT_EQ(holder->StateData.PlayerCharacters[3], r2);
}

TEST_F(PreMatchScreen, TwoQuickStartTapsMakeOneStartWithTheChosenConsumable) {
    OwnRow("R1", 5);
    std::vector<RaceEntryRequest> entered;
    std::vector<InputLock::Scope> held;
    RaceEntry::Install([&](RaceEntryRequest request, InputLock::Scope lock) {
        entered.push_back(request);
        held.push_back(std::move(lock));
    });
    TableRows::Reload(ConsumableDataManager::Instance(), R"([{"ID": "Cons_1", "CurrencyID": "SoftCurrency"}])");
    SetBalances({{"SoftCurrency", 2}});
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    screen->OnClickConsumableSlot(0);
    screen->OnClickConsumable("Cons_1");
    EXPECT_EQ(JourneyWith("prematch consumables"), std::vector<std::string>{"prematch consumables Cons_1"});

    ASSERT_TRUE(Engine::Testing::TapButton("Fight"));
    ASSERT_TRUE(Engine::Testing::TapButton("Fight"));
    Settle();
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(JourneyWith("prematch start").size(), 1u);
    ASSERT_EQ(entered[0].racers.size(), 2u) << "the player's racer and the opponent";
    EXPECT_EQ(entered[0].racers[0]->ID, "R1");
    EXPECT_EQ(holder->SaveData.PlayerData->SelectedConsumableIDs.front(), std::optional<std::string>("Cons_1"));
}

TEST_F(PreMatchScreen, AnEmptyTeamDoesNotStart) {
    PreMatchController* screen = Open("QS");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->battleButton->IsInteractable());
    screen->OnClickStartBattle();
    EXPECT_FALSE(screen->mMatchStart);
    EXPECT_TRUE(JourneyWith("prematch start").empty());
}

TEST_F(PreMatchScreen, NoTwoVisibleLabelsOverlapOnTheScreenOrTheHealPopup) {
    OwnRow("R1", 5);
    PreMatchController* screen = Open("Q3P");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Overlaps(VisibleLabels(screen->gameObject())), std::vector<std::string>{});
    screen->SelectCharacterTile(1);
    EXPECT_EQ(Overlaps(VisibleLabels(screen->gameObject())), std::vector<std::string>{}) << "with the roster open";

    using Modal = CharacterHealModalController;
    for (const Modal::ModalType type :
         {Modal::ModalType::REGULAR, Modal::ModalType::KO_WARNING, Modal::ModalType::HEALTH_WARNING}) {
        Modal::OpenHealModal(screen->FilledSlots(), false, nullptr, type, [] {}, true);
        Settle();
        auto* popup = manager->GetScreen<Modal>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Overlaps(VisibleLabels(popup->gameObject())), std::vector<std::string>{}) << int(type);
        const bool warning = type == Modal::ModalType::HEALTH_WARNING;
        EXPECT_EQ(popup->goRoot->activeSelf(), warning);
        EXPECT_EQ(popup->cancelRoot->activeSelf(), !warning);
        popup->OnTapCancel();
        Settle();
    }
}

TEST(PreMatchRequirements, AClassLogoNamesItsClassByColourAndTrainerNeedsReadAsText) {
    const struct {
        const char* logo;
        GemType gem;
    } classes[] = {{"UI/Icons/ClassRed", GemType::Red},     {"UI/Icons/ClassGreen", GemType::Green},
                   {"UI/Icons/ClassBlue", GemType::Blue},   {"ClassPurple", GemType::Purple},
                   {"ClassBlack", GemType::Black},          {"ClassYellow", GemType::Yellow},
                   {"UI/Wrestlers/Rook", GemType::None},    {"ClassOrange", GemType::None}};
    for (const auto& c : classes) {
        EXPECT_EQ(PreMatchUtils::RequirementClass(c.logo), c.gem) << c.logo;
    }
    EXPECT_EQ(PreMatchUtils::GetRequirementText(""), "");
    EXPECT_EQ(PreMatchUtils::GetRequirementText("Trainer:0"), "");
    EXPECT_EQ(PreMatchUtils::GetRequirementText("Nothing_Known"), "");
    EXPECT_NE(PreMatchUtils::GetRequirementText("Trainer:2").find('2'), std::string::npos);
}

// The PVP revenge road against an in-process devserver that refuses this session, which never
// logged in: the defence is sent, then the match start; its refusal frees the start button, and
// the next tap starts again.
class PreMatchPvp : public PreMatchScreen {
protected:
    void SetUp() override {
        PreMatchScreen::SetUp();
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Init(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
        Engine::GameObject::Create("Sessions", root->transform())->AddComponent<SessionManager>()->session =
            std::make_unique<Session>();
    }
    void TearDown() override {
        if (SessionManager::HasInstance() && SessionManager::Instance()) {
            HXServer::Forget(SessionManager::Instance()->session.get());
        }
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        PreMatchScreen::TearDown();
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Testing::TestDevserver server;
    OrvCore::KQMultiplayer* bus = nullptr;
};

TEST_F(PreMatchPvp, ARefusedMatchStartLeavesTheStartUsable) {
    OwnRow("R1", 5);
    holder->SaveData.PlayerData->MultiplayerPlayerName = "Ann";
    auto opponent = std::make_shared<QFOpponentData>();
    opponent->ID = "rival-1";
    QFOpponentCharacterData record;
    record.ID = "R2";
    opponent->characterData.push_back(record);
    holder->StateData.PVPOpponent = opponent;
    std::vector<RaceEntryRequest> entered;
    RaceEntry::Install([&](RaceEntryRequest request, InputLock::Scope) { entered.push_back(request); });

    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(PreMatchController::kGameModeKey, MatchMode::PVP);
    info->Add(PreMatchController::kPVPSubModeKey, PreMatchController::PVPSubMode::Revenge);
    manager->QueuePush(PreMatchController::kShortName, info);
    Settle();
    PreMatchController* screen = manager->GetScreen<PreMatchController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(JourneyWith("prematch open"),
              std::vector<std::string>{"prematch open mode=pvp-revenge quest=none slots=1/5 opponents=1"});

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        screen->OnClickStartBattle();
        EXPECT_TRUE(screen->mMatchStart);
        screen->OnClickStartBattle(); // a second tap while the first runs
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return !screen->mMatchStart; }));
        EXPECT_EQ(JourneyWith("prematch start refused").size(), std::size_t(attempt + 1));
        EXPECT_TRUE(screen->battleButton->IsInteractable());
    }
    EXPECT_EQ(JourneyWith("prematch start").size(), 2u + 2u) << "one start a tap pair, each refused";
    EXPECT_TRUE(entered.empty()) << "no race without the server's match start";
    EXPECT_EQ(holder->SaveData.MultiplayerData.GetOffensiveTeam().size(), 1u);

    // Without a multiplayer name nothing is sent and the start is free at once.
    holder->SaveData.PlayerData->MultiplayerPlayerName.clear();
    screen->OnClickStartBattle();
    EXPECT_FALSE(screen->mMatchStart);
}

} // namespace
