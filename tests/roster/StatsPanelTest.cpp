// The stats panel built alone: the selected superstar shown one frame later (the last one asked
// for wins), its level, era and class names, the health display with the packs held, the sell
// button, the faction help button and the poster badge.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/animation/EraAndStableTileScript.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "social/AllianceHelpEntries.h"
#include "social/ChatChannel.h"
#include "social/ChatEntryInfo.h"
#include "roster/LevelUpFixture.h"
#include "roster/stats/StatsPanelController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/economy/QFResourceData.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Builds a StatsPanelController by hand on a bare object and reads its public fields after filling
// it. PopulateWrestlerStats takes the superstar from the selected ID and needs frames stepped
// before its result is read, while PopulateWrestlerStatsImplementation is handed the item and its
// labels are read at once. Own puts items into the player's saved roster, which decides whether
// the sell button is usable. The stars, tile grid, portrait card and help button are wired only in
// the tests that check them.
class StatsPanel : public RosterTest::LevelUpFixture {
protected:
    void SetUp() override {
        LevelUpFixture::SetUp();
        TableRows::Reload(CharacterCategoryDataManager::Instance(),
                          R"([{"ID": "A", "Name": "Dawn", "LinkCategory": "Era"}, {"ID": "A2", "Name": "Dusk", "LinkCategory": "Era"},
                              {"ID": "Color_Red", "Name": "Red", "LinkCategory": "Color"},
                              {"ID": "Team_1", "Name": "Crew", "LinkCategory": "Team"},
                              {"ID": "Rarity_1", "Name": "One", "LinkCategory": "Rarity"}])");
        // R carries two eras with other kinds of category between them, so the era text has to
        // pick by kind and join "A" and "A2". R2 has no categories, which gives the empty era text
        // and the empty tile grid.
        LoadCharacters(R"([{"ID": "R", "a0": "1", "a7": "10", "e8": "G", "g1": "s1", "e5": "2",
                            "cat": ["A", "Team_1", "Rarity_1", "Color_Red", "A2"]},
                           {"ID": "R2", "a0": "1", "a7": "10", "e8": "H", "g1": "s1", "e5": "2"}])");
        auto* go = Engine::GameObject::Create("Stats");
        panel = go->AddComponent<StatsPanelController>();
        auto label = [&](const char* name) {
            return Engine::Ref<Engine::Text>(Engine::GameObject::Create(name, go->transform())->AddComponent<Engine::Text>());
        };
        panel->WrestlerName = label("Name");
        panel->WrestlerLevel = label("Level");
        panel->HealthValue = label("Health");
        panel->HealthPackCountText = label("Packs");
        panel->mTextEra = label("Era");
        panel->mTextClass = label("Class");
        panel->mTextPosterStackForMoves = label("Posters");
        // The heal button sits on the group object itself, so the group's active state and the
        // button's interactable flag are two separate states of one object, checked separately.
        panel->HealthButtonGroup.Reset(Engine::GameObject::Create("Heal", go->transform()));
        panel->mHealButton.Reset(panel->HealthButtonGroup->AddComponent<Engine::Button>());
        panel->mButtonSell.Reset(Engine::GameObject::Create("Sell", go->transform())->AddComponent<Engine::Button>());
        panel->mPosterStackForMoves.Reset(Engine::GameObject::Create("Badge", go->transform()));
    }
    // Gives the player a superstar at level 3, so its level label starts with "3/". The ID is
    // pasted into the JSON text as it is and must hold no quotes. A second call with the same ID
    // adds a second entry. The returned pointer is the roster's own item, so a change a test makes
    // to it is seen at the next fill.
    std::shared_ptr<CharacterItem> Own(const char* id) {
        auto c = CharacterItem::Create();
        c->Populate(Engine::Json::Parse(std::string(R"({"ID": ")") + id + R"(", "StartedRarity": 1, "Level": 3})").as_object(),
                    true, false);
        player->SaveData.ResourceData.Characters.push_back(c);
        return c;
    }
    // The selection is set through a static function and not on the panel, so it is cleared here
    // to keep it from reaching the next test.
    void TearDown() override {
        QFResourceData::SetSelectedCharacterID("");
        LevelUpFixture::TearDown();
    }
    StatsPanelController* panel = nullptr;
};

} // namespace

