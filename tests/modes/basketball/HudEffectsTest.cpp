// The HUD's effects as the match drives them: the switch-team shutters between possessions (their
// sound, the stats' flight to the action bar and the burst there), the bar's own-colour burst on
// every match of that colour, the consumables' sounds, their tiles' tint and a parent shared by
// every slot, the ability buttons' gem icons, effects, taps and remainders, the one-on-one panels'
// clash and moves, the milestone tiles' icon and text, and status effects ending under the HUD.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/effects/StatusEffectInfo.h"
#include "battle/effects/StatusEffectOwner.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "battle/ui/StatusEffectTiles.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "content/OrvLODManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/data/GemType.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/BattleHudStatusEffectView.h"
#include "modes/basketball/hud/HUDConsumableFlyoutScript.h"
#include "ShuttersOn.h"
#include "modes/basketball/hud/PhaseShutters.h"
#include "modes/basketball/hud/VRNAbilityButtons.h"
#include "modes/basketball/hud/VRNMomentumBar.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/basketball/match/RandomizedAbilityState.h"
#include "support/TableRows.h"
#include "teams/court/SportsAbilityData.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/FlyFXTargetData.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using Engine::GameObject;
using OrvCore::PlayerType;
using Set = PrototypeParamsDataManager::ParamSet;
using State = BattleGameVRN::GameState;

// The match scene's HUD as the game builds it, with the effects' canvas and the sound player, and
// a match whose own turn logic stays out of the way (its routines run).
class MatchHud : public ::testing::Test {
protected:
    MatchHud() {
        set.UseTurnCount = true;
        set.TurnCount = 3;
        set.DefensiveTurnCount = 3;
        BattleGameVRN::UseParamSet(&set);
        canvas = GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
        sounds = GameObject::Create("SoundPlayer")->AddComponent<OrvCore::OrvSoundPlayer>();
        hud = BattleHudControllerVRN::Build();
        world.Step();
        game = GameObject::Create("Match")->AddComponent<BattleGameVRN>();
        game->SetEnabled(false);
        game->GamePeriod = 4;
        game->GameSecondsRemaining = 100;
    }
    ~MatchHud() override { BattleGameVRN::UseParamSet(nullptr); }

    // The clips played as one-shots, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const auto& clip : played) {
            names.push_back(clip ? clip->name : "");
        }
        return names;
    }
    // Records the one-shot the default source last started, once per start.
    void Listen() {
        Engine::AudioSource* source = sounds->defaultAudioSource.Get();
        if (source && source->oneShotCount() != heard) {
            heard = source->oneShotCount();
            played.push_back(source->lastOneShot());
        }
    }
    void Step(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            world.Step();
            Listen();
        }
    }
    // The effects spawned on the canvas under that template's name.
    int Spawned(const std::string& name) const {
        int n = 0;
        for (const Engine::Transform* child : canvas->transform()->children()) {
            n += child->gameObject()->name == name + "(Clone)" ? 1 : 0;
        }
        return n;
    }
    GameObject* SpawnedObject(const std::string& name) const {
        for (const Engine::Transform* child : canvas->transform()->children()) {
            if (child->gameObject()->name == name + "(Clone)") {
                return child->gameObject();
            }
        }
        return nullptr;
    }

    Engine::Testing::World world;
    Set set;
    ParticleCanvasController* canvas = nullptr;
    OrvCore::OrvSoundPlayer* sounds = nullptr;
    BattleHudControllerVRN* hud = nullptr;
    BattleGameVRN* game = nullptr;
    std::vector<std::shared_ptr<Engine::AudioClip>> played;
    int heard = 0;
};

// ---- switch-team shutters -------------------------------------------------------------------------------

