// What the match HUD's template shows and sounds: the blur banner's font and its one crowd at a
// time, the ability text's sound, the period views fitted to their canvas with their teams'
// gradients and winner colour, the character tiles' shades of the class colour and their charge
// flash, the held tile's ability tip, the one-on-one panels placed by where the court shows the
// players, and the end view's background, transition, tints and sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HudTesting.h"
#include "battle/abilities/AbilityState.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/ScenarioController.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GradientEffects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/BattleHudGameSimulationView.h"
#include "modes/basketball/hud/BattleHudPeriodViews.h"
#include "server/HXSettings.h"
#include "support/TableRows.h"
#include "teams/PostMatchUtils.h"
#include "teams/court/SportsCharacterItem.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/Tweens.h"

namespace {

using Hud = BattleHudControllerVRN;
using Engine::Color;

class Texts : public HudTesting::EnglishTexts {
public:
    Texts()
        : EnglishTexts("<entry name=\"!!ABILITY_PHASE_OFFENSE\">Offense</entry>"
                       "<entry name=\"!!ABILITY_PHASE_TWO_WAY\">Two-way</entry>"
                       "<entry name=\"!!ABILITY_PHASE_DEFENSE\">Defense</entry>") {}
};

using HudTesting::JourneyLines;

// The clips heard since the counts were reset, by name.
int Heard(const OrvCore::OrvSoundPlayer::Clip& clip) {
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    return clip ? int(std::count(heard.begin(), heard.end(), clip->name)) : -1;
}

Color Toward(Color from, Color to, float share) {
    return Color(from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share, from.b + (to.b - from.b) * share,
                 from.a);
}

void ExpectColor(Color got, Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-3) << what;
    EXPECT_NEAR(got.g, want.g, 1e-3) << what;
    EXPECT_NEAR(got.b, want.b, 1e-3) << what;
}

// The period view the content names, for one test, set back however the test ends.
class PeriodViewChoice {
public:
    explicit PeriodViewChoice(const std::string& kind) : saved_(OrvCore::HXSettings::BASKETBALL_PERIOD_VIEW) {
        OrvCore::HXSettings::BASKETBALL_PERIOD_VIEW = kind;
    }
    ~PeriodViewChoice() { OrvCore::HXSettings::BASKETBALL_PERIOD_VIEW = saved_; }

private:
    std::string saved_;
};

// ---- banners and their sounds ----------------------------------------------------------------------------

// The blur banner takes the good or the bad outcome's font; its crowd sounds once and is not
// doubled while it still sounds. The ability text sounds on every show, and not on its hide.
TEST(HudSounds, TheBlurBannersFontFollowsTheOutcomeAndItsCrowdIsNeverDoubled) {
    Engine::Testing::World world;
    OrvCore::OrvSoundPlayer::ResetCounts();
    Hud* hud = Hud::Build();
    world.Step();
    ASSERT_TRUE(hud->scoreCrowdSound && hud->abilityBannerSound);
    auto* label = dynamic_cast<Engine::RichLabel*>(hud->val_BlurBanner.Get());
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(hud->PurplishMat.empty() || hud->ReddishMat.empty());

    hud->ShowBlurBanner("Score!", true, {});
    EXPECT_EQ(label->fontSharedMaterial, hud->PurplishMat);
    EXPECT_TRUE(hud->PurplishBlur->activeSelf());
    EXPECT_FALSE(hud->RedishBlur->activeSelf());
    EXPECT_EQ(Heard(hud->scoreCrowdSound), 1);
    world.StepSeconds(0.3f);
    hud->ShowBlurBanner("Stopped", false, {});
    EXPECT_EQ(label->fontSharedMaterial, hud->ReddishMat);
    EXPECT_TRUE(hud->RedishBlur->activeSelf());
    EXPECT_EQ(Heard(hud->scoreCrowdSound), 1) << "the crowd still cheers: no second crowd";
    world.StepSeconds(hud->scoreCrowdSound->length);
    hud->ShowBlurBanner("Score!", true, {});
    EXPECT_EQ(Heard(hud->scoreCrowdSound), 2) << "once it has ended it sounds again";

    hud->ShowAbilityText(true, 0, {});
    hud->ShowAbilityText(true, 1, {});
    EXPECT_EQ(Heard(hud->abilityBannerSound), 2) << "every show, over itself too";
    hud->ShowAbilityText(false, 0, {});
    EXPECT_EQ(Heard(hud->abilityBannerSound), 2) << "hiding is silent";
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// ---- the look of teams and characters --------------------------------------------------------------------

// Two coloured teams and a character of the red class named "Vella Brant".
class HudLook : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
            {"ID": "Color_Red", "LinkCategory": "Color", "clr": ["#CC3322"]},
            {"ID": "Team_1", "LinkCategory": "Team", "clr": ["#2060A0"]},
            {"ID": "Team_2", "LinkCategory": "Team", "clr": ["#A08020"]}])");
        TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "a1": "Vella Brant"}])");
        TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "C_1", "e8": "G", "cat": ["Color_Red"]}])");
        character = std::make_shared<SportsCharacterItem>();
        character->Form = CharacterDataManager::Instance().GetData("C_1");
        player.Init(OrvCore::PlayerType::User(), character);
        // One ability of the test's own in place of the moves the character brings.
        player.AbilitySet.clear();
        player.PassiveAbilitySet.clear();
        player.AbilitySet.push_back(std::make_unique<AbilityState>());
        ability = player.AbilitySet.back().get();
        ability->MaxFillAmount = 6;
        ability->CostFilled = 6;
        player.OffensiveAbility = ability;
    }
    static const CharacterCategoryData* Team(const char* id) {
        return CharacterCategoryDataManager::Instance().GetData(id, true);
    }
    static Color Red() { return Color(0xCC / 255.0f, 0x33 / 255.0f, 0x22 / 255.0f); }

    Texts texts;
    std::shared_ptr<SportsCharacterItem> character;
    SportsPlayerState player;
    AbilityState* ability = nullptr;
};

