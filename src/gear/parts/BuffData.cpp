#include "gear/parts/BuffData.h"

#include "core/data/DataTables.h"
#include "crew/boosts/BoostDataManager.h"
#include "crew/trainers/TrainerBuffDescDataManager.h"
#include "engine/util/Format.h"
#include "gear/parts/ScaledBoostItem.h"

#include <array>
#include <string_view>
#include <utility>

namespace {
float NumberOr0(const std::string& text) {
    float number = 0;
    return Engine::TryParseFloat(text, number) ? number : 0.0f;
}
} // namespace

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

void BuffData::RegisterBuffData(std::string_view name) {
    Type = BuffType::Buff;
    ParamType =
        name.find("_Perc") != std::string_view::npos ? BuffParamType::Percent : BuffParamType::Absolute;
    SecondlyBuff = false;
    using E = BuffEffectType;
    struct Kind {
        std::string_view stem;
        E effect;
        bool debuff;
    };
    static constexpr std::array<Kind, 13> kinds = {{
        {"Gem_Dmg", E::GemDamage, false},
        {"ModGem_Dmg", E::GemDamage, false},
        {"Gem_Def", E::GemDamage, true},
        {"Health", E::Health, false},
        {"Health_Opponent_Red", E::Health, true},
        {"Health_Regen", E::ChanceToRegainHealth, false},
        {"Power", E::Power, false},
        {"Acceleration", E::Acceleration, false},
        {"Drift", E::Drift, false},
        {"Control", E::Control, false},
        {"Jump", E::Jump, false},
        {"BoostPoints", E::BoostPoints, false},
        {"TurboTime", E::TurboTime, false},
    }};
    for (const Kind& kind : kinds) {
        const bool bare = name == kind.stem && kind.effect == E::BoostPoints;
        const bool suffixed =
            name.size() > kind.stem.size() && name.substr(0, kind.stem.size()) == kind.stem &&
            (name.substr(kind.stem.size()) == "_Abs" || name.substr(kind.stem.size()) == "_Perc");
        if (bare || suffixed) {
            Effect = kind.effect;
            if (kind.debuff) {
                Type = BuffType::Debuff;
            }
            return;
        }
    }
}

BuffData::BuffData(const BoostData& boost) : BuffID(boost.ID()), Source(BuffSource::Boost) {
    IsLimitedTime = !boost.IsPerpetual();
    Value = NumberOr0(boost.BoostResultValue1);
    if (!boost.BoostResultValue2.empty()) {
        float number = 0;
        if (Engine::TryParseFloat(boost.BoostResultValue2, number)) {
            Value2 = number;
        } else {
            Value2Strings = OrvCore::DataTables::SplitList(boost.BoostResultValue2);
        }
    }
    IconName = boost.LogoTexture;
    RegisterBuffData(boost.Buff);
    if (ParamType == BuffParamType::Percent) {
        Value *= 0.01f;
        Value2 *= 0.01f;
    }
}

BuffData::BuffData(const ScaledBoostItem& scaledBoost) : BuffID(scaledBoost.ID()), Source(BuffSource::Boost) {
    if (const BoostData* row = scaledBoost.Data()) {
        Value = scaledBoost.ScaledBoostValue();
        IconName = row->LogoTexture;
        RegisterBuffData(row->Buff);
    }
}