// A turn that hands the ball over closes the shutters; once closed their sound plays, the matchup
// shows, the stats fly to the action bar and the turn goes on with the shutters reopening; the
// burst at the bar follows. Stats of 0 and 0 (no teams) tie: the untinted negative burst.
TEST_F(MatchHud, AChangeOfPossessionRunsTheShuttersAndTheNextTurnStartsAsTheyReopen) {
    const ShuttersOn shuttersOn;
    set.UseActionBarStartingPercentFromStats = true;
    ASSERT_TRUE(hud->phaseShutters && hud->actionBar);
    PhaseShutters* shutters = hud->phaseShutters.Get();
    game->EndTurn(true);
    Step(0.25f);
    EXPECT_EQ(game->GetCurrentGameState(), State::Idle) << "the match waits behind the shutters";
    EXPECT_TRUE(Played().empty()) << "not before the shutters have closed";
    Step(0.2f);
    EXPECT_EQ(Played(), std::vector<std::string>{"SFX_Basketball_SwitchTeams"});
    EXPECT_TRUE(hud->IsSwitchingTeams());
    EXPECT_EQ(&game->CurrentTeam(), &PlayerType::Opponent());
    // Closed at 0.3 s, the stats shown at 0.7 s, no better or worse step, copies made at 1.2 s,
    // handed back at 1.7 s.
    Step(1.15f);
    EXPECT_EQ(game->GetCurrentGameState(), State::Idle);
    ASSERT_EQ(shutters->statFlyHolderOpponent->childCount(), 1);
    EXPECT_FLOAT_EQ(shutters->statFlyHolderOpponent->GetChild(0)->localScale().x, 1.3f)
        << "a tie enlarges the opponent's highlighted copy";
    EXPECT_FLOAT_EQ(shutters->statFlyHolderPlayer->GetChild(0)->localScale().x, 1.0f);
    for (int frame = 0; frame < 20 && game->GetCurrentGameState() == State::Idle; ++frame) {
        Step(1.0f / 60);
    }
    EXPECT_EQ(game->GetCurrentGameState(), State::PlayerTurnStart) << "the shutters reopen on the next turn";
    EXPECT_TRUE(shutters->areShuttersOpen);
    const Engine::Vector3 bar = hud->actionBar->GemFXDestination->position();
    const Engine::Vector3 to = shutters->statFlyTo->position();
    EXPECT_NEAR(to.x, bar.x, 1e-3);
    EXPECT_LT(to.y, bar.y) << "the stats land just under where the bar takes gems";
    EXPECT_NEAR(shutters->statFlyTo->localPosition().y,
                shutters->statFlyTo->parent()->InverseTransformPoint(bar).y - 20, 1e-3);
    EXPECT_EQ(Spawned("ActionBarVFXNegative"), 0) << "the burst waits for the flight";
    Step(0.65f);
    EXPECT_FALSE(hud->IsSwitchingTeams());
    EXPECT_EQ(Spawned("ActionBarVFXNegative"), 1);
    EXPECT_EQ(Spawned("ActionBarVFXPositive"), 0);
    const GameObject* burst = SpawnedObject("ActionBarVFXNegative");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetComponent<Engine::ParticleEffect>()->startColor, Engine::Color::white())
        << "untinted";
    EXPECT_NEAR(burst->transform()->position().x, bar.x, 1e-3) << "at the bar";
}

// Without flying stats the shutters only reopen: the finish event comes 0.6 s after the hand-back
// and nothing bursts at the bar.
TEST_F(MatchHud, WithoutFlyingStatsTheShuttersReopenAndTheTransitionEndsLater) {
    const ShuttersOn shuttersOn;
    set.UseActionBarStartingPercentFromStats = false;
    int finished = 0;
    hud->phaseShutters->StatTransitionFinishEvent.Subscribe([&] { ++finished; });
    game->EndTurn(true);
    ASSERT_TRUE(world.StepUntil([&] { return game->GetCurrentGameState() == State::PlayerTurnStart; }, 200));
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(hud->phaseShutters->statFlyHolderPlayer->childCount(), 0) << "nothing flies";
    Step(0.65f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Spawned("ActionBarVFXNegative") + Spawned("ActionBarVFXPositive"), 0);
}

// The burst after the flight by the outcome: a better stat tints the positive burst, a worse one
// and a tie leave the negative burst as it is; the copies' sizes mark the better side.
TEST_F(MatchHud, TheBurstAtTheBarFollowsTheBetterStat) {
    struct Case {
        int player, opponent;
        const char* burst;
        bool tinted;
        float playerScale, opponentScale;
    };
    PhaseShutters* shutters = hud->phaseShutters.Get();
    for (const Case c : {Case{80, 70, "ActionBarVFXPositive", true, 1.3f, 1.0f},
                         Case{70, 80, "ActionBarVFXNegative", false, 1.0f, 1.3f},
                         Case{80, 80, "ActionBarVFXNegative", false, 1.0f, 1.3f}}) {
        SCOPED_TRACE(std::to_string(c.player) + " against " + std::to_string(c.opponent));
        const int before = Spawned(c.burst);
        bool handedBack = false;
        shutters->StartSequence(c.player, c.opponent, true, [&] { handedBack = true; });
        ASSERT_TRUE(world.StepUntil([&] { return handedBack; }, 200));
        ASSERT_EQ(shutters->statFlyHolderPlayer->childCount(), 1);
        EXPECT_FLOAT_EQ(shutters->statFlyHolderPlayer->GetChild(0)->localScale().x, c.playerScale);
        EXPECT_FLOAT_EQ(shutters->statFlyHolderOpponent->GetChild(0)->localScale().x, c.opponentScale);
        ASSERT_TRUE(world.StepUntil([&] { return !shutters->IsShowingOrTweeningSwitchTeamEffect(); }, 200));
        ASSERT_EQ(Spawned(c.burst), before + 1);
        const auto* particles = SpawnedObject(c.burst)->GetComponent<Engine::ParticleEffect>();
        const Engine::Color tint = particles->startColor;
        EXPECT_EQ(tint == shutters->positiveEffectColor, c.tinted);
        EXPECT_EQ(tint == Engine::Color::white(), !c.tinted);
        world.StepSeconds(1.1f);
        EXPECT_EQ(Spawned(c.burst), 0) << "a burst ends itself";
    }
}

// ---- action bar ------------------------------------------------------------------------------------------

