// The character details popup outside an unlock shows the shard progress of a racer the player
// does not own, and the superstar info tool tip shows the stats of every colour but the racer's
// own, whose stat is its attack.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SuperstarHubFixture.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "engine/components/Render.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "game/SharedSpritesLayout.h"
#include "gear/boosts/BoostDataManager.h"
#include "roster/CharacterDetailsPopup.h"
#include "roster/CharacterSelectController.h"
#include "ui/popups/BannerController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/text/RGlyphTextureOffsetAnimator.h"
#include "ui/widgets/SharedSpritesHolder.h"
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
        // No loot box drops these shards: the way to one stays hidden.
        EXPECT_FALSE(popup->shardButton->activeSelf());
        EXPECT_EQ(popup->val_GoToGacha->text(), OrvCore::OrvLocalization::Get("!!EARN_SHARDS"));
        popup->CloseScreen();
        Settle();
        EXPECT_FALSE(Popup() && Popup()->gameObject()->activeInHierarchy());
    }
}

// The banner of an unlock: its caption's top edges lean 0.2 em to the right, and the shine of its
// face texture sweeps from -1 to 1 in 1.5 s, then starts over.
TEST_F(CharacterDetails, TheUnlockBannersCaptionLeansAndItsShineSweeps) {
    CharacterDetailsPopup::RegisterTemplate();
    Engine::GameObject* holder = ScreenLayout::ScreenRoot("BannerHolder");
    BannerController* banner = BannerController::CreateAndShowBanner(holder, "!!UNLOCKED", -1.0f);
    ASSERT_NE(banner, nullptr);
    Frames(2);
    RGlyph::OrvRichGlyphLabel* caption = banner->val_BannerText.Get();
    ASSERT_NE(caption, nullptr);
    Engine::TextInfo& info = caption->textInfo();
    ASSERT_GT(info.characterCount, 0);
    const Engine::TextCharacterInfo& first = info.characterInfo[0];
    const auto& vertices = info.meshInfo[std::size_t(first.materialReferenceIndex)].vertices;
    const std::size_t at = std::size_t(first.vertexIndex);
    EXPECT_NEAR(vertices[at + 1].x - vertices[at].x, 0.2f * 64.0f, 1e-3f);
    EXPECT_NEAR(vertices[at + 2].x - vertices[at + 3].x, 0.2f * 64.0f, 1e-3f);

    const auto shine = Engine::Material::Shared(caption->fontSharedMaterial);
    ASSERT_NE(shine, nullptr);
    const float start = shine->GetTextureOffset(RGlyphTextureOffsetAnimator::kFaceTexture).x;
    world.StepSeconds(0.75f);
    const float halfway = shine->GetTextureOffset(RGlyphTextureOffsetAnimator::kFaceTexture).x;
    EXPECT_LT(start, -0.9f);
    EXPECT_NEAR(halfway, 0.0f, 0.1f);
    world.StepSeconds(0.8f);
    EXPECT_LT(shine->GetTextureOffset(RGlyphTextureOffsetAnimator::kFaceTexture).x, -0.8f)
        << "the sweep starts over";
}

