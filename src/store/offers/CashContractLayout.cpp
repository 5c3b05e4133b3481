/*
 * Builds the cash contract popup's whole object tree in code and registers the builder as a
 * template, so no stored layout is needed. Build creates the root, puts the controller on it and
 * stores the widgets the controller drives in its fields. Control comes back by method name: the
 * buttons with a fixed action and the ends of the stamp tweens name controller methods, which are
 * registered with the engine during static initialization. Most texts start blank, and the parts
 * that depend on the mode or on progress start inactive, so nothing here reads a contract.
 */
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
#include "ui/tweens/EventDelegate.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonFeedback.h"

using namespace ScreenLayout;

namespace {

// Ties the two registrations in RegisterTemplate together: the short name leads to this path, and
// this path leads to Build.
constexpr const char* kPath = "UI/Prefabs/Store/CashContractDetails";

// The variable exists so that its initializer runs the registrations; its value is not read. Each
// string must match the name passed to a button or stamp in Build, so renaming a method means
// changing both places.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    using C = CashContractDetailsController;
    Register<C>("OnClickStart", &C::OnClickStart);
    Register<C>("OnClickClaim", &C::OnClickClaim);
    Register<C>("OnClickLastReward", &C::OnClickLastReward);
    // Inherited by the controller rather than declared in it, but registered under the same class,
    // since the Close button is given the controller as its target.
    Register<C>("CloseScreen", &C::CloseScreen);
    Register<C>("OnFirstBagCollected", &C::OnFirstBagCollected);
    Register<C>("OnLastBagCollected", &C::OnLastBagCollected);
    return true;
}();

const Engine::Color kPanel(0.08f, 0.1f, 0.16f);
const Engine::Color kCard(0.18f, 0.2f, 0.3f);
const Engine::Color kEarned(0.2f, 0.6f, 0.3f);

// Hands back the object it was given, so a creation call can be wrapped in place and its result
// still painted, filled or stored.
Engine::GameObject* Hidden(Engine::GameObject* go) {
    go->SetActive(false);
    return go;
}

// A see-through button over a picture, shrinking while pressed, for the reward's details.
Engine::Button* RewardButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                             Engine::Vector2 size) {
    // The alpha of 0 hides the box but leaves the button a graphic to be hit. Its raycastTarget is
    // therefore not switched off, as it is for the decorative boxes.
    Engine::GameObject* go = Box(name, parent, center, size);
    Paint(go, Engine::Color(1, 1, 1, 0));
    auto* button = go->AddComponent<Engine::Button>();
    go->AddComponent<UIButtonScale>()->mButtonRoot.Reset(button);
    return button;
}

// The "collected" stamp over a drop's bonus: it waits at no size, and its tween drops it from
// large onto the bonus; the group's end calls method on the screen.
UITweenController* CollectedStamp(Engine::Transform* parent, Engine::Transform* holderParent, const std::string& name,
                                  Engine::Vector2 center, CashContractDetailsController* screen, const char* method) {
    Engine::GameObject* stamp = Box(name, parent, center, {260, 70});
    // The stamp overlaps the reward buttons: the first drop's spans x -130 to 130, while its left
    // button spans -140 to -60. Stamp and label must both ignore raycasts, or they would take the
    // taps meant for the buttons, even at full size.
    Paint(stamp, Engine::Color(0.9f, 0.75f, 0.2f), "UI_Stamp_Collected")->raycastTarget = false;
    Label(stamp, "COLLECTED", 30)->raycastTarget = false;
    // Zero width and height hide the stamp while its object stays active, so the tween only has to
    // change the scale to show it.
    stamp->transform()->SetLocalScale(Engine::Vector3(0, 0, 1));
    Engine::GameObject* holder = Engine::GameObject::Create(name + "Tween", holderParent);
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* scale = holder->AddComponent<TweenScale>();
    scale->target.Reset(dynamic_cast<Engine::RectTransform*>(stamp->transform()));
    scale->duration = 0.35f;
    scale->method = UITweener::Method::BounceOut;
    // The 260 by 70 stamp starts at 650 by 175 and bounces down to its own size within 0.35.
    scale->from = Engine::Vector3(2.5f, 2.5f, 1);
    scale->to = Engine::Vector3(1, 1, 1);
    group->OnFinished.push_back(std::make_shared<EventDelegate>(screen, method));
    // Must stay last: by now the tween, its target and the end callback are all in place for the
    // group to find.
    holder->SetActive(true);
    return group;
}

