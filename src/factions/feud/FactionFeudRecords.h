// The feud's records as its messages carry them: the running feud's message record, one
// faction's team in a feud (its members, their lineups of characters and the claims on them) and
// one member of such a team (the player's own roster too).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/DateTime.h"
#include "engine/util/Json.h"

class AllianceUserData;
class CharacterItem;
class CurrencyData;
class FactionFeudData;

// The feud that is running as get_feud names it (the feud's full record is FactionFeudData).
struct FactionFeudRecord {
    std::string scoringID;
    std::string ID;
    std::optional<std::string> Name;
    // "faction_feud_id" (else "id"), "name" and "scoring_id".
    static FactionFeudRecord FromDict(const Engine::Json::Object& record);
};

using FeudLineup = std::vector<std::shared_ptr<CharacterItem>>;

// ShallowCopy is the plain copy: the characters stay shared, the lists are the copy's own.
class FactionFeudMember {
public:
    enum class State { Available = 0, Ready = 1, Selected = 2 };
    struct ClaimData {
        // Who of the other faction claimed the lineup, and with which of its own lineups.
        std::string memberId;
        std::string teamId;
        ClaimData Clone() const { return *this; }
    };

    std::string ID;
    bool isPlayer = false;
    std::string lineupID;
    std::string name;
    std::shared_ptr<AllianceUserData> data;
    int totalTalent = 0;
    std::vector<FeudLineup> wrestlerTeams;
    std::vector<std::string> teamIds;
    // The player's own HPs while health is not on the characters themselves.
    std::map<std::string, int> wrestlerHPs;
    State state = State::Available;
    int warScore = 0;
    // Claimed lineup's team id -> claim, in insertion order.
    std::vector<std::pair<std::string, ClaimData>> claimData;

    // Sets the id and whether it is the player's.
    void SetID(const std::string& id);

    void Populate(std::shared_ptr<AllianceUserData> aData, std::vector<FeudLineup> aWrestlers,
                  std::vector<std::string> lineupTeamIds);
    // The player's own roster: the talent is taken as given.
    void Populate(std::shared_ptr<AllianceUserData> aData, std::vector<FeudLineup> aWrestlers, int total_Talent,
                  const std::string& rosterLineupID);
    void PopulateEmpty(std::shared_ptr<AllianceUserData> aData, const std::vector<int>& teamSizes);
    // Developer aid: a member from given lineups; an opponent is marked "Evil ", its id "666".
    void PopulateTest(std::shared_ptr<AllianceUserData> aData, std::vector<FeudLineup> aWrestlers,
                      bool isOpponentMember);
    void RefreshTotalTalent() { totalTalent = GetTotalTalent(); }
    // Each character the player has evolved into another row is swapped for the evolved one.
    void RefreshPlayerWrestlers();

    int GetRank() const;
    int GetLevel() const;
    std::string GetRole() const;
    std::string GetLastOnline() const;
    int GetTotalTalent() const;
    int GetTeamTalent(int index) const;
    // Characters with HP left, in one lineup or (index -1 for none) 0.
    int GetUninjuredWrestlerCount(int index) const;
    int GetUninjuredWrestlerCount() const;
    // The lineup entries that hold a character, in every lineup.
    int GetTotalWrestlerCount() const;
    // The characters below full HP, in lineup order.
    std::vector<std::shared_ptr<CharacterItem>> GetDamagedWrestlers() const;
    // No character with HP left in any lineup.
    bool IsDefeated() const { return GetUninjuredWrestlerCount() <= 0; }
    bool IsDefeated(int teamIndex) const { return GetUninjuredWrestlerCount(teamIndex) <= 0; }
    // The first character of that id in lineup order; none when no lineup holds it.
    std::shared_ptr<CharacterItem> Find(const std::string& wrestlerId) const;
    bool ContainWrestler(const std::string& characterId) const;
    // Every entry of every lineup in order, empty entries included.
    std::vector<std::shared_ptr<CharacterItem>> GetWrestlersAsList() const;
    // Per lineup, per entry, the character's id ("" for an empty entry): the roster the server keeps.
    std::vector<std::vector<std::string>> GetWrestlerTeamIds() const;
    // The lineup of that team id (its first position); -1 / none when the member has none.
    int GetWrestlerTeamIndexByTeamId(const std::string& teamId) const;
    const FeudLineup* GetWrestlerTeamById(const std::string& teamId) const;
    // The player's HP kept from brawl progress; -1 for an unknown character.
    int FindCharacterHP(const std::string& characterId) const;

