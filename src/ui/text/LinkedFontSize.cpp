/*
 * Keeps a group of labels at a common font size by measuring their texts in transparent copies.
 * Init builds the copies once every label is present, and Update retries it until then. After
 * that, each Update reads the sizes the copies arrived at, caps the visible labels, and only then
 * hands the copies the current texts, so a changed text affects the cap in a later frame at the
 * earliest.
 */
#include "ui/text/LinkedFontSize.h"

#include <algorithm>

#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/GenericTabButtonScript.h"
#include "ui/screens/UITabManager.h"

void LinkedFontSize::LinkTabBarButtons() {
    const int count = tabManager->tabCount();
    const auto buttons = tabManager->GetComponentsInChildren<GenericTabButtonScript>(true);
    // Slots without a button stay null: with 4 tabs and 3 buttons the fourth is empty, so Init
    // returns false and the list is rebuilt on the next try.
    linkedLabels.assign(std::size_t(count), {});
    for (int i = 0; i < count && i < int(buttons.size()); ++i) {
        linkedLabels[std::size_t(i)] = buttons[std::size_t(i)]->Val_ButtonName;
    }
}

bool LinkedFontSize::Init() {
    if (tabManager) {
        LinkTabBarButtons();
    }
    // Checked before any copy is made, so a failed try leaves no copies behind.
    if (linkedLabels.empty() ||
        std::any_of(linkedLabels.begin(), linkedLabels.end(), [](const auto& l) { return !l; })) {
        return false;
    }
    maxSize = 0;
    for (const auto& label : linkedLabels) {
        maxSize = std::max(maxSize, label->fontSizeMax);
    }
    linkedMaxSize = maxSize;
    refLabels.clear();
    for (const auto& label : linkedLabels) {
        Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(label->gameObject(), label->gameObject());
        auto* measuring = copy ? copy->GetComponent<RGlyph::OrvRichGlyphLabel>() : nullptr;
        if (measuring) {
            Engine::Color clear = measuring->color();
            clear.a = 0;
            measuring->SetColor(clear);
        }
        // A failed copy still takes a slot, because Update pairs labels and copies by index.
        refLabels.emplace_back(measuring);
    }
    isInitialized = true;
    return true;
}

void LinkedFontSize::Update() {
    if (!isInitialized) {
        Init();
        return;
    }
    for (const auto& ref : refLabels) {
        if (auto* rect = ref ? dynamic_cast<Engine::RectTransform*>(ref->transform()) : nullptr) {
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetLocalPosition({0, 0, 0});
            rect->SetSizeDelta({0, 0});
        }
    }
    // Starts from the full maximum each frame so the size can grow back: with a maximum of 36 and
    // copies at 30 and 24 the cap is 24, and if the second copy rises to 28 the cap follows to 28.
    linkedMaxSize = maxSize;
    for (const auto& ref : refLabels) {
        if (ref && ref->gameObject()->activeInHierarchy()) {
            linkedMaxSize = std::min(linkedMaxSize, ref->fontSize());
        }
    }
    if (linkedMaxSize != lastKnownLinkedMaxSize) {
        for (const auto& label : linkedLabels) {
            if (label && label->gameObject()->activeInHierarchy()) {
                label->fontSizeMax = linkedMaxSize;
            }
        }
        lastKnownLinkedMaxSize = linkedMaxSize;
    }
    for (std::size_t i = 0; i < linkedLabels.size() && i < refLabels.size(); ++i) {
        if (linkedLabels[i] && refLabels[i] && linkedLabels[i]->gameObject()->activeInHierarchy()) {
            refLabels[i]->SetText(linkedLabels[i]->text());
        }
    }
}