TEST_F(CharacterDetails, TheInfoToolTipShowsEveryColourButTheRacersOwn) {
    Engine::GameObject* go = Engine::GameObject::Create("Tip", root->transform());
    // The run's shared art, gone with the tip.
    SharedSpritesLayout::Build(go->transform());
    auto* tip = go->AddComponent<CharacterInfoTooltip>();
    for (int i = 0; i < CharacterInfoTooltip::kGems; ++i) {
        Engine::GameObject* gem = Engine::GameObject::Create("Gem" + std::to_string(i), go->transform());
        tip->gemRoots.emplace_back(gem);
        tip->val_GemDamage.emplace_back(ScreenLayout::Label(gem, "", 20));
    }
    tip->val_Attack.Reset(ScreenLayout::Label(Engine::GameObject::Create("Attack", go->transform()), "", 20));
    tip->val_Power.Reset(ScreenLayout::Label(Engine::GameObject::Create("Power", go->transform()), "", 20));
    tip->img_Class.Reset(Engine::GameObject::Create("Class", go->transform())->AddComponent<Engine::Image>());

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
    // The class badge is drawn only with its class's picture, never as a blank white square; a
    // purple racer has one too.
    EXPECT_EQ(tip->img_Class->enabled(), tip->img_Class->activeSprite() != nullptr);
    ASSERT_TRUE(SharedSpritesHolder::HasInstance());
    const auto purpleIcon = SharedSpritesHolder::Instance()->GetClassIcon(GemType::Purple, false);
    ASSERT_TRUE(purpleIcon);
    EXPECT_EQ(tip->img_Class->sprite(), purpleIcon);

    // No superstar: nothing is filled and nothing breaks.
    tip->Populate(std::make_shared<UIScreen::ScreenInfo>());
    tip->Populate(nullptr);
    CharacterCategoryDataManager::Instance().Unload();
}

// The tip's limited-time boost mark reads the mode saved for the coming match, not the screens
// open: with no pre-match screen up, a boost of PVP matches still marks the racer once the saved
// match is a PVP one.
TEST_F(CharacterDetails, TheInfoTipsBoostMarkFollowsTheSavedMatchMode) {
    Reload(BoostDataManager::Instance(), R"([
        {"ID": "PvpOnly", "Type": "Automatic", "EventAffected": "PVP", "WrestlerGroupID": "SSGroup_2",
         "Name": "!!B_PVP", "BuffType": "Move_Cost_Red_Abs", "BoostResultValue1": "2"}])");
    const MatchMode kept = player->StateData.matchMode;
    struct Restore {
        PlayerInfoScript* player;
        MatchMode mode;
        ~Restore() {
            player->StateData.matchMode = mode;
            BoostDataManager::Instance().Unload();
        }
    } restore{player, kept};
    Engine::GameObject* go = Engine::GameObject::Create("Tip", root->transform());
    auto* tip = go->AddComponent<CharacterInfoTooltip>();
    tip->lteBoostObjTarget.Reset(Engine::GameObject::Create("Boost", go->transform()));
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(CharacterInfoTooltip::kCharacterKey, Item("Character_2"));
    const struct {
        MatchMode saved;
        bool marked;
    } cases[] = {{MatchMode::PVP, true}, {MatchMode::PVE, false}, {MatchMode::FF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.saved));
        player->StateData.matchMode = c.saved;
        tip->Populate(info);
        EXPECT_EQ(tip->lteBoostObjTarget->activeSelf(), c.marked);
    }
}

// The shard store of a racer not owned yet: the button leads to the loot box that drops its
// shards and is hidden when none does (or the box names a currency nobody knows); a tap on a role
// shows its tip, and one past the roles shows nothing.
class CharacterDetailsPopupShards : public CharacterDetails {
protected:
    void SetUp() override {
        CharacterDetails::SetUp();
        savedLoot = CharacterSelectUtils::AvailableLootEvents;
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "Shards_2"},
            {"CurrencyID": "Shard_SSGroup_2", "CurrencyCategory": "CharacterShard"}])");
        Reload(CharacterCategoryDataManager::Instance(), R"([
            {"ID": "Role_A", "Name": "!!ROLE_A", "Description": "!!ROLE_A_DESC", "LinkCategory": "Role"},
            {"ID": "Role_B", "Name": "!!ROLE_B", "Description": "!!ROLE_B_DESC", "LinkCategory": "Role"},
            {"ID": "Color_Red", "LinkCategory": "Color"}])");
        Reload(CharacterDataManager::Instance(), R"([
            {"ID": "Character_2", "a0": "1", "e8": "SSGroup_2", "f1": "Shard_SSGroup_2", "f2": "40",
             "cat": ["Color_Red", "Role_A,Role_B"]},
            {"ID": "Character_3", "a0": "1", "e8": "SSGroup_3", "f2": "40"}])");
        CharacterSelectUtils::AvailableLootEvents = [this] { return loot; };
        journeyToken =
            Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        CharacterSelectUtils::AvailableLootEvents = savedLoot;
        CharacterCategoryDataManager::Instance().Unload();
        CharacterDetails::TearDown();
    }
    CharacterDetailsPopup* Open(const char* character) {
        CharacterDetailsPopup::RaiseLevelUpPopup(character);
        Settle();
        Frames(2);
        return Popup();
    }
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            if (line.starts_with(prefix)) {
                out.push_back(line);
            }
        }
        return out;
    }

    decltype(CharacterSelectUtils::AvailableLootEvents) savedLoot;
    std::vector<std::pair<std::string, std::vector<std::string>>> loot;
    std::vector<std::string> lines;
    Engine::SubscriptionToken journeyToken = 0;
};

