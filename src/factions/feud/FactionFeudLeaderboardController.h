// The feud's leaderboard "frontEnd_factionfeud_leaderboard": a tab of the top factions (at most
// 100 rows) and a tab of the player's faction's members, the shown feud's title, art and
// first-place trophy, a countdown, the prize and rules buttons, and the end-of-feud sequence
// queued while the player has not seen it. It sends nothing: it shows the manager's lists (the
// previous feud's between feuds, the running one's from the search on). Beside it stand the
// tiles the prize popup and the end-of-feud sequence fill with a tier's prizes.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "factions/feud/FactionFeudManager.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/UIScreen.h"

class RewardEntry;
class ScrollerController;
class UITweenController;
namespace Engine {
struct AudioClip;
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

// One tier's block of prizes: its name, the player's-tier flag and one item tile per reward,
// made on the second frame after a fill so that the tiles of the last fill are gone first.
class FactionFeudLeaderboardTrophyTileScript : public Engine::Behaviour {
public:
    using RewardPtr = std::shared_ptr<RewardEntry>;
    Engine::Ref<Engine::GameObject> TrophyHeader, PrizeGridRoot, MyFactionFlagRoot;
    Engine::Ref<Engine::TextLabel> val_trophyName;
    std::vector<RewardPtr> rewardArray;
    int populateWaitTicks = 0;
    bool isPopulating = false;

    // An empty name hides the header.
    void Populate(const std::string& trophyName, std::vector<RewardPtr> rewards, bool isMyRank);
    void Update() override;
    void PopulateTiles();
    Engine::Routine PopulatePrizeTile(Engine::Ref<Engine::GameObject> tile, RewardPtr reward);
};

// One prize: its item's image and "x<amount>" above one.
class FactionFeudLeaderboardPrizeTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> prizeImage;
    Engine::Ref<Engine::TextLabel> val_prizeAmt;
    void Populate(const std::shared_ptr<RewardEntry>& reward);
    static std::string AmountText(int amount) { return amount > 1 ? "x" + std::to_string(amount) : std::string(); }
};

// What a tier display shows of one faction.
struct FactionFeudLeaderboardTierInfo {
    std::string factionName;
    int memberCount = 0, memberCountTotal = 0, factionRank = 0, factionLevel = 0, factionWarScore = 0;
    std::string factionImageName;
    void DebugPopulate(const std::string& name, int count, int total, int rank, int level, int score) {
        factionName = name;
        memberCount = count;
        memberCountTotal = total;
        factionRank = rank;
        factionLevel = level;
        factionWarScore = score;
    }
    // A stand-in faction for a layout without data.
    void Populate();
};

// One faction in a tier display.
class FactionFeudLeaderboardFactionTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_factionName, val_memberCount, val_rank, val_level, val_warScore;
    void Populate(const FactionFeudLeaderboardTierInfo* info);
};

// The cells of the two tabs. Each holds its row by value: the manager clears and refills its
// lists on every reply, also while the board is covered and not redrawn, and the list may fill a
// row from a cell at any time until the next draw.
class FactionFeudLeaderboardFactionTileCell : public ScrollerDataBase {
public:
    explicit FactionFeudLeaderboardFactionTileCell(FactionFeudLeaderboardEntryData entry)
        : FF_Entry(std::move(entry)) {}
    FactionFeudLeaderboardEntryData FF_Entry;
};
class FactionFeudLeaderboardMemberTileCell : public ScrollerDataBase {
public:
    explicit FactionFeudLeaderboardMemberTileCell(FactionFeudLeaderboardMemberEntryData entry)
        : FF_Entry(std::move(entry)) {}
    FactionFeudLeaderboardMemberEntryData FF_Entry;
};

class FactionFeudLeaderboardController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_factionfeud_leaderboard";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/FactionFeudLeaderboard";
    static constexpr const char* kPrizePopup = "frontEnd_factionfeud_prizepopup";
    static constexpr const char* kWarAnims = "frontEnd_factionFeud_warAnims";
    static constexpr int kMaxFactionRows = 100;
    enum class TabState : int { TOP_100 = 0, FACTION_MEMBERS = 1 };

    TabState tabState = TabState::TOP_100;
    FactionFeudManager::State lastKnownState = FactionFeudManager::State::Inactive;
    int myRank = -1;
    bool hadWarAnimBeenShown_EndFeud = false;
    bool mIntroFlag = false;
    std::vector<std::shared_ptr<FactionFeudLeaderboardFactionTileCell>> mEntryFactionCellList;
    std::vector<std::shared_ptr<FactionFeudLeaderboardMemberTileCell>> mEntryMemberCellList;

    Engine::Ref<Engine::TextLabel> val_FeudTitle, val_TimerInfo, val_Timer, val_CenterDisplay, val_TrophyPath;
    Engine::Ref<Engine::Image> Background1ODL, Trophy0ODL;
    Engine::Ref<Engine::GameObject> button_prizes, InFactionObject, NotInFactionObject, FactionTileTemplate,
        MemberTileTemplate;
    // The one list of both tabs; each tab gives it its own row template.
    Engine::Ref<ScrollerController> FactionScroller;
    // The middle panel hides before a tab's refill and shows after it.
    Engine::Ref<UITweenController> ShowMiddleTween, HideMiddleTween;
    std::shared_ptr<Engine::AudioClip> clickSound, clickSound2, showSound, hideSound;
    // Groups of texts and images taking the shown feud's four colours.
    std::vector<Engine::Ref<Engine::GameObject>> ColorizePrimary1, ColorizePrimary2, ColorizeSecondary1,
        ColorizeSecondary2;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void Back() override { CloseScreen(); }
    void OnFocus() override;

    void RedrawFactionFeudData();
    void Populate();
    void PopulateMain(bool playIntro);
    void PopulateMainFinish();
    void PopulateFactionEntryList();
    void PopulateMemberEntryList();
    void SwitchTab(TabState tab);
    void HideMiddleComplete();
    void feudColorize();
    // The trophy of the shown feud's first tier, else the generic one.
    static std::string FirstPlaceTrophyPath();
    // The same for the row the two feuds name (the first row when neither does).
    static std::string FirstPlaceTrophyPath(const FactionFeudData* current, const FactionFeudData* previous);
    // The last n characters of both, n the shorter length, differ.
    static bool CheckIfTextureNamesDifferent(const std::string& a, const std::string& b);
    // The shown feud: the current one, else the previous one; null for none.
    static FactionFeudData* ShownFeud();

    void OnClickBack() { Back(); }
    void OnClickTabTop100();
    void OnClickTabFactionMembers();
    void OnClickPrizes();
    void OnClickHelp();
    void OnClickJoinFaction();

private:
    Engine::RoutineHandle timerCo_;
    // The end-of-feud sequence was queued in this draw cycle: it is queued again only once the
    // screen has had its focus back (by then the sequence has marked itself seen). Several draws
    // before the queued push is taken would otherwise push the sequence more than once.
    bool warAnimQueued_ = false;
    std::string toldEnded_;
    void StartTimer();
    void StopTimer();
    Engine::Routine UpdateTimerCo();
    void CheckEndOfFeud();
    // Hands the list the tab's row template and cells.
    void FillList(Engine::GameObject* rowTemplate, ScrollerController::Records records);
};