// Each period view fits itself to its canvas when populated; the start view's team tiles darken
// their colour 30 % toward black down the tile, the simulation view's lighten it 40 % toward
// white; a clear winner colour leaves the start view's winning score as it was.
TEST_F(HudLook, ThePeriodViewsFitTheirCanvasAndShadeTheTeamTiles) {
    BattleGameVRN::TeamInfo user("Me", Team("Team_1"), OrvCore::PlayerType::User(), {}, nullptr, nullptr);
    BattleGameVRN::TeamInfo opponent("Them", Team("Team_2"), OrvCore::PlayerType::Opponent(), {}, nullptr, nullptr);
    user.ScoresPerGamePeriod = {20, 20, 20, 24, 0};
    opponent.ScoresPerGamePeriod = {21, 20, 20, 20, 0};
    const BattleGameVRNSimulation::Results last = HudTesting::FourthPeriodTo24Seconds();
    const Color gold(1.0f, 0.85f, 0.2f);
    struct Case {
        const char* kind;
        Color bottomToward; // where the tile's colour goes at its bottom
        float share;
        bool clearWinner;
    };
    const Case cases[] = {
        {"start", Color(0, 0, 0), 0.3f, false},
        {"start", Color(0, 0, 0), 0.3f, true},
        {"simulation", Color::white(), 0.4f, false},
        {"quickstart", Color::white(), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.clearWinner ? " with a clear winner colour" : ""));
        PeriodViewChoice choice(c.kind);
        Hud* hud = Hud::Build();
        world.Step();
        BattleHudGameSimulationViewBase* view = hud->GetGameSimulationView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->canvasBounds);
        EXPECT_FALSE(view->canvasBounds->canvasScaler) << "fitted when populated";
        Engine::UIGradient* userTile = nullptr;
        if (auto* start = dynamic_cast<BattleHudGameStartView*>(view)) {
            userTile = start->PlayerTile->TeamColor.Get();
            start->WinnerColor = c.clearWinner ? Color::clear() : gold;
        } else if (auto* sim = dynamic_cast<BattleHudGameSimulationView*>(view)) {
            userTile = sim->UserTeamTile->TeamColor.Get();
        }
        view->Populate({last}, {&user, &opponent});
        EXPECT_EQ(view->canvasBounds->canvasScaler.Get(), hud->gameObject()->GetComponent<Engine::CanvasScaler>())
            << "the scaler of the HUD's canvas";
        if (c.share > 0) {
            ASSERT_NE(userTile, nullptr);
            const Color team = Team("Team_1")->GetColor(0);
            ExpectColor(userTile->color1(), team, "top");
            ExpectColor(userTile->color2(), Toward(team, c.bottomToward, c.share), "bottom");
        }
        if (auto* start = dynamic_cast<BattleHudGameStartView*>(view)) {
            ASSERT_TRUE(world.StepUntil([&] { return view->IsSettled(); }, 900));
            EXPECT_EQ(start->PlayerTile->val_Scores[0]->text(), "84");
            EXPECT_EQ(start->PlayerTile->val_Scores[0]->color(), c.clearWinner ? Color::white() : gold)
                << "the leader's score";
        }
        Engine::Object::DestroyImmediate(hud->gameObject());
        world.Step();
    }
}

