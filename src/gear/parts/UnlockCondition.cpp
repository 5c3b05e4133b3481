#include "gear/parts/UnlockCondition.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/DataTables.h"
#include "engine/util/Format.h"
#include "engine/util/Text.h"
#include "gear/parts/WeaponItem.h"
#include "session/PlayerInfoScript.h"

UnlockCondition::UnlockCondition(std::string_view text) {
    for (const std::string& piece : OrvCore::DataTables::SplitList(text)) {
        if (piece.empty()) {
            continue;
        }
        const std::size_t colon = piece.find(':');
        if (colon == std::string::npos) {
            terms_.push_back({piece, 0});
            continue;
        }
        const std::string key(Engine::Trim(std::string_view(piece).substr(0, colon)));
        int minimum = 0;
        const bool known = key == "level" || key == "gear" || key == "rarity" || key == "plevel" || key == "wlevel";
        if (!known || !Engine::TryParseInt(std::string_view(piece).substr(colon + 1), minimum)) {
            malformed_.push_back(piece);
            continue;
        }
        terms_.push_back({key, minimum});
    }
}

bool UnlockCondition::IsUnlocked(const CharacterItem* character, const WeaponItem* part) const {
    if (!malformed_.empty()) {
        return false;
    }
    for (const Term& term : terms_) {
        if (term.key == "plevel") {
            const int level = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->GetRankLevel() : 0;
            if (level < term.minimum) return false;
            continue;
        }
        if (term.key == "wlevel") {
            if (!part || part->Level() < term.minimum) return false;
            continue;
        }
        if (!character) {
            return false;
        }
        if (term.key == "level") {
            if (character->Level < term.minimum) return false;
        } else if (term.key == "gear") {
            if (character->GearLevel < term.minimum) return false;
        } else if (term.key == "rarity") {
            if (!character->Form || character->Form->Rarity() < term.minimum) return false;
        } else if (character->SSGroupID != term.key) {
            return false;
        }
    }
    return true;
}
