/*
 * Binds a side-bar button to a table row and keeps its look in step with that row frame by frame.
 * Populate decides whether the row may show and records the wish in shouldShowButton; Tick
 * compares the wish with isButtonShown, opens or closes the button, then handles expiry, the
 * advert timer and the state of a video row. Populate and Tick must be given the same clock, the
 * server's, because both measure against expirationTime. A tap reads whichever row is bound at
 * that moment, so it does nothing once the row has expired.
 */
#include "home/sidebar/SidebarLinkButton.h"

#include <algorithm>
#include <any>
#include <climits>
#include <cstdint>

#include "content/OrvResourceManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/RJUtilsClock.h"
#include "engine/util/Journey.h"
#include "home/HomeEventCarousel.h"
#include "home/MainMenuController.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "home/sidebar/SidebarLinkDataManager.h"
#include "session/PlayerInfoScript.h"
#include "store/StoreMain.h"
#include "store/ads/QFAdsManager.h"
#include "store/offers/OffersDataManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"

// Empty text switches the label's object off, while a single space keeps it on with nothing
// visible in it.
void SidebarLinkButton::SetLabel(const std::string& text) {
    if (!label) {
        return;
    }
    label->SetText(text);
    label->gameObject()->SetActive(!text.empty());
}

void SidebarLinkButton::Populate(SidebarLinkData* newData, int where) {
    location = where;
    if (newData) {
        const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
        const std::optional<Engine::DateTime> end = newData->GetActiveEnd(now);
        advertTimerExpired = false;
        advertTimerDuration = std::max(newData->Duration, 0);
        // An end 30 seconds away still binds; one 29 seconds away falls through to the unbinding
        // below. A missing end counts as no expiry, so this test does not turn away a row with no
        // active window.
        if (!end || (*end - now).TotalSeconds() >= kBindMarginSeconds) {
            expirationTime = end;
            // Binding the same row again refreshes only the expiry and the timer length.
            // shouldShowButton is left alone, so a button held back by PreventButtonShow does not
            // reopen on each refresh.
            if (newData != data) {
                shouldShowButton = true;
                // Has to run before data is replaced: the old row's texture name tells whether a
                // new load is needed.
                if (offerImage && (!data || data->IconTexture != newData->IconTexture) &&
                    OrvCore::OrvResourceManager::HasInstance()) {
                    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(newData->IconTexture,
                                                                                           offerImage.Get());
                }
                data = newData;
                if (IsCooldownVideo()) {
                    SetLabel("");
                    UIUtils::SetShown(basicSparkleFX, false);
                } else {
                    // The space keeps the label's object active until Tick writes the first
                    // countdown into it.
                    SetLabel(data->ShowTimer ? std::string(" ") : data->Text);
                }
                if (data->Type == SidebarLinkType::RewardedVideo && QFAdsManager::HasInstance()) {
                    QFAdsManager::Instance()->LoadRewardedVideo();
                }
                // Comes after data is set, since SendOfferTracking takes the offer from the bound
                // row.
                if (data->Type == SidebarLinkType::Offer && data->HasOfferId()) {
                    SendOfferTracking(where, int(QFAnalyticsManager::ProposalActionType::load), "store");
                }
            }
            isDataSet = true;
            return;
        }
    } else {
        advertTimerDuration = 0;
        advertTimerExpired = false;
    }
    // Reached for a null row and for one too close to its end. isDataSet still becomes true,
    // because having nothing to show is also a settled answer.
    data = nullptr;
    shouldShowButton = false;
    expirationTime.reset();
    isDataSet = true;
}

