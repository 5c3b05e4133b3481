// The PVP tournament the server reports as current: its record as it came, and its season.
#pragma once
#include <optional>
#include <string>

#include "engine/util/Json.h"

class PVPTournamentEntry {
public:
    explicit PVPTournamentEntry(Engine::Json::Object record) : record_(std::move(record)) {}

    // "season_id" of the record, when it has one as text.
    std::optional<std::string> SeasonID() const {
        const auto* season = record_.if_contains("season_id");
        if (season && season->is_string()) {
            return std::string(season->as_string());
        }
        return std::nullopt;
    }
    const Engine::Json::Object& Record() const { return record_; }

private:
    Engine::Json::Object record_;
};
