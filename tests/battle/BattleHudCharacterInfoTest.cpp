// The character info panel: boost pages of three, the entries it leaves out, stepping through a
// side's fighters past the eliminated ones, and status effects as boost entries and tiles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/effects/StatusEffectInfo.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "battle/ui/StatusEffectTiles.h"
#include "characters/CharacterItem.h"
#include "characters/hud/BattleHudWidgets.h"
#include "characters/visuals/WrestlerModel.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "crew/CrewPlayerHooks.h"
#include "crew/boosts/BoostController.h"
#include "crew/hud/BattleHudCharacterInfoController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "gear/parts/WeaponType.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Label = RGlyph::OrvRichGlyphLabel;
using Source = BuffData::BuffSource;

// The label gets an object of its own because the panel hides a label by switching its object off,
// as the page label checks show. On a shared object that would hide the neighbours too.
Label* MakeLabel(const char* name, Engine::Transform* parent) {
    auto* go = Engine::GameObject::Create(name, parent);
    go->AddComponent<Engine::RectTransform>();
    return go->AddComponent<Label>();
}

// The two texts differ by the " (AI)" ending, so the text on a tile tells which of them the panel
// picked. The default source, Trainer, is one that the boost pages keep.
BuffData Buff(const std::string& desc, Source source = Source::Trainer, bool limited = false) {
    BuffData buff;
    buff.Desc = desc;
    buff.DescAI = desc + " (AI)";
    buff.Source = source;
    buff.IsLimitedTime = limited;
    return buff;
}

// A panel put together by hand with just the boost widgets. The other widget fields are not set
// here, so a test that checks names, levels or the target adds those itself, and the remaining
// tests also show that the panel copes without them.
class InfoPanel : public ::testing::Test {
protected:
    void SetUp() override {
        auto* go = Engine::GameObject::Create("Panel");
        panel = go->AddComponent<BattleHudCharacterInfoController>();
        panel->boostTileAttach = Engine::GameObject::Create("Tiles", go->transform())->transform();
        // The template hangs under the panel and not under Tiles, so Shown does not count it among
        // the filled tiles.
        auto* tile = Engine::GameObject::Create("Tile", go->transform());
        tile->SetActive(false);
        auto* script = tile->AddComponent<BattleHudCharacterInfoBoostTileScript>();
        script->description = MakeLabel("Desc", tile->transform());
        panel->boostTileTemplate = tile;
        panel->boostPageLabel = MakeLabel("Page", go->transform());
        panel->boostHeader = MakeLabel("Header", go->transform());
        panel->boostPrevButton = Engine::GameObject::Create("Prev", go->transform());
        panel->boostNextButton = Engine::GameObject::Create("Next", go->transform());
        panel->noBoostsPrompt = Engine::GameObject::Create("NoBoosts", go->transform());
    }
    // Reads the tiles in child order, whether active or not. Each child must carry the plain boost
    // tile script, since the lookup result is used without a check.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (Engine::Transform* child : panel->boostTileAttach->children()) {
            out.push_back(child->gameObject()
                              ->GetComponent<BattleHudCharacterInfoBoostTileScript>()
                              ->description->text());
        }
        return out;
    }
    // A member, so that the world exists before SetUp creates the first object in it.
    Engine::Testing::World world;
    BattleHudCharacterInfoController* panel = nullptr;
};

TEST_F(InfoPanel, SevenBoostsGiveThreePagesThatWrapAround) {
    std::vector<BuffData> entries;
    // Eleven entries go in and seven stay: these six and the limited-time one at the end. At three
    // to a page that makes pages of 3, 3 and 1.
    for (int i = 1; i <= 6; ++i) {
        entries.push_back(Buff("b" + std::to_string(i)));
    }
    entries.push_back(Buff("rps", Source::RPS));
    entries.push_back(Buff("part", Source::Weapon));
    entries.push_back(Buff("gear", Source::Gear));
    entries.push_back(Buff("boost", Source::Boost));
    // Same source as the entry before it; the limited-time flag alone decides that this one stays.
    entries.push_back(Buff("limited", Source::Boost, true));
    panel->SetBoosts(entries);
    EXPECT_EQ(panel->boosts.size(), 7u) << "class advantage, parts, gear and lasting boosts are left out";
    EXPECT_EQ(panel->boostPageCount, 3);
    EXPECT_EQ(panel->boostPageLabel->text(), "1/3");
    EXPECT_TRUE(panel->boostPageLabel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->boostNextButton->activeSelf());
    EXPECT_FALSE(panel->boostPrevButton->activeSelf());
    EXPECT_FALSE(panel->noBoostsPrompt->activeSelf());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"b1 (AI)", "b2 (AI)", "b3 (AI)"})) << "no user-side fighter";

    // Two taps lead from index 0 to index 2, the page that holds just the seventh entry.
    panel->OnTapBoostNext();
    panel->OnTapBoostNext();
    EXPECT_EQ(panel->boostPageLabel->text(), "3/3");
    EXPECT_EQ(Shown(), std::vector<std::string>{"limited (AI)"});
    panel->OnTapBoostNext();
    EXPECT_EQ(panel->curBoostPageIndex, 0) << "the next button on the last page returns to the first";
    // Stepping back from index 0 wraps to index 2. The handler is called directly, as the previous
    // button is hidden on the first page.
    panel->OnTapBoostPrev();
    EXPECT_EQ(panel->curBoostPageIndex, 2);
    // Wrapping 9 over three pages would give index 0, so ending on 2 proves that a jump without a
    // direction is limited to the last page.
    panel->PagingBoosts(9, BattleHudCharacterInfoController::PagingMode::None);
    EXPECT_EQ(panel->curBoostPageIndex, 2) << "clamped";
}

