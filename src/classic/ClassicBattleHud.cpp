/*
 * Builds and refreshes the on-screen display of a classic match: two fighter panels, ability
 * buttons, the turn line and a grid of coloured squares that mirrors the board. Build lays out the
 * fixed widgets once; afterwards LateUpdate reads the battle game, the driver and the board each
 * frame and writes what it finds into those widgets. State is polled, so a health change, for
 * instance, is noticed by comparing with the value seen a frame earlier. Control flows back to the
 * match in two places: an ability button asks the game to use its ability, and the open info panel
 * makes the game hold its next move. Texts and square colours are cached, so an unchanged value is
 * not formatted or painted again.
 */
#include "classic/ClassicBattleHud.h"

#include <algorithm>
#include <optional>
#include <string>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "crew/hud/BattleHudCharacterInfoController.h"
#include "characters/hud/BattleHudWidgets.h"
#include "characters/visuals/BattleInputNotification.h"
#include "characters/CharacterItem.h"
#include "classic/ClassicBattleGame.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/AbilityHelp.h"
#include "classic/board/grid/PZGameBoard.h"
#include "collapse/board/presentation/BoardPresentation.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {
// Side of the square area the gems are drawn in; the distance between squares is derived from it,
// so it holds for a grid of any size.
constexpr float kBoardSize = 880;
// Width of a full health bar. The dark back keeps this width, while LateUpdate scales the green
// fill down from it.
constexpr float kBarWidth = 600;

// Builds one fighter's panel, centred at height y, and returns references to the parts that change
// later. The box itself is not among them; callers reach it as the parent of the name text, so
// that text must stay a direct child of the box.
ClassicBattleHud::FighterPanel MakePanel(Engine::Transform* root, const std::string& name, float y) {
    ClassicBattleHud::FighterPanel panel;
    Engine::GameObject* box = ScreenLayout::Box(name, root, {0, y}, {1000, 260});
    ScreenLayout::Paint(box, {0.1f, 0.12f, 0.18f, 0.9f})->raycastTarget = false;
    panel.name = ScreenLayout::BlankText("Name", box->transform(), {0, 80}, {900, 70}, 48);
    Engine::GameObject* bar = ScreenLayout::Box("HPBar", box->transform(), {0, 10}, {kBarWidth, 40});
    ScreenLayout::Paint(bar, {0.25f, 0.05f, 0.05f, 1})->raycastTarget = false;
    // The fill is a child of the bar with the same size and centre, so at full health it covers
    // the dark back completely.
    Engine::GameObject* fill = ScreenLayout::Box("HPFill", bar->transform(), {0, 0}, {kBarWidth, 40});
    ScreenLayout::Paint(fill, {0.2f, 0.8f, 0.3f, 1})->raycastTarget = false;
    panel.hpFill = fill->GetComponent<Engine::RectTransform>();
    panel.hp = ScreenLayout::BlankText("HP", box->transform(), {0, 10}, {kBarWidth, 40}, 32);
    panel.meters = ScreenLayout::BlankText("Meters", box->transform(), {0, -70}, {900, 60}, 36);
    return panel;
}

