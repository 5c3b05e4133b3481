/*
 * Builds and runs the popup where a player picks how often to simulate a fight card, pays, and
 * sees the rewards revealed. ChangeSimCount prices the chosen count and decides which buttons take
 * input. OnClickSim starts a purchase whose callback calls StartClaim and SendSimulation; the
 * outcome reaches OnSimulated, which returns to ChangeSimCount on failure or goes on to
 * SimCallback. That turns pendingRewards_ into tiles and starts ClaimRoutine. The simulating flag
 * is set from StartClaim until the outcome is handled and keeps OnClickSim from starting a second
 * run.
 */
#include "teams/simulation/SimulationPopupScreen.h"

#include "ui/popups/PopupFrameController.h"

#include <algorithm>
#include <cmath>

#include "campaign/screens/LootInfoController.h"
#include "city/CityUpsellPopup.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Text.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "gear/economy/RewardEntry.h"
#include "ui/popups/BannerController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

// Runs during static initialisation; the value exists just to make the lambda run. The strings
// must match the names BuildPopup gives to AddPersistentListener and KeyButton, so renaming a
// handler means changing both places.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<SimulationPopupScreen>("OnClickPlus", &SimulationPopupScreen::OnClickPlus);
    Register<SimulationPopupScreen>("OnClickMinus", &SimulationPopupScreen::OnClickMinus);
    Register<SimulationPopupScreen>("OnClickSim", &SimulationPopupScreen::OnClickSim);
    Register<SimulationPopupScreen>("CloseScreen", &SimulationPopupScreen::CloseScreen);
    return true;
}();

const Engine::Color kDisabledTint(0.666f, 0.666f, 0.666f, 1.0f);

// A button takes input or not, and shows it by the tint of every image under it.
void SetTakesInput(const Engine::Ref<Engine::Button>& button, bool takes) {
    if (!button) {
        return;
    }
    button->SetInteractable(takes);
    for (auto* image : button->gameObject()->GetComponentsInChildren<Engine::Image>(true)) {
        image->SetColor(takes ? Engine::Color::white() : kDisabledTint);
    }
}

void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (go) {
        go->SetActive(shown);
    }
}

// A group that scales part from one size to another (and fades it in when fadeIn is set); it
// takes no input lock, as the tiles reveal one after another.
UITweenController* ScaleTweens(Engine::GameObject* part, Engine::Transform* holderParent, const char* name,
                               float from, float to, float duration, bool fadeIn) {
    // Callers pass the parent of part as holderParent, so the holder sits beside part and stays
    // active when part is hidden.
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* rect = dynamic_cast<Engine::RectTransform*>(part->transform());
    auto* scale = holder->AddComponent<TweenScale>();
    scale->target.Reset(rect);
    scale->duration = duration;
    scale->from = Engine::Vector3(from, from, 1);
    scale->to = Engine::Vector3(to, to, 1);
    if (fadeIn) {
        part->GetOrAddComponent<Engine::CanvasGroup>();
        auto* fade = holder->AddComponent<TweenAlpha>();
        fade->target.Reset(rect);
        fade->duration = duration;
        fade->from = 0.0f;
        fade->to = 1.0f;
    }
    holder->SetActive(true);
    return group;
}

