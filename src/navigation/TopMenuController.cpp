/*
 * Drives the front end's top strip: which currency counters show, the rank ring, the play buttons
 * with their badges, and the tap effect. SetCurrencyBars only records flags in isShowing;
 * UpdateCurrencies later applies them to the counter objects. Update waits for a ready session,
 * binds the fixed counters once, and from then on refreshes the strip each frame. Counting
 * animations raise isAnimatingCurrency, which suspends the counter refresh while the rank ring and
 * the buttons go on updating. The button handlers pass their work to the bottom menu, the screen
 * queue or NavigationHooks slots, and a slot may be empty, so it is tested before it is called.
 */
#include "navigation/TopMenuController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicUtils.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "navigation/BottomMenuController.h"
#include "navigation/FrontEndChrome.h"
#include "navigation/NavigationHooks.h"
#include "navigation/ResourceCounterBar.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "ui/input/InputLock.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/FrontEndCameraController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace {
// The screen framework asks the front end's chrome through this.
[[maybe_unused]] const bool chromeInstalled = FrontEndChrome::Install();

// Null when there is no screen manager, so every use has to test the result first.
UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}
BottomMenuController* Bottom() {
    return BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
}
void CloseToolTip() {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->CloseIfOpen();
    }
}
// A queued screen counts as changing even before the manager turns busy. Without a manager nothing
// is changing, so callers go ahead.
bool ScreensChanging() {
    UIManager* screens = Screens();
    return screens && (screens->isScreenBusy() || screens->QueueCount() > 0);
}
void SetActive(const Engine::Ref<Engine::GameObject>& go, bool active) {
    if (go) {
        go->SetActive(active);
    }
}
// Installs the hooks before it reads the slot, so code that runs after this call may read other
// NavigationHooks slots without installing them again. An empty slot means no city.
bool CityPresent() {
    NavigationHooks::EnsureInstalled();
    return NavigationHooks::cityPresent && NavigationHooks::cityPresent();
}
// The play shortcuts' sound: a one-shot, pitch 1, at most 20 at once.
void PlayButtonSound(const std::shared_ptr<Engine::AudioClip>& clip) {
    OrvCore::OrvSoundPlayer::PlaySound(clip, true, false, false, 1.0f, 20, 1.0f);
}
void PlayBurst(const Engine::Ref<Engine::ParticleEffect>& burst) {
    if (burst) {
        burst->Play();
    }
}
// -1 shows the attention mark, 0 hides the badge.
void SetBadge(const Engine::Ref<StackBubbleSpawner>& badge, int count) {
    if (badge) {
        badge->SetCount(count, false);
    }
}
} // namespace

// Maps a bar to the currency it is bound to for good. Gacha falls to the default because its
// currency is handed to SetCurrencyBars at run time; Update's binding loop stops before it for the
// same reason.
const char* TopMenuController::FixedCurrency(Bar bar) {
    switch (bar) {
    case HC:
        return "HardCurrency";
    case SC:
        return "SoftCurrency";
    case SCO:
        return "SoftCurrency_Oil";
    case TVW:
        return "SoftCurrency_Supply";
    case PVE:
        return "EnergyCurrency_PVE";
    case PVP:
        return "EnergyCurrency_PVP";
    case LTE:
        return "EnergyCurrency_LTEPVE";
    case FCT:
        return "EnergyCurrency_BOTD";
    case SIM:
        return "SimTicket";
    case XP:
        return "XP_Character_1";
    default:
        return "";
    }
}

// --- the bar sets ---------------------------------------------------------------------------------

