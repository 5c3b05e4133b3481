// The switch-team shutters' template, built in code: both teams' colours, logos and portraits on
// the closed shutters, the matchup's captions and stats (plain and highlighted), and, outside the
// shutters so they fly while the shutters open, the stat holders and the anchors of their flight
// to the action bar. The bursts there and the portrait template sit under the HUD's templates.
#include <string>

#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "modes/basketball/hud/HudEffectTemplates.h"
#include "modes/basketball/hud/PhaseShutters.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ColorizeImageAdjuster.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using ScreenLayout::Box;
using ScreenLayout::Paint;

// Gives null when the object carries a plain transform; the callers here pass objects made by Box
// or Number and hand the result straight to a tween as its target.
Engine::RectTransform* Rect(GameObject* go) {
    return dynamic_cast<Engine::RectTransform*>(go->transform());
}

// The text sits in the middle of a 400 by 140 box around center. Wrapping is off so that a wide
// value runs past the box on one line instead of breaking, and the label takes no touches.
Engine::TextLabel* Number(const std::string& name, Transform* parent, Vector2 center, float fontSize) {
    auto* label = Box(name, parent, center, {400, 140})->AddComponent<RGlyph::OrvRichGlyphLabel>();
    label->SetFontSize(fontSize);
    label->alignment = Engine::TextAlignmentOptions::Center;
    label->enableWordWrapping = false;
    label->raycastTarget = false;
    return label;
}

// A tween group whose tweens are added to the returned (inactive) holder; Done wakes it.
GameObject* Group(const std::string& name, Transform* tweens) {
    GameObject* holder = GameObject::Create(name, tweens);
    // Switched off before the controller is added, because the tweens follow one by one; awake in
    // between, the controller would run with an incomplete group.
    holder->SetActive(false);
    holder->AddComponent<UITweenController>()->DisableInput = false;
    return holder;
}

// Call it once the last tween is on the holder. The returned controller is what the shutters keep
// and play.
UITweenController* Done(GameObject* holder) {
    holder->SetActive(true);
    return holder->GetComponent<UITweenController>();
}

// The fade works through a canvas group, so whatever sits under part fades with it. Equal from and
// to turn the tween into a setter: 0 to 0 over 0.01 s simply forces the part invisible.
void AddAlpha(GameObject* holder, GameObject* part, float from, float to, float duration, float delay = 0) {
    part->GetOrAddComponent<Engine::CanvasGroup>();
    auto* fade = holder->AddComponent<TweenAlpha>();
    fade->target.Reset(Rect(part));
    fade->from = from;
    fade->to = to;
    fade->duration = duration;
    fade->delay = delay;
}

// One side of the closed shutters: its colour, its logo and the parent of its portraits.
GameObject* Side(const std::string& name, Transform* closed, float x, PhaseShutters& shutters, bool user) {
    // With x at -270 and 270 and a width of 520, the two sides cover -530 to -10 and 10 to 530,
    // which leaves a gap of 20 in the middle.
    GameObject* side = Box(name, closed, {x, 0}, {520, 1500});
    auto* colorize = side->AddComponent<ColorizeImageAdjuster>();
    ColorizeImageData band;
    // White is just the starting colour: the team's colour arrives later through the adjuster,
    // which needs the band in its list.
    band.img = Paint(Box("TeamColour", side->transform(), {0, 620}, {520, 24}), Color::white());
    colorize->ColorizeImageData.push_back(band);
    (user ? shutters.colorizePlayerTeam : shutters.colorizeOpponentTeam) = colorize;
    // Logos are appended in call order, so the order of the two Side calls in Build decides which
    // index belongs to which team.
    shutters.img_TeamLogos.emplace_back(
        ScreenLayout::ArtImage("TeamLogo", side->transform(), {0, 500}, {200, 200}));
    GameObject* portraits = Box("Portraits", side->transform(), {0, -260}, {420, 420});
    (user ? shutters.playerCharactersRoot : shutters.opponentCharactersRoot) = portraits->transform();
    return portraits;
}

// The flying copy's holder (under a parent that is moved onto the stat) and its start anchor.
void FlyHolder(const std::string& name, Transform* root, Engine::Ref<Transform>& holder,
               Engine::Ref<Transform>& from) {
    GameObject* parent = Box(name, root, {0, 0}, {10, 10});
    // The flight moves the holder and not its parent, so bringing the holder back to its parent's
    // origin undoes a flight.
    holder = Box("Holder", parent->transform(), {0, 0}, {400, 140})->transform();
    // The anchor is a child of root rather than of the moved parent, so placing the parent does
    // not drag the start point along.
    from = Box(name + "From", root, {0, 0}, {10, 10})->transform();
}

