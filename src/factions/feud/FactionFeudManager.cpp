#include "factions/feud/FactionFeudManager.h"

#include "core/RJUtils.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Json.h"
#include "session/player/QFPlayerData.h"

namespace {

bool FactionWarsOn() {
    return FeatureGateManager::IsReady() &&
           FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_wars);
}

Engine::Json::Object ShownObject(const FactionFeudManager::ShownTable& table) {
    Engine::Json::Object o;
    for (const auto& [id, shown] : table) {
        o[id] = shown;
    }
    return o;
}

} // namespace

FactionFeudManager& FactionFeudManager::Instance() {
    static FactionFeudManager instance;
    return instance;
}

void FactionFeudManager::Clear() {
    shownAnimForBrawl.clear();
    shownAnimForBrawlEnd.clear();
    shownAnimForFeudEnd.clear();
    factionFeudStartNotification.clear();
    curFactionFeud.reset();
}

void FactionFeudManager::Set(ShownTable& table, std::string_view id, bool value) {
    for (auto& entry : table) {
        if (entry.first == id) {
            entry.second = value;
            return;
        }
    }
    table.emplace_back(std::string(id), value);
}

void FactionFeudManager::RegisterSavedTables() {
    QFPlayerData::RegisterSavedSection({
        .load =
            [](const Engine::Json::Object& s, const QFPlayerData::MemberReader& readMember) {
                if (!FactionWarsOn()) {
                    return;
                }
                FactionFeudManager& feud = Instance();
                using Loader = void (FactionFeudManager::*)(std::string_view, bool);
                const std::pair<const char*, Loader> tables[] = {
                    {"FactionFeudBrawlAnims", &FactionFeudManager::LoadBrawlMatchMakeAnim},
                    {"FactionFeudBrawlEndAnims", &FactionFeudManager::LoadBrawlEndBrawlAnim},
                    {"FactionFeudFeudEndAnims", &FactionFeudManager::LoadFeudEndAnim},
                    {"FactionFeudFeudStartNotification", &FactionFeudManager::LoadFeudStartNotification},
                };
                for (const auto& [key, load] : tables) {
                    readMember(key, [&] {
                        if (const Engine::Json::Object* table = OrvCore::RJUtils::TryLoadDict(s, key)) {
                            for (const auto& entry : *table) {
                                if (entry.value().is_bool()) {
                                    (feud.*load)(entry.key(), entry.value().as_bool());
                                }
                            }
                        }
                    });
                }
            },
        .save =
            [](Engine::Json::Object& t) {
                if (!FactionWarsOn()) {
                    return;
                }
                const FactionFeudManager& feud = Instance();
                t["FactionFeudBrawlAnims"] = ShownObject(feud.shownAnimForBrawl);
                t["FactionFeudBrawlEndAnims"] = ShownObject(feud.shownAnimForBrawlEnd);
                t["FactionFeudFeudEndAnims"] = ShownObject(feud.shownAnimForFeudEnd);
                t["FactionFeudFeudStartNotification"] = ShownObject(feud.factionFeudStartNotification);
            },
    });
}