TEST_F(InfoPanel, ACharacterShowsAsAFreshUserSideFighter) {
    // The fixture leaves these fields unset, so the test supplies the ones it reads back.
    panel->nameLabel = MakeLabel("Name", panel->transform());
    panel->levelLabel = MakeLabel("Level", panel->transform());
    panel->tankLevelLabel = MakeLabel("TankLevel", panel->transform());
    panel->powerLabel = MakeLabel("Power", panel->transform());
    panel->slotNameLabel = MakeLabel("Slot", panel->transform());
    panel->targetRoot = Engine::GameObject::Create("Target", panel->transform());
    auto character = std::make_shared<CharacterItem>();
    character->ID = "Racer_9";
    character->Level = 7;
    character->Talent = 321;
    panel->Populate(character);
    // Given a bare character, Populate wraps it in a player state of its own and keeps that in
    // mPlayer, so the rest of the panel can work from a fighter in both cases.
    ASSERT_NE(panel->mPlayer, nullptr);
    EXPECT_EQ(panel->mPlayer->Character(), character);
    EXPECT_EQ(panel->mPlayer->Type(), &OrvCore::PlayerType::User());
    EXPECT_EQ(panel->nameLabel->text(), "Racer_9") << "without a superstar group the row's ID";
    EXPECT_EQ(panel->levelLabel->text(), "7");
    EXPECT_EQ(panel->tankLevelLabel->text(), "7");
    EXPECT_EQ(panel->powerLabel->text(), "321");
    EXPECT_EQ(panel->slotNameLabel->text(), "") << "the slot shows only in a match";
    EXPECT_FALSE(panel->targetRoot->activeSelf()) << "no match, no target";
    // The empty pointer is spelled out because a plain nullptr would choose the overload that
    // takes a PlayerState pointer.
    panel->Populate(std::shared_ptr<CharacterItem>());
    EXPECT_EQ(panel->mPlayer->Character(), character) << "no character changes nothing";
}

// Outside a match the panel previews a character the player owns with the user side's boosts,
// and any other (a shown opponent, a character not yet recruited) with the other side's.
TEST_F(InfoPanel, TheOutsideMatchPreviewTakesTheSideOfWhoOwnsTheCharacter) {
    BoostController& controller = BoostController::Instance();
    // The controller is a singleton, so its preview table is copied here and put back at the end.
    const auto saved = controller.preview_buffs;
    std::vector<CharactersBuffsDict> sides(2);
    // Index 0 holds the user side's boosts and index 1 the other side's. Both are filed under the
    // same group G, so the group cannot decide which one the panel finds; only the ownership flag
    // differs between the two passes.
    for (const auto& [side, desc] : {std::pair{0, "mine"}, std::pair{1, "theirs"}}) {
        auto buff = std::make_shared<BuffData>(Buff(desc));
        buff->Effect = BuffData::BuffEffectType::Health;
        sides[std::size_t(side)].GetOrAdd("G").Set(desc, buff);
    }
    controller.preview_buffs = sides;
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned);
        auto character = std::make_shared<CharacterItem>();
        character->ID = "Racer_G";
        character->SSGroupID = "G";
        character->isPlayerOwned = owned;
        panel->Populate(character);
        ASSERT_EQ(panel->boosts.size(), 1u);
        EXPECT_EQ(panel->boosts[0].Desc, owned ? "mine" : "theirs");
    }
    controller.preview_buffs = saved;
}

