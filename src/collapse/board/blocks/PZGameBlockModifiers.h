// The modifier half of a board block: one gem modifier with its owner, two free parameters and a
// counter, the multiplier, countdown and submission rules, the two number labels and the damage
// and healing figures. The block (PZGameBlock) derives from it and keeps its gem type here.
#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "collapse/board/tables/GemType.h"
#include "core/data/GemModifier.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"

class AbilityData;
class AbilityState;

namespace GXProto {

class GemModifierData;

class GemMatch;

// The modifier icon of a block.
class PZGameGemModifierIcon : public Engine::Behaviour {
public:
    // Puts the sprite on the icon's image when there is one.
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite);
    // An ability's icon is not shown on a block.
    void SetSprite(const AbilityData*) {}
    Engine::Ref<Engine::Image> modifierIcon;
};

class PZGameBlockModifiers {
public:
    virtual ~PZGameBlockModifiers() = default;

    // Class-wide label colours.
    static inline Engine::Color ownerMultiplierColor{0, 0, 1, 1};
    static inline Engine::Color opponentMultiplierColor{1, 0, 0, 1};
    static inline Engine::Color bothMultiplierColor{0, 0, 0, 1};

    // ---- setting --------------------------------------------------------------------------------
    // Whether the modifier was accepted; a refused one changes nothing.
    bool SetGemModifier(GemModifier value, std::any param1, std::any param2, int ownerplayerindex,
                        bool setupSprite);
    // The ability state, owner and sprite flag are ignored: owner -1, sprite set-up on.
    bool SetGemModifier(GemModifier value, std::any param1, std::any param2, AbilityState* abilityState,
                        int ownerplayerindex, bool setupSprite);
    // The modifier and its row, without parameters or owner.
    void _SetGemModifier(GemModifier value, bool setupSprite);
    bool CanReceiveGemModifier(GemModifier modifier) const;
    void DestroyGemModifierFX();
    // A gem type change takes the modifier icon, both effects and the modifier's sprite away.
    void DestroyGemModifierIconAndFX();

    GemModifier gemModifier() const { return gemModifier_; }
    void SetGemModifierProperty(GemModifier value) { _SetGemModifier(value, true); }
    int ownerPlayerIndex() const { return ownerPlayerIndex_; }
    void SetOwnerPlayerIndex(int value);

    int Counter() const { return counter_; }
    void SetCounter(int value) { _SetCounter(value, true); }
    void _SetCounter(int value, bool updateText);
    int GetRawCounterCount() const { return counter_; }

    // ---- reading --------------------------------------------------------------------------------
    // The modifier when it has no row or its row affects the current side with this owner.
    GemModifier GetGemModifier() const { return GetGemModifier(CurrentPlayerIndex()); }
    GemModifier GetGemModifier(int targetPlayerIndex) const;
    GemModifierData* GetGemModifierData() const { return gemModifierData; }
    GemModifier GetGemModifierForOwner(int ownerplayerindex) const;
    int GetMultiplier() const;
    float GetInterpolatedParamsValue() const;
    static float GetInterpolatedParamsValue(float min, float max, float levelGrowth) {
        return (max - min) * levelGrowth + min;
    }
    bool CanDealDamage() const { return CanDealDamage(GetGemModifier()); }
    static bool CanDealDamage(GemModifier modifier) {
        return modifier != GemModifier::Heal && modifier != GemModifier::Injured;
    }
    bool CanHeal() const { return CanHeal(GetGemModifier()); }
    static bool CanHeal(GemModifier modifier) {
        return modifier == GemModifier::HealthSteal || modifier == GemModifier::Heal;
    }
    bool CanBreakPin() const { return false; }
    static bool CanBreakPin(GemModifier) { return false; }
    bool CanBreakSubmission() const { return false; }
    static bool CanBreakSubmission(GemModifier) { return false; }
    static bool CanChargeAbility(GemModifier) { return false; }
    void RemoveSubmissionMod(int) {}

    // ---- figures --------------------------------------------------------------------------------
    // A match enters the figures as its distinct gem types in first-seen order.
    using UniqueGemTypes = std::vector<GemType>;
    int CalculateDamage(int player, const UniqueGemTypes& gemMatch) const;
    static int CalculateDamage(int player, GemType gemtype, GemModifier modifier, int multiplier,
                               const UniqueGemTypes& gemMatch);
    float CalculateDamage(int player) const;
    static float CalculateDamage(int player, GemType gemType, int multiplier, float additionalDamageBoostPercent,
                                 GemModifier gemModifier);
    // The matched gem at matchIndex, its modifier as side 0 sees it, counted against the override
    // match's distinct types when given, else against its own match's.
    static int CalculateDamage(int player, const GemMatch& gemMatch, int matchIndex,
                               const GemMatch* gemMatchOverride);
    int CalculateHealing(int player, const UniqueGemTypes& gemMatch) const;
    static int CalculateHealing(int player, GemType gemtype, GemModifier modifier, const std::any& modifierParam1,
                                const std::any& modifierParam2, int multiplier, const UniqueGemTypes& gemMatch);
    // As above with the matched gem's modifier and both its parameters as side 0 sees them.
    static int CalculateHealing(int player, const GemMatch& gemMatch, int matchIndex,
                                const GemMatch* gemMatchOverride);
    // Two gem types match for a count (any kind of match): never with an exact Obstacle; two
    // power pieces always; else when they share a bit.
    static bool GemTypesMatchAny(GemType a, GemType b);
    std::string GetDamageString(int player) const;

    // ---- texts ----------------------------------------------------------------------------------
    std::string GetModDisplayName() const;
    // The modifier paragraph of the block description for the viewer side (0 or 1).
    std::string GetModifierDescription(int viewerIndex) const;
    virtual void UpdateGemText();

    // ---- the block's side -----------------------------------------------------------------------
    // The side whose turn it is; the registered battle game's current team, else the user side.
    virtual int CurrentPlayerIndex() const;
    // The block's picture after a modifier change; the block draws it.
    virtual void SetupSprite() {}

    // The block's gem type (the block's own field).
    GemType gemType = GemType::None;
    // The side the block shows when flipped; takes the owner while negative.
    int flipGemPlayerIndex = -1;

    GemModifierData* gemModifierData = nullptr;
    std::any gemModifierParam1;
    std::any gemModifierParam2;
    AbilityState* gemModifierAbilityState = nullptr;
    Engine::Ref<Engine::Text> counterLabel;
    Engine::Ref<Engine::Text> countdownLabel;
    Engine::Ref<PZGameGemModifierIcon> gemModifierIcon;
    std::shared_ptr<Engine::Sprite> modifierSprite;
    Engine::Ref<Engine::GameObject> gemModifierInitiateFX;
    Engine::Ref<Engine::GameObject> gemModifierIdleFX;

protected:
    GemModifier gemModifier_ = GemModifier::None;
    int ownerPlayerIndex_ = -1;
    int counter_ = 0;
};

// A boxed parameter's kinds as the modifier rules read them.
namespace BoxedValue {
bool IsInt(const std::any& value);
// Int, float, double, 16- and 64-bit integers.
bool IsNumber(const std::any& value);
// The number as a float (0 for anything else).
float AsFloat(const std::any& value);
int AsInt(const std::any& value);
} // namespace BoxedValue

} // namespace GXProto
