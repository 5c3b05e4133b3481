/*
 * Reads the trainer rows, files them by group and answers which buffs apply at a given power.
 * Populate adds a row to the static TrainerBuffs map, and the lookups turn the rows whose band
 * holds the power into BuffData. The queries for one trainer, several trainers or a trainee build
 * on that group lookup, while the tier list runs it once per power at which something changes. The
 * effectiveness checks take a trainer's filtered buffs and try them on the trainee's moves. Rows
 * must be loaded before a query finds anything, and Unload empties the map again.
 */
#include "crew/trainers/TrainerDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TrainerDataManager, TrainerData>;
template class OrvCore::DataManager<TrainerDataManager, TrainerData>;

#include <algorithm>
#include <charconv>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"

void TrainerData::Populate(const Engine::Json::Object* object) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& row = OrvCore::DataTables::RowOrEmpty(object);
    SetID(RJUtils::LoadString(row, "ID", ""));
    SSGroup = RJUtils::LoadString(row, "a", "");
    minTalentScore = RJUtils::LoadInt(row, "b", 0);
    maxTalentScore = RJUtils::LoadInt(row, "c", INT_MAX);
    trainerType = RJUtils::LoadEnum<TrainerType>(row, "d", TrainerType::Both);
    BuffID = RJUtils::LoadString(row, "e", "");
    param1 = RJUtils::LoadString(row, "f", "");
    param2 = RJUtils::LoadFloat(row, "g", 0.0f);
    // The break cost is checked as the row is read, and kept on the character rows.
    CurrencyData* currency = nullptr;
    int amount = 0;
    ParseContractBreakCost(RJUtils::LoadString(row, "h", ""), currency, amount);
    // The text is copied from the description table at this moment, so that table has to be loaded
    // first; the manager's constructor declares the dependency. An unknown BuffID leaves the text
    // empty.
    const TrainerBuffDescData* description =
        TrainerBuffDescDataManager::HasInstance()
            ? TrainerBuffDescDataManager::Instance().GetData(BuffID, true)
            : nullptr;
    buffDesc = description ? description->desc : std::string();
    // Only rows owned by the manager instance are listed, so a TrainerData filled elsewhere never
    // enters the shared map.
    if (Parent() == &TrainerDataManager::Instance()) {
        TrainerDataManager::TrainerBuffs[SSGroup].push_back(this);
    }
}

// Splits text of the form "id:number", with exactly one colon. "gold:50" looks up "gold" and gives
// 50, while "gold" or "a:b:5" gives a null currency, -1 and false. True speaks for the colon
// alone: the currency may still be null if its table does not know the ID.
bool TrainerData::ParseContractBreakCost(std::string_view str, CurrencyData*& currency, int& amount) {
    const std::size_t colon = str.find(':');
    if (colon == std::string_view::npos || str.find(':', colon + 1) != std::string_view::npos) {
        currency = nullptr;
        amount = -1;
        return false;
    }
    currency = CurrencyDataManager::HasInstance()
                   ? CurrencyDataManager::Instance().GetData(str.substr(0, colon), true)
                   : nullptr;
    amount = 0;
    const std::string_view number = str.substr(colon + 1);
    int value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole remainder must be a number that fits an int. "50x" stops before its end, and an
    // empty or overflowing number sets an error, so each leaves the amount at 0.
    if (ec == std::errc() && end == number.data() + number.size()) {
        amount = value;
    }
    return true;
}

// The first buff with an ID wins, so the order in which callers add them decides which one stays.
void TrainerBuffs::AddBuff(const BuffData& buff) {
    for (const BuffData& listed : Buffs) {
        if (listed.BuffID == buff.BuffID) {
            return;
        }
    }
    Buffs.push_back(buff);
}

