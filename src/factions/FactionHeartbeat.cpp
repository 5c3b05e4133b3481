/*
 * Both hooks work on the one shared AllianceManager: waking copies two debug settings into it, and
 * each update passes it the frame's delta time.
 */
#include "factions/FactionHeartbeat.h"

#include "engine/objects/Time.h"
#include "factions/AllianceManager.h"
#include "server/HXSettings.h"

void FactionHeartbeat::Awake() {
    AllianceManager& manager = AllianceManager::Instance();
    manager.debug_mode = OrvCore::HXSettings::FACTION_DEBUG_MODE;
    manager.debug_alliance_list_count = OrvCore::HXSettings::FACTION_DEBUG_MEMBER_COUNT;
}

void FactionHeartbeat::Update() {
    AllianceManager::Instance().Tick(Engine::Time::deltaTime());
}
