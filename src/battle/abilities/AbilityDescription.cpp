/*
 * Turns an ability's description into the text a player reads, by replacing tokens for damage, six
 * trigger values, script lookups, sums and macros. The public entry points fetch the script row,
 * work out growth, boosts or colours for their kind of preview, and hand over to one central
 * ReplaceTokens. A lookup token can pull in another row's description, which runs through the same
 * replacement again, so the calls are recursive. Buff lists, colours, the nesting count and the
 * combined up or down state are shared between those nested calls through item_, while depth_
 * limits how far they go.
 */
#include "battle/abilities/AbilityDescription.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

#include "battle/BattleModelHooks.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "engine/util/Log.h"
#include "core/data/AbilityValue.h"
#include "core/data/GemSelection.h"
#include "core/data/OrvLocalization.h"
#include "gear/parts/BuffEffects.h"
#include "engine/util/Enum.h"

// The first lookup parameter has to name a stored end, because its text is used as the id of
// another script row; interpolated values are not accepted.
const std::array<std::string_view, 12> AbilityItem::validParam1Names = {
    "TriggerMinVal1", "TriggerMaxVal1", "TriggerMinVal2", "TriggerMaxVal2", "TriggerMinVal3", "TriggerMaxVal3",
    "TriggerMinVal4", "TriggerMaxVal4", "TriggerMinVal5", "TriggerMaxVal5", "TriggerMinVal6", "TriggerMaxVal6"};
// TriggerScriptParam relies on this list: once "Description" and the stored ends are handled, a
// name that is left must be val1 to val6, since its number is then read without a check.
const std::array<std::string_view, 19> AbilityItem::validParam2Names = {
    "Description",    "TriggerMinVal1", "TriggerMaxVal1", "TriggerMinVal2", "TriggerMaxVal2",
    "TriggerMinVal3", "TriggerMaxVal3", "TriggerMinVal4", "TriggerMaxVal4", "TriggerMinVal5",
    "TriggerMaxVal5", "TriggerMinVal6", "TriggerMaxVal6", "val1",           "val2",
    "val3",           "val4",           "val5",           "val6"};
// SumOf relies on this list in the same way. Names outside it are tried as plain integers, so a
// new entry also needs its own branch there.
const std::array<std::string_view, 19> AbilityItem::validSumParamNames = {
    "Damage",         "TriggerMinVal1", "TriggerMaxVal1", "TriggerMinVal2", "TriggerMaxVal2",
    "TriggerMinVal3", "TriggerMaxVal3", "TriggerMinVal4", "TriggerMaxVal4", "TriggerMinVal5",
    "TriggerMaxVal5", "TriggerMinVal6", "TriggerMaxVal6", "val1",           "val2",
    "val3",           "val4",           "val5",           "val6"};

namespace {

using PreviewState = AbilityItem::AbilityPreviewState;
using Effect = BuffData::BuffEffectType;

constexpr std::string_view kColorFormatOpen = "<color=";
constexpr std::string_view kUnchangedColor = "#FFFFFFFF";
constexpr std::string_view kParamStart = "<GetTriggerScriptParam(";
constexpr std::string_view kSumStart = "<Sum(";
constexpr std::string_view kFunctionEnd = ")>";

// n counts from 1 to 6 and is not checked here; 0 would wrap to a huge index. Callers check the
// range or take n from NumberAfter.
const MinMaxVal& Pair(const AbilityTriggerValues& values, int n) {
    return values.TriggerVals[std::size_t(n - 1)];
}

// The integer a stored value counts as: an enumeration its number, any other kind 0.
int IntegerOf(const std::any& value) {
    // The pointer form of any_cast gives null unless the stored type matches exactly, so each kind
    // is tried in turn and a string or float ends as 0.
    if (const int* i = std::any_cast<int>(&value)) return *i;
    if (const GemType* g = std::any_cast<GemType>(&value)) return int(*g);
    if (const GemModifier* m = std::any_cast<GemModifier>(&value)) return int(*m);
    if (const GemModifierAffectedPlayer* p = std::any_cast<GemModifierAffectedPlayer>(&value)) return int(*p);
    if (const GemSelectionType* s = std::any_cast<GemSelectionType>(&value)) return int(*s);
    return 0;
}

// The search resumes behind the inserted text. This matters for the colour step, which replaces a
// token with a text containing that same token and would otherwise never finish.
void ReplaceAll(std::string& text, std::string_view token, std::string_view with) {
    if (token.empty()) {
        return;
    }
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size())) {
        text.replace(at, token.size(), with);
    }
}

// Returns a copy, so the result stays valid after the source text has been replaced.
std::string Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Always gives at least one part, an empty one for empty input, so fewer than two parts means that
// no comma was present. Empty parts are kept and blanks are left for the caller to trim.
std::vector<std::string> SplitParams(std::string_view params) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = params.find(','); at != std::string_view::npos; at = params.find(',', from)) {
        parts.emplace_back(params.substr(from, at - from));
        from = at + 1;
    }
    parts.emplace_back(params.substr(from));
    return parts;
}

