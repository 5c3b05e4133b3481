// The hub's character tab: the level against its cap, the cap message by the player's rank, the last
// move of each kind, and the shard bar of the promotion (full for a free promotion, empty at the
// top rarity).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelUpFixture.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Unicode.h"
#include "roster/superstar/RosterSuperstarCharacterController_TabSceen.h"
#include "support/TableRows.h"

namespace {

// Checks the character tab first as plain data and then on its widgets. The first three tests
// build a CharacterTabView from a character, a cap, a rank and a shard count, and compare its
// fields, so no game object is involved. The last two instantiate the registered template, call
// Fill and read the widgets or the pending image load. SetUp loads the character rows that Of
// names by ID, so the rows have to be in place before a character is built.
class MovesCharacterTab : public RosterTest::LevelUpFixture {
protected:
    void SetUp() override {
        LevelUpFixture::SetUp();
        // R promotes up to rarity 3 for 10 shards; F is free to promote; T is at its top rarity.
        LoadCharacters(R"([{"ID": "R", "a0": "1", "a7": "10", "e8": "G", "g1": "s1", "e5": "3",
                             "f1": "Shard_SSGroup_1", "f4": "10"},
                            {"ID": "F", "a0": "1", "a7": "10", "e8": "H", "g1": "s1", "e5": "3", "f4": "0"},
                            {"ID": "T", "a0": "2", "a7": "10", "e8": "K", "g1": "s1", "e5": "2",
                             "f1": "Shard_SSGroup_1", "f4": "10"}])");
    }
    // Goes through Populate with a small JSON record instead of setting fields by hand, so the
    // character is tied to its table row the way a record would do it. The id is spliced into the
    // text unescaped, so it must be a plain ID without quotes or backslashes.
    std::shared_ptr<CharacterItem> Of(const char* id, int level) {
        auto c = CharacterItem::Create();
        c->Populate(Engine::Json::Parse(std::string(R"({"ID": ")") + id + R"(", "StartedRarity": 1, "Level": )" +
                                        std::to_string(level) + "}")
                        .as_object(),
                    true, false);
        return c;
    }
    // Builds the expected label from the localized word, put in upper case, and the number text.
    // The expectation thus follows whatever string table is loaded.
    static std::string Level(const std::string& text) {
        return Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!LEVEL")) + " " + text;
    }
};

TEST_F(MovesCharacterTab, TheLevelLineAndCapMessageFollowCapAndRank) {
    const std::string needRarity = OrvCore::OrvLocalization::Get("!!LEVELUP_RARITY_INCREASE_NEEDED");
    const std::string capReached = OrvCore::OrvLocalization::Get("!!LEVEL_CAP_REACHED");
    // The message follows the rank first: a level at or above the rank gives capReached, even in
    // the fourth row, where 5 of 10 still leaves the level button shown. Below the rank, a level
    // at or above the cap gives needRarity. The last row is past its cap, 11 against 10, and
    // prints "11" alone, not "11 / 10".
    const struct {
        int level, cap, rank;
        const char* text;
        bool button;
        std::string message;
    } cases[] = {
        {10, 10, 12, "10", false, needRarity}, // at the cap below the rank: promote for more
        {10, 10, 3, "10", false, capReached},  // at the rank
        {5, 10, 12, "5 / 10", true, ""},       // below both: the message stays as it was
        {5, 10, 5, "5 / 10", true, capReached},
        {11, 10, 20, "11", false, needRarity},
    };
    for (const auto& c : cases) {
        // The shard count is 0 because the fields compared here do not depend on it. The character
        // is a temporary that ends with this statement, so the checks read the view alone.
        const auto view = CharacterTabView::Of(*Of("R", c.level), c.cap, c.rank, 0);
        EXPECT_EQ(view.levelText, Level(c.text)) << c.level;
        EXPECT_EQ(view.levelButtonShown, c.button) << c.level;
        // The level button and the max mark exclude each other: exactly one of them is shown in
        // each row.
        EXPECT_EQ(view.maxShown, !c.button) << c.level;
        EXPECT_EQ(view.capMessage, c.message) << c.level << " rank " << c.rank;
    }
}

TEST_F(MovesCharacterTab, TheShardBarAndButtonFollowThePromotion) {
    // For R the fill is owned over price, held at 1: 5 of 10 gives 0.5, and 40 of 10 gives 1, not
    // 4. F has a price of 0, which must not end up as a division. T stays empty although 40 shards
    // are owned. With 5 shards R has canPromote set but not ready: the first says a further rarity
    // exists, the second that the price is covered.
    const struct {
        const char* id;
        int owned;
        float fill;
        bool canPromote, ready;
        const char* text;
    } cases[] = {
        {"R", 5, 0.5f, true, false, "!!BUTTON_EVO"},
        {"R", 10, 1.0f, true, true, "!!BUTTON_EVO"},
        {"R", 40, 1.0f, true, true, "!!BUTTON_EVO"},
        {"F", 0, 1.0f, true, true, "!!BUTTON_EVO"}, // a free promotion fills the bar
        {"T", 40, 0.0f, false, false, "!!MAX"},     // the top rarity shows the maxed block
    };
    for (const auto& c : cases) {
        const auto view = CharacterTabView::Of(*Of(c.id, 3), 10, 3, c.owned);
        EXPECT_FLOAT_EQ(view.shardFill, c.fill) << c.id << " " << c.owned;
        EXPECT_EQ(view.canPromote, c.canPromote) << c.id;
        EXPECT_EQ(view.promoteReady, c.ready) << c.id << " " << c.owned;
        EXPECT_EQ(view.promoteText, OrvCore::OrvLocalization::Get(c.text)) << c.id;
    }
}

