// A feud member's row: rank, level, role, talent, last seen, racers standing and war score; also
// one row of the faction's member board. A tap on a row filled with a feud member shows that
// member's lineup as the rival's.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class PlayerState;

class FactionFeudMemberTileScript : public Engine::Behaviour {
public:
    std::optional<FactionFeudMember> Entry;
    std::string memberID;
    int index = 0;
    Engine::Ref<Engine::TextLabel> Val_ListNum, Val_Rank, Val_Level, Val_MemberName, Val_MemberRole, Val_MemberLevel,
        Val_TalentScore, Val_LastOnline, Val_Superstars, Val_WarScore, Val_FeudWarScore;
    Engine::Ref<Engine::GameObject> WarScoreIcon, FeudWarScoreIcon, MyFlag;

    // The member's own war score is shown whatever the override says.
    void Populate(const FactionFeudMember& entry, int warScoreOverride);
    void PopulateLeaderboard(const FactionFeudLeaderboardMemberEntryData& entry, int newIndex);
    // The player's own row: by the row's player id, by name when it has none.
    static bool IsPlayersRow(const FactionFeudLeaderboardMemberEntryData& entry);
    void onClickMember();
    void RedrawFactionFeudData(const FactionFeudMember& entry) { Populate(entry, -1); }
};

// The HP left on the player's side of the match just played, with the first racer's portrait.
class FactionFeudMatchSummaryTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> healthBar, wrestlerPortrait;
    Engine::Ref<Engine::TextLabel> val_hitPoints;

    // The user side of the running match.
    void Populate();
    // Current HP over each racer's full HP; an empty side shows 0/0 with an empty bar.
    void Populate(const std::vector<PlayerState*>& players);
};