// The comparison is exact, including letter case.
template <std::size_t N> bool IsOneOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view n : names) {
        if (n == name) return true;
    }
    return false;
}

// The value number that ends a name such as "TriggerMinVal3" or "val3", when it has that prefix.
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix) {
    // Exactly one digit may follow the prefix: "val3" with prefix "val" gives 3, while "val12" and
    // "val7" give nothing.
    if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    const char digit = name.back();
    if (digit < '1' || digit > '6') {
        return std::nullopt;
    }
    return digit - '0';
}

std::string IntText(long long v) { return std::to_string(v); }

// A single-precision number as text, whole numbers without decimals.
std::string FloatText(float v) {
    // Without a format argument to_chars writes the shortest digits that read back as the same
    // float, so 12.5 becomes "12.5" and 12 becomes "12".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// Halves to even, as the display rounding does everywhere else.
float RoundNearest(float v) { return std::nearbyint(v); }

// The current number stays plain and the next one follows in green behind an up arrow; nobr keeps
// the bracketed part from being split across lines.
std::string Increase(std::string_view now, std::string_view next) {
    return std::string(now) + " <nobr>(<color=#00FF00FF><sprite=\"arrowDeltaUp\" index=0 tint=1>" +
           std::string(next) + "</color>)</nobr>";
}

// The red counterpart, with a down arrow, for a next number below the current one.
std::string Decrease(std::string_view now, std::string_view next) {
    return std::string(now) + " <nobr>(<color=#FF0000FF><sprite=\"arrowDeltaDown\" index=0 tint=1>" +
           std::string(next) + "</color>)</nobr>";
}

// Equal numbers would be shown as a decrease, so callers compare for inequality first.
std::string Compared(long long now, long long next) {
    return now < next ? Increase(IntText(now), IntText(next)) : Decrease(IntText(now), IntText(next));
}

std::string ValueToken(int n) { return "<val" + std::to_string(n) + ">"; }

} // namespace

// ---- values of a variant ---------------------------------------------------------------------

AbilityTriggerValues AbilityTriggerValues::Of(const TriggerScriptData& tsd, int variantNo) {
    AbilityTriggerValues values;
    const auto& variants = tsd.param();
    const TriggerScriptDataVariant* variant = nullptr;
    // A negative or too large number, or an empty slot, falls back to the first variant. With
    // three variants, 5 selects variant 0.
    if (variantNo >= 0 && std::size_t(variantNo) < variants.size() && variants[std::size_t(variantNo)]) {
        variant = &*variants[std::size_t(variantNo)];
    } else if (!variants.empty() && variants.front()) {
        variant = &*variants.front();
    }
    // With no usable variant at all, the default-constructed values are returned, so callers never
    // have to handle a null.
    if (!variant) {
        return values;
    }
    values.TriggerVals = variant->TriggerVals;
    values.val_damage_flags = variant->val_damage_flags;
    values.Damage = variant->Damage;
    return values;
}

// ---- the source's defaults -------------------------------------------------------------------

int AbilityDescriptionSource::CalcDamage(const TriggerScriptData* tsd, float growth) const {
    // A null script means the source's own one, and a negative growth means the growth of the
    // current level. The result is truncated toward zero, so 12.9 counts as 12.
    if (!tsd) tsd = TriggerScript();
    if (!tsd) return 0;
    if (growth < 0) growth = LevelGrowth();
    return int(AbilityTriggerValues::Of(*tsd, VariantNo()).Damage.GetInterpolatedParamsValue(growth));
}

int AbilityDescriptionSource::GetTriggerVal(int n, const TriggerScriptData* tsd, const AbilityState*,
                                            float growth) const {
    if (!tsd) tsd = TriggerScript();
    if (!tsd || n < 1 || n > 6) return 0;
    // Written as a negated comparison so that NaN, like a negative growth, selects the current
    // level's growth. A value number outside 1 to 6 has already given 0.
    if (!(growth >= 0)) growth = LevelGrowth();
    return int(Pair(AbilityTriggerValues::Of(*tsd, VariantNo()), n).GetInterpolatedParamsValue(growth));
}

std::optional<float> AbilityDescriptionSource::CalcDamageBoosted(const AbilityState&, float,
                                                                 const TriggerScriptData*) const {
    // No boosted damage is known by default; the central ReplaceTokens then logs an error and
    // carries on with the damage it was given.
    return std::nullopt;
}

AbilityDescriptionSource::BoostTypes AbilityDescriptionSource::GetBoostTypeArray(const TriggerScriptData&, GemType&,
                                                                                 GemModifier&) const {
    // By default no value is boosted. The gem and modifier references stay untouched, so whatever
    // the caller put in them before the call remains in force.
    BoostTypes types;
    types.fill(Effect::None);
    return types;
}

