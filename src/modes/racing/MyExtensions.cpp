/*
 * Turns a QTEResult into a number or a word, finds an object's single RectTransform and writes a
 * vector as text, keeping no state between calls.
 */
#include "modes/racing/MyExtensions.h"

#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace ZUProto {

int MyExtensions::SuccessTier(QTEResult result) {
    switch (result) {
    case QTEResult::Success_Yellow:
        return 1;
    case QTEResult::Success_Green:
        return 2;
    default:
        return 0;
    }
}

std::string MyExtensions::DisplayString(QTEResult result) {
    switch (result) {
    case QTEResult::Success_Yellow:
        return "Yellow";
    case QTEResult::Success_Green:
        return "Green";
    default:
        return "Fail";
    }
}

Engine::RectTransform* MyExtensions::Rect(const Engine::GameObject* go) {
    if (!go) {
        return nullptr;
    }
    auto rects = go->GetComponents<Engine::RectTransform>();
    // Two or more rectangles give null just as none does, so a caller is never handed an arbitrary
    // first one and has to check the result.
    return rects.size() == 1 ? rects.front() : nullptr;
}

std::string MyExtensions::ToStringPrecise(Engine::Vector3 v) {
    return "(" + Engine::ToString(v.x) + ", " + Engine::ToString(v.y) + ", " + Engine::ToString(v.z) + ")";
}

} // namespace ZUProto