// The fly-out fills the fighter's panel, which it covers while the fighter's ability plays; it
// takes no taps, so the opponent's panel still opens its info.
CharacterActionFlyout* MakeFlyout(Engine::Transform* box) {
    Engine::GameObject* main = ScreenLayout::Fill("ActionFlyout", box);
    // Starts hidden; ShowActionFlyout switches this root on before the first show.
    main->SetActive(false);
    // The component goes on the panel's box rather than on the hidden root, so switching the root
    // off does not switch off the component that has to bring it back.
    auto* flyout = box->gameObject()->AddComponent<CharacterActionFlyout>();
    flyout->MainRoot.Reset(main);
    Engine::Image* back = ScreenLayout::Paint(main, Engine::Color(1, 1, 1));
    back->raycastTarget = false;
    flyout->colorObjects_2.emplace_back(back);
    Engine::GameObject* strip = ScreenLayout::Box("PortraitStrip", main->transform(), {-380, 0}, {240, 260});
    Engine::Image* stripImage = ScreenLayout::Paint(strip, Engine::Color(1, 1, 1));
    stripImage->raycastTarget = false;
    flyout->colorObjects_1.emplace_back(stripImage);
    Engine::Image* portrait = ScreenLayout::ArtImage("Portrait", strip->transform(), {0, 0}, {220, 220});
    portrait->raycastTarget = false;
    flyout->img_Portrait.Reset(portrait);
    flyout->FXOriginPoint.Reset(portrait->transform());
    RGlyph::OrvRichGlyphLabel* name =
        ScreenLayout::KeyLabel(ScreenLayout::Box("PlayerName", main->transform(), {120, 0}, {700, 100}), "", 60);
    ScreenLayout::ShrinkToFit(name, 32);
    flyout->val_PlayerName.Reset(name);
    flyout->ShowTween.Reset(ScreenLayout::Fade(main, box, "FlyoutShow", true, 0.2f, false));
    flyout->HideTween.Reset(ScreenLayout::Fade(main, box, "FlyoutHide", false, 0.2f, true));
    return flyout;
}
} // namespace

// Tells whether the stored text was made from these same inputs. The number of places separates
// the overloads, so a one-value text is never taken for a two-value text whose second value is 0.
// The pattern is compared too, so a changed localisation string causes a new text. A null name is
// not compared.
bool ClassicBattleHud::FormattedText::Same(const std::string& pattern, int places, const std::string* name, int a,
                                           int b) const {
    return places_ == places && a_ == a && b_ == b && pattern_ == pattern && (!name || name_ == *name);
}

// Remembers the inputs of the text just made. The pattern is moved in, so the overloads of For
// must format with it before they call this.
void ClassicBattleHud::FormattedText::Keep(std::string pattern, int places, const std::string* name, int a, int b) {
    pattern_ = std::move(pattern);
    name_ = name ? *name : std::string();
    places_ = places;
    a_ = a;
    b_ = b;
}

// Returns the text for the pattern and value, formatting only when one of them changed. The result
// refers to the stored text, which the next call on the same object may overwrite, so it should be
// used or copied at once.
const std::string& ClassicBattleHud::FormattedText::For(std::string pattern, int a) {
    if (!Same(pattern, 1, nullptr, a, 0)) {
        text_ = Engine::Format(pattern, a);
        Keep(std::move(pattern), 1, nullptr, a, 0);
    }
    return text_;
}

// With 80 and 100 twice in a row the second call returns the stored text; 75 and 100 after that
// formats again.
const std::string& ClassicBattleHud::FormattedText::For(std::string pattern, int a, int b) {
    if (!Same(pattern, 2, nullptr, a, b)) {
        text_ = Engine::Format(pattern, a, b);
        Keep(std::move(pattern), 2, nullptr, a, b);
    }
    return text_;
}

const std::string& ClassicBattleHud::FormattedText::For(std::string pattern, const std::string& name, int a, int b) {
    if (!Same(pattern, 3, &name, a, b)) {
        text_ = Engine::Format(pattern, name, a, b);
        Keep(std::move(pattern), 3, &name, a, b);
    }
    return text_;
}