// ---- conversions -----------------------------------------------------------------------------

std::string AbilityDescriptions::ConvertToString(const std::any& o, bool negate) {
    // A modifier's or gem's display name lives with the board's rows; without one the value's
    // own text stands.
    BattleModelHooks::EnsureInstalled();
    // The board's name is asked for first and wins over the conversions below. It is returned as
    // it stands, whatever negate says.
    if (BattleModelHooks::BoardDisplayName) {
        if (std::optional<std::string> name = BattleModelHooks::BoardDisplayName(o)) {
            return *name;
        }
    }
    // Only integers honour negate. Widening before the minus keeps the smallest int from
    // overflowing.
    if (const int* i = std::any_cast<int>(&o)) return IntText(negate ? -(long long)*i : *i);
    if (const GemType* g = std::any_cast<GemType>(&o)) return OrvCore::OrvLocalization::Get(*g);
    if (const GemModifier* m = std::any_cast<GemModifier>(&o)) return OrvCore::OrvLocalization::Get(*m);
    if (const GemModifierAffectedPlayer* p = std::any_cast<GemModifierAffectedPlayer>(&o)) return Engine::EnumToString(*p);
    if (const GemSelectionType* s = std::any_cast<GemSelectionType>(&o)) return Engine::EnumToString(*s);
    if (const std::string* s = std::any_cast<std::string>(&o)) return *s;
    // An empty value or an unlisted type becomes empty text, so its token simply vanishes from the
    // description.
    return {};
}

// ---- plain descriptions ----------------------------------------------------------------------

std::optional<std::string> AbilityDescriptions::GetUnparsedDescription(bool includeTimingInfo) const {
    // Having no row or no script gives no result at all, which callers can tell apart from an
    // empty description.
    const TriggerScriptData* tsd = source_.HasRow() ? source_.TriggerScript() : nullptr;
    if (!tsd) {
        return std::nullopt;
    }
    std::string text = OrvCore::OrvLocalization::Get(tsd->Description());
    if (includeTimingInfo) {
        // The phase macro is put in front only for passives that have a phase and whose text does
        // not place the macro itself. It stays a macro here, and ReplaceTokens fills it in later.
        if (text.find(AbilityItem::MACRO_BATTLEPHASE) == std::string::npos && item_.isPassive &&
            source_.PassiveBattlePhase()) {
            text = std::string(AbilityItem::MACRO_BATTLEPHASE) + " " + text;
        }
        // The cooldown sentence is appended only when there is a cooldown and the text does not
        // already mention it through the macro.
        if (text.find(AbilityItem::MACRO_COOLDOWN) == std::string::npos && source_.CoolDown() > 0) {
            text += " " + OrvCore::OrvLocalization::Get("!!PASSIVE_COOLDOWN");
        }
    }
    return text;
}

std::optional<std::string> AbilityDescriptions::GetParsedDescription(const AbilityState* abilityState) const {
    const auto text = GetUnparsedDescription(true);
    // A null state is valid and gives the text without battle boosts, which is how the preview
    // overload uses it.
    return text ? ReplaceTokens(*text, abilityState) : std::nullopt;
}

std::optional<std::string> AbilityDescriptions::GetParsedPreviewDescription() const {
    return GetParsedDescription(nullptr);
}

std::optional<std::string> AbilityDescriptions::ReplaceTokens(std::string_view input,
                                                               const AbilityState* abilityState) const {
    const TriggerScriptData* tsd = source_.HasRow() ? source_.TriggerScript() : nullptr;
    if (!tsd) {
        return std::nullopt;
    }
    // The growth of -1 tells the central replacement to use the current level; with no preview
    // values and no colours it takes the plain branches.
    return ReplaceTokens(input, tsd, abilityState, float(source_.CalcDamage(tsd, source_.LevelGrowth())), nullptr,
                         nullptr, false, -1, nullptr);
}

std::string AbilityDescriptions::GetParsedInstructions(const AbilityState* abilityState) const {
    const TriggerScriptData* tsd = source_.HasRow() ? source_.TriggerScript() : nullptr;
    if (!tsd) {
        return {};
    }
    // Instructions skip GetUnparsedDescription, so no phase or cooldown text is added to them.
    return ReplaceTokens(tsd->Instructions(), abilityState).value_or(std::string());
}

// ---- the central replacement -----------------------------------------------------------------