namespace {
void SortBuffs(std::vector<BuffData>& buffs) {
    // Stable, so buffs with the same MinTalent keep the order they came in.
    std::stable_sort(buffs.begin(), buffs.end(), [](const BuffData& a, const BuffData& b) {
        return TrainerDataManager::CompareBuff(a, b) < 0;
    });
}

const std::string& RowGroup(const CharacterItem* character) {
    // A static empty string, because the function returns a reference that must outlive the call.
    static const std::string none;
    return character && character->Form ? character->Form->GroupID() : none;
}
} // namespace

void TrainerDataManager::Unload() {
    OrvCore::DataManager<TrainerDataManager, TrainerData>::Unload();
    // The map holds plain pointers to the table's rows, so its lists must go when the rows are
    // unloaded.
    TrainerBuffs.clear();
}

std::vector<BuffData> TrainerDataManager::GetActiveBuffsAsTrainer(std::string_view group, int talent,
                                                                  bool sort) const {
    std::vector<BuffData> out;
    // The map's transparent comparator lets find take the string_view without building a string.
    auto it = TrainerBuffs.find(group);
    if (it == TrainerBuffs.end()) {
        return out;
    }
    for (const TrainerData* row : it->second) {
        // With bands 0 to 99 and 100 to INT_MAX, a power of 100 matches the second row alone.
        // Bands may overlap, and then each matching row gives its buff.
        if (row->minTalentScore <= talent && talent <= row->maxTalentScore) {
            out.emplace_back(*row);
        }
    }
    if (sort) {
        SortBuffs(out);
    }
    return out;
}

std::vector<BuffData> TrainerDataManager::GetActiveBuffsAsTrainer(const Trainer& trainer, bool sort) const {
    // The shared pointer keeps the character alive until its rarity has been stamped on the buffs.
    const std::shared_ptr<CharacterItem> character = trainer.character();
    if (!character) {
        return {};
    }
    std::vector<BuffData> out = GetActiveBuffsAsTrainer(RowGroup(character.get()), trainer.talent(), sort);
    const int rarity = character->Form ? character->Form->Rarity() : 0;
    // The group lookup knows rows but no character, so the rarity is added afterwards; it is 0 for
    // a character without a Form.
    for (BuffData& buff : out) {
        buff.TrainerRarity = rarity;
    }
    return out;
}

std::optional<std::vector<BuffData>> TrainerDataManager::GetActiveBuffAsTrainer(const CharacterItem* w,
                                                                                bool sort) const {
    // Null gives no value at all, whereas a character whose group has no matching row gives an
    // empty list.
    if (!w) {
        return std::nullopt;
    }
    return GetActiveBuffsAsTrainer(RowGroup(w), w->Talent, sort);
}

std::vector<BuffData>
TrainerDataManager::GetActiveBuffForTrainers(const std::vector<std::shared_ptr<Trainer>>& trainers,
                                             bool sort) const {
    std::vector<BuffData> out;
    for (const auto& trainer : trainers) {
        if (trainer) {
            // Each trainer's list is fetched unsorted, since one sort of the merged list settles
            // the order. Buffs of equal MinTalent then stay in slot order, and the same BuffID
            // from two trainers is kept twice.
            std::vector<BuffData> buffs = GetActiveBuffsAsTrainer(*trainer, false);
            out.insert(out.end(), buffs.begin(), buffs.end());
        }
    }
    if (sort) {
        SortBuffs(out);
    }
    return out;
}

std::optional<std::vector<BuffData>> TrainerDataManager::GetActiveBuff(const CharacterItem* w,
                                                                       bool sort) const {
    // Slots that exist but are all empty pass this check and lead to an empty list instead of no
    // value.
    if (!w || w->Trainers.empty()) {
        return std::nullopt;
    }
    return GetActiveBuffForTrainers(w->Trainers, sort);
}

