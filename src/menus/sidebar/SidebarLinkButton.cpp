/*
 * Binds a table row to a side-bar button and then runs the button from per-frame calls. Populate
 * records what should be shown, Tick switches the game object, counts the row down and drops it at
 * its end, and a tap acts on the row bound at that moment. The methods share data, a pointer that
 * is not owned and may be null, and isDataSet, which Tick clears on expiry and Populate sets
 * again.
 */
#include "menus/sidebar/SidebarLinkButton.h"

#include <algorithm>
#include <any>

#include "content/OrvResourceManager.h"
#include "core/RJUtilsClock.h"
#include "engine/util/Journey.h"
#include "menus/MainMenuController.h"
#include "menus/deeplinks/DeepLinkManager.h"
#include "menus/sidebar/SidebarLinkDataManager.h"
#include "session/PlayerInfoScript.h"
#include "store/StoreMain.h"
#include "store/ads/QFAdsManager.h"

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
        // A negative duration becomes 0, which Tick takes as no advert timer.
        advertTimerDuration = std::max(newData->Duration, 0);
        // A row without an end passes. With the margin of 30, a row with 30 seconds left is bound
        // and one with 29 falls through to the unbinding below.
        if (!end || (*end - now).TotalSeconds() >= kBindMarginSeconds) {
            expirationTime = end;
            // Binding the same row again refreshes its end and the advert settings but not the
            // icon, label or visibility, so a button hidden by PreventButtonShow stays hidden.
            if (newData != data) {
                shouldShowButton = true;
                // Compares with the old row's icon, so it must run before data is replaced.
                if (offerImage && (!data || data->IconTexture != newData->IconTexture) &&
                    OrvCore::OrvResourceManager::HasInstance()) {
                    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(newData->IconTexture,
                                                                                           offerImage.Get());
                }
                data = newData;
                // The single space keeps the label object active, since SetLabel hides it for
                // empty text; Tick writes the countdown over it.
                SetLabel(data->ShowTimer ? std::string(" ") : data->Text);
                if (data->Type == SidebarLinkType::RewardedVideo && QFAdsManager::HasInstance()) {
                    QFAdsManager::Instance()->LoadRewardedVideo();
                }
            }
            isDataSet = true;
            return;
        }
    } else {
        advertTimerDuration = 0;
        advertTimerExpired = false;
    }
    // Reached by a null row and by one too close to its end. isDataSet still becomes true: it says
    // that Populate has run, not that a row is bound.
    data = nullptr;
    shouldShowButton = false;
    expirationTime.reset();
    isDataSet = true;
}

void SidebarLinkButton::Tick(Engine::DateTime now) {
    Engine::GameObject* root = ButtonParent ? ButtonParent.Get() : gameObject();
    // Acts only when the wanted and the actual state differ, so the activation and the log entry
    // happen once per change, not once per frame.
    if (shouldShowButton && !isButtonShown) {
        isButtonShown = true;
        root->SetActive(true);
        if (data) {
            Engine::Journey::Log("sidebar link " + data->ID() + " shown");
        }
    } else if (!shouldShowButton && isButtonShown) {
        isButtonShown = false;
        root->SetActive(false);
    }
    if (!data) {
        return;
    }
    if (expirationTime) {
        // The cast cuts fractions off, so 1.9 seconds left counts as 1 and 0.9 as 0, which expires
        // the row.
        const auto left = static_cast<long long>((*expirationTime - now).TotalSeconds());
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
        // The end is fixed at the first visible frame and then kept, so time spent hidden counts
        // too. With a duration of 10 first seen at second 100, the end is 110; at 105 advertTimer
        // is 5, at 110 it is 0 and the timer has expired.
        if (!advertTimerEnd) {
            advertTimerEnd = now.AddSeconds(advertTimerDuration);
        }
        advertTimer = static_cast<int>((*advertTimerEnd - now).TotalSeconds());
        if (advertTimer < 1) {
            advertTimerExpired = true;
        }
    }
}

void SidebarLinkButton::OpenUriLink() {
    if (data) {
        DeepLinkManager::HandleOnDeepLinkRequested(data->GetUri(), true);
    }
}

void SidebarLinkButton::OnClickBtn() {
    if (!data) {
        return;
    }
    // If any condition fails, or the row yields no offer, the tap falls through to the row's link.
    if (data->Type == SidebarLinkType::CashContract && data->HasOfferId() && MainMenuController::HasInstance()) {
        if (OffersData* offer = data->GetOffer()) {
            MainMenuController::OpenContractBuyScreen(*offer, [](const std::any&) {}, {});
            return;
        }
    }
    if (data->Type == SidebarLinkType::RewardedVideo) {
        if (QFAdsManager::HasInstance()) {
            QFAdsPlacementType placement = QFAdsPlacementType::Invalid;
            if (location == SidebarLinkLocation::Home || location == SidebarLinkLocation::Home2) {
                placement = QFAdsPlacementType::Home;
            } else if (location == SidebarLinkLocation::Map) {
                placement = QFAdsPlacementType::Map;
            }
            QFAdsManager::Instance()->ShowRewardedVideoWithUI(placement);
        }
        // A video row ends here even without an ads manager, so its link is not followed.
        return;
    }
    OpenUriLink();
}
