// The information tile, the section header, the moves tooltip and its line: what each shows for a
// move, filled once per change.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "home/MenusFixture.h"
#include "roster/moves/MoveInfoTiles.h"
#include "roster/moves/MoveListScreens.h"
#include "roster/moves/MoveTileScript.h"
#include "roster/moves/MoveTooltip.h"
#include "teams/court/SportsAbilityData.h"
#include "ui/UIAssets.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using namespace MenusTest;

// Checks what the move tiles and the moves tooltip show by reading texts, active flags, colours,
// sounds and requested textures back from their widgets. Both fixtures load a small ability table
// and make a superstar, then unload the table on the way down; the second also swaps in the sports
// row type and a recording asset loader. An information tile keeps its cell on Populate or SetCell
// and writes its widgets in ApplyIfChanged, so the two are called in that order. The tooltip and
// the section header fill at once.
class MoveTilesInfo : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Reload(AbilityDataManager::Instance(), R"([{"ID": "Kick", "b0": "10", "a0": "Kick"}])");
        character = std::make_shared<CharacterItem>();
        character->ID = "C1";
        kick = std::make_shared<AbilityItem>("Kick", false);
        // This level is the 4 expected later in the tile's name and in the tooltip line.
        kick->SetAbilityLevel(4);
    }
    void TearDown() override {
        AbilityDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    // The label starts empty, so a test can tell a widget that was never filled from one that was.
    Engine::TextLabel* LabelUnder(Engine::GameObject* parent, const char* name) {
        return ScreenLayout::Label(Engine::GameObject::Create(name, parent->transform()), "", 30);
    }

    std::shared_ptr<CharacterItem> character;
    std::shared_ptr<AbilityItem> kick;
};

TEST_F(MoveTilesInfo, ALockedMoveSaysWhichRarityUnlocksIt) {
    const std::string title = OrvCore::OrvLocalization::Get("!!MOVE_LOCKED_TITLE") + ". ";
    const struct {
        int rarity;
        const char* key;
    } cases[] = {{1, "!!MOVE_LOCKED_OLD"}, {3, "!!MOVE_LOCKED_OLD"}, {4, "!!MOVE_LOCKED"}, {5, "!!MOVE_LOCKED"}};
    // The wording changes between rarity 3 and 4, so both sides of that step are listed. The
    // expected text is built from the localized strings and holds in whatever language is loaded.
    for (const auto& c : cases) {
        std::string expected = OrvCore::OrvLocalization::Get(c.key);
        // The marker is 8 characters long, the length replaced below. A text without the marker is
        // compared as it stands.
        if (const auto at = expected.find("<rarity>"); at != std::string::npos) {
            expected.replace(at, 8, std::to_string(c.rarity));
        }
        EXPECT_EQ(MoveInfoTileScript::LockedDescription(c.rarity), title + expected) << c.rarity;
    }
}

