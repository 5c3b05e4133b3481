// The screen of a bottom-menu section: its push shows the section's panel in the bottom menu (the
// push parameter "MenuType" names it) and its pop hides it again.
#pragma once
#include "core/features/MenuType.h"
#include "ui/screens/UIScreen.h"

class StackBaseController : public UIScreen {
public:
    static constexpr const char* kMenuTypeKey = "MenuType";

    // The section shown by the latest push; None before one, or when the push named none.
    MenuType type = MenuType::None;

    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
};