// Creates the whole display and returns its component. Order matters here, because children made
// later lie over earlier ones: the background comes first, and the input notice, made last, lies
// over the board.
ClassicBattleHud* ClassicBattleHud::Build() {
    Engine::GameObject* root = ScreenLayout::ScreenRoot("ClassicBattleHud", 10);
    // The HUD shows the board and lets every tap through to the board's cells.
    ScreenLayout::Paint(ScreenLayout::Fill("Background", root->transform()), {0.05f, 0.06f, 0.1f, 1})->raycastTarget = false;
    ClassicBattleHud* hud = root->AddComponent<ClassicBattleHud>();
    hud->panels[1] = MakePanel(root->transform(), "OpponentPanel", 780);
    hud->panels[0] = MakePanel(root->transform(), "UserPanel", -780);
    for (int s = 0; s < 2; ++s) {
        // Made after the panel's texts, so that the shown fly-out covers them.
        hud->actionFlyouts[s].Reset(MakeFlyout(hud->panels[s].name->transform()->parent()));
    }
    // The opponent's panel opens its fighter's info; the person's stays out of the way of taps
    // meant for the board's bottom rows, which the board's camera shows over that part.
    Engine::GameObject* opponentBox = hud->panels[1].name->transform()->parent()->gameObject();
    // MakePanel turned tap handling off for every panel; without this line the button added next
    // would get no taps.
    opponentBox->GetComponent<Engine::Image>()->raycastTarget = true;
    // The listener holds a checked reference instead of a plain pointer, so a tap that arrives
    // after the HUD is gone does nothing.
    opponentBox->AddComponent<Engine::Button>()->onClick.AddListener([hudRef = Engine::Ref<ClassicBattleHud>(hud)] {
        if (ClassicBattleHud* shown = hudRef.Get()) {
            shown->ShowFighterInfo(1);
        }
    });
    hud->turn = ScreenLayout::BlankText("Turn", root->transform(), {0, 560}, {600, 60}, 40);
    // The board's backdrop grows on tall screens, down under the user's panel.
    Engine::GameObject* backdrop =
        ScreenLayout::Box("PuzzleBoardBG", root->transform(), {0, 0}, {kBoardSize + 40, kBoardSize + 40});
    ScreenLayout::Paint(backdrop, {0.1f, 0.1f, 0.14f, 1})->raycastTarget = false;
    backdrop->AddComponent<PuzzleBoardBGAutoAdjust>()->iphoneXSizeDelta = kBoardSize + 240;
    Engine::GameObject* board = ScreenLayout::Box("PuzzleBoardRect", root->transform(), {0, 0}, {kBoardSize, kBoardSize});
    ScreenLayout::Paint(board, {0.15f, 0.15f, 0.2f, 1})->raycastTarget = false;
    // LateUpdate parents the gem squares to this rectangle, and the info panel's cover takes its
    // position from it.
    hud->boardRect = board->GetComponent<Engine::RectTransform>();
    // The input notice banner, hidden until a notice shows; its component measures it on start.
    Engine::GameObject* notice = Engine::GameObject::Create("BattleInputNotification", root->transform());
    Engine::GameObject* banner = ScreenLayout::Box("InputNoticeBanner", notice->transform(), {0, 240}, {900, 140});
    ScreenLayout::Paint(banner, {0.1f, 0.12f, 0.18f, 0.9f})->raycastTarget = false;
    banner->SetActive(false);
    // The component sits on the parent object, which stays active while the banner it controls is
    // switched off.
    auto* notification = notice->AddComponent<BattleInputNotification>();
    notification->NotificationObject.Reset(banner);
    auto* tween = banner->AddComponent<UITweenController>();
    tween->DisableInput = false;
    notification->NotificationTween.Reset(tween);
    return hud;
}

