#include "ui/debug/DebugDisplays.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/SceneFlowManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "ui/debug/DebugMenuDropdown.h"

DebugLogController::LogCallbackEvent& DebugLogController::logCallbackEvent() {
    static LogCallbackEvent callbacks;
    return callbacks;
}

Engine::GameObject* DebugLogController::AddLine(const std::string& text) {
    if (!mOnScreenLogEnabled || !lineTemplate || !LogParent) {
        return nullptr;
    }
    Engine::GameObject* line = Engine::Instantiate(lineTemplate->gameObject(), LogParent.Get());
    if (auto* label = line->GetComponent<Engine::TextLabel>()) {
        label->SetText(text);
    }
    line->SetActive(true);
    mLogEntries.push_back(line);
    float height = 0.0f;
    if (auto* rect = line->GetComponent<Engine::RectTransform>()) {
        height = rect->rect().height;
    }
    mTotalHeight += height;
    // The height that went in is the one that comes out, whatever becomes of the line meanwhile.
    const std::uint64_t id = ++nextId_;
    shown_.push_back(Shown{id, line, Engine::Ref<Engine::GameObject>(line), height});
    StartRoutine(DestroyAfterDelay(id));
    return line;
}

Engine::Routine DebugLogController::DestroyAfterDelay(std::uint64_t line) {
    co_await Engine::WaitForSeconds{DisplayTime};
    // A line destroyed by other means still leaves the list: an entry left there would be taken
    // for a later line's.
    if (Engine::GameObject* alive = Forget(line)) {
        Engine::Object::Destroy(alive);
    }
}

void DebugLogController::OnDestroy() {
    // The countdowns stop with this log; without this its lines would stay on the shared list
    // and in the total for the rest of the run.
    while (!shown_.empty()) {
        Forget(shown_.front().id);
    }
}

Engine::GameObject* DebugLogController::Forget(std::uint64_t line) {
    auto it = std::find_if(shown_.begin(), shown_.end(), [line](const Shown& s) { return s.id == line; });
    if (it == shown_.end()) {
        return nullptr;
    }
    Engine::GameObject* alive = it->alive.Get();
    mTotalHeight -= it->height;
    if (auto entry = std::find(mLogEntries.begin(), mLogEntries.end(), it->entry);
        entry != mLogEntries.end()) {
        mLogEntries.erase(entry);
    }
    shown_.erase(it);
    return alive;
}

void DebugDisplayCharName::Start() {
    mText = gameObject()->GetComponentInChildren<Engine::TextLabel>();
}

void DebugDisplayTimeScale::Start() {
    TimeValue = gameObject()->GetComponentInChildren<Engine::TextLabel>();
    mImage = gameObject()->GetComponentInChildren<Engine::Image>();
}

namespace {
// The displays' per-frame look at the scene; they show nothing of it. No manager is made for it.
void ReadCurrentScene() {
    if (OrvCore::SceneFlowManager::HasInstance()) {
        (void)OrvCore::SceneFlowManager::Instance()->GetCurrentScene();
    }
}
} // namespace

void DebugDisplayCharName::Update() {
    ReadCurrentScene();
}

void DebugDisplayTimeScale::Update() {
    ReadCurrentScene();
}

void DebugDisplayTutorialState::Update() {
    (void)Engine::GameObject::Find("LoadingScenePanel_DONOTRENAME");
}

void DebugMenuController::Awake() {
    gameObject()->SetActive(false);
}

void TakeScreenShot::Update() {
    if (!takeScreenShot) {
        return;
    }
    takeScreenShot = false;
    const std::string time = localTimeText ? localTimeText() : Engine::DateTime::Now().ToString();
    const std::filesystem::path file = std::filesystem::path(folder) / ScreenShotFileName(time);
    if (Engine::ScreenCapture::CaptureScreenshot(file.string())) {
        lastSaved = file.string();
    }
}
