// How the match HUD's parts hear the match and the court: the character tiles follow their
// abilities' charge, flights aim where another camera shows their target, the timeline director
// places and shows the points banner, the opponent's panel explains its ability on a tap, and the
// ability presentation is never left up after a play.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/abilities/AbilityState.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "content/fx/FXComponents.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/PhaseShutters.h"
#include "modes/basketball/hud/VRNAbilityButtons.h"
#include "ShuttersOn.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "ui/input/OrvButton.h"
#include "ui/popups/SimplePopupController.h"

namespace {

using Hud = BattleHudControllerVRN;

// Registers the one English text these tests read, for as long as the object lives. The settings
// asset names the sheet General and the language EN, and the sheet is registered as EN_General to
// match. A test creates it before building its HUD so the labels find their text.
class Texts {
public:
    Texts() {
        // Whatever language data was loaded before is put away first; otherwise a table already in
        // memory could be used instead of the assets registered below.
        Reset();
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        // The placeholders are escaped because the sheet is XML: once parsed the text reads
        // Charging <filled>/<total>, and the panel puts its numbers in, as in Charging 5/6.
        Engine::TextAssets::Register("Languages/EN_General",
                                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>"
                                     "<entry name=\"!!BATTLE_ABILITY_CHARGING\">Charging &lt;filled&gt;/&lt;total&gt;</entry>"
                                     "</sheet>\n");
    }
    ~Texts() { Reset(); }
    static void Reset() {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
    }
};

// The RectTransform is added before the object is handed out, so components added by the caller
// sit on an object that already has its UI rectangle.
Engine::GameObject* UiObject(const std::string& name, Engine::Transform* parent = nullptr) {
    auto* go = Engine::GameObject::Create(name, parent);
    go->AddComponent<Engine::RectTransform>();
    return go;
}

TEST(HudWiring, ATileFollowsTheChargeOfThePlayerItShowsAndOfNoOther) {
    Engine::Testing::World world;
    Texts texts;
    Hud* hud = Hud::Build();
    world.Step();
    SportsPlayerState first;
    SportsPlayerState second;
    for (SportsPlayerState* player : {&first, &second}) {
        player->AbilitySet.push_back(std::make_unique<AbilityState>());
        player->AbilitySet.back()->MaxFillAmount = 6;
    }
    AbilityState& firstAbility = *first.AbilitySet.back();
    hud->PopulateCharacterTiles({&first});
    BattleHudCharacterTileScript* tile = hud->GetCharacterTileScript(&first);
    ASSERT_NE(tile, nullptr);
    // Shown twice, the player is still heard once.
    tile->Populate(&first);
    EXPECT_EQ(firstAbility.CostFilledEvent.Count(), 1u);
    firstAbility.SetAbilityMeter(3, true);
    // 3 of 6 is a fill of 0.5. The counter shows the charge still wanted, 6 - 3, which is also 3.
    // No refresh is called by hand, so both values come from the event.
    EXPECT_NEAR(tile->fillShown, 0.5f, 1e-5) << "the charge event alone updates the tile";
    EXPECT_EQ(tile->val_abilityCounterText->text(), "3");
    tile->Populate(&second);
    EXPECT_EQ(firstAbility.CostFilledEvent.Count(), 0u) << "the previous player is no longer heard";
    // The first player's meter is filled completely, so a leftover subscription would show as a
    // fill of 1. The tile stays at 0, which is the second player's charge.
    firstAbility.SetAbilityMeter(6, true);
    EXPECT_NEAR(tile->fillShown, 0.0f, 1e-5);
    second.AbilitySet.back()->SetAbilityMeter(6, true);
    EXPECT_EQ(tile->fillShown, 1);
}

TEST(HudWiring, ALongPressOnAnAbilityButtonExplainsItWithoutUsingItAndADisabledButtonIgnoresIt) {
    Engine::Testing::World world;
    Texts texts;
    Hud* hud = Hud::Build();
    world.Step();
    auto* popups = Engine::GameObject::Create("Popups")->AddComponent<OrvCore::SimplePopupController>();
    // A match waiting for the player's move; its own turn logic stays out of the way.
    auto* match = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    match->SetEnabled(false);
    // The state is set by hand because the disabled match does not advance to it by itself, and
    // the press below is meant to fall in the player's turn.
    match->gameState = BattleGameVRN::GameState::PlayerTurn;
    AbilityState ability;
    ability.Item = std::make_shared<AbilityItem>();
    ASSERT_TRUE(hud->abilityTilesController);
    hud->abilityTilesController->Init({&ability});
    ASSERT_EQ(hud->abilityTilesController->GetAbilityTiles().size(), 1u);
    VRNButtonAnimPlayer* tile = hud->abilityTilesController->GetAbilityTiles().front().Get();
    auto* press = tile->GetComponent<OrvButton>();
    ASSERT_NE(press, nullptr) << "the ability button tells a long press from a tap";
    world.Step();
    // A popup may already be on screen or still be waiting in the queue, depending on the frame.
    // Either one means that the explanation was asked for.
    const auto asked = [popups] {
        return popups->currentPopupData() || !popups->Waiting(OrvCore::PopupPriority::Normal).empty();
    };

    // The input module hands the press to the tile, which is also the press's click target.
    auto pointer = std::make_shared<Engine::PointerEventData>();
    pointer->SetPointerPress(tile->gameObject());
    press->OnPointerDown(*pointer);
    // The hold is bracketed by 0.4 s and 0.4 + 0.15 = 0.55 s, on either side of the 0.5 s limit.
    // The press is never released in this test.
    world.StepSeconds(0.4f);
    EXPECT_FALSE(asked()) << "0.4 s is not yet a hold";
    world.StepSeconds(0.15f);
    EXPECT_TRUE(asked()) << "held 0.5 s: the ability's explanation";
    EXPECT_EQ(pointer->pointerPress(), nullptr) << "the hold took the press, so the release is no tap";

    // A disabled tile no longer times presses.
    tile->Disable(false);
    EXPECT_FALSE(press->enabled());
}

TEST(HudWiring, AFlightAimsWhereTheTargetsCameraShowsItInTheFlightsCamera) {
    Engine::Testing::World world;
    // Each camera draws a single layer, given by one bit in its culling mask. An object's layer
    // therefore decides which camera shows it, and that is how the flight tells the target's
    // camera from its own.
    const auto camera = [](const std::string& name, Engine::Vector3 at, float size, int layer) {
        auto* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* cam = go->AddComponent<Engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = size;
        cam->cullingMask = 1 << layer;
        return cam;
    };
    // The court view is centred on x 0 with a half height of 5, the overlay on x 10 with a half
    // height of 10. Different centres and sizes make a point copied over unchanged land in the
    // wrong place.
    camera("Court", {0, 0, -10}, 5, 8);
    camera("Overlay", {10, 0, -10}, 10, 9);
    auto* vfx = UiObject("Vfx")->AddComponent<BattleHudVFXController>();
    auto* fly = UiObject("Fly");
    fly->layer = 9;
    fly->SetActive(false);
    vfx->FlyFxPrefab = fly;
    // Without a start delay, the 0.6 s stepped further down covers the whole flight.
    vfx->FlyStartDelay = 0;
    auto* target = Engine::GameObject::Create("Hoop");
    target->layer = 8;
    target->transform()->SetPosition({1, 1, 0});
    // Twice the view size on the flight's camera, centred 10 to the right: (12, 2).
    const Engine::Vector3 carried = vfx->CarryToFlyCamera({1, 1, 0}, target->transform(), fly);
    EXPECT_NEAR(carried.x, 12, 1e-3);
    EXPECT_NEAR(carried.y, 2, 1e-3);
    EXPECT_NEAR(carried.z, 0, 1e-3);
    fly->layer = 8;
    const Engine::Vector3 same = vfx->CarryToFlyCamera({1, 1, 0}, target->transform(), fly);
    EXPECT_NEAR(same.x, 1, 1e-5) << "one camera for both: the point stays";
    // The layer is put back to the overlay's, because the flight below is made from this template
    // and needs its target point carried across again.
    fly->layer = 9;
    // The flight flies on the effects' canvas, which the overlay camera draws.
    auto* canvasObject = Engine::GameObject::Create("ParticleCanvas");
    canvasObject->layer = 9;
    auto* canvas = canvasObject->AddComponent<ParticleCanvasController>();
    Engine::Vector3 landed{};
    ASSERT_TRUE(vfx->GenericFlyFX(nullptr, {0, 0, 0}, target->transform(), GemType::None,
                                  [&](const OnFlyFXDoneCallbackData&) {}, nullptr));
    world.StepSeconds(0.6f);
    EXPECT_TRUE(vfx->isFlyDone());
    // The flight's copy hangs under the particle canvas and not under the controller that started
    // it. It is still there right after landing, so its last position can be read.
    EXPECT_EQ(vfx->transform()->childCount(), 0);
    ASSERT_EQ(canvas->transform()->childCount(), 1);
    landed = canvas->transform()->GetChild(0)->position();
    EXPECT_NEAR(landed.x, 12, 1e-3) << "the flight lands on the carried point";
}

TEST(HudWiring, TheDirectorPlacesTheBannerByItsPackageAndItsMarkerShowsIt) {
    Engine::Testing::World world;
    Texts texts;
    Hud::Build();
    world.Step();
    ASSERT_TRUE(BattleBannerControllerVRN::HasInstance());
    BattleBannerControllerVRN* banners = BattleBannerControllerVRN::Instance();
    auto* package = Engine::GameObject::Create("Shot3");
    // The placement travels on the package as a component. The direction here is the opposite of
    // the default, so the plain package after it shows that the old values are really cleared and
    // not merely left alone.
    auto* placement = package->AddComponent<FX_AbilityBannerController>();
    placement->bannerDirection = BannerDirection::FromRightToLeft;
    placement->bannerPosition = {120, 40, 0};
    placement->bannerAngle = 12;
    CinemaTLController::SetAbilityBanner(package);
    EXPECT_EQ(banners->currentBannerDir, BattleBannerControllerVRN::BannerDirection::FromRightToLeft);
    EXPECT_EQ(banners->currentBannerPos.x, 120);
    EXPECT_EQ(banners->currentBannerAngle, 12);
    CinemaTLController::SetAbilityBanner(Engine::GameObject::Create("Plain"));
    EXPECT_EQ(banners->currentBannerDir, BattleBannerControllerVRN::BannerDirection::FromLeftToRight)
        << "a package without placement: from the left, at the centre, unturned";
    EXPECT_EQ(banners->currentBannerPos.x, 0);
    EXPECT_EQ(banners->currentBannerAngle, 0);
    // A null package takes the same path as one without a placement component: the banner falls
    // back to the default direction.
    CinemaTLController::SetAbilityBanner(nullptr);
    EXPECT_EQ(banners->currentBannerDir, BattleBannerControllerVRN::BannerDirection::FromLeftToRight);

    auto* director = Engine::GameObject::Create("Director")->AddComponent<CinemaTLController>();
    // The director's own marker handlers come with its first result play, found or not.
    director->PlayResultTL("NoPackage", true, false, 0, false, nullptr);
    TimelineMarker marker;
    marker.kind = TimelineMarkerKinds::VFX;
    // The Off marker goes first, while the banner is still hidden, so the On marker after it is
    // the only thing that can have shown it.
    marker.status = int(TLMarkerStatus::Off);
    marker.extra["type"] = "VFXBanner";
    director->OnTimelineMarkerReceived(marker);
    EXPECT_FALSE(banners->Banner2PointerObj->gameObject()->activeInHierarchy()) << "an Off marker shows nothing";
    marker.status = int(TLMarkerStatus::On);
    director->OnTimelineMarkerReceived(marker);
    EXPECT_TRUE(banners->Banner2PointerObj->gameObject()->activeInHierarchy())
        << "no ability in use: the 2-point banner";
}

TEST(HudWiring, ATapOnTheOpponentsPanelExplainsItsAbilityAndItsCharge) {
    Engine::Testing::World world;
    Texts texts;
    auto* panel = UiObject("Opponent")->AddComponent<OpponentAbilityDisplay>();
    EXPECT_EQ(panel->ToolTipText(), "") << "nothing shown, nothing to explain";
    SportsPlayerState player;
    AbilityState ability;
    ability.MaxFillAmount = 6;
    ability.CostFilled = 4.2f;
    panel->player = &player;
    panel->ability = &ability;
    const std::string text = panel->ToolTipText();
    // A find from the end limited to position 0 is a test for a prefix: it gives 0 only when the
    // text starts with the bold heading.
    EXPECT_EQ(text.rfind("<size=120%><b>", 0), 0u) << text;
    // The charge is the last line of the tip. Adding 4, the length of <br>, skips the last line
    // break, and the 4.2 filled is rounded up to 5 of 6.
    EXPECT_EQ(text.substr(text.rfind("<br>") + 4), "Charging 5/6") << "filled rounded up over the meter";
    panel->OnClick();
}

TEST(HudWiring, AnAbilityTextStillComingInIsCutShortAndAPlayOfNoCharacterNeverStaysUp) {
    Engine::Testing::World world;
    Texts texts;
    Hud* hud = Hud::Build();
    world.Step();
    ASSERT_TRUE(hud->playerAbilityPresentation);
    PlayerAbilityPresentation* presentation = hud->playerAbilityPresentation.Get();
    presentation->ShowAbilityTween({});
    // The waiting flag is set by hand to imitate a play that ends before the text has come in. In
    // that state the presentation is closed even though the argument says a character made the
    // play.
    hud->waitingOnAbilityText = true;
    hud->EndAbilityText(true);
    EXPECT_FALSE(hud->waitingOnAbilityText);
    EXPECT_FALSE(presentation->isShowing);
    presentation->ShowAbilityTween({});
    hud->EndAbilityText(true);
    EXPECT_TRUE(presentation->isShowing) << "a character's text that has come in stays for its play";
    // With false, the play had no character, so the presentation is closed although its text is no
    // longer waited on.
    hud->EndAbilityText(false);
    EXPECT_FALSE(presentation->isShowing);
    // With the shutters on, a change of possession runs them, one sequence at a time.
    const ShuttersOn shuttersOn;
    bool handedBack = false;
    EXPECT_TRUE(hud->PresentSwitchTeams([&] { handedBack = true; }));
    world.StepSeconds(0.5f);
    EXPECT_TRUE(hud->IsSwitchingTeams());
    // The first sequence is still running at 0.5 s, so the second request is refused with false. A
    // caller must look at the result and not count on its callback.
    EXPECT_FALSE(hud->PresentSwitchTeams([] {}));
    // The step limit keeps a sequence that does not end from hanging the test; running out of
    // steps fails the expectation instead.
    EXPECT_TRUE(world.StepUntil([&] { return !hud->IsSwitchingTeams(); }, 300));
    EXPECT_TRUE(handedBack);
}

} // namespace
