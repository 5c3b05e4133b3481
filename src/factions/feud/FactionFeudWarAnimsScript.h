// The feud's full-screen sequences "frontEnd_factionFeud_warAnims": a rival faction found for a
// brawl, a brawl ended (the rival's and then the own team's results), the feud ended (the
// faction's place, its trophy and its tier's prizes). Each is shown once per brawl or feud: it
// marks itself seen, and saves the player data holding the marks, as it is pushed; the hub and
// the leaderboard check the same marks before they push it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "factions/feud/FactionFeudRecords.h"
#include "ui/screens/UIScreen.h"
#include "ui/tweens/UITweenController.h"

class FactionFeudFactionTileScript;
class FactionFeudLeaderboardTrophyTileScript;
class FactionFeudMemberLineupTileScript;
class FactionFeudLeaderboardData;
namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

class FactionFeudWarAnimsScript : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_factionFeud_warAnims";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/FactionFeudWarAnims";
    static constexpr const char* infoWarAnimMode = "warAnimMode";
    static constexpr const char* infoBrawlID = "brawlID";
    static constexpr const char* infoFeudID = "feudID";
    // How many more frames the data is waited for before the sequence gives up.
    static constexpr int kValidateFrames = 100;
    enum class WarAnimModes : int { OPPONENT_FOUND = 0, END_OF_BRAWL = 1, END_OF_FEUD = 2 };
    static const char* ModeName(WarAnimModes mode);
    static bool IsKnownMode(int mode) { return mode >= 0 && mode <= int(WarAnimModes::END_OF_FEUD); }

    WarAnimModes animMode = WarAnimModes::OPPONENT_FOUND;
    std::string thisBrawlID, thisFeudID;
    bool isLocked = false;
    bool isTapped = false;
    // The developer switch of the template: on the next frame it is cleared and the feud-end
    // sequence plays again from the reset, without the input lock or the data checks.
    bool testWarAnim = false;
    bool inTestMode = false;

    Engine::Ref<Engine::GameObject> TitleBlockRoot, FactionBlockRoot, MembersBlockRoot, ScorePlateBlockRoot,
        StatBlockRoot, CongratsRoot, WinnerBlockRoot, RewardsBlockRoot, TapToContinueRoot, FactionTileTimerRoot,
        FactionTileWarScoreRoot, memberGrid;
    Engine::Ref<Engine::TextLabel> val_Title, val_TotalWarScore, val_TrophyPlace, val_TrophyDesc;
    // The sequences' animation groups; each shows (or hides) its block.
    // The smoke over the rival's emblem as it is found.
    Engine::Ref<Engine::GameObject> FactionIconSmokeFX;
    Engine::Ref<UITweenController> ResetTween, OpponentFoundTween, ShowTitleBlockTween, ShowFactionTileTween, HideFactionTileTween,
        ShowMembersBlockTween, HideMembersBlockTween, ShowScorePlateBlockTween, ShowTapToContinueTween,
        ShowWinnerBlockTween, ShowCongratsTween, ShowRewardsBlockTween;
    // Both factions' names in their colours, shown for a brawl's sequences.
    Engine::Ref<Engine::GameObject> VersusRoot;
    Engine::Ref<Engine::TextLabel> val_AllyName, val_RivalName;
    Engine::Ref<Engine::Image> ODLBackground, TophyArt;
    Engine::Ref<FactionFeudFactionTileScript> FactionTile;
    Engine::Ref<FactionFeudMemberLineupTileScript> FactionMemberTileTemplate;
    Engine::Ref<FactionFeudLeaderboardTrophyTileScript> RewardScrollTile;

    void Setup() override;
    void Update() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void OnDestroy() override;
    void Back() override { CloseScreen(); }

    void OnClickTap();
    void OnClickClose() { CloseScreen(); }
    // Higher war score first; a missing member or one without an id counts 0.
    using MemberSlot = std::optional<FactionFeudMember>;
    static bool CompareWarScore(const MemberSlot& a, const MemberSlot& b);
    void PopulateMemberTiles(const std::vector<MemberSlot>& members, bool isAlly, bool showWarScoreTotal);

    // What the feud-end sequence says of a rank: the title, the trophy's boost line (podium tiers
    // only) and the tier's index (-1 for none), by the row's tiers.
    struct Place {
        std::string title, info, trophyArt;
        int tier = -1;
    };
    static Place PlaceOf(const FactionFeudLeaderboardData* row, int rank);
    // "!!FF_TROPHY_GIVES_BOOST", then each boost's name after a line break, ", " or " & " (the
    // last), closed by "!"; the opening alone without boosts.
    static std::string BoostText(const std::string& trophyBoost);

private:
    Engine::RoutineHandle animCo_, rewardsCo_;
    bool rewardsShown_ = false;
    void Lock();
    void Unlock();
    static void Play(const Engine::Ref<UITweenController>& tween);
    // The reset group (with its sound), then the blocks back to their start and the mode's sequence.
    void Restart();
    void ResetRootsAndStart();
    bool DataReady() const;
    Engine::Routine MainSequence();
    Engine::Routine RewardsSequence();
};
