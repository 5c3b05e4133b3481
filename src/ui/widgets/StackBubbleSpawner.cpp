/*
 * Start builds the bubble and then hands it the value that was waiting. Setters called while there
 * is no bubble only fill startingCount or startingString; once it exists they go straight to it. A
 * waiting count wins over a waiting text unless it is kNeverSet.
 */
#include "ui/widgets/StackBubbleSpawner.h"

#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "ui/screens/UIPrefabs.h"

void StackBubbleSpawner::Start() {
    if (stackBubble) {
        return;
    }
    Engine::GameObject* bubbleTemplate = UIPrefabs::GetPrefab(kBubbleTemplate);
    if (!bubbleTemplate) {
        return;
    }
    Engine::GameObject* bubble = Engine::Instantiate(bubbleTemplate, transform());
    stackBubble.Reset(bubble->GetComponent<StackBubbleController>());
    bubble->transform()->SetLocalPosition(Engine::Vector3(0, 0, 0));
    if (autoSize) {
        const auto* rect = dynamic_cast<const Engine::RectTransform*>(transform());
        // A placeholder 50 wide gets scale 2. Without a RectTransform, or with zero width, the
        // scale is 0 and the step is skipped, so the badge does not collapse.
        const float scale = rect ? RectTransformExtensions::GetWidth(rect) / 25.0f : 0.0f;
        if (scale > 0) {
            transform()->SetLocalScale(Engine::Vector3(scale, scale, 1));
        }
    }
    if (auto* image = GetComponent<Engine::Image>()) {
        image->SetEnabled(false);
    }
    // Runs before the starting values are read, so the callback can still change them.
    if (onInit) {
        onInit();
    }
    if (!stackBubble) {
        return;
    }
    if (startingCount == StackBubbleController::kNeverSet) {
        if (!startingString.empty()) {
            stackBubble->SetStackString(startingString, false);
        } else {
            stackBubble->SetStackCount(0, true);
        }
    } else {
        stackBubble->SetStackCount(startingCount, false);
    }
}

void StackBubbleSpawner::SetCount(int count, bool firstTime) {
    if (stackBubble) {
        stackBubble->SetStackCount(count, firstTime);
    } else {
        startingCount = count;
    }
}

void StackBubbleSpawner::SetCountString(const std::string& text, bool firstTime) {
    if (stackBubble) {
        stackBubble->SetStackString(text, firstTime);
    } else {
        startingString = text;
        // Drops a count stored earlier, which Start would otherwise prefer to this text.
        startingCount = StackBubbleController::kNeverSet;
    }
}

bool StackBubbleSpawner::IsShown() const {
    return stackBubble && stackBubble->IsShown();
}

std::string StackBubbleSpawner::shownText() const {
    return IsShown() ? stackBubble->Text() : std::string();
}
