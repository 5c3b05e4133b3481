// The game's attribution milestones: the first occurrence of each (tutorial finished, first
// campaign node, chapter and book finished, first survivor story, player level tiers, four
// characters, five missions, first social connection) becomes one attribution event.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "services/OrvAdjustManager.h"

class QFAdjustManager : public OrvAdjustManager {
public:
    static constexpr const char* Adjust_FirstSurvivorStory = "Adjust_1stSurvivorStoryComplete";
    static constexpr const char* Adjust_FirstFBConnect = "Adjust_1stFBConnect";
    // The profile counter of "mission" events; this manager is its one owner.
    static constexpr const char* Adjust_AchievementClaimCount = "Adjust_AchievementClaimCount";
    static constexpr int kAchievementMilestone = 5;

    static QFAdjustManager* Instance() {
        return HasInstance() ? dynamic_cast<QFAdjustManager*>(OrvAdjustManager::Instance()) : nullptr;
    }

    // Event tokens (settings of the build), by milestone event name.
    std::map<std::string, std::string> eventTokens;
    bool wasTutorialCompleted = false;
    std::optional<std::string> lastQuestId;
    std::map<std::string, std::string> nodeComplete;

    void Initialize() override;
    void Subscribe() override;
    std::string GetEventToken(const std::string& eventName) override;

    void TrackTutorialCompleted(const std::string& name, OrvCore::AnalyticsKeySet& parameters);
    void TrackNode1Attempted(const std::string& name, OrvCore::AnalyticsKeySet& parameters);
    void TrackNode1Completed(const std::string& name, OrvCore::AnalyticsKeySet& parameters);
    void TrackPlayerLevelUp(const std::string& name, OrvCore::AnalyticsKeySet& parameters);
    void TrackCharacterProgression(const std::string& name, OrvCore::AnalyticsKeySet& parameters);
    void TrackGameAchievementProgression(const std::string& name, OrvCore::AnalyticsKeySet& parameters);
    void TrackFacebookConnect(const std::string& name, OrvCore::AnalyticsKeySet& parameters);

private:
    void SendMilestone(const std::string& eventName);
};