// A gem of the bar's own colour landing on it bursts in that colour, again after each destroyed
// match, and a gem of another colour does not.
TEST_F(MatchHud, TheOwnColourBurstPlaysInTheGemsColourAfterEveryMatch) {
    auto* colours = GameObject::Create("Sprites")->AddComponent<SharedSpritesHolder>();
    const Engine::Color red(0.9f, 0.1f, 0.1f);
    colours->GemColors = {Engine::Color(0, 0, 0), red,
                          Engine::Color(0, 0, 1), Engine::Color(0, 1, 0),
                          Engine::Color(1, 1, 0), Engine::Color(0.5f, 0, 0.5f),
                          Engine::Color(1, 1, 1)};
    BattleHudActionBar* bar = hud->actionBar.Get();
    ASSERT_TRUE(bar && bar->MatchedColorVFX);
    hud->ShowActionBar(true, {});
    bar->Init(nullptr, 10, 2);
    bar->gemType = GXProto::GemType::Red;
    const auto land = [&](GemType gem) {
        ++game->flyFXCount;
        game->OnCollapseBlockFlyFXArrived(OnFlyFXDoneCallbackData(bar, 1, 1, gem));
    };
    land(GemType::Blue);
    EXPECT_EQ(bar->MatchedColorVFX->playCount(), 0) << "another colour";
    for (int match = 1; match <= 2; ++match) {
        land(GemType::Red);
        land(GemType::Red);
        EXPECT_EQ(bar->MatchedColorVFX->playCount(), match) << "once a match";
        EXPECT_EQ(bar->MatchedColorVFX->startColor, colours->GetGemColor(GemType::Red));
        game->OnDestroyMatch(nullptr);
    }
}

// The turn's bar as the HUD sets it up: a notch at each scoring run inside the bar, the accent in
// the player's colour, and one shine a match in the bar's colour, the attacker's or the defender's.
TEST_F(MatchHud, TheTurnsBarHasItsRunNotchesAndShinesOnceAMatch) {
    set.UseScoringRuns = true;
    set.ScoringRuns = {{0, 1}, {25, 2}, {50, 3}, {100, 4}};
    BattleHudActionBar* bar = hud->actionBar.Get();
    ASSERT_TRUE(bar->Notches && bar->BarShineImage && bar->PlayerBarShineTween && bar->OpponentBarShineTween);
    hud->ShowActionBar(true, {});
    for (const int points : {2, 0}) {
        SCOPED_TRACE(points);
        bar->Init(nullptr, 10, points);
        EXPECT_EQ(bar->Notches->notches.size(), 2u) << "runs at 0 and 100 get none";
        bar->ResetForNewTurn();
        UITweenController* shine =
            points > 0 ? bar->PlayerBarShineTween.Get() : bar->OpponentBarShineTween.Get();
        const int before = shine->timesPlayed;
        game->OnCollapseBlockFlyFXArrived(OnFlyFXDoneCallbackData(bar, 1, 1, GemType::Blue));
        game->OnCollapseBlockFlyFXArrived(OnFlyFXDoneCallbackData(bar, 1, 1, GemType::Blue));
        EXPECT_EQ(shine->timesPlayed, before + 1) << "once a match";
        EXPECT_EQ(bar->BarShineImage->color(), bar->OpponentBarShineColor)
            << "no colour gem: the plain shine";
    }
}

// ---- consumables -----------------------------------------------------------------------------------------

class ConsumablesOnHud : public MatchHud {
protected:
    ConsumablesOnHud() {
        TableRows::Reload(ConsumableAbilityDataManager::Instance(), R"([{"ID": "Ab_Dear", "mlc": 2}])");
        TableRows::Reload(ConsumableDataManager::Instance(), R"([{"ID": "Dear", "AbilityID": "Ab_Dear"}])");
        dear = ConsumableAbilityState::Create(ConsumableDataManager::Instance().GetData("Dear"), 1, 0);
        hud->consumablesView->Populate({dear.get()});
    }
    ~ConsumablesOnHud() override {
        ConsumableDataManager::Instance().Unload();
        ConsumableAbilityDataManager::Instance().Unload();
    }
    HUDConsumableFlyoutTileScript* Tile() const { return hud->consumablesView->Tiles().at(0); }
    std::unique_ptr<ConsumableAbilityState> dear;
};

// A move limit that pays for the consumable gives its texts the button's normal colour, one that
// does not the button's disabled colour; a button that tints no image leaves the texts alone.
TEST_F(ConsumablesOnHud, TheTilesTextsTakeTheButtonsOwnColoursAsTheMovesLeftChange) {
    HUDConsumableFlyoutTileScript* tile = Tile();
    ASSERT_TRUE(tile->button && tile->nameText);
    tile->button->colors.normalColor = Engine::Color(0.9f, 0.95f, 1.0f);
    tile->button->colors.disabledColor = Engine::Color(0.3f, 0.3f, 0.35f, 0.6f);
    struct Case {
        int movesLeft;
        bool interactable;
        Engine::Color colour;
    };
    for (const Case c :
         {Case{1, false, tile->button->colors.disabledColor}, Case{2, true, tile->button->colors.normalColor},
          Case{0, false, tile->button->colors.disabledColor}}) {
        game->SetMoveLimit(c.movesLeft);
        EXPECT_EQ(tile->button->interactable(), c.interactable) << c.movesLeft;
        EXPECT_EQ(tile->nameText->color(), c.colour) << c.movesLeft;
        EXPECT_EQ(tile->amountText->color(), c.colour) << c.movesLeft;
    }
    tile->button->transition = Engine::Selectable::Transition::SpriteSwap;
    game->SetMoveLimit(2);
    EXPECT_TRUE(tile->button->interactable());
    EXPECT_EQ(tile->nameText->color(), tile->button->colors.disabledColor)
        << "no colour tint: the texts keep theirs";
}