TEST_F(CharacterDetailsPopupShards, TheButtonShowsOnlyForABoxThatDropsTheShards) {
    const struct {
        std::vector<std::pair<std::string, std::vector<std::string>>> loot;
        const char* character;
        const char* gacha;
    } cases[] = {
        {{{"Box_1", {"Skins_1"}}, {"Box_2", {"Shard_SSGroup_2"}}}, "Character_2", "Box_2"},
        {{}, "Character_2", ""},
        // The box names shards of a currency the table lacks: nothing to earn there.
        {{{"Box_3", {"Shard_SSGroup_3"}}}, "Character_3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " " + c.gacha);
        loot = c.loot;
        lines.clear();
        CharacterDetailsPopup* popup = Open(c.character);
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->ShardGachaID(), c.gacha);
        EXPECT_EQ(popup->shardButton->activeSelf(), *c.gacha != '\0');
        EXPECT_EQ(With("details shards "), std::vector<std::string>{std::string("details shards ") + c.character +
                                                                   " gacha " + (*c.gacha ? c.gacha : "-")});
        popup->CloseScreen();
        Settle();
    }
}

TEST_F(CharacterDetailsPopupShards, ARoleTapShowsItsTipAndOnePastTheRolesNothing) {
    using OrvCore::OrvLocalization;
    const std::string first = "<i>" + OrvLocalization::Get("!!ROLE_NAME") + ":</i><br><size=120%><b>" +
                              OrvLocalization::Get("!!ROLE_A") + "</b><size=100%><br>" +
                              OrvLocalization::Get("!!ROLE_A_DESC");
    EXPECT_EQ(CharacterDetailsPopup::RoleToolTipText("Character_2", 0), first);
    EXPECT_NE(CharacterDetailsPopup::RoleToolTipText("Character_2", 1).find(OrvLocalization::Get("!!ROLE_B_DESC")),
              std::string::npos)
        << "the last role";
    EXPECT_EQ(CharacterDetailsPopup::RoleToolTipText("Character_2", 2), "") << "one past the roles";
    EXPECT_EQ(CharacterDetailsPopup::RoleToolTipText("Character_2", -1), "");
    EXPECT_EQ(CharacterDetailsPopup::RoleToolTipText("Character_3", 0), "") << "a racer without roles";

    CharacterDetailsPopup* popup = Open("Character_2");
    ASSERT_TRUE(popup);
    ASSERT_GE(popup->RoleToolTipRoots.size(), 3u);
    EXPECT_TRUE(popup->RoleToolTipRoots[0]->activeSelf());
    EXPECT_TRUE(popup->RoleToolTipRoots[1]->activeSelf());
    EXPECT_FALSE(popup->RoleToolTipRoots[2]->activeSelf()) << "two roles, two buttons";
    popup->OnClickRole(1);
    popup->OnClickRole(2);
    EXPECT_EQ(With("details role "), std::vector<std::string>{"details role 1 Role_B"});
    // The store button without a bottom menu does nothing and breaks nothing.
    popup->OnClickDraft();
}

} // namespace
} // namespace RosterTest
