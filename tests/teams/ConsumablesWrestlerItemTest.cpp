// The character entry beside the consumables: the mystery look without a character, one pip per
// active move in its cost colour, and the faded portrait.
#include <gtest/gtest.h>

#include <memory>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "support/TableRows.h"
#include "teams/prematch/ConsumablesWrestlerItemScript.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// Builds a ConsumablesWrestlerItemScript entry by hand and drives it through Populate and the fade
// calls. SetUp loads two ability rows and gives the entry its portrait, class icon, three pips and
// help button. The single test populates it with a character, fades and unfades it, then populates
// it with null, and each step starts from the state the one before left.
class ConsumablesWrestlerEntry : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(AbilityDataManager::Instance(),
                          R"([{"ID": "Red", "b1": "Red"}, {"ID": "Blue", "b1": "Blue"}])");
        entry = Engine::GameObject::Create("entry")->AddComponent<ConsumablesWrestlerItemScript>();
        entry->portrait = Image("portrait");
        entry->classIcon = Image("class");
        for (int i = 0; i < 3; ++i) {
            entry->movePips.emplace_back(Image("pip"));
        }
        entry->helpButton = Engine::GameObject::Create("help");
    }
    static Engine::Image* Image(const char* name) {
        return Engine::GameObject::Create(name)->AddComponent<Engine::Image>();
    }

    Engine::Testing::World world;
    ConsumablesWrestlerItemScript* entry = nullptr;
};

} // namespace

TEST_F(ConsumablesWrestlerEntry, EachActiveMoveShowsAPipOfItsCostColour) {
    auto character = CharacterItem::Create();
    // The null third ability stands for an empty move slot, so two of the three pips are expected
    // to be active.
    character->AbilitySet = {std::make_shared<AbilityItem>("Red", false), std::make_shared<AbilityItem>("Blue", false),
                             nullptr};
    entry->Populate(character);
    EXPECT_TRUE(entry->movePips[0]->gameObject()->activeSelf());
    EXPECT_EQ(entry->movePips[0]->color(), SharedSpritesHolder::GemColorFor(GemType::Red));
    EXPECT_EQ(entry->movePips[1]->color(), SharedSpritesHolder::GemColorFor(GemType::Blue));
    EXPECT_FALSE(entry->movePips[2]->gameObject()->activeSelf()) << "no third move";
    EXPECT_TRUE(entry->helpButton->activeSelf());
    EXPECT_TRUE(entry->classIcon->gameObject()->activeSelf());

    entry->SetFaded();
    EXPECT_EQ(entry->portrait->color(), entry->fadedColor);
    entry->SetUnFaded();
    EXPECT_EQ(entry->portrait->color(), Engine::Color::white());

    // Fading first gives the next check its meaning: after SetUnFaded the portrait is already
    // white, so without this line the check would pass even if Populate left the colour alone.
    entry->SetFaded();
    entry->Populate(nullptr);
    EXPECT_EQ(entry->portrait->color(), Engine::Color::white()) << "a new entry is never faded";
    // The first two pips were switched on by the earlier Populate, so this also proves that a null
    // character clears what the last one showed.
    for (const auto& pip : entry->movePips) {
        EXPECT_FALSE(pip->gameObject()->activeSelf());
    }
    EXPECT_FALSE(entry->helpButton->activeSelf());
    EXPECT_FALSE(entry->classIcon->gameObject()->activeSelf());
}
