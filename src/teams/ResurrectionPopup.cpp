/*
 * Offers a paid revive of the user's fighters and shows the class wheel popup. A push stores the
 * revive count and both callbacks, then prices the fighters. YesClicked sends the request when the
 * balance covers the price, or opens a cash pack offer that sends it after success. The server's
 * reply leads to OnResurrect or, when negative, to Decline; isResurrected and declined each keep
 * their own callback from running twice. The builders bind buttons to methods by name, so those
 * names must match the registrations beside them.
 */
#include "teams/ResurrectionPopup.h"

#include <algorithm>
#include <any>
#include <memory>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/bundles/ODLMiscDataManager.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/QFResourceData.h"
#include "store/StorePackOfferPopup.h"
#include "ui/UIAssets.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

constexpr const char* kHardCurrency = "HardCurrency";

PlayerInfoScript* PlayerInfo() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
}

// Empty outside a battle, which makes the price 0 and the id list empty. Entries may be null, so
// callers test each one.
std::vector<PlayerState*> UserFighters() {
    IBattleGame* game = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
    return game ? IBattleGameExtensions::GetUserPlayers(*game) : std::vector<PlayerState*>{};
}

} // namespace

// ---- ResurrectionPopup ---------------------------------------------------------------------------

void ResurrectionPopup::ShowPopup(int resurrectCount, Action onResurrect, Action onDontResurrect) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>(3);
    // PushRoutine reads the entries back later by the same keys and types, so a change of type
    // here must be made there too.
    info->Add(infoResurrectCount, resurrectCount);
    info->Add(infoOnResurrect, std::move(onResurrect));
    info->Add(infoOnDontResurrect, std::move(onDontResurrect));
    UIManager::Instance()->QueuePush(prefabName, std::move(info));
}

int ResurrectionPopup::CostFor(const std::vector<int>& rarities, int resurrectCount) {
    long long total = 0;
    for (int rarity : rarities) {
        const long long one = MiscParams::Instance().GetResurrectionCost(rarity, resurrectCount);
        // A negative cost counts as 0, and the sum is capped after each step in a wider type so it
        // cannot overflow. Costs of 2147483600 and 100 would give 2147483700 and are held at
        // 2147483647, which still fits the returned int.
        total = std::min<long long>(total + std::max<long long>(one, 0), kNoCost);
    }
    return int(total);
}

int ResurrectionPopup::GetCost() const {
    std::vector<int> rarities;
    for (PlayerState* fighter : UserFighters()) {
        const CharacterItem* character = fighter ? fighter->Character().get() : nullptr;
        // A fighter without a character or form is priced as rarity 0 and not left out.
        rarities.push_back(character && character->Form ? character->Form->Rarity() : 0);
    }
    return CostFor(rarities, ResurrectCount);
}

