// One roster sort criterion: a sort type and whether it is reversed. An entry read from the saved
// state keeps the members it was read with, so writing it back loses nothing.
#pragma once
#include "engine/util/Enum.h"
#include "engine/util/Json.h"

class SortEntry {
public:
    // The roster's sort choices, which the player's saved state keeps by name (the roster's
    // picker knows them as CharacterSelectController::SortType).
    enum class SortType { Stardom = 0, Talent = 1, Level = 2 };

    SortEntry(int sort, bool reversed) : Sort(sort), Rv(reversed) {}
    // From a saved object {"Sort": integer, "Rv": boolean}; missing or mistyped members read 0 and false.
    explicit SortEntry(const Engine::Json::Object& saved);

    Engine::Json::Object SaveToDict() const;

    int Sort = 0;
    bool Rv = false;

private:
    Engine::Json::Object saved_;
};

template <> struct Engine::EnumTraits<SortEntry::SortType> {
    using S = SortEntry::SortType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<S> members[] = {
        {"Stardom", S::Stardom},
        {"Talent", S::Talent},
        {"Level", S::Level},
    };
};