// Lays out both states at once: header and simButtonBlock for choosing, scroller and
// collectButtonBlock for results. The two lower blocks share the spot {0, -250}, so SetBlocks must
// show one pair and hide the other.
Engine::GameObject* BuildPopup() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("UI_FrontEnd_Simulation_Popup", 14);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {860, 900});
    Paint(content, Engine::Color(0.12f, 0.14f, 0.2f));
    auto* popup = root->AddComponent<SimulationPopupScreen>();
    popup->NoTitleBarTrigger = true;
    popup->frameRoot.Reset(frame);
    popup->contentRoot.Reset(content);
    Engine::Transform* at = content->transform();
    popup->val_Title.Reset(BlankText("Title", at, {0, 380}, {800, 70}, 44));
    Engine::GameObject* header = Box("Header", at, {0, 150}, {800, 300});
    popup->headerBlock.Reset(header);
    popup->val_Description.Reset(BlankText("Count", header->transform(), {0, 0}, {300, 100}, 60));
    popup->minusButton.Reset(MakeButton("MinusButton", header->transform(), {-280, 0}, {140, 140}, "-"));
    popup->minusButton->onClick.AddPersistentListener(popup, "OnClickMinus");
    popup->plusButton.Reset(MakeButton("PlusButton", header->transform(), {280, 0}, {140, 140}, "+"));
    popup->plusButton->onClick.AddPersistentListener(popup, "OnClickPlus");
    Engine::GameObject* scroller = Box("Scroller", at, {0, 100}, {800, 400});
    popup->scrollerBlock.Reset(scroller);
    Engine::GameObject* simBlock = Box("SimButtonBlock", at, {0, -250}, {600, 160});
    popup->simButtonBlock.Reset(simBlock);
    Engine::TextLabel* simLabel = nullptr;
    popup->simButton.Reset(MakeButton("SimButton", simBlock->transform(), {0, 0}, {500, 140}, "", &simLabel));
    popup->simButton->onClick.AddPersistentListener(popup, "OnClickSim");
    popup->val_SimLabel.Reset(simLabel);
    popup->val_SimCost.Reset(BlankText("SimCost", simBlock->transform(), {0, -95}, {600, 50}, 30));
    popup->rewardsGrid.Reset(Box("RewardsGrid", scroller->transform(), {0, 0}, {780, 380}));
    Engine::GameObject* collectBlock = Box("CollectButtonBlock", at, {0, -250}, {600, 160});
    popup->collectButtonBlock.Reset(collectBlock);
    popup->collectButton.Reset(KeyButton("CollectButton", collectBlock->transform(), {0, 0}, {500, 140},
                                         "!!COLLECT", popup, "CloseScreen"));
    popup->bannerParent.Reset(Box("BannerParent", root->transform(), {0, 0}, {1080, 300}));
    // The rewards' panel swells once as they are claimed.
    popup->claimTween.Reset(
        ScaleTweens(scroller, content->transform(), "ClaimTween", 1.08f, 1.0f, 0.3f, false));
    return root;
}

} // namespace

// Reads an id with an optional probability, cut at the first colon. "abc:0.5" gives abc and 0.5;
// "abc" keeps the whole string and kDefaultProbability. A number that doesn't parse also leaves
// the default.
void SimulationAbilityInfo::Populate(const std::string& value) {
    const auto colon = value.find(':');
    abilityID = value.substr(0, colon);
    probability = kDefaultProbability;
    if (colon != std::string::npos) {
        float parsed = 0;
        // NaN is refused because it is neither less nor greater than anything: CompareTo would
        // call it equal to every other value, and a sort would lose its consistent order.
        if (Engine::TryParseFloat(value.substr(colon + 1), parsed) && std::isfinite(parsed)) {
            probability = parsed;
        }
    }
}

int SimulationAbilityInfo::CompareTo(const SimulationAbilityInfo& other) const {
    return probability < other.probability ? -1 : probability > other.probability ? 1 : 0;
}

void SimulationPopupScreen::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}

// Pushes an info with no card id in it; with no id Card() finds nothing and the sim button takes
// no input. Without a UIManager the request is dropped.
void SimulationPopupScreen::RaiseQuestSimulation() {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(PREFAB_NAME, std::make_shared<ScreenInfo>());
    }
}

void SimulationPopupScreen::RaiseFightCardSimulation(const std::string& fightCardId) {
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<ScreenInfo>();
        info->Add(infoFightCard, fightCardId);
        UIManager::Instance()->QueuePush(PREFAB_NAME, info);
    }
}