// Positions are centres relative to the parent's centre. For example, the first bonus picture at
// {-100, -30} in a card at {-240, -110} lands at {-340, -140} in the content box.
Engine::GameObject* Build() {
    Engine::GameObject* root = ScreenRoot("CashContractDetails", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    // Below the title strip.
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {1000, 1160});
    Paint(content, kPanel)->raycastTarget = false;
    // Added before the widgets because the buttons and stamps below need its pointer. Its fields
    // are filled only afterwards, so code that runs during AddComponent would find them empty.
    auto* screen = root->AddComponent<CashContractDetailsController>();
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();

    // The host and what they say, the timer and the discount.
    screen->brandingImage.Reset(ArtImage("Branding", c, {-400, 560}, {200, 60}));
    screen->hostIcon.Reset(ArtImage("HostIcon", c, {-400, 470}, {120, 120}));
    screen->mainDescriptionText.Reset(BlankText("MainDescription", c, {20, 470}, {640, 110}, 30));
    // The text is a child of the tag, so switching the tag on or off takes the text with it. The
    // timer below is built the same way.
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
        // Gives x = -120 and x = 100. The reward buttons below repeat this formula and size, so a
        // change here must be made there too or the taps miss the pictures.
        const float x = -120.0f + 220.0f * float(i);
        screen->currencyImages.emplace_back(ArtImage("ContentImage" + std::to_string(i), e, {x, 20}, {90, 90}));
        screen->currencyAmountText.emplace_back(BlankText("ContentAmount" + std::to_string(i), e, {x, -45}, {200, 40}, 26));
    }
    screen->totalBagsCountText.Reset(BlankText("TotalBags", e, {380, 10}, {140, 60}, 36));
    // The rewards behind the pictures, in the order the screen lists them: the token (on the bag),
    // each content group's first item, then the first drop's bonuses (below).
    screen->rewardButtons.emplace_back(RewardButton("BagReward", e, {-370, 0}, {160, 160}));
    for (int i = 0; i < 2; ++i) {
        screen->rewardButtons.emplace_back(
            RewardButton("ContentReward" + std::to_string(i), e, {-120.0f + 220.0f * float(i), 20}, {90, 90}));
    }
    screen->everyBagPropositionText.Reset(BlankText("EveryDescription", e, {0, -105}, {900, 70}, 26));

    // The first drop's bonuses and the last drop's.
    Engine::GameObject* firstDrop = Box("FirstDrop", c, {-240, -110}, {460, 280});
    Paint(firstDrop, kCard)->raycastTarget = false;
    Engine::Transform* f = firstDrop->transform();
    screen->firstBagTitleText.Reset(BlankText("FirstTitle", f, {0, 105}, {440, 50}, 30));
    screen->firstBagDescriptionText.Reset(BlankText("FirstDescription", f, {0, 50}, {440, 60}, 24));
    for (int i = 0; i < 2; ++i) {
        // Gives x = -100 and x = 100; the image and amount at the same index belong to one bonus.
        const float x = -100.0f + 200.0f * float(i);
        screen->firstBagFeatItemImages.emplace_back(ArtImage("FirstImage" + std::to_string(i), f, {x, -30}, {80, 80}));
        screen->firstBagFeatItemAmountsText.emplace_back(
            BlankText("FirstAmount" + std::to_string(i), f, {x, -95}, {180, 40}, 26));
    }
    // Indices 3 and 4 of rewardButtons, so this loop has to come after the bag and content
    // buttons. The positions repeat those of the two pictures above.
    for (int i = 0; i < 2; ++i) {
        screen->rewardButtons.emplace_back(
            RewardButton("FirstReward" + std::to_string(i), f, {-100.0f + 200.0f * float(i), -30}, {80, 80}));
    }
    // Shares its centre with the description, so the banner covers the middle of that text once it
    // is shown.
    Engine::GameObject* firstEarned = Hidden(Box("FirstEarned", f, {0, 50}, {300, 50}));
    Paint(firstEarned, kEarned)->raycastTarget = false;
    Label(firstEarned, "EARNED", 26);
    screen->firstBagEarnedBanner.Reset(firstEarned);

    Engine::GameObject* lastDrop = Box("LastDrop", c, {240, -110}, {460, 280});
    Paint(lastDrop, kCard)->raycastTarget = false;
    Engine::Transform* l = lastDrop->transform();
    screen->lastBagTitleText.Reset(BlankText("LastTitle", l, {0, 105}, {440, 50}, 30));
    screen->lastBagDescriptionText.Reset(BlankText("LastDescription", l, {0, 50}, {440, 60}, 24));
    screen->lastBagFeatItemImage.Reset(ArtImage("LastImage", l, {-80, -40}, {90, 90}));
    screen->lastBagFeatItemAmountText.Reset(BlankText("LastAmount", l, {80, -40}, {180, 50}, 30));
    Engine::Button* lastReward = RewardButton("LastReward", l, {-80, -40}, {90, 90});
    lastReward->onClick.AddPersistentListener(screen, "OnClickLastReward");
    screen->lastRewardButton.Reset(lastReward);
    Engine::GameObject* lastEarned = Hidden(Box("LastEarned", l, {0, 50}, {300, 50}));
    Paint(lastEarned, kEarned)->raycastTarget = false;
    Label(lastEarned, "EARNED", 26);
    screen->lastBagEarnedBanner.Reset(lastEarned);
    screen->lastRewardPosterFX.Reset(Hidden(Box("PosterFX", l, {-80, -40}, {100, 100})));
    // Centred between the two bonus pictures, so one stamp serves both; the last drop's stamp sits
    // right on its single picture. The tween holders hang from the root, outside the cards.
    screen->firstBagCollectedTween.Reset(
        CollectedStamp(f, root->transform(), "FirstCollected", {0, -30}, screen, "OnFirstBagCollected"));
    screen->lastBagCollectedTween.Reset(
        CollectedStamp(l, root->transform(), "LastCollected", {-80, -40}, screen, "OnLastBagCollected"));
    // The flash on a bonus as its stamp lands; copied onto the bonus's picture.
    Engine::GameObject* fx = Hidden(Box("ClaimFX", root->transform(), {0, 0}, {120, 120}));
    Paint(fx, Engine::Color(1.0f, 0.95f, 0.6f, 0.8f), "FX_ContractClaim")->raycastTarget = false;
    screen->claimFXTemplate.Reset(fx);

    // How many drops, and the mode's button.
    screen->bagsOpenedText.Reset(BlankText("BagsOpened", c, {0, -300}, {900, 60}, 32));
    // Start and Claim occupy the same spot, so at most one should be active at a time. Both begin
    // hidden because the mode is not known while the tree is being built.
    screen->startButton.Reset(
        Hidden(KeyButton("Start", c, {0, -420}, {360, 110}, "!!CASH_CONTRACT_START", screen, "OnClickStart")
                   ->gameObject()));
    screen->claimButton.Reset(
        Hidden(KeyButton("Claim", c, {0, -420}, {360, 110}, "!!CASH_CONTRACT_CLAIM", screen, "OnClickClaim")
                   ->gameObject()));
    // Left visible, so the popup can be closed in either mode.
    MakeButton("Close", c, {440, -520}, {100, 80}, "X")->onClick.AddPersistentListener(screen, "CloseScreen");

    // The fade is given the content box, not the root, which leaves the sibling FrameRoot out of
    // it.
    screen->IntroTween.Reset(Fade(content, root->transform(), "Intro", true, 0.2f, false));
    screen->IntroTween->ResetOnPlay = true;
    return root;
}

} // namespace

namespace CashContractLayout {

// Can be called repeatedly: an existing template is left alone. Only the function is stored, so no
// objects are created here.
void RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, Build);
    }
    // try_emplace keeps an entry that already exists, so a path set earlier for this short name
    // wins over this one.
    UIPrefabs::Paths.try_emplace(CashContractDetailsController::kShortName, kPath);
}

} // namespace CashContractLayout