TEST_F(StatsPanel, ShowsOnlyTheLastSuperstarAskedForWithinAFrame) {
    auto first = Own("R");
    auto second = Own("R2");
    // R2 is asked for and then R, with no frame between them. If the earlier request won,
    // mCurrentWrestler would be second.
    QFResourceData::SetSelectedCharacterID("R2");
    panel->PopulateWrestlerStats();
    QFResourceData::SetSelectedCharacterID("R");
    panel->PopulateWrestlerStats();
    panel->PopulateWrestlerStats(); // the same one again changes nothing
    world.Step(2);
    EXPECT_EQ(panel->mCurrentWrestler, first);
    EXPECT_EQ(panel->WrestlerName->text(), first->Form->Name());
    EXPECT_EQ(panel->WrestlerLevel->text(), "3/" + std::to_string(first->MaxLevel()));
    const auto* eraA = CharacterCategoryDataManager::Instance().GetData("A", true);
    const auto* eraA2 = CharacterCategoryDataManager::Instance().GetData("A2", true);
    const auto* red = CharacterCategoryDataManager::Instance().GetData("Color_Red", true);
    // With empty names the era text could match on a bare " / ", so the test stops here rather
    // than pass on nothing.
    ASSERT_FALSE(eraA->Name().empty());
    EXPECT_EQ(panel->mTextEra->text(), eraA->Name() + " / " + eraA2->Name()) << "two eras, in row order";
    EXPECT_EQ(panel->mTextClass->text(), red->Name());
    EXPECT_TRUE(panel->mButtonSell->interactable()) << "two owned";

    // R2 becomes the whole roster and is filled in directly, so no frame is needed. As it has no
    // era, the text left from R must be cleared.
    player->SaveData.ResourceData.Characters = {second};
    panel->PopulateWrestlerStatsImplementation(second);
    EXPECT_FALSE(panel->mButtonSell->interactable()) << "the only superstar is not sold";
    EXPECT_EQ(panel->mTextEra->text(), "");
}