TEST_F(InfoPanel, OnePageHidesTheLabelAndNoneShowsThePrompt) {
    panel->SetBoosts({Buff("one")});
    EXPECT_EQ(panel->boostPageCount, 1);
    EXPECT_FALSE(panel->boostPageLabel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->boostNextButton->activeSelf());
    // The list is not empty on the way in: its one entry is the class advantage, which is filtered
    // out. The prompt must therefore depend on what is left after filtering.
    panel->SetBoosts({Buff("rps", Source::RPS)});
    EXPECT_EQ(panel->boostPageCount, 0);
    EXPECT_TRUE(panel->noBoostsPrompt->activeSelf());
    // The tile of the earlier fill has to be gone as well, though there is no new page to replace
    // it.
    EXPECT_TRUE(Shown().empty());
    panel->OnTapBoostNext(); // no pages: nothing to turn to
    EXPECT_EQ(panel->curBoostPageIndex, 0);
}

TEST(StatusEffectEntries, APermanentEffectHasNoTurnsTextAndANegativeOneIsADebuff) {
    Engine::Testing::World world;
    PlayerState player;
    // The first number is the health change and the second the turns left. An effect of -20 for 3
    // turns is a timed debuff, while 15 with -1 turns is a buff that does not run out.
    player.statusEffects().AddStatusEffect(std::make_unique<HealthEffectInfo>(-20, 3, false));
    player.statusEffects().AddStatusEffect(std::make_unique<HealthEffectInfo>(15, -1, false));
    const std::vector<BuffData> entries = BoostController::GetSpecialBattleStateBuffs(player);
    ASSERT_EQ(entries.size(), 2u);
    const auto& timed = *player.GetStatusEffects()[0];
    // A timed effect reads "name - turns - description". For the permanent one the middle part
    // goes together with its separator, so no doubled dash is left behind.
    EXPECT_EQ(entries[0].Desc, timed.name() + " - " + timed.GetTurnsLeftText() + " - " + timed.description());
    EXPECT_EQ(entries[0].Type, BuffData::BuffType::Debuff);
    const auto& permanent = *player.GetStatusEffects()[1];
    EXPECT_EQ(entries[1].Desc, permanent.name() + " - " + permanent.description());
    EXPECT_EQ(entries[1].Type, BuffData::BuffType::Buff);
}

// An English sheet with the one status line the list rows read.
class StatusLine {
public:
    // Starts with a Reset so that a language or sheet loaded by an earlier test cannot answer
    // instead of this one.
    StatusLine() {
        Reset();
        // The system language is switched off as default, so EN is used whatever the machine is
        // set to.
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        // The angle brackets are escaped for the XML. Once parsed the line reads "<desc> for
        // <turns>", and an effect with three turns left comes out as its description followed by "
        // for 3".
        Engine::TextAssets::Register(
            "Languages/EN_General",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>"
            "<entry name=\"!!BATTLE_STATUS_DESC_FORMAT\">&lt;desc&gt; for &lt;turns&gt;</entry>"
            "</sheet>\n");
    }
    ~StatusLine() { Reset(); }
    // Clears the chosen language, every registered text asset and the loaded entries.
    // UnregisterAll does not stop at the two assets above, so a test that registers others must do
    // so after creating a StatusLine.
    static void Reset() {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
    }
};

TEST(StatusEffectTiles, AnOverflowCountReplacesTheIconAndHidingDestroysTheTile) {
    Engine::Testing::World world;
    // The sheet has to be in place before a list row is filled, because the row's text is made
    // from its format.
    StatusLine sheet;
    PlayerState player;
    player.statusEffects().AddStatusEffect(std::make_unique<HealthEffectInfo>(-20, 3, false));
    const StatusEffectInfo* effect = player.GetStatusEffects()[0].get();
    auto* go = Engine::GameObject::Create("Tile");
    auto* tile = go->AddComponent<StatusEffectTileScript>();
    tile->val_StatusEffectIcon =
        Engine::GameObject::Create("Icon", go->transform())->AddComponent<Engine::Image>();
    tile->val_AdditionalFX_Text = MakeLabel("More", go->transform());
    tile->Populate(effect, false);
    // A tile shows either an effect or a count. With an effect the count is -1 and the "+n" label
    // is hidden; with a count the effect pointer is cleared and the icon is hidden.
    EXPECT_EQ(tile->statusEffect, effect);
    EXPECT_EQ(tile->overageCount, -1);
    EXPECT_FALSE(tile->val_AdditionalFX_Text->gameObject()->activeSelf());
    tile->Populate(4, false);
    EXPECT_EQ(tile->statusEffect, nullptr);
    EXPECT_EQ(tile->val_AdditionalFX_Text->text(), "+4");
    EXPECT_FALSE(tile->val_StatusEffectIcon->gameObject()->activeSelf());
    // The raw pointer cannot tell whether the tile still exists. This reference turns false once
    // the object is destroyed.
    Engine::Ref<StatusEffectTileScript> held(tile);
    tile->PlayVisibilityTween(false); // no hide tween: gone at once
    // The check comes one step later, which gives the world the chance to carry out the
    // destruction.
    world.Step(1);
    EXPECT_FALSE(held);

    auto* row = Engine::GameObject::Create("Row")->AddComponent<StatusEffectListTileScript>();
    row->descriptionLabel = MakeLabel("Desc", row->transform());
    row->background = Engine::GameObject::Create("BG", row->transform())->AddComponent<Engine::Image>();
    row->background_AltColor = Engine::Color{0, 0, 1, 1};
    // The list holds its effects through smart pointers, so the effect pointer taken earlier stays
    // good when the list grows.
    player.statusEffects().AddStatusEffect(std::make_unique<HealthEffectInfo>(5, -1, false));
    const StatusEffectInfo* permanent = player.GetStatusEffects().back().get();
    // The flag picks the alternate colour, and an effect without an end gets a leading dash in
    // place of the format with turns.
    row->Populate(permanent, true);
    EXPECT_EQ(row->descriptionLabel->text(), "- " + permanent->description());
    EXPECT_EQ(row->background->color(), (Engine::Color{0, 0, 1, 1}));
    // The same row is filled again, so both text and colour must be written anew; a row that set
    // the colour only for the alternate case would stay blue here.
    row->Populate(effect, false);
    EXPECT_EQ(row->descriptionLabel->text(), effect->description() + " for 3");
    EXPECT_EQ(row->background->color(), (Engine::Color{1, 1, 1, 1}));
}

