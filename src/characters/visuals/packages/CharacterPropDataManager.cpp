/*
 * Reads the prop rows from JSON and finds those that fit an ability's animation or a strike.
 * Populate fills one row, using GetVector for the two vector cells, and throws when such a cell
 * holds something that is not a number. GetProps then scans the whole table for each request.
 */
#include "characters/visuals/packages/CharacterPropDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterPropDataManager, CharacterPropData>;
template class OrvCore::DataManager<CharacterPropDataManager, CharacterPropData>;

#include "battle/abilities/AbilityDataManager.h"
#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

// The text 0,90,0 gives (0, 90, 0). A wrong count such as 1,2 counts as no vector and leaves the
// flag false, whereas 1,x,3 sets it. Callers that pass no flag cannot tell these cases from a real
// zero.
Engine::Vector3 CharacterPropData::GetVector(std::string_view text, bool* bad) {
    if (bad) {
        *bad = false;
    }
    if (text.empty()) {
        return Engine::Vector3::zero();
    }
    const std::vector<std::string> parts = OrvCore::DataTables::SplitList(text, ',', true);
    if (parts.size() != 3) {
        return Engine::Vector3::zero();
    }
    float v[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!Engine::TryParseFloat(parts[i], v[i])) {
            if (bad) {
                *bad = true;
            }
            return Engine::Vector3::zero();
        }
    }
    return {v[0], v[1], v[2]};
}

void CharacterPropData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // Set before the vectors are read, since the error thrown below names the row by its ID.
    SetID(RJUtils::LoadString(r, "ID", ""));
    PropTargetName = RJUtils::LoadString(r, "PropTargetName", "");
    PlayerToAttachProp = RJUtils::LoadString(r, "Player", "A");
    StrikeTier = RJUtils::LoadInt(r, "StrikeTier", 0);
    Variation = RJUtils::LoadInt(r, "Variation", 0);
    // A row left at None is never returned by GetProps, which looks for Ability and Strike rows.
    PropTargetType = RJUtils::LoadEnum(r, "PropTargetType", ::PropTargetType::None);
    Prefab = RJUtils::LoadString(r, "Prefab", "");
    Character_SS_ID = RJUtils::LoadString(r, "Character_SS_ID", "");
    // Exactly a capital Y means true; any other text, a small y included, reads as false.
    NeedTrigger = RJUtils::LoadString(r, "NeedTrigger", "") == "Y";
    BoneToAttach = RJUtils::LoadString(r, "BoneToAttach", "");
    MeshToHide = RJUtils::LoadString(r, "MeshToHide", "");
    PreTurnedOn = RJUtils::LoadString(r, "PreTurnedOn", "") == "Y";
    // A vector with a part that is not a number fails the table's parse, as any other bad cell.
    for (auto [key, field] : {std::pair{"Rotation", &Rotation}, std::pair{"Position", &Position}}) {
        const std::string text = RJUtils::LoadString(r, key, "");
        bool bad = false;
        *field = GetVector(text, &bad);
        if (bad) {
            throw OrvCore::FormatException("\"" + std::string(key) + "\" of character prop " + ID() +
                                           " is not three numbers: " + text);
        }
    }
}

// The result points at the table's own rows, so a change made through it changes the table for
// everyone.
std::vector<CharacterPropData*> CharacterPropDataManager::GetProps(const CharacterPropInfo& info) {
    std::vector<CharacterPropData*> out;
    for (CharacterPropData* row : GetDatabase()) {
        if (info.type == ::PropTargetType::Ability && row->PropTargetType == ::PropTargetType::Ability) {
            // An ability request without an ability matches nothing. Rows are tied to abilities by
            // animation trigger, so abilities that share a trigger share their props.
            if (info.ability && row->PropTargetName == info.ability->AnimTrigger()) {
                out.push_back(row);
            }
        } else if (info.type == ::PropTargetType::Strike && row->PropTargetType == ::PropTargetType::Strike &&
                   row->StrikeTier == info.tier && row->Variation == info.var) {
            // A strike must match on both numbers: tier 2 with variation 1 does not pick up a row
            // of tier 2 with variation 0.
            out.push_back(row);
        }
    }
    return out;
}
