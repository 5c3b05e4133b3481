// The racing front-end screens in a test world: the screen stack (ScreensFixture), a small
// campaign of one main league, a player with owned characters and balances, and the screens'
// code-built templates.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "LabelRects.h"
#include "campaign/CampaignTesting.h"
#include "characters/CharacterItem.h"
#include "core/MainThread.h"
#include "core/analytics/OrvAdsProvider.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "store/ads/QFAdsManager.h"
#include "core/data/Language.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/RaceEntry.h"
#include "roster/racers/RacingCharacterItem.h"
#include "modes/racing/screens/PreRaceController.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "session/PlayerInfoScript.h"
#include "tutorial/TutorialController.h"
#include "ui/screens/ScreensFixture.h"

namespace RaceScreensTest {

// The advert network as a test drives it: every video is available and each show waits for the
// test to say how it ended.
class FakeAdProvider : public OrvCore::OrvAdsProvider {
public:
    std::vector<std::string> shows;
    void Initialize(const std::string&) override {}
    void LoadRewardedVideo() override {}
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(const std::string& placement) override { shows.push_back(placement); }
    void LoadOfferwall() override {}
    bool IsOfferwallAvailable() override { return false; }
    void ShowOfferwall(const std::string&) override {}
    void LoadInterstitial() override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void End(bool rewarded) {
        RaiseOnRewardedVideoShown();
        RaiseOnRewardedVideoFinished();
        if (rewarded) {
            RaiseOnRewardedVideoRewarded();
        }
        RaiseOnRewardedVideoClosed();
    }
    using OrvAdsProvider::RaiseOnRewardedVideoLoaded;
};


// One main league (its art "UI/Cups/Cup_LG"): Q1 (two racers; 5 coins and 3 gems asked the first time), Q2 (four racers,
// free), Q3 (free), Q4 (free, back to the main menu after the race).
inline CampaignTesting::TableTexts Campaign() {
    CampaignTesting::TableTexts t;
    t.leagues = R"([{"ID": "LG", "QuestLine": "Main", "Name": "!!LG_NAME", "LeagueArt": "Cup_LG"}])";
    t.loadouts[0] =
        R"([{"id": "LO_A", "c": "OppA"}, {"id": "LO_B", "c": "OppB"}, {"id": "LO_C", "c": "OppC"}])";
    t.quests[0] = R"([
        {"QuestID": "Q1", "a0": "LG", "a1": "!!Q1_NAME", "o": 1, "opc": 1, "b": ["LO_A"],
         "c10": "SoftCurrency:5,HardCurrency:3"},
        {"QuestID": "Q2", "a0": "LG", "a1": "!!Q2_NAME", "o": 2, "opc": 3, "b": ["LO_A", "LO_B", "LO_C"]},
        {"QuestID": "Q3", "a0": "LG", "a1": "!!Q3_NAME", "o": 3, "opc": 1, "b": ["LO_A"]},
        {"QuestID": "Q4", "a0": "LG", "a1": "!!Q4_NAME", "o": 4, "opc": 1, "b": ["LO_A"], "fm": 1}])";
    return t;
}

// The racing mode's row and character types, as its feature sets them, while the tables load.
struct RacingTypes {
    RacingTypes() {
        SportsQuestDataManager::Instance();
        CharacterItem::SetTypeToInstantiate<RacingCharacterItem>();
    }
    ~RacingTypes() { CharacterItem::ResetTypeToInstantiate(); }
    RacingTypes(const RacingTypes&) = delete;
    RacingTypes& operator=(const RacingTypes&) = delete;
};

class RaceScreens : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        savedTextFolder = Engine::TextAssets::Folder();
        Language::Reset();
        Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
        Engine::DeviceLanguage::SetOverride("English", "en");
        Language::SwitchLanguage(LanguageCode::EN);
        holder = Engine::GameObject::Create("Player", root->transform())->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        RaceScreenLayouts::RegisterTemplates();
        BattleGameZU::PendingBattle.reset();
        RaceEntry::Install(nullptr);
        TutorialController::sFTUEComplete = true;
    }
    void TearDown() override {
        GameSegmentationManager::Instance().AdvertPlacements.erase(QFAdsPlacementType::PreRace);
        GameSegmentationManager::Instance().AdvertPlacements.erase(QFAdsPlacementType::PostRace);
        RaceEntry::Install(nullptr);
        BattleGameZU::PendingBattle.reset();
        Language::Reset();
        Engine::DeviceLanguage::ClearOverride();
        Engine::TextAssets::SetFolder(savedTextFolder);
        ScreensFixture::TearDown();
    }

    QFResourceData& resources() { return holder->SaveData.ResourceData; }
    QFPVEProgressionData& progress() { return holder->SaveData.PVEProgressionData; }
    std::shared_ptr<CharacterItem> Own(const std::string& id) {
        auto character = CharacterItem::Create();
        character->ID = id;
        character->UniqueId = "u_" + id;
        resources().Characters.push_back(character);
        return character;
    }
    void SetBalances(std::unordered_map<std::string, int> balances) {
        resources().SetCurrencyInventory(std::move(balances));
    }
    static QuestData* Quest(const std::string& id) { return CampaignTesting::Tables::Quest(id); }

    PreRaceController* PushPreRace(const std::string& questId, MatchMode mode = MatchMode::PVE) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(PreRaceController::kGameModeKey, mode);
        if (!questId.empty()) {
            info->Add(PreRaceController::kQuestDataKey, Quest(questId));
        }
        manager->QueuePush(PreRaceController::kShortName, info);
        Settle();
        return manager->GetScreen<PreRaceController>();
    }

    // The label rectangles of a screen and their overlaps (LabelRects.h).
    static std::vector<std::pair<std::string, Engine::Rect>> VisibleLabels(const Engine::GameObject* top,
                                                                           bool fillEmpty = true) {
        return LabelRects::VisibleLabels(top, fillEmpty);
    }
    static std::vector<std::string>
    Overlaps(const std::vector<std::pair<std::string, Engine::Rect>>& labels) {
        return LabelRects::Overlaps(labels);
    }

    // The advert manager with a network whose video is loaded, under the fixture's root.
    FakeAdProvider* AddAdvertNetwork() {
        auto* host = Engine::GameObject::Create("Ads", root->transform());
        host->AddComponent<OrvCore::MainThread>();
        auto* network = host->AddComponent<FakeAdProvider>();
        QFAdsManager* ads = host->AddComponent<QFAdsManager>();
        world.Step();
        ads->Init();
        ads->LoadRewardedVideo();
        network->RaiseOnRewardedVideoLoaded();
        world.Step();
        // The player's segment offers the race screens' videos.
        GameSegmentationManager::Instance().AdvertPlacements[QFAdsPlacementType::PreRace] = {};
        GameSegmentationManager::Instance().AdvertPlacements[QFAdsPlacementType::PostRace] = {};
        return network;
    }

    RacingTypes racingTypes;
    CampaignTesting::Tables tables{Campaign()};
    PlayerInfoScript* holder = nullptr;
    std::string savedTextFolder;
};

} // namespace RaceScreensTest
