/*
 * Builds the controls of the hub's level-up panel under the flyout's own object and stores
 * references to them in the flyout. The level-up button finds its handler through a name
 * registered at static initialisation, while minus and plus go through a press handler component
 * that points back at the flyout. The messages, the particles and the price template start hidden.
 */
#include "roster/levelup/LevelUpFlyoutLayout.h"

#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/levelup/CharacterLevelUpFlyout.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

// Of these names Fill binds only OnClickLevelUp; it must stay the same string in both places.
[[maybe_unused]] const bool registered = [] {
    using Flyout = CharacterLevelUpFlyout;
    using Engine::Methods::Register;
    Register<Flyout>("OnClickXPSliderPlus", &Flyout::OnClickXPSliderPlus);
    Register<Flyout>("OnClickXPSliderMinus", &Flyout::OnClickXPSliderMinus);
    Register<Flyout>("OnClickLevelUp", &Flyout::OnClickLevelUp);
    return true;
}();

} // namespace

namespace LevelUpFlyoutLayout {

using namespace ScreenLayout;

// Meant for one call per flyout: each call adds a full set of children and points the references
// at the new ones, without removing earlier ones.
void Fill(CharacterLevelUpFlyout& flyout) {
    Engine::Transform* panel = flyout.gameObject()->transform();
    flyout.val_CurrentLevelCount.Reset(Label(Box("CurrentLevel", panel, {-300, 20}, {140, 80}), "", 44));
    Engine::GameObject* arrow = Box("Arrow", panel, {-180, 20}, {80, 80});
    Label(arrow, ">", 44);
    flyout.connectingArrow.Reset(arrow);
    flyout.val_SelectedLevelCount.Reset(Label(Box("SelectedLevel", panel, {-60, 20}, {140, 80}), "", 44));
    // Plus and minus step on the press and repeat while held (a click would step once more).
    auto hold = [&](Engine::Button* button, bool plus) {
        // One handler type serves both buttons; the plus flag gives the direction and the
        // reference says which flyout to step.
        auto* handler = button->gameObject()->AddComponent<LevelSelectPressHandler>();
        handler->flyout.Reset(&flyout);
        handler->plus = plus;
        return button;
    };
    flyout.ButtonMinus.Reset(hold(MakeButton("Minus", panel, {100, 20}, {100, 90}, "-"), false));
    flyout.ButtonPlus.Reset(hold(MakeButton("Plus", panel, {220, 20}, {100, 90}, "+"), true));
    flyout.buttonPressAudio = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    Engine::Button* levelUp =
        KeyButton("LevelUp", panel, {0, -110}, {360, 100}, "!!LEVEL_UP", &flyout, "OnClickLevelUp");
    // This reference holds the button's game object, whereas ButtonMinus and ButtonPlus hold the
    // button component.
    flyout.LevelUpButton.Reset(levelUp->gameObject());
    // The caption above, the two prices in a row below it.
    auto* art = levelUp->gameObject()->AddComponent<UIButtonArt>();
    art->parentButton.Reset(levelUp);
    // Looked up before the price label is added under the same button, so the search finds the
    // caption.
    art->val_ButtonName.Reset(levelUp->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
    Engine::GameObject* prices = Box("Prices", levelUp->transform(), {0, -32}, {340, 34});
    auto* row = prices->AddComponent<Engine::HorizontalLayoutGroup>();
    // The row sets positions only; the price sections keep their own size.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    // Two sections of 160 with this gap fill the row exactly: 160 + 20 + 160 = 340. A wider
    // section or gap would need a wider row.
    row->SetSpacing(20);
    art->MultiPriceLayoutGroup.Reset(prices);
    Engine::GameObject* price = Box("Price", levelUp->transform(), {0, -32}, {160, 34});
    auto* section = price->AddComponent<UIButtonMultiCurrencySection>();
    section->currencyIcon.Reset(ArtImage("Icon", price->transform(), {-60, 0}, {30, 30}));
    section->currencyText.Reset(KeyLabel(Box("Amount", price->transform(), {20, 0}, {120, 34}), "", 24));
    // The price section is a model for copies. It lies at the row's own position but outside the
    // row, so it stays inactive to keep from drawing over the real prices.
    price->SetActive(false);
    art->MultiPriceSection_Template.Reset(price);
    flyout.LevelUpButtonArt.Reset(art);
    Engine::GameObject* particles = Box("LevelUpParticles", levelUp->transform(), {0, 0}, {380, 120});
    particles->SetActive(false);
    flyout.LevelUpButtonParticles.Reset(particles);
    // The two messages take the position of the level-up button, so only one of the three can show
    // there without overlapping.
    Engine::GameObject* cant = Box("CantLevel", panel, {0, -110}, {700, 80});
    flyout.cantLevelText.Reset(Label(cant, "", 34));
    cant->SetActive(false);
    flyout.cantLevelMessage.Reset(cant);
    Engine::GameObject* max = Box("LevelMax", panel, {0, -110}, {700, 80});
    Label(max, "MAX", 40);
    max->SetActive(false);
    flyout.levelMaxObj.Reset(max);
}

} // namespace LevelUpFlyoutLayout
