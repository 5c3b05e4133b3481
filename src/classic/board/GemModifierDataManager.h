// The table "db_GemModifier.json": per gem modifier kind its names, the gems that may carry it,
// the side it acts on, its pictures, its descriptions and its weights for the computer.
#pragma once
#include <any>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classic/board/GemDataManager.h"
#include "core/data/DataManager.h"
#include "core/data/GemModifier.h"
#include "core/data/GemSelection.h"
#include "core/data/GemType.h"

class AbilityState;

// What a description reads of the gem that carries the modifier; the block fills it.
struct GemModifierDescriptionView {
    std::any gemModifierParam1;
    std::any gemModifierParam2;
    int counter = 0;
    int ownerPlayerIndex = -1;
    const AbilityState* abilityState = nullptr;
    // The block's interpolated parameter value, when it has one.
    std::optional<float> interpolatedParams;
};

class GemModifierData : public OrvCore::LoadableData {
public:
    using AffectedPlayer = GemModifierAffectedPlayer;

    static const std::array<std::string_view, 2> validParam1Names;
    static const std::array<std::string_view, 16> validParam2Names;

    // Every key with its default; an ID or "AffectedPlayer" that names no value fails the row.
    void Populate(const Engine::Json::Object* row) override;

    std::string DisplayName;
    // "UI/" and the picture name; "<multiplier>" stands for the gem's multiplier.
    std::string TexturePath1;
    std::string TexturePath2;
    // Sorted.
    std::vector<std::string> ValidGemIDs;
    AffectedPlayer affectedPlayer = AffectedPlayer::Both;
    int AIPriority_AffectsSelf = 0;
    int AIPriority_AffectsOpponent = 0;
    std::string Description_AffectsSelf;
    std::string Description_AffectsOpponent;
    GemModifier gemModifier = GemModifier::None;

    // Whether the modifier acts on side playerIndex (0 or 1) for a gem owned by ownerPlayerIndex
    // (-1: no owner, when only Both acts).
    bool AffectsPlayer(int playerIndex, int ownerPlayerIndex) const;
    bool HasOwnership() const {
        return affectedPlayer == AffectedPlayer::Owner || affectedPlayer == AffectedPlayer::Opponent;
    }
    bool IsValidGemID(std::string_view gemID) const;
    // Whether the gem row of that type is listed; false without a row.
    bool IsValidGemType(GemType gemType) const;
    // The picture for a gem of that owner, or none (a side the modifier shows nothing for).
    std::optional<std::string> GetTexturePath(int ownerPlayerIndex, int multiplier) const;
    static std::optional<std::string> ParseTexturePath(const std::optional<std::string>& path, int multiplier);
    // The description with the gem's parameter, counter and trigger-script tokens replaced.
    std::string ParseDescription(const GemModifierDescriptionView* block, std::string desc, float LevelGrowth) const;
    // The text of a parameter value in the invariant culture: a modifier or gem by its row's
    // name; numbers negated (a short widened) and a bool inverted when negate is set.
    static std::string ConvertToString(const std::any& o, bool negate);
};

class GemModifierDataManager : public OrvCore::DataManager<GemModifierDataManager, GemModifierData> {
public:
    GemModifierDataManager() { AddDependency(GemDataManager::Instance()); }

    // A Trap is seen only by side 0 when it owns it; every other modifier by everyone.
    static bool IsGemModifierVisible(GemModifier gemModifier, int ownerPlayerIndex) {
        return gemModifier != GemModifier::Trap || ownerPlayerIndex == 0;
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_GemModifier.json"); }
    // A listed gem ID that the gem table lacks is only warned about: no gem can carry the
    // modifier under it.
    void OnDataAdded(GemModifierData* row, const Engine::Json::Object* object) override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GemModifierDataManager, GemModifierData>;
extern template class OrvCore::DataManager<GemModifierDataManager, GemModifierData>;