void TopMenuController::SetCurrencyBars(bool isShowingSC1Bar, bool isShowingSC2Bar, bool isShowingHCBar,
                                        bool isShowingPVEBar, bool isShowingPVPBar, bool isShowingLTEBar,
                                        bool isShowingFCTBar, bool isShowingSIMBar, bool isShowingXPBar,
                                        const std::string& gachaCurrency, bool isShowingSCBar) {
    // The parameter names do not match the bar names: the SC1 flag drives TVW, the SC2 flag drives
    // SCO, and the plain SC bar takes the last parameter, after the gacha currency. Check the
    // order when adding a call, since swapped bools compile silently.
    isShowing[SC] = isShowingSCBar;
    isShowing[TVW] = isShowingSC1Bar;
    isShowing[SCO] = isShowingSC2Bar;
    isShowing[HC] = isShowingHCBar;
    isShowing[PVE] = isShowingPVEBar;
    isShowing[PVP] = isShowingPVPBar;
    isShowing[LTE] = isShowingLTEBar;
    isShowing[FCT] = isShowingFCTBar;
    isShowing[SIM] = isShowingSIMBar;
    isShowing[XP] = isShowingXPBar;
    // The gacha bar has no flag of its own: naming a currency shows it and an empty name hides it.
    // Hiding leaves gachaCurrencyID and the bar's binding as they were.
    isShowing[Gacha] = !gachaCurrency.empty();
    if (!gachaCurrency.empty()) {
        gachaCurrencyID = gachaCurrency;
        if (ResourceBars[Gacha]) {
            ResourceBars[Gacha]->PopulateResourceCounterBar(gachaCurrency, false);
        }
    }
    // Filler cells keep the row's layout when few bars show; the plain soft currency does not count.
    int shown = 0;
    for (Bar bar : {TVW, SCO, HC, PVE, PVP, LTE, FCT, SIM, XP, Gacha}) {
        shown += isShowing[bar] ? 1 : 0;
    }
    // With 4 spacers and 3 bars shown, k is 1, so only the first spacer is on. With 6 bars shown,
    // 4 - 6 is negative and the clamp turns every spacer off. The spacers switch at once, while
    // the counters wait for the next UpdateCurrencies.
    const int n = int(noCurrencySpacers.size());
    const int k = std::clamp(n - shown, 0, n);
    for (int i = 0; i < n; ++i) {
        SetActive(noCurrencySpacers[std::size_t(i)], i < k);
    }
}

void TopMenuController::SetCurrencyBars(QuestLineEnum questLine, bool showSimTickets) {
    SetCurrencyBars(false, questLine == QuestLineEnum::Main, false, questLine == QuestLineEnum::Event, false,
                    showSimTickets, false, false, false, "", true);
}

// Shows the hard currency, the PVE energy and the plain soft currency. The last is left out of the
// spacer count, so this set counts as two bars.
void TopMenuController::SetDefaultCurrencyBars() {
    SetCurrencyBars(false, false, true, true, false, false, false, false, false, "", true);
}

// Hiding reduces the strip to the PVE energy and the plain soft currency. Leaving the hidden mode
// does not bring the earlier set back: the flags stay until someone calls SetCurrencyBars again.
void TopMenuController::HideTopBar(bool isHiding) {
    // Has to be read before the flag is overwritten. It is true only on the step from hidden to
    // shown, so a repeated HideTopBar(false) does not replay the tween.
    const bool returning = isTopBarInHiddenMode && !isHiding;
    isTopBarInHiddenMode = isHiding;
    if (isHiding) {
        SetCurrencyBars(false, false, false, true, false, false, false, false, false, "", true);
    }
    // The bar is in transition while the ring comes back; the tween's end clears it.
    if (returning && hiddenModeTween) {
        // Set only when there is a tween to play, because without one nothing here would lead to
        // the flag being cleared.
        mInTransition = true;
        hiddenModeTween->Play(false);
    }
}

bool TopMenuController::IsResourceBarVisible(const std::string& currencyID) const {
    return std::any_of(ResourceBars.begin(), ResourceBars.end(),
                       [&](const Engine::Ref<ResourceCounterBar>& bar) {
                           // Looks at the counter object itself, not at isShowing, so a change
                           // made by SetCurrencyBars is seen only after UpdateCurrencies has
                           // applied it. A bar not yet bound to a currency never matches.
                           return bar && bar->gameObject()->activeSelf() && bar->currency &&
                                  bar->currency->ID() == currencyID;
                       });
}

// Freezes the counters' visibility and the row fit until ResumeUpdatingCurrenciesForAnimation, or
// until Update's safety count runs out. Resetting the tick gives each call the full span.
void TopMenuController::StopUpdatingCurrenciesForAnimation() {
    isAnimatingCurrency = true;
    isAnimatingCurrencySafetyTick = 0;
}

void TopMenuController::ResumeUpdatingCurrenciesForAnimation() {
    isAnimatingCurrency = false;
    isAnimatingCurrencySafetyTick = 0;
}