Engine::Routine ResurrectionPopup::PushRoutine(InfoPtr info) {
    // Read before SetupPopup, whose price depends on ResurrectCount, and before info is moved into
    // the base push. A null info leaves the fields as they are.
    if (info) {
        ResurrectCount = info->TryGet<int>(infoResurrectCount);
        OnResurrect = info->TryGet<Action>(infoOnResurrect);
        OnDontResurrect = info->TryGet<Action>(infoOnDontResurrect);
    }
    SetupPopup();
    SetTitle("!!RESURRECT_TITLE", true, titleWidth, true);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void ResurrectionPopup::SetupPopup() {
    // Asked for once: before the frame exists the bar waits in the push's list.
    const bool queued = createResourceBarsOnPush &&
                        std::find(createResourceBarsOnPush->begin(), createResourceBarsOnPush->end(),
                                  kHardCurrency) != createResourceBarsOnPush->end();
    // SetupPopup runs on the push and again when Show turns the popup on, so without this test a
    // bar still waiting in the list would be requested twice.
    if (!queued) {
        CreateResourceBar(kHardCurrency);
    }
    const int cost = GetCost();
    PlayerInfoScript* player = PlayerInfo();
    const int owned = player ? player->SaveData.ResourceData.HardCurrency() : 0;
    const std::string price = UIButtonArt::FormatPriceText(cost, owned, false);
    if (restoreButtonArt) {
        restoreButtonArt->UpdateButtonPriceText(price);
        restoreButtonArt->UpdateButtonPriceIconByCurrencyData(UIButtonArt::CurrencyRow(kHardCurrency));
    }
    if (costLabel) {
        costLabel->SetText(price);
    }
}

void ResurrectionPopup::Show(bool show) {
    // A repeated call with the same value neither restarts a tween nor refreshes the price; only a
    // change does.
    if (shown == show) {
        return;
    }
    shown = show;
    if (show) {
        SetupPopup();
        if (showTween) {
            showTween->Play();
        }
    } else if (hideTween) {
        hideTween->Play();
    }
}

void ResurrectionPopup::YesClicked() {
    if (storePackOfferPopupShown) {
        return;
    }
    PlayerInfoScript* player = PlayerInfo();
    const int owned = player ? player->SaveData.ResourceData.HardCurrency() : 0;
    const int cost = GetCost();
    // The price is worked out afresh on the click and not taken from the label. With 30 owned and
    // a cost of 50, the code goes on to offer packs for the missing 20.
    if (player && owned >= cost) {
        Resurrect();
        return;
    }
    // Without a purchase screen there is nothing to offer for the missing amount.
    if (!currencyPurchaseScreenPrefab) {
        return;
    }
    Engine::Ref<ResurrectionPopup> self(this);
    // Set before the offer opens, so a callback that clears it cannot be overwritten afterwards.
    // While it is set, YesClicked and CloseScreen do nothing.
    storePackOfferPopupShown = true;
    StorePackOfferPopup::ShowCashPackOffer(
        cost - owned, "!!CURRENCY_CASH_CONTINUE_BATTLE",
        [self] {
            // The callback runs after this method may have returned, so the popup is tested again
            // before use.
            if (self) {
                self->Resurrect();
            }
        },
        StorePackOfferPopup::ProposalContext{"battle", "revive"},
        [self] {
            if (self) {
                self->storePackOfferPopupShown = false;
            }
        });
}

// True means the request was sent, not that anyone was revived; the outcome arrives in OnReply.
bool ResurrectionPopup::Resurrect() {
    PlayerInfoScript* player = PlayerInfo();
    // Checked again because the pack offer's callback also lands here, without passing the test in
    // YesClicked.
    if (!player || player->SaveData.ResourceData.HardCurrency() < GetCost()) {
        return false;
    }
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!manager || !manager->session || !bus) {
        return false;
    }
    std::vector<std::string> ids;
    for (PlayerState* fighter : UserFighters()) {
        if (fighter && fighter->Character()) {
            ids.push_back(fighter->Character()->ID);
        }
    }
    std::optional<std::string> stage;
    // The stage stays unset in PVP and when no quest is active.
    if (!player->StateData.IsPVP()) {
        if (const QuestData* quest = player->StateData.CurrentActiveQuest()) {
            stage = quest->ID();
        }
    }
    const QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    const std::string battleId = analytics ? analytics->GetStoredBattleID() : std::string();
    auto op = Multiplayer::Multiplayer::ResurrectAll(*manager->session, ids, ResurrectCount, battleId, stage,
                                                     nullptr);
    Engine::Ref<ResurrectionPopup> self(this);
    // The handler is registered before Execute sends the request, so it is already waiting when
    // the reply comes.
    bus->BlockTillMessage(
        OrvCore::KQMPMessageType::RESURRECT_ALL,
        [self](const std::string&) {
            // The bus is looked up again at reply time and not captured, as it may be gone by
            // then. A missing bus or response becomes -1 and takes the same path as a refusal.
            auto* b = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
            const auto* response = b ? b->GetMessageResponse(OrvCore::KQMPMessageType::RESURRECT_ALL) : nullptr;
            if (self) {
                self->OnReply(response ? response->errorCode : -1);
            }
            return true;
        },
        op);
    op->Execute();
    return true;
}

void ResurrectionPopup::OnReply(int errorCode) {
    // With a popup controller the decline waits until the player answers the message; without one
    // it happens at once. Neither path closes this popup.
    if (errorCode < 0) {
        if (OrvCore::SimplePopupController::HasInstance()) {
            Engine::Ref<ResurrectionPopup> self(this);
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                "Could not rescue", "Error occurred rescuing Superstar",
                [self] {
                    if (self) {
                        self->Decline();
                    }
                },
                OrvCore::PopupPriority::ServerError);
        } else {
            Decline();
        }
        return;
    }
    if (isResurrected) {
        return;
    }
    // Set before the callback runs, so that a CloseScreen call made from inside it does not count
    // as a decline.
    isResurrected = true;
    if (OnResurrect) {
        OnResurrect();
    }
    // The base version is called directly because this class's own CloseScreen returns early while
    // storePackOfferPopupShown is set, which can still be so after a purchase.
    PopupContentScreen::CloseScreen();
}

void ResurrectionPopup::CloseScreen() {
    if (storePackOfferPopupShown) {
        return;
    }
    PopupContentScreen::CloseScreen();
    if (!isResurrected) {
        Decline();
    }
}

