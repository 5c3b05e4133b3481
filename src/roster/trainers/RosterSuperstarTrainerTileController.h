// One trainer slot of the trainers tab: the slot's trainer, or the empty or the locked look. An
// empty slot (or "replace" on a filled one) opens the selection screen, whose choice stays pending
// with a set button and the cost of the change until the player confirms it. Set and unset send
// the superstar's new trainer lists; nothing changes on the tile before the server agrees.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "roster/trainers/TrainerSlot.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class RosterSuperstarTrainersController;

class RosterSuperstarTrainerTileController : public Engine::Behaviour {
public:
    using State = TrainerSlot::State;
    static constexpr const char* INFO_TRAINER_TILE = "trainerTile";

    // Template parts.
    Engine::Ref<Engine::TextLabel> title, trainerName, setCostLabel, setLabel, unsetCostLabel;
    Engine::Ref<Engine::Button> setButton, unsetButton, slotButton;
    Engine::Ref<Engine::GameObject> filledSlotObjs, emptySlotObjs, lockedSlotObjs, trainerIcon, setCostGroup;
    Engine::Ref<Engine::Image> setCostIcon, unsetCostIcon;
    Engine::Ref<Engine::Button> emptySlotButton;
    // The portrait tile of the shown trainer: made from the template under its container.
    Engine::Ref<Engine::GameObject> wrestlerTilePrefab;
    Engine::Ref<Engine::Transform> wrestlerTileParent;

    // Run-time state.
    Engine::Ref<RosterSuperstarTrainersController> trainerCtrl;
    std::shared_ptr<CharacterItem> prevTrainer;
    int otherOriginalTrainerTile = -1;
    bool bIgnoreNoBuffEffectWarning = false;
    std::vector<TrainerSlot::CostPart> costParts;
    int nCost = 0;

    int index() const { return m_Index; }
    void SetIndex(int value);
    State state() const { return m_State; }
    void SetState(State value);
    const std::shared_ptr<CharacterItem>& selectedTrainer() const { return m_SelectedTrainer; }
    void SetSelectedTrainer(std::shared_ptr<CharacterItem> trainer);
    // The committed trainer: the one the tab's superstar has in this slot.
    std::shared_ptr<CharacterItem> setTrainer() const;
    bool IsUnset() const;
    WrestlerTileScript* wrestlerTile() const { return m_WrestlerTile.Get(); }
    Engine::GameObject* GetEmptySlotButtonObject() const;
    Engine::GameObject* GetSetButtonObject() const;
    // Where the replace menu opens: a little above the portrait.
    Engine::Vector3 GetButtonPosition() const;

    void Populate(RosterSuperstarTrainersController* tab, int slotIndex);
    void OnClick();
    void ReplaceClicked();
    void ShowLockedNotice(const std::string& text);
    void OnTrainerSelected(std::shared_ptr<CharacterItem> trainer);

    void OnClickSet();
    void ConfirmSet();
    void SetCallback(bool success);
    void CancelSet();
    void OnClickUnset();
    void ConfirmUnset();
    void UnsetCallback(bool success);
    static std::string GetBuffDescriptionList(const CharacterItem& w);

    // The request; tests put their own in. Answers false when nothing could be sent.
    using SendHook = std::function<bool(const TrainerSlot::Changes&, std::function<void(bool)>)>;
    static SendHook& Send();

private:
    void OpenSelection();
    std::shared_ptr<CharacterItem> Superstar() const;
    void LogSet(const std::string& trainerId, const std::vector<TrainerSlot::CostPart>& paid);

    void SetWrestlerTile(WrestlerTileScript* tile);

    Engine::Ref<WrestlerTileScript> m_WrestlerTile;
    int m_Index = 0;
    State m_State = State::Empty;
    std::shared_ptr<CharacterItem> m_SelectedTrainer;
    bool sending_ = false;
};