// --- the per-frame refresh ----------------------------------------------------------------------------

void TopMenuController::UpdateCurrencies() {
    // The lock skips the whole refresh, so counters, rank area and row scale all keep their last
    // state.
    if (mIsLockCurrency) {
        return;
    }
    for (int bar = 0; bar < kBarCount; ++bar) {
        if (ResourceBars[std::size_t(bar)]) {
            ResourceBars[std::size_t(bar)]->gameObject()->SetActive(isShowing[std::size_t(bar)]);
        }
    }
    // The rank area and its spacer are switched in opposition, so one stands in for the other as
    // the hidden mode changes.
    SetActive(PlayerXP_Root, !isTopBarInHiddenMode);
    SetActive(PlayerXPHiddenSpacer, isTopBarInHiddenMode);
    FitCounterRow();
}

void TopMenuController::FitCounterRow() {
    // More counters than the row holds at their own width: the row is drawn smaller so that every
    // one stays inside the bar.
    Engine::Transform* row = ResourceBars[0] ? ResourceBars[0]->transform()->parent() : nullptr;
    // The row is taken to be the parent of the first counter. Without that counter, or with a
    // parent that is no RectTransform, nothing is fitted.
    auto* rect = row ? dynamic_cast<Engine::RectTransform*>(row) : nullptr;
    if (!rect) {
        return;
    }
    // Adds up the widths of all active children of the row, not just those listed in ResourceBars,
    // so anything else placed in the row takes its share of the space.
    float needed = 0;
    int shown = 0;
    for (int i = 0; i < row->childCount(); ++i) {
        auto* child = dynamic_cast<Engine::RectTransform*>(row->GetChild(i));
        if (child && child->gameObject()->activeSelf()) {
            needed += child->sizeDelta().x;
            ++shown;
        }
    }
    auto* layout = row->gameObject()->GetComponent<Engine::HorizontalLayoutGroup>();
    // Gaps lie between neighbours, hence shown - 1; the max keeps an empty row from a negative
    // width. Five counters of 200 with a spacing of 10 need 1000 + 40 = 1040.
    needed += (layout ? layout->spacing() : 0.0f) * float(std::max(0, shown - 1));
    const float width = rect->rect().width;
    // Only ever shrinks. If 1040 is needed and the row is 832 wide, the scale is 0.8; if
    // everything fits, it is 1.
    const float scale = needed > width ? width / needed : 1.0f;
    // This runs with every refresh, so an unchanged scale leaves the transform untouched. Exact
    // comparison is enough, as the same widths give the same quotient.
    if (rect->localScale().x == scale) {
        return;
    }
    // The row lays its counters out from its left edge, which stays where it was.
    if (std::isnan(counterRowX_)) {
        // NaN marks the position as not yet recorded. It is taken once, before the first shift,
        // and every later position is worked out from it, so repeated rescaling does not make the
        // row drift.
        counterRowX_ = rect->anchoredPosition().x;
    }
    rect->SetLocalScale({scale, scale, 1.0f});
    // Scaling about the middle would pull the left edge inwards by half the lost width, so the row
    // moves left by that much. At width 832 and scale 0.8 that is 832 * 0.2 / 2 = 83.2; at scale 1
    // the shift is 0 and the row is back at its recorded place.
    rect->SetAnchoredPosition({counterRowX_ - width * (1.0f - scale) / 2, rect->anchoredPosition().y});
}

