// The character details popup outside an unlock shows the shard progress of a racer the player
// does not own, and the superstar info tool tip shows the stats of every colour but the racer's
// own, whose stat is its attack.
#include <gtest/gtest.h>

#include <string>

#include "SuperstarHubFixture.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "engine/ui/Text.h"
#include "roster/CharacterDetailsPopup.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace RosterTest {
namespace {

class CharacterDetails : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "Shards_2"}])");
        Reload(CharacterDataManager::Instance(), R"([
            {"ID": "Character_2", "a0": "1", "e8": "SSGroup_2", "f1": "Shards_2", "f2": "40"},
            {"ID": "Character_2_Free", "a0": "1", "e8": "SSGroup_2", "f1": "Shards_2", "f2": "0"},
            {"ID": "Character_3", "a0": "1", "e8": "SSGroup_3", "f2": "40"}])");
    }
    CharacterDetailsPopup* Popup() const { return manager->GetScreen<CharacterDetailsPopup>(); }
};

TEST_F(CharacterDetails, TheShardViewFillsToTheHeldShareOfTheUnlockCost) {
    struct Case {
        const char* character;
        int held;
        float fill;
        const char* text;
    };
    const Case cases[] = {
        {"Character_2", 10, 0.25f, "10/40"},
        {"Character_2", 100, 1.0f, "100/40"},
        {"Character_2_Free", 7, 1.0f, "7/0"},
        // No shard currency: nothing is held.
        {"Character_3", 10, 0.0f, "0/40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " " + std::to_string(c.held));
        player->SaveData.ResourceData.SetCurrencyToInventoryLocal("Shards_2", c.held, nullptr);
        CharacterDetailsPopup::RaiseLevelUpPopup(c.character);
        Settle();
        Frames(2);
        CharacterDetailsPopup* popup = Popup();
        ASSERT_TRUE(popup);
        EXPECT_FALSE(popup->IsUnlockScreen());
        EXPECT_FALSE(CharacterDetailsPopup::isShowingUnlock);
        ASSERT_TRUE(popup->fillBar_Shards && popup->val_Shards);
        EXPECT_FLOAT_EQ(popup->fillBar_Shards->fillPercent, c.fill);
        EXPECT_EQ(popup->val_Shards->text(), c.text);
        EXPECT_TRUE(popup->shardsRoot->activeSelf());
        // No shard gacha is known: the way to one stays hidden.
        EXPECT_FALSE(popup->shardButton->activeSelf());
        EXPECT_EQ(popup->val_GoToGacha->text(), OrvCore::OrvLocalization::Get("!!EARN_SHARDS"));
        popup->CloseScreen();
        Settle();
        EXPECT_FALSE(Popup() && Popup()->gameObject()->activeInHierarchy());
    }
}

TEST_F(CharacterDetails, TheInfoToolTipShowsEveryColourButTheRacersOwn) {
    Engine::GameObject* go = Engine::GameObject::Create("Tip", root->transform());
    auto* tip = go->AddComponent<CharacterInfoTooltip>();
    for (int i = 0; i < CharacterInfoTooltip::kGems; ++i) {
        Engine::GameObject* gem = Engine::GameObject::Create("Gem" + std::to_string(i), go->transform());
        tip->gemRoots.emplace_back(gem);
        tip->val_GemDamage.emplace_back(ScreenLayout::Label(gem, "", 20));
    }
    tip->val_Attack.Reset(ScreenLayout::Label(Engine::GameObject::Create("Attack", go->transform()), "", 20));
    tip->val_Power.Reset(ScreenLayout::Label(Engine::GameObject::Create("Power", go->transform()), "", 20));

    // The class colour comes from the row's class gem: a purple racer hides the purple root.
    Reload(CharacterCategoryDataManager::Instance(), R"([{"ID": "Color_Purple", "LinkCategory": "Color"}])");
    Reload(CharacterDataManager::Instance(),
           R"([{"ID": "Character_P", "a0": "1", "e8": "SSGroup_2", "cat": ["Color_Purple"]}])");
    auto purple = Item("Character_P");
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(CharacterInfoTooltip::kCharacterKey, purple);
    tip->Populate(info);
    const GemType own = purple->GetMainGemType();
    ASSERT_EQ(own, GemType::Purple);
    const GemType order[] = {GemType::Red, GemType::Blue, GemType::Green, GemType::Yellow, GemType::Purple};
    for (int i = 0; i < CharacterInfoTooltip::kGems; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tip->gemRoots[std::size_t(i)]->activeSelf(), order[i] != own);
    }
    EXPECT_EQ(tip->val_Attack->text(),
              std::to_string(purple->GetStat(CharacterInfoTooltip::StatForGemType(own))));
    EXPECT_EQ(tip->val_Power->text(), std::to_string(purple->GetPower()));

    // No superstar: nothing is filled and nothing breaks.
    tip->Populate(std::make_shared<UIScreen::ScreenInfo>());
    tip->Populate(nullptr);
    CharacterCategoryDataManager::Instance().Unload();
}

} // namespace
} // namespace RosterTest
