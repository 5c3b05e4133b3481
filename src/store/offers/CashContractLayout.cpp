#include "store/offers/CashContractLayout.h"

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "store/offers/CashContractDetailsController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreenLayout;

namespace {

constexpr const char* kPath = "UI/Prefabs/Store/CashContractDetails";

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    using C = CashContractDetailsController;
    Register<C>("OnClickStart", &C::OnClickStart);
    Register<C>("OnClickClaim", &C::OnClickClaim);
    Register<C>("OnClickLastReward", &C::OnClickLastReward);
    Register<C>("CloseScreen", &C::CloseScreen);
    return true;
}();

const Engine::Color kPanel(0.08f, 0.1f, 0.16f);
const Engine::Color kCard(0.18f, 0.2f, 0.3f);
const Engine::Color kEarned(0.2f, 0.6f, 0.3f);

Engine::GameObject* Hidden(Engine::GameObject* go) {
    go->SetActive(false);
    return go;
}

Engine::GameObject* Build() {
    Engine::GameObject* root = ScreenRoot("CashContractDetails", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    // Below the title strip.
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {1000, 1160});
    Paint(content, kPanel)->raycastTarget = false;
    auto* screen = root->AddComponent<CashContractDetailsController>();
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();

    // The host and what they say, the timer and the discount.
    screen->hostIcon.Reset(ArtImage("HostIcon", c, {-400, 470}, {120, 120}));
    screen->mainDescriptionText.Reset(BlankText("MainDescription", c, {20, 470}, {640, 110}, 30));
    Engine::GameObject* discount = Hidden(Box("DiscountTag", c, {400, 470}, {160, 80}));
    Paint(discount, Engine::Color(0.85f, 0.25f, 0.2f))->raycastTarget = false;
    screen->discountTag.Reset(discount);
    screen->discountText.Reset(BlankText("DiscountText", discount->transform(), {0, 0}, {160, 80}, 30));
    Engine::GameObject* timer = Hidden(Box("Timer", c, {300, 380}, {340, 60}));
    screen->timerObject.Reset(timer);
    screen->timerText.Reset(BlankText("TimerText", timer->transform(), {0, 0}, {340, 60}, 28));

    // Every drop's bag and its two content groups.
    Engine::GameObject* every = Box("EveryDrop", c, {0, 200}, {940, 300});
    Paint(every, kCard)->raycastTarget = false;
    Engine::Transform* e = every->transform();
    screen->everyBagTitleText.Reset(BlankText("EveryTitle", e, {0, 110}, {900, 60}, 34));
    screen->detailsBagImage.Reset(ArtImage("BagImage", e, {-370, 0}, {160, 160}));
    for (int i = 0; i < 2; ++i) {
        const float x = -120.0f + 220.0f * float(i);
        screen->currencyImages.emplace_back(ArtImage("ContentImage" + std::to_string(i), e, {x, 20}, {90, 90}));
        screen->currencyAmountText.emplace_back(BlankText("ContentAmount" + std::to_string(i), e, {x, -45}, {200, 40}, 26));
    }
    screen->totalBagsCountText.Reset(BlankText("TotalBags", e, {380, 10}, {140, 60}, 36));
    screen->everyBagPropositionText.Reset(BlankText("EveryDescription", e, {0, -105}, {900, 70}, 26));

    // The first drop's bonuses and the last drop's.
    Engine::GameObject* firstDrop = Box("FirstDrop", c, {-240, -110}, {460, 280});
    Paint(firstDrop, kCard)->raycastTarget = false;
    Engine::Transform* f = firstDrop->transform();
    screen->firstBagTitleText.Reset(BlankText("FirstTitle", f, {0, 105}, {440, 50}, 30));
    screen->firstBagDescriptionText.Reset(BlankText("FirstDescription", f, {0, 50}, {440, 60}, 24));
    for (int i = 0; i < 2; ++i) {
        const float x = -100.0f + 200.0f * float(i);
        screen->firstBagFeatItemImages.emplace_back(ArtImage("FirstImage" + std::to_string(i), f, {x, -30}, {80, 80}));
        screen->firstBagFeatItemAmountsText.emplace_back(
            BlankText("FirstAmount" + std::to_string(i), f, {x, -95}, {180, 40}, 26));
    }
    Engine::GameObject* firstEarned = Hidden(Box("FirstEarned", f, {0, 50}, {300, 50}));
    Paint(firstEarned, kEarned)->raycastTarget = false;
    Label(firstEarned, "COLLECTED", 26);
    screen->firstBagEarnedBanner.Reset(firstEarned);

    Engine::GameObject* lastDrop = Box("LastDrop", c, {240, -110}, {460, 280});
    Paint(lastDrop, kCard)->raycastTarget = false;
    Engine::Transform* l = lastDrop->transform();
    screen->lastBagTitleText.Reset(BlankText("LastTitle", l, {0, 105}, {440, 50}, 30));
    screen->lastBagDescriptionText.Reset(BlankText("LastDescription", l, {0, 50}, {440, 60}, 24));
    screen->lastBagFeatItemImage.Reset(ArtImage("LastImage", l, {-80, -40}, {90, 90}));
    screen->lastBagFeatItemAmountText.Reset(BlankText("LastAmount", l, {80, -40}, {180, 50}, 30));
    MakeButton("LastReward", l, {0, -105}, {200, 50}, "?")->onClick.AddPersistentListener(screen, "OnClickLastReward");
    Engine::GameObject* lastEarned = Hidden(Box("LastEarned", l, {0, 50}, {300, 50}));
    Paint(lastEarned, kEarned)->raycastTarget = false;
    Label(lastEarned, "COLLECTED", 26);
    screen->lastBagEarnedBanner.Reset(lastEarned);
    screen->lastRewardPosterFX.Reset(Hidden(Box("PosterFX", l, {-80, -40}, {100, 100})));

    // How many drops, and the mode's button.
    screen->bagsOpenedText.Reset(BlankText("BagsOpened", c, {0, -300}, {900, 60}, 32));
    screen->startButton.Reset(
        Hidden(KeyButton("Start", c, {0, -420}, {360, 110}, "!!CASH_CONTRACT_START", screen, "OnClickStart")
                   ->gameObject()));
    screen->claimButton.Reset(
        Hidden(KeyButton("Claim", c, {0, -420}, {360, 110}, "!!CASH_CONTRACT_CLAIM", screen, "OnClickClaim")
                   ->gameObject()));
    MakeButton("Close", c, {440, -520}, {100, 80}, "X")->onClick.AddPersistentListener(screen, "CloseScreen");

    screen->IntroTween.Reset(Fade(content, root->transform(), "Intro", true, 0.2f, false));
    screen->IntroTween->ResetOnPlay = true;
    return root;
}

} // namespace

namespace CashContractLayout {

void RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, Build);
    }
    UIPrefabs::Paths.try_emplace(CashContractDetailsController::kShortName, kPath);
}

} // namespace CashContractLayout