// ShowTitle and ChangeSimCount both depend on currentFightCard, so it is set first. info is moved
// into the base routine last, after its id has been read.
Engine::Routine SimulationPopupScreen::PushRoutine(InfoPtr info) {
    currentFightCard = info ? info->TryGet<std::string>(infoFightCard) : std::string();
    ShowTitle();
    ChangeSimCount(1);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void SimulationPopupScreen::PostPush() {
    PopupContentScreen::PostPush();
    ShowTitle();
    SetBlocks(false);
}

void SimulationPopupScreen::ShowTitle() {
    if (val_Title) {
        val_Title->SetText(OrvCore::OrvLocalization::Get(currentFightCard.empty() ? "!!SIM_POPUP_TITLE"
                                                                                  : "!!SIM_FIGHTCARD_TITLE"));
    }
}

void SimulationPopupScreen::SetBlocks(bool results) {
    SetShown(headerBlock, !results);
    SetShown(simButtonBlock, !results);
    SetShown(scrollerBlock, results);
    SetShown(collectButtonBlock, results);
}

// Looks the card up afresh by id among the manager's current cards, so one that has left that list
// since the popup opened comes back as null. Null also covers an empty id, a missing feature and a
// missing manager; callers must test for it.
std::shared_ptr<FightCard> SimulationPopupScreen::Card() const {
    auto* feature = Orv::GameFeatures::FightCardFeature::HasInstance()
                        ? Orv::GameFeatures::FightCardFeature::Instance()
                        : nullptr;
    if (currentFightCard.empty() || !feature || !feature->Manager) {
        return nullptr;
    }
    for (const auto& card : feature->Manager->GetCurrentFightCards(false)) {
        if (card && card->Data && card->Data->ID() == currentFightCard) {
            return card;
        }
    }
    return nullptr;
}

// Takes the wanted total, not a step, and pulls it into minGames..maxGames. It is also the general
// refresh: OnSimulated calls it with the unchanged numGames to bring prices and buttons up to date
// after a failure.
void SimulationPopupScreen::ChangeSimCount(int count) {
    numGames = std::clamp(count, minGames, maxGames);
    // A card's runs cost what the server charges for them; a quest has nothing to simulate on.
    simCosts.clear();
    const auto card = Card();
    if (card) {
        simCosts = LootInfoController::EventSimCosts(*card, numGames, false);
    }
    std::string price;
    for (const auto& [currency, cost] : simCosts) {
        // Entries without a positive cost get no bar and no price; OnClickSim leaves them out of
        // the purchase too.
        if (cost <= 0) {
            continue;
        }
        // One bar a currency, whether the frame shows it already or will at the push.
        const bool queued = createResourceBarsOnPush &&
                            std::find(createResourceBarsOnPush->begin(), createResourceBarsOnPush->end(),
                                      currency) != createResourceBarsOnPush->end();
        if (!queued && !HasResourceBar(currency)) {
            CreateResourceBar(currency);
        }
        price += (price.empty() ? "" : "  ") +
                 UIButtonArt::FormatPriceText(cost, UIButtonArt::OwnedAmount(currency));
    }
    if (val_SimCost) {
        val_SimCost->SetText(price);
    }
    if (val_SimLabel) {
        val_SimLabel->SetText(OrvCore::OrvLocalization::Get("!!SIM") + " x" + std::to_string(numGames));
    }
    if (val_Description) {
        val_Description->SetText(std::to_string(numGames));
    }
    SetTakesInput(minusButton, minGames < numGames);
    SetTakesInput(plusButton, numGames < maxGames);
    // Only a card has a simulation to answer the banner.
    SetTakesInput(simButton, card != nullptr && !simulating);
}

void SimulationPopupScreen::OnClickSim() {
    // The button's state carries ChangeSimCount's verdict that a card exists; simulating is tested
    // as well because StartClaim sets it before SendSimulation turns the button off.
    if (!simButton || !simButton->interactable() || simulating) {
        return;
    }
    CityUpsellPopup::CostMap costs;
    for (const auto& [currency, cost] : simCosts) {
        if (cost > 0) {
            costs.emplace_back(currency, cost);
        }
    }
    // The callback holds a Ref and tests it when it runs, so nothing happens if the popup is gone
    // by then. simulating is tested again because a run may have started between the tap and the
    // callback.
    Engine::Ref<SimulationPopupScreen> self(this);
    CityUpsellPopup::AttemptPurchase(
        [self] {
            if (self && !self->simulating) {
                // StartClaim comes first because SendSimulation can fail before it returns, and
                // OnSimulated must then find the banner and the simulating flag in place to undo
                // them. The other way round, the banner would go up after the failure and stay.
                self->StartClaim();
                self->SendSimulation();
            }
        },
        costs, false, 0, false);
}

void SimulationPopupScreen::SendSimulation() {
    using Orv::GameFeatures::FightCardFeature;
    FightCardFeature* feature = FightCardFeature::HasInstance() ? FightCardFeature::Instance() : nullptr;
    const auto card = Card();
    if (!feature || !feature->Server || !card) {
        OnSimulated(false);
        return;
    }
    SetTakesInput(simButton, false);
    // Emptied before the request so that a reply without rewards can't show those of an earlier
    // run.
    pendingRewards_.clear();
    Engine::Ref<SimulationPopupScreen> self(this);
    // Rewards and outcome arrive by separate callbacks. This one just stores the list, so it is
    // set before Simulate is called; SimCallback uses the list once OnSimulated has accepted the
    // result.
    feature->Server->onProcessSimBattleUpdate =
        [self](const std::vector<std::shared_ptr<RewardEntry>>& rewards) {
            if (self) {
                self->pendingRewards_ = rewards;
            }
        };
    Engine::Journey::Log("sim popup " + currentFightCard + " runs " + std::to_string(numGames));
    const bool sent = feature->Simulate(*card, numGames, [self](bool success, const Engine::Json::Object*) {
        if (self) {
            self->OnSimulated(success);
        }
    });
    // A request that wasn't sent is handled like a failed reply, which closes the banner and lets
    // the player try again.
    if (!sent) {
        OnSimulated(false);
    }
}

void SimulationPopupScreen::OnSimulated(bool success) {
    using Orv::GameFeatures::FightCardFeature;
    using Orv::GameFeatures::FightCardServerController;
    FightCardFeature* feature = FightCardFeature::HasInstance() ? FightCardFeature::Instance() : nullptr;
    int code = 0;
    if (feature && feature->Server) {
        // A negative code counts as failure even when success is true: success with -5 fails,
        // success with 0 goes on to SimCallback. A failure without a negative code is logged as
        // -1.
        code = feature->Server->MessageErrorCode(
            feature->PrefixString(FightCardServerController::SIMULATE_FIGHT_CARD));
        // Dropped on success and failure alike, so that later updates don't write to this popup's
        // pendingRewards_.
        feature->Server->onProcessSimBattleUpdate = nullptr;
    }
    if (!success || code < 0) {
        // The server's refusal has its own popup; the count can be changed and tried again.
        Engine::Journey::Log("sim popup failed " + std::to_string(code < 0 ? code : -1));
        // Must be cleared before ChangeSimCount, which keeps the sim button off while simulating
        // is true.
        simulating = false;
        if (banner) {
            banner->NoCoroutineBannerClose();
        }
        ChangeSimCount(numGames);
        return;
    }
    SimCallback();
}

void SimulationPopupScreen::StartClaim() {
    simulating = true;
    if (bannerParent) {
        banner.Reset(BannerController::CreateAndShowBanner(
            bannerParent.Get(),
            OrvCore::OrvLocalization::Get(currentFightCard.empty() ? "!!SIM_BANNER_GAME"
                                                                   : "!!SIM_BANNER_GAMES"),
            -1.0f));
    }
}

void SimulationPopupScreen::SimCallback() {
    earnedRewardEntries.clear();
    earnedItems.clear();
    if (rewardsGrid) {
        // Children go from last to first so that the remaining indexes stay valid, and at once so
        // that the old tiles are gone before new ones are added.
        for (int i = rewardsGrid->transform()->childCount() - 1; i >= 0; --i) {
            Engine::Object::DestroyImmediate(rewardsGrid->transform()->GetChild(i)->gameObject());
        }
    }
    // The runs' rewards, one tile an item with the runs' total, each hidden until it is revealed.
    for (const auto& reward : pendingRewards_) {
        if (!reward) {
            continue;
        }
        // The search keeps entries in order of first appearance. Amounts 3 and 2 of one item
        // become a single entry with Amount 5, added to a copy so that the received entry stays as
        // it was.
        const auto same =
            std::find_if(earnedRewardEntries.begin(), earnedRewardEntries.end(),
                         [&](const auto& kept) { return kept->GetItemID() == reward->GetItemID(); });
        if (same == earnedRewardEntries.end()) {
            earnedRewardEntries.push_back(std::make_shared<RewardEntry>(*reward));
        } else {
            (*same)->Amount += reward->Amount;
        }
    }
    pendingRewards_.clear();
    for (std::size_t i = 0; i < earnedRewardEntries.size() && rewardsGrid; ++i) {
        const auto& entry = earnedRewardEntries[i];
        // Tiles fill rows of four, 200 apart across and 130 down. Index 5 is column 1, row 1, so
        // it sits at x = -300 + 200 = -100 and y = 120 - 130 = -10.
        Engine::GameObject* tile =
            ScreenLayout::Box("RewardTile", rewardsGrid->transform(),
                              {-300.0f + float(i % 4) * 200.0f, 120.0f - float(i / 4) * 130.0f}, {180, 120});
        auto* script = tile->AddComponent<SimRewardTileScript>();
        Engine::GameObject* item = ScreenLayout::Box("Item", tile->transform(), {0, 0}, {180, 120});
        Engine::TextLabel* label =
            ScreenLayout::BlankText("Reward", item->transform(), {0, 0}, {180, 120}, 26);
        const auto name = entry->DisplayName();
        label->SetText(std::to_string(entry->GetItemCount()) + " " +
                       OrvCore::OrvLocalization::Get(name ? *name : entry->GetItemName()));
        script->rewardAttachNode.Reset(item);
        script->preRevealTween.Reset(
            ScaleTweens(item, tile->transform(), "PreReveal", 1.0f, 0.6f, 0.01f, false));
        script->revealTween.Reset(ScaleTweens(item, tile->transform(), "Reveal", 0.6f, 1.0f, 0.2f, true));
        // Brings the item to 0.6, the size the reveal grows from, before it is hidden.
        // ClaimRoutine activates it again just before playing revealTween.
        script->preRevealTween->Play(false);
        item->SetActive(false);
        earnedItems.emplace_back(script);
    }
    Engine::Journey::Log("sim popup results " + std::to_string(earnedRewardEntries.size()));
    if (val_Title) {
        std::string title = OrvCore::OrvLocalization::Get("!!SIM_REWARDS_TITLE");
        Engine::ReplaceAll(title, "<val1>", std::to_string(numGames));
        val_Title->SetText(title);
    }
    if (banner) {
        banner->NoCoroutineBannerClose();
    }
    simulating = false;
    SetBlocks(true);
    // The results are collected, not dismissed: the frame rises to make room and loses its close.
    if (popupFrame) {
        popupFrame->OffsetFrame(-100);
        popupFrame->HideCloseButton();
    }
    // An earlier reveal is stopped before it can resume, as it holds a count taken from the old
    // earnedItems, which was cleared and refilled above.
    StopRoutine(claimCo_);
    claimCo_ = StartRoutine(ClaimRoutine());
}

// Eases in and out over b from 0 to 2: 0.5 gives 0.125, 1 gives 0.5, 1.5 gives 0.875 and 2 gives
// 1. Both branches meet at 0.5, so the scroll doesn't jump midway.
float SimulationPopupScreen::EasedScroll(float b) {
    return b < 1.0f ? 0.5f * b * b : -0.5f * ((b - 1.0f) * (b - 3.0f) - 1.0f);
}

Engine::Routine SimulationPopupScreen::ClaimRoutine() {
    const int count = int(earnedItems.size());
    // With no tiles length would be 0, and t / length would divide zero by zero.
    if (count == 0) {
        co_return;
    }
    co_await Engine::WaitForSeconds{0.3f};
    if (claimTween) {
        claimTween->Play();
    }
    // As long as claimTween's 0.3 second duration, so the tiles start after the swell.
    co_await Engine::WaitForSeconds{0.3f};
    // t measures the whole reveal and drives the scroll; timer measures the time since the last
    // tile and restarts at each one, with at most one tile revealed a frame.
    float t = 0, timer = 0;
    int next = 0;
    const float length = float(count) * kRevealStep;
    while (t / length < 1.0f) {
        const float dt = Engine::Time::deltaTime();
        t += dt;
        timer += dt;
        if (timer >= kRevealStep && next < count) {
            if (const auto& tile = earnedItems[std::size_t(next)]) {
                tile->revealed = true;
                if (tile->rewardAttachNode) {
                    tile->rewardAttachNode->SetActive(true);
                }
                if (tile->revealTween) {
                    tile->revealTween->Play();
                }
            }
            ++next;
            timer = 0;
        }
        // Dividing by half the length gives EasedScroll its 0 to 2 range: halfway through, the
        // argument is 1 and scrollValue is 0.5.
        scrollValue = EasedScroll(t / (length * 0.5f));
        co_await Engine::NextFrame{};
    }
}

// Lets two flags start the display steps by hand, without a request to the server. Each is cleared
// before its call, so setting it once gives one run; if both are set, StartClaim comes first and
// SimCallback closes its banner in the same frame.
void SimulationPopupScreen::Update() {
    if (TEST_StartClaim) {
        TEST_StartClaim = false;
        StartClaim();
    }
    if (TEST_SimCallback) {
        TEST_SimCallback = false;
        SimCallback();
    }
}