void SidebarLinkButton::Tick(Engine::DateTime now) {
    Engine::GameObject* root = Root();
    // Acts only when the wish and the state differ, so each tween starts once per change and not
    // on every frame.
    if (shouldShowButton && !isButtonShown) {
        isButtonShown = true;
        root->SetActive(true);
        // The cash effects come only with the end of the show tween.
        if (ShowButtonTween) {
            UITweenController::PlayThen(ShowButtonTween.Get(), this, [this] { ShowEffectCash(); });
        }
        if (data) {
            Engine::Journey::Log("sidebar link " + data->ID() + " shown");
        }
    } else if (!shouldShowButton && isButtonShown) {
        isButtonShown = false;
        if (HideButtonTween) {
            UITweenController::PlayThen(HideButtonTween.Get(), this, [this] { Root()->SetActive(false); });
        } else {
            root->SetActive(false);
        }
    }
    if (!data) {
        return;
    }
    if (expirationTime) {
        const auto left = static_cast<long long>((*expirationTime - now).TotalSeconds());
        // The cast drops fractions, so 0.9 seconds left becomes 0 and the row expires. Clearing
        // isDataSet marks the button as needing a new Populate; shouldShowButton is not changed
        // here.
        if (left < 1) {
            Engine::Journey::Log("sidebar link " + data->ID() + " expired");
            data = nullptr;
            expirationTime.reset();
            isDataSet = false;
            return;
        }
        if (data->ShowTimer) {
            SetLabel(PlayerInfoScript::BuildSeasonDaysString(int(left)));
        }
    }
    if (advertTimerDuration > 0 && root->activeInHierarchy()) {
        // The deadline is fixed once and kept until ResetAdvertTimer, so hiding the button does
        // not pause it. With a duration of 20, a button first visible at 12:00:00 gets 12:00:20;
        // at 12:00:19.5 the remaining 0.5 is cut to 0 and the timer counts as expired.
        if (!advertTimerEnd) {
            advertTimerEnd = now.AddSeconds(advertTimerDuration);
        }
        advertTimer = static_cast<int>((*advertTimerEnd - now).TotalSeconds());
        if (advertTimer < 1) {
            advertTimerExpired = true;
        }
    }
    if (data->Type == SidebarLinkType::RewardedVideo) {
        TickVideo();
    }
}

// Needs a bound video row; Tick calls it after its own null check.
void SidebarLinkButton::TickVideo() {
    bool ready = true;
    bool enabled = true;
    if (IsCooldownVideo()) {
        const long long wait = QFAdsManager::GetAdvertAvailableRewardTime();
        ready = wait < 1;
        if (!ready) {
            SetLabel(PlayerInfoScript::BuildSeasonDaysString(int(std::min<long long>(wait, INT32_MAX))));
            // During the wait a tap is allowed only if the advert can still reward a grab bag.
            enabled = QFAdsManager::HasInstance() && QFAdsManager::Instance()->DoesAdvertVideoRewardGrabBag();
        }
    }
    if (ready) {
        SetLabel(data->Text);
    }
    if (spriteImage && spriteReadyImage) {
        // The ready art's active flag serves as the previous state, so it must be read before the
        // two SetActive calls below. The stack count is then touched only when readiness changes.
        if (ready != spriteReadyImage->gameObject()->activeSelf()) {
            SetStackCount(ready ? -1 : 0, false);
        }
        spriteImage->gameObject()->SetActive(!ready);
        spriteReadyImage->gameObject()->SetActive(ready);
    }
    QFAdsManager* ads = QFAdsManager::HasInstance() ? QFAdsManager::Instance() : nullptr;
    const bool loaded = ads && ads->isVideoLoaded();
    // Alpha follows loading alone: a loaded video that is cooling down may refuse taps yet stays
    // at full brightness.
    EnableButton(loaded && enabled, loaded);
    if (!loaded) {
        if (HomeEventCarousel::HasInstance()) {
            HomeEventCarousel::Instance()->StartAdvertLoadRetryCoroutine();
        }
    } else if (ready && !analytics_sent) {
        analytics_sent = true;
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackAdSurfaced(data->ID(), QFAdsPlacementType::Home, OrvCore::AnalyticsKeySet());
        }
    }
}

void SidebarLinkButton::ShowEffectCash() {
    if (IsCooldownVideo()) {
        return;
    }
    for (const auto& effect : cashEffectRoots) {
        UIUtils::SetShown(effect, true);
    }
}

// Setting isButtonShown keeps Tick from playing the show tween a second time. If shouldShowButton
// is false, the next Tick closes the button again.
void SidebarLinkButton::DoShowTween() {
    Root()->SetActive(true);
    isButtonShown = true;
    if (ShowButtonTween) {
        UITweenController::PlayThen(ShowButtonTween.Get(), this, [this] { ShowEffectCash(); });
    }
}

