// The developer's text popup: its close button works whether or not the popup has a text field.
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/debug/DebugMenuDropdown.h"

// Each round builds its own popup, so nothing set in the first carries over. In the first round
// textInput stays unset, and binding, opening and closing must all cope with that. The button and
// the optional field are assigned before Bind, so they are in place when it hooks them.
TEST(DebugTextInputPopup, TheCloseButtonClosesItWithOrWithoutATextField) {
    Engine::Testing::World world;
    for (bool withField : {false, true}) {
        auto* popupObject = Engine::GameObject::Create("Popup");
        popupObject->AddComponent<Engine::RectTransform>();
        auto* popup = popupObject->AddComponent<DebugTextInput>();
        EXPECT_FALSE(popupObject->activeSelf()) << "closed once created";
        auto* close = Engine::GameObject::Create("Close", popupObject->transform());
        close->AddComponent<Engine::RectTransform>();
        popup->buttonClose.Reset(close->AddComponent<Engine::Button>());
        if (withField) {
            auto* field = Engine::GameObject::Create("Field", popupObject->transform());
            field->AddComponent<Engine::RectTransform>();
            popup->textInput.Reset(field->AddComponent<Engine::InputField>());
        }
        popup->Bind();
        popup->Bind(); // binding again hooks nothing twice

        // The test stops here if opening fails, since a popup that never opened would pass the
        // closed check below without the button doing anything.
        ASSERT_TRUE(popup->Open("Console", "ping"));
        EXPECT_TRUE(popupObject->activeSelf());
        popup->buttonClose->onClick.Invoke();
        EXPECT_FALSE(popupObject->activeSelf()) << (withField ? "with" : "without") << " a text field";
        // Closing must leave the popup reusable, with no new Bind in between.
        EXPECT_TRUE(popup->Open("Console", "again")) << "it opens again after closing";
    }
}
