/*
 * Turns a press of Escape into at most one action: Update asks canProcess, then ProcessBack runs
 * the newest entry of mBackCalls, and an empty stack leads to the quit prompt. A press that
 * canProcess refuses is dropped, not kept for later. Adding and removing calls does nothing while
 * there is no instance.
 */
#include "ui/screens/BackButtonManager.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/data/LoadingManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "ui/input/InputLock.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace {
std::function<bool()>& LoadingScreenQuery() {
    // Built on first use, so a query may be set before this file's own statics would have been
    // initialised.
    static std::function<bool()> query;
    return query;
}
bool IsLoadingScreenUp() {
    const std::function<bool()>& query = LoadingScreenQuery();
    return query && query();
}
} // namespace

void BackButtonManager::SetLoadingScreenQuery(std::function<bool()> isLoadingScreenUp) {
    LoadingScreenQuery() = std::move(isLoadingScreenUp);
}

void BackButtonManager::AddBackCall(BackCall call) {
    if (!HasInstance()) {
        return;
    }
    auto& calls = Instance()->mBackCalls;
    // Equality ignores the action, so a repeat keeps the first lambda. Adding A, B and then A
    // again leaves B to answer the key.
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
    if (InputLock::IsLocked() || !OrvCore::LoadingManager::doneLoading || IsLoadingScreenUp()) {
        return false;
    }
    ScreenChrome& chrome = ScreenChrome::Current();
    if (chrome.HasTutorial() && (!chrome.IsFirstRunTutorialComplete() || chrome.IsAnyTutorialActive())) {
        return false;
    }
    if (KQWaitIndicator::HasInstance()) {
        const KQWaitIndicator* wait = KQWaitIndicator::Instance();
        return !wait->Shown() && !wait->ShownDarkPanel();
    }
    return true;
}

void BackButtonManager::ShowQuitPrompt() {
    // Without a popup there is no prompt whose answer would resume the game, so time runs on.
    if (!OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    Engine::Time::SetTimeScale(0);
    OrvCore::SimplePopupController::Instance()->ShowPrompt(
        OrvCore::OrvLocalization::Get("!!QUIT_GAME_TITLE"),
        OrvCore::OrvLocalization::Get("!!QUIT_GAME_MESSAGE"), [] { Engine::Application::Quit(); },
        [] { OnClickResume(); }, OrvCore::PopupPriority::Normal);
}

void BackButtonManager::OnClickResume() {
    Engine::Time::SetTimeScale(1);
}

bool BackButtonManager::ProcessBack() {
    if (mBackCalls.empty()) {
        return false;
    }
    // A copy: the action may register or remove calls.
    auto action = mBackCalls.back().action;
    // The entry stays on the stack until its owner removes it. One with an empty action still uses
    // up the key, which keeps the quit prompt away.
    if (action) {
        action();
    }
    return true;
}

void BackButtonManager::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape) && canProcess() && !ProcessBack()) {
        ShowQuitPrompt();
    }
}
