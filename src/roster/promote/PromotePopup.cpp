#include "roster/promote/PromotePopup.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "roster/levelup/RosterSuperstarXPSpinner.h"
#include "roster/CharacterDetailsPopup.h"
#include "roster/promote/CurrencyShortfall.h"
#include "roster/superstar/EvoSequenceController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/superstar/SuperstarFlyouts.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyMessages.h"
#include "social/GameNoticeManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Economy::Resources;

int Owned(const std::string& currency) {
    QFResourceData* resources = Resources();
    return resources ? resources->GetCurrencyAmount(currency) : 0;
}

int Attack(const CharacterItem& character) {
    return character.GetStat(CharacterInfoTooltip::StatForGemType(character.GetMainGemType()));
}

int Health(const CharacterItem& character) {
    return character.GetStat(0);
}

// The promote request of the current session, the screen blocked until its reply arrives.
void SendEvoWrestler(const std::string& characterID, std::function<void(bool)> done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session) {
        Engine::Debug::LogWarning("PromotePopup: no session to send the promotion of " + characterID);
        return;
    }
    auto op = Multiplayer::Multiplayer::EvoWrestler(
        *manager->session, characterID, [done = std::move(done)](bool success, const Engine::Json::Object*) {
            if (done) {
                done(success);
            }
        });
    if (OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->BlockTillMessage(OrvCore::KQMPMessageType::EVO_WRESTLER, nullptr,
                                                             op);
    }
    op->Execute();
}

} // namespace

PromotePopup::PromoteRequest& PromotePopup::SendPromoteRequest() {
    static PromoteRequest request = SendEvoWrestler;
    return request;
}

bool PromotePopup::RaisePromotePopup(const std::string& characterID) {
    QFResourceData* resources = Resources();
    if (!resources || !UIManager::HasInstance() || characterID.empty()) {
        return false;
    }
    std::shared_ptr<CharacterItem> owned = resources->GetCharacter(characterID);
    if (!owned) {
        return false;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoCharacterItem, std::move(owned));
    UIManager::Instance()->QueuePush(kShortName, info);
    return true;
}