TEST_F(MovesCharacterTab, TheLastMoveOfEachKindIsShown) {
    auto character = Of("R", 3);
    auto first = std::make_shared<AbilityItem>("A", false), last = std::make_shared<AbilityItem>("B", false);
    // The set ends in an empty slot, so the expected active move is the last one that is not null,
    // B, and not simply the final element.
    character->AbilitySet = {first, last, nullptr};
    // Emptied by hand so that the null passive expected below does not depend on what Populate put
    // there.
    character->PassiveAbilitySet.clear();
    auto view = CharacterTabView::Of(*character, 10, 3, 0);
    EXPECT_EQ(view.active, last);
    EXPECT_EQ(view.passive, nullptr);
    auto passive = std::make_shared<AbilityItem>("P", true);
    character->PassiveAbilitySet = {passive};
    // The view is built again because the first one was made before the passive move was added.
    view = CharacterTabView::Of(*character, 10, 3, 0);
    EXPECT_EQ(view.passive, passive);
    EXPECT_FALSE(view.passiveLocked) << "a move the reveal list does not hold is not locked";
}

} // namespace

namespace {

TEST_F(MovesCharacterTab, TheTabPutsItsViewOnItsTemplate) {
    // The template has to be registered before Load can find it under kTemplatePath.
    RosterSuperstarCharacterController_TabSceen::RegisterTemplate();
    Engine::GameObject* copy = Engine::Instantiate(
        Engine::Resources::Load(RosterSuperstarCharacterController_TabSceen::kTemplatePath), nullptr);
    copy->SetActive(true);
    auto* tab = copy->GetComponent<RosterSuperstarCharacterController_TabSceen>();
    ASSERT_NE(tab, nullptr);
    // Fill takes no shard count, so the number comes from what is held. These are the shards R's
    // row names, and 5 against its price of 10 gives the half bar checked below.
    Hold("Shard_SSGroup_1", 5);
    auto character = Of("R", 10);
    tab->Fill(character);
    EXPECT_EQ(tab->characterItem, character);
    EXPECT_EQ(tab->val_Level->text(), Level("10"));
    EXPECT_FALSE(tab->levelButton->gameObject()->activeSelf());
    EXPECT_TRUE(tab->maxObj->activeSelf());
    // Compared with the track's own width, so the check holds at whatever size the template lays
    // the bar out.
    EXPECT_FLOAT_EQ(tab->progBarFillRect->rect().width, 0.5f * tab->progBarTrackRect->rect().width);
    EXPECT_TRUE(tab->BG_Base->activeSelf());
    EXPECT_FALSE(tab->BG_Ready->activeSelf());
    EXPECT_FALSE(tab->BG_Maxed->activeSelf());
    // The button stays usable although BG_Ready is off: it follows whether a promotion exists, not
    // whether the shards suffice.
    EXPECT_TRUE(tab->buttonPromote->interactable());

    // The same tab is filled a second time, so what R left on it has to be undone: the base block
    // goes off and the button is disabled. Five shards are still held and T names the same kind,
    // so the zero width comes from the top rarity and not from a lack of shards.
    tab->Fill(Of("T", 3));
    EXPECT_FLOAT_EQ(tab->progBarFillRect->rect().width, 0.0f);
    EXPECT_TRUE(tab->BG_Maxed->activeSelf());
    EXPECT_FALSE(tab->BG_Base->activeSelf());
    EXPECT_FALSE(tab->buttonPromote->interactable());
    EXPECT_EQ(tab->val_PromtoeButtonText->text(), OrvCore::OrvLocalization::Get("!!MAX"));
    Engine::Object::DestroyImmediate(copy);
}

// The flag of the superstar's country is loaded into the tab's flag image.
TEST_F(MovesCharacterTab, TheFlagShowsTheSuperstarsCountry) {
    auto* resources = Engine::GameObject::Create("Resources")->AddComponent<OrvCore::OrvResourceManager>();
    // The path to the flag runs through two tables: the character's "cat" list names Land_1, whose
    // category row is linked as Country and holds the texture path.
    TableRows::Reload(CharacterCategoryDataManager::Instance(),
                      R"([{"ID": "Land_1", "LinkCategory": "Country", "LogoTexture": "Flags/Land_1"}])");
    LoadCharacters(R"([{"ID": "R", "a0": "1", "a7": "10", "e8": "G", "g1": "s1", "cat": ["Land_1"]}])");
    RosterSuperstarCharacterController_TabSceen::RegisterTemplate();
    Engine::GameObject* copy = Engine::Instantiate(
        Engine::Resources::Load(RosterSuperstarCharacterController_TabSceen::kTemplatePath), nullptr);
    copy->SetActive(true);
    auto* tab = copy->GetComponent<RosterSuperstarCharacterController_TabSceen>();
    ASSERT_TRUE(tab && tab->img_Country);
    tab->Fill(Of("R", 1));
    // Pending loads are keyed by the image that waits for them, so finding the entry also proves
    // that the request was made for this tab's flag image.
    const auto entry = resources->odlInProgress.find(tab->img_Country.Get());
    ASSERT_NE(entry, resources->odlInProgress.end()) << "the flag is on its way";
    // Looks for the table's path inside the requested one, which leaves room for a prefix or an
    // extension around it.
    EXPECT_NE(entry->second.spritePath.find("Flags/Land_1"), std::string::npos);
    Engine::Object::DestroyImmediate(copy);
    Engine::Object::DestroyImmediate(resources->gameObject());
}

} // namespace