// Activating from the bubble sounds the activation and then the consumable's use.
TEST_F(ConsumablesOnHud, ActivatingFromTheBubbleSoundsTheActivationAndTheUse) {
    game->gameState = State::PlayerTurn;
    int used = 0;
    hud->consumablesView->OnUseConsumable.Subscribe([&](const std::string& id, std::function<void()> done) {
        EXPECT_EQ(id, "Dear");
        ++used;
        done();
    });
    Tile()->OnClickForFlyout();
    ASSERT_EQ(hud->consumablesView->currentConsumableTile.Get(), Tile());
    hud->consumablesView->OnClickActivate();
    Listen();
    EXPECT_EQ(used, 1);
    ASSERT_TRUE(sounds->defaultAudioSource);
    EXPECT_EQ(sounds->defaultAudioSource->oneShotCount(), 2);
    EXPECT_EQ(sounds->defaultAudioSource->lastOneShot()->name, "SFX_Basketball_ActivateStrategy")
        << "the consumable's own sound first, the activation's after";
    // A bubble of no consumable (a milestone's) only closes.
    hud->consumablesView->OpenGenericFlyout({0, 0, 0}, "", "Name", "Text", "", Engine::Color(0, 0, 0, 0));
    hud->consumablesView->OnClickActivate();
    EXPECT_EQ(used, 1);
    EXPECT_EQ(sounds->defaultAudioSource->oneShotCount(), 2);
}

// The bubble's close only closes it; the view's close takes the consumables away once faded.
TEST_F(ConsumablesOnHud, TheBubblesCloseClosesItAndTheViewsCloseTakesTheViewAway) {
    HUDConsumableFlyoutScript* view = hud->consumablesView.Get();
    ASSERT_TRUE(view->showTween && view->hideTween);
    view->Show();
    EXPECT_TRUE(view->isBusy);
    view->OnClickClose();
    EXPECT_TRUE(view->isShown) << "not while it comes in";
    world.StepSeconds(0.3f);
    game->gameState = State::PlayerTurn;
    Tile()->OnClickForFlyout();
    const int hides = view->hideFlyoutTween->timesPlayed;
    view->OnClickCloseFlyout();
    EXPECT_EQ(view->hideFlyoutTween->timesPlayed, hides + 1);
    Engine::Ref<GameObject> shown(view->gameObject());
    view->OnClickClose();
    EXPECT_FALSE(view->isShown);
    world.StepSeconds(0.3f);
    EXPECT_FALSE(shown) << "gone for the match";
}

// A view with one parent for every slot: both consumables' tiles go under it and it stays shown,
// though the third slot is empty (hiding the shared parent would hide the tiles with it). The tiles
// come from the template the way every copy under a parent does: at its scale, and on a low-end
// device on the fast UI material.
TEST_F(MatchHud, OneSharedParentHoldsBothConsumablesAndStaysShown) {
    struct LowEnd {
        LowEnd() { OrvCore::OrvLODManager::isLowEndDevice = true; }
        ~LowEnd() { OrvCore::OrvLODManager::isLowEndDevice = false; }
    } lowEnd;
    TableRows::Reload(ConsumableAbilityDataManager::Instance(), R"([{"ID": "Ab_Dear"}, {"ID": "Ab_Hare"}])");
    TableRows::Reload(ConsumableDataManager::Instance(), R"([{"ID": "Dear", "AbilityID": "Ab_Dear"},
                                                             {"ID": "Hare", "AbilityID": "Ab_Hare"}])");
    struct Unload {
        ~Unload() {
            ConsumableDataManager::Instance().Unload();
            ConsumableAbilityDataManager::Instance().Unload();
        }
    } unload;
    auto dear = ConsumableAbilityState::Create(ConsumableDataManager::Instance().GetData("Dear"), 1, 0);
    auto hare = ConsumableAbilityState::Create(ConsumableDataManager::Instance().GetData("Hare"), 2, 1);
    HUDConsumableFlyoutScript* view = hud->consumablesView.Get();
    ASSERT_EQ(view->tileParents.size(), 3u) << "the template gives each slot its own parent";
    Engine::Transform* shared = view->tileParents[0].Get();
    view->tileParents = {Engine::Ref<Engine::Transform>(shared)};
    view->consumableTilePrefab->transform()->SetLocalScale({0.9f, 0.9f, 1});
    // Only a graphic with a picture changes material.
    view->consumableTilePrefab->GetComponent<Engine::Image>()->SetSprite(Engine::Sprite::Create("Face", {4, 4}));
    view->Populate({dear.get(), hare.get(), nullptr});
    const std::vector<HUDConsumableFlyoutTileScript*> tiles = view->Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_TRUE(shared->gameObject()->activeSelf()) << "the parent of the used slots stays shown";
    const std::string ids[] = {"Dear", "Hare"};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(tiles[i]->transform()->parent(), shared);
        EXPECT_TRUE(tiles[i]->gameObject()->activeInHierarchy());
        EXPECT_EQ(*tiles[i]->consumableAbility->consumableId(), ids[i]);
        EXPECT_EQ(tiles[i]->transform()->localPosition(), Engine::Vector3::zero());
        EXPECT_EQ(tiles[i]->transform()->localScale(), Engine::Vector3(0.9f, 0.9f, 1));
        const auto* face = tiles[i]->gameObject()->GetComponent<Engine::Image>();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->material, "FastUI");
    }
    EXPECT_EQ(tiles[1]->amountText->text(), "2");
}

