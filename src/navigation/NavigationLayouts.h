// The parts of the front end's frame that belong to the features: the home menu's panel with its
// side buttons, the section screens' templates (the roster's pages and hub, the store), and what
// stands in the front end once the menus are built (the boosts' seen marks). Each slot starts
// empty, and then the frame is built without that part. The composition root fills them
// (src/game/NavigationLayouts.cpp); every reader calls EnsureInstalled first.
#pragma once
#include <functional>

namespace Engine {
class GameObject;
}

class NavigationLayouts {
public:
    // Builds the home menu; answers the badge of its missions button, which the bottom menu fills.
    static inline std::function<Engine::GameObject*()> buildHomeMenu;
    static inline std::function<void()> registerSectionTemplates;
    static inline std::function<void()> menusBuilt;

    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled() {
        static bool installed = false;
        if (!installed) {
            installed = true;
            Install();
        }
    }

private:
    static void Install();
};