// The fill is the levels gained over the levels there are to gain: level 4 of 7 gives 3 / 6 = 0.5,
// and level 1 of 10 gives 0. A maximum of 1 or 0 leaves nothing to divide by and counts as full,
// and level 12 of 10 stays at 1.
TEST_F(MoveTilesInfo, TheUpgradeProgressRunsFromLevelOneToTheRowsMaximum) {
    const struct {
        int level, rowMax;
        float fill;
    } cases[] = {{1, 10, 0.0f}, {10, 10, 1.0f}, {4, 7, 0.5f}, {1, 1, 1.0f}, {3, 0, 1.0f}, {12, 10, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(MoveInfoTileScript::ProgressFill(c.level, c.rowMax), c.fill) << c.level << "/" << c.rowMax;
    }
}

TEST_F(MoveTilesInfo, TheInformationTileFillsOncePerChangeAndAppendsTheMaximumAFrameLater) {
    Engine::GameObject* object = Engine::GameObject::Create("Info", root->transform());
    auto* tile = object->AddComponent<MoveInfoTileScript>();
    tile->MoveName.Reset(LabelUnder(object, "Name"));
    tile->MoveDesc.Reset(LabelUnder(object, "Desc"));
    Engine::GameObject* cost = Engine::GameObject::Create("Cost", object->transform());
    // Stands for the cost widgets, which are shown for an unlocked move and hidden for a locked
    // one.
    tile->MoveCostObjs.emplace_back(cost);
    MoveTileCell cell;
    cell.wrestler = character;
    cell.ability = kick;
    tile->Populate(cell, true, false);
    EXPECT_EQ(tile->MoveName->text(), "") << "the fill waits for the tile's update";
    tile->ApplyIfChanged();
    const std::string name = OrvCore::OrvLocalization::Get("Kick") + " " + OrvCore::OrvLocalization::Get("!!LV") + "4";
    EXPECT_EQ(tile->MoveName->text(), name);
    EXPECT_TRUE(cost->activeSelf());
    // Overwriting the label by hand makes a needless second fill visible: it would put the move's
    // name back.
    tile->MoveName->SetText("changed");
    tile->ApplyIfChanged();
    EXPECT_EQ(tile->MoveName->text(), "changed") << "no second fill without a change";

    cell.unlocked = false;
    cell.ability_unlock_level = 4;
    // A changed cell makes the tile fill again. Locked, the name loses its level, the description
    // becomes the lock text and the cost is hidden.
    tile->SetCell(cell);
    tile->ApplyIfChanged();
    EXPECT_EQ(tile->MoveName->text(), OrvCore::OrvLocalization::Get("Kick"));
    EXPECT_EQ(tile->MoveDesc->text(), MoveInfoTileScript::LockedDescription(4));
    EXPECT_FALSE(cost->activeSelf());

    cell.unlocked = true;
    cell.showMaxLevel = true;
    tile->SetCell(cell);
    tile->ApplyIfChanged();
    // Right after the fill the name is still the plain one with its level; the maximum is appended
    // only once frames have run.
    EXPECT_EQ(tile->MoveName->text(), name);
    Frames(2);
    std::string max = OrvCore::OrvLocalization::Get("!!MOVE_MAX_LEVEL");
    // The marker is 11 characters long, the length replaced below.
    if (const auto at = max.find("<max_level>"); at != std::string::npos) {
        max.replace(at, 11, "10");
    }
    EXPECT_EQ(tile->MoveName->text(), name + max);

    // The header is a separate component that merely shares the object. It writes its text
    // straight from Populate, with no apply step.
    auto* header = object->AddComponent<MoveInfoSectionScript>();
    header->sectionText.Reset(LabelUnder(object, "Section"));
    header->Populate(MoveTileSection{"Equipped"});
    EXPECT_EQ(header->sectionText->text(), "Equipped");
}

TEST_F(MoveTilesInfo, ThePhaseLineFollowsTheEquippedMovesKinds) {
    Engine::GameObject* object = Engine::GameObject::Create("Tip", root->transform());
    auto* tip = object->AddComponent<MoveTooltip>();
    tip->val_Phase.Reset(LabelUnder(object, "Phase"));
    tip->phaseIcon_OffDef.Reset(Engine::GameObject::Create("OffDef", object->transform()));
    tip->phaseIcon_TwoWay.Reset(Engine::GameObject::Create("TwoWay", object->transform()));
    const struct {
        bool offensive, defensive;
        const char* key;
        bool twoWay;
        // The expected x scale of the shared offense and defense icon: -1 mirrors it for offense,
        // 1 leaves it as drawn for defense. Neither kind falls back to defense.
        float mirror;
    } cases[] = {{true, true, "!!ABILITY_PHASE_TWO_WAY", true, 1.0f},
                 {true, false, "!!ABILITY_PHASE_OFFENSE", false, -1.0f},
                 {false, true, "!!ABILITY_PHASE_DEFENSE", false, 1.0f},
                 {false, false, "!!ABILITY_PHASE_DEFENSE", false, 1.0f}};
    // One tooltip goes through all the rows, so the defense row after the offense row also shows
    // that the mirroring is undone.
    for (const auto& c : cases) {
        tip->SetPhaseInfo(c.offensive, c.defensive);
        EXPECT_EQ(tip->val_Phase->text(), OrvCore::OrvLocalization::Get(c.key));
        EXPECT_EQ(tip->phaseIcon_TwoWay->activeSelf(), c.twoWay);
        EXPECT_EQ(tip->phaseIcon_OffDef->activeSelf(), !c.twoWay);
        // For a two-way superstar this icon is hidden, so its scale is not checked.
        if (!c.twoWay) {
            EXPECT_FLOAT_EQ(tip->phaseIcon_OffDef->transform()->localScale().x, c.mirror);
        }
    }
    // A superstar with no moves has no phase at all, unlike SetPhaseInfo with both flags false,
    // which shows defense.
    EXPECT_EQ(MoveTooltip::PlayPhase(CharacterItem()), MoveTooltip::Phase::None);

    // Neither a move nor a gem: logged, left unfilled.
    Engine::LogCapture log;
    // Only the superstar is passed at first. The name label is bound before the call, so its
    // staying empty shows that nothing was filled.
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(MoveTooltip::infoCharacterItem, character);
    tip->val_Name.Reset(LabelUnder(object, "Name"));
    tip->Populate(info);
    EXPECT_TRUE(log.Contains("move tool tip requires ability or character gem, but found neither."));
    EXPECT_EQ(tip->val_Name->text(), "");
    // With the move: its name line and its charge.
    info->Add(MoveTooltip::infoAbilityItem, kick);
    tip->val_Charge.Reset(LabelUnder(object, "Charge"));
    // The same info object, now holding the move as well, gets past the check that stopped the
    // first call.
    tip->Populate(info);
    EXPECT_EQ(tip->val_Name->text(), OrvCore::OrvLocalization::Get("!!CHARACTER_ABILITY"));
    EXPECT_FALSE(tip->val_Charge->text().empty());
}

TEST_F(MoveTilesInfo, AMovesTooltipLineDimsOnlyAPassiveMove) {
    const std::string active = MovesTooltipItemScript::LineText(*kick, false);
    const std::string passive = MovesTooltipItemScript::LineText(*kick, true);
    // A find from the end limited to position 0 is a test for the beginning: the line must open
    // with a colour tag.
    EXPECT_EQ(active.rfind("<color=#", 0), 0u) << active;
    EXPECT_NE(active.find("<b>" + OrvCore::OrvLocalization::Get("Kick") + " "), std::string::npos) << active;
    // The level is followed by a backslash and the letter n as two characters, not by a real line
    // break.
    EXPECT_NE(active.find("4\\n</b></color>"), std::string::npos) << active;
    EXPECT_EQ(active.find("<color=#ffffff80>"), std::string::npos);
    // The dimming colour opens directly where the first one closes, so the name part looks the
    // same for both kinds. Its last two hex digits, 80, are the alpha: 128 of 255, about half.
    EXPECT_NE(passive.find("</color><color=#ffffff80>"), std::string::npos) << passive;
}

} // namespace

