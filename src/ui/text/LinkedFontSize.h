// Makes a group of labels show one font size: the smallest that any of them needs to fit. Each
// label gets an invisible measuring copy that keeps the label's own maximum size, so the copy's
// auto-sizing finds what its text needs; the visible labels are then capped at the smallest.
#pragma once
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/screens/UITabManager.h"

class LinkedFontSize : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<RGlyph::OrvRichGlyphLabel>> linkedLabels;
    std::vector<Engine::Ref<RGlyph::OrvRichGlyphLabel>> refLabels;
    float maxSize = 0;
    float linkedMaxSize = 0;
    float lastKnownLinkedMaxSize = 0;
    // Takes the group from a tab bar: the name label of each of its tab buttons.
    Engine::Ref<UITabManager> tabManager;
    bool isInitialized = false;

    // Makes the measuring copies; false (and retried each frame) while a label is missing.
    bool Init();
    // One entry per tab of tabManager, the name labels of the buttons under it in hierarchy
    // order; buttons beyond the tab count are left out of the group.
    void LinkTabBarButtons();

    // A group already set up by its creator is not set up again: a second pass would copy the
    // labels twice and leave the first copies behind.
    void Start() override {
        if (!isInitialized) {
            Init();
        }
    }
    void Update() override;
};
