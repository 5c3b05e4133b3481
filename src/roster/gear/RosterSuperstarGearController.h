// The gear panel of the superstar hub's gear flyout: one slot view per slot of the racer's current
// tier, the tier label and the equip-all, tier-upgrade, offer and get-parts buttons. It holds the
// three gear requests every gear screen sends and the refresh they call once the server answered,
// and it notices a risen tier when the hub regains focus and plays the upgrade sequence.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "roster/gear/GearEquipController.h"
#include "roster/gear/GearPlanning.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class CharacterGearData;
class GearSlot;
class RosterSuperstarHubController;
class UIButtonScale;
class UITweenController;
enum class GearSlotState;

// One slot of the panel: its state, label and icons, and the equip popup on a tap.
class RosterSuperstarGearSlotController : public Engine::Behaviour {
public:
    std::shared_ptr<CharacterItem> w;
    int index = 0;
    const GearSlot* gear_slot = nullptr;
    std::string currency_id;
    GearSlotState State;
    GearSlotState PrevState;

    Engine::Ref<Engine::TextLabel> label, lockLevelLabel;
    Engine::Ref<Engine::GameObject> equipIcon, craftIcon, findIcon, lockIcon, itemArea;
    Engine::Ref<Engine::Button> button;
    // The button's shrink while a finger holds it; off with the button while the gear menu is locked.
    Engine::Ref<UIButtonScale> buttonScale;
    // The flash made from equipEffectTemplate when the slot's item goes on; equipEffect is the one
    // on show (null once it has gone). It removes itself after kEquipEffectSeconds.
    Engine::Ref<Engine::GameObject> equipEffectTemplate, equipEffect;
    int equipEffectsPlayed = 0;
    static constexpr float kEquipEffectSeconds = 0.6f;
    // The pop of the slot that equip-all has just filled.
    Engine::Ref<UITweenController> equipTween;

    RosterSuperstarGearSlotController();
    void Init(std::shared_ptr<CharacterItem> character, const GearSlot* slot, int slotIndex);
    void Refresh();
    void UpdateSlotState();
    void UpdateSlotImage();
    void UpdateButton();
    void SetIcon(bool equipable, bool craftable, bool findable, bool locked);
    void PlayEquipVFX();
    void OnTap();
    // The equip popup's mode for a slot state; none for a view that never read its slot.
    static std::optional<GearEquipController::PopupMode> PopupModeFor(GearSlotState state);
    // What equip-all asks of this slot.
    GearPlanning::SlotNeed Need() const;
};

class RosterSuperstarGearController : public Engine::Behaviour {
public:
    static constexpr const char* gearLevelUp = "gearLevelUp";
    static constexpr const char* infoCharacter = "infoCharacter";
    static constexpr int kSlotAnchors = 6;

    // What the gear screens send; tests put recorders here. A sender returns false when nothing
    // went (no session); done receives the outcome and, on a refusal, the server's code.
    struct Requests {
        using Done = std::function<void(bool success, int errorCode)>;
        std::function<bool(const std::string& characterId, int slot, Done)> equip;
        std::function<bool(const std::string& characterId, const std::vector<int>& slots, Done)> multiEquip;
        std::function<bool(const std::string& characterId, Done)> upgrade;
        // A craft blocks the UI until the inventory update; shouldUnblock is asked about an
        // update that is no refusal, done hears the outcome (a refusal always ends the block).
        using Unblock = std::function<bool(const std::string& messageType)>;
        std::function<bool(const std::string& recipeID, Unblock shouldUnblock, Done)> craft;
    };
    static Requests& Sender();

    std::shared_ptr<CharacterItem> w;
    int gearLevelOnLastFocus = 0;
    std::vector<Engine::Ref<RosterSuperstarGearSlotController>> SlotController;
    std::vector<int> slotIndicesToEquip;
    bool levelUpFlag = false;
    bool upgardeSequenceInProgress = false;
    // The last screen info the panel was filled from.
    UIScreen::InfoPtr screenInfo;

    // ---- template ------------------------------------------------------------------------------
    std::vector<Engine::Ref<Engine::Transform>> slotAnchors;
    Engine::Ref<Engine::TextLabel> tierLabel, val_Locked;
    Engine::Ref<Engine::Button> upgradeButton, equipAllButton, offerButton, getPartsButton;
    // The offer button's picture of the bag it sells.
    Engine::Ref<Engine::Image> offerImage;
    // Played when a risen tier hands the hub to the upgrade sequence (intro) and when the
    // sequence hands it back (outro).
    Engine::Ref<UITweenController> introTween, outroTween;

    const std::vector<Engine::Ref<RosterSuperstarGearSlotController>>& GearSlotControllers() const {
        return SlotController;
    }

    void Populate(UIScreen::InfoPtr info);
    // The hub's focus while the flyout is shown.
    void FocusFlyout() { OnFocus(); }
    void OnFocus();
    void Update() override;

    void OnTapUpgrade();
    void OnTapUpgradeAll();
    void OnTapGearOffer();
    void OnTapGearStore();
    bool CheckEquipOnly();
    void PlayUpgradeSequence();
    // Fills the parent: anchored to its corners with no offset.
    void ForceBiDirectionalStretch();
    void EquipeServerCallback(bool success, int errorCode);
    // What equip-all sees of the slot views, in slot order.
    std::vector<GearPlanning::Candidate> Candidates() const;

    static bool EquipGear(const std::string& characterId, int slot, Requests::Done done);
    static bool MultiEquipGear(const std::string& characterId, const std::vector<int>& slots, Requests::Done done);
    static bool GearLevelUpgrade(const std::string& characterId, Requests::Done done);
    static bool CurrencyCraft(const std::string& recipeID, Requests::Unblock shouldUnblock, Requests::Done done);
    // Refreshes the open hub and its gear panel once a gear request has been answered.
    static void RefreshOnCallback(bool showLevelUp);
    // A refused gear request: the server's error over the screens, in the part error's form.
    static void ShowGearError(int errorCode);
    // The server's code of the last reply of a message type, 0 when there is none.
    static int LastErrorCode(const std::string& messageType);

    // The row of the tier the panel shows, or null.
    const CharacterGearData* DisplayedRow() const;

private:
    std::optional<Engine::Vector3> restScale_;
    static RosterSuperstarHubController* OpenHub();
    // The offer bag's store picture into the offer image, unless it is on its way already.
    void LoadOfferImage(const std::string& bag);
    void ShowButtons(bool upgrade, bool equipAll, bool offer, bool getParts);
    void ClearSlotViews();
    void CreateSlotView(int i);
};
