// A tile that tells where a trainer can be earned: a campaign quest, a limited-time tour's quest,
// a fight card's match, a PVP fame milestone or league reward; its go button jumps there.
#pragma once
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Image;
class TextLabel;
} // namespace Engine
class LeagueData;
class PVPLeaderboardEntry;
class PVPMilestoneEntry;
class QuestData;

class TrainersTokenTileController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> description;
    Engine::Ref<Engine::Image> BGPlate;
    Engine::Color BGColorRoad{0.25f, 0.5f, 0.8f}, BGColorLT{0.3f, 0.7f, 0.6f}, BGColorFC{0.8f, 0.3f, 0.3f},
        BGColorPVP{0.8f, 0.45f, 0.15f};

    // The source the tile leads to.
    const QuestData* quest = nullptr;
    const PVPMilestoneEntry* pvpMilestone = nullptr;
    const PVPLeaderboardEntry* pvpLeaderboard = nullptr;
    int pveDifficulty = 0;
    int fcTier = 0;
    int fcQuestIndex = -1;
    std::string pvpLeaderboardID;
    int pvpFamePoint = -1;

    void PopulateTheRoadQuest(QuestData* quest, int difficulty);
    void PopulateLTToursQuest(QuestData* quest, int difficulty);
    // fcTier keeps the tier + 1, as the text shows it.
    void PopulateFightCard(LeagueData* league, QuestData* quest, int tier, int questIndex);
    void PopulatePVP(const PVPMilestoneEntry* milestone);
    void PopulatePVP(const PVPLeaderboardEntry* leaderboardEntry);
    // Jumps to the source (a fight card's reward, a campaign league, the PVP tournament); nothing
    // without one.
    void OnClickGo();
    static std::string GetDifficultyModeText(int difficulty);
    void ConfigureMinWidth(float width);

private:
    void Show(const std::string& text, Engine::Color plate);
    LeagueData* fcLeague = nullptr;
};
