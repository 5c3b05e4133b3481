// One roster sort criterion: a sort type and whether it is reversed. An entry read from the saved
// state keeps the members it was read with, so writing it back loses nothing.
#pragma once
#include "engine/util/Json.h"

class SortEntry {
public:
    SortEntry(int sort, bool reversed) : Sort(sort), Rv(reversed) {}
    // From a saved object {"Sort": integer, "Rv": boolean}; missing or mistyped members read 0 and false.
    explicit SortEntry(const Engine::Json::Object& saved);

    Engine::Json::Object SaveToDict() const;

    int Sort = 0;
    bool Rv = false;

private:
    Engine::Json::Object saved_;
};