void TopMenuController::UpdateRankRing() {
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    // Without player data the labels and the ring keep what they last showed.
    if (!player) {
        return;
    }
    const XPLevelData& rank = player->RankXpLevelData;
    if (PlayerLevel) {
        PlayerLevel->SetText(rank.GetLevelString(false));
    }
    if (PlayerXpCount) {
        PlayerXpCount->SetText(rank.GetXpCountString());
    }
    // The labels are set on each call, but the journey log gets a line only when rank or XP
    // differs from the last one logged; otherwise it would grow every frame.
    if (rank.mCurrentLevel != shownRank_ || player->RankXP != shownXp_) {
        shownRank_ = rank.mCurrentLevel;
        shownXp_ = player->RankXP;
        Engine::Journey::Log("top bar rank " + std::to_string(shownRank_) + " xp " + std::to_string(shownXp_));
    }
    // The fill, the ring rotation and the tip's fade all use this one value, so the clamp keeps
    // them in step and within a single turn.
    const float fraction = std::clamp(rank.mPercentThroughCurrentLevel, 0.0f, 1.0f);
    if (xpFillBar) {
        xpFillBar->fillPercent = fraction;
    }
    for (const auto& ring : {PlayerXpBG, PlayerXpTip}) {
        if (ring) {
            // A full level is one whole turn in the negative direction: a fraction of 0.25 gives
            // -90 degrees.
            ring->SetLocalRotation(Engine::Quaternion::Euler(0, 0, -360.0f * fraction));
        }
    }
    if (PlayerXpTipImage) {
        Engine::Color c = PlayerXpTipImage->color();
        // Fades the tip in over the first sixteenth of a level, so an empty ring shows no tip. A
        // fraction of 0.03125 gives an alpha of 0.5, and from 0.0625 on it is opaque.
        c.a = std::min(1.0f, 16.0f * fraction);
        PlayerXpTipImage->SetColor(c);
    }
}

void TopMenuController::UpdatePlayBadges() {
    // A locked hub counts as 0 whatever the stack count holds, which also clears the mark on the
    // main play button below.
    const int pvp = BottomMenuController::IsMenuUnlocked(MenuType::PVPHub)
                        ? StackCountManager::Instance().Get(StackCountType::Stack_PVP)
                        : 0;
    SetBadge(pvpButtonStack, pvp);
    // The main play button only signals that something waits behind it, so any PVP count becomes
    // the attention mark here, not a number.
    SetBadge(mainPlayButtonStack, pvp > 0 ? -1 : 0);
    SetBadge(playButtonStack, 0);
    // The build button marks a job house whose upgrade the player can start and pay for now.
    if (CityPresent()) {
        const bool upgrade = NavigationHooks::cityUpgradeReady && NavigationHooks::cityUpgradeReady();
        SetBadge(buildButtonStack, upgrade ? -1 : 0);
    }
    // The limited-time badge counts the current fight cards that are new and not yet joined, as
    // their tiles badge them, while the events list they sit in is open to the player.
    int newCards = 0;
    // Reads the slot without installing the hooks, relying on the CityPresent call above to have
    // done so. Keep that order if the blocks are moved.
    if (NavigationHooks::newFightCardCount && BottomMenuController::IsMenuUnlocked(MenuType::PVECircuitSelect_Missions)) {
        newCards = NavigationHooks::newFightCardCount();
    }
    SetBadge(lteButtonStack, newCards);
}

void TopMenuController::Update() {
    // Nothing below runs before the session is ready, including the one-time binding of the
    // counters, which therefore happens on the first ready frame.
    if (!SessionManager::HasInstance() || !SessionManager::Instance()->IsReady()) {
        return;
    }
    if (buildButton && buildButton->activeSelf() != CityPresent()) {
        buildButton->SetActive(CityPresent());
    }
    if (!mPopulated) {
        mPopulated = true;
        // Stops before Gacha, whose binding comes from SetCurrencyBars.
        for (int bar = 0; bar < Gacha; ++bar) {
            if (ResourceBars[std::size_t(bar)]) {
                ResourceBars[std::size_t(bar)]->PopulateResourceCounterBar(FixedCurrency(Bar(bar)), false);
            }
        }
        // Called directly so that the counters take their flags on this first frame even if an
        // animation is holding the regular refresh.
        UpdateCurrencies();
        UpdateRankRing();
    }
    if (isAnimatingCurrency) {
        // A lost animation must not freeze the bars for ever.
        if (++isAnimatingCurrencySafetyTick > kAnimatingSafetyTicks) {
            isAnimatingCurrencySafetyTick = 0;
            isAnimatingCurrency = false;
        }
    } else {
        UpdateCurrencies();
    }
    UpdateRankRing();
    // The gate is read once, when the gate manager first reports ready. A gate that changes later
    // does not alter the inventory button.
    if (!inventoryDisplayChecked && FeatureGateManager::IsReady()) {
        inventoryDisplayChecked = true;
        SetActive(inventoryRoot, FeatureGateManager::IsFeatureActive(FeatureGate::gate_inventory));
    }
    // Evaluated every frame, so the button, its art and its idle tweens follow an unlock without
    // an event.
    const bool pvpUnlocked = BottomMenuController::IsMenuUnlocked(MenuType::PVPHub);
    if (pvpButton) {
        if (auto* button = pvpButton->GetComponent<Engine::Button>()) {
            button->SetInteractable(pvpUnlocked);
        }
    }
    if (pvpButtonArt) {
        if (pvpUnlocked) {
            pvpButtonArt->SetEnabledState();
        } else {
            pvpButtonArt->SetDisabledState();
        }
    }
    for (const auto& idle : pvpButtonTweens) {
        SetActive(idle, pvpUnlocked);
    }
    // Badges are refreshed only while the bottom menu shows; otherwise they keep their last
    // counts.
    if (BottomMenuController* bottom = Bottom(); bottom && bottom->IsShowingBottomMenu()) {
        UpdatePlayBadges();
    }
    CheckTapSplat();
}

