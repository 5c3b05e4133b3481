// The table "db_CharacterProp.json": props a character holds or shows during an ability's
// animation or a strike of a given tier and variation, with the bone they go on, their offset and
// turn, and the mesh of the character they hide.
#pragma once
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/util/Enum.h"
#include "engine/util/Math.h"

class AbilityData;
namespace OrvCore {
class PlayerType;
} // namespace OrvCore

enum class PropTargetType { None = 0, Ability = 1, Strike = 2 };

template <> struct Engine::EnumTraits<PropTargetType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<PropTargetType> members[] = {
        {"None", PropTargetType::None},
        {"Ability", PropTargetType::Ability},
        {"Strike", PropTargetType::Strike},
    };
};

class CharacterPropData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    std::string PropTargetName;
    std::string PlayerToAttachProp = "A";
    int StrikeTier = 0;
    int Variation = 0;
    ::PropTargetType PropTargetType = ::PropTargetType::None;
    std::string Prefab;
    std::string Character_SS_ID;
    bool NeedTrigger = false;
    std::string BoneToAttach;
    Engine::Vector3 Rotation;
    std::string MeshToHide;
    Engine::Vector3 Position;
    bool PreTurnedOn = false;

    // Three numbers separated by commas as (x, y, z); an empty text or another count of parts is
    // (0, 0, 0). A part that is not a number also gives (0, 0, 0), and *bad is set.
    static Engine::Vector3 GetVector(std::string_view text, bool* bad = nullptr);
};

// What a prop is asked for: an ability's animation, or a strike of a tier and variation.
struct CharacterPropInfo {
    CharacterPropInfo(::PropTargetType type, const OrvCore::PlayerType& player, int tier, int var,
                      const AbilityData* ability)
        : type(type), player(&player), tier(tier), var(var), ability(ability) {}
    PropTargetType type;
    const OrvCore::PlayerType* player;
    int tier;
    int var;
    const AbilityData* ability;
};

class CharacterPropDataManager : public OrvCore::DataManager<CharacterPropDataManager, CharacterPropData> {
public:
    // In table order: the ability rows of the ability's animation trigger, or the strike rows of
    // the tier and variation; nothing for any other kind. The side and the superstar take no part.
    std::vector<CharacterPropData*> GetProps(const CharacterPropInfo& info);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterProp.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterPropDataManager, CharacterPropData>;
extern template class OrvCore::DataManager<CharacterPropDataManager, CharacterPropData>;
