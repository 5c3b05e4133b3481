#include "menus/StackBubbleSpawner.h"

void StackBubbleSpawner::SetCount(int count, bool firstTime) {
    (void)firstTime;
    count_ = count;
    Show(count > 0 ? std::to_string(count) : std::string());
}

void StackBubbleSpawner::SetCountString(const std::string& text, bool firstTime) {
    (void)firstTime;
    count_ = 0;
    Show(text);
}

bool StackBubbleSpawner::IsShown() const {
    const Engine::GameObject* target = bubble ? bubble.Get() : gameObject();
    return target->activeSelf() && !shownText_.empty();
}

void StackBubbleSpawner::Show(const std::string& text) {
    shownText_ = text;
    if (countLabel) {
        countLabel->SetText(text);
    }
    // The spawner's own object keeps running when it is the bubble, so only a separate bubble
    // object is switched; the text alone tells whether an own-object bubble shows.
    if (bubble) {
        bubble->SetActive(!text.empty());
    }
}
