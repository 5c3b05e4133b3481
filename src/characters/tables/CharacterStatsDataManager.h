// The table "db_CharacterStats.json": the stat columns the stat displays show, with their names,
// maxima and tooltips. A display query pairs each shown column with the value a character object
// reports for it.
#pragma once
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"

class CharacterStatsData : public OrvCore::LoadableData {
public:
    CharacterStatsData() = default;
    // Copies the ID, display name, shown flag, maximum, tooltip and value (not the column name), so
    // that display code can fill values of its own; lists of copies copy them again as they grow,
    // and each keeps the value it shows.
    CharacterStatsData(const CharacterStatsData& other);

    void Populate(const Engine::Json::Object* row) override;

    const std::string& StatsColumnName() const { return _StatsColumnName; }
    const std::string& DisplayName() const { return _DisplayName; }
    bool ForDisplay() const { return _ForDisplay; }
    float MaxValue() const { return _MaxValue; }
    const std::string& ToolTip() const { return _ToolTip; }

    // The value of the last display query.
    float CurrentValue = 0;

private:
    std::string _StatsColumnName;
    std::string _DisplayName;
    bool _ForDisplay = false;
    float _MaxValue = 0;
    std::string _ToolTip;
};

// Anything that reports a value for a stat column by its ID.
template <class C>
concept IGetCurrentFieldValue = requires(const C& c, std::string_view field) {
    { c.GetCurrentFieldValue(field) } -> std::convertible_to<float>;
};

class CharacterStatsDataManager : public OrvCore::DataManager<CharacterStatsDataManager, CharacterStatsData> {
public:
    // Every shown row owning its ID, in file order, with its CurrentValue set from the character.
    // The rows are shared: each call overwrites the last call's values.
    template <IGetCurrentFieldValue C>
    std::vector<CharacterStatsData*> GetCurrentDisplayStatsList(const C& currentCharacter) {
        std::vector<CharacterStatsData*> out;
        for (CharacterStatsData* row : ShownRows()) {
            row->CurrentValue = static_cast<float>(currentCharacter.GetCurrentFieldValue(row->ID()));
            out.push_back(row);
        }
        return out;
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterStats.json");
    }

private:
    std::vector<CharacterStatsData*> ShownRows() const;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterStatsDataManager, CharacterStatsData>;
extern template class OrvCore::DataManager<CharacterStatsDataManager, CharacterStatsData>;