// Spawns the effect on the release of any of the three mouse buttons, wherever the pointer is.
void TopMenuController::CheckTapSplat() {
    if (!Engine::Input::GetMouseButtonUp(0) && !Engine::Input::GetMouseButtonUp(1) &&
        !Engine::Input::GetMouseButtonUp(2)) {
        return;
    }
    // Fallback position when there is no front end camera: the effect then appears at x and y 0.
    Engine::Vector3 at{0, 0, 0};
    if (FrontEndUICameraController::HasInstance() && FrontEndUICameraController::Instance()->FrontEndUICam) {
        at = FrontEndUICameraController::Instance()->FrontEndUICam->ScreenToWorldPoint(Engine::Input::mousePosition());
    }
    if (!tapSplatVfxPrefab) {
        return;
    }
    Engine::GameObject* splat = Engine::Instantiate(tapSplatVfxPrefab.Get());
    // Only x and y come from the tap; the depth is fixed at 90, whatever depth the camera
    // conversion gives.
    splat->transform()->SetPosition({at.x, at.y, 90});
    splat->transform()->SetRotation(Engine::Quaternion::identity());
    splat->SetActive(true);
}

// --- counting animations --------------------------------------------------------------------------------

void TopMenuController::AnimateCurrencyChange(Engine::TextLabel* targetCurrency, int startingValue,
                                              int endingValue) {
    // Only the hard and soft currency labels have pulses; any other label just counts. Equal start
    // and end values take the up pulse.
    if (targetCurrency && targetCurrency == HardCurrency.Get()) {
        auto& pulse = endingValue < startingValue ? PulseHardCurrencyDownTween : PulseHardCurrencyUpTween;
        if (pulse) {
            pulse->Play(true);
        }
    } else if (targetCurrency && targetCurrency == SoftCurrency.Get()) {
        auto& pulse = endingValue < startingValue ? PulseSoftCurrencyDownTween : PulseSoftCurrencyUpTween;
        if (pulse) {
            pulse->Play(true);
        }
    }
    // The routine captures nothing and takes all it needs as parameters, because those are copied
    // into the coroutine's frame. The lambda object is gone when this method returns, so captures
    // would dangle at the first resume.
    auto count = [](TopMenuController* self, Engine::Ref<Engine::TextLabel> label, int from,
                    int to) -> Engine::Routine {
        // Holds back the counter refresh until the closing pause is over, about 0.7 seconds in
        // all: 0.1 of waiting, 0.5 of counting and 0.1 at the end.
        self->isAnimatingCurrency = true;
        co_await Engine::WaitForSeconds{0.1f};
        float elapsed = 0;
        for (;;) {
            elapsed += Engine::Time::deltaTime();
            const float pct = std::clamp(elapsed / 0.5f, 0.0f, 1.0f);
            // Tested on every step, since the label may go away while the count is running.
            if (label) {
                // Linear in time: from 100 to 300, a quarter of a second in, pct is 0.5 and the
                // label shows 200.
                label->SetText(OrvCore::ScenicUtils::FormatTruncateLargeNum(
                    int(std::lround(float(from) + float(to - from) * pct))));
            }
            // Checked after the text is set, so the step with pct at 1 is written before the loop
            // ends.
            if (pct >= 1.0f) {
                break;
            }
            co_await Engine::NextFrame{};
        }
        co_await Engine::WaitForSeconds{0.1f};
        self->isAnimatingCurrency = false;
    };
    animateCo_ =
        StartRoutine(count(this, Engine::Ref<Engine::TextLabel>(targetCurrency), startingValue, endingValue));
}