// Opens the info panel for the fighter of side 0 or 1; the side indexes the fighters unchecked.
// Nothing happens without a running game, a fighter or its character. The panel is built only when
// none is there, and one still open is filled again with the chosen fighter.
void ClassicBattleHud::ShowFighterInfo(int side) {
    ClassicBattleGame* game = ClassicBattleGame::HasInstance() ? ClassicBattleGame::Instance() : nullptr;
    PlayerState* fighter = game ? game->fighters[std::size_t(side)].get() : nullptr;
    if (!fighter || !fighter->Character()) {
        return;
    }
    if (!infoPanel) {
        BattleHudCharacterInfoController* panel =
            BattleHudCharacterInfoController::Build(transform(), {0, 0}, kInfoStatusRows);
        const auto* rect = panel->GetComponent<Engine::RectTransform>();
        // Half the panel's height, with 370 as the fallback when it has no rectangle. A panel 740
        // high gives 370, which puts the close button at 330, just inside the upper edge.
        const float top = rect ? rect->rect().height / 2 : 370;
        ScreenLayout::KeyButton("Close", panel->transform(), {230, top - 40}, {60, 60}, "X", panel, "OnClose");
        // While the panel is open the board takes no taps (a dim cover over the board, behind
        // the panel, stops them) and the match waits before its next move; the fighters' panels
        // and the ability buttons stay as they are.
        Engine::GameObject* blocker =
            ScreenLayout::Box("Blocker", panel->transform(), {0, 0}, {kBoardSize + 40, kBoardSize + 40});
        // The cover must be the panel's lowest child and the opaque back the next one up. Both are
        // created after the panel's own content and would otherwise lie over it.
        blocker->transform()->SetSiblingIndex(0);
        if (boardRect) {
            // The cover is a child of the panel, so it is moved to the board's world position to
            // lie over the board wherever the panel stands.
            blocker->transform()->SetPosition(boardRect->transform()->position());
        }
        ScreenLayout::Paint(blocker, {0, 0, 0, 0.5f});
        Engine::GameObject* back = ScreenLayout::Fill("Back", panel->transform());
        back->transform()->SetSiblingIndex(1);
        ScreenLayout::Paint(back, {0.1f, 0.12f, 0.18f, 1})->raycastTarget = false;
        infoPanel.Reset(panel);
    }
    // The game asks this before it opens a move. Nothing has to reset it on closing: it answers
    // false as soon as the reference to the panel, or the HUD itself, is gone.
    game->holdNextMove = [hudRef = Engine::Ref<ClassicBattleHud>(this)] {
        const ClassicBattleHud* hud = hudRef.Get();
        return hud && hud->infoPanel;
    };
    infoPanel->InitializeParameter(nullptr, side != 0);
    infoPanel->Populate(fighter);
    Engine::Journey::Log("classic info side=" + std::to_string(side) + " id=" + fighter->Character()->ID +
                         " effects=" + std::to_string(fighter->GetStatusEffects().size()));
}

// Starts a floating number on the panel of side 0 or 1. The damage is the health lost since the
// last frame, so a heal arrives as a negative number. Each call builds its own indicator, which
// lets several numbers be in flight together.
void ClassicBattleHud::ShowDamageNumber(int side, int damage) {
    Engine::TextLabel* name = panels[side].name.Get();
    Engine::Transform* box = name ? name->transform()->parent() : nullptr;
    if (!box) {
        return;
    }
    Engine::GameObject* go = ScreenLayout::Box("DamageIndicator", box, {380, 10}, {200, 60});
    auto* indicator = go->AddComponent<DamageIndicator>();
    RGlyph::OrvRichGlyphLabel* label = ScreenLayout::KeyLabel(go, "", 44);
    indicator->damageLabel.Reset(label);
    // The indicator keeps a separate list of rises for each side, so only the list of the side
    // that was hit is filled.
    auto& rises = side == 0 ? indicator->tweenControllers_P1 : indicator->tweenControllers_P2;
    auto* rect = go->GetComponent<Engine::RectTransform>();
    for (int slot = 0; slot < kDamageRises; ++slot) {
        // Each rise starts a little higher, so that numbers in flight do not cover each other.
        Engine::GameObject* holder = Engine::GameObject::Create("Rise" + std::to_string(slot), go->transform());
        // The holder is off while its components are added and given their values, so that they
        // become active only once the target and both end points are set.
        holder->SetActive(false);
        auto* group = holder->AddComponent<UITweenController>();
        group->DisableInput = false;
        auto* rise = holder->AddComponent<TweenPosition>();
        // Every rise moves the whole indicator, not its own holder. Slot 0 takes it from height 10
        // to 90, slot 1 from 50 to 130.
        rise->target.Reset(rect);
        rise->duration = 0.8f;
        rise->from = Engine::Vector3(380, 10.0f + 40.0f * float(slot), 0);
        rise->to = Engine::Vector3(380, 90.0f + 40.0f * float(slot), 0);
        holder->SetActive(true);
        rises.emplace_back(group);
    }
    // Comes last because the label and the rises must be in place when the indicator is set up.
    indicator->Setup(side, damage);
}