std::string AbilityDescriptions::ReplaceTokens(std::string_view input, const TriggerScriptData* tsd,
                                               const AbilityState* abilityState, float damage, const Colors* _colors,
                                               const Values* _trainer_preview_values, bool _showUpgrade,
                                               float _preview_growth, const Values* _upgraded_preview_values) const {
    // Callers pass either a row's own description entry or text that GetUnparsedDescription has
    // already localised; both go through the lookup here.
    std::string text = OrvCore::OrvLocalization::Get(input);
    if (!tsd) {
        return text;
    }

    // Colouring has to come first, while the tokens are still in the text: each token is wrapped
    // in a colour tag and the number is filled in inside it later. An empty colour leaves its
    // token unwrapped. Slot 0 belongs to the damage and slot n to value n.
    if (_colors && (_trainer_preview_values || _preview_growth >= 0)) {
        for (int i = 0; i < AbilityItem::VALUE_COUNT; ++i) {
            const std::string& color = (*_colors)[std::size_t(i)];
            if (color.empty()) continue;
            const std::string token = i == 0 ? "<damage>" : ValueToken(i);
            ReplaceAll(text, token, std::string(kColorFormatOpen) + color + ">" + token + "</color>");
        }
    }

    if (abilityState) {
        if (!source_.IsConsumable()) {
            // The boosted number replaces damage itself, not just the token, so Sum tokens further
            // down count with it too. Consumables keep the damage they came with.
            if (const auto boosted = source_.CalcDamageBoosted(*abilityState, damage, tsd)) {
                damage = *boosted;
            } else {
                Engine::Debug::LogError("Cannot find AbilityState from AbilityItem: " + source_.RowID() +
                                             ". Active PlayerState logic needs to be fixed: ");
            }
        }
        ReplaceAll(text, "<damage>", FloatText(damage));
    } else if (_trainer_preview_values) {
        damage = RoundNearest(damage);
        // Both sides are rounded before they are compared, so an arrow appears only if the shown
        // numbers differ: 12.1 against 12.4 shows 12, while 12.4 against 12.6 shows 12 and 13.
        const float upgraded = _upgraded_preview_values ? RoundNearest((*_upgraded_preview_values)[0]) : damage;
        if (_showUpgrade && upgraded != damage) {
            ReplaceAll(text, "<damage>", Compared((long long)damage, (long long)upgraded));
        } else {
            ReplaceAll(text, "<damage>", IntText((long long)damage));
        }
    } else {
        ReplaceAll(text, "<damage>", FloatText(damage));
    }

    // Zero is a real growth; only a negative one stands for the current level.
    const float growth = _preview_growth >= 0 ? _preview_growth : source_.LevelGrowth();
    const AbilityTriggerValues stored = AbilityTriggerValues::Of(*tsd, source_.VariantNo());
    for (int n = 1; n <= 6; ++n) {
        long long value = 0;
        long long upgraded = 0;
        // Preview values were worked out by the caller, boosts included, and are only rounded
        // here. Otherwise the source computes each value, and the next level's value is asked for
        // only when an upgrade is shown.
        if (_trainer_preview_values) {
            value = (long long)RoundNearest((*_trainer_preview_values)[std::size_t(n)]);
            upgraded = _upgraded_preview_values ? (long long)RoundNearest((*_upgraded_preview_values)[std::size_t(n)])
                                                : value;
        } else {
            value = source_.GetTriggerVal(n, tsd, abilityState, growth);
            upgraded = _showUpgrade ? source_.GetTriggerVal(n, tsd, abilityState, source_.NextLevelGrowth()) : value;
        }
        const std::string plain = ValueToken(n);
        const std::string negated = "<-val" + std::to_string(n) + ">";
        // For 10 rising to 12, the plain token shows 10 with an up arrow and 12, and the minus
        // token shows -10 with an up arrow and -12. Comparing the negated numbers would have
        // turned the arrow round.
        if (_showUpgrade && upgraded != value) {
            ReplaceAll(text, plain, Compared(value, upgraded));
            // The minus form keeps the arrow of the value itself.
            ReplaceAll(text, negated,
                       value < upgraded ? Increase(IntText(-value), IntText(-upgraded))
                                        : Decrease(IntText(-value), IntText(-upgraded)));
        } else {
            ReplaceAll(text, plain, IntText(value));
            ReplaceAll(text, negated, IntText(-value));
        }
        const std::string digit = std::to_string(n);
        // These tokens show the stored ends of the range as they are, with no growth or boost
        // applied. The ends may also be gems, modifiers or texts, hence the conversion.
        const MinMaxVal& pair = Pair(stored, n);
        ReplaceAll(text, "<TriggerMinVal" + digit + ">", ConvertToString(pair.MinVal(), false));
        ReplaceAll(text, "<TriggerMaxVal" + digit + ">", ConvertToString(pair.MaxVal(), false));
        ReplaceAll(text, "<-TriggerMinVal" + digit + ">", ConvertToString(pair.MinVal(), true));
        ReplaceAll(text, "<-TriggerMaxVal" + digit + ">", ConvertToString(pair.MaxVal(), true));
    }

    // Function parameters are bare names without angle brackets, so the replacements above leave
    // them alone. Running after the damage step also gives Sum the damage as adjusted there.
    text = ReplaceFunctions(std::move(text), *tsd, abilityState, damage, _showUpgrade, growth);

    if (text.find(AbilityItem::MACRO_BATTLEPHASE) != std::string::npos && item_.isPassive) {
        if (const auto phase = source_.PassiveBattlePhase()) {
            std::string name = Engine::EnumToString(*phase);
            // The localisation key is built from the upper-case phase name; the cast to unsigned
            // char is needed because toupper is undefined for negative values.
            for (char& c : name) c = char(std::toupper((unsigned char)c));
            ReplaceAll(text, AbilityItem::MACRO_BATTLEPHASE, OrvCore::OrvLocalization::Get("!!PASSIVE_BP_DESC_" + name));
        }
    }
    ReplaceAll(text, AbilityItem::MACRO_COOLDOWN, IntText(source_.CoolDown()));
    return text;
}

