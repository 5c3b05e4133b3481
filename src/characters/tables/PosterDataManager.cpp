/*
 * Ties each poster to the character row it recruits while the poster is read, then answers shard,
 * rarity and both searches through that pointer. The character table therefore has to come first,
 * which the manager's constructor asks for by naming it as a dependency. A poster left without a
 * character converts to no shard, has rarity 0 and is passed over by the searches.
 */
#include "characters/tables/PosterDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PosterDataManager, PosterData>;
template class OrvCore::DataManager<PosterDataManager, PosterData>;

#include "core/RJUtils.h"
#include "gear/economy/CurrencyDataManager.h"

void PosterData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "PosterID", ""));
    Name = RJUtils::LoadString(r, "PosterName", "");
    WrestlerID = RJUtils::LoadString(r, "WrestlerToUnlock", "");
    CharacterToRecruit =
        WrestlerID.empty() ? nullptr : CharacterDataManager::Instance().GetData(WrestlerID, true);
    // The folder is put in front even of a missing name, so a poster without a texture holds
    // "UI/Posters/" and not an empty string.
    PosterTexture = "UI/Posters/" + RJUtils::LoadString(r, "PosterTexture", "");
    // A row without this column reads as None, which GetPosterColor shows as white.
    AbilityColor = OrvCore::DataTables::EnumByName<GemType>(RJUtils::LoadString(r, "AbilityColor", "None"),
                                                            "AbilityColor");
    DupeValue = RJUtils::LoadInt(r, "DupeValue", 0);
}

std::optional<std::string> PosterData::ConvertToShardId() const {
    if (!CharacterToRecruit || !CharacterToRecruit->ShardType) {
        return std::nullopt;
    }
    return CharacterToRecruit->ShardType->ID();
}

int PosterData::Rarity() const {
    return CharacterToRecruit ? CharacterToRecruit->Rarity() : 0;
}

namespace {
// Turns 0 to 255 channels into the 0 to 1 floats of an opaque colour: 202 becomes about 0.792.
Engine::Color Bytes(int r, int g, int b) {
    return Engine::Color(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1.0f);
}
// In bytes this is 255, 235, 4: 235 / 255 is about 0.9216.
constexpr Engine::Color kYellow(1.0f, 0.92156863f, 0.015686275f, 1.0f);
} // namespace

Engine::Color PosterData::GetPosterColor() const {
    switch (AbilityColor) {
    case GemType::Black:
        return Engine::Color::gray();
    case GemType::Red:
        return Engine::Color::red();
    case GemType::Blue:
        return Engine::Color::blue();
    case GemType::Green:
        return Engine::Color::green();
    case GemType::Yellow:
        return kYellow;
    case GemType::Purple:
        return Engine::Color(0.5f, 0.0f, 0.5f, 1.0f);
    default:
        return Engine::Color::white();
    }
}

Engine::Color PosterData::GetPosterColorForText() const {
    // Texts take lighter blue, green and purple; the other colours are the poster's own.
    switch (AbilityColor) {
    case GemType::Blue:
        return Bytes(12, 202, 255);
    case GemType::Green:
        return Bytes(104, 255, 0);
    case GemType::Purple:
        return Bytes(226, 90, 255);
    default:
        return GetPosterColor();
    }
}

PosterData* PosterDataManager::GetPosterThatRecruitWrestler(std::string_view wrestler_id) const {
    for (PosterData* poster : DatabaseArray) {
        // Compares the resolved row's ID, not WrestlerID, so a poster whose lookup found no
        // character cannot match.
        if (poster->CharacterToRecruit && poster->CharacterToRecruit->ID() == wrestler_id) {
            return poster;
        }
    }
    return nullptr;
}

PosterData* PosterDataManager::GetPosterBySSGroupId(std::string_view ss_group_id) const {
    for (PosterData* poster : DatabaseArray) {
        if (poster->CharacterToRecruit && poster->CharacterToRecruit->GroupID() == ss_group_id) {
            return poster;
        }
    }
    return nullptr;
}