// ---- ability buttons -------------------------------------------------------------------------------------

class AbilityButtonsOnHud : public MatchHud {
protected:
    AbilityButtonsOnHud() {
        holder = GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
        world.Step();
        boost::json::object json{{"ID", "Two"}, {"b1", "Red, Blue"}, {"msr", 3}, {"pts", 2}};
        row.Populate(&json);
        ability.Item = std::make_shared<AbilityItem>(&row, false, false);
        ability.MaxFillAmount = 6;
    }
    VRNButtonAnimPlayer* Tile() {
        hud->abilityTilesController->Init({&ability});
        return hud->abilityTilesController->GetAbilityTile(&ability);
    }
    GXProto::SharedSpritesHolderGX* holder = nullptr;
    SportsAbilityData row;
    AbilityState ability;
};

// Each colour the fill needs shows the board's icon of that colour with the match size needed.
TEST_F(AbilityButtonsOnHud, TheRequirementIconsAreTheBoardsGemIconsWithTheMatchSize) {
    VRNButtonAnimPlayer* tile = Tile();
    ASSERT_NE(tile, nullptr);
    const auto& icons = tile->counter->RequirementIcons;
    ASSERT_EQ(icons.size(), 2u);
    const GXProto::GemType colours[] = {GXProto::GemType::Red, GXProto::GemType::Blue};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(icons[std::size_t(i)]) << i;
        EXPECT_TRUE(icons[std::size_t(i)]->gameObject()->activeSelf()) << i;
        EXPECT_EQ(icons[std::size_t(i)]->RequirementIcon->sprite(), holder->GetIconGemSprite(colours[i]))
            << i;
        EXPECT_EQ(icons[std::size_t(i)]->val_RequirementTexts[0]->text(), "3") << i;
        EXPECT_EQ(icons[std::size_t(i)]->transform()->GetSiblingIndex(), i) << "each in its place";
    }
    EXPECT_NE(holder->GetIconGemSprite(GXProto::GemType::Red),
              holder->GetIconGemSprite(GXProto::GemType::Blue));
}

// Charging shows one effect at a time under the tile's effect root, in the tile's colour.
TEST_F(AbilityButtonsOnHud, ChargingShowsOneEffectAtATimeInTheTilesColour) {
    VRNButtonAnimPlayer* tile = Tile();
    ASSERT_TRUE(tile && tile->vfx_Root);
    const Engine::Color own = tile->gameObject()->GetComponent<Engine::Image>()->color();
    tile->FillAbilityMeter(2, true);
    ASSERT_EQ(tile->vfx_Root->childCount(), 1);
    EXPECT_EQ(tile->lastTrigger, "ChargeShine");
    const GameObject* effect = tile->vfx_Root->GetChild(0)->gameObject();
    EXPECT_EQ(effect->name, "ChargeEffect(Clone)");
    EXPECT_EQ(effect->GetComponent<Engine::ParticleEffect>()->startColor, own);
    tile->FillAbilityMeter(2, true);
    world.Step();
    ASSERT_EQ(tile->vfx_Root->childCount(), 1) << "the new effect takes the old one's place";
    tile->FillAbilityMeter(1, false);
    world.Step();
    EXPECT_EQ(tile->vfx_Root->childCount(), 1) << "a fill without effect shows none";
    tile->ShowUseEffects();
    world.Step();
    ASSERT_EQ(tile->vfx_Root->childCount(), 1);
    EXPECT_EQ(tile->vfx_Root->GetChild(0)->gameObject()->name, "UseEffect(Clone)");
}

// A tap on a full ability hands it to the match, shines the tile's use and leaves it alone in the
// row; a tap on one still filling explains it and uses nothing.
TEST_F(AbilityButtonsOnHud, ATapUsesAFullAbilityAndExplainsOneStillFilling) {
    auto* popups = GameObject::Create("Popups")->AddComponent<OrvCore::SimplePopupController>();
    const auto asked = [popups] {
        return popups->currentPopupData() ? 1 + int(popups->Waiting(OrvCore::PopupPriority::Normal).size())
                                          : int(popups->Waiting(OrvCore::PopupPriority::Normal).size());
    };
    AbilityState other;
    other.Item = ability.Item;
    other.MaxFillAmount = 6;
    hud->abilityTilesController->Init({&ability, &other});
    VRNButtonAnimPlayer* tile = hud->abilityTilesController->GetAbilityTile(&ability);
    VRNButtonAnimPlayer* beside = hud->abilityTilesController->GetAbilityTile(&other);
    ASSERT_TRUE(tile && beside && tile != beside);
    game->gameState = State::PlayerTurn;
    struct Case {
        const char* name;
        float fill;
        bool used;
    };
    for (const Case c : {Case{"still filling", 5, false}, Case{"full", 6, true}}) {
        SCOPED_TRACE(c.name);
        ability.CostFilled = c.fill;
        const int before = asked();
        tile->lastTrigger.clear();
        tile->OnClickButton();
        EXPECT_EQ(game->gameState != State::PlayerTurn, c.used) << "the match took the ability";
        EXPECT_EQ(asked(), before + (c.used ? 0 : 1)) << "only an ability that cannot be used is explained";
        EXPECT_EQ(tile->lastTrigger, c.used ? "PressShine" : "");
        EXPECT_EQ(beside->gameObject()->activeSelf(), !c.used) << "the other tiles make way";
        EXPECT_TRUE(tile->gameObject()->activeSelf());
    }
}

