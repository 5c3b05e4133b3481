/*
 * Holds a gem's modifier and turns it into the counter, damage, healing and texts that a block
 * shows. SetGemModifier is the main way in: it checks the gem type against the modifier table,
 * records owner and row, stores the two boxed parameters and derives counter_ from them. That
 * counter is shared: GetMultiplier reads it as the factor for damage and healing, and
 * UpdateGemText prints it on the labels. The row in gemModifierData decides which side is
 * affected. The static figure functions take their inputs as arguments, so a match can be counted
 * without a live block.
 */
#include "collapse/board/blocks/PZGameBlockModifiers.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityState.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "engine/objects/GameObject.h"

namespace GXProto {

namespace BoxedValue {
// The stored type must be exactly int: a bool, a float or a 16-bit integer is refused, and
// SetGemModifier then puts its default in place.
bool IsInt(const std::any& value) { return value.type() == typeid(int); }
bool IsNumber(const std::any& value) {
    const std::type_info& t = value.type();
    return t == typeid(int) || t == typeid(float) || t == typeid(double) || t == typeid(std::int16_t) ||
           t == typeid(std::int64_t);
}
// The pointer form of any_cast yields null on a type mismatch instead of throwing, so the kinds
// are tried in turn and an empty value falls through to 0.
float AsFloat(const std::any& value) {
    if (const int* i = std::any_cast<int>(&value)) return static_cast<float>(*i);
    if (const float* f = std::any_cast<float>(&value)) return *f;
    if (const double* d = std::any_cast<double>(&value)) return static_cast<float>(*d);
    if (const std::int16_t* s = std::any_cast<std::int16_t>(&value)) return static_cast<float>(*s);
    if (const std::int64_t* l = std::any_cast<std::int64_t>(&value)) return static_cast<float>(*l);
    return 0;
}
// Unlike AsFloat this does not convert: a boxed 2.5f or a 64-bit 7 gives 0.
int AsInt(const std::any& value) {
    const int* i = std::any_cast<int>(&value);
    return i ? *i : 0;
}
} // namespace BoxedValue

namespace {
void ShowLabel(const Engine::Ref<Engine::Text>& label, bool shown) {
    if (label && label->gameObject()) {
        label->gameObject()->SetActive(shown);
    }
}
} // namespace

// The flip side is taken over just once: after owner 1 has filled a flipGemPlayerIndex of -1, a
// later change to owner 0 leaves it at 1. The labels are refreshed because the countdown colour
// depends on the owner.
void PZGameBlockModifiers::SetOwnerPlayerIndex(int value) {
    ownerPlayerIndex_ = value;
    if (flipGemPlayerIndex < 0) {
        flipGemPlayerIndex = value;
    }
    UpdateGemText();
}

void PZGameBlockModifiers::_SetCounter(int value, bool updateText) {
    counter_ = value;
    if (updateText) {
        UpdateGemText();
    }
}

// None needs no table, and neither does a Multiplier on an Obstacle. For the rest a missing table
// manager or row means refusal.
bool PZGameBlockModifiers::CanReceiveGemModifier(GemModifier modifier) const {
    if (modifier == GemModifier::None) {
        return true;
    }
    if (modifier == GemModifier::Multiplier && gemType == GemType::Obstacle) {
        return true;
    }
    if (!GemModifierDataManager::HasInstance()) {
        return false;
    }
    const GemModifierData* row = GemModifierDataManager::Instance().GetData(Engine::EnumToString(modifier), true);
    return row && row->IsValidGemType(gemType);
}

void PZGameBlockModifiers::_SetGemModifier(GemModifier value, bool setupSprite) {
    // Leaving Multiplier resets the counter to 1, so that a modifier which sets no counter of its
    // own does not inherit, say, a 4.
    if (gemModifier_ == GemModifier::Multiplier && value != GemModifier::Multiplier) {
        _SetCounter(1, setupSprite);
    }
    // The row is attached just when it accepts the gem type. A Multiplier on an Obstacle can
    // therefore have no row, which GetMultiplier and GetGemModifier read as affecting whichever
    // side asks.
    gemModifierData = nullptr;
    if (value != GemModifier::None && GemModifierDataManager::HasInstance()) {
        GemModifierData* row = GemModifierDataManager::Instance().GetData(Engine::EnumToString(value), true);
        if (row && row->IsValidGemType(gemType)) {
            gemModifierData = row;
        }
    }
    gemModifier_ = value;
    if (setupSprite) {
        UpdateGemText();
        SetupSprite();
    }
}

bool PZGameBlockModifiers::SetGemModifier(GemModifier value, std::any param1, std::any param2, int ownerplayerindex,
                                          bool setupSprite) {
    if (!CanReceiveGemModifier(value)) {
        return false;
    }
    // Cleared before the label refresh below, so UpdateGemText does not colour the labels by the
    // outgoing modifier's row.
    gemModifierData = nullptr;
    // A negative owner keeps the present one; the AbilityState overload relies on this.
    if (ownerplayerindex >= 0) {
        ownerPlayerIndex_ = ownerplayerindex;
        if (setupSprite) {
            if (flipGemPlayerIndex < 0) {
                flipGemPlayerIndex = ownerplayerindex;
            }
            UpdateGemText();
        }
    }
    // Runs before the new parameters are stored, so its refresh still sees the old ones. The
    // _SetCounter calls in the switch refresh the labels again with the final values.
    _SetGemModifier(value, setupSprite);
    gemModifierParam1 = std::move(param1);
    gemModifierParam2 = std::move(param2);
    using BoxedValue::IsInt;
    switch (value) {
    case GemModifier::Multiplier:
        // Without usable parameters the factor is 2. A missing end value copies the start value,
        // so growth changes nothing: 3 and nothing become 3 and 3, and the counter is 3.
        if (!IsInt(gemModifierParam1)) {
            gemModifierParam1 = 2;
        }
        if (!IsInt(gemModifierParam2)) {
            gemModifierParam2 = gemModifierParam1;
        }
        _SetCounter(static_cast<int>(std::trunc(GetInterpolatedParamsValue())), setupSprite);
        break;
    case GemModifier::Strike:
    case GemModifier::Block:
    case GemModifier::Heal:
        if (!IsInt(gemModifierParam1)) {
            gemModifierParam1 = 0;
        }
        if (!IsInt(gemModifierParam2)) {
            gemModifierParam2 = 0;
        }
        _SetCounter(static_cast<int>(std::trunc(GetInterpolatedParamsValue())), setupSprite);
        break;
    case GemModifier::Countdown:
        // Without an integer the countdown starts at 1.
        _SetCounter(IsInt(gemModifierParam1) ? BoxedValue::AsInt(gemModifierParam1) : 1, setupSprite);
        break;
    case GemModifier::Submission: {
        if (!gemModifierParam1.has_value()) {
            gemModifierParam1 = 0;
        }
        const int n = IsInt(gemModifierParam1) ? BoxedValue::AsInt(gemModifierParam1) : 0;
        // The caller's second parameter is overwritten with a bool that says whether a countdown
        // runs. It must be stored before _SetCounter, whose label refresh reads it: n = 3 shows a
        // 3, while n = 0 sets the counter to 1 and keeps the countdown label hidden.
        gemModifierParam2 = n > 0;
        _SetCounter(n > 0 ? n : 1, setupSprite);
        break;
    }
    default:
        break;
    }
    return true;
}

bool PZGameBlockModifiers::SetGemModifier(GemModifier value, std::any param1, std::any param2, AbilityState*, int,
                                          bool) {
    return SetGemModifier(value, std::move(param1), std::move(param2), -1, true);
}

void PZGameBlockModifiers::DestroyGemModifierFX() {
    if (gemModifierInitiateFX) {
        Engine::Object::Destroy(gemModifierInitiateFX.Get());
    }
    if (gemModifierIdleFX) {
        Engine::Object::Destroy(gemModifierIdleFX.Get());
    }
    gemModifierInitiateFX = nullptr;
    gemModifierIdleFX = nullptr;
}

// Takes away the visuals alone: gemModifier_, its row, the parameters and the counter stay, so
// clearing the modifier itself needs its own call.
void PZGameBlockModifiers::DestroyGemModifierIconAndFX() {
    if (gemModifierIcon) {
        Engine::Object::Destroy(gemModifierIcon->gameObject());
    }
    gemModifierIcon = nullptr;
    DestroyGemModifierFX();
    modifierSprite = nullptr;
}

GemModifier PZGameBlockModifiers::GetGemModifier(int targetPlayerIndex) const {
    if (!gemModifierData || gemModifierData->AffectsPlayer(targetPlayerIndex, ownerPlayerIndex_)) {
        return gemModifier_;
    }
    return GemModifier::None;
}

// A modifier without an owner (negative index) belongs to whoever asks. The row's affected side
// plays no part here, unlike in GetGemModifier.
GemModifier PZGameBlockModifiers::GetGemModifierForOwner(int ownerplayerindex) const {
    return ownerPlayerIndex_ < 0 || ownerPlayerIndex_ == ownerplayerindex ? gemModifier_ : GemModifier::None;
}

// Returns the neutral 1 when the modifier does not affect the side whose turn it is, so the same
// gem can give 3 on one side's turn and 1 on the other's.
int PZGameBlockModifiers::GetMultiplier() const {
    if (gemModifier_ == GemModifier::Multiplier &&
        (!gemModifierData || gemModifierData->AffectsPlayer(CurrentPlayerIndex(), ownerPlayerIndex_))) {
        return counter_;
    }
    return 1;
}

// Moves from param1 towards param2 by the item's LevelGrowth: 2 and 10 at 0.25 give 2 + 8 * 0.25 =
// 4. Without an ability state or item there is no growth, and an integer param1 is returned as it
// is.
float PZGameBlockModifiers::GetInterpolatedParamsValue() const {
    const AbilityItem* item = gemModifierAbilityState ? gemModifierAbilityState->Item.get() : nullptr;
    if (item && BoxedValue::IsNumber(gemModifierParam1) && BoxedValue::IsNumber(gemModifierParam2)) {
        const float p1 = BoxedValue::AsFloat(gemModifierParam1);
        return p1 + (BoxedValue::AsFloat(gemModifierParam2) - p1) * item->LevelGrowth();
    }
    return BoxedValue::IsInt(gemModifierParam1) ? static_cast<float>(BoxedValue::AsInt(gemModifierParam1)) : 0.0f;
}

bool PZGameBlockModifiers::GemTypesMatchAny(GemType a, GemType b) {
    if (a == GemType::Obstacle || b == GemType::Obstacle) {
        return false;
    }
    if (GemTypeExtension::IsPowerGem(a) && GemTypeExtension::IsPowerGem(b)) {
        return true;
    }
    return HasAnyBit(a, b);
}

// The raw gemModifier_ is passed, so Injured and Heal give 0 on either side's turn, while the
// multiplier still depends on the current side.
int PZGameBlockModifiers::CalculateDamage(int player, const UniqueGemTypes& gemMatch) const {
    return CalculateDamage(player, gemType, gemModifier_, GetMultiplier(), gemMatch);
}

int PZGameBlockModifiers::CalculateDamage(int, GemType gemtype, GemModifier modifier, int multiplier,
                                          const UniqueGemTypes& gemMatch) {
    if (modifier == GemModifier::Injured || modifier == GemModifier::Heal) {
        return 0;
    }
    float sum = 0;
    // The list holds distinct types, so the number of matched gems has no influence: two listed
    // types that match this gem at a multiplier of 3 give 6. An empty list gives 0.
    for (GemType type : gemMatch) {
        if (GemTypesMatchAny(type, gemtype)) {
            sum += static_cast<float>(multiplier);
        }
    }
    return static_cast<int>(std::trunc(sum));
}

int PZGameBlockModifiers::CalculateDamage(int player, const GemMatch& gemMatch, int matchIndex,
                                          const GemMatch* gemMatchOverride) {
    const GemMatch& counted = gemMatchOverride ? *gemMatchOverride : gemMatch;
    return CalculateDamage(player, gemMatch.GetGemType(matchIndex), gemMatch.GetGemModifier(matchIndex, 0),
                           gemMatch.GetMultiplier(matchIndex), counted.GetUniqueGemTypes());
}

float PZGameBlockModifiers::CalculateDamage(int) const { return static_cast<float>(GetMultiplier()); }

float PZGameBlockModifiers::CalculateDamage(int, GemType, int multiplier, float, GemModifier) {
    return static_cast<float>(multiplier);
}

// The modifier is read as the current side sees it, so a Heal that does not affect that side gives
// 0. HealthSteal both heals and deals damage, since the damage figure zeroes just Injured and
// Heal.
int PZGameBlockModifiers::CalculateHealing(int player, const UniqueGemTypes& gemMatch) const {
    return CalculateHealing(player, gemType, GetGemModifier(), gemModifierParam1, gemModifierParam2, GetMultiplier(),
                            gemMatch);
}

int PZGameBlockModifiers::CalculateHealing(int, GemType gemtype, GemModifier modifier, const std::any& modifierParam1,
                                           const std::any& modifierParam2, int multiplier,
                                           const UniqueGemTypes& gemMatch) {
    if (!CanHeal(modifier)) {
        return 0;
    }
    // A parameter that is not an integer counts as 0 (a HealthSteal set up without parameters).
    const int p1 = BoxedValue::AsInt(modifierParam1);
    const int p2 = BoxedValue::AsInt(modifierParam2);
    float sum = 0;
    for (GemType type : gemMatch) {
        if (GemTypesMatchAny(type, gemtype)) {
            sum += static_cast<float>(p1 + (p2 - p1)) * static_cast<float>(multiplier);
        }
    }
    return static_cast<int>(std::trunc(sum));
}

// DamageParagraph counts a text that is no positive whole number as 0, so a Rainbow's question
// marks add nothing to its total.
std::string PZGameBlockModifiers::GetDamageString(int player) const {
    if (gemType == GemType::Rainbow) {
        return "???";
    }
    return std::to_string(static_cast<long long>(std::trunc(CalculateDamage(player))));
}

int PZGameBlockModifiers::CalculateHealing(int player, const GemMatch& gemMatch, int matchIndex,
                                           const GemMatch* gemMatchOverride) {
    const GemMatch& counted = gemMatchOverride ? *gemMatchOverride : gemMatch;
    return CalculateHealing(player, gemMatch.GetGemType(matchIndex), gemMatch.GetGemModifier(matchIndex, 0),
                            gemMatch.GetGemModifierParam1(matchIndex, 0),
                            gemMatch.GetGemModifierParam2(matchIndex, 0), gemMatch.GetMultiplier(matchIndex),
                            counted.GetUniqueGemTypes());
}

std::string PZGameBlockModifiers::GetModDisplayName() const {
    if (gemModifierData && GemModifierDataManager::IsGemModifierVisible(gemModifier_, ownerPlayerIndex_)) {
        return gemModifierData->DisplayName;
    }
    return {};
}

std::string PZGameBlockModifiers::GetModifierDescription(int viewerIndex) const {
    if (!gemModifierData || !GemModifierDataManager::IsGemModifierVisible(gemModifier_, ownerPlayerIndex_)) {
        return {};
    }
    std::string text;
    // The viewer's side is asked first, so a row affecting both sides gives the self text. 1 -
    // viewerIndex names the other side, which works for 0 and 1 alone.
    if (gemModifierData->AffectsPlayer(viewerIndex, ownerPlayerIndex_)) {
        text = gemModifierData->Description_AffectsSelf;
    } else if (gemModifierData->AffectsPlayer(1 - viewerIndex, ownerPlayerIndex_)) {
        text = gemModifierData->Description_AffectsOpponent;
    }
    return text.empty() ? text : gemModifierData->ParseDescription(this, text, 0);
}

void PZGameBlockModifiers::UpdateGemText() {
    if (countdownLabel) {
        // The cast gives null unless a bool is stored, so an integer second parameter cannot turn
        // the Submission countdown on.
        const bool* running = std::any_cast<bool>(&gemModifierParam2);
        const bool shown = gemModifier_ == GemModifier::Countdown ||
                           (gemModifier_ == GemModifier::Submission && running && *running);
        ShowLabel(countdownLabel, shown);
        if (shown) {
            countdownLabel->SetText(std::to_string(counter_));
        }
        if (gemModifierData) {
            using AP = GemModifierData::AffectedPlayer;
            const AP affected = gemModifierData->affectedPlayer;
            // The colours are seen from side 0, not from the side to move: a row for the Opponent
            // with owner 1 affects side 0 and gets ownerMultiplierColor, while a row for the Owner
            // with owner 1 keeps the opponent colour.
            Engine::Color color = opponentMultiplierColor;
            if (affected == AP::Both || (ownerPlayerIndex_ != 0 && ownerPlayerIndex_ != 1)) {
                color = bothMultiplierColor;
            } else if ((affected == AP::Owner && ownerPlayerIndex_ == 0) ||
                       (affected == AP::Opponent && ownerPlayerIndex_ == 1)) {
                color = ownerMultiplierColor;
            }
            countdownLabel->SetColor(color);
        }
    }
    if (counterLabel) {
        // Depends on the number and not on the kind of modifier; 1 and below stay hidden.
        const bool shown = counter_ > 1;
        ShowLabel(counterLabel, shown);
        if (shown) {
            counterLabel->SetText(std::to_string(counter_));
        }
        if (gemModifierData) {
            counterLabel->SetColor(Engine::Color::white());
        }
    }
}

int PZGameBlockModifiers::CurrentPlayerIndex() const {
    if (BattleSceneRegistry::HasInstance()) {
        if (const IBattleGame* game = BattleSceneRegistry::Instance()->BattleGame()) {
            return game->CurrentTeam().Index();
        }
    }
    return 0;
}

void PZGameGemModifierIcon::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (modifierIcon) {
        modifierIcon->SetSprite(std::move(sprite));
    }
}

} // namespace GXProto