std::string AbilityDescriptions::ReplaceFunctions(std::string text, const TriggerScriptData& tsd,
                                                  const AbilityState* abilityState, float damage, bool showUpgrade,
                                                  float growth) const {
    // Each function token runs from its start marker to the first end marker after it, so an
    // earlier token's end marker never cuts a later one short and no raw token reaches the player.
    const auto pass = [&](std::string_view start, const auto& evaluate) {
        // The search starts over after each replacement, so a function token inside the inserted
        // text is evaluated as well.
        for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start)) {
            const std::size_t end = text.find(kFunctionEnd, at + start.size());
            // An opening marker with no end stops the pass and leaves the rest of the text as it
            // is.
            if (end == std::string::npos) {
                break;
            }
            // Everything between the markers is passed on unsplit; a Sum of Damage and val1
            // arrives as "Damage, val1".
            const std::string params = text.substr(at + start.size(), end - at - start.size());
            text.replace(at, end + kFunctionEnd.size() - at, evaluate(params));
        }
    };
    // Lookups run before sums, so a Sum token that a lookup brings into the text is still
    // evaluated.
    pass(kParamStart, [&](const std::string& params) {
        return TriggerScriptParam(params, tsd, abilityState, showUpgrade, growth);
    });
    pass(kSumStart, [&](const std::string& params) { return SumOf(params, tsd, damage); });
    return text;
}

std::string AbilityDescriptions::TriggerScriptParam(std::string_view params, const TriggerScriptData& tsd,
                                                    const AbilityState* abilityState, bool showUpgrade,
                                                    float growth) const {
    // Parameter 1 names a stored end of this row, whose text is the id of a second row; parameter
    // 2 names what to show from that second row. A wrong count or name puts a bracketed error text
    // in the token's place.
    const std::vector<std::string> parts = SplitParams(params);
    if (parts.size() < 2) return "[GetTriggerScriptParam error - too few parameters (requires 2)]";
    if (parts.size() > 2) return "[GetTriggerScriptParam error - too many parameters (requires 2)]";
    const std::string p1 = Trim(parts[0]);
    const std::string p2 = Trim(parts[1]);
    if (!IsOneOf(AbilityItem::validParam1Names, p1)) return "[GetTriggerScriptParam error - invalid parameter 1: " + p1 + "]";
    if (!IsOneOf(AbilityItem::validParam2Names, p2)) return "[GetTriggerScriptParam error - invalid parameter 2: " + p2 + "]";

    // Gives nothing for a name that is not a stored end, which lets the code below tell such names
    // from val1 to val6.
    const auto storedOf = [&](const TriggerScriptData& row, std::string_view name) -> std::optional<std::any> {
        const AbilityTriggerValues values = AbilityTriggerValues::Of(row, source_.VariantNo());
        if (const auto n = NumberAfter(name, "TriggerMinVal")) return Pair(values, *n).MinVal();
        if (const auto n = NumberAfter(name, "TriggerMaxVal")) return Pair(values, *n).MaxVal();
        return std::nullopt;
    };
    const std::string id = ConvertToString(storedOf(tsd, p1).value_or(std::any()), false);
    const TriggerScriptData* other = source_.FindTriggerScript(id);
    // An id without a row removes the token and leaves no message in the text.
    if (!other) {
        return {};
    }
    if (p2 == "Description") {
        // Descriptions may refer to each other or to themselves; past the limit the inner token
        // becomes empty, which ends such a cycle. Each increase of depth_ is undone before the
        // result is returned.
        if (depth_ >= kMaxNesting) {
            return {};
        }
        ++depth_;
        std::string result;
        if (abilityState) {
            // In battle the other row's text is filled in with its own damage, calculated at the
            // growth in use here.
            result = ReplaceTokens(other->Description(), other, abilityState, float(source_.CalcDamage(other, growth)),
                                   nullptr, nullptr, false, growth, nullptr);
        } else {
            PreviewState state = PreviewState::NO_CHANGE;
            // Without a state, the other row is compared using the buff lists and colours that the
            // enclosing comparison left in item_, so its numbers are coloured by the same rule as
            // the outer text.
            result = BoostComparison(other->Description(), &item_.Buffs_Now, &item_.Buffs_New, item_.Up_Color,
                                     item_.Down_Color, state, other, false, showUpgrade, false)
                         .value_or(std::string());
            // If no comparison encloses this call, the inner one is the outermost and reports
            // through state; if one does, its changes are already in Return_State and state adds
            // nothing.
            item_.Return_State = item_.Return_State | state;
        }
        --depth_;
        return result;
    }
    // Stored ends are shown as they are; only val1 to val6 go on to be interpolated at the current
    // level.
    if (const auto stored = storedOf(*other, p2)) {
        return ConvertToString(*stored, false);
    }
    const int n = *NumberAfter(p2, "val");
    return IntText((long long)Pair(AbilityTriggerValues::Of(*other, source_.VariantNo()), n)
                       .GetInterpolatedParamsValue(source_.LevelGrowth()));
}