// A match of two teams, nothing more than the panel asks.
class TeamsGame : public IBattleGame {
public:
    // Index 0 is the user's side and index 1 the other. The pointers are not owned: the fighters
    // live in the test and must last as long as the panel may ask for them.
    std::vector<std::vector<PlayerState*>> teams{{}, {}};
    // One target answers for every fighter and both sides, so a test sets it before the step that
    // reads it.
    PlayerState* target = nullptr;
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    // This and the lookups below index straight into the teams, so the team must be 0 or 1 and a
    // teammate index must lie within its side.
    int GetTeamSize(int t) const override { return int(teams[std::size_t(t)].size()); }
    bool TeamExists(int t) const override { return t == 0 || t == 1; }
    std::vector<PlayerState*> GetTeamPlayers(int t) const override { return teams[std::size_t(t)]; }
    PlayerState* GetTeammate(int t, int i) const override { return teams[std::size_t(t)][std::size_t(i)]; }
    // Gives the position within the fighter's own side, not across both: the first fighter of side
    // 1 is 0, just like the first of side 0. A fighter in neither side gives -1.
    int GetTeammateIndex(const PlayerState* p) const override {
        for (const auto& team : teams) {
            for (std::size_t i = 0; i < team.size(); ++i) {
                if (team[i] == p) {
                    return int(i);
                }
            }
        }
        return -1;
    }
    // Returns the whole side, including fighters whose health is 0. Passing over the eliminated
    // ones is thus left to the panel, which is what the stepping test relies on.
    std::vector<PlayerState*> GetActivePlayers(int t) const override { return teams[std::size_t(t)]; }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return target; }
    PlayerState* GetTeamTarget(int) const override { return target; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }
};

// In a match the panel lists the fighter's status effects, then the match buffs of the fighter's
// own side and group; the class advantage against its target is left off the pages.
TEST_F(InfoPanel, TheMatchListShowsTheStatusEffectsThenTheFightersSideBuffs) {
    BoostController& controller = BoostController::Instance();
    const auto saved = controller.buffs;
    // Two empty sides replace whatever the singleton held, so the lists below contain nothing but
    // the buffs added here.
    controller.buffs.assign(2, {});
    for (const auto& [side, group, desc] : {std::tuple{0, "G", "mine"}, std::tuple{1, "H", "theirs"}}) {
        auto buff = std::make_shared<BuffData>(Buff(desc));
        buff->Effect = BuffData::BuffEffectType::Health;
        controller.buffs[std::size_t(side)].GetOrAdd(group).Set(desc, buff);
    }
    auto* registry = Engine::GameObject::Create("Registry")->AddComponent<BattleSceneRegistry>();
    TeamsGame game;
    // The panel finds the match through the registry. The game is a local of this test, so it has
    // to be taken out of the registry again before the test ends.
    registry->Register(&game);
    std::vector<std::unique_ptr<PlayerState>> fighters;
    for (const auto& [type, group] :
         {std::pair{&OrvCore::PlayerType::User(), "G"}, std::pair{&OrvCore::PlayerType::Opponent(), "H"}}) {
        auto character = std::make_shared<CharacterItem>();
        character->SSGroupID = group;
        // The current size serves as the index, 0 for the user's fighter and 1 for the opponent,
        // which is also where each ends up in the list.
        fighters.push_back(PlayerState::Create(int(fighters.size())));
        fighters.back()->Init(*type, character);
        fighters.back()->SetHP(10);
        game.teams[std::size_t(type->Index())].push_back(fighters.back().get());
    }
    // Only the first fighter has an effect, so the second one's list must consist of its side's
    // buff alone.
    fighters[0]->statusEffects().AddStatusEffect(std::make_unique<HealthEffectInfo>(-20, 3, false));
    const std::string status = fighters[0]->GetStatusEffects()[0]->name();
    const struct {
        int fighter;
        std::vector<std::string> descs;
    } cases[] = {
        {0, {status, "mine"}},
        // The other side's fighter reads the text for the other side.
        {1, {"theirs (AI)"}},
    };
    for (const auto& c : cases) {
        PlayerState* fighter = fighters[std::size_t(c.fighter)].get();
        // The target is the other fighter, 1 - 0 = 1 and 1 - 1 = 0, so each of them faces someone
        // and a class advantage could be worked out.
        game.target = fighters[std::size_t(1 - c.fighter)].get();
        // The fighter is set directly and just the boosts are filled, which keeps the test away
        // from the rest of Populate.
        panel->mPlayer = fighter;
        panel->PopulateBoosts(true);
        std::vector<std::string> shown = Shown();
        // The full status text is covered by the test of the entries themselves. Here the entry's
        // BuffID, which carries the effect's name, is enough to show that it comes first.
        if (c.fighter == 0 && !shown.empty()) {
            shown[0] = panel->boosts[0].BuffID; // the status entry's text is the effect's own
        }
        EXPECT_EQ(shown, c.descs) << c.fighter;
    }
    registry->Register(static_cast<IBattleGame*>(nullptr));
    controller.buffs = saved;
}

