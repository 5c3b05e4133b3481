// The feud's small views outside the hub: its tile in the mode and event lists (the countdown,
// the top factions, the new-feud mark; a tap opens the hub for a faction member, else the feud's
// board), and a faction's card in the board and the war animations.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "campaign/tiles/ModeSelectPVETile.h"
#include "engine/objects/Object.h"
#include "factions/feud/FactionFeudManager.h"

class AllianceData;
namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

class WarGamesTileScript : public ModeSelectPVETile {
public:
    static constexpr const char* kLeaderboardScreen = "frontEnd_factionfeud_leaderboard";
    struct TopFactionNameScore {
        Engine::Ref<Engine::GameObject> root;
        Engine::Ref<Engine::TextLabel> TopFaction1Name, TopFaction1Score;
    };

    std::shared_ptr<FactionFeudData> factionFeudData;
    float lastUpdateTime = -10.0f;
    Engine::Ref<Engine::TextLabel> timerText, TimeTilText, topFactionsTitle;
    Engine::Ref<Engine::Image> BGImage, FFLogoImage;
    Engine::Ref<Engine::GameObject> newObj, teamSetupPrompt;
    std::vector<TopFactionNameScore> topFactionEntries;

    void Populate(std::shared_ptr<FactionFeudData> data, const std::vector<FactionFeudLeaderboardEntryData>* leaderBoard);
    void Update() override;
    void OnClickTile();
};

class FactionFeudFactionTileScript : public Engine::Behaviour {
public:
    int index = 0;
    Engine::Ref<Engine::TextLabel> val_ListNum, val_FactionName, val_FactionLevel, val_FactionMembers, val_WarScore,
        val_Rank, val_Power;
    Engine::Ref<Engine::Image> factionImage;
    Engine::Ref<Engine::GameObject> MyFactionFlag;

    // The board's row: the flag marks the row whose place is the player's faction's rank.
    void PopulateLeaderboard(const FactionFeudLeaderboardEntryData& entry, int newIndex);
    void PopulateValues(const std::string& name, const std::string& logo, int level, int memberCount, int warscore,
                        int rank, int memberPower);
    // From a faction record (none leaves the texts as they are): its members as "count/maximum",
    // no war score; the place and list number follow newIndex, and the flag is hidden.
    void Populate(const AllianceData* factionData, int newIndex);
    // "MEMBERS: <count>", the label localised and upper-cased.
    static std::string MembersLine(const std::string& count);
};