std::string AbilityDescriptions::SumOf(std::string_view params, const TriggerScriptData& tsd, float damage) const {
    const std::vector<std::string> parts = SplitParams(params);
    if (parts.size() < 2) {
        return "[Sum error - too few parameters (requires at least 2)]";
    }
    const AbilityTriggerValues values = AbilityTriggerValues::Of(tsd, source_.VariantNo());
    long long sum = 0;
    // Each term is cut to a whole number before it is added. With damage 12 and a val1 of 3.7,
    // "Damage, val1, +5" gives 12 + 3 + 5 = 20.
    for (const std::string& part : parts) {
        const std::string name = Trim(part);
        if (!IsOneOf(AbilityItem::validSumParamNames, name)) {
            int v = 0;
            const char* first = name.data();
            // from_chars accepts a minus but not a plus, so a leading plus is stepped over by
            // hand.
            if (!name.empty() && name.front() == '+') ++first;
            const auto r = std::from_chars(first, name.data() + name.size(), v);
            // The number has to use up the whole part: "5x", an empty part or a number too large
            // for int adds 0.
            sum += (r.ec == std::errc() && r.ptr == name.data() + name.size()) ? v : 0;
        } else if (name == "Damage") {
            sum += (long long)damage;
        } else if (const auto n = NumberAfter(name, "TriggerMinVal")) {
            // A stored end that is an enumeration adds its number, and a text adds 0.
            sum += IntegerOf(Pair(values, *n).MinVal());
        } else if (const auto n = NumberAfter(name, "TriggerMaxVal")) {
            sum += IntegerOf(Pair(values, *n).MaxVal());
        } else {
            sum += (long long)Pair(values, *NumberAfter(name, "val")).GetInterpolatedParamsValue(source_.LevelGrowth());
        }
    }
    return IntText(int(sum));
}

// ---- previews --------------------------------------------------------------------------------

std::optional<std::string> AbilityDescriptions::GetParsedPreviewDescription(int _oldLevel, int _newLevel,
                                                                            std::string_view _str_color) const {
    const auto text = GetUnparsedDescription(true);
    return text ? ReplaceTokensForPreview(*text, _oldLevel, _newLevel, _str_color) : std::nullopt;
}

std::optional<std::string> AbilityDescriptions::ReplaceTokensForPreview(std::string_view input, int _oldLevel,
                                                                        int _newLevel,
                                                                        std::string_view _str_color) const {
    const TriggerScriptData* tsd = source_.HasRow() ? source_.TriggerScript() : nullptr;
    if (!tsd) {
        return std::nullopt;
    }
    // The text shows the new level's numbers; the old level serves only to decide what gets
    // coloured.
    const float gNew = source_.GrowthAtLevel(_newLevel);
    const AbilityTriggerValues values = AbilityTriggerValues::Of(*tsd, source_.VariantNo());
    Colors colors;
    // With an equal or lower new level nothing is coloured and the new values appear plain.
    const bool colored = _oldLevel < _newLevel;
    if (colored) {
        const float gOld = source_.GrowthAtLevel(_oldLevel);
        colors[0] = std::string(_str_color);
        for (int n = 1; n <= 6; ++n) {
            // A value is coloured only if its growth between the two levels counts as significant,
            // whereas damage is coloured for every rise in level.
            if (Pair(values, n).IsGrowthSignificant(gOld, gNew)) {
                colors[std::size_t(n)] = std::string(_str_color);
            }
        }
    }
    const float damage = float(int(values.Damage.GetInterpolatedParamsValue(gNew)));
    // Passing the new growth as preview growth makes the central replacement both apply the
    // colours and calculate the six values at that level.
    return ReplaceTokens(input, tsd, nullptr, damage, colored ? &colors : nullptr, nullptr, false, gNew, nullptr);
}