std::optional<std::vector<BuffData>> TrainerDataManager::GetFilteredBuff(const std::vector<BuffData>* buffs,
                                                                         TrainerData::TrainerType type) {
    if (!buffs) {
        return std::nullopt;
    }
    std::vector<BuffData> out;
    for (const BuffData& buff : *buffs) {
        // One shared bit is enough: a buff of value 3 passes a filter of 1 (3 & 1 = 1), a buff of
        // value 2 does not (2 & 1 = 0).
        if ((static_cast<int>(buff.TrainerType) & static_cast<int>(type)) > 0) {
            out.push_back(buff);
        }
    }
    return out;
}

std::vector<TrainerBuffs> TrainerDataManager::GetTrainerBuffList(const CharacterItem* w,
                                                                 TrainerData::TrainerType filter) const {
    // The leading :: is needed because the static map of the same name hides the class inside this
    // one.
    std::vector<::TrainerBuffs> tiers;
    const std::string& group = RowGroup(w);
    auto it = group.empty() ? TrainerBuffs.end() : TrainerBuffs.find(group);
    if (it == TrainerBuffs.end()) {
        return tiers;
    }
    std::vector<TrainerData*>& rows = it->second;
    // Sorts the stored list itself, which a const method can do because the map is static. Later
    // unsorted lookups of this group therefore return its buffs by rising minimum.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TrainerData* a, const TrainerData* b) { return CompareTrainerData(a, b) < 0; });
    auto addTier = [&tiers](int talent) {
        for (const ::TrainerBuffs& tier : tiers) {
            if (tier.Talent == talent) {
                return;
            }
        }
        tiers.emplace_back(talent);
    };
    // The active set can change only where a band starts or just after it ends. Bands 0 to 99 and
    // 50 to 149 give 0, 100, 50 and 150, sorted below to 0, 50, 100 and 150. At 150 no row is
    // active, so that tier is dropped.
    for (const TrainerData* row : rows) {
        // Rows for the AI side add no boundary of their own, though they still take part in the
        // lookup below and face the filter there.
        if (row->trainerType == TrainerData::TrainerType::AI) {
            continue;
        }
        addTier(row->minTalentScore);
        // An open-ended band has no end to mark, and adding 1 to INT_MAX would overflow.
        if (row->maxTalentScore != INT_MAX) {
            addTier(row->maxTalentScore + 1);
        }
    }
    std::stable_sort(tiers.begin(), tiers.end(), [](const ::TrainerBuffs& a, const ::TrainerBuffs& b) {
        return CompareTrainerBuffs(a, b) < 0;
    });
    std::vector<::TrainerBuffs> kept;
    for (::TrainerBuffs& tier : tiers) {
        std::vector<BuffData> active = GetActiveBuffsAsTrainer(group, tier.Talent, true);
        // Dereferencing is sound because the filter returns no value only for a null list.
        std::vector<BuffData> filtered = *GetFilteredBuff(&active, filter);
        if (filtered.empty()) {
            continue;
        }
        SortBuffs(filtered);
        for (const BuffData& buff : filtered) {
            // The list runs from the highest MinTalent down, so of several buffs with one ID the
            // tier keeps the one with the highest.
            tier.AddBuff(buff);
        }
        kept.push_back(std::move(tier));
    }
    return kept;
}

// Negative puts a first. Comparing instead of subtracting avoids overflow at extreme values.
int TrainerDataManager::CompareBuff(const BuffData& a, const BuffData& b) {
    return a.MinTalent > b.MinTalent ? -1 : (a.MinTalent < b.MinTalent ? 1 : 0);
}

int TrainerDataManager::CompareTrainerBuffs(const ::TrainerBuffs& a, const ::TrainerBuffs& b) {
    return a.Talent < b.Talent ? -1 : (a.Talent > b.Talent ? 1 : 0);
}

int TrainerDataManager::CompareTrainerData(const TrainerData* a, const TrainerData* b) {
    return a->minTalentScore < b->minTalentScore ? -1 : (a->minTalentScore > b->minTalentScore ? 1 : 0);
}

int TrainerDataManager::GetRequiredTrainerCountForMatch(std::string_view req) {
    return Trainer::GetRequiredTrainerCountForMatch(req);
}