TEST_F(InfoPanel, SteppingThroughASideSkipsEliminatedFightersAndWaitsForItsTweens) {
    auto* registry = Engine::GameObject::Create("Registry")->AddComponent<BattleSceneRegistry>();
    TeamsGame game;
    registry->Register(&game);
    std::vector<std::unique_ptr<PlayerState>> fighters;
    for (int i = 0; i < 4; ++i) {
        auto character = std::make_shared<CharacterItem>();
        character->ID = "Fighter_" + std::to_string(i);
        fighters.push_back(PlayerState::Create(i));
        fighters.back()->Init(OrvCore::PlayerType::User(), character);
        fighters.back()->SetHP(10);
        game.teams[0].push_back(fighters.back().get());
    }
    // Health 0 is what counts as eliminated; the other three were given 10.
    fighters[1]->SetHP(0);
    panel->Populate(fighters[0].get());
    // True steps forward and false steps back. From 0 the panel passes over 1 and lands on 2.
    panel->OnTapCharChange(true);
    EXPECT_EQ(panel->mPlayer, fighters[2].get()) << "the eliminated fighter is passed over";
    // The fixture sets no tweens, so the whole switch happens inside the call.
    EXPECT_FALSE(panel->isSwitchingCharacter);
    panel->OnTapCharChange(false);
    EXPECT_EQ(panel->mPlayer, fighters[0].get());
    panel->OnTapCharChange(false);
    EXPECT_EQ(panel->mPlayer, fighters[3].get()) << "backwards wraps to the end";

    // With a tween the switch spans the exit and the enter, and taps in between are ignored.
    auto* exit = Engine::GameObject::Create("Exit", panel->transform());
    // The object stays inactive while its parts are added and set up, and is switched on only when
    // the fade knows its duration and target.
    exit->SetActive(false);
    exit->AddComponent<Engine::RectTransform>();
    exit->AddComponent<Engine::CanvasGroup>();
    auto* fade = exit->AddComponent<TweenAlpha>();
    fade->duration = 0.1f;
    fade->target.Reset(Engine::AsRectTransform(exit->transform()));
    auto* tween = exit->AddComponent<UITweenController>();
    tween->DisableInput = false;
    exit->SetActive(true);
    // This exit is the only tween the panel gets. A forward step plays it, and with no enter tween
    // to follow, the switch is over once the fade has run.
    panel->charPrevExit = tween;
    panel->OnTapCharChange(true);
    EXPECT_TRUE(panel->isSwitchingCharacter);
    // This tap falls into the running switch. The first one leads from 3 round to 0; had the
    // second counted too, the panel would have gone on to 2.
    panel->OnTapCharChange(true);
    // Twice the length of the fade, so the exit has surely ended.
    world.StepSeconds(0.2f);
    EXPECT_FALSE(panel->isSwitchingCharacter);
    EXPECT_EQ(panel->mPlayer, fighters[0].get());

    // Everyone else out: no switch.
    fighters[2]->SetHP(0);
    fighters[3]->SetHP(0);
    // With only fighter 0 standing, the search goes all the way round the side and has to stop
    // without a change.
    panel->OnTapCharChange(true);
    EXPECT_EQ(panel->mPlayer, fighters[0].get());
    // The target is eliminated by now and is still shown: the skipping applies to stepping through
    // a side, not to the portrait.
    game.target = fighters[2].get();
    // Clears the direction left over from the earlier taps, so the portrait tap must set its own.
    panel->isCharNext = panel->isCharPrev = false;
    panel->OnTapTargetPortrait();
    world.StepSeconds(0.2f); // through the exit tween
    EXPECT_EQ(panel->mPlayer, fighters[2].get()) << "the target portrait switches forward";
    registry->Register(static_cast<IBattleGame*>(nullptr));
    panel->OnTapCharChange(true);
    EXPECT_EQ(panel->mPlayer, fighters[2].get()) << "no match, no switch";
}