void ResurrectionPopup::Decline() {
    if (declined) {
        return;
    }
    // Set before the callback, so a callback that closes the popup and comes back here stops at
    // the test above.
    declined = true;
    if (OnDontResurrect) {
        OnDontResurrect();
    }
}

namespace {

// The question in the frame's title, the price button and the decline button.
Engine::GameObject* BuildResurrection() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot(ResurrectionPopup::prefabName, 20);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {760, 520});
    Paint(content, Engine::Color(0.12f, 0.1f, 0.22f));
    // Added before the buttons, which need the component as the target of their click methods.
    auto* popup = root->AddComponent<ResurrectionPopup>();
    popup->frameRoot.Reset(frame);
    popup->contentRoot.Reset(content);
    Engine::Button* yes =
        KeyButton("RestoreButton", content->transform(), {0, 60}, {400, 160}, "!!YES", popup, "YesClicked");
    auto* art = yes->gameObject()->AddComponent<UIButtonArt>();
    // Looked up before the price label is created under the same button, so the search cannot
    // return that one.
    art->val_ButtonName.Reset(yes->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
    Engine::GameObject* priceGroup = Box("PriceGroup", yes->transform(), {0, -50}, {380, 44});
    art->val_PurchaseCost.Reset(KeyLabel(Box("Price", priceGroup->transform(), {20, 0}, {300, 44}), "", 30));
    art->img_PurchaseIcon.Reset(ArtImage("PriceIcon", priceGroup->transform(), {-160, 0}, {40, 40}));
    art->BottomPriceGroup.Reset(priceGroup);
    art->parentButton.Reset(yes);
    // SetupPopup writes the price through this art; costLabel is left empty by this template and
    // is skipped there.
    popup->restoreButtonArt.Reset(art);
    KeyButton("CloseButton", content->transform(), {0, -170}, {300, 100}, "!!BUTTON_CLOSE", popup,
              "CloseScreen");
    return root;
}

// The value is never read: its initialiser runs at program start for the side effect of
// registering the methods.
[[maybe_unused]] const bool resurrectionMethods = [] {
    Engine::Methods::Register<ResurrectionPopup>("YesClicked", &ResurrectionPopup::YesClicked);
    Engine::Methods::Register<ResurrectionPopup>("CloseScreen", &ResurrectionPopup::CloseScreen);
    return true;
}();

} // namespace

void ResurrectionPopup::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildResurrection);
    }
    // Maps the short name that ShowPopup pushes to the template's path. An entry already present
    // is kept, so repeated calls change nothing.
    UIPrefabs::Paths.try_emplace(prefabName, kTemplatePath);
}

// ---- RPSPopupController --------------------------------------------------------------------------

namespace {

// The class wheel and the back button; the title comes with the push.
Engine::GameObject* BuildClassAdvantage() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot(RPSPopupController::prefabName, 20);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {760, 700});
    Paint(content, Engine::Color(0.12f, 0.1f, 0.22f));
    auto* popup = root->AddComponent<RPSPopupController>();
    popup->frameRoot.Reset(frame);
    popup->contentRoot.Reset(content);
    // Painted with the built-in wheel, and kept in WheelSprite so that PushRoutine can load the
    // on-demand texture into the same image.
    popup->WheelSprite.Reset(
        Paint(Box("Wheel", content->transform(), {0, 40}, {520, 520}), Engine::Color(1, 1, 1), "UI/Misc/ClassWheel"));
    KeyButton("BackButton", content->transform(), {0, -290}, {300, 100}, "!!BUTTON_BACK", popup, "OnClickBack");
    return root;
}

[[maybe_unused]] const bool rpsMethods = [] {
    Engine::Methods::Register<RPSPopupController>("OnClickBack", &RPSPopupController::OnClickBack);
    return true;
}();

} // namespace

void RPSPopupController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildClassAdvantage);
    }
    UIPrefabs::Paths.try_emplace(prefabName, kTemplatePath);
}

Engine::Routine RPSPopupController::PushRoutine(InfoPtr info) {
    // The wheel's art is an on-demand texture; a data set without its row keeps the built-in one.
    if (const std::string wheel = ODLMiscDataManager::GetODLPath("rpsWheel"); WheelSprite && !wheel.empty()) {
        UIAssets::Current().LoadLooseTextureToImage(wheel, WheelSprite.Get(), {}, {}, true);
    }
    SetTitle("!!RPS_TITLE", false, titleWidth, true);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void RPSPopupController::OnClickBack() {
    auto* flow = OrvCore::SceneFlowManager::Instance();
    // Without a scene flow manager this counts as being outside battle, so the popup closes.
    const bool inBattle = flow && flow->InBattleScene();
    if (!inBattle) {
        CloseScreen();
    } else if (OutroTween) {
        OutroTween->Play();
    }
}