Engine::Routine PromotePopup::PushRoutine(InfoPtr info) {
    characterItem = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoCharacterItem) : nullptr;
    if (characterItem) {
        Populate();
    } else {
        CloseScreen();
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void PromotePopup::OnFocus() {
    PopupContentScreen::OnFocus();
    if (characterItem) {
        Populate();
    }
}

void PromotePopup::Populate() {
    const CharacterItem& character = *characterItem;
    const CharacterData* row = character.Form;
    UIUtils::SetText(val_CharacterName, character.Name());

    const int cost = row ? row->PromotionShardCost : 0;
    const std::string shard = row && row->ShardType ? row->ShardType->ID() : std::string();
    const int owned = shard.empty() ? 0 : Owned(shard);
    UIUtils::SetText(val_ShardProgText, character.CanPromote()
                                            ? std::to_string(owned) + " / " + std::to_string(cost)
                                            : OrvCore::OrvLocalization::Get("!!MAX"));
    // A cost of 0 or less counts as enough.
    UIUtils::SetShown(EnhanceButton, owned >= cost);
    UIUtils::SetShown(FindButton, owned < cost);
    UIUtils::SetText(val_Power, std::to_string(character.GetPower()));
    UIUtils::SetText(val_Health, std::to_string(Health(character)));

    promoteChangeData = std::make_shared<PromoteChangeData>();
    promoteChangeData->targetRank = (row ? row->Rarity() : 0) + 1;
    if (std::shared_ptr<CharacterItem> next = character.CreateNextSS(true, false)) {
        promoteChangeData->deltaPower = next->GetPower() - character.GetPower();
        promoteChangeData->deltaAttack = Attack(*next) - Attack(character);
        promoteChangeData->deltaHealth = Health(*next) - Health(character);
    }
    UIUtils::SetText(val_PowerDelta, CurrencyShortfall::SignedGain(promoteChangeData->deltaPower));
    UIUtils::SetText(val_AttackDelta, CurrencyShortfall::SignedGain(promoteChangeData->deltaAttack));
    UIUtils::SetText(val_HealthDelta, CurrencyShortfall::SignedGain(promoteChangeData->deltaHealth));

    Costs = row ? row->PromoteCurrency : std::vector<ItemDataStrings>{};
    for (const ItemDataStrings& entry : Costs) {
        if (!entry.GetCurrencyData()) {
            Engine::Debug::LogWarning("Can NOT find Currency data -> [" + entry.CurrencyID() + "]");
        }
    }
}

void PromotePopup::OnClickFind() {
    RosterSuperstarXPSpinner::FindShardOf(characterItem ? characterItem->Form : nullptr);
}

void PromotePopup::OnClickPromote() {
    if (!characterItem) {
        return;
    }
    QFResourceData* resources = Resources();
    notEnoughCost.reset();
    if (resources) {
        if (const ItemDataStrings* shortCost = CurrencyShortfall::CheckCurrencyResource(Costs, *resources)) {
            notEnoughCost = *shortCost;
        }
    }
    if (notEnoughCost) {
        Engine::Ref<PromotePopup> self(this);
        CurrencyShortfall::ShowCurrencyNotEnoughPopup(characterItem->ID, notEnoughCost->CurrencyID(),
                                                      notEnoughCost->CurrencyAmount(), [self] {
                                                          if (self) {
                                                              self->OnClickPromote();
                                                          }
                                                      });
        return;
    }
    PromoteRequest& request = SendPromoteRequest();
    if (!request) {
        return;
    }
    Engine::Ref<PromotePopup> self(this);
    request(characterItem->ID, [self](bool success) {
        if (self) {
            self->PromoteCallback(success);
        }
    });
}

void PromotePopup::PromoteCallback(bool success) {
    if (!success || !characterItem) {
        return;
    }
    if (GameNoticeManager::HasInstance()) {
        GameNoticeManager::Instance()->isPauseActivatePromoteNotices = true;
    }
    QFResourceData* resources = Resources();
    std::shared_ptr<CharacterItem> promoted =
        resources ? resources->GetCharacterBySSGroupID(characterItem->SSGroupID) : nullptr;
    // The reply's handler queues the racer it replaced; this popup's racer is the same record, so
    // queuing it again keeps the presentation when the reply reached no handler.
    if (promoted && EvoSequenceController::HasInstance()) {
        EvoSequenceController::Instance()->QueuePromotePresentation(*characterItem);
    }
    if (promoted) {
        const int before = characterItem->Form ? characterItem->Form->Rarity() : 0;
        const int after = promoted->Form ? promoted->Form->Rarity() : 0;
        Engine::Journey::Log("character promote " + characterItem->ID + "->" + promoted->ID + " rarity " +
                             std::to_string(before) + "->" + std::to_string(after));
    }
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    UIScreen* top = screens ? screens->TopScreen() : nullptr;
    if (screens && promoted && (!top || top->m_PrefabShortName != RosterSuperstarHubController::kShortName)) {
        std::shared_ptr<PromoteChangeData> change = promoteChangeData;
        screens->SetCallbackWhenMenuClosed(kShortName, [promoted, change] {
            RosterSuperstarHubController* hub =
                UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>()
                                         : nullptr;
            if (!hub || !hub->HasBeenSetup) {
                RosterSuperstarHubController::OpenCharacterHub(promoted, change);
            } else {
                hub->promoteChangeData = change;
            }
        });
    }
    CloseScreen();
}

namespace {

using namespace ScreenLayout;

[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<PromotePopup>("OnClickPromote", &PromotePopup::OnClickPromote);
    Engine::Methods::Register<PromotePopup>("OnClickFind", &PromotePopup::OnClickFind);
    return true;
}();

Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("PromotePopup", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {800, 900});
    auto* screen = root->AddComponent<PromotePopup>();
    screen->NoTitleBarTrigger = true;
    auto label = [&](const char* name, Engine::Vector2 at, int size) {
        return Label(Box(name, content->transform(), at, {360, 60}), "", size);
    };
    screen->val_CharacterName.Reset(label("Name", {0, 360}, 52));
    screen->val_ShardProgText.Reset(label("ShardProg", {0, 260}, 40));
    screen->val_Power.Reset(label("Power", {-180, 140}, 40));
    screen->val_PowerDelta.Reset(label("PowerDelta", {180, 140}, 40));
    screen->val_AttackDelta.Reset(label("AttackDelta", {180, 60}, 40));
    screen->val_Health.Reset(label("Health", {-180, -20}, 40));
    screen->val_HealthDelta.Reset(label("HealthDelta", {180, -20}, 40));
    auto button = [&](const char* name, const char* key) {
        Engine::GameObject* object = Box(name, content->transform(), {0, -340}, {420, 100});
        Paint(object, Engine::Color(0.16f, 0.45f, 0.85f));
        object->AddComponent<Engine::Button>();
        Label(Fill("Label", object->transform()), OrvCore::OrvLocalization::Get(key), 40);
        return object;
    };
    Engine::GameObject* promote = button("EnhanceButton", "!!PROMOTE");
    // By name, so that each popup made from this template calls its own screen.
    promote->GetComponent<Engine::Button>()->onClick.AddPersistentListener(screen, "OnClickPromote");
    screen->EnhanceButton.Reset(promote);
    Engine::GameObject* find = button("FindButton", "!!FIND");
    find->GetComponent<Engine::Button>()->onClick.AddPersistentListener(screen, "OnClickFind");
    screen->FindButton.Reset(find);
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

void PromotePopup::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}
