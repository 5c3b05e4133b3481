// The feud's prize popup "frontEnd_factionfeud_prizepopup", opened from the leaderboard's prize
// button: what every tier of the shown feud's leaderboard pays at its end. The first three tiers
// stand on a podium with their trophy, title, boosts and prizes; every further tier is a row with
// its rank range. The tier the player's faction now reaches is marked.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "ui/popups/PopupContentScreen.h"

class FactionFeudLeaderboardData;
class RewardEntry;
class FactionFeudLeaderboardTrophyTileScript;
namespace Engine {
struct AudioClip;
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

class FactionFeudPrizePopupController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_factionfeud_prizepopup";
    static constexpr const char* kTemplatePath = "UI/Popups/FactionFeudPrizePopup";
    static constexpr int kPodiumPlaces = 3;
    // The push parameter the opener passes; the popup reads the feud from the manager instead.
    static constexpr const char* infoData = "data";

    int myRank = -1;
    int myRankPrizeIndex = -1;

    Engine::Ref<Engine::Image> Background2ODL;
    std::vector<Engine::Ref<Engine::Image>> Trophy1ODL, Trophy2ODL, Trophy3ODL;
    std::vector<Engine::Ref<Engine::GameObject>> trophyRoots, MyFactionFlagRoots;
    std::vector<Engine::Ref<Engine::TextLabel>> val_trophyNames, val_trophyInfos;
    Engine::Ref<Engine::GameObject> RewardScrollTemplate, TrophyScrollerGrid;

    // The title of tier i of the row: the podium's three, then the ordinal range of the later ones
    // ("4th - 10th", the last "26th+"), each followed by the place word.
    static std::string TierTitle(const FactionFeudLeaderboardData& row, std::size_t i);

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Back() override;
    void OnDestroy() override;
    void Populate() { PopulateMainFinish(); }
    // Colours the groups in the shown feud's colours, then opens.
    void PopulateMainFinish();
    void OpenPopup();
    void OnClickBack() { Back(); }
    void OnClickPrizes();
    // Fills the popup again, without the show sound.
    void PopulatePopupData();
    // Fills a list row's trophy tile once the row carries one.
    Engine::Routine PopulateRewardScrollTemplate(Engine::Ref<Engine::GameObject> row, std::string trophyName,
                                                 std::vector<std::shared_ptr<RewardEntry>> rewards, bool isMyRank);
    // Each group takes its own colour of the running feud, else of the last one.
    void feudColorize();
    static void feudColorizeArray(const std::vector<Engine::Ref<Engine::GameObject>>& group, Engine::Color colour);
    static bool CheckIfTextureNamesDifferent(const std::string& a, const std::string& b);
    std::shared_ptr<Engine::AudioClip> clickSound2, showSound, hideSound;
    std::vector<Engine::Ref<Engine::GameObject>> ColorizePrimary1, ColorizePrimary2, ColorizeSecondary1,
        ColorizeSecondary2;

private:
    Engine::RoutineHandle fillCo_;
    bool locked_ = false;
    Engine::Routine PopulatePopupDataCo();
    void StartFill();
};