// The match panel as the game builds it: its step buttons walk the side, its target group shows
// the side's target and a tap on that portrait shows the target; its engine part row shows the
// part the fighter drives, or the empty row without one.
TEST_F(InfoPanel, TheBuiltMatchPanelsButtonsStepThroughTheSideAndShowTheTarget) {
    auto* registry = Engine::GameObject::Create("Registry")->AddComponent<BattleSceneRegistry>();
    TeamsGame game;
    registry->Register(&game);
    auto* canvas = ScreenLayout::ScreenRoot("Hud");
    BattleHudCharacterInfoController* built =
        BattleHudCharacterInfoController::Build(canvas->transform(), {0, 0}, 2);
    std::vector<std::unique_ptr<PlayerState>> fighters;
    for (int i = 0; i < 3; ++i) {
        auto character = std::make_shared<CharacterItem>();
        character->ID = "Fighter_" + std::to_string(i);
        // Powers of 100, 101 and 102 tell the fighters apart; the target label must read 102, the
        // third one's.
        character->Talent = 100 + i;
        fighters.push_back(PlayerState::Create(i));
        fighters.back()->Init(i < 2 ? OrvCore::PlayerType::User() : OrvCore::PlayerType::Opponent(),
                              character);
        fighters.back()->SetHP(10);
        game.teams[i < 2 ? 0 : 1].push_back(fighters.back().get());
    }
    game.target = fighters[2].get();
    // Each character's tier sprite, told apart by name; the game's own lookup comes back after.
    CrewPlayerHooks::EnsureInstalled();
    struct TierSprites {
        decltype(CrewPlayerHooks::tierSprite) saved = CrewPlayerHooks::tierSprite;
        ~TierSprites() { CrewPlayerHooks::tierSprite = saved; }
    } tierSprites;
    CrewPlayerHooks::tierSprite = [](const CharacterItem& character) {
        return Engine::Sprite::Create("Tier_" + character.ID, {8, 8});
    };
    built->Populate(fighters[0].get());
    world.Step();
    ASSERT_TRUE(built->tierImage && built->tierImage->sprite());
    EXPECT_EQ(built->tierImage->sprite()->name, "Tier_Fighter_0");
    ASSERT_TRUE(built->targetTier && built->targetTier->sprite());
    EXPECT_EQ(built->targetTier->sprite()->name, "Tier_Fighter_2") << "the target's own tier";
    ASSERT_TRUE(built->targetRoot);
    EXPECT_TRUE(built->targetRoot->activeSelf()) << "the side has a target";
    EXPECT_EQ(built->targetPowerLabel->text(), "102");
    EXPECT_FALSE(built->targetLimitedTimeBoost->activeSelf()) << "no limited-time boost is running";
    EXPECT_FALSE(built->limitedTimeBoost->activeSelf());
    EXPECT_FALSE(built->weaponGroup->activeSelf()) << "no engine part";
    EXPECT_TRUE(built->emptyWeaponGroup->activeSelf());

    // Presses a button by its path below the panel, through the same onClick a tap would raise,
    // then lets one step pass. A failed ASSERT in here leaves only the lambda, and the test goes
    // on with its next line.
    auto click = [&](const char* path) {
        Engine::Transform* at = built->transform()->Find(path);
        ASSERT_NE(at, nullptr) << path;
        at->gameObject()->GetComponent<Engine::Button>()->onClick.Invoke();
        world.Step();
    };
    click("Body/CharNext");
    EXPECT_EQ(built->mPlayer, fighters[1].get()) << "the next fighter of the side";
    click("Body/CharPrev");
    EXPECT_EQ(built->mPlayer, fighters[0].get());
    // The target belongs to the other side, so this also shows that the portrait is not bound to
    // the side being stepped through.
    click("Body/TargetRoot/TargetPortraitBG");
    EXPECT_EQ(built->mPlayer, fighters[2].get()) << "the target's portrait shows the target";
    registry->Register(static_cast<IBattleGame*>(nullptr));
}

