/*
 * Turns analytics events of the game into attribution milestones. Initialize copies the build's
 * settings and notes which goals the profile has already reached, and Subscribe attaches the
 * handlers to the router's events. A handler whose condition holds calls SendMilestone, which goes
 * through TrackEvent with an empty key set. The tutorial and the quests are remembered in members,
 * while the survivor story, the Facebook login and the mission count are remembered through the
 * host. The battle handlers depend on order: the start event stores the quest id that the
 * completion event uses.
 */
#include "services/QFAdjustManager.h"

#include "core/analytics/AnalyticsHost.h"
#include "engine/platform/AttributionKit.h"
#include "core/data/MiscParams.h"
#include "engine/util/Log.h"

using OrvCore::AnalyticsKeySet;
using OrvCore::GetAnalyticsHost;

void QFAdjustManager::Initialize() {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    const OrvCore::AnalyticsHost::AttributionSettings settings = host.AttributionAnalyticsSettings();
    appToken = settings.appToken;
    appSecret = settings.appSecret;
    // Merges into the map: a token from the settings replaces one of the same name, and other
    // entries stay.
    for (const auto& [event, token] : settings.eventTokens) {
        eventTokens[event] = token;
    }
    if (!appToken.empty()) {
        Engine::AttributionKit::AddSessionParameter("player_id", host.PlayerId());
    }
    // The base start-up comes after the token, the secret and the session parameter are in place,
    // so it runs with them set.
    OrvAdjustManager::Initialize();
    // A tutorial finished before this start counts as already reported, so later funnel events
    // send nothing for it.
    wasTutorialCompleted = host.IsTutorialBlockComplete(MiscParams::AdjustTrigger_FTUECompleteTutorialBlockID());
    const std::pair<std::string, const char*> quests[] = {
        {MiscParams::AdjustTrigger_Node1Complete(), "orv_node1_completed"},
        {MiscParams::AdjustTrigger_Chapter1Complete(), "orv_chapters_1_completed"},
        {MiscParams::AdjustTrigger_Book11Complete(), "orv_books_1_completed"}};
    for (const auto& [quest, event] : quests) {
        const auto stars = host.QuestStarCount(quest);
        // Only a quest known to have 0 stars is watched. One with 2 stars was won earlier and gets
        // no event for a replay, and one without a star count is left out.
        if (stars && *stars < 1) {
            nodeComplete[quest] = event;
        }
    }
}

void QFAdjustManager::Subscribe() {
    OrvAdjustManager::Subscribe();
    OrvCore::OrvAnalyticsManager* router = Router();
    // Without a router the base subscription stands, but no milestone handler is attached.
    if (!router) {
        return;
    }
    router->SubscribeEvent("funnel.ftue", Handler(&QFAdjustManager::TrackTutorialCompleted));
    router->SubscribeEvent("battle.start", Handler(&QFAdjustManager::TrackNode1Attempted));
    router->SubscribeEvent("battle.complete", Handler(&QFAdjustManager::TrackNode1Completed));
    router->SubscribeEvent("level_up_player", Handler(&QFAdjustManager::TrackPlayerLevelUp));
    router->SubscribeEvent("character_progression", Handler(&QFAdjustManager::TrackCharacterProgression));
    router->SubscribeEvent("mission", Handler(&QFAdjustManager::TrackGameAchievementProgression));
    router->SubscribeEvent("sys.connect", Handler(&QFAdjustManager::TrackFacebookConnect));
}

std::string QFAdjustManager::GetEventToken(const std::string& eventName) {
    auto it = eventTokens.find(eventName);
    return it == eventTokens.end() ? std::string() : it->second;
}

void QFAdjustManager::SendMilestone(const std::string& eventName) {
    AnalyticsKeySet none;
    TrackEvent(eventName, none);
}

