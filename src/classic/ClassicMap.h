// A developer classic match's map: the text resource "ClassicMaps/<id>", with the opening board
// as rows of letters (row 0 first), the gems that refill it after, and the two fighters.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/data/GemType.h"

struct ClassicMap {
    struct Ability {
        std::string id;
        int meter = 0;
    };
    struct Fighter {
        std::string character;
        int hp = 0;
        std::map<GemType, int> stats;
        int aiLevel = 0;
        std::vector<Ability> abilities;
    };

    std::string id;
    // Rows from row 0, a gem type a cell (none: a "." cell, which the fill draws at random).
    std::vector<std::vector<std::optional<GemType>>> board;
    std::vector<GemType> refill;
    Fighter user;
    Fighter opponent;
    // The tutorial block that guides the match from its first move; empty for none.
    std::string tutorial;

    int Width() const { return board.empty() ? 0 : int(board.front().size()); }
    int Height() const { return int(board.size()); }

    // Whether an id can name a map: letters, digits, "_" and "-" only (it becomes a resource path).
    static bool IsValidId(const std::string& id);
    // Whether the resource exists.
    static bool Exists(const std::string& id);
    // The map, or none with the reason (naming the map and, for a bad letter, its cell) in error.
    // Character and ability ids are checked by the caller, which knows the tables.
    static std::optional<ClassicMap> Load(const std::string& id, std::string& error);
    static std::optional<ClassicMap> Parse(const std::string& id, const std::string& text, std::string& error);
};
