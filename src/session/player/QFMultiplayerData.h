// The "MultiplayerData" section of the saved state: the player's two PVP teams. The offensive
// team is saved in the document; the defensive team lives on the server, which is told of it by
// the set-PVP request. Without formations a team is a list of characters, with formations the
// index of one of the formations feature's loadouts (PVPTeamMode).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "engine/util/JsonFwd.h"
#include "server/ServerCallbacks.h"
#include "session/player/KeptMembers.h"

class QFMultiplayerData {
public:
    class PVPTeam {
    public:
        PVPTeam() = default;
        // A copy has its own list with the same members.
        PVPTeam(const PVPTeam& other) = default;
        PVPTeam& operator=(const PVPTeam& other) = default;

        // May hold empty entries.
        std::vector<CharacterItemPtr> characters;
        int loadoutIndex = 0;

        // The members: the list, or with formations the characters of loadout loadoutIndex
        // (none when there is no such loadout).
        std::vector<CharacterItemPtr> Get() const;
        int TotalTalent() const;
        // True when the team changed. With formations only the loadout index counts.
        bool Set(const std::vector<CharacterItemPtr>& data);
        bool Set(int index);
        // The save form: an array of character tables, or with formations the loadout index.
        Engine::Json::Value Serialize() const;
        // The form the set-PVP request carries: the bot text of the members, or the index.
        Engine::Json::Value SerializeForSetPVP() const;
        // Reads the save form back; the characters are snapshots until the live owned ones
        // replace them. Throws for a value of the wrong form.
        void Deseralize(const Engine::Json::Value& data);
    };

    PVPTeam offensiveTeam;
    PVPTeam defensiveTeam;

    std::vector<CharacterItemPtr> GetOffensiveTeam() const { return offensiveTeam.Get(); }
    std::vector<CharacterItemPtr> GetDefensiveTeam() const { return defensiveTeam.Get(); }
    int TotalTalentOfOffensiveSS() const { return offensiveTeam.TotalTalent(); }
    int TotalTalentOfDefensiveSS() const { return defensiveTeam.TotalTalent(); }

    void SetOffensiveTeam(const std::vector<CharacterItemPtr>& data) { offensiveTeam.Set(data); }
    void SetOffensiveTeam(int index) { offensiveTeam.Set(index); }
    // A changed defence is sent to the server when allowed.
    void SetDefensiveTeam(const std::vector<CharacterItemPtr>& data, bool allowServerUpdate);
    void SetDefensiveTeam(int index, bool allowServerUpdate);
    // The defence becomes a copy of the offence; sent when allowed, changed or not.
    void CopyOffensiveTeamToDefensiveTeam(bool allowServerUpdate);

    Engine::Json::Value SerializeOffensiveTeam() const;
    // The set-PVP form of the defence, as the request's "loadout" text.
    std::string SerializeDefensiveTeam() const;

    // Reads "OffensiveSS". A missing or unreadable team is logged and leaves the offence empty;
    // the member is then kept as it was for the write-back.
    void LoadFromDict(const Engine::Json::Object& section);
    // "TotalTalentOfOffensiveSS", "TotalTalentOfDefensiveSS", "OffensiveSS", then what the last
    // read kept.
    void SaveToDict(Engine::Json::Object& table) const;
    const KeptMembers& Kept() const { return kept_; }

    // Re-points both teams at the live owned characters (by id, else the first of the same
    // superstar group). A defender no longer owned is dropped and logged; an attacker is kept
    // only while it is free of faction feuds and Fight Cards.
    void UpdateTeams(const std::vector<CharacterItemPtr>& owned, bool allowServerUpdate);

    bool IsWrestlerOnDefence(const CharacterItem& character) const;
    // Sends the defence unless changed characters are given and none of them defends.
    void UpdatePvPData(const std::optional<std::vector<CharacterItemPtr>>& changed);
    void UpdatePvPData(OrvCore::MessageCallback callback,
                       const std::optional<std::vector<CharacterItemPtr>>& changed);
    bool isPVPTeamSizeValid(bool isOffense) const;
    static bool isPVPTeamSizeValid(int teamSize) { return teamSize >= 1 && teamSize <= 5; }

    // How the defence reaches the server; the PVP hub's request by default. Tests record it.
    using PVPDataSender = std::function<bool(OrvCore::MessageCallback callback, bool block)>;
    static inline PVPDataSender SendPVPData;

    // ---- the features behind the teams ---------------------------------------------------------
    // The PVP hub's request that tells the server the defence, registered by the PVP events;
    // with neither it nor SendPVPData nothing is sent.
    static void RegisterPVPDataSender(PVPDataSender send);
    // The formations feature's loadouts as the teams read them: how many there are, and the
    // members of one (each superstar once). Registered by the teams; without them there is none.
    struct FormationLoadouts {
        std::function<int()> count;
        std::function<std::vector<CharacterItemPtr>(int index)> members;
    };
    static void RegisterFormationLoadouts(FormationLoadouts loadouts);

private:
    static void Send(OrvCore::MessageCallback callback, bool block);
    KeptMembers kept_;
};
