/*
 * Parses a condition string once into a list of terms and answers every question from that list.
 * The constructor sorts each piece into a group term, a readable keyed term or an unreadable one.
 * Holds judges a single term, fetching the character's, player's or part's figures at that moment,
 * so answers follow the current state. The two IsUnlocked overloads combine those verdicts, and
 * the remaining getters list terms for display without testing them.
 */
#include "gear/parts/UnlockCondition.h"

#include <algorithm>
#include <cctype>

#include "core/data/DataTables.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/GearPlayerHooks.h"
#include "gear/GearModelHooks.h"
#include "gear/parts/WeaponItem.h"

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool IsKnownKey(std::string_view key) {
    return key == "level" || key == "gear" || key == "rarity" || key == "plevel" || key == "wlevel";
}

// The null for "wlevel" has two effects: GetConditionText leaves such a term out, and IsUnlocked
// by kind answers false for it.
const char* DisplayKey(std::string_view key) {
    if (key == "level") return "!!MOVES_REQ_GANTREK_LEVEL";
    if (key == "gear") return "!!MOVES_REQ_GEAR_LEVEL";
    if (key == "rarity") return "!!MOVES_REQ_GANTREK_RARITY";
    if (key == "plevel") return "!!MOVES_REQ_PLAYER_LEVEL";
    return nullptr;
}

} // namespace

UnlockCondition::UnlockCondition(std::string_view text, std::string_view owner) : data_(text) {
    for (const std::string& raw : OrvCore::DataTables::SplitList(text)) {
        const std::string piece(Engine::Trim(raw));
        if (piece.empty()) {
            continue;
        }
        const std::size_t colon = piece.find(':');
        if (colon == std::string::npos) {
            groupId_ = piece;
            terms_.push_back({true, piece, 0, true});
            continue;
        }
        // The key is not trimmed again: "level :5" names no key.
        Term term{false, Lower(std::string_view(piece).substr(0, colon)), 0, true};
        // The value is trimmed, so "level: 5" reads as 5.
        const std::string value(Engine::Trim(std::string_view(piece).substr(colon + 1)));
        // An unreadable piece is reported and also kept as a term. "lvl:5" therefore blocks the
        // whole condition instead of dropping out of it.
        if (!IsKnownKey(term.key) || !Engine::TryParseInt(value, term.minimum)) {
            malformed_.push_back(piece);
            term.readable = false;
        }
        // The search runs before the push below, otherwise the term would find itself and always
        // count as repeated.
        term.repeated = std::any_of(terms_.begin(), terms_.end(),
                                    [&](const Term& t) { return !t.group && t.key == term.key; });
        if (term.repeated) {
            // Every term still has to hold; only the key's listing keeps its first value.
            Engine::Debug::LogError("DATA ERROR: " + (owner.empty() ? std::string("a table row") : std::string(owner)) +
                                    ": the condition \"" + data_ + "\" gives the key \"" + term.key +
                                    "\" twice; its first value is listed");
        }
        terms_.push_back(std::move(term));
    }
}

namespace {
GearModelHooks::CharacterFacts FactsOf(const CharacterItem& character) {
    // The hooks have to be installed before the pointer is read. If it is still null, default
    // facts stand in for the character's.
    GearModelHooks::EnsureInstalled();
    return GearModelHooks::FactsOf ? GearModelHooks::FactsOf(character) : GearModelHooks::CharacterFacts{};
}
} // namespace

bool UnlockCondition::InGroup(const CharacterItem* character) const {
    // The order counts: the null test guards the dereference, and FactsOf installs the hooks
    // before GroupExists is read.
    return character && FactsOf(*character).groupId == groupId_ && GearModelHooks::GroupExists &&
           GearModelHooks::GroupExists(groupId_);
}

bool UnlockCondition::Holds(const Term& term, const CharacterItem* character, const WeaponItem* part) const {
    if (term.group) {
        return InGroup(character);
    }
    if (!term.readable) {
        return false;
    }
    // The player's and the part's level are tested ahead of the character check because neither
    // needs a character. An unknown player level counts as 0, so "plevel:0" still holds.
    if (term.key == "plevel") {
        const int level = GearPlayerHooks::RankLevel().value_or(0);
        return level >= term.minimum;
    }
    if (term.key == "wlevel") {
        return part && part->Level() >= term.minimum;
    }
    if (!character) {
        return false;
    }
    const GearModelHooks::CharacterFacts facts = FactsOf(*character);
    if (term.key == "level") {
        return facts.level >= term.minimum;
    }
    if (term.key == "gear") {
        return facts.gearLevel >= term.minimum;
    }
    if (term.key == "rarity") {
        // Without hasRow the rarity is not trusted, so such a character fails even "rarity:0".
        return facts.hasRow && facts.rarity >= term.minimum;
    }
    return false;
}

bool UnlockCondition::IsUnlocked(const CharacterItem* character, const WeaponItem* part) const {
    return std::all_of(terms_.begin(), terms_.end(),
                       [&](const Term& term) { return Holds(term, character, part); });
}

bool UnlockCondition::IsUnlocked(const CharacterItem* character, std::string_view kind) const {
    const std::string wanted = Lower(kind);
    for (const Term& term : terms_) {
        if (term.group) {
            if (!InGroup(character)) {
                return false;
            }
            continue;
        }
        // Keyed terms of other kinds are passed over: asking "level" of "level:10,gear:3" does not
        // look at the gear level.
        if (term.key != wanted) {
            continue;
        }
        // The null part is harmless: "wlevel", the one key that needs a part, has no display key
        // and so does not reach Holds.
        if (DisplayKey(term.key) && Holds(term, character, nullptr)) {
            return true;
        }
        if (!DisplayKey(term.key)) {
            return false;
        }
    }
    return false;
}

std::vector<std::pair<std::string, int>> UnlockCondition::GetConditionDict() const {
    std::vector<std::pair<std::string, int>> out;
    for (const Term& term : terms_) {
        // Unreadable keyed terms are listed too; only group terms and repeats are left out.
        if (!term.group && !term.repeated) {
            out.emplace_back(term.key, term.minimum);
        }
    }
    return out;
}

std::string UnlockCondition::GetConditionText() const {
    std::string text;
    bool first = true;
    for (const Term& term : terms_) {
        const char* key = term.group || !term.readable ? nullptr : DisplayKey(term.key);
        if (!key) {
            continue;
        }
        // The flag follows terms written, not terms visited, so a skipped leading term leaves no
        // stray " & ". "wlevel:3,level:10,gear:4" gives the level text with 10, then " & ", then
        // the gear text with 4.
        if (!first) {
            text += " & ";
        }
        first = false;
        text += OrvCore::OrvLocalization::Get(key) + std::to_string(term.minimum);
    }
    return text;
}

int UnlockCondition::GetConditionCharacterLevel() const {
    for (const Term& term : terms_) {
        // Unreadable terms are passed over, so "level:x,level:8" gives 8.
        if (!term.group && term.readable && term.key == "level") {
            return term.minimum;
        }
    }
    return -1;
}
