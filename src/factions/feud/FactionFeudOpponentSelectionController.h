// The opponent selection popup "frontEnd_factionFeud_opponentSelection": the player's lineup next
// to one rival member at a time, stepping through the rivals that can still be attacked. It
// closes itself when the feud moves on, the player is knocked out or nobody is left to claim; a
// rival claimed meanwhile by someone else is announced and stepped past.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudRecords.h"
#include "ui/popups/PopupContentScreen.h"

class CharacterItem;
class UITweenController;
namespace Engine {
class GameObject;
class TextLabel;
} // namespace Engine

class FactionFeudOpponentSelectionController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_factionFeud_opponentSelection";
    static constexpr const char* kTemplatePath = "UI/Popups/FactionFeudOpponentSelection";
    static constexpr const char* infoFactionFeudMatchupData = "data";
    static constexpr const char* infoMemberID = "memberID";
    static constexpr const char* infoMode = "mode";
    enum class DisplayMode : int { MemberSelection = 0, WrestlerSelection = 1 };

    DisplayMode displayMode = DisplayMode::MemberSelection;
    std::optional<FactionFeudMatchup> mCurMatchup;
    std::string startingMember;
    std::optional<FactionFeudMember> curOppMember;
    int curOppIndex = -1;
    std::string curOppCard = "A";
    FactionFeudManager::State lastKnownState = FactionFeudManager::State::Inactive;

    Engine::Ref<Engine::TextLabel> title, player_Name, player_Talent, player_Superstars, oppA_Name, oppA_Talent,
        oppA_Superstars, oppB_Name, oppB_Talent, oppB_Superstars;
    Engine::Ref<Engine::GameObject> oppARoot, oppBRoot, nextButton, prevButton;
    // The two modes' contents and backgrounds; the member selection is the one the hub opens.
    Engine::Ref<Engine::GameObject> modeMemberSelection_Root, modeWrestlerSelection_Root,
        bgMemberSelection_Root, bgWrestlerSelection_Root, selectWrestlerTileRoot;
    // The screen's own close button, in its content (the frame's is turned off).
    Engine::Ref<Engine::GameObject> closeButton;
    // Where the card in front stands.
    Engine::Ref<Engine::GameObject> oppCenter;
    // Developer aid: set, the next frame renames every rival and redraws.
    bool testRepop = false;
    // The cards change places by these; at the end the card behind is hidden.
    Engine::Ref<UITweenController> A_to_B_NextTween, A_to_B_PrevTween, B_to_A_NextTween, B_to_A_PrevTween;
    void CycleComplete();
    // The racers of the player and of each card, each on a racer card that cannot be tapped.
    Engine::Ref<Engine::GameObject> playerWrestlerGrid, opponentWrestlerGridA, opponentWrestlerGridB,
        selectWrestlerGrid, wrestlerTileTemplate;
    // The grids' widths as laid out, -1 until first measured; both opponent grids use A's.
    float intialWidthPlayerGrid = -1, intialWidthOppSelGrid = -1, intialWidthWrestlerSelGrid = -1;
    // Groups of texts and images taking the running feud's four colours.
    std::vector<Engine::Ref<Engine::GameObject>> ColorizePrimary1, ColorizePrimary2, ColorizeSecondary1,
        ColorizeSecondary2;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    void Populate();
    void RedrawFactionFeudData();
    void CycleOpponent(bool isNext);
    void UpdateNextPrevButtons();
    void PopulateMyLineup();
    void PopulateFirstOpponent();
    std::vector<int> GetAvailableMemberIndexes();
    int GetNumAvailableMembers() const;
    // The position in GetAvailableMemberIndexes() of the starting member; -1 when it is not available.
    int GetAvailableMemberIndexByID(const std::string& memberID);
    int GetNextPrevAvailableMember(int currentIndex, bool isNext);
    void Update() override;
    void DebugTestCurOppClaimed() { RedrawFactionFeudData(); }
    void OnClickBack() { CloseScreen(); }
    void onClickNext() { CycleOpponent(true); }
    void onClickPrev() { CycleOpponent(false); }
    void onClickSelect() {}
    void PopulateWrestlerGrid(const std::vector<std::shared_ptr<CharacterItem>>& wrestlers, Engine::GameObject* tileGrid,
                              bool isOpponent);
    // Narrows a grid from its laid-out width by how many racers it holds: few racers, fewer rows.
    void adjustTileWidth(Engine::GameObject* wrestlerGrid, int maxNumRows, int numTiles);
    // Higher talent first; an empty entry counts as talent 0.
    static bool CompareTalent(const std::shared_ptr<CharacterItem>& a1, const std::shared_ptr<CharacterItem>& a2);
    void feudColorize();
    static void feudColorizeArray(const std::vector<Engine::Ref<Engine::GameObject>>& array,
                                  Engine::Color newColor);

    // Whether a rival member can still be attacked.
    static bool IsAvailable(const std::optional<FactionFeudMember>& member);
    // The next (or previous) of the ascending indexes after current, wrapping; -1 for none.
    static int NextPrev(const std::vector<int>& available, int currentIndex, bool isNext);

private:
    void ShowCard(const FactionFeudMember& member, bool cardA);
};