namespace {

// For the six plain colours the move icon's shadow is 0.2 fainter than the gem's, as with red at
// 0.3 and 0.1. Rainbow and no colour have no visible shadow.
TEST_F(MoveTilesInfo, TheDropShadowsTakeTheAlphasOfTheCostColour) {
    const struct {
        GemType gem;
        float gemIcon, moveIcon;
    } cases[] = {{GemType::Black, 0.5f, 0.3f},  {GemType::Red, 0.3f, 0.1f},    {GemType::Blue, 0.3f, 0.1f},
                 {GemType::Green, 0.5f, 0.3f},  {GemType::Yellow, 0.6f, 0.4f}, {GemType::Purple, 0.4f, 0.2f},
                 {GemType::Rainbow, 0.0f, 0.0f}, {GemType::None, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        const auto alphas = MoveTileScript::DropShadowAlphas(c.gem);
        EXPECT_FLOAT_EQ(alphas.gemIcon, c.gemIcon) << int(c.gem);
        EXPECT_FLOAT_EQ(alphas.moveIcon, c.moveIcon) << int(c.gem);
    }
    // On a tile: both shadows shown, the move icon's in the gem shadow's colour.
    Engine::GameObject* object = Engine::GameObject::Create("Tile", root->transform());
    auto* tile = object->AddComponent<MoveTileScript>();
    Engine::GameObject* gemShadow = Engine::GameObject::Create("GemShadow", object->transform());
    Engine::GameObject* iconShadow = Engine::GameObject::Create("IconShadow", object->transform());
    // Both start hidden, so finding them active later proves that the tile showed them.
    gemShadow->SetActive(false);
    iconShadow->SetActive(false);
    // The two shadows start in different colours: a red part of 0.2 here against white for the
    // move icon. Reading 0.2 from the icon's shadow at the end shows that the colour was copied
    // and not just the alpha set.
    tile->GemIconDropshadow.Reset(ScreenLayout::Paint(gemShadow, Engine::Color(0.2f, 0.1f, 0.0f, 1.0f)));
    tile->mAbilityIconDropShadow.Reset(ScreenLayout::Paint(iconShadow, Engine::Color::white()));
    tile->Populate(kick, 0); // the sample row's cost colour is red
    // Takes no colour itself, so the tile must have been populated with its move first.
    tile->SetDropShadows();
    EXPECT_TRUE(gemShadow->activeSelf());
    EXPECT_TRUE(iconShadow->activeSelf());
    EXPECT_FLOAT_EQ(tile->GemIconDropshadow->color().a, 0.3f);
    EXPECT_FLOAT_EQ(tile->mAbilityIconDropShadow->color().a, 0.1f);
    EXPECT_FLOAT_EQ(tile->mAbilityIconDropShadow->color().r, 0.2f);
}

} // namespace

namespace {

// Keeps the textures asked for each image.
class RecordingAssets final : public UIAssets {
public:
    // Only notes the request: no texture is loaded, the image keeps its sprite and the callback is
    // never run.
    void LoadLooseTextureToImage(const std::string& path, Engine::Image* image, const LoadTextureCallback&,
                                 const std::any&, bool) override {
        loads.emplace_back(image, path);
    }
    // Walks from the newest request back, so the last texture asked for this image wins. An image
    // nothing was asked for gives an empty string.
    std::string LastInto(const Engine::Image* image) const {
        for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
            if (it->first == image) {
                return it->second;
            }
        }
        return "";
    }
    // The image pointers serve for comparison only and are never followed, so an entry does not
    // keep its image alive.
    std::vector<std::pair<const Engine::Image*, std::string>> loads;
};

// A tooltip with a phase label and an icon over sports rows. The row type and the installed loader
// are shared beyond the fixture, so TearDown has to put both back.
class MoveTooltipRows : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // The loader is a member of this fixture and is installed by address, so it must be
        // uninstalled before the fixture is destroyed.
        UIAssets::Install(&assets);
        // Sports rows: "pts" the points, "def" the defense flag.
        AbilityDataManager::Instance().SetTypeToInstantiate<SportsAbilityData>();
        // The row type has to be set before this load, because it decides what the rows are
        // created as.
        Reload(AbilityDataManager::Instance(), R"([
            {"ID": "Dunk", "b0": "10", "pts": "2", "def": "false", "a2": "Dunk"},
            {"ID": "Block", "b0": "10", "pts": "2", "def": "true"},
            {"ID": "Screen", "b0": "10", "pts": "0", "def": "false"},
            {"ID": "Shove", "b0": "10", "pts": "1", "def": "false"}])");
        character = std::make_shared<CharacterItem>();
        character->ID = "C1";
        Engine::GameObject* object = Engine::GameObject::Create("Tip", root->transform());
        tip = object->AddComponent<MoveTooltip>();
        tip->val_Phase.Reset(
            ScreenLayout::Label(Engine::GameObject::Create("Phase", object->transform()), "", 30));
        tip->img_Icon.Reset(ScreenLayout::Paint(Engine::GameObject::Create("Icon", object->transform()),
                                                Engine::Color::white()));
    }
    // Drops the sports rows before returning to the plain row type, so no row of the old type
    // stays behind in the table, and clears the loader while the member it points to still exists.
    void TearDown() override {
        AbilityDataManager::Instance().Unload();
        AbilityDataManager::Instance().SetTypeToInstantiate<AbilityData>();
        UIAssets::Install(nullptr);
        MenusFixture::TearDown();
    }
    // Makes a fresh item on each call; the superstar's set or the screen info that receives it
    // keeps it alive.
    std::shared_ptr<AbilityItem> Move(const char* id) { return std::make_shared<AbilityItem>(id, false); }

    RecordingAssets assets;
    std::shared_ptr<CharacterItem> character;
    // Owned by its game object, not by the fixture.
    MoveTooltip* tip = nullptr;
};

