#include "events/rbe/RBEManager.h"

void RBEManager::ParseRBEProgress(const Engine::Json::Array& list, bool partial) {
    if (!partial) {
        progress = list;
        return;
    }
    for (const auto& entry : list) {
        progress.push_back(entry);
    }
}
