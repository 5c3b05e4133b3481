// The placeholder of a badge bubble: at start it makes the bubble from the template
// "frontEnd_stackBubble" (unless one is set already) and forwards counts and texts to it, keeping
// the last value asked for until the bubble exists.
#pragma once
#include <functional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/widgets/StackBubbleController.h"

class StackBubbleSpawner : public Engine::Behaviour {
public:
    static constexpr const char* kBubbleTemplate = "frontEnd_stackBubble";

    Engine::Ref<StackBubbleController> stackBubble;
    // Scale the placeholder by its width (25 units wide keeps scale 1).
    bool autoSize = true;
    std::string startingString;
    // kNeverSet: startingString is shown instead.
    int startingCount = StackBubbleController::kNeverSet;
    std::function<void()> onInit;

    void Start() override;
    void SetCount(int count, bool firstTime);
    void SetCountString(const std::string& text, bool firstTime);

    // Whether a bubble is shown, and its text while it is (empty otherwise).
    bool IsShown() const;
    std::string shownText() const;
};
