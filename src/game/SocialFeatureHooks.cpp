// The factions' and events' pieces that fill social/'s slots; part of the composition root
// because it names them.
#include "social/SocialFeatureHooks.h"

#include "core/data/OrvLocalization.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "events/missions/GameAchievementDataDataManager.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/rbe/RBEEventDataManager.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/FactionPlayerProfileController.h"
#include "factions/feud/FactionFeudManager.h"
#include "roster/CharacterDetailsPopup.h"
#include "social/ChatEntryInfo.h"
#include "ui/screens/UIManager.h"

// Fills each slot the social code calls, so that code can ask about factions, characters and
// events without naming their managers. Nothing is looked up while this runs: no function captures
// anything, and each goes to its manager when called, so an answer follows the state at that
// moment. Lookups hand out member, faction and event objects, and small accessors read fields from
// them for callers that do not know the types. Where data may be absent, the function answers with
// nullopt, an empty string or false, and callers must be ready for that.
void SocialFeatureHooks::Install() {
    // The factions.
    playerFactionId = []() -> std::optional<std::string> {
        const auto& faction = AllianceManager::Instance().PlayerAlliance;
        // An alliance object alone is not enough: one without a real name is answered like no
        // faction at all, here and in the next two slots.
        return faction && faction->hasRealAllianceName() ? std::optional<std::string>(faction->ID) : std::nullopt;
    };
    playerFactionName = []() -> std::string {
        const auto& faction = AllianceManager::Instance().PlayerAlliance;
        return faction && faction->hasRealAllianceName() ? faction->Name : std::string();
    };
    // Has three answers: nullopt when the player has no named faction or no member record, false
    // when the role has no permission row or the row withholds the right, true when the row grants
    // it. Test for a value first, since an optional holding false still counts as true in a
    // condition.
    localMemberMayAccept = []() -> std::optional<bool> {
        const AllianceManager& factions = AllianceManager::Instance();
        const auto me = factions.GetAllianceUserData(ChatEntryInfo::LocalPlayerId());
        if (!factions.PlayerAlliance || !factions.PlayerAlliance->hasRealAllianceName() || !me) {
            return std::nullopt;
        }
        const FactionPermissionData* role = FactionPermissionsDataManager::GetMemberPermissions(me.get());
        return role && role->MemberAccept;
    };
    roleName = [](const std::string& role) -> std::optional<std::string> {
        if (!FactionPermissionsDataManager::HasInstance()) {
            return std::nullopt;
        }
        const FactionPermissionData* row = FactionPermissionsDataManager::Instance().GetData(role, true);
        // The row's Name is a localization key, not display text, so an empty key is treated like
        // a missing row instead of being looked up.
        return row && !row->Name.empty() ? std::optional<std::string>(OrvCore::OrvLocalization::Get(row->Name))
                                         : std::nullopt;
    };
    refreshFaction = [] { AllianceManager::Instance().ForceNextUpdate(); };
    factionHomeOnTop = [] {
        const UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
        const UIScreen* top = screens ? screens->TopScreen() : nullptr;
        // The cast also accepts a class derived from the faction home, and no manager or no top
        // screen gives false.
        return top && dynamic_cast<const FactionHomeController*>(top);
    };
    // An empty string covers both a missing feud manager and a feud with no earlier matchup.
    previousFeudTeam = []() -> std::string {
        const FactionFeudManager* feud = FactionFeudManager::IfPresent();
        return feud && feud->prevAllianceMatchup ? feud->prevAllianceMatchup->teamID : std::string();
    };
    cachedMember = [](const std::string& userId) { return AllianceManager::Instance().GetAllianceUserData(userId); };
    cachedFaction = [](const std::string& factionId) { return AllianceManager::Instance().GetAllianceData(factionId); };
    memberId = [](const AllianceUserData& member) { return member.Id; };
    memberFactionId = [](const AllianceUserData& member) {
        // AllianceID may be unset, so it is tested before being dereferenced; a member without a
        // faction gives an empty id.
        return member.AllianceID ? *member.AllianceID : std::string();
    };
    factionId = [](const AllianceData& faction) { return faction.ID; };
    openMemberProfile = [](const AllianceUserData& member) {
        FactionPlayerProfileController::OpenPlayerProfile(
            member.Id,
            AllianceManager::Instance().GetAllianceData(member.AllianceID ? *member.AllianceID : std::string()), false);
    };

    characterUnlockShowing = [] { return CharacterDetailsPopup::isShowingUnlock; };

    // The events.
    newDayAchievements = [] {
        GameAchievementDataDataManager& achievements = GameAchievementDataDataManager::Instance();
        // The clear comes before the login is recorded, so that the new day's login count of 1
        // cannot be wiped by it.
        achievements.ClearDailyAchievements();
        achievements.SetAchievement(AchievementConditionType::Login, 1);
    };
    tournament = [](const PVPTournamentEntry& entry) {
        // The values are matched by position, so their order must follow Tournament's own. The
        // seconds left are those at the moment of the call.
        return Tournament{entry.TournamentID, entry.TournamentName, entry.SeasonID, entry.SeasonName,
                          entry.GetSecondsUntilTournamentEnd()};
    };
    updateTournamentBubble = [](const std::optional<std::string>& seasonId) {
        PVPHubPanel::UpdateNewTournamentBubble(seasonId);
    };
    pvpLeagueName = [](const std::string& leagueId) -> std::optional<std::string> {
        const PVPLeaderboardData* row = PVPLeaderboardDataManager::Find(leagueId);
        return row ? std::optional<std::string>(OrvCore::OrvLocalization::Get(row->LeagueName)) : std::nullopt;
    };
    // Unlike the league name above, a missing table or row gives an empty string here, not
    // nullopt.
    eventBookName = [](const std::string& eventId) {
        std::string name;
        if (RBEEventDataManager::HasInstance()) {
            if (const RBEEventData* row = RBEEventDataManager::Instance().GetData(eventId, true)) {
                name = OrvCore::OrvLocalization::Get(row->EventName);
            }
        }
        return name;
    };
    inboxEvents = [] {
        std::vector<std::shared_ptr<LimitedTimeEventItem>> events = EventCarousel::GetLimitedTimeEventList();
        // Sorting comes before filtering, and the filter keeps the order: sorted events A, B, C
        // with B inactive give A, C.
        EventCarousel::SortLimitedTimeEvent(events);
        std::vector<std::shared_ptr<LimitedTimeEventItem>> active;
        for (const auto& event : events) {
            EventCarouselData* row = event ? event->GetEventCarouselData() : nullptr;
            // A null event, or one without a carousel row, is left out just like an inactive one.
            if (row && row->IsActive()) {
                active.push_back(event);
            }
        }
        return active;
    };
    eventText = [](LimitedTimeEventItem& event) {
        return std::pair<std::string, std::string>(event.GetName(), event.GetDescription());
    };
    eventPicture = [](LimitedTimeEventItem& event) {
        EventPicture picture;
        if (const EventCarouselData* row = event.GetEventCarouselData()) {
            if (row->TexturesForInbox && !row->TexturesForInbox->empty()) {
                picture.texture = row->TexturesForInbox->front();
            }
        } else {
            // The pvp mark is set only for an event without a carousel row. An event that has a
            // row but no inbox textures returns the picture as it was created.
            picture.pvp = event.PvPTournament != nullptr;
        }
        return picture;
    };
    eventCountdown = [](const LimitedTimeEventItem& event) { return event.GetCountDownTime(); };
    jumpToEvent = [](LimitedTimeEventItem& event) { event.JumpToEvent(); };
}