// Sixty fills of a tenth end a float's breath short of six: the ability cannot be used yet, so its
// tile says one more to go on the inactive face (never a white "0"), and a tap explains it.
TEST_F(AbilityButtonsOnHud, ATinyRemainderCountsAsOneMoreToGoAndTheTapExplainsIt) {
    auto* popups = GameObject::Create("Popups")->AddComponent<OrvCore::SimplePopupController>();
    for (int i = 0; i < 60; ++i) {
        ability.FillAbilityMeter(0.1f, false);
    }
    ASSERT_LT(ability.CostFilled, 6.0f);
    ASSERT_GT(ability.CostFilled, 5.999f);
    ASSERT_FALSE(ability.CanBeUsed());
    VRNButtonAnimPlayer* tile = Tile();
    ASSERT_TRUE(tile && tile->counter && !tile->counter->val_ProgressionTexts.empty());
    EXPECT_EQ(tile->counter->val_ProgressionTexts[0]->text(), "1");
    EXPECT_TRUE(tile->InactiveDisplayRoot->activeSelf());
    EXPECT_FALSE(tile->ReadyDisplayRoot->activeSelf());
    game->gameState = State::PlayerTurn;
    tile->OnClickButton();
    EXPECT_EQ(game->gameState, State::PlayerTurn) << "nothing used";
    EXPECT_TRUE(popups->currentPopupData() || !popups->Waiting(OrvCore::PopupPriority::Normal).empty());
}

// A chance that arrives bursts on the effects' canvas over the tile, even when it is already full.
TEST_F(AbilityButtonsOnHud, ASuccessChanceArrivingBurstsOverTheTile) {
    RandomizedAbilityState shot;
    shot.SetSuccessChance(0.5f);
    hud->abilityTilesController->Init({&shot});
    VRNButtonAnimPlayer* tile = hud->abilityTilesController->GetAbilityTile(&shot);
    ASSERT_NE(tile, nullptr);
    tile->FillSuccessChance(0.25f, false);
    EXPECT_EQ(Spawned("ArriveEffect"), 0) << "no effect asked";
    tile->FillSuccessChance(0.25f, true);
    ASSERT_EQ(Spawned("ArriveEffect"), 1);
    EXPECT_NEAR(SpawnedObject("ArriveEffect")->transform()->position().x, tile->transform()->position().x,
                1e-3);
    tile->FillSuccessChance(0.5f, true);
    EXPECT_EQ(Spawned("ArriveEffect"), 2) << "a full chance still shows its arrival";
    EXPECT_FLOAT_EQ(shot.SuccessChance(), 1.0f);
}

// ---- one-on-one panels ------------------------------------------------------------------------------------

// The first move of the one-on-one panels is their clash: the pair fades in as each panel slides in
// from its own side, and the callback waits for it; a later move settles the panels again with
// their scale, and waits for that.
TEST_F(MatchHud, TheOneOnOnePanelsClashInFromTheirSidesAndLaterMovesSettleThem) {
    Player1v1StatsController* stats = hud->playerStatsDisplay.Get();
    ASSERT_TRUE(stats && stats->ClashTween && stats->MoveTween);
    Engine::GameObject* left = stats->statsScripts[0]->gameObject();
    Engine::GameObject* right = stats->statsScripts[1]->gameObject();
    const float leftX = left->transform()->localPosition().x;
    const float rightX = right->transform()->localPosition().x;
    ASSERT_LT(leftX, 0);
    ASSERT_GT(rightX, 0);
    int clashed = 0;
    stats->MoveStats(true, [&] { ++clashed; });
    EXPECT_TRUE(stats->isShowingStats);
    EXPECT_TRUE(stats->gameObject()->activeInHierarchy());
    world.StepSeconds(0.05f);
    EXPECT_LT(left->transform()->localPosition().x, leftX) << "the left panel comes in from the left";
    EXPECT_GT(right->transform()->localPosition().x, rightX) << "the right panel from the right";
    EXPECT_EQ(clashed, 0);
    world.StepSeconds(0.35f);
    EXPECT_EQ(clashed, 1);
    EXPECT_NEAR(left->transform()->localPosition().x, leftX, 1e-3);
    EXPECT_NEAR(right->transform()->localPosition().x, rightX, 1e-3);
    EXPECT_FLOAT_EQ(stats->gameObject()->GetComponent<Engine::CanvasGroup>()->alpha(), 1);
    int moved = 0;
    const int clashes = stats->ClashTween->timesPlayed;
    stats->MoveStats(false, [&] { ++moved; });
    EXPECT_EQ(stats->ClashTween->timesPlayed, clashes) << "a later move is no clash";
    world.StepSeconds(0.05f);
    EXPECT_GT(left->transform()->localScale().x, 1.0f);
    EXPECT_EQ(moved, 0);
    world.StepSeconds(0.3f);
    EXPECT_EQ(moved, 1);
    EXPECT_NEAR(left->transform()->localScale().x, 1.0f, 1e-3);
    EXPECT_NEAR(left->transform()->localPosition().x, leftX, 1e-3) << "the move keeps the panels in place";
}

