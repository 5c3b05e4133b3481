/*
 * Decides which boosts count as new for the superstars the player owns, and keeps the stored
 * record behind that answer. WrestlersOf pairs a boost with owned characters, each pair becomes a
 * key, and IsNew compares the key's mark with the boost. HasNew and Log both walk those pairs, the
 * first to ask and the second to replace the whole record and write it out. Load fills the record
 * from the settings store and should run before either, since without marks every pair looks new.
 */
#include "roster/boosts/BoostsStackCountManager.h"

#include <algorithm>
#include <limits>

#include "characters/CharacterItem.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "core/RJUtils.h"
#include "core/ScenicExtensions.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"

void BoostsStackCountManager::Start() {
    Load();
}

BoostsStackCountManager* BoostsStackCountManager::Present() {
    BoostsStackCountManager* manager = HasInstance() ? Instance() : nullptr;
    if (!manager) {
        manager = Engine::GameObject::Create("BoostsStackCountManager")->AddComponent<BoostsStackCountManager>();
    }
    // Reading here gives the caller the marks at once, whether or not Start has run; loaded_ turns
    // the later call into a no-op.
    manager->Load();
    return manager;
}

void BoostsStackCountManager::Load() {
    if (loaded_) {
        return;
    }
    // Set before the read, so an empty or malformed record is not parsed, or reported, a second
    // time.
    loaded_ = true;
    const std::string stored = Engine::SettingsStore::GetString(BOOSTS_STACK_KEY);
    if (stored.empty()) {
        return;
    }
    const auto parsed = Engine::Json::TryParse(stored);
    if (!parsed || !parsed->is_object()) {
        Engine::Debug::LogError(std::string(BOOSTS_STACK_KEY) + " is not a JSON object; no boost is marked seen");
        return;
    }
    for (const auto& [name, value] : parsed->as_object()) {
        const std::string key(name);
        std::uint32_t time = 0;
        // A whole number may be held as signed or unsigned, so both forms are tried. The range is
        // checked before the cast because 4294967296 would otherwise wrap to 0; 4294967295 is the
        // largest time kept.
        if (value.is_int64() && value.as_int64() >= 0 &&
            value.as_int64() <= std::int64_t(std::numeric_limits<std::uint32_t>::max())) {
            time = std::uint32_t(value.as_int64());
        } else if (value.is_uint64() && value.as_uint64() <= std::numeric_limits<std::uint32_t>::max()) {
            time = std::uint32_t(value.as_uint64());
        } else {
            // One bad mark must not cost the others; the boost simply shows as new again.
            Engine::Debug::LogError(std::string(BOOSTS_STACK_KEY) + " holds a mark for " + key +
                                    " that is not a time in whole seconds; it is left out");
            continue;
        }
        // A mark recorded before the record was read is the newer one.
        if (!Find(key)) {
            seenBoosts.emplace_back(key, time);
        }
    }
}

// The pointer leads into seenBoosts and is good only until that vector changes.
const std::uint32_t* BoostsStackCountManager::Find(const std::string& key) const {
    auto it = std::find_if(seenBoosts.begin(), seenBoosts.end(), [&](const auto& m) { return m.first == key; });
    return it == seenBoosts.end() ? nullptr : &it->second;
}

void BoostsStackCountManager::Store() const {
    Engine::Json::Object marks;
    for (const auto& [key, time] : seenBoosts) {
        // A signed 64-bit number holds every 32-bit time, so no mark changes on its way to the
        // store.
        marks[key] = std::int64_t(time);
    }
    Engine::SettingsStore::SetString(BOOSTS_STACK_KEY, Engine::Json::Write(marks));
    Engine::SettingsStore::Save();
}

// The key uses the group, not the single character: two owned characters of group "g2" share the
// mark "b7:g2" for boost "b7".
std::string BoostsStackCountManager::GenerateBoostKey(const BoostData& boost, const CharacterItem& wrestler) {
    return boost.ID() + ":" + wrestler.SSGroupID;
}

