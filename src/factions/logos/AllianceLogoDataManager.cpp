/*
 * Loads the faction logo table and turns a row, name, id or position into a picture. Populate
 * parses a row's requirements and price; the lookups then find rows in the shared database. The
 * name, id and position overloads pass their result, possibly null, to the overload taking a row,
 * where OrDefault swaps null for the default logo. Pictures come by two routes: GetSprite loads a
 * packed texture at once, LoadLogoIconFromODL asks for it on demand, and ShowLogo tries the first
 * before the second.
 */
#include "factions/logos/AllianceLogoDataManager.h"

#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "content/OrvResourceManager.h"
#include "engine/platform/Bundle.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"

// The header declares these instantiations extern, so they must be defined once, here, or code
// using the table would fail to link.
template class OrvCore::DataManagerCore<AllianceLogoDataManager, AllianceLogoData>;
template class OrvCore::DataManager<AllianceLogoDataManager, AllianceLogoData>;

namespace {

// A whole number, or the table's data error.
int WholeNumber(const std::string& text, const std::string& what) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole text must be consumed: "12" passes, but "12a" stops after 2 of 3 characters and
    // throws. Empty and out-of-range text make stoi throw, which ends in the same error through
    // used being 0.
    if (used == 0 || used != text.size()) {
        throw OrvCore::FormatException("alliance logo " + what + " is not a number: " + text);
    }
    return value;
}

} // namespace

bool LevelRequirement::IsFullfilled() const {
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    // A player without a faction, or whose faction has no real name, fails the requirement
    // whatever the level.
    return mine && AllianceData::isRealAllianceName(mine->Name) && mine->Level >= minimumLevel;
}

std::string LevelRequirement::ToString() const {
    std::string text = OrvCore::OrvLocalization::Get("!!FACTION_LOGO_REQUIREMENT_LEVEL_DESC");
    // Only the first "{0}" is replaced, the 3 being its length; a text without the placeholder is
    // returned as it is.
    const auto at = text.find("{0}");
    if (at != std::string::npos) {
        text.replace(at, 3, std::to_string(minimumLevel));
    }
    return text;
}

void AllianceLogoData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "Id", ""));
    Index = RJUtils::LoadInt(r, "Index", 0);
    Name = RJUtils::LoadString(r, "Name", "");
    Filename = RJUtils::LoadString(r, "Filename", "");
    // Emptied first, so that filling the same object twice does not pile up requirements.
    requirements.clear();
    // Entries are separated by ";" and read "Level:<number>": "Level:5" adds one requirement of
    // level 5. Another kind is logged and skipped, while a bad number after "Level:" throws.
    for (const std::string& item : OrvCore::DataTables::SplitList(RJUtils::LoadString(r, "Requirement", ""), ';')) {
        if (item.empty()) {
            continue;
        }
        const auto colon = item.find(':');
        if (colon == std::string::npos || item.substr(0, colon) != "Level") {
            Engine::Debug::LogError("can't parse alliance logo requirement: " + item);
            continue;
        }
        requirements.push_back(std::make_shared<LevelRequirement>(WholeNumber(item.substr(colon + 1), "level")));
    }
    CostCurrency.clear();
    CostAmount = 0;
    const std::string cost = RJUtils::LoadString(r, "Cost", "");
    if (!cost.empty()) {
        // The price is "<currency>:<amount>". "Coins:250" gives Coins and 250; a bare "Coins"
        // means an amount of 1, since substr up to npos takes the whole text.
        const auto colon = cost.find(':');
        CostCurrency = cost.substr(0, colon);
        CostAmount = colon == std::string::npos ? 1 : WholeNumber(cost.substr(colon + 1), "cost");
    }
}

bool AllianceLogoData::IsUnlocked() const {
    for (const auto& requirement : requirements) {
        if (!requirement->IsFullfilled()) {
            return false;
        }
    }
    return true;
}

std::string AllianceLogoData::GetRequirements() const {
    std::string text;
    for (const auto& requirement : requirements) {
        // The line break follows the last requirement too.
        text += requirement->ToString() + "\n";
    }
    return text;
}

