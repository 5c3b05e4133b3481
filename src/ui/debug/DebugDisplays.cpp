#include "ui/debug/DebugDisplays.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "ui/debug/DebugMenuDropdown.h"

std::vector<DebugLogController::LogCallback>& DebugLogController::logCallbackEvent() {
    static std::vector<LogCallback> callbacks;
    return callbacks;
}

Engine::GameObject* DebugLogController::AddLine(const std::string& text) {
    if (!mOnScreenLogEnabled || !lineTemplate || !LogParent) {
        return nullptr;
    }
    Engine::GameObject* line = Engine::Instantiate(lineTemplate->gameObject(), LogParent.Get());
    auto* label = line->GetComponent<Engine::TextLabel>();
    if (label) {
        label->SetText(text);
    }
    line->SetActive(true);
    mLogEntries.push_back(line);
    if (auto* rect = line->GetComponent<Engine::RectTransform>()) {
        mTotalHeight += rect->rect().height;
    }
    StartRoutine(DestroyAfterDelay(Engine::Ref<Engine::TextLabel>(label)));
    return line;
}

Engine::Routine DebugLogController::DestroyAfterDelay(Engine::Ref<Engine::TextLabel> line) {
    co_await Engine::WaitForSeconds{DisplayTime};
    if (!line) {
        co_return;
    }
    if (auto* rect = line->gameObject()->GetComponent<Engine::RectTransform>()) {
        mTotalHeight -= rect->rect().height;
    }
    if (!mLogEntries.empty()) {
        mLogEntries.pop_front();
    }
    Engine::Object::Destroy(line->gameObject());
}

void DebugDisplayCharName::Start() {
    mText = gameObject()->GetComponentInChildren<Engine::TextLabel>();
}

void DebugDisplayTimeScale::Start() {
    TimeValue = gameObject()->GetComponentInChildren<Engine::TextLabel>();
    mImage = gameObject()->GetComponentInChildren<Engine::Image>();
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