// While shouldShowButton stays true, the next Tick reopens the button, so a lasting close also
// needs PreventButtonShow.
void SidebarLinkButton::DoCloseTween() {
    ResetAdvertTimer();
    isButtonShown = false;
    if (HideButtonTween) {
        UITweenController::PlayThen(HideButtonTween.Get(), this, [this] { Root()->SetActive(false); });
    } else {
        Root()->SetActive(false);
    }
}

Engine::Routine SidebarLinkButton::ActivateSparkleWithDelay(float seconds) {
    if (IsCooldownVideo()) {
        co_return;
    }
    // Run by the owner, so the button may be gone when the wait ends.
    Engine::Ref<SidebarLinkButton> self(this);
    co_await Engine::WaitForSeconds{seconds};
    if (self) {
        UIUtils::SetShown(self->basicSparkleFX, true);
    }
}

std::string SidebarLinkButton::GetOfferID() const { return data ? data->OfferId : std::string(); }

QFAdsPlacementType SidebarLinkButton::GetAdvertPlacementType() const {
    if (location == SidebarLinkLocation::Home || location == SidebarLinkLocation::Home2) {
        return QFAdsPlacementType::Home;
    }
    return location == SidebarLinkLocation::Map ? QFAdsPlacementType::Map : QFAdsPlacementType::Invalid;
}

// Tests the configured cooldown, not the time left: with a cooldown above zero a video row counts
// even when it is ready to play.
bool SidebarLinkButton::IsCooldownVideo() const {
    return data && data->Type == SidebarLinkType::RewardedVideo && MiscParams::AdvertVideoCooldownMinutes() > 0;
}

void SidebarLinkButton::SendOfferTracking(int where, int action, const std::string& context) {
    using Location = QFAnalyticsManager::ProposalLocationType;
    Location proposal = Location::home;
    int index = 0;
    // Both home columns report the home location; index 1 tells the second from the first.
    if (where == SidebarLinkLocation::Home2) {
        index = 1;
    } else if (where == SidebarLinkLocation::Map) {
        proposal = Location::map;
    } else if (where == SidebarLinkLocation::Superstar) {
        proposal = Location::roster;
    }
    if (OffersData* offer = data ? data->GetOffer() : nullptr) {
        offer->SendAnalytics(int(proposal), index, action, context);
    }
}

void SidebarLinkButton::EnableButton(bool enable, bool fullAlpha) {
    if (button) {
        button->SetInteractable(enable);
    }
    // The group is looked up, or added when the object has none, on the first call and then kept.
    if (!canvasGroup) {
        canvasGroup.Reset(gameObject()->GetComponent<Engine::CanvasGroup>());
        if (!canvasGroup) {
            canvasGroup.Reset(gameObject()->AddComponent<Engine::CanvasGroup>());
        }
    }
    canvasGroup->SetAlpha(fullAlpha ? 1.0f : 0.5f);
}

void SidebarLinkButton::OpenUriLink() {
    if (data) {
        DeepLinkManager::HandleOnDeepLinkRequested(data->GetUri(), true);
    }
}

void SidebarLinkButton::OnClickBtn() {
    if (!button || !data) {
        return;
    }
    // If the offer is not in the table or there is no main menu, the tap falls through to the
    // row's link.
    if (data->Type == SidebarLinkType::CashContract && data->HasOfferId() && MainMenuController::HasInstance()) {
        if (OffersData* offer = data->GetOffer()) {
            MainMenuController::OpenContractBuyScreen(*offer, &StoreMain::OfferConfirmModalCallback, {});
            return;
        }
    }
    if (data->Type == SidebarLinkType::RewardedVideo) {
        if (QFAdsManager::HasInstance()) {
            QFAdsManager::Instance()->ShowRewardedVideoWithUI(GetAdvertPlacementType());
        }
        // Returns even without an ads manager, so a video row never opens its link.
        return;
    }
    if (data->Type == SidebarLinkType::Offer && data->HasOfferId()) {
        Engine::Journey::Log("store open offer " + data->OfferId + " via sidebar");
        StoreMain::OpenOfferModal(data->OfferId);
        return;
    }
    OpenUriLink();
}