AllianceLogoData* AllianceLogoDataManager::GetDataByName(const std::string& name) {
    // Two passes, so a match on the stored key beats a match on a localised text in any earlier
    // row. Localisation is looked up only when no key matches. The result can still be null if the
    // table has no default row.
    for (AllianceLogoData* row : DatabaseArray) {
        if (row->Name == name) {
            return row;
        }
    }
    for (AllianceLogoData* row : DatabaseArray) {
        if (OrvCore::OrvLocalization::Get(row->Name) == name) {
            return row;
        }
    }
    return GetDefaultLogoData();
}

AllianceLogoData* AllianceLogoDataManager::GetDefaultLogoData() {
    for (AllianceLogoData* row : DatabaseArray) {
        if (row->Index == 0) {
            return row;
        }
    }
    return nullptr;
}

namespace {

const AllianceLogoData* OrDefault(const AllianceLogoData* row) {
    // Without a manager there is no table to take a default from, so null is passed on and callers
    // must check for it again.
    if (row || !AllianceLogoDataManager::HasInstance()) {
        return row;
    }
    return AllianceLogoDataManager::Instance().GetDefaultLogoData();
}

} // namespace

void AllianceLogoDataManager::LoadLogoIconFromODL(const std::string& name, Engine::Image* image) {
    LoadLogoIconFromODL(HasInstance() ? Instance().GetDataByName(name) : nullptr, image);
}

void AllianceLogoDataManager::LoadLogoIconFromODL(const AllianceLogoData* row, Engine::Image* image) {
    // The default is resolved before the checks, so a null row still loads a logo when the table
    // has one. On an early return the image is left untouched.
    row = OrDefault(row);
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    if (!row || !image || !resources || row->Filename.empty()) {
        return;
    }
    resources->LoadOnDemandLooseTextureToImage(row->Filename, image, {}, {}, false, true, {}, 0.25f, true);
}

std::shared_ptr<Engine::Sprite> AllianceLogoDataManager::GetSprite(const AllianceLogoData* row) {
    row = OrDefault(row);
    if (!row || row->Filename.empty()) {
        return nullptr;
    }
    // The cast gives null for a resource that is not a texture asset, and the caller then gets no
    // sprite.
    const auto asset = std::dynamic_pointer_cast<Engine::TextureAsset>(
        OrvCore::OrvResourceManager::LoadResource(row->Filename, Engine::AssetKind::Texture));
    return asset ? asset->sprite : nullptr;
}

std::shared_ptr<Engine::Sprite> AllianceLogoDataManager::GetSprite(int index) {
    if (!HasInstance()) {
        return nullptr;
    }
    const auto& rows = Instance().GetDatabase();
    // The index is a position in the loaded rows, not the Index field. A negative or too large one
    // becomes a null row and so the default logo; the sign is tested before the cast to an
    // unsigned size.
    return GetSprite(index >= 0 && std::size_t(index) < rows.size() ? rows[std::size_t(index)] : nullptr);
}

std::shared_ptr<Engine::Sprite> AllianceLogoDataManager::GetSprite(const std::string& name) {
    return GetSprite(HasInstance() ? Instance().GetDataByName(name) : nullptr);
}

std::shared_ptr<Engine::Sprite> AllianceLogoDataManager::GetSpriteFromID(const std::string& id) {
    return GetSprite(HasInstance() ? Instance().GetData(id, true) : nullptr);
}

std::shared_ptr<Engine::Sprite> AllianceLogoDataManager::GetDefaultSprite() {
    // The cast selects the row overload; a bare nullptr could also convert to std::string and make
    // the call ambiguous.
    return GetSprite(static_cast<const AllianceLogoData*>(nullptr));
}

std::shared_ptr<Engine::Sprite> AllianceLogoDataManager::GetSelfSprite() {
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    // No symbol means no picture here, not the default one. A symbol that matches no row does fall
    // back to the default.
    if (!mine || mine->Symbol.empty()) {
        return nullptr;
    }
    return GetSprite(mine->Symbol);
}

void AllianceLogoDataManager::ShowLogo(const AllianceLogoData* row, Engine::Image* image) {
    if (!image) {
        return;
    }
    if (auto sprite = GetSprite(row)) {
        image->SetSprite(sprite);
        return;
    }
    // Cleared before the request, so the former logo does not linger during loading and the
    // clearing cannot wipe a texture that arrives at once.
    image->SetSprite(nullptr);
    LoadLogoIconFromODL(row, image);
}