// Outside a match the player's own panel names the engine part with the switch hint, shows its
// stars and puts a fresh tile of it at the attach point, one however often the panel is filled.
TEST_F(InfoPanel, TheEnginePartShowsItsNameStarsAndOneFreshTile) {
    // The part tile's template, for this test only.
    struct TileTemplate {
        // Remembers whether a template was there already. If so it is used and left alone; only
        // one registered here is removed again.
        bool had = Engine::Resources::HasTemplate(WeaponTileScript::kTemplatePath);
        TileTemplate() {
            if (!had) {
                Engine::Resources::RegisterTemplate(WeaponTileScript::kTemplatePath, [] {
                    auto* tile = Engine::GameObject::Create("frontEnd_weapon_tile");
                    tile->AddComponent<WeaponTileScript>();
                    return tile;
                });
            }
        }
        ~TileTemplate() {
            if (!had) {
                Engine::Resources::UnregisterTemplate(WeaponTileScript::kTemplatePath);
            }
        }
    } tileTemplate;
    auto* canvas = ScreenLayout::ScreenRoot("Screen");
    BattleHudCharacterInfoController* built =
        BattleHudCharacterInfoController::Build(canvas->transform(), {0, 0});
    // At least three stars are needed for the count below to mean something: with a rarity of 2,
    // one of them has to be switched off.
    ASSERT_GE(built->weaponStars.size(), 3u);
    WeaponData row;
    row.Name = "Street Engine";
    row.Rarity = 2;
    auto part = std::make_shared<WeaponItem>();
    part->WeaponID = "E_Street";
    // The item keeps a plain pointer to the row, so the row must outlive every use of the part;
    // both are locals of this test.
    part->Weapon = &row;
    auto character = std::make_shared<CharacterItem>();
    character->ID = "Racer";
    // The set is indexed by part type. It is made just long enough for the engine slot, and the
    // slots before it stay empty.
    character->WeaponSet.resize(std::size_t(WeaponType::Engine) + 1);
    character->WeaponSet[std::size_t(WeaponType::Engine)] = part;
    built->Populate(character);
    // The second fill is the point of the test: it must replace the tile of the first. No world
    // step follows, so the old tile has to leave the attach point at once and not at the end of a
    // frame.
    built->Populate(character);
    EXPECT_TRUE(built->weaponGroup->activeSelf());
    EXPECT_FALSE(built->emptyWeaponGroup->activeSelf());
    // A result of 0 from rfind with position 0 means that the text starts with the name and an
    // opening bracket. The hint inside the brackets is not compared.
    EXPECT_EQ(built->weaponName->text().rfind("Street Engine (", 0), 0u) << built->weaponName->text();
    int stars = 0;
    for (const auto& star : built->weaponStars) {
        stars += star->gameObject()->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(stars, 2);
    ASSERT_EQ(built->weaponAttach->childCount(), 1) << "the tile of the last fill only";
    const auto* tile = built->weaponAttach->GetChild(0)->gameObject()->GetComponent<WeaponTileScript>();
    ASSERT_NE(tile, nullptr);
    // The tile must hold the very item of the character, not merely one with the same ID.
    EXPECT_EQ(tile->weaponItem, part);
}

// In a match the built panel lists its fighter's status effects, as many rows as it has room
// for, every other one in the alternate colour, within the panel; a tap on a row opens that
// effect's tip. Outside a match the list stays empty.
TEST(InfoPanelStatusList, AMatchListsTheEffectsAndATappedRowExplainsItsEffect) {
    Engine::Testing::World world;
    StatusLine sheet;
    // The tip popup is built first, because the row tap below needs one to open.
    PopupLayouts::BuildToolTip();
    auto& inBattle = BoostController::Instance().InBattleScene;
    const auto savedInBattle = inBattle;
    bool battle = true;
    // The hook reads the local flag by reference, so the test can leave the battle later by
    // changing battle. For the same reason the old hook has to be back before the flag goes out of
    // scope.
    inBattle = [&battle] { return battle; };
    auto* canvas = ScreenLayout::ScreenRoot("Hud");
    // The last argument is the number of status rows the panel has room for. Three effects are
    // added below, so the third finds no place.
    BattleHudCharacterInfoController* panel = BattleHudCharacterInfoController::Build(canvas->transform(), {0, 0}, 2);
    ASSERT_TRUE(panel->statusListAttach && panel->statusListTileTemplate);
    auto character = std::make_shared<CharacterItem>();
    character->ID = "Fighter";
    auto player = PlayerState::Create(0);
    player->Init(OrvCore::PlayerType::User(), character);
    player->statusEffects().AddStatusEffect(std::make_unique<HealthEffectInfo>(-20, 3, false));
    player->statusEffects().AddStatusEffect(std::make_unique<HealthEffectInfo>(15, -1, false));
    player->statusEffects().AddStatusEffect(std::make_unique<HealthEffectInfo>(-5, 2, false));
    panel->Populate(player.get());
    world.Step();
    std::vector<StatusEffectListTileScript*> rows;
    for (Engine::Transform* child : panel->statusListAttach->children()) {
        rows.push_back(child->gameObject()->GetComponent<StatusEffectListTileScript>());
    }
    ASSERT_EQ(rows.size(), 2u) << "room for two rows";
    EXPECT_EQ(rows[0]->statusEffect, player->GetStatusEffects()[0].get());
    EXPECT_EQ(rows[1]->statusEffect, player->GetStatusEffects()[1].get());
    EXPECT_EQ(rows[0]->descriptionLabel->text(), player->GetStatusEffects()[0]->description() + " for 3");
    EXPECT_EQ(rows[0]->background->color(), rows[0]->background_Color);
    EXPECT_EQ(rows[1]->background->color(), rows[1]->background_AltColor);
    const Engine::Rect panelRect = Engine::RectTransformUtility::WorldRect(panel->GetComponent<Engine::RectTransform>());
    const Engine::Rect first = Engine::RectTransformUtility::WorldRect(rows[0]->GetComponent<Engine::RectTransform>());
    const Engine::Rect second = Engine::RectTransformUtility::WorldRect(rows[1]->GetComponent<Engine::RectTransform>());
    EXPECT_FALSE(first.Overlaps(second)) << "rows stand one under the other";
    // The y axis points up, so the first row, on top, has the greater y.
    EXPECT_GT(first.y, second.y);
    for (const Engine::Rect& row : {first, second}) {
        // The far corner is taken one unit inside the row, so a row that ends flush with the
        // panel's edge still counts as within it.
        EXPECT_TRUE(panelRect.Contains({row.x, row.y}) && panelRect.Contains({row.x + row.width - 1, row.y + row.height - 1}));
    }

    // The second row is tapped rather than the first, so a tip that just showed the fighter's
    // first effect would fail.
    rows[1]->GetComponent<Engine::Button>()->onClick.Invoke();
    world.Step(2);
    ASSERT_TRUE(UIToolTipController::Instance()->IsActive());
    Engine::GameObject* content = UIToolTipController::Instance()->Screen();
    ASSERT_NE(content, nullptr);
    const auto* tip = content->GetComponentInChildren<StatusEffectTooltip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->nameLabel->text(), player->GetStatusEffects()[1]->name());
    EXPECT_EQ(tip->descriptionLabel->text(), player->GetStatusEffects()[1]->description());

    battle = false;
    // The fighter still has all three effects, so the empty list can only come from the flag. The
    // old rows must be gone right after the call, without a step in between.
    panel->Populate(player.get());
    EXPECT_TRUE(panel->statusListAttach->children().empty()) << "no status list outside a match";
    inBattle = savedInBattle;
}