AbilityDescriptions::Values AbilityDescriptions::BoostedValues(const TriggerScriptData& tsd,
                                                               const std::vector<BuffData>* buffs,
                                                               const AbilityState* abilityState, float growth) const {
    // The gem and modifier start as None and are handed to the source, which may set them;
    // whatever they hold afterwards goes into every boost call below.
    GemType gem = GemType::None;
    GemModifier modifier = GemModifier::None;
    const auto types = source_.GetBoostTypeArray(tsd, gem, modifier);
    Values values{};
    // The unboosted numbers are collected first, slot 0 for damage and 1 to 6 for the values, and
    // each is then boosted by the type in the same slot.
    values[0] = float(source_.CalcDamage(&tsd, growth));
    for (int n = 1; n <= 6; ++n) values[std::size_t(n)] = float(source_.GetTriggerVal(n, &tsd, abilityState, growth));
    for (int i = 0; i < AbilityItem::VALUE_COUNT; ++i) {
        values[std::size_t(i)] =
            BuffEffects::GetBoostEffectR15(types[std::size_t(i)], buffs, values[std::size_t(i)], tsd.SecondlyEffect(),
                                               gem, modifier, source_.CostType(), source_.ItemType());
    }
    return values;
}

std::optional<std::string> AbilityDescriptions::GetParsedPreviewDescription(const std::vector<BuffData>* _buffs_now,
                                                                            bool showUpgrade) const {
    const TriggerScriptData* tsd = source_.HasRow() ? source_.TriggerScript() : nullptr;
    const auto text = GetUnparsedDescription(true);
    if (!tsd || !text) {
        return std::nullopt;
    }
    const Values now = BoostedValues(*tsd, _buffs_now, nullptr, source_.LevelGrowth());
    // The upgrade uses the same buffs at the next level's growth, so a difference comes from the
    // level alone. Without an upgrade no second set is passed on.
    const Values upgraded = showUpgrade ? BoostedValues(*tsd, _buffs_now, nullptr, source_.NextLevelGrowth()) : now;
    return ReplaceTokens(*text, tsd, nullptr, float(source_.CalcDamage(tsd, source_.LevelGrowth())), nullptr, &now,
                         showUpgrade, source_.LevelGrowth(), showUpgrade ? &upgraded : nullptr);
}

std::string AbilityDescriptions::GetParsedInstructions(const std::vector<BuffData>* _buffs_now,
                                                       const AbilityState* abilityState) const {
    const TriggerScriptData* tsd = source_.HasRow() ? source_.TriggerScript() : nullptr;
    if (!tsd) {
        return {};
    }
    const float growth = source_.LevelGrowth();
    // The state is used up here, in the values. ReplaceTokens gets a null state so that it takes
    // these finished values and does not ask the source again.
    const Values values = BoostedValues(*tsd, _buffs_now, abilityState, growth);
    return ReplaceTokens(tsd->Instructions(), tsd, nullptr, float(source_.CalcDamage(tsd, growth)), nullptr, &values,
                         false, growth, nullptr);
}

std::optional<std::string> AbilityDescriptions::GetParsedPreviewDescription(const std::vector<BuffData>* _buffs_now,
                                                                            const std::vector<BuffData>* _buffs_new,
                                                                            std::string_view _up_color,
                                                                            std::string_view _down_color,
                                                                            PreviewState& _state) const {
    const auto text = GetUnparsedDescription(true);
    if (!text) {
        return std::nullopt;
    }
    return ReplaceTokensForPreview(*text, _buffs_now, _buffs_new, _up_color, _down_color, _state);
}

std::optional<std::string> AbilityDescriptions::ReplaceTokensForPreview(
    std::string_view input, const std::vector<BuffData>* _buffs_now, const std::vector<BuffData>* _buffs_new,
    std::string_view _up_color, std::string_view _down_color, PreviewState& _state,
    const TriggerScriptData* _overwrite_tsd, bool _check_lose, bool showUpgrade) const {
    // Same comparison as for weapons, but with the coloured form of the output selected by the
    // last argument.
    return BoostComparison(input, _buffs_now, _buffs_new, _up_color, _down_color, _state, _overwrite_tsd, _check_lose,
                           showUpgrade, false);
}

std::optional<std::string> AbilityDescriptions::GetWeaponComparisonDescription(
    const std::vector<BuffData>* _buffs_now, const std::vector<BuffData>* _buffs_new, std::string_view _up_color,
    std::string_view _down_color, PreviewState& _state) const {
    const auto text = GetUnparsedDescription(true);
    if (!text) {
        return std::nullopt;
    }
    // Uses the ability's own script, with the upgrade display and the weapon form switched on, so
    // up and down colours affect only the state and nested texts.
    return BoostComparison(*text, _buffs_now, _buffs_new, _up_color, _down_color, _state, nullptr, false, true, true);
}

