// The popup that lists the rank brackets of a leaderboard with their rewards, marking the bracket
// that holds the player's rank.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class LayoutElement;
}
namespace RGlyph {
class OrvRichGlyphLabel;
}
class RBEEventData;
class RBELeaderboardEntry;

class RBELeaderboardRewardsTileScript : public Engine::Behaviour {
public:
    Engine::Ref<RGlyph::OrvRichGlyphLabel> rankTitleText;
    Engine::Ref<Engine::GameObject> rewardsGrid, thisIsYouObj, OddRowBG;

    void Populate(const RBELeaderboardEntry& lbEntry, int currentRank, int index);
};

// One row of the list: its bracket and its place counted from the bottom.
struct RBERewardTileCell {
    int index = 0;
    const RBELeaderboardEntry* BoardEntry = nullptr;
};

class RBERewardsController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_rbe_rewards";
    static constexpr const char* infoTitle = "infoTitle";
    static constexpr const char* infoDesc = "infoDesc";
    static constexpr const char* infoEntries = "infoEntries";
    static constexpr const char* infoRank = "infoRank";
    static void RegisterTemplate();

    // The leaderboard of the player's segment in the event.
    static void RaiseRBELeaderboardRewards(const RBEEventData* mEvent, const std::string& seg);
    static void RaiseLeaderboardRewards(const std::string& title, const std::string& desc,
                                        std::vector<const RBELeaderboardEntry*> entries, int currentRank);
    // PVP leaderboards have a rewards screen of their own.
    static void RaisePVPLeaderboardRewards() {}

    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_Desc;
    Engine::Ref<Engine::LayoutElement> mainLayoutElement;
    int tileHeight = 100;
    int maxHeight = 900;
    Engine::Ref<Engine::GameObject> listContent;
    Engine::Ref<RBELeaderboardRewardsTileScript> RewardsTileLeaderboard;
    std::vector<const RBELeaderboardEntry*> leaderboardEntires;
    int currentRank = -1;
    std::vector<RBERewardTileCell> mEntryCellList;
    const RBERewardTileCell* mFocusedTile = nullptr;
    std::vector<Engine::Ref<RBELeaderboardRewardsTileScript>> rows;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    // Rows from the best ranks down; the brackets are ordered on a copy, the table keeps its own.
    void Populate();
    void SetFocusTile();
    void OnClickBack() { CloseScreen(); }
};