// ---- momentum milestones ---------------------------------------------------------------------------------

// A milestone tile shows its ability's icon, and its bubble explains the ability without its
// turn timing or cooldown.
TEST_F(MatchHud, AMilestoneShowsItsIconAndItsBubbleTellsTheAbilityWithoutItsTiming) {
    set.UseMomentum = true;
    TableRows::Reload(PassiveTriggerScriptDataManager::Instance(),
                      R"([{"ID": "Surge", "a1": "The team surges."}])");
    TableRows::Reload(
        PassiveAbilityDataManager::Instance(),
        R"([{"ID": "Surge", "a0": "Surge", "b4": "Surge", "bp": "TurnStart", "b5": "2", "b6": "2",
                           "lgico": "Surge"},
                          {"ID": "Plain", "a0": "Plain", "b4": "Surge"}])");
    for (const char* id : {"Surge", "Plain"}) {
        MomentumMilestoneData milestone;
        milestone.passiveID = id;
        milestone.passiveData = PassiveAbilityDataManager::Instance().GetData(id);
        milestone.percentNeeded = 0.5f;
        game->MomentumAbilitySet.push_back(std::make_unique<MomentumMilestoneAbilityState>(milestone));
    }
    hud->InitializeFor(*game);
    ASSERT_EQ(hud->momentumBar->MilestoneTiles.size(), 2u);
    VRNMomentumMilestoneTile* surge = hud->momentumBar->MilestoneTiles[0].Get();
    VRNMomentumMilestoneTile* plain = hud->momentumBar->MilestoneTiles[1].Get();
    ASSERT_TRUE(surge->img_EffectIcon && plain->img_EffectIcon);
    EXPECT_TRUE(surge->img_EffectIcon->gameObject()->activeSelf());
    EXPECT_FALSE(plain->img_EffectIcon->gameObject()->activeSelf()) << "no icon: as the template has it";
    HUDConsumableFlyoutScript* bubble = hud->consumablesView.Get();
    bubble->val_Instruction->SetColor(Engine::Color(0.2f, 0.4f, 0.6f));
    surge->OnClick();
    EXPECT_EQ(bubble->val_Desc->text(), "The team surges.");
    EXPECT_EQ(bubble->val_Instruction->text(), "!!BATTLE_MOMENTUM_ABILITY_TOOLTIP");
    EXPECT_EQ(bubble->val_Instruction->color(), Engine::Color(0.2f, 0.4f, 0.6f)) << "no instruction colour";
    EXPECT_EQ(bubble->currentConsumableTile.Get(), nullptr);
    PassiveAbilityDataManager::Instance().Unload();
    PassiveTriggerScriptDataManager::Instance().Unload();
}

// ---- flights ---------------------------------------------------------------------------------------------

// A flight flies on the effects' canvas in its gem's colour, particles and trail alike; once it has
// landed its particles stop, and it goes a flight time later.
TEST_F(MatchHud, AFlightFliesOnTheEffectsCanvasInItsColourAndStopsItsParticlesOnLanding) {
    ASSERT_TRUE(BattleHudVFXController::HasInstance());
    BattleHudVFXController* flights = BattleHudVFXController::Instance();
    GameObject* spark = GameObject::Create("Spark");
    spark->SetActive(false);
    spark->AddComponent<Engine::ParticleEffect>()->Play();
    spark->AddComponent<Engine::TrailEmitter>();
    const Engine::Color red(0.9f, 0.1f, 0.1f);
    flights->gemColors[GemType::Red] = red;
    bool landed = false;
    ASSERT_TRUE(flights->GenericFlyFX(
        nullptr, {0, 0, 0}, hud->actionBar->transform(), GemType::Red,
        [&](const OnFlyFXDoneCallbackData&) { landed = true; }, nullptr, spark));
    ASSERT_EQ(Spawned("Spark"), 1) << "on the canvas, not under the controller";
    Engine::Ref<GameObject> flying(SpawnedObject("Spark"));
    auto* particles = flying->GetComponent<Engine::ParticleEffect>();
    EXPECT_EQ(particles->startColor, red);
    const Engine::Gradient& trail = flying->GetComponent<Engine::TrailEmitter>()->colorGradient;
    EXPECT_EQ(trail.Evaluate(0), red);
    EXPECT_EQ(trail.Evaluate(1), red);
    world.StepSeconds(1.05f);
    EXPECT_TRUE(landed);
    EXPECT_TRUE(flights->isFlyDone());
    ASSERT_TRUE(flying) << "it lingers";
    EXPECT_FALSE(particles->isPlaying()) << "its particles die out";
    world.StepSeconds(0.55f);
    EXPECT_FALSE(flying);
}

