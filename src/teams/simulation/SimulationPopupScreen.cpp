#include "teams/simulation/SimulationPopupScreen.h"

#include <algorithm>
#include <cmath>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Text.h"
#include "ui/popups/BannerController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

namespace {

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
    Engine::GameObject* collectBlock = Box("CollectButtonBlock", at, {0, -250}, {600, 160});
    popup->collectButtonBlock.Reset(collectBlock);
    popup->collectButton.Reset(
        KeyButton("CollectButton", collectBlock->transform(), {0, 0}, {500, 140}, "!!COLLECT", popup, "CloseScreen"));
    popup->bannerParent.Reset(Box("BannerParent", root->transform(), {0, 0}, {1080, 300}));
    return root;
}

} // namespace

void SimulationAbilityInfo::Populate(const std::string& value) {
    const auto colon = value.find(':');
    abilityID = value.substr(0, colon);
    probability = kDefaultProbability;
    if (colon != std::string::npos) {
        float parsed = 0;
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
        val_Title->SetText(OrvCore::OrvLocalization::Get(currentFightCard.empty() ? "!!SIM_POPUP_TITLE" : "!!SIM_FIGHTCARD_TITLE"));
    }
}

void SimulationPopupScreen::SetBlocks(bool results) {
    SetShown(headerBlock, !results);
    SetShown(simButtonBlock, !results);
    SetShown(scrollerBlock, results);
    SetShown(collectButtonBlock, results);
}

void SimulationPopupScreen::ChangeSimCount(int count) {
    numGames = std::clamp(count, minGames, maxGames);
    // The simulation's price is the server's to give; none is known yet.
    simCosts.clear();
    if (val_SimLabel) {
        val_SimLabel->SetText(OrvCore::OrvLocalization::Get("!!SIM") + " x" + std::to_string(numGames));
    }
    if (val_Description) {
        val_Description->SetText(std::to_string(numGames));
    }
    SetTakesInput(minusButton, minGames < numGames);
    SetTakesInput(plusButton, numGames < maxGames);
    // Nothing answers a simulation yet: the button stays off so no banner waits for ever.
    SetTakesInput(simButton, false);
}

void SimulationPopupScreen::OnClickSim() {
    if (!simButton || !simButton->interactable()) {
        return;
    }
    StartClaim();
}

void SimulationPopupScreen::StartClaim() {
    simulating = true;
    if (bannerParent) {
        banner.Reset(BannerController::CreateAndShowBanner(
            bannerParent.Get(),
            OrvCore::OrvLocalization::Get(currentFightCard.empty() ? "!!SIM_BANNER_GAME" : "!!SIM_BANNER_GAMES"), -1.0f));
    }
}

void SimulationPopupScreen::SimCallback() {
    earnedRewardEntries.clear();
    earnedItems.clear();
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
    StopRoutine(claimCo_);
    claimCo_ = StartRoutine(ClaimRoutine());
}

float SimulationPopupScreen::EasedScroll(float b) {
    return b < 1.0f ? 0.5f * b * b : -0.5f * ((b - 1.0f) * (b - 3.0f) - 1.0f);
}

Engine::Routine SimulationPopupScreen::ClaimRoutine() {
    const int count = int(earnedItems.size());
    if (count == 0) {
        co_return;
    }
    co_await Engine::WaitForSeconds{0.3f};
    co_await Engine::WaitForSeconds{0.3f};
    float t = 0, timer = 0;
    int next = 0;
    const float length = float(count) * kRevealStep;
    while (t / length < 1.0f) {
        const float dt = Engine::Time::deltaTime();
        t += dt;
        timer += dt;
        if (timer >= kRevealStep && next < count) {
            if (earnedItems[std::size_t(next)]) {
                earnedItems[std::size_t(next)]->revealed = true;
            }
            ++next;
            timer = 0;
        }
        scrollValue = EasedScroll(t / (length * 0.5f));
        co_await Engine::NextFrame{};
    }
}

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