// ---- whether a trainer would act for a trainee ---------------------------------------------------

float TrainerDataManager::GetMoveBuffEffectiveness(const CharacterItem* trainee, const std::vector<BuffData>& buffs,
                                                   bool loseCheck) {
    if (!trainee) {
        return 0.0f;
    }
    // A debuff settles the answer before any move is looked at, even if the trainee has no
    // unlocked move.
    if (std::any_of(buffs.begin(), buffs.end(), [](const BuffData& b) { return b.Type == BuffData::BuffType::Debuff; })) {
        return 1.0f;
    }
    // The move without buffs against the move under these buffs; with the lose check a value a
    // buff acts on when losing counts as raised even where it does not change.
    for (const auto& move : trainee->InnateCards) {
        if (!move || !trainee->IsInnateCardUnlocked(move->AbilityID)) {
            continue;
        }
        const TriggerScriptData* script = move->TriggerScriptRow();
        if (!script) {
            continue;
        }
        // Reset for each move, as the preview reports through this variable; the text it produces
        // is not used. The first raised move ends the search.
        AbilityItem::AbilityPreviewState state = AbilityItem::AbilityPreviewState::NO_CHANGE;
        move->ReplaceTokensForPreview(script->Description(), nullptr, &buffs, "#00FF00FF", "#FF0000FF", state,
                                      nullptr, loseCheck, false);
        if (state == AbilityItem::AbilityPreviewState::UP) {
            return 1.0f;
        }
    }
    return 0.0f;
}

// Takes the highest value among the buffs and stops at 1, as nothing can exceed it.
float TrainerDataManager::GetBuffEffectiveness(const CharacterItem* trainer, const CharacterItem* trainee) const {
    if (!trainer) {
        return 0.0f;
    }
    const auto all = GetActiveBuffAsTrainer(trainer, true);
    const std::vector<BuffData> buffs =
        GetFilteredBuff(all ? &*all : nullptr, TrainerData::TrainerType::User).value_or(std::vector<BuffData>());
    using E = BuffData::BuffEffectType;
    float result = 0.0f;
    for (const BuffData& buff : buffs) {
        if (result >= 1.0f) {
            break;
        }
        float value = 0.0f;
        switch (buff.Effect) {
        case E::GemDamage:
        case E::GemDamageAndMoveEffectImprove:
            // A debuff or a buff tied to a gem colour counts at once. Otherwise the moves are
            // previewed, first normally and then with the lose check. The preview gets the whole
            // filtered list, so another buff in it can also bring the 1.
            if (buff.Type == BuffData::BuffType::Debuff || buff.Gem != GemType::None) {
                value = 1.0f;
            } else {
                value = GetMoveBuffEffectiveness(trainee, buffs, false);
                if (value <= 0.0f) {
                    value = GetMoveBuffEffectiveness(trainee, buffs, true);
                }
            }
            break;
        case E::Health:
        case E::Droprate:
        case E::StartDroprate:
        case E::PinBarModifier:
        case E::TagCounterReduce:
        case E::ChanceToRegainHealth:
        case E::DangerPinBarModifier:
        case E::FactionFeudScoreMultiplier:
            value = 1.0f;
            break;
        case E::StartCharge:
            if (trainee) {
                for (const auto& move : trainee->InnateCards) {
                    if (move && move->Form() && trainee->IsInnateCardUnlocked(move->AbilityID) &&
                        move->Form()->CostType() == buff.Gem) {
                        value = 1.0f;
                        // Leaves the loop over the moves only; the switch ends at the break after
                        // it.
                        break;
                    }
                }
            }
            break;
        // Other effects count only through a raised move or a debuff in the list, without a second
        // try under the lose check.
        default:
            value = GetMoveBuffEffectiveness(trainee, buffs, false);
            break;
        }
        result = std::max(result, value);
    }
    return result;
}