std::optional<std::string> AbilityDescriptions::BoostComparison(
    std::string_view input, const std::vector<BuffData>* now, const std::vector<BuffData>* next, std::string_view up,
    std::string_view down, PreviewState& state, const TriggerScriptData* overwrite, bool checkLose, bool showUpgrade,
    bool weaponComparison) const {
    // An overriding row comes from a lookup token. This exit lies before the nesting count is
    // raised, so it leaves both the count and the caller's state unchanged.
    const TriggerScriptData* tsd = overwrite ? overwrite : (source_.HasRow() ? source_.TriggerScript() : nullptr);
    if (!tsd) {
        return std::nullopt;
    }
    // Only the outermost call resets the combined state; a nested one adds to what the outer call
    // has found so far.
    if (item_.Nest_Count++ == 0) {
        item_.Return_State = PreviewState::NO_CHANGE;
    }
    // Copies first: a nested call passes the item's own lists and colours back in.
    std::vector<BuffData> nowList = now ? *now : std::vector<BuffData>();
    std::vector<BuffData> nextList = next ? *next : std::vector<BuffData>();
    const std::string upColor(up);
    const std::string downColor(down);
    // Stored for lookup tokens met during replacement, whose nested comparison reads them back
    // from item_.
    item_.Buffs_Now = nowList;
    item_.Buffs_New = nextList;
    item_.Up_Color = upColor;
    item_.Down_Color = downColor;
    // Keeps a missing list as null for the boost functions, distinct from a list that is present
    // but empty.
    const std::vector<BuffData>* nowBuffs = now ? &nowList : nullptr;
    const std::vector<BuffData>* nextBuffs = next ? &nextList : nullptr;

    // Unlike in BoostedValues, the gem starts as the ability's cost type, which holds unless the
    // source sets another.
    GemType gem = source_.CostType();
    GemModifier modifier = GemModifier::None;
    const auto types = source_.GetBoostTypeArray(*tsd, gem, modifier);
    const auto plainValues = [&](float growth) {
        Values values{};
        values[0] = float(source_.CalcDamage(tsd, growth));
        for (int n = 1; n <= 6; ++n) values[std::size_t(n)] = float(source_.GetTriggerVal(n, tsd, nullptr, growth));
        return values;
    };
    const auto boosted = [&](const Values& values, const std::vector<BuffData>* buffs) {
        Values result{};
        for (int i = 0; i < AbilityItem::VALUE_COUNT; ++i) {
            result[std::size_t(i)] = BuffEffects::GetBoostPreviewEffectR15(
                types[std::size_t(i)], buffs, values[std::size_t(i)], tsd->SecondlyEffect(), nullptr, gem, modifier,
                source_.CostType(), source_.ItemType());
        }
        return result;
    };
    // One set of unboosted values is the base for both lists, so any difference between current
    // and fresh comes from the buffs and not from the level.
    const Values base = plainValues(source_.LevelGrowth());
    const Values current = boosted(base, nowBuffs);
    const Values fresh = boosted(base, nextBuffs);

    Colors colors;
    for (int i = 0; i < AbilityItem::VALUE_COUNT; ++i) {
        const float diff = fresh[std::size_t(i)] - current[std::size_t(i)];
        PreviewState one = PreviewState::NO_CHANGE;
        // No nonzero float is smaller than denorm_min, so this holds only for a difference of
        // exactly zero; even a tiny change counts as up or down.
        if (std::fabs(diff) < std::numeric_limits<float>::denorm_min()) {
            colors[std::size_t(i)] = std::string(kUnchangedColor);
            // With checkLose, a value that did not change can still be marked as up when the new
            // buffs pass the separate lose check.
            if (checkLose && BuffEffects::IsBoostPreviewActiveLose(nextBuffs, tsd->SecondlyEffect(), gem, modifier,
                                                                       source_.CostType(), source_.ItemType())) {
                colors[std::size_t(i)] = upColor;
                one = PreviewState::UP;
            }
        } else if (diff > 0) {
            colors[std::size_t(i)] = upColor;
            one = PreviewState::UP;
        } else {
            colors[std::size_t(i)] = downColor;
            one = PreviewState::DOWN;
        }
        // The states are combined, so one value rising and another falling leaves both marks in
        // the result instead of the last one winning.
        item_.Return_State = item_.Return_State | one;
    }

    std::string result;
    if (weaponComparison) {
        Values truncated = fresh;
        for (float& v : truncated) v = std::trunc(v);
        result = ReplaceTokens(input, tsd, nullptr, std::trunc(current[0]), nullptr, &fresh, true,
                               source_.LevelGrowth(), &truncated);
    } else {
        // The upgrade column applies the new buffs to the next level's unboosted values, so it
        // includes the change of gear as well as the level.
        Values upgraded = showUpgrade ? boosted(plainValues(source_.NextLevelGrowth()), nextBuffs) : fresh;
        result = ReplaceTokens(input, tsd, nullptr, base[0], &colors, &fresh, showUpgrade, source_.LevelGrowth(),
                               showUpgrade ? &upgraded : nullptr);
    }

    // Comes after the replacement, because nested descriptions add their changes during it. Only
    // the outermost call writes to the caller's state; the count must return to zero so that the
    // next comparison starts fresh.
    if (--item_.Nest_Count == 0) {
        state = item_.Return_State;
    }
    return result;
}