// A row scores when it is worth at least a point and is not flagged defense; otherwise it counts
// as defense. Block has 2 points but the flag, so it defends, and Screen has no points, so it
// defends without the flag. One row of each kind makes the superstar two-way.
TEST_F(MoveTooltipRows, ThePlayPhaseReadsTheSportsRowsDefenseFlag) {
    const struct {
        const char* what;
        std::vector<const char*> equipped;
        const char* key;
    } cases[] = {
        {"a scoring move", {"Dunk"}, "!!ABILITY_PHASE_OFFENSE"},
        {"a move flagged defense", {"Block"}, "!!ABILITY_PHASE_DEFENSE"},
        {"a row worth no point plays defense whatever its flag", {"Screen"}, "!!ABILITY_PHASE_DEFENSE"},
        {"one point is enough to score", {"Shove"}, "!!ABILITY_PHASE_OFFENSE"},
        {"offense and a no-point row", {"Dunk", "Screen"}, "!!ABILITY_PHASE_TWO_WAY"},
        {"empty slots are skipped", {nullptr, "Shove", nullptr}, "!!ABILITY_PHASE_OFFENSE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The superstar is shared by the cases, so the moves of the case before have to go first.
        character->AbilitySet.clear();
        for (const char* id : c.equipped) {
            character->AbilitySet.push_back(id ? Move(id) : nullptr);
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(MoveTooltip::infoCharacterItem, character);
        // The tooltip is about Dunk in every case, even when only Block is equipped: the phase
        // follows the superstar's equipped set and not the move shown.
        info->Add(MoveTooltip::infoAbilityItem, Move("Dunk"));
        tip->Populate(info);
        EXPECT_EQ(tip->val_Phase->text(), OrvCore::OrvLocalization::Get(c.key));
    }
}

// The move's own icon is asked for under a UI/Gems/ prefix, while the gem's path is used exactly
// as stored. Block has no icon of its own, so it falls back to the gem's path.
TEST_F(MoveTooltipRows, TheIconComesFromTheMoveElseFromTheGem) {
    CharacterGemData gem;
    gem.iconPath = "Gems/Rage";
    const struct {
        const char* what;
        const char* move; // none: a gem's tooltip
        std::string icon;
    } cases[] = {
        {"a move with its own icon", "Dunk", "UI/Gems/Dunk"},
        {"a move without one takes the gem's", "Block", "Gems/Rage"},
        {"a gem alone", nullptr, "Gems/Rage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a case that asked for nothing would be judged by the request of the case
        // before.
        assets.loads.clear();
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(MoveTooltip::infoCharacterItem, character);
        // Passed as a plain pointer, so the gem has to outlive the info; it is declared outside
        // the loop for all three cases.
        info->Add(MoveTooltip::infoCharacterGem, &gem);
        // With no move added the tooltip is filled from the gem alone, which is enough for it.
        if (c.move) {
            info->Add(MoveTooltip::infoAbilityItem, Move(c.move));
            info->Add(MoveTooltip::infoIsAlternateAbility, true);
        }
        tip->Populate(info);
        EXPECT_EQ(assets.LastInto(tip->img_Icon.Get()), c.icon);
    }
}

} // namespace

namespace {

// The list's row as the screens make it: both taps sound the click clip, the inner tile's
// refused tap the error clip after it.
TEST_F(MoveTilesInfo, TheListRowAndItsMoveTileSoundTheirClicks) {
    // This fixture's SetUp registers no templates, so it has to happen before the row is loaded by
    // its path.
    MoveListScreens::RegisterTemplates();
    Engine::GameObject* row =
        Engine::Instantiate(Engine::Resources::Load("UI/FrontEnd/Roster/MoveInfoTile"), root->transform());
    ASSERT_TRUE(row);
    row->SetActive(true);
    auto* info = row->GetComponent<MoveInfoTileScript>();
    int chosen = 0;
    // The unlocked flag is left at its default, and the row then shows its cost and lets the tap
    // choose.
    MoveTileCell cell{.wrestler = character, .ability = kick};
    cell.onClick = [&](MoveTileCell&) { ++chosen; };
    info->Populate(cell, true, false);
    info->ApplyIfChanged();
    ASSERT_TRUE(info->MoveCost);
    EXPECT_EQ(info->MoveCost->text(), std::to_string(kick->Cost1()));
    for (const auto& shown : info->MoveCostObjs) {
        EXPECT_TRUE(shown->activeSelf()) << shown->name;
    }
    // Forgets whatever sounded while the row was made, so the lists below hold the clips of one
    // tap each.
    OrvCore::OrvSoundPlayer::ResetCounts();
    info->OnButtonClick();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});

    ASSERT_TRUE(info->MoveTile());
    OrvCore::OrvSoundPlayer::ResetCounts();
    info->MoveTile()->OnClickTile(); // no match state: refused
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              (std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1,
                                        OrvCore::OrvSoundPlayer::kErrorClip}));
}