// The stat's flight from its anchor to the bar, fading as it lands.
UITweenController* Transition(const std::string& name, Transform* tweens, Transform* holder, Transform* from,
                              Transform* to) {
    GameObject* group = Group(name, tweens);
    auto* flight = group->AddComponent<TweenTransform>();
    flight->target.Reset(dynamic_cast<Engine::RectTransform*>(holder));
    flight->from = from;
    flight->to = to;
    flight->duration = 0.5f;
    flight->affectsScale = false;
    // The fade starts at 0.45 s and lasts 0.15 s: the copy is opaque for most of the 0.5 s flight
    // and gone at 0.6 s, shortly after landing. It ends invisible and away from its parent, which
    // ResetTween has to undo before the next flight.
    AddAlpha(group, holder->gameObject(), 1, 0, 0.15f, 0.45f);
    return Done(group);
}

} // namespace

// Builds in dependency order: first the objects, then the tweens that take them as targets, and
// last the resting state. The shutters hang under root, the portrait and burst templates under
// templates and the tween groups under tweens.
PhaseShutters* PhaseShutters::Build(Transform* root, Transform* templates, Transform* tweens) {
    GameObject* go = ScreenLayout::Fill("PhaseShutters", root);
    auto* shutters = go->AddComponent<PhaseShutters>();
    GameObject* closed = ScreenLayout::Fill("Closed", go->transform());
    Paint(closed, Color(0.06f, 0.07f, 0.1f))->raycastTarget = false;
    Transform* c = closed->transform();

    // The player's side goes first so that its logo lands at index 0 of img_TeamLogos and the
    // opponent's at index 1.
    GameObject* playerPortraits = Side("PlayerSide", c, -270, *shutters, true);
    GameObject* opponentPortraits = Side("OpponentSide", c, 270, *shutters, false);
    for (const bool user : {true, false}) {
        Engine::Image* portrait = ScreenLayout::ArtImage(user ? "PlayerPortrait" : "OpponentPortrait",
                                                         templates, {0, 0}, {400, 400});
        (user ? shutters->playerCharactersPrefab : shutters->opponentCharactersPrefab) =
            portrait->gameObject();
    }

    shutters->val_PlayerPhase = Number("PlayerPhase", c, {-270, 200}, 48);
    shutters->val_OpponentPhase = Number("OpponentPhase", c, {270, 200}, 48);
    // Both stats and their highlights share this parent, so one scale tween grows them together
    // around the middle.
    GameObject* stats = Box("Stats", c, {0, 60}, {1080, 160});
    shutters->val_PlayerStat = Number("PlayerStat", stats->transform(), {-270, 0}, 120);
    // The highlight lies exactly over the plain number and is a tenth larger, 132 against 120.
    shutters->val_PlayerStat_Effect = Number("PlayerStatEffect", stats->transform(), {-270, 0}, 132);
    shutters->val_OpponentStat = Number("OpponentStat", stats->transform(), {270, 0}, 120);
    shutters->val_OpponentStat_Effect = Number("OpponentStatEffect", stats->transform(), {270, 0}, 132);
    shutters->val_PlayerStat_Effect->SetColor(Color(1.0f, 0.85f, 0.3f));
    shutters->val_OpponentStat_Effect->SetColor(Color(1.0f, 0.85f, 0.3f));
    GameObject* versus = Box("Versus", c, {0, 60}, {200, 120});
    Paint(versus, Color(0.9f, 0.9f, 0.95f));
    // The two marks fill the same box, so they overlap if both are active; as children of versus,
    // either one follows its fade.
    shutters->vsOffense = Box("VsOffense", versus->transform(), {0, 0}, {200, 120});
    shutters->vsDefense = Box("VsDefense", versus->transform(), {0, 0}, {200, 120});

    FlyHolder("PlayerStatFly", go->transform(), shutters->statFlyHolderPlayer, shutters->statFlyFromPlayer);
    FlyHolder("OpponentStatFly", go->transform(), shutters->statFlyHolderOpponent,
              shutters->statFlyFromOpponent);
    shutters->statFlyTo = Box("StatFlyTo", go->transform(), {0, 0}, {10, 10})->transform();

    // Nothing slides here: closing is a fade in of the closed panel over 0.3 s, and reopening is
    // its fade out.
    shutters->CloseShuttersTween =
        ScreenLayout::Fade(closed, tweens, "CloseShuttersTween", true, 0.3f, false);
    shutters->ReOpenShuttersTween =
        ScreenLayout::Fade(closed, tweens, "ReOpenShuttersTween", false, 0.3f, false);
    // Each sequence starts from the plain look: the highlights and the versus mark faded out.
    GameObject* reset = Group("ResetTween", tweens);
    // Without this a sequence would open with the highlights still lit from the one before.
    for (Engine::TextLabel* highlight :
         {shutters->val_PlayerStat_Effect.Get(), shutters->val_OpponentStat_Effect.Get()}) {
        AddAlpha(reset, highlight->gameObject(), 0, 0, 0.01f);
    }
    AddAlpha(reset, versus, 0, 0, 0.01f);
    // and the stat holders back on their parents, shown, after the last flight took them away.
    for (Transform* holder : {shutters->statFlyHolderPlayer.Get(), shutters->statFlyHolderOpponent.Get()}) {
        AddAlpha(reset, holder->gameObject(), 1, 1, 0.01f);
        // No from or to is set, so the return to the parent's origin rests on the default values
        // of TweenPosition.
        auto* home = reset->AddComponent<TweenPosition>();
        home->target.Reset(dynamic_cast<Engine::RectTransform*>(holder));
        home->duration = 0.01f;
    }
    shutters->ResetTween = Done(reset);
    GameObject* matchup = Group("ShowMatchupUpTween", tweens);
    for (GameObject* portraits : {playerPortraits, opponentPortraits}) {
        auto* grow = matchup->AddComponent<TweenScale>();
        // The tween targets the portraits' box, so the portraits grow from 60 % to full size while
        // the team's band and logo keep theirs.
        grow->target.Reset(Rect(portraits));
        grow->from = {0.6f, 0.6f, 1};
        grow->to = Engine::Vector3::one();
        grow->duration = 0.2f;
    }
    shutters->ShowMatchupUpTween = Done(matchup);
    shutters->ShowVsTween = ScreenLayout::Fade(versus, tweens, "ShowVsTween", true, 0.2f, false);
    shutters->ShowStatsTween = ScreenLayout::Scale(stats, tweens, "ShowStatsTween", 0.5f, 1, 0.25f);
    // As built, this tween belongs to the player's highlight and the next one to the opponent's;
    // no stats are compared here.
    shutters->ShowBetterStatTween = ScreenLayout::Fade(shutters->val_PlayerStat_Effect->gameObject(), tweens,
                                                       "ShowBetterStatTween", true, 0.2f, false);
    shutters->ShowWorseStatTween = ScreenLayout::Fade(shutters->val_OpponentStat_Effect->gameObject(), tweens,
                                                      "ShowWorseStatTween", true, 0.2f, false);
    // The transitions take the holders and anchors by pointer, so the FlyHolder calls and
    // statFlyTo have to come first.
    shutters->ShowStatTransitionPlayerTween =
        Transition("ShowStatTransitionPlayerTween", tweens, shutters->statFlyHolderPlayer.Get(),
                   shutters->statFlyFromPlayer.Get(), shutters->statFlyTo.Get());
    shutters->ShowStatTransitionOpponentTween =
        Transition("ShowStatTransitionOpponentTween", tweens, shutters->statFlyHolderOpponent.Get(),
                   shutters->statFlyFromOpponent.Get(), shutters->statFlyTo.Get());
    shutters->ActionBarVFXPositive = HudEffectTemplates::Burst("ActionBarVFXPositive", templates, {300, 120});
    shutters->ActionBarVFXNegative = HudEffectTemplates::Burst("ActionBarVFXNegative", templates, {300, 120});
    shutters->switchTeamsSound = Engine::AudioClip::Named("SFX_Basketball_SwitchTeams");

    // Open: faded out (and so not drawn), ready to fade in over the board.
    auto* shutterGroup = closed->GetOrAddComponent<Engine::CanvasGroup>();
    shutterGroup->SetAlpha(0);
    // Alpha and touch blocking are separate settings of the group, so the invisible panel also has
    // to be told not to swallow touches meant for the board.
    shutterGroup->SetBlocksRaycasts(false);
    return shutters;
}
