// What social/ asks of the features after it: the factions' member cache, roles, home screen and
// feud for the chat rooms and the player menu, the missions' daily reset, and the PVP tournament,
// leagues, event books and limited-time events the mail shows. Each slot starts empty, and an
// empty slot does what social does without that feature (no faction room, no cached member, no
// tournament, no events). The composition root fills them on first use: every reader calls
// EnsureInstalled first.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AllianceData;
class AllianceUserData;
class LimitedTimeEventItem;
class PVPTournamentEntry;

class SocialFeatureHooks {
public:
    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled();

    // --- the factions -----------------------------------------------------------------------------
    // The id of the player's faction once it has a real name; none before.
    static inline std::function<std::optional<std::string>()> playerFactionId;
    // That faction's name; "" while the player has no named faction.
    static inline std::function<std::string()> playerFactionName;
    // Whether the local member may accept join requests; none when the player has no named faction
    // or is not a cached member.
    static inline std::function<std::optional<bool>()> localMemberMayAccept;
    // A role's shown name from the permission table; none without a row naming it.
    static inline std::function<std::optional<std::string>(const std::string& role)> roleName;
    // The faction is read again soon (a notice may have changed it).
    static inline std::function<void()> refreshFaction;
    static inline std::function<bool()> factionHomeOnTop;
    // The team of the last feud matchup; "" without one.
    static inline std::function<std::string()> previousFeudTeam;
    // The member cache: a member and a faction by id (null when not cached), a member's id and
    // cached faction id ("" for none), a faction's id.
    static inline std::function<std::shared_ptr<AllianceUserData>(const std::string& userId)> cachedMember;
    static inline std::function<std::shared_ptr<AllianceData>(const std::string& factionId)> cachedFaction;
    static inline std::function<std::string(const AllianceUserData& member)> memberId;
    static inline std::function<std::string(const AllianceUserData& member)> memberFactionId;
    static inline std::function<std::string(const AllianceData& faction)> factionId;
    // The member profile popup, with the member's faction when it is cached.
    static inline std::function<void(const AllianceUserData& member)> openMemberProfile;

    // The character unlock popup is up: the rank-up notices wait for it.
    static inline std::function<bool()> characterUnlockShowing;

    // --- the events -------------------------------------------------------------------------------
    // The daily reset of the missions' achievements and the login one counted.
    static inline std::function<void()> newDayAchievements;
    // What the mail shows of the PVP tournament the server announced.
    struct Tournament {
        std::string id;
        std::string name;
        std::string seasonId;
        std::string seasonName;
        // Seconds until it ends (0 or less once it has).
        double secondsToEnd = 0;
    };
    static inline std::function<Tournament(const PVPTournamentEntry& entry)> tournament;
    // The PVP hub's badge of the tournament's milestone mails.
    static inline std::function<void(const std::optional<std::string>& seasonId)> updateTournamentBubble;
    // A PVP league's and an event book's shown names; none (or "") without a row.
    static inline std::function<std::optional<std::string>(const std::string& leagueId)> pvpLeagueName;
    static inline std::function<std::string(const std::string& eventId)> eventBookName;
    // The limited-time events the inbox lists (sorted, active carousel rows only), and what a tile
    // shows of one: its name and description, its inbox picture (the carousel row's first inbox
    // texture, else the PVP picture for a tournament without a row), its countdown; a tap jumps
    // to it.
    static inline std::function<std::vector<std::shared_ptr<LimitedTimeEventItem>>()> inboxEvents;
    static inline std::function<std::pair<std::string, std::string>(LimitedTimeEventItem& event)> eventText;
    struct EventPicture {
        std::optional<std::string> texture;
        bool pvp = false;
    };
    static inline std::function<EventPicture(LimitedTimeEventItem& event)> eventPicture;
    static inline std::function<std::string(const LimitedTimeEventItem& event)> eventCountdown;
    static inline std::function<void(LimitedTimeEventItem& event)> jumpToEvent;

private:
    // The game's registrations (src/game/), which name the features that fill the slots.
    static void Install();
};

inline void SocialFeatureHooks::EnsureInstalled() {
    static bool installed = false;
    if (!installed) {
        // Set first: a registration that reads a slot finds the install under way, not a loop.
        installed = true;
        Install();
    }
}