// A tile wears its player's class colour as it is, 25 % and 50 % toward white and 50 % toward
// black; its charge flash runs from the bar's colour to that colour 60 % toward white.
TEST_F(HudLook, ATileWearsTheShadesOfItsClassColourAndItsBarFlashesLighter) {
    Hud* hud = Hud::Build();
    world.Step();
    hud->PopulateCharacterTiles({&player});
    BattleHudCharacterTileScript* tile = hud->GetCharacterTileScript(&player);
    ASSERT_NE(tile, nullptr);
    const std::pair<const std::vector<Engine::Ref<Engine::Image>>*, Color> shades[] = {
        {&tile->coloredParts, Red()},
        {&tile->coloredParts_Lighter, Toward(Red(), Color::white(), 0.25f)},
        {&tile->coloredParts_Lightest, Toward(Red(), Color::white(), 0.5f)},
        {&tile->coloredParts_Dark, Toward(Red(), Color(0, 0, 0), 0.5f)},
    };
    for (const auto& [parts, shade] : shades) {
        ASSERT_FALSE(parts->empty());
        for (const auto& part : *parts) {
            ExpectColor(part->color(), shade, part->gameObject()->name);
        }
    }
    auto* flash = tile->img_AbilityFillBar->GetComponent<TweenColor>();
    ASSERT_NE(flash, nullptr);
    ExpectColor(flash->from, Red(), "flash from");
    ExpectColor(flash->to, Toward(Red(), Color::white(), 0.6f), "flash to");
    // The counter tells the charge still wanted in whole points.
    ability->CostFilled = 4.2f;
    tile->UpdateAbilityDisplay();
    EXPECT_EQ(tile->val_abilityCounterText->text(), "2");
    tile->PlayAbilityFillEffect();
    world.StepSeconds(0.2f);
    EXPECT_GT(tile->img_AbilityFillBar->color().g, Red().g + 0.05f) << "mid-flash it is lighter";
    world.StepSeconds(0.4f);
    ExpectColor(tile->img_AbilityFillBar->color(), Red(), "back after the flash");
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// An ability held by a gem on the board locks the tile, also when the tile shows no ability (the
// charge-phase limit and none for the phase): only the lock shows, without the counter.
TEST_F(HudLook, AGemLockShowsOnATileThatShowsNoAbility) {
    struct LockedByGem : AbilityState {
        bool IsAbilityLockedByGem() const override { return true; }
    };
    BattleGameVRN::ParamSet set;
    set.UseCharacterChargePhaseLimit = true;
    BattleGameVRN::UseParamSet(&set);
    struct Restore {
        ~Restore() { BattleGameVRN::UseParamSet(nullptr); }
    } restore;
    Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    Hud* hud = Hud::Build();
    world.Step();
    player.AbilitySet.clear();
    player.AbilitySet.push_back(std::make_unique<LockedByGem>());
    player.OffensiveAbility = nullptr;
    hud->PopulateCharacterTiles({&player});
    BattleHudCharacterTileScript* tile = hud->GetCharacterTileScript(&player);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isAbilityLockedByGem);
    EXPECT_TRUE(tile->isAbilityLocked);
    EXPECT_FALSE(tile->abilityCounterRoot->activeSelf()) << "a gem's lock hides the counter";
    EXPECT_TRUE(tile->phaseIcon_Lock->activeSelf());
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// Holding a tile opens the ability tip's body at the tile: the player's name, the charge on a bar
// in the class colour, the ready block and the phase, the offense icon mirrored; a two-way player
// shows the two-way icon instead; a player without an ability closes the tip.
TEST_F(HudLook, AHeldTileOpensTheAbilityTipWithItsChargeAndPhase) {
    JourneyLines journey;
    UIToolTipController* tips = PopupLayouts::BuildToolTip();
    Hud* hud = Hud::Build();
    world.Step();
    hud->PopulateCharacterTiles({&player});
    BattleHudCharacterTileScript* tile = hud->GetCharacterTileScript(&player);
    ASSERT_NE(tile, nullptr);
    const auto body = [&]() -> BattlePlayerAbilityTooltip* {
        return tips->Screen() ? tips->Screen()->GetComponent<BattlePlayerAbilityTooltip>() : nullptr;
    };
    tile->OnHold();
    world.Step(2);
    ASSERT_TRUE(tips->IsActive());
    BattlePlayerAbilityTooltip* tip = body();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->val_CharcaterName->text(), "Vella Brant");
    EXPECT_EQ(tip->val_Charge->text(), "6 / 6");
    EXPECT_EQ(tip->fillBar->fillPercent, 1);
    EXPECT_TRUE(tip->ready_Root->activeSelf());
    ExpectColor(tip->img_FillBar->color(), Red(), "the bar in the class colour");
    EXPECT_EQ(tip->val_Phase->text(), "Offense");
    EXPECT_TRUE(tip->phaseIcon_OffDef->activeSelf());
    EXPECT_EQ(tip->phaseIcon_OffDef->transform()->localScale().x, -1) << "offense mirrors the icon";
    EXPECT_FALSE(tip->phaseIcon_TwoWay->activeSelf());
    EXPECT_NE(std::find(journey.lines.begin(), journey.lines.end(), "basketball tip - 6/6 ready"), journey.lines.end());

    AbilityState defence;
    player.DefensiveAbility = &defence;
    ability->CostFilled = 2;
    tile->OnHold();
    world.Step(2);
    tip = body();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->val_Phase->text(), "Two-way");
    EXPECT_FALSE(tip->phaseIcon_OffDef->activeSelf());
    EXPECT_TRUE(tip->phaseIcon_TwoWay->activeSelf());
    EXPECT_EQ(tip->val_Charge->text(), "2 / 6");
    EXPECT_FALSE(tip->ready_Root->activeSelf());

    player.DefensiveAbility = nullptr;
    player.OffensiveAbility = nullptr;
    auto abilities = std::move(player.AbilitySet);
    tile->OnHold();
    world.Step(2);
    EXPECT_FALSE(tips->IsActiveNotClosing()) << "nothing to explain: the tip closes";
    player.AbilitySet = std::move(abilities);
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// ---- one-on-one panels -----------------------------------------------------------------------------------

