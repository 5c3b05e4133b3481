// A loading background's picture: shown only on a raw image and only when the named resource is a
// texture; anything else leaves the object as it was, without a crash.
#include <gtest/gtest.h>

#include "content/ContentTesting.h"
#include "content/SetLoadingBGScript.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"

namespace {

class SetLoadingBG : public ContentTesting::ContentTest {};

TEST_F(SetLoadingBG, NoRawImageOrNoTextureLeavesTheBackgroundAsItWas) {
    Engine::LogCapture log;
    auto* bare = Engine::GameObject::Create("bare");
    bare->AddComponent<SetLoadingBGScript>()->backgroundTextureResourceName = "UI/Loading/Missing";
    auto* shown = Engine::GameObject::Create("shown");
    auto* raw = shown->AddComponent<Engine::RawImage>();
    raw->texture = "before";
    shown->AddComponent<SetLoadingBGScript>()->backgroundTextureResourceName = "UI/Loading/Missing";
    world.Step();
    EXPECT_EQ(raw->texture, "before");
    EXPECT_TRUE(log.Contains("failed to load resource: UI/Loading/Missing"));
}

} // namespace