TEST_F(StatsPanel, HealthShowsOneNumberAtFullHealthAndThePacksHeld) {
    auto racer = Own("R");
    panel->PopulateWrestlerStatsImplementation(racer);
    // A fresh item has no injury, so its current health equals this stat and the label shows the
    // number once, without a slash.
    const int full = racer->GetStat(0);
    EXPECT_EQ(panel->HealthValue->text(), std::to_string(full));
    EXPECT_FALSE(panel->HealthButtonGroup->activeSelf()) << "nothing to heal";
    EXPECT_FALSE(panel->mHealButton->interactable());
    EXPECT_EQ(panel->HealthPackCountText->text(), "x0");
    panel->UpdateMovesStack();
    EXPECT_FALSE(panel->mPosterStackForMoves->activeSelf()) << "no posters held";

    // No fill follows, so the new count and the usable button can come only from the panel's own
    // frame update. The button goes by the packs held, even though this racer is at full health.
    Hold("HealthPack", 2);
    world.Step(); // kept current every frame
    EXPECT_TRUE(panel->mHealButton->interactable());
    EXPECT_EQ(panel->HealthPackCountText->text(), "x2");

    // Equal numbers collapse to one, so 5 of 5 reads "5"; a shortfall keeps both, and zero health
    // still prints its 0.
    const struct {
        int current, maximum;
        const char* text;
    } cases[] = {{5, 5, "5"}, {3, 5, "3 / 5"}, {0, 5, "0 / 5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(StatsPanelController::HealthText(c.current, c.maximum), c.text);
    }
}

// The help button shows only for a superstar whose injury is stamped: without a faction it is
// greyed; in a named faction it needs the faction's room, and turns red while a request for the
// superstar is open there, its own colours coming back once none is.
TEST_F(StatsPanel, TheFactionHelpButtonFollowsTheInjuryTheFactionAndItsOpenRequest) {
    auto racer = Own("R");
    Engine::GameObject* parent = Engine::GameObject::Create("HelpParent", panel->transform());
    panel->AllianceParentObject.Reset(parent);
    auto* button = Engine::GameObject::Create("Help", parent->transform())->AddComponent<Engine::Button>();
    panel->AllianceHelpButton.Reset(button);
    auto* label = Engine::GameObject::Create("Label", button->transform())->AddComponent<Engine::Text>();
    // A normal colour of its own, set before the first fill, lets the last case tell the button's
    // restored colours from a default block.
    Engine::ColorBlock own = button->colors;
    own.normalColor = Engine::Color(0.2f, 0.4f, 0.6f, 1);
    button->colors = own;

    auto* chats = Engine::GameObject::Create("Chat")->AddComponent<ChatChannelManager>();
    // The request below carries the same "me" as its UserId, which makes it the local player's own
    // request.
    ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
    // A reference to the manager's pointer: assigning to it changes the faction the panel sees.
    // The copy in kept is what the end of the test puts back.
    auto& faction = AllianceManager::Instance().PlayerAlliance;
    const auto kept = faction;
    const Engine::Color grey35(0.35f, 0.35f, 0.35f, 1), red(1, 0, 0, 1);
    // The order of the rows matters: the last one follows the red case on the same button, so it
    // proves that the button's own colours return. Rows with shown false leave the colours and
    // text blank because the loop skips those checks.
    const struct Case {
        const char* what;
        const char* factionName; // nullptr: no faction
        bool injured, subscribed, requested;
        bool shown;
        Engine::Color normal;
        const char* text;
        Engine::Color textColor;
    } cases[] = {
        {"no faction, unhurt", nullptr, false, false, false, false, {}, "", {}},
        {"no faction, injured", nullptr, true, false, false, true, grey35, "!!ALLIANCE_HELP", {0.5f, 0.5f, 0.5f, 1}},
        {"named faction, unhurt", "Quills", false, true, false, false, {}, "", {}},
        {"named faction, room not joined", "Quills", true, false, false, false, {}, "", {}},
        {"named faction, request open", "Quills", true, true, true, true, red, "!!ALLIANCE_HELP_HELP_REQUESTED",
         {0.75f, 0.75f, 0.75f, 1}},
        {"named faction, nothing asked", "Quills", true, true, false, true, own.normalColor, "!!ALLIANCE_HELP",
         Engine::Color::white()},
    };
    for (const Case& c : cases) {
        if (c.factionName) {
            faction = std::make_shared<AllianceData>();
            faction->Name = c.factionName;
        } else {
            faction = nullptr;
        }
        // Hurt just now, so the injury still runs whatever the clock reads.
        racer->HPInjuredTime = c.injured ? CharacterItem::ServerClock()() : 0u;
        // The cases share one room, so its name and entries are set afresh each time. An empty
        // channelName means the room is not joined, which hides the button even for an injured
        // superstar.
        FactionChatChannel* room = chats->FactionChannel();
        room->channelName = c.subscribed ? "faction_quills" : "";
        room->chatEntries.clear();
        // The request names R, stands at 0 of 3 and expires long after its submission, so it
        // counts as open.
        if (c.requested) {
            auto help = AllianceHelpChat::From(Engine::Json::Parse(
                R"({"UserId": "me", "wrestlerId": "R", "timeSubmission": 900, "timeExpire": 4102444800,
                    "progressCurrent": 0, "progressMax": 3})").as_object());
            ASSERT_TRUE(help);
            room->AddAllianceHelp(*help);
        }
        // Two of the shown cases expect the same text, so the label is emptied first to prove that
        // this fill wrote it.
        label->SetText("");
        panel->PopulateWrestlerStatsImplementation(racer);
        EXPECT_EQ(parent->activeSelf(), c.shown) << c.what;
        if (!c.shown) {
            continue;
        }
        EXPECT_EQ(button->colors.normalColor, c.normal) << c.what;
        // The grey and red cases put one colour on both normal and pressed. With nothing asked,
        // pressed must return to its own value and not copy normal.
        EXPECT_EQ(button->colors.pressedColor, c.normal == own.normalColor ? own.pressedColor : c.normal) << c.what;
        EXPECT_EQ(button->colors.disabledColor, own.disabledColor) << c.what << ": the rest of the block stays";
        EXPECT_EQ(label->text(), OrvCore::OrvLocalization::Get(c.text)) << c.what;
        EXPECT_EQ(label->color(), c.textColor) << c.what;
    }
    // The faction and the player ID hook live outside the fixture and are put back by hand. The
    // room is emptied while its manager still exists.
    faction = kept;
    ChatEntryInfo::localPlayerId = nullptr;
    chats->FactionChannel()->chatEntries.clear();
    chats->FactionChannel()->channelName.clear();
    Engine::Object::Destroy(chats->gameObject());
}

// The stars follow the superstar's rarity; the category grid holds one fresh tile per category
// but the rarity, however often the panel is filled; the portrait card shows the superstar.
TEST_F(StatsPanel, StarsCategoryTilesAndThePortraitCardFollowTheSuperstar) {
    auto racer = Own("R");
    auto other = Own("R2");
    for (int i = 0; i < 4; ++i) {
        panel->RarityStars.emplace_back(Engine::GameObject::Create("Star", panel->transform()));
    }
    Engine::GameObject* grid = Engine::GameObject::Create("Grid", panel->transform());
    panel->EraAndStableTileGrid.Reset(grid);
    // The prefab is switched off and sits outside the grid, so it is not counted itself, and its
    // copies count only once the panel has switched them on.
    Engine::GameObject* prefab = Engine::GameObject::Create("TilePrefab", panel->transform());
    prefab->AddComponent<EraAndStableTileScript>();
    prefab->SetActive(false);
    panel->EraAndStableTilePrefab.Reset(prefab);
    auto* card = Engine::GameObject::Create("Card", panel->transform())->AddComponent<WrestlerTileScript>();
    panel->mWrestlerTile.Reset(card);

    // Passing false leaves out inactive objects, so the count covers the tiles on show.
    auto activeTiles = [&] {
        int n = 0;
        for (auto* tile : grid->GetComponentsInChildren<EraAndStableTileScript>(false)) {
            n += tile ? 1 : 0;
        }
        return n;
    };
    // Filling twice checks that the old tiles are replaced: R's five categories less the rarity
    // make 4, where leftovers would make 8. The step lets the removed tiles go before the count.
    panel->PopulateWrestlerStatsImplementation(racer);
    panel->PopulateWrestlerStatsImplementation(racer);
    world.Step();
    EXPECT_EQ(activeTiles(), 4) << "two eras, a team and a colour; the rarity has no tile, the old tiles are gone";
    const int stars = WrestlerTileScript::StarCount(racer.get());
    // With no stars the loop below would pass on a row that is simply all off. With a count of 2,
    // indexes 0 and 1 must be on, 2 and 3 off.
    ASSERT_GE(stars, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(panel->RarityStars[std::size_t(i)]->activeSelf(), i < stars) << i;
    }
    EXPECT_EQ(card->TileMode, WrestlerTileMode::RosterMain);
    EXPECT_EQ(card->Wrestler, racer);

    // Filling the same panel with R2 must empty the grid and not merely add nothing to it.
    panel->PopulateWrestlerStatsImplementation(other);
    world.Step();
    EXPECT_EQ(activeTiles(), 0) << "a superstar without categories";
    EXPECT_EQ(card->Wrestler, other);
}