// Ends a hold on the counters and does not start one: it never raises isAnimatingCurrency, but
// clears it 0.05 seconds after the pulse begins, even when no pulse tween is assigned.
void TopMenuController::PulseHardCurrency() {
    auto pulse = [](TopMenuController* self) -> Engine::Routine {
        if (self->PulseHardCurrencyUpTween) {
            self->PulseHardCurrencyUpTween->Play(true);
        }
        co_await Engine::WaitForSeconds{0.05f};
        self->isAnimatingCurrency = false;
    };
    StartRoutine(pulse(this));
}

// --- buttons -------------------------------------------------------------------------------------------

std::shared_ptr<Engine::Sprite> TopMenuController::TopMenuIconSprite(MenuType type) const {
    // Points at the member sprite so that one test at the end covers both a type without an icon
    // of its own and an icon that was never assigned. Either way the home sprite is used.
    const std::shared_ptr<Engine::Sprite>* icon = nullptr;
    switch (type) {
    case MenuType::Roster: icon = &RosterSprite; break;
    case MenuType::Gacha: icon = &GachaSprite; break;
    case MenuType::Alliance: icon = &AllianceSprite; break;
    case MenuType::More: icon = &MoreSprite; break;
    case MenuType::Store: icon = &StoreSprite; break;
    case MenuType::Inventory: icon = &InventorySprite; break;
    default: break;
    }
    return icon && *icon ? *icon : HomeSprite;
}

std::string TopMenuController::TopMenuLabelValue(MenuType type) {
    switch (type) {
    case MenuType::FightModal:
        return OrvCore::OrvLocalization::Get("!!BUTTON_FIGHT");
    case MenuType::Roster:
        return OrvCore::OrvLocalization::Get("!!BUTTON_ROSTER");
    case MenuType::Gacha:
        return OrvCore::OrvLocalization::Get("!!BUTTON_GACHA");
    case MenuType::Alliance:
    case MenuType::No_Alliance:
        return OrvCore::OrvLocalization::Get("!!BUTTON_ALLIANCE");
    case MenuType::More:
        return OrvCore::OrvLocalization::Get("!!BUTTON_MORE");
    case MenuType::Store:
        return OrvCore::OrvLocalization::Get("!!BUTTON_STORE");
    case MenuType::Main:
        return OrvCore::OrvLocalization::Get("!!BUTTON_HOME");
    case MenuType::Mailbox:
    case MenuType::MailboxViewMessage:
    case MenuType::MailboxRewardEarned:
        // The mail label borrows the mail title's text instead of a button text, hence the
        // upper-casing.
        return Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!MAIL_TITLE"));
    case MenuType::Inventory:
        return OrvCore::OrvLocalization::Get("!!BUTTON_INVENTORY");
    // Types without a label give an empty string, so a caller can tell that there is nothing to
    // show.
    default:
        return {};
    }
}

void TopMenuController::OnClickHome() {
    CloseToolTip();
    // Raised before the click is passed on, so that code running inside OnClickButton already sees
    // it.
    isHeadingHome = true;
    BottomMenuController* bottom = Bottom();
    const bool accepted = bottom && bottom->OnClickButton(MenuType::Main);
    UIManager* screens = Screens();
    UIScreen* top = screens ? screens->TopScreen() : nullptr;
    // Stays up only if the bottom menu accepted the click and the main menu is not already on top.
    // Pressing home on the main menu therefore leaves it false.
    isHeadingHome = accepted && !(top && top->m_PrefabShortName == UIManager::kMainMenuRoot);
}

void TopMenuController::OnClickSettings() {
    CloseToolTip();
    BottomMenuController* bottom = Bottom();
    NavigationHooks::EnsureInstalled();
    // The tap is dropped, not postponed, while a tutorial runs or while screens or the bottom menu
    // are changing. This keeps a second settings screen from being queued by quick taps.
    if ((NavigationHooks::anyTutorialActive && NavigationHooks::anyTutorialActive()) || ScreensChanging() ||
        (bottom && bottom->IsMenuChanging())) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("MenuType", MenuType::More);
    if (UIManager* screens = Screens()) {
        screens->QueuePush(kSettingsScreen, std::move(info));
    }
}

