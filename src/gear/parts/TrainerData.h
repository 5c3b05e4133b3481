// One row of the trainer table: a buff that trainers of a superstar group give while their power
// lies within the row's band.
#pragma once
#include <climits>
#include <string>

#include "core/data/LoadableData.h"
#include "engine/util/Enum.h"

class CurrencyData;

class TrainerData : public OrvCore::LoadableData {
public:
    // The sides a trainer buff applies to, as bits.
    enum class TrainerType { User = 1, AI = 2, Both = 3 };
    // The states of a candidate in the trainer selection list.
    enum class TrainerState {
        Current = 0,
        Available = 1,
        Set = 2,
        InTrain = 3,
        Loot = 4,
        NoEffect = 5,
        SetInAnotherSlot = 6,
        NoBuff = 7,
        NotAvailable = 8,
    };

    // Also files the row under its group in the trainer table's group index.
    void Populate(const Engine::Json::Object* row) override;

    std::string SSGroup;
    int minTalentScore = 0;
    int maxTalentScore = INT_MAX;
    TrainerType trainerType = TrainerType::Both;
    std::string BuffID;
    // The buff's second value: a number, or names joined by ",".
    std::string param1;
    // The buff's main value; a percentage is a fraction.
    float param2 = 0;
    // The localised player-side description of the buff kind; empty without a description row.
    std::string buffDesc;

    // "<currency ID>:<amount>": with exactly two parts, the currency row (null when absent) and
    // the amount (left 0 when it is no whole number), true; otherwise null, -1 and false.
    static bool ParseContractBreakCost(std::string_view str, CurrencyData*& currency, int& amount);
};

template <> struct Engine::EnumTraits<TrainerData::TrainerType> {
    using T = TrainerData::TrainerType;
    static constexpr bool flags = true;
    static constexpr Engine::EnumMember<T> members[] = {{"User", T::User}, {"AI", T::AI}, {"Both", T::Both}};
};
