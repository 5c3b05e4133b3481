// The shared art tests' fixture: a holder whose lists are counted, entry i of list L named "L<i>".
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFixture.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace SharedSpritesTest {

using namespace Engine;
using namespace UiTest;

// A holder whose arrays are counted: entry i of list L is named "L<i>".
class SharedSprites : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        holder = GameObject::Create("SharedSprites")->AddComponent<SharedSpritesHolder>();
        Fill(holder->GemIcons, "Gem", 8);
        Fill(holder->ClassIcons, "Class", 6);
        Fill(holder->ClassIconsSmall, "SmallClass", 6);
        Fill(holder->RarityStarSprite, "Star", 5);
        Fill(holder->WrestlerPortraits, "Portrait", 3);
        Fill(holder->GearSlotStateIcons, "Gear", 2);
        for (int i = 0; i < 7; ++i) {
            holder->GemColors.push_back(Color(0.1f * float(i), 0, 0, 1));
        }
        for (int i = 0; i < 6; ++i) {
            holder->classColors.push_back(Color(0, 0.1f * float(i + 1), 0, 1));
        }
        holder->QuestStarColors = {Color::green(), Color::gray()};
    }
    static void Fill(SharedSpritesHolder::Sprites& list, const std::string& name, int count) {
        for (int i = 0; i < count; ++i) {
            list.push_back(Sprite::Create(name + std::to_string(i), {4, 4}));
        }
    }
    static std::string Name(const SharedSpritesHolder::SpritePtr& s) { return s ? s->name : "(none)"; }
    SharedSpritesHolder* holder = nullptr;
};

} // namespace SharedSpritesTest