    void Claim(const std::string& teamId, const std::string& claimMemberId, const std::string& claimTeamId);
    void Unclaim(const std::string& teamId);
    bool CanBeClaimed() const;
    const ClaimData* GetClaim(int index) const;
    bool IsClaimed(int index) const { return GetClaim(index) != nullptr; }
    bool IsClaimed() const { return !claimData.empty(); }
    std::string GetClaimedTeamIdByMemberId(const std::string& claimingMemberId) const;
    std::string GetClaimedTeamIdByTeamId(const std::string& claimingTeamId) const;

    // The next (or previous) character with HP, wrapping round; none when no lineup has one.
    // Nothing in the game calls this, GetClaimedMemberByTeamId or FactionFeudMatchup::PopulateEmpty.
    std::shared_ptr<CharacterItem> GetNextPrevAvailableWrestler(const std::shared_ptr<CharacterItem>& current,
                                                                bool isNext) const;

    // Applies one member's part of brawl progress.
    void UpdateMemberProgress(const Engine::Json::Object* memberClaimData, const Engine::Json::Object* memberWrestlerData,
                              bool isOpponent);

    // A fraction of a base HP, halves rounding to even (0.5 of 301 is 150).
    static int ScaledHP(double fraction, int baseHP);

    // The player's id the records compare against; tests set their own.
    static std::string& PlayerID();
    // Whether health lives on the characters (else the player's is kept in wrestlerHPs).
    static bool& HealthOnCharacters();
    // The lineup characters' AI level in the feud.
    static int& FeudAILevel();
};

class FactionFeudMatchup {
public:
    std::string teamID;
    std::string feudID;
    std::string factionID;
    std::string factionName;
    std::string factionLogo;
    int factionCount = 0;
    int factionLevel = 0;
    std::string opponentTeamID;
    bool isActive = false;
    std::string name;
    // Fixed slots; an empty slot holds no member.
    std::vector<std::optional<FactionFeudMember>> members;
    int factionWarScore = 0;
    std::int64_t searchStartTime = 0;
    std::int64_t brawlStartTs = -1;
    Engine::DateTime startTime;
    std::optional<std::map<std::string, std::string>> userIdsToTokenIds;
    std::optional<std::map<std::string, int>> activeBoosts;

    void Populate(const Engine::Json::Object& dict);
    void Populate(const std::string& team_id) { teamID = team_id; }
    void SetFactionID(const std::string& fID) { factionID = fID; }
    // A full team record. False (and this record untouched) when a list the parse needs is
    // missing or of the wrong kind; the error is logged.
    bool Populate(const FactionFeudData* ffData, const Engine::Json::Object& dict, bool isOpponent);
    // The pending team from the ids of the users who joined; users beyond the feud's member
    // limit are dropped with a warning.
    void PopulatePending(const FactionFeudData* ffData, const std::vector<std::string>& userIDs,
                         const Engine::Json::Object& newDict);
    void PopulateEmpty(int memberCount);
    // Developer aid: one member per member of the player's faction, each with lineups of the
    // given sizes dealt from a fresh shuffle of the player's characters.
    void PopulateTest(const std::vector<int>& teamSizes, bool isEnemy);
    void SetBrawlStartTime(std::int64_t unixTimestamp);
    // Applies brawl progress; the answer says whether this side has no character standing.
    bool UpdateMatchupProgress(const Engine::Json::Object& brawlDict, bool isOpponent);

    const FactionFeudMember* GetMemberByID(const std::string& memberID) const;
    FactionFeudMember* GetMemberByID(const std::string& memberID);
    int GetMemberCount() const;
    bool HasPlayer() const;
    const FactionFeudMember* GetClaimedMemberByMemberId(const std::string& claimingMemberId) const;
    const FactionFeudMember* GetClaimedMemberByTeamId(const std::string& claimingTeamId) const;
    std::string GetMemberIDClaimedByMemberID(const std::string& claimingID) const;
    int GetTotalTalent() const;
    int GetBrawlWarScore() const;
    int GetMemberWarScore(const std::string& memberID) const;
    CurrencyData* GetJoinTokenForUser(const std::string& userId) const;
    bool IsInBrawl() const { return brawlStartTs >= 0; }
    std::string brawlID() const;
    // No member of this side has a character with HP left (a side without slots included).
    // CheckForRemainingOpponentsInBrawl is this with FactionFeudManager::UpdateMatchupProgress.
    bool NoneStanding() const;
};