// Shows the fly-out of the fighter whose ability is in use and hides it when none is. LateUpdate
// calls this every frame, so the remembered ability makes it act only on a change.
void ClassicBattleHud::ShowActionFlyout(const AbilityState* used) {
    if (used == flyoutAbility) {
        return;
    }
    flyoutAbility = used;
    const ClassicBattleGame* game = ClassicBattleGame::HasInstance() ? ClassicBattleGame::Instance() : nullptr;
    // Stays -1 when no ability is in use or when neither fighter owns it; both cases only hide
    // what is showing.
    int side = -1;
    for (int s = 0; s < 2 && game && used; ++s) {
        const PlayerState* fighter = game->fighters[std::size_t(s)].get();
        if (!fighter) {
            continue;
        }
        for (const std::unique_ptr<AbilityState>& owned : fighter->AbilitySet) {
            if (owned.get() == used) {
                side = s;
            }
        }
    }
    // Going from side 0 to side 1 hides the first fly-out here and shows the second below; going
    // from side 0 to none only hides.
    if (flyoutSide >= 0 && flyoutSide != side) {
        if (CharacterActionFlyout* shown = actionFlyouts[flyoutSide].Get()) {
            shown->Show(false, {});
        }
    }
    const PlayerState* fighter = side >= 0 ? game->fighters[std::size_t(side)].get() : nullptr;
    CharacterActionFlyout* flyout = side >= 0 ? actionFlyouts[side].Get() : nullptr;
    if (!flyout || !fighter || !fighter->Character()) {
        // Forgetting the side makes the next ability of the same fighter count as a new show.
        flyoutSide = -1;
        return;
    }
    flyout->Populate(*fighter->Character());
    // A second ability of the same side, with no gap between them, only refreshes the content; the
    // fly-out already up is not shown again.
    if (flyoutSide != side) {
        if (flyout->MainRoot) {
            flyout->MainRoot->SetActive(true);
        }
        flyout->Show(true, {});
    }
    flyoutSide = side;
}

// Finds the widget that stands for an ability's meter: for side 0 its button, otherwise the
// panel's meter line. The line serves all of a side's abilities, so the ability is not checked
// against it. Side 0 also gets the line while its button does not exist. Any other side gives
// null.
Engine::Component* ClassicBattleHud::MeterTarget(int side, const AbilityState* ability) const {
    if (side < 0 || side > 1) {
        return nullptr;
    }
    if (side == 0) {
        for (const AbilityButton& entry : abilityButtons) {
            if (entry.ability == ability && entry.button) {
                return entry.button.Get();
            }
        }
    }
    return panels[side].meters.Get();
}

