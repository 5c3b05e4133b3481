// The table "db_Trainer.json": per superstar group, the buffs its trainers give within bands of
// power, and the queries over them: the buffs of a trainer at its power, of a trainee from all its
// trainers, by side, and a group's skill tiers.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"
#include "characters/model/Trainer.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "gear/parts/TrainerData.h"
#include "gear/parts/BuffData.h"
#include "gear/economy/CurrencyDataManager.h"

class CharacterItem;

// One skill tier of a group: the power from which its buffs are active.
class TrainerBuffs {
public:
    explicit TrainerBuffs(int talent, const BuffData* first = nullptr) : Talent(talent) {
        if (first) {
            Buffs.push_back(*first);
        }
    }
    // Unless a buff of the same ID is listed already.
    void AddBuff(const BuffData& buff);

    int Talent;
    std::vector<BuffData> Buffs;
};

class TrainerDataManager : public OrvCore::DataManager<TrainerDataManager, TrainerData> {
public:
    TrainerDataManager() {
        AddDependency(TrainerBuffDescDataManager::Instance());
        AddDependency(CurrencyDataManager::Instance());
    }

    // Superstar group ID -> its rows, in file order; filled as the rows are read and emptied with
    // the table, so a reload lists each row once.
    static inline std::map<std::string, std::vector<TrainerData*>, std::less<>> TrainerBuffs;

    // The buffs of a group's rows whose band holds the power (both edges included).
    std::vector<BuffData> GetActiveBuffsAsTrainer(std::string_view group, int talent, bool sort) const;
    // The buffs of a trainer at its power, marked with its character's rarity; none without a
    // character.
    std::vector<BuffData> GetActiveBuffsAsTrainer(const Trainer& trainer, bool sort) const;
    // What a superstar would give as a trainer now; none for no character.
    std::optional<std::vector<BuffData>> GetActiveBuffAsTrainer(const CharacterItem* w, bool sort) const;
    // Every trainer's buffs side by side, in slot order (empty slots give nothing).
    std::vector<BuffData> GetActiveBuffForTrainers(const std::vector<std::shared_ptr<Trainer>>& trainers,
                                                   bool sort) const;
    // The buffs a trainee receives; none for no trainee or no trainer slots.
    std::optional<std::vector<BuffData>> GetActiveBuff(const CharacterItem* w, bool sort) const;
    // The buffs that share a side bit with type, in order.
    static std::optional<std::vector<BuffData>> GetFilteredBuff(const std::vector<BuffData>* buffs,
                                                                TrainerData::TrainerType type);
    // The powers at which the group's buffs change, with the buffs active from each.
    std::vector<::TrainerBuffs> GetTrainerBuffList(const CharacterItem* w,
                                                   TrainerData::TrainerType filter) const;

    // 1 when the trainer's player-side buffs at its power would act for the trainee (a debuff, a
    // coloured gem buff, a whole-match effect, a start charge of a colour one of the trainee's
    // unlocked innate moves costs, or a raised move), else 0; 0 without a trainer.
    float GetBuffEffectiveness(const CharacterItem* trainer, const CharacterItem* trainee) const;
    // 1 when any buff is a debuff or the buffs raise one of the trainee's unlocked innate moves in
    // its preview, else 0; 0 without a trainee.
    static float GetMoveBuffEffectiveness(const CharacterItem* trainee, const std::vector<BuffData>& buffs,
                                          bool loseCheck);

    // Higher MinTalent first.
    static int CompareBuff(const BuffData& a, const BuffData& b);
    static int CompareBuffReverse(const BuffData& a, const BuffData& b) { return CompareBuff(b, a); }
    static int CompareTrainerBuffs(const ::TrainerBuffs& a, const ::TrainerBuffs& b);
    static int CompareTrainerData(const TrainerData* a, const TrainerData* b);
    // n of "Trainer:<n>"; -1 for any other text.
    static int GetRequiredTrainerCountForMatch(std::string_view req);

    void Unload() override;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Trainer.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TrainerDataManager, TrainerData>;
extern template class OrvCore::DataManager<TrainerDataManager, TrainerData>;
