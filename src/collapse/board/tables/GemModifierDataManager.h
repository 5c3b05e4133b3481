// The table "db_GemModifierGX.json": per gem modifier its name, the gems that may carry it, the
// side it affects, its icon textures by owner and its description texts.
#pragma once
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collapse/board/tables/GemDataManager.h"
#include "core/data/DataManager.h"
#include "core/data/GemModifier.h"
#include "core/data/GemSelection.h"

namespace GXProto {

class PZGameBlockModifiers;

class GemModifierData : public OrvCore::LoadableData {
public:
    using AffectedPlayer = GemModifierAffectedPlayer;

    // "GemModifierID" must name a GemModifier and "AffectedPlayer" a side rule, else the row fails.
    // A "ValidGemIDs" entry that names no gem row is kept as it stands.
    void Populate(const Engine::Json::Object* row) override;

    std::string DisplayName;
    // Sorted in ordinal order; searched by bisection in the same order.
    std::vector<std::string> ValidGemIDs;
    // "UI/" + the texture value; empty without one.
    std::string TexturePath1;
    std::string TexturePath2;
    AffectedPlayer affectedPlayer = AffectedPlayer::Both;
    int AIPriority_AffectsSelf = 0;
    int AIPriority_AffectsOpponent = 0;
    std::string Description_AffectsSelf;
    std::string Description_AffectsOpponent;
    GemModifier gemModifier = GemModifier::None;

    static const std::vector<std::string_view>& Param1Names();
    static const std::vector<std::string_view>& Param2Names();

    bool AffectsPlayer(int playerIndex, int ownerPlayerIndex) const;
    bool HasOwnership() const {
        return affectedPlayer == AffectedPlayer::Owner || affectedPlayer == AffectedPlayer::Opponent;
    }
    std::optional<std::string> GetTexturePath(int ownerPlayerIndex, int multiplier) const;
    static std::optional<std::string> ParseTexturePath(const std::string& path, int multiplier);
    bool IsValidGemID(std::string_view gemID) const;
    bool IsValidGemType(GemType gemType) const;
    std::string GetParsedDescription_AffectsSelf(const PZGameBlockModifiers* block, float LevelGrowth) const {
        return ParseDescription(block, Description_AffectsSelf, LevelGrowth);
    }
    std::string GetParsedDescription_AffectsOpponent(const PZGameBlockModifiers* block, float LevelGrowth) const {
        return ParseDescription(block, Description_AffectsOpponent, LevelGrowth);
    }
    // desc with the block's parameters, counter and trigger-script values filled in.
    std::string ParseDescription(const PZGameBlockModifiers* block, const std::string& desc, float LevelGrowth) const;
    // The display text of a boxed value: a modifier's or a gem type's row name, else its default
    // text (numbers and bools negated when asked).
    static std::string ConvertToString(const std::any& o, bool negate);
};

class GemModifierDataManager : public OrvCore::DataManager<GemModifierDataManager, GemModifierData> {
public:
    GemModifierDataManager() { AddDependency(GXProto::GemDataManager::Instance()); }

    // A trap is hidden from the side that does not own it.
    static bool IsGemModifierVisible(GemModifier gemModifier, int ownerPlayerIndex) {
        return !(gemModifier == GemModifier::Trap && ownerPlayerIndex != 0);
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_GemModifierGX.json");
    }
};

} // namespace GXProto

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GXProto::GemModifierDataManager, GXProto::GemModifierData>;
extern template class OrvCore::DataManager<GXProto::GemModifierDataManager, GXProto::GemModifierData>;