// ---- status effects --------------------------------------------------------------------------------------

// A timed effect running out with the match clock plays its tile's hide tween by the sign it had
// (the effect itself is gone by then) and the tile goes when the tween ends; the other stays.
// A health effect always made in the same place, as an allocator hands a freed effect's memory to
// the next effect made.
class SameSlotEffect : public HealthEffectInfo {
public:
    using HealthEffectInfo::HealthEffectInfo;
    static void* operator new(std::size_t) { return slot; }
    static void operator delete(void*) {}

private:
    alignas(HealthEffectInfo) static inline std::byte slot[sizeof(HealthEffectInfo)];
};

// An effect that ends and a new one made where it lived, seen in one refresh: the new effect gets a
// tile of its own with its own sign, and the ended effect's tile hides.
TEST_F(MatchHud, AnEffectMadeWhereAnEndedOneLivedGetsATileOfItsOwn) {
    ASSERT_FALSE(hud->statusEffectViews.empty());
    BattleHudStatusEffectView* view = hud->statusEffectViews[0].Get();
    StatusEffectOwner owner;
    const StatusEffectInfo* ended = owner.AddStatusEffect(std::make_unique<SameSlotEffect>(-5, 3, false));
    view->PopulateStatusEffects(&owner, false);
    ASSERT_EQ(view->statusEffectScripts.size(), 1u);
    Engine::Ref<StatusEffectTileScript> endedTile = view->statusEffectScripts[0];
    EXPECT_FALSE(endedTile->isPositive);
    owner.RemoveStatusEffect(ended);
    const StatusEffectInfo* made = owner.AddStatusEffect(std::make_unique<SameSlotEffect>(4, 3, false));
    ASSERT_EQ(made, ended) << "the new effect lives where the ended one did";
    view->PopulateStatusEffects(&owner, true);
    ASSERT_EQ(view->statusEffectScripts.size(), 1u);
    StatusEffectTileScript* shown = view->statusEffectScripts[0].Get();
    EXPECT_NE(shown, endedTile.Get()) << "a tile of its own";
    EXPECT_TRUE(shown->isPositive);
    EXPECT_EQ(shown->statusEffectIdentity, made->Identity());
    ASSERT_TRUE(endedTile);
    EXPECT_TRUE(endedTile->HideNegativeStatusTween->AnyTweenPlaying()) << "the ended effect's tile hides";
    // The same effects again: the tile stays as it is.
    view->PopulateStatusEffects(&owner, true);
    ASSERT_EQ(view->statusEffectScripts.size(), 1u);
    EXPECT_EQ(view->statusEffectScripts[0].Get(), shown);
}

TEST_F(MatchHud, ATimedEffectRunningOutHidesItsTileByItsSignAndTheOtherStays) {
    for (const PlayerType* side : {&PlayerType::User(), &PlayerType::Opponent()}) {
        game->Teams[std::size_t(side->Index())] = std::make_unique<BattleGameVRN::TeamInfo>(
            "T", nullptr, *side, std::vector<std::shared_ptr<CharacterItem>>{}, nullptr, nullptr);
    }
    StatusEffectOwner& effects = game->Teams[0]->statusEffects;
    effects.AddStatusEffect(std::make_unique<StatChangeStatusEffect>(-0.1f, 5.0f, true));
    effects.AddStatusEffect(std::make_unique<StatChangeStatusEffect>(0.2f, 50.0f, false));
    hud->InitializeFor(*game);
    ASSERT_FALSE(hud->statusEffectViews.empty());
    BattleHudStatusEffectView* view = hud->statusEffectViews[0].Get();
    ASSERT_EQ(view->statusEffectScripts.size(), 2u);
    Engine::Ref<StatusEffectTileScript> fading = view->statusEffectScripts[0];
    Engine::Ref<StatusEffectTileScript> staying = view->statusEffectScripts[1];
    ASSERT_TRUE(fading->HideNegativeStatusTween && fading->HidePositiveStatusTween);
    game->SetGameClockSecondsRemaining(game->GameSecondsRemaining - 6, false);
    ASSERT_EQ(effects.GetStatusEffects().size(), 1u) << "the five-second effect ran out";
    EXPECT_EQ(view->statusEffectScripts.size(), 1u);
    ASSERT_TRUE(fading) << "it hides first";
    EXPECT_TRUE(fading->HideNegativeStatusTween->AnyTweenPlaying()) << "a negative effect's hide";
    EXPECT_FALSE(fading->HidePositiveStatusTween->AnyTweenPlaying());
    world.StepSeconds(0.3f);
    EXPECT_FALSE(fading) << "and is gone once hidden";
    ASSERT_TRUE(staying);
    EXPECT_EQ(staying->statusEffect, effects.GetStatusEffects()[0].get());
    EXPECT_FALSE(staying->HidePositiveStatusTween->AnyTweenPlaying());
}

} // namespace
