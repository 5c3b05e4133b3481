/*
 * Looks up objects in a small hierarchy by plain name and by slash-separated path, and compares
 * each answer with the expected object or null.
 */
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"

namespace {

TEST(FindByPath, ANameWithSlashesWalksTheHierarchy) {
    Engine::Testing::World world;
    Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
    Engine::GameObject* root = Engine::GameObject::Create("Root", canvas->transform());
    Engine::GameObject* button = Engine::GameObject::Create("Button", root->transform());
    Engine::GameObject* other = Engine::GameObject::Create("Button");
    struct Case {
        const char* path;
        Engine::GameObject* found;
    };
    // Two objects are named "Button"; the nested one, created first, is the answer. A leading
    // slash ties the path to a root, so "/Root/Button" fails where "Root/Button" matches. No level
    // may be skipped, and an empty last part finds nothing.
    for (const Case& c :
         {Case{"Button", button}, Case{"Root/Button", button}, Case{"Canvas/Root/Button", button},
          Case{"/Canvas/Root/Button", button}, Case{"/Root/Button", nullptr}, Case{"Other/Button", nullptr},
          Case{"Canvas/Button", nullptr}, Case{"Root/", nullptr}}) {
        EXPECT_EQ(Engine::GameObject::Find(c.path), c.found) << c.path;
    }
    (void)other;
    Engine::GameObject* slashed = Engine::GameObject::Create("a/b");
    EXPECT_EQ(Engine::GameObject::Find("a/b"), slashed) << "an object named so comes first";
}

} // namespace
