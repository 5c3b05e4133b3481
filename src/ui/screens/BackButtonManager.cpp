#include "ui/screens/BackButtonManager.h"

#include <algorithm>

#include "engine/Input.h"
#include "ui/InputLock.h"

void BackButtonManager::AddBackCall(BackCall call) {
    if (!HasInstance()) {
        return;
    }
    auto& calls = Instance()->mBackCalls;
    if (std::find(calls.begin(), calls.end(), call) == calls.end()) {
        calls.push_back(std::move(call));
    }
}

void BackButtonManager::RemoveBackCall(const void* target, const std::string& method) {
    if (!HasInstance()) {
        return;
    }
    auto& calls = Instance()->mBackCalls;
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [&](const BackCall& c) { return c.target == target && c.method == method; }),
                calls.end());
}

bool BackButtonManager::canProcess() {
    return !InputLock::IsLocked();
}

bool BackButtonManager::ProcessBack() {
    if (mBackCalls.empty()) {
        return false;
    }
    // A copy: the action may register or remove calls.
    auto action = mBackCalls.back().action;
    if (action) {
        action();
    }
    return true;
}

void BackButtonManager::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape) && canProcess()) {
        ProcessBack();
    }
}