// The court's view for the panels: the focus actor, its defender and their models.
class PanelCourt : public ScenarioCourt {
public:
    PlayerState* focus = nullptr;
    PlayerState* defender = nullptr;
    std::map<const PlayerState*, CharacterModelScript*> models;
    const OrvCore::PlayerType* CinemaCurrentTeam() override { return &OrvCore::PlayerType::User(); }
    PlayerState* GetFocusedTeammate(const OrvCore::PlayerType&) override { return focus; }
    PlayerState* GetDefender(const PlayerState&) override { return defender; }
    CharacterModelScript* GetCharacterModel(const PlayerState* player) override {
        const auto found = models.find(player);
        return found == models.end() ? nullptr : found->second;
    }
};

// The court the scenario sees during one test, put back however it ends.
class InstalledCourt {
public:
    explicit InstalledCourt(ScenarioCourt* court) : before_(&ScenarioCourt::Current()) { ScenarioCourt::Install(court); }
    ~InstalledCourt() { ScenarioCourt::Install(before_); }

private:
    ScenarioCourt* before_;
};

// Shown, the panels take the director's focus actor and its defender; each panel keeps its
// character's model, and the one whose pelvis the battle camera shows further left is the left
// panel.
TEST_F(HudLook, TheOneOnOnePanelsFollowThePelvisOnScreenAndKeepTheirModels) {
    Hud* hud = Hud::Build();
    world.Step();
    Player1v1StatsController* panels = hud->playerStatsDisplay.Get();
    ASSERT_NE(panels, nullptr);
    auto* courtObject = Engine::GameObject::Create("BattleCourt");
    auto* court = courtObject->AddComponent<BattleWorldController>();
    auto* cameraObject = Engine::GameObject::Create("BattleCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    court->BattleCamera = cameraObject->AddComponent<Engine::Camera>();
    SportsPlayerState defender;
    player.OffenseStats.rating = 72;
    defender.DefenseStats.rating = 65;
    const auto model = [](const char* name, float x) {
        auto* go = Engine::GameObject::Create(name);
        auto* made = go->AddComponent<CharacterModelScript>();
        auto* pelvis = Engine::GameObject::Create("Pelvis", go->transform());
        pelvis->transform()->SetPosition({x, 1, 0});
        made->Pelvis = pelvis->transform();
        return made;
    };
    CharacterModelScript* attackerModel = model("Attacker", 3);
    CharacterModelScript* defenderModel = model("Defender", -3);
    PanelCourt view;
    view.focus = &player;
    view.defender = &defender;
    view.models = {{&player, attackerModel}, {&defender, defenderModel}};
    InstalledCourt installed(&view);

    panels->ShowStats(true, {});
    EXPECT_EQ(panels->statsScripts[1]->val_Stats->text(), "72") << "the attacker stands right";
    EXPECT_EQ(panels->statsScripts[1]->model.Get(), attackerModel);
    EXPECT_EQ(panels->statsScripts[0]->val_Stats->text(), "65");
    EXPECT_EQ(panels->statsScripts[0]->model.Get(), defenderModel);
    attackerModel->Pelvis->SetPosition({-4, 1, 0});
    panels->StartDisplayStats();
    EXPECT_EQ(panels->statsScripts[0]->val_Stats->text(), "72") << "now left of the defender";
    EXPECT_EQ(panels->statsScripts[0]->model.Get(), attackerModel);
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// ---- the end view ----------------------------------------------------------------------------------------

// The end view made from the HUD's template loads the outcome's background, shows its transition
// once that is in, tints its slashes and backdrop from the outcome's colour, hides the winner's
// logo after a defeat, and sounds each step of the sequence in order.
TEST(HudEndView, TheTemplatesEndViewTintsByTheOutcomeAndSoundsEachStep) {
    struct Case {
        const char* name;
        int user, opponent;
    };
    const Case cases[] = {{"victory", 90, 80}, {"defeat (a tie)", 80, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::World world;
        OrvCore::OrvSoundPlayer::ResetCounts();
        PostMatchUtils::resultReceived = true;
        Hud* hud = Hud::Build();
        world.Step();
        BattleHudGameEndView* view = hud->ShowGameEnd();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->img_ODLBackground && view->TransitionRoot && view->img_TransitionLogo);
        ASSERT_TRUE(view->PlayerTile.TeamLogo && view->ShowTransitionTween && view->ShowAdviceTween &&
                    view->ShowVictoryButtonsTween && view->WinLoss_Root);
        view->Populate({c.user, "", "ME", "Me", "Team_1"}, {c.opponent, "", "THEM", "Them", "Team_2"});
        const bool victory = c.user > c.opponent;
        const Color outcome = victory ? view->TextColorVictory : view->TextColorDefeat;
        EXPECT_EQ(view->background.expected, 1) << "the outcome's background is asked for";
        ExpectColor(view->img_TransitionSlash->color(), outcome, "slash");
        ExpectColor(view->img_LightSlash->color(), Toward(outcome, Color::white(), 0.75f), "light slash");
        ExpectColor(view->img_DarkSlash->color(), Toward(outcome, Color::white(), 0.25f), "dark slash");
        ExpectColor(view->img_SimpleBackground->color(), Toward(outcome, Color(0, 0, 0), 0.75f), "backdrop");
        EXPECT_EQ(view->img_TransitionLogo->transform()->parent()->gameObject()->activeSelf(), victory)
            << "the winner's logo only after a victory";
        EXPECT_TRUE(world.StepUntil([&] { return view->TransitionRoot->activeSelf(); }, 600))
            << "the transition once the background is in";
        ASSERT_TRUE(world.StepUntil([&] { return view->continueButton->gameObject()->activeSelf(); }, 900));
        const std::vector<OrvCore::OrvSoundPlayer::Clip> order = {
            view->transitionSound, view->showVictorySound, view->showScoreSound,
            victory ? view->scorePunchWinSound : view->scorePunchLoseSound};
        std::vector<std::string> heard;
        for (const std::string& clip : OrvCore::OrvSoundPlayer::heardClips()) {
            for (const auto& wanted : order) {
                if (wanted && clip == wanted->name) {
                    heard.push_back(clip);
                }
            }
        }
        std::vector<std::string> wanted;
        for (const auto& clip : order) {
            wanted.push_back(clip ? clip->name : "none");
        }
        EXPECT_EQ(heard, wanted);
        EXPECT_EQ(Heard(view->showRewardsSound), victory ? 1 : 0) << "the rewards' sound with the rewards only";
        PostMatchUtils::resultReceived = false;
        InputLock::ForceUnlock();
        Engine::Object::DestroyImmediate(hud->gameObject());
    }
}

} // namespace