TEST_F(MoveTilesInfo, AManagedTileShowsItsCostGemOverItsBackground) {
    // Uses the holder that is already there, if there is one. Only a holder made here is destroyed
    // at the end, which is what the second pointer records.
    SharedSpritesHolder* holder =
        SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    Engine::GameObject* made = nullptr;
    if (!holder) {
        made = Engine::GameObject::Create("SharedSprites");
        holder = made->AddComponent<SharedSpritesHolder>();
    }
    // The sprites belong to a shared object, so the list is copied before it is replaced and put
    // back afterwards.
    const auto kept = holder->GemSpritesFill;
    holder->GemSpritesFill.clear();
    for (int i = 0; i < 8; ++i) {
        // Each sprite is named after its position, so the name read from an image tells which
        // index the tile picked.
        holder->GemSpritesFill.push_back(Engine::Sprite::Create("Fill" + std::to_string(i), {4, 4}));
    }
    const std::string red = "Fill" + std::to_string(SharedSpritesHolder::GetGemTypeIndex(GemType::Red));

    Engine::GameObject* object = Engine::GameObject::Create("Tile", root->transform());
    auto* tile = object->AddComponent<MoveTileScript>();
    tile->GemIconImage.Reset(
        ScreenLayout::Paint(Engine::GameObject::Create("Gem", object->transform()), Engine::Color::white()));
    tile->GemIconImageBG.Reset(ScreenLayout::Paint(Engine::GameObject::Create("GemBG", object->transform()),
                                                   Engine::Color::white()));
    tile->Wrestler = character;
    // The same tile is first filled as display only and must leave the image empty. Only the card
    // type changes for the second fill, so the sprite can come from nothing else.
    tile->CardType = MoveCardType::DisplayOnly;
    tile->Populate(kick, 0);
    EXPECT_FALSE(tile->GemIconImage->sprite()) << "only a managed tile shows the cost gem";
    tile->CardType = MoveCardType::Manage;
    tile->Populate(kick, 0); // the sample row's cost colour is red
    // The gem and its background must carry the same fill sprite, the one at red's index.
    for (const Engine::Image* image : {tile->GemIconImage.Get(), tile->GemIconImageBG.Get()}) {
        ASSERT_TRUE(image->sprite());
        EXPECT_EQ(image->sprite()->name, red);
    }
    // The list goes back before the holder may be destroyed; the other way round this would write
    // into a dead object.
    holder->GemSpritesFill = kept;
    if (made) {
        Engine::Object::DestroyImmediate(made);
    }
}

