#include "gear/parts/BuffData.h"

#include "core/data/DataTables.h"
#include "crew/trainers/TrainerBuffDescDataManager.h"
#include "engine/Format.h"

BuffData::BuffData(const TrainerData& trainer)
    : BuffID(trainer.ID()), TrainerType(trainer.trainerType), Source(BuffSource::Trainer),
      Value(trainer.param2), MinTalent(trainer.minTalentScore), TrainerRarity(1) {
    ParamType =
        trainer.BuffID.find("_Perc") != std::string::npos ? BuffParamType::Percent : BuffParamType::Absolute;
    float number = 0;
    if (Engine::TryParseFloat(trainer.param1, number)) {
        Value2 = number;
    } else if (!trainer.param1.empty()) {
        Value2Strings = OrvCore::DataTables::SplitList(trainer.param1);
    }
    if (TrainerBuffDescDataManager::HasInstance()) {
        if (const TrainerBuffDescData* row =
                TrainerBuffDescDataManager::Instance().GetData(trainer.BuffID, true)) {
            Desc = row->desc;
            DescAI = row->descAI;
        }
    }
}
