// A feud member's row: rank, level, role, talent, last seen, racers standing and war score; also
// one row of the faction's member board. A tap on a rival's row shows the rival's lineup.
#pragma once
#include <optional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"

namespace Engine {
class GameObject;
class TextLabel;
} // namespace Engine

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
    void onClickMember();
    void RedrawFactionFeudData(const FactionFeudMember& entry) { Populate(entry, -1); }
};