TEST_F(MoveTilesInfo, TheLevelUpEffectLandsOnTheParticleCanvas) {
    Engine::GameObject* object = Engine::GameObject::Create("Tile", root->transform());
    auto* tile = object->AddComponent<MoveTileScript>();
    EXPECT_FALSE(tile->StartLevelupVfx(3, false)) << "no template, no effect";
    Engine::GameObject* effect = Engine::GameObject::Create("Effect", object->transform());
    Engine::GameObject::Create("Spark", effect->transform());
    // The template is hidden, yet the effect made from it must come out active.
    effect->SetActive(false);
    tile->levelupVfxPrefab.Reset(effect);
    tile->LevelupVfxRoot.Reset(Engine::GameObject::Create("VfxRoot", object->transform())->transform());
    tile->LevelupVfxRoot->SetLocalPosition({300, 300, 0});

    // Without a canvas it stays where it was made.
    Engine::GameObject* alone = tile->StartLevelupVfx(3, false);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->transform()->parent(), tile->LevelupVfxRoot.Get());

    // The canvas is created only now, so the effect above was made without one and this one has
    // somewhere to move to.
    Engine::GameObject* canvasObject = Engine::GameObject::Create("ParticleCanvas", root->transform());
    // A layer set on the canvas alone: finding 9 on the effect and on its child shows that both
    // took it from there.
    canvasObject->layer = 9;
    canvasObject->AddComponent<ParticleCanvasController>();
    Engine::GameObject* shown = tile->StartLevelupVfx(10, true);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(shown->transform()->parent(), canvasObject->transform());
    const Engine::Vector3 at = shown->transform()->localPosition();
    EXPECT_FLOAT_EQ(at.x, -180.0f);
    EXPECT_FLOAT_EQ(at.y, 142.0f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    EXPECT_EQ(shown->layer, 9);
    ASSERT_EQ(shown->transform()->childCount(), 1);
    EXPECT_EQ(shown->transform()->GetChild(0)->gameObject()->layer, 9) << "its children take the layer too";
    // Removed at once, and the effect parented to it goes with it, so the canvas does not outlast
    // this test.
    Engine::Object::DestroyImmediate(canvasObject);
}

// A battle card takes its colours from its match state's move.
TEST_F(MoveTilesInfo, ABattleCardTakesItsColoursFromItsMatchState) {
    Engine::GameObject* object = Engine::GameObject::Create("Tile", root->transform());
    auto* tile = object->AddComponent<MoveTileScript>();
    // The image starts white, and the check against white below makes sure that the fill really
    // changed it.
    Engine::Image* face = ScreenLayout::Paint(object, Engine::Color::white());
    tile->MoveColorList.emplace_back(face);
    tile->CardType = MoveCardType::BattleCard;
    // The test owns the state and the tile is handed a plain pointer, so the state has to stay
    // alive while the tile uses it.
    auto state = AbilityState::Create(nullptr, kick, false);
    Engine::LogCapture log;
    tile->Populate(state.get(), 0);
    EXPECT_EQ(face->color(), kick->Form()->GetGemColor());
    EXPECT_NE(face->color(), Engine::Color::white());
    // The message is logged although the colours have been applied: a battle card gets both.
    EXPECT_TRUE(log.Contains("Dov doesn't support MoveTileScript.MoveCardType.BattleCard"));
}

} // namespace