Engine::Canvas* TopMenuController::GetCanvas() const {
    return gameObject()->GetComponent<Engine::Canvas>();
}

void TopMenuController::OnClickPlayMain() {
    PlayBurst(raceButtonParticles);
    if (UIManager* screens = Screens()) {
        screens->QueuePush(kModeSelectScreen, std::make_shared<UIScreen::ScreenInfo>());
    }
    PlayButtonSound(raceButtonSound);
}

void TopMenuController::OnClickPlayPVP() {
    // The PVP entry fetches the tournament, the name, the record and the log before the hub opens.
    if (InputLock::IsLocked() || (Bottom() && Bottom()->IsMenuChanging())) {
        return;
    }
    NavigationHooks::EnsureInstalled();
    if (NavigationHooks::openPVPHub) {
        NavigationHooks::openPVPHub();
    }
    // The hook above is called for a locked hub too; only the burst, the analytics event and the
    // sound depend on the unlock.
    if (!BottomMenuController::IsMenuUnlocked(MenuType::PVPHub)) {
        return;
    }
    PlayBurst(pvpButtonParticles);
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackPvPAction("open", "");
    }
    PlayButtonSound(raceButtonSound);
}

void TopMenuController::OnClickBuild() {
    // CityPresent comes first because it also installs the hooks that the second operand reads.
    if (CityPresent() && NavigationHooks::openCityBuildMenu) {
        NavigationHooks::openCityBuildMenu();
    }
}

void TopMenuController::OnClickPlayModes() {
    if (!BottomMenuController::IsMenuUnlocked(MenuType::PVECircuitSelect_Missions)) {
        // A locked list is not opened; the bottom menu gets the tap and answers it as it does for
        // its own locked entries.
        if (BottomMenuController* bottom = Bottom()) {
            bottom->HandleLockedMenu(MenuType::PVECircuitSelect_Missions);
        }
        return;
    }
    NavigationHooks::EnsureInstalled();
    if (NavigationHooks::pushPVEModes) {
        NavigationHooks::pushPVEModes();
    }
}

namespace {
// "<label> <amount>" at the target, the amount with group separators.
void ShowTotal(const Engine::Ref<Engine::GameObject>& target, const UIToolTipController::ConfigPtr& config,
               const char* labelKey, int amount) {
    if (!UIToolTipController::HasInstance() || !target) {
        return;
    }
    UIToolTipController::Instance()->Show(
        target.Get(), config, OrvCore::OrvLocalization::Get(labelKey) + " " + Engine::ToString(amount, "N0"));
}
// Takes the getter as a member pointer so that both totals share one check for the player's data.
// Without that data the balance is 0, and the tip still opens.
int Balance(int (QFResourceData::*of)() const) {
    return PlayerInfoScript::HasInstance() ? (PlayerInfoScript::Instance()->SaveData.ResourceData.*of)() : 0;
}
} // namespace

void TopMenuController::OnClickTotalSC() {
    ShowTotal(TotalSCTipTarget, TotalSCTipConfig, "!!TOTAL_SC", Balance(&QFResourceData::SoftCurrency));
}

void TopMenuController::OnClickXPBar() {
    NavigationHooks::EnsureInstalled();
    if (NavigationHooks::openPlayerProfile) {
        NavigationHooks::openPlayerProfile();
    }
}

void TopMenuController::OnClickTotalHC() {
    ShowTotal(TotalHCTipTarget, TotalHCTipConfig, "!!TOTAL_HC", Balance(&QFResourceData::HardCurrency));
}

void TopMenuController::ShowStore(const std::string& storeTab) {
    // A request made while screens are changing is dropped without a log entry; the caller is not
    // told.
    if (ScreensChanging()) {
        return;
    }
    NavigationHooks::EnsureInstalled();
    // The hook returns whether it could open the tab. An empty slot and a refused name both end in
    // the error below.
    if (NavigationHooks::openStoreTab && NavigationHooks::openStoreTab(storeTab)) {
        return;
    }
    Engine::Debug::LogError("TopMenuController.ShowStore: no store tab is named " + storeTab, this);
}