// A crew member's boost shows on the superstar boost tile with the member's rarity in stars;
// other entries keep the plain tile.
TEST(InfoPanelBoosts, ACrewMembersBoostShowsItsRarityInStars) {
    Engine::Testing::World world;
    auto* canvas = ScreenLayout::ScreenRoot("Screen");
    BattleHudCharacterInfoController* panel = BattleHudCharacterInfoController::Build(canvas->transform(), {0, 0});
    BuffData crew = Buff("crew");
    crew.TrainerRarity = 3;
    // Comes from the same source as the first entry but has rarity 0, so the tile is chosen by the
    // rarity and not by the source alone.
    BuffData crewWithoutRarity = Buff("plain crew");
    crewWithoutRarity.TrainerRarity = 0;
    panel->SetBoosts({crew, Buff("limited", Source::Boost, true), crewWithoutRarity});
    // The tiles follow the order of the entries, which is why index 0 must be the star tile and 1
    // and 2 plain ones.
    const auto& tiles = panel->boostTileAttach->children();
    ASSERT_EQ(tiles.size(), 3u);
    const auto* star = tiles[0]->gameObject()->GetComponent<BattleSuperstarInfoBoostTileController>();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->BoostText->text(), "crew (AI)");
    int shown = 0;
    // Counts the stars that are switched on: the tile may hold more of them, but exactly as many
    // as the rarity may show.
    for (const auto& image : star->RarityStars) {
        shown += image->gameObject()->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(star->StarsGridObject->activeSelf());
    for (std::size_t i : {std::size_t(1), std::size_t(2)}) {
        // Both halves are needed: the star script must be absent and the plain one present, so a
        // tile carrying both would not pass.
        EXPECT_EQ(tiles[i]->gameObject()->GetComponent<BattleSuperstarInfoBoostTileController>(), nullptr) << i;
        EXPECT_NE(tiles[i]->gameObject()->GetComponent<BattleHudCharacterInfoBoostTileScript>(), nullptr) << i;
    }
}

} // namespace