// The pointers are borrowed from the player's resources and must not outlive the entries there.
std::vector<const CharacterItem*> BoostsStackCountManager::WrestlersOf(const BoostData& boost, bool everyOwned) {
    std::vector<const CharacterItem*> out;
    // A boost for all events marks nobody unless its source is automatic or condition-limited.
    if (boost.EventAffectType == Boost_Event_Type::All && boost.SourceType != Boost_Source_Type::Automatic &&
        boost.SourceType != Boost_Source_Type::ConditionLimited) {
        return out;
    }
    const QFResourceData* resources = Economy::Resources();
    if (!resources) {
        return out;
    }
    switch (boost.CharacterType) {
    case Boost_Character_Type::Single:
        for (const auto& owned : resources->Characters) {
            if (owned && owned->SSGroupID == boost.WrestlerGroupID) {
                out.push_back(owned.get());
                if (!everyOwned) {
                    // Leaves only the loop; the break after it leaves the switch.
                    break;
                }
            }
        }
        break;
    case Boost_Character_Type::Group: {
        if (!WrestlerLinksDataManager::Instance().IsLoaded()) {
            break;
        }
        const auto& links = WrestlerLinksDataManager::Instance().EraLinkGroups();
        auto group = links.find(boost.WrestlerGroupID);
        if (group == links.end()) {
            break;
        }
        // everyOwned plays no part here: each owned member of the linked groups is returned.
        for (const auto& owned : resources->Characters) {
            if (owned && std::find(group->second.begin(), group->second.end(), owned->SSGroupID) !=
                             group->second.end()) {
                out.push_back(owned.get());
            }
        }
        break;
    }
    default: break;
    }
    return out;
}

bool BoostsStackCountManager::IsNew(const BoostData& boost, const CharacterItem& wrestler) const {
    const std::uint32_t* mark = Find(GenerateBoostKey(boost, wrestler));
    if (!mark) {
        return true;
    }
    // For these boosts one mark settles it, however old. Only a scheduled automatic boost goes on
    // to the time check.
    if (boost.SourceType != Boost_Source_Type::Automatic || boost.IsPerpetual()) {
        return false;
    }
    // With a mark at 1000, a start at 1500 makes the boost new again; a mark at exactly 1500 does
    // not.
    return *mark < ScenicExtensions::UnixTimestamp(boost.StartTime);
}

bool BoostsStackCountManager::HasNew(const std::vector<BoostData*>& boosts) const {
    for (const BoostData* boost : boosts) {
        if (!boost) {
            continue;
        }
        for (const CharacterItem* wrestler : WrestlersOf(*boost)) {
            if (IsNew(*boost, *wrestler)) {
                return true;
            }
        }
    }
    return false;
}

bool BoostsStackCountManager::HasNew() const {
    return HasNew(BoostDataManager::Instance().GetAllActiveBoosts());
}

void BoostsStackCountManager::Log() {
    Log(BoostDataManager::Instance().GetAllActiveBoosts(),
        ScenicExtensions::UnixTimestamp(OrvCore::RJUtils::ServerTimeUtc()));
}

void BoostsStackCountManager::Log(const std::vector<BoostData*>& boosts, std::uint32_t now) {
    // Built apart from seenBoosts because IsNew still has to read the old marks during the loop.
    std::vector<std::pair<std::string, std::uint32_t>> record;
    for (const BoostData* boost : boosts) {
        if (!boost) {
            continue;
        }
        for (const CharacterItem* wrestler : WrestlersOf(*boost)) {
            const std::string key = GenerateBoostKey(*boost, *wrestler);
            // Several owned characters of one group give the same key, which is logged and
            // recorded once.
            if (std::any_of(record.begin(), record.end(), [&](const auto& m) { return m.first == key; })) {
                continue;
            }
            if (IsNew(*boost, *wrestler)) {
                Engine::Journey::Log("boost new " + boost->ID() + " " + wrestler->SSGroupID);
            }
            record.emplace_back(key, now);
        }
    }
    // Whatever was not in the given list loses its mark here, so an empty list clears the record.
    seenBoosts = std::move(record);
    Store();
}