void QFAdjustManager::TrackTutorialCompleted(const std::string&, AnalyticsKeySet&) {
    // The flag is tested first, so the host is no longer asked once the milestone has gone out.
    if (!wasTutorialCompleted &&
        GetAnalyticsHost().IsTutorialBlockComplete(MiscParams::AdjustTrigger_FTUECompleteTutorialBlockID())) {
        wasTutorialCompleted = true;
        SendMilestone("orv_tutorial_completed");
    }
}

void QFAdjustManager::TrackNode1Attempted(const std::string&, AnalyticsKeySet& parameters) {
    // The completion handler takes the quest from here. A start event without a stage id clears
    // the previous one, so the next completion is ignored.
    lastQuestId = parameters.TextOf("stage_id");
}

void QFAdjustManager::TrackNode1Completed(const std::string&, AnalyticsKeySet& parameters) {
    // A missing outcome counts as a loss.
    if (!lastQuestId || lastQuestId->empty() || parameters.TextOf("outcome").value_or("lose") != "win") {
        return;
    }
    if (auto it = nodeComplete.find(*lastQuestId); it != nodeComplete.end()) {
        // The name is copied out because erasing the entry destroys the string it refers to. With
        // the entry gone, a second win on the same quest sends nothing.
        const std::string event = it->second;
        nodeComplete.erase(it);
        SendMilestone(event);
    }
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    if (!host.IsExperienced(Adjust_FirstSurvivorStory) && host.IsSurvivorStoryBossQuest(*lastQuestId)) {
        SendMilestone("orv_survivor_stories_1_completed");
        // The mark is kept by the host rather than in this object, and the test above reads it
        // back.
        host.SetExperience(Adjust_FirstSurvivorStory);
    }
}

void QFAdjustManager::TrackPlayerLevelUp(const std::string&, AnalyticsKeySet& parameters) {
    const OrvCore::AnalyticsValue* level = parameters.Find("level");
    // A level held as any type but int is ignored.
    if (!level || !level->Is<int>()) {
        return;
    }
    const int l = level->As<int>();
    // The match is exact: an event for a level between two tiers sends nothing.
    if (l == MiscParams::AdjustTrigger_PlayerLevel_Tier1()) {
        SendMilestone("orv_player_level_5");
    } else if (l == MiscParams::AdjustTrigger_PlayerLevel_Tier2()) {
        SendMilestone("orv_player_level_10");
    } else if (l == MiscParams::AdjustTrigger_PlayerLevel_Tier3()) {
        SendMilestone("orv_player_level_15");
    }
}

void QFAdjustManager::TrackCharacterProgression(const std::string&, AnalyticsKeySet& parameters) {
    // A missing progression type compares unequal and is ignored. The count must be exactly 4 when
    // the event arrives, so a fifth character sends nothing.
    if (parameters.TextOf("progression_type") == std::optional<std::string>("Activate Character") &&
        GetAnalyticsHost().OwnedCharacterCount() == 4) {
        SendMilestone("orv_characters_4");
    }
}

void QFAdjustManager::TrackGameAchievementProgression(const std::string&, AnalyticsKeySet&) {
    // The one place the counter grows; the milestone is the profile's fifth mission itself.
    const int count = GetAnalyticsHost().AccumulateExperience(Adjust_AchievementClaimCount, 1);
    // Equality makes the total of 5 the one that sends; 4 and 6 do not.
    if (count == kAchievementMilestone) {
        SendMilestone("orv_achievements_5");
    }
}

void QFAdjustManager::TrackFacebookConnect(const std::string&, AnalyticsKeySet& parameters) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    if (host.IsExperienced(Adjust_FirstFBConnect)) {
        return;
    }
    const std::string connection = parameters.TextOf("connection").value_or("");
    if (connection.empty()) {
        return;
    }
    if (connection == OrvCore::OrvAnalyticsManager::ConnectionName(OrvCore::OrvAnalyticsManager::ConnectionType::Facebook)) {
        SendMilestone("orv_facebook_login");
        // Set only for a Facebook connection, so connecting another service first leaves this
        // milestone open.
        host.SetExperience(Adjust_FirstFBConnect);
    }
}
