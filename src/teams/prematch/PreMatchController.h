// The pre-match screen "frontEnd_preMatch": the player's team (slots filled from the quest's
// prepared slots, by hand from the character select list or by auto-fill), the opponents, up to
// three consumables, healing the team with health packs, and the start of the match. It opens for
// a campaign quest (PVE) or for a PVP match (offence, defence or revenge); the start hands the
// filled slots and the opponents to the race entry, whose start request carries the consumables.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/model/MatchMode.h"
#include "engine/objects/Object.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
} // namespace Engine
class CharacterItem;
class CharacterSelectController;
class HealthInfoGroup;
class QuestData;
class WrestlerTileScript;

class PreMatchController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_preMatch";
    static constexpr const char* kGameModeKey = "gameMode";
    static constexpr const char* kQuestDataKey = "questData";
    static constexpr const char* kPVPSubModeKey = "pvpSubMode";
    static constexpr int kMaxSlots = 5;
    static constexpr int kConsumableSlots = 3;
    // Consumables in one row of the flyout.
    static constexpr int kConsumablesPerRow = 5;

    enum class PVPSubMode { Offense = 0, Defense = 1, Revenge = 2 };
    enum class Layout { DEFAULT, ROSTER, CONSUMABLES };
    using CharacterPtr = std::shared_ptr<CharacterItem>;

    // --- bound in the template ------------------------------------------------------------------
    Engine::Ref<Engine::TextLabel> titleText;
    Engine::Ref<Engine::TextLabel> opponentsText;
    Engine::Ref<Engine::TextLabel> playerPowerText;
    Engine::Ref<Engine::TextLabel> infoText;
    std::array<Engine::Ref<Engine::GameObject>, kMaxSlots> slotRoots;
    std::array<Engine::Ref<Engine::TextLabel>, kMaxSlots> slotLabels;
    std::array<Engine::Ref<Engine::GameObject>, kMaxSlots> slotSelectedMarks;
    std::array<Engine::Ref<HealthInfoGroup>, kMaxSlots> slotHealth;
    std::array<Engine::Ref<Engine::TextLabel>, kConsumableSlots> consumableLabels;
    Engine::Ref<Engine::Button> battleButton;
    Engine::Ref<Engine::GameObject> healAllRoot;
    Engine::Ref<Engine::TextLabel> healAllLabel;
    // The repair kits a full heal of the team takes, under the button.
    Engine::Ref<Engine::TextLabel> healAllPacksText;
    Engine::Ref<Engine::GameObject> dropRoot;
    Engine::Ref<Engine::GameObject> rosterFlyout;
    Engine::Ref<CharacterSelectController> selector;
    Engine::Ref<Engine::GameObject> consumableFlyout;
    // The flyout's rows, each of up to five consumable buttons, and the "get more" button after them.
    Engine::Ref<Engine::GameObject> consumableRows;
    Engine::Ref<Engine::GameObject> consumableRowTemplate;
    Engine::Ref<Engine::GameObject> consumableButtonTemplate;

    // --- state ------------------------------------------------------------------------------------
    MatchMode currentMode = MatchMode::PVE;
    PVPSubMode pvpSubMode = PVPSubMode::Offense;
    QuestData* currentQuest = nullptr;
    int playerTeamSize = 1;
    int opponentCount = 1;
    // False for a quest whose team size cannot be shown (below 1 or above 5): nothing starts.
    bool teamSizeValid = true;
    int selectedPlayerSlotIndex = -1;
    int selectedConsumableSlot = 0;
    bool autoFilled = false;
    bool mMatchStart = false;
    Layout layout = Layout::DEFAULT;
    std::vector<CharacterPtr> opponents;

    // The campaign road: the quest as the match context's active quest, and the screen pushed for
    // it. False (with an error logged) for a quest id that names no quest.
    static bool OpenPvePrematch(const std::string& questId);
    // The PVP road: the screen pushed in the sub-mode, against the context's PVP opponent.
    static void OpenPvpPrematch(PVPSubMode subMode);

    static void RegisterTemplate();

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;

    // The slots' characters in slot order (empty entries for empty slots), up to the team size.
    std::vector<CharacterPtr> PlayerSlots() const;
    std::vector<CharacterPtr> FilledSlots() const;
    // The filled slots' characters below full HP.
    std::vector<CharacterPtr> HurtSlots() const;

    void InitPlayerGridTiles();
    void SelectCharacterTile(int slotIndex);
    void OnWrestlerSelected(WrestlerTileScript* tile);
    void OnClickAutoFill();
    void OnClickHealAll();
    void OnClickDrop();
    void OnClickConsumableSlot(int index);
    void OnClickConsumable(const std::string& consumableId);
    void OnClickGetMoreConsumables();
    void CloseOpenFlyouts();
    void OnClickStartBattle();
    // Packs a full heal of every filled slot takes.
    int GetHealthPackCountToFull() const;
    // full - current above the "BattlePrepHealthWarning" share of full.
    static bool IsHealthWarningRequired(int current, int full);
    static bool CanGoIntoFight(const std::vector<CharacterPtr>& slots);

    // Bound to the template's buttons.
    void OnTapSlot0() { SelectCharacterTile(0); }
    void OnTapSlot1() { SelectCharacterTile(1); }
    void OnTapSlot2() { SelectCharacterTile(2); }
    void OnTapSlot3() { SelectCharacterTile(3); }
    void OnTapSlot4() { SelectCharacterTile(4); }
    void OnTapConsumable0() { OnClickConsumableSlot(0); }
    void OnTapConsumable1() { OnClickConsumableSlot(1); }
    void OnTapConsumable2() { OnClickConsumableSlot(2); }

private:
    void RefreshPlayers();
    void RefreshConsumables();
    void RefreshButtons();
    void OpenRosterFlyout();
    void OpenConsumableFlyout();
    void SetLayout(Layout next);
    void FillOpponents();
    bool CheckForWarningMessage();
    void OpenHealAllModal(int type, std::function<void()> continueAction);
    void ContinueStart();
    void LoadBattleScene();
    void MatchMake();
    void MatchStart();
    void FreeStart(const char* key, const char* fallback);
    void LogConsumables() const;
};
