#include "factions/FactionHeartbeat.h"

#include "engine/objects/Time.h"
#include "factions/AllianceManager.h"

void FactionHeartbeat::Update() {
    AllianceManager::Instance().Tick(Engine::Time::deltaTime());
}
