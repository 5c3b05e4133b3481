// Two small screens of the stack: the one-time tip ("general_popuptip", pushed by the tip system
// with the tip's id) and the end-of-content screen shown when a mode has no further levels.
#pragma once
#include <string>

#include "ui/screens/UIScreen.h"

namespace Engine {
class Image;
class TextLabel;
} // namespace Engine

class UIGeneralPopupTipScreen : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "general_popuptip";
    static constexpr const char* TIP_ID = "TIP_ID";

    Engine::Ref<Engine::TextLabel> bodyText;
    Engine::Ref<Engine::Image> bodyImg;
    float startTime = 0;
    std::string tipId;

    // True once more than a second has passed since the push.
    bool TimerDone() const;

    // Registers the layouts of both screens under their short names (a registry entry wins).
    static void RegisterTemplates();

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void CloseScreen() override;
};

class UIEndOfContentScreen : public UIScreen {
public:
    static constexpr const char* PREFAB_NAME = "battle_end_of_content";

    void Setup() override {}
    // Closing it from a match leads back to the front end.
    void OnClickClose();
};