// Refreshes everything from the current state of the match. Parts that need the game are skipped
// without one. The squares come last, because the function returns early when there is no board to
// draw.
void ClassicBattleHud::LateUpdate() {
    const ClassicBattleGame* game = ClassicBattleGame::HasInstance() ? ClassicBattleGame::Instance() : nullptr;
    ShowActionFlyout(game ? game->usingAbilityState() : nullptr);
    if (game && !abilityButtonsMade && game->fighters[0]) {
        // A flag rather than the list of buttons records that this was done, since a fighter
        // without any ability to show leaves the list empty and would be tried again each frame.
        abilityButtonsMade = true;
        const auto& set = game->fighters[0]->AbilitySet;
        const float width = 320;
        for (std::size_t i = 0; i < set.size(); ++i) {
            AbilityState* ability = set[i].get();
            if (!ability || !ability->Item || !ability->Item->Form()) {
                continue;
            }
            // Centres the row around 0: three abilities land at -340, 0 and 340. The count
            // includes abilities skipped above, so a skipped one leaves its gap and the others
            // keep their places.
            const float x = (float(i) - float(set.size() - 1) / 2) * (width + 20);
            Engine::TextLabel* label = nullptr;
            // Above the board: the board's camera shows the gems over the screen's lower part, where a
            // button would take the presses meant for the bottom rows.
            Engine::Button* button = ScreenLayout::MakeButton(AbilityButtonName(ability->Item->AbilityID), transform(),
                                                              {x, 475}, {width, 64}, ability->Item->Form()->Name(), &label);
            // The button can be pressed even when it is not lit. The game decides whether the
            // ability may be used, and a refusal is only written to the log.
            button->onClick.AddListener([ability] {
                if (ClassicBattleGame* running = ClassicBattleGame::HasInstance() ? ClassicBattleGame::Instance() : nullptr) {
                    if (std::optional<std::string> refused = running->UseAbility(ability, true)) {
                        Engine::Debug::Log("the ability button is refused: " + *refused);
                    }
                }
            });
            // The button names its ability's slot and the fighter's place among the match's players.
            button->gameObject()->AddComponent<PartnerAbilityIcon>()->Init(
                int(i), game->fighters[0]->GetPlayerIndex());
            // The button only borrows the ability; the fighter's ability set owns it and has to
            // keep it for as long as the button is refreshed.
            abilityButtons.push_back({ability, button, button->GetComponent<Engine::Image>(), label, {}});
        }
    }
    for (AbilityButton& entry : abilityButtons) {
        std::string reason;
        bool waiting = false;
        // Ready means the game found the ability and gave no reason against using it. The waiting
        // flag is needed for the call but not used here.
        const bool ready = game && entry.ability && entry.ability->Item &&
                           game->FindPersonAbility(entry.ability->Item->AbilityID, reason, waiting) && reason.empty();
        if (Engine::TextLabel* label = entry.label.Get(); label && entry.ability && entry.ability->Item &&
                                                          entry.ability->Item->Form()) {
            label->SetText(entry.text.For(OrvCore::OrvLocalization::Get("!!CLASSIC_HUD_METER"),
                                          entry.ability->Item->Form()->Name(), int(entry.ability->CostFilled),
                                          entry.ability->GetMaxFillAmount()));
        }
        if (Engine::Image* face = entry.face.Get()) {
            // A charged ability's button lights up.
            face->SetColor(ready ? Engine::Color{0.95f, 0.75f, 0.2f, 1} : Engine::Color{0.3f, 0.3f, 0.35f, 1});
        }
    }
    for (int s = 0; s < 2 && game; ++s) {
        const PlayerState* f = game->fighters[std::size_t(s)].get();
        FighterPanel& panel = panels[s];
        if (!f) {
            continue;
        }
        if (Engine::TextLabel* name = panel.name.Get()) {
            name->SetText(f->Character() ? f->Character()->Name() : std::string());
        }
        // A negative seen value means no health has been read yet, so the first frame shows no
        // number. After that 100 to 70 shows 30, and 70 to 90 passes -20. Changes that fall
        // between two frames merge into one number.
        if (panel.seenHP >= 0 && panel.seenHP != f->HP()) {
            ShowDamageNumber(s, panel.seenHP - f->HP());
        }
        panel.seenHP = f->HP();
        if (Engine::TextLabel* hp = panel.hp.Get()) {
            hp->SetText(panel.hpText.For(OrvCore::OrvLocalization::Get("!!CLASSIC_HUD_HP"), f->HP(), f->MaxHP()));
        }
        if (Engine::RectTransform* fill = panel.hpFill.Get()) {
            // A maximum of 0 gives an empty bar instead of a division by zero, and the clamp keeps
            // the fill inside the bar.
            const float share = f->MaxHP() > 0 ? std::clamp(float(f->HP()) / float(f->MaxHP()), 0.0f, 1.0f) : 0.0f;
            if (share != panel.shownShare) {
                panel.shownShare = share;
                fill->SetSizeDelta({kBarWidth * share, 40});
                // The fill is placed by its centre, so it has to move left as it shrinks. At a
                // share of 0.25 it is 150 wide and centred at -225, which leaves its left edge at
                // -300, the same as that of the full bar.
                fill->SetAnchoredPosition({-kBarWidth * (1 - share) / 2, 0});
            }
        }
        std::string meters;
        std::size_t shown = 0;
        for (const std::unique_ptr<AbilityState>& a : f->AbilitySet) {
            if (!a || !a->Item || !a->Item->Form()) {
                continue;
            }
            // There is one cached text for each ability listed, counted without the skipped ones.
            // The list grows as needed and keeps the texts it already holds.
            if (panel.meterTexts.size() <= shown) {
                panel.meterTexts.resize(shown + 1);
            }
            meters += (meters.empty() ? "" : "   ") +
                      panel.meterTexts[shown++].For(OrvCore::OrvLocalization::Get("!!CLASSIC_HUD_METER"),
                                                    a->Item->Form()->Name(), int(a->CostFilled), a->GetMaxFillAmount());
        }
        if (Engine::TextLabel* label = panel.meters.Get()) {
            // The person's meters show on its ability buttons.
            label->SetText(s == 0 && !abilityButtons.empty() ? std::string() : meters);
        }
    }
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    // The line stays blank until the first move has been opened.
    if (Engine::TextLabel* label = turn.Get(); label && game && game->Began() && driver) {
        if (game->matchOver) {
            // The result is derived from the fighters: the win text needs side 1 to have no active
            // fighter left, and any other end shows the other text.
            const bool won = game->GetActivePlayers(1).empty();
            label->SetText(OrvCore::OrvLocalization::Get(won ? "!!CLASSIC_HUD_WIN" : "!!CLASSIC_HUD_LOSE"));
        } else {
            label->SetText(turnText.For(OrvCore::OrvLocalization::Get("!!CLASSIC_HUD_TURN"), driver->GetTurnCount()));
        }
    }
    const PZGameBoard* board = PZGameBoard::Instance();
    Engine::RectTransform* rect = boardRect.Get();
    // An empty grid is refused as well, since its size is a divisor below.
    if (!board || !rect || board->gridWidth <= 0 || board->gridHeight <= 0) {
        return;
    }
    // A grid of another size replaces all the squares. Both lists are cleared together, because
    // they share one index.
    if (squaresWidth != board->gridWidth || squaresHeight != board->gridHeight) {
        for (const Engine::Ref<Engine::Image>& square : squares) {
            if (Engine::Image* image = square.Get()) {
                Engine::Object::Destroy(image->gameObject());
            }
        }
        squares.clear();
        squaresShown.clear();
        squaresWidth = board->gridWidth;
        squaresHeight = board->gridHeight;
        // The longer side decides the distance, so squares stay square and the grid fits. With 8
        // columns and 8 rows it is 110, and each box is 102 wide with a gap of 8.
        const float pitch = kBoardSize / float(std::max(squaresWidth, squaresHeight));
        for (int row = 0; row < squaresHeight; ++row) {
            for (int col = 0; col < squaresWidth; ++col) {
                // Centres the grid on the board's rectangle with row 0 at the top: in an 8 by 8
                // grid column 0 lies at x -385 and row 0 at y 385.
                const Engine::Vector2 at{(float(col) - float(squaresWidth - 1) / 2) * pitch,
                                         (float(squaresHeight - 1) / 2 - float(row)) * pitch};
                Engine::GameObject* box = ScreenLayout::Box("Gem", rect->transform(), at, {pitch - 8, pitch - 8});
                // A square is the gem's own picture in the gem's colour (a white gem is white).
                Engine::Image* square = ScreenLayout::Paint(box, {0, 0, 0, 0}, "UI_GemSquare");
                square->raycastTarget = false;
                // Squares are stored row by row; the painting loop below and SquarePosition rely
                // on that order.
                squares.emplace_back(square);
            }
        }
    }
    // New entries get the mark for nothing shown yet, so a fresh square is painted on its first
    // pass, even when its cell is empty.
    squaresShown.resize(squares.size(), kNoSquareShown);
    const AbilityHelp* help = AbilityHelp::HasInstance() ? AbilityHelp::Instance() : nullptr;
    // Also guards the use of the helper below, which is null when no instance exists.
    const bool picking = help && !help->SelectedGridCells().empty();
    for (int row = 0; row < squaresHeight; ++row) {
        for (int col = 0; col < squaresWidth; ++col) {
            const std::size_t index = std::size_t(row * squaresWidth + col);
            Engine::Image* image = squares[index].Get();
            const PZGameGridCell* cell = board->GetGridCell(col, row);
            const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (!image) {
                continue;
            }
            // The square's colour follows from the gem's type and its two highlights alone.
            const bool empty = !block || !block->gameObject()->activeInHierarchy();
            const bool selected = !empty && picking && help->IsGridCellSelected(cell);
            // Packs all that decides the colour into one number: the gem type from bit 2 up, the
            // ability pick as 2 and the computer's pick as 1. Type 3 with an ability pick gives 12
            // + 2 = 14. The unsigned step keeps a gem's number from being negative, so it cannot
            // equal the -1 of an empty cell. Anything new that affects the colour must be added
            // here, or the square will not be repainted when it changes.
            const long long what =
                empty ? -1
                      : (static_cast<long long>(static_cast<unsigned>(block->gemType)) << 2) | (selected ? 2 : 0) |
                            (block->selectedByAI ? 1 : 0);
            if (what == squaresShown[index]) {
                continue;
            }
            squaresShown[index] = what;
            if (empty) {
                // An empty cell's square turns transparent but stays in place, so SquarePosition
                // still finds it.
                image->SetColor({0, 0, 0, 0});
            } else {
                Engine::Color colour = block->gemType == GemType::Black ? Engine::Color{0.2f, 0.2f, 0.2f, 1}
                                                                         : PZGameBlock::GetBlockColor(block->gemType);
                // An ability pick wins over the computer's pick. Each channel moves towards 1 by a
                // share of what is missing: 0.2 becomes 0.8 for an ability pick and 0.68 for the
                // computer's.
                if (selected) {
                    // A pick of an ability shows nearly white until it is confirmed.
                    colour = {colour.r + (1 - colour.r) * 0.75f, colour.g + (1 - colour.g) * 0.75f,
                              colour.b + (1 - colour.b) * 0.75f, 1};
                } else if (block->selectedByAI) {
                    // The computer's pick shows lighter until it swaps.
                    colour = {colour.r + (1 - colour.r) * 0.6f, colour.g + (1 - colour.g) * 0.6f,
                              colour.b + (1 - colour.b) * 0.6f, 1};
                }
                image->SetColor(colour);
            }
        }
    }
}

// World position of the square at a column and row, counted from the top left, or none outside the
// grid. It checks against the size the squares were made for rather than the board's current one,
// which keeps the index inside the list.
std::optional<Engine::Vector3> ClassicBattleHud::SquarePosition(int col, int row) const {
    if (col < 0 || row < 0 || col >= squaresWidth || row >= squaresHeight) {
        return std::nullopt;
    }
    // Row by row, as the squares were made: column 3 of row 2 in a grid 8 wide is entry 19.
    const Engine::Image* square = squares[std::size_t(row * squaresWidth + col)].Get();
    if (!square) {
        return std::nullopt;
    }
    return square->transform()->position();
}
