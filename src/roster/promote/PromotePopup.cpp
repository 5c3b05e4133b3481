/*
 * Shows what promoting an owned superstar brings and costs, sends the promotion and passes its
 * result on to the screens that present it. RaisePromotePopup puts the owned item into the screen
 * info, PushRoutine takes it out, and Populate fills the view and calls PopulateUpgardes and
 * PopulatePromoteCost. These leave two pieces of state for later: Costs, which OnClickPromote
 * checks before sending, and promoteChangeData, which PromoteCallback hands to the superstar hub.
 * Populate therefore has to run before a click or a reply can use them. The template built at the
 * end binds its buttons to the click methods by registered name.
 */
#include "roster/promote/PromotePopup.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "city/crafting/CraftingRecipeTile.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "loot/reveal/GachaResultController.h"
#include "roster/CharacterDetailsPopup.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/levelup/RosterSuperstarXPSpinner.h"
#include "roster/promote/CurrencyShortfall.h"
#include "roster/promote/PromoteArt.h"
#include "roster/superstar/EvoSequenceController.h"
#include "roster/superstar/RosterSuperstarCharacterController_TabSceen.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/superstar/SuperstarFlyouts.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/tiles/ItemTileScript.h"
#include "social/GameNoticeManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using Economy::Resources;

// Without resource data the amount is 0, so a positive cost then reads as not covered instead of
// the lookup failing.
int Owned(const std::string& currency) {
    QFResourceData* resources = Resources();
    return resources ? resources->GetCurrencyAmount(currency) : 0;
}

// Attack is stored under a stat chosen by the main gem type, so two superstars with different main
// gems are read from different stat slots.
int Attack(const CharacterItem& character) {
    return character.GetStat(CharacterInfoTooltip::StatForGemType(character.GetMainGemType()));
}

// Declared ahead because Populate calls it before its definition in a later unnamed namespace
// block. Both blocks belong to the same namespace of this source file, so this is the same
// function.
void ClearChildren(Engine::Transform* parent);

int Health(const CharacterItem& character) {
    return character.GetStat(0);
}

// The promote request of the current session, the screen blocked until its reply arrives.
void SendEvoWrestler(const std::string& characterID, std::function<void(bool)> done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    // Without a session nothing is sent and done is not called, so a caller must not count on
    // hearing back.
    if (!manager || !manager->session) {
        Engine::Debug::LogWarning("PromotePopup: no session to send the promotion of " + characterID);
        return;
    }
    // The callback owns done, since the reply comes after this function has returned. It passes on
    // the success flag and ignores the reply's body.
    auto op = Multiplayer::Multiplayer::EvoWrestler(
        *manager->session, characterID, [done = std::move(done)](bool success, const Engine::Json::Object*) {
            if (done) {
                done(success);
            }
        });
    // The block is set up before Execute, so the screen is already held when the request goes out.
    if (OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->BlockTillMessage(OrvCore::KQMPMessageType::EVO_WRESTLER, nullptr,
                                                             op);
    }
    op->Execute();
}

} // namespace

// The sender is created on the first call and handed out by reference, so assigning to the result
// changes the sender for every later promotion. OnClickPromote reads it anew on each click.
PromotePopup::PromoteRequest& PromotePopup::SendPromoteRequest() {
    static PromoteRequest request = SendEvoWrestler;
    return request;
}

void PromotePopup::NoteUpgradeForAnalytics(const std::string& characterID,
                                           const std::vector<ItemDataStrings>& costs) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics) {
        return;
    }
    analytics->TakeOwnedCharacterStatsSnapshot(characterID);
    // With costs of 500 and then 20 the reported amount is 500; an empty list reports 0.
    analytics->SetCharacterUpgradeCost(costs.empty() ? 0 : costs.front().CurrencyAmount());
}

bool PromotePopup::RaisePromotePopup(const std::string& characterID) {
    QFResourceData* resources = Resources();
    if (!resources || !UIManager::HasInstance() || characterID.empty()) {
        return false;
    }
    // The popup works on the owned record itself, looked up here, so an id the player doesn't own
    // stops before a screen is queued.
    std::shared_ptr<CharacterItem> owned = resources->GetCharacter(characterID);
    if (!owned) {
        return false;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // PushRoutine reads this entry back under the same key and as the same shared_ptr type; change
    // one side and the other must follow.
    info->Add(infoCharacterItem, std::move(owned));
    UIManager::Instance()->QueuePush(kShortName, info);
    return true;
}

Engine::Routine PromotePopup::PushRoutine(InfoPtr info) {
    // The superstar has to be read before info is moved into the base routine below. A missing
    // info or entry gives null, which closes the popup instead of filling it.
    characterItem = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoCharacterItem) : nullptr;
    if (characterItem) {
        Populate();
    } else {
        CloseScreen();
    }
    // The view is filled before the base routine runs, so the push starts with finished content.
    // This also runs after CloseScreen, so the base class still gets its push.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void PromotePopup::OnFocus() {
    PopupContentScreen::OnFocus();
    // Filling again on focus refreshes balances and buttons that may have changed while another
    // screen was in front. Populate dereferences characterItem, hence the check.
    if (characterItem) {
        Populate();
    }
}

// Needs a non-null characterItem, which both callers check. It may run many times on one popup, so
// each part replaces what the previous fill left: tiles are cleared first, and promoteChangeData
// is created anew.
void PromotePopup::Populate() {
    const CharacterItem& character = *characterItem;
    // Form may be null. The fallbacks below then give a cost of 0, no shard, an empty commander
    // name and a current rarity of 0.
    const CharacterData* row = character.Form;
    SetTitle(OrvCore::OrvLocalization::Get("!!PROMOTE"), false, 0, false);
    UIUtils::SetText(val_Title, titleString);
    UIUtils::SetText(val_CharacterName, OrvCore::OrvLocalization::Get(character.Name()));
    UIUtils::SetText(val_CommanderName, row ? OrvCore::OrvLocalization::Get(row->NameAlt()) : std::string());
    PromoteArt::Load(character.PortraitTextureAltCombinedODL(), img_Portrait);
    UIUtils::ShowIcon(img_Tier, WrestlerTileScript::GetTierSprite(&character));

    const int cost = row ? row->PromotionShardCost : 0;
    const std::string shard = row && row->ShardType ? row->ShardType->ID() : std::string();
    const int owned = shard.empty() ? 0 : Owned(shard);
    // Cleared even when no new tile follows, so a refill never stacks a second shard tile on the
    // first.
    ClearChildren(ShardItemAttachPoint.Get());
    if (!shard.empty() && ShardItemAttachPoint) {
        if (ItemTileScript* tile = ItemTileScript::CreateItemTile(ShardItemAttachPoint.Get())) {
            tile->Populate(shard, ItemNumberOrientation::None, 0);
        }
    }
    // A cost of 0 or less is a full bar.
    const float fill =
        cost < 1 ? 1.0f : std::clamp(static_cast<float>(owned) / static_cast<float>(cost), 0.0f, 1.0f);
    // The fill's width is the track's width times the share owned. With 30 of 120 shards on a 360
    // wide track that is 0.25 * 360 = 90; with 150 of 120 the share is clamped to 1, so the bar
    // stops at 360 and doesn't run past the track.
    if (ShardProgBarFill && ShardProgBarTrack) {
        ShardProgBarFill->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                                    fill * ShardProgBarTrack->rect().width);
    }
    for (const auto& complete : completeObjs) {
        UIUtils::SetShown(complete, fill >= 1.0f);
    }
    // The count is shown while a further promotion exists, as in "30 / 120". A superstar that
    // can't be promoted gets the maximum text instead, whatever number of shards is owned.
    UIUtils::SetText(val_ShardProgText, character.CanPromote()
                                            ? std::to_string(owned) + " / " + std::to_string(cost)
                                            : OrvCore::OrvLocalization::Get("!!MAX"));
    // A cost of 0 or less counts as enough.
    UIUtils::SetShown(EnhanceButton, owned >= cost);
    // The exact opposite of the test for EnhanceButton, so one of the two shows at a time. They
    // share one spot in the template and would overlap if both conditions could hold.
    UIUtils::SetShown(FindButton, owned < cost);
    SharedSpritesHolder* sprites =
        SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    UIUtils::ShowIcon(img_Class,
                      sprites ? sprites->GetClassIcon(character.GetMainGemType(), false) : nullptr);
    UIUtils::ShowIcon(img_AttackGem, sprites ? sprites->GetGemSprite(character.GetMainGemType()) : nullptr);
    UIUtils::SetText(val_Power, std::to_string(character.GetPower()));
    UIUtils::SetText(val_Health, std::to_string(Health(character)));

    // A new object for each fill, not an update of the old one: PromoteCallback's closure may
    // still hold the earlier pointer, and its values must not change under it. It has to exist
    // before PopulateUpgardes, which writes the changed moves into it.
    promoteChangeData = std::make_shared<PromoteChangeData>();
    // The rank after the promotion: a superstar of rarity 3 gets 4, and one without a row gets 1.
    promoteChangeData->targetRank = (row ? row->Rarity() : 0) + 1;
    // The gains are the built next superstar's stats minus the present ones, so power 1250 against
    // 1000 gives 250. When there is no next superstar, the deltas keep their initial values and
    // the upgrade tiles are not rebuilt.
    if (std::shared_ptr<CharacterItem> next = character.CreateNextSS(true, false)) {
        promoteChangeData->deltaPower = next->GetPower() - character.GetPower();
        promoteChangeData->deltaAttack = Attack(*next) - Attack(character);
        promoteChangeData->deltaHealth = Health(*next) - Health(character);
        PopulateUpgardes(*next);
    }
    UIUtils::SetText(val_PowerDelta, CurrencyShortfall::SignedGain(promoteChangeData->deltaPower));
    UIUtils::SetText(val_AttackDelta, CurrencyShortfall::SignedGain(promoteChangeData->deltaAttack));
    UIUtils::SetText(val_HealthDelta, CurrencyShortfall::SignedGain(promoteChangeData->deltaHealth));

    PopulatePromoteCost();
}

namespace {

// The moves a list of changes compares: the active ones in order, then each passive one as the
// shown superstar's full list holds it (none when locked there, left out when not held).
std::vector<std::shared_ptr<AbilityItem>> ChangeList(const CharacterItem& of,
                                                     const std::vector<CharacterItem::AbilityResult>& shown) {
    std::vector<std::shared_ptr<AbilityItem>> out;
    // Empty active slots are dropped and the later moves close up: {A, none, B} becomes {A, B}. An
    // index in the result is therefore not a slot number.
    for (const auto& move : of.AbilitySet) {
        if (move) {
            out.push_back(move);
        }
    }
    // A passive found but locked goes in as a null entry, not left out, so it keeps its index.
    // PopulateUpgardes pairs the two lists by index, and a dropped entry would shift the pairs
    // after it.
    for (const auto& passive : of.PassiveAbilitySet) {
        const auto held = std::find_if(shown.begin(), shown.end(), [&](const auto& e) { return passive && e.ability == passive; });
        if (held != shown.end()) {
            out.push_back(held->unlocked ? passive : nullptr);
        }
    }
    return out;
}

void ClearChildren(Engine::Transform* parent) {
    if (!parent) {
        return;
    }
    // Walks a copy of the child list, because destroying a child takes it out of the parent's own
    // list during the loop.
    for (Engine::Transform* child : std::vector<Engine::Transform*>(parent->children())) {
        Engine::Object::DestroyImmediate(child->gameObject());
    }
}

// A shown copy of the template under parent; none without either.
Engine::GameObject* CopyUnder(const Engine::Ref<Engine::GameObject>& prefab, const Engine::Ref<Engine::Transform>& parent) {
    if (!prefab || !parent) {
        return nullptr;
    }
    Engine::GameObject* copy = Engine::Instantiate(prefab.Get(), parent.Get());
    // The tile templates in this popup are kept inactive, and a copy starts out the same way, so
    // it has to be switched on here.
    copy->SetActive(true);
    return copy;
}

} // namespace

// Compares the present and the coming move lists index by index and makes a tile for each
// difference, after a first tile for the rarity. Needs characterItem and promoteChangeData to be
// set, as Populate does before calling it.
void PromotePopup::PopulateUpgardes(const CharacterItem& next) {
    const CharacterItem& character = *characterItem;
    // Both lists are resolved against this one list of the present superstar, so a passive counts
    // as locked or unlocked by the same measure on either side.
    const auto shown = character.GetAllAbilities(MiscParams::AbilityRevealRarityMax());
    const auto current = ChangeList(character, shown);
    const auto upcoming = ChangeList(next, shown);
    ClearChildren(UpgradesGrid.Get());
    // These references point at the tiles just destroyed, so they are dropped along with them.
    upgradesTiles.clear();
    // Gives null when the template, the grid or the tile component is missing. Callers then skip
    // that tile, and upgradesTiles holds just the ones that were made.
    auto tile = [this]() -> PromotePopupUpgradeTile* {
        Engine::GameObject* copy = CopyUnder(UpgradePrefab, UpgradesGrid);
        auto* made = copy ? copy->GetComponent<PromotePopupUpgradeTile>() : nullptr;
        if (made) {
            upgradesTiles.emplace_back(made);
        }
        return made;
    };
    const int rarity = character.Form ? character.Form->Rarity() : 0;
    if (PromotePopupUpgradeTile* first = tile()) {
        first->PopulateRarityChange(rarity, rarity + 1);
    }
    // With present levels {3, 5} and coming levels {4, 5, 1}, index 0 gets a tile for 3 to 4,
    // index 1 is skipped as unchanged, and index 2 gets a tile with no present move. A null coming
    // entry is skipped too. Each change is also noted in promoteChangeData, which has one place
    // for a passive and one for an active move, so a later change of the same kind replaces an
    // earlier one.
    for (std::size_t u = 0; u < upcoming.size(); ++u) {
        const std::shared_ptr<AbilityItem>& coming = upcoming[u];
        const std::shared_ptr<AbilityItem> now = u < current.size() ? current[u] : nullptr;
        if (!coming || (now && now->AbilityLevel() == coming->AbilityLevel())) {
            continue;
        }
        (coming->isPassive ? promoteChangeData->passiveAbility : promoteChangeData->activeAbility) = coming;
        if (PromotePopupUpgradeTile* change = tile()) {
            change->PopulateAbilityChange(now, coming, characterItem);
        }
    }
}

void PromotePopup::PopulatePromoteCost() {
    ClearChildren(CostGrid.Get());
    const CharacterData* row = characterItem ? characterItem->Form : nullptr;
    // Holds the row's full list, shard entries included, although those get no tile below.
    // OnClickPromote passes this list to the shortfall check, so filtering it here would take the
    // shards out of that check.
    Costs = row ? row->PromoteCurrency : std::vector<ItemDataStrings>{};
    for (const ItemDataStrings& entry : Costs) {
        const CurrencyData* currency = entry.GetCurrencyData();
        // An entry with unknown currency data loses its tile, but it stays in Costs.
        if (!currency) {
            Engine::Debug::LogWarning("Can NOT find Currency data -> [" + entry.CurrencyID() + "]");
            continue;
        }
        // The progress bar and the shard tile already show the shards, so the cost row leaves them
        // out.
        if (currency->CurrencyCategory() == CurrencyCategoryEnum::CharacterShard) {
            continue;
        }
        CreateResourceBar(entry.CurrencyID());
        levelUpCost = entry.CurrencyAmount();
        Engine::GameObject* copy = CopyUnder(CostPrefab, CostGrid);
        auto* cost = copy ? copy->GetComponent<CraftingMaterialTile>() : nullptr;
        if (!cost) {
            continue;
        }
        const int owned = Owned(entry.CurrencyID());
        if (ItemTileScript* item = cost->ItemAttachPoint ? ItemTileScript::CreateItemTile(cost->ItemAttachPoint.Get()) : nullptr) {
            item->Populate(entry.CurrencyID(), ItemNumberOrientation::None, 0);
        }
        UIUtils::SetText(cost->val_AmtOwned, UIButtonArt::FormatPriceText(entry.CurrencyAmount(), owned));
        // Owning exactly the amount is enough: 20 of 20 shows the check, 19 of 20 doesn't.
        UIUtils::SetShown(cost->ReqCheck, owned >= entry.CurrencyAmount());
    }
}

// A tile carries both a pair of rarity images and a pair of move tiles at the same two spots. Each
// of the two populate methods turns its own pair on and the other off, so a tile shows one kind
// whichever was called last.
void PromotePopupUpgradeTile::PopulateRarityChange(int currentRarity, int nextRarity) {
    for (const auto& [image, rarity] : {std::pair{img_RarityBefore.Get(), currentRarity}, std::pair{img_RarityAfter.Get(), nextRarity}}) {
        if (image) {
            image->gameObject()->SetActive(true);
            WrestlerTileScript::PopulateRarityIcon(image, rarity);
        }
    }
    for (RosterSuperstarMoveTile* move : {beforeTile.Get(), afterTile.Get()}) {
        if (move) {
            move->gameObject()->SetActive(false);
        }
    }
}

// The counterpart of PopulateRarityChange. Both move tiles receive the present superstar, as the
// promoted one isn't owned yet.
void PromotePopupUpgradeTile::PopulateAbilityChange(const std::shared_ptr<AbilityItem>& currentAbility,
                                                    const std::shared_ptr<AbilityItem>& nextAbility,
                                                    const std::shared_ptr<CharacterItem>& characterItem) {
    for (Engine::Image* image : {img_RarityBefore.Get(), img_RarityAfter.Get()}) {
        if (image) {
            image->gameObject()->SetActive(false);
        }
    }
    if (RosterSuperstarMoveTile* before = beforeTile.Get()) {
        before->gameObject()->SetActive(true);
        before->Populate(currentAbility ? currentAbility : nextAbility, !currentAbility, characterItem, false);
    }
    if (RosterSuperstarMoveTile* after = afterTile.Get()) {
        after->gameObject()->SetActive(true);
        after->Populate(nextAbility, false, characterItem, false);
    }
}

// Hands over the character row, or null when the popup has no superstar.
void PromotePopup::OnClickFind() {
    RosterSuperstarXPSpinner::FindShardOf(characterItem ? characterItem->Form : nullptr);
}

// Checks the costs, then either offers the missing currency or sends the request. The offer's
// callback comes back to the start of this method, so the costs are checked again before anything
// is sent.
void PromotePopup::OnClickPromote() {
    if (!characterItem) {
        return;
    }
    QFResourceData* resources = Resources();
    // Forgets the shortfall of an earlier click; otherwise the offer would appear again after the
    // balance was topped up.
    notEnoughCost.reset();
    if (resources) {
        if (const ItemDataStrings* shortCost = CurrencyShortfall::CheckCurrencyResource(Costs, *resources)) {
            // Kept as a copy, so it doesn't depend on Costs, which the next fill replaces.
            notEnoughCost = *shortCost;
        }
    }
    if (notEnoughCost) {
        // The offer can outlast this popup. The callback holds a Ref and tests it first, so it
        // does nothing once the popup is gone. When it runs with two costs short and the first now
        // covered, the new check stops at the second.
        Engine::Ref<PromotePopup> self(this);
        CurrencyShortfall::ShowCurrencyNotEnoughPopup(ActivatePromoteController::Mode::Promote,
                                                      characterItem->ID, notEnoughCost->CurrencyID(),
                                                      notEnoughCost->CurrencyAmount(), [self] {
                                                          if (self) {
                                                              self->OnClickPromote();
                                                          }
                                                      });
        return;
    }
    PromoteRequest& request = SendPromoteRequest();
    // An empty sender ends the click here, before the analytics snapshot, so no upgrade is noted
    // that was never sent.
    if (!request) {
        return;
    }
    NoteUpgradeForAnalytics(characterItem->ID, Costs);
    // The reply may arrive after the popup has been destroyed, so it too goes through a tested
    // Ref, not a plain pointer.
    Engine::Ref<PromotePopup> self(this);
    request(characterItem->ID, [self](bool success) {
        if (self) {
            self->PromoteCallback(success);
        }
    });
}

// A failed reply leaves the popup open and unchanged. On success the order matters: the promoted
// record is looked up, the presentation queued, the hub callback registered, and then the popup
// closes.
void PromotePopup::PromoteCallback(bool success) {
    if (!success || !characterItem) {
        return;
    }
    if (GameNoticeManager::HasInstance()) {
        // Set before the popup closes, and not cleared again in this method.
        GameNoticeManager::Instance()->isPauseActivatePromoteNotices = true;
    }
    // The roster's list shows the old row until it is rebuilt.
    if (auto* inventory = UITabManager::GetActiveTab<RosterHubController, RosterInventoryController>()) {
        inventory->FlagForFullRefresh();
    }
    QFResourceData* resources = Resources();
    // Looked up by superstar group and not by ID, because the promoted record can carry another
    // ID; the log entry below writes both. characterItem still describes the superstar before the
    // promotion.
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
    // The hub step is left out when the hub is already the top screen. With no top screen at all
    // the callback is still registered.
    if (screens && promoted && (!top || top->m_PrefabShortName != RosterSuperstarHubController::kShortName)) {
        std::shared_ptr<PromoteChangeData> change = promoteChangeData;
        // Registered before CloseScreen below, so the close can't happen without it. It captures
        // the promoted superstar and the change data by value, since the popup itself may be gone
        // when it runs.
        screens->SetCallbackWhenMenuClosed(kShortName, [promoted, change] {
            RosterSuperstarHubController* hub =
                UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>()
                                         : nullptr;
            // Looked up at the time of closing, because the screens may have changed since the
            // reply. A hub that is set up just receives the change data; otherwise one is opened
            // for the promoted superstar.
            if (!hub || !hub->HasBeenSetup) {
                RosterSuperstarHubController::OpenCharacterHub(promoted, change);
            } else {
                hub->promoteChangeData = change;
            }
        });
    }
    // From here on the method uses local variables and no members, so it doesn't rely on the popup
    // outliving this call.
    CloseScreen();
    GachaResultController* results = screens ? screens->TryGetScreen<GachaResultController>() : nullptr;
    if (results && results->HasBeenSetup) {
        results->ReserveCharacterActivation(promoted);
    }
}

namespace {

using namespace ScreenLayout;

// Runs during static initialization, which puts the names in place before a template is built.
// They must match the strings given to AddPersistentListener in BuildPopup exactly. Nothing reads
// the variable; it exists for its initializer.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<PromotePopup>("OnClickPromote", &PromotePopup::OnClickPromote);
    Engine::Methods::Register<PromotePopup>("OnClickFind", &PromotePopup::OnClickFind);
    return true;
}();

// Builds the object tree that popups are made from and connects the screen's references to it.
// Texts and images start out blank, as Populate fills them for each superstar.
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
    screen->val_CommanderName.Reset(
        Label(Box("CommanderName", content->transform(), {0, 415}, {360, 50}), "", 34));
    auto art = [&](const char* name, Engine::Vector2 at, Engine::Vector2 size) {
        return ArtImage(name, content->transform(), at, size);
    };
    screen->img_Portrait.Reset(art("Portrait", {-300, 320}, {140, 140}));
    screen->img_Tier.Reset(art("Tier", {300, 360}, {80, 80}));
    screen->img_Class.Reset(art("Class", {300, 270}, {80, 80}));
    screen->img_AttackGem.Reset(art("AttackGem", {-180, 60}, {50, 50}));
    screen->ShardItemAttachPoint.Reset(
        Box("ShardItem", content->transform(), {-220, 200}, {60, 60})->transform());
    Engine::GameObject* track = Box("ShardTrack", content->transform(), {0, 200}, {360, 20});
    Paint(track, Engine::Color(0.1f, 0.1f, 0.1f));
    // A child of the track with the same starting size, 360 by 20; Populate then sets its width
    // from the track's.
    Engine::GameObject* fill = Box("ShardFill", track->transform(), {0, 0}, {360, 20});
    Paint(fill, Engine::Color(0.3f, 0.8f, 0.3f));
    screen->ShardProgBarTrack.Reset(track->GetComponent<Engine::RectTransform>());
    screen->ShardProgBarFill.Reset(fill->GetComponent<Engine::RectTransform>());
    screen->completeObjs.emplace_back(Box("ShardComplete", content->transform(), {210, 200}, {30, 30}));
    screen->val_Power.Reset(label("Power", {-180, 140}, 40));
    screen->val_PowerDelta.Reset(label("PowerDelta", {180, 140}, 40));
    screen->val_AttackDelta.Reset(label("AttackDelta", {180, 60}, 40));
    screen->val_Health.Reset(label("Health", {-180, -20}, 40));
    screen->val_HealthDelta.Reset(label("HealthDelta", {180, -20}, 40));
    // Gives every button the same position, which works because Populate shows either the promote
    // or the find button.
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
    // What the promotion changes, then what it costs besides the shards, each a row of tiles.
    auto row = [&](const char* name, float y) {
        Engine::GameObject* grid = Box(name, content->transform(), {0, y}, {760, 100});
        auto* layout = grid->AddComponent<Engine::HorizontalLayoutGroup>();
        // With child control off, the layout places the tiles but leaves them the sizes set on
        // their templates, 180 by 100 and 240 by 90.
        layout->SetChildControlWidth(false);
        layout->SetChildControlHeight(false);
        return grid->transform();
    };
    screen->UpgradesGrid.Reset(row("UpgradesGrid", -120));
    screen->CostGrid.Reset(row("CostGrid", -230));
    // This tile is a pattern inside the popup, not a template registered on its own.
    // PopulateUpgardes copies it into the grid for each change.
    Engine::GameObject* upgrade = Box("UpgradeTile", content->transform(), {0, 0}, {180, 100});
    auto* change = upgrade->AddComponent<PromotePopupUpgradeTile>();
    change->img_RarityBefore.Reset(Paint(Box("RarityBefore", upgrade->transform(), {-45, 0}, {80, 80}), Engine::Color(1, 1, 1)));
    change->img_RarityAfter.Reset(Paint(Box("RarityAfter", upgrade->transform(), {45, 0}, {80, 80}), Engine::Color(1, 1, 1)));
    change->beforeTile.Reset(Box("Before", upgrade->transform(), {-45, 0}, {80, 80})->AddComponent<RosterSuperstarMoveTile>());
    change->afterTile.Reset(Box("After", upgrade->transform(), {45, 0}, {80, 80})->AddComponent<RosterSuperstarMoveTile>());
    // The pattern must stay hidden, or an empty tile would sit in the middle of the popup.
    // CopyUnder switches on the copies.
    upgrade->SetActive(false);
    screen->UpgradePrefab.Reset(upgrade);
    Engine::GameObject* costTile = Box("CostTile", content->transform(), {0, 0}, {240, 90});
    auto* material = costTile->AddComponent<CraftingMaterialTile>();
    material->ItemAttachPoint.Reset(Box("Item", costTile->transform(), {-80, 0}, {70, 70})->transform());
    material->val_AmtOwned.Reset(Label(Box("Amount", costTile->transform(), {40, 0}, {150, 60}), "", 30));
    material->ReqCheck.Reset(Box("Check", costTile->transform(), {100, 30}, {30, 30}));
    costTile->SetActive(false);
    screen->CostPrefab.Reset(costTile);
    Engine::GameObject* find = button("FindButton", "!!FIND");
    find->GetComponent<Engine::Button>()->onClick.AddPersistentListener(screen, "OnClickFind");
    screen->FindButton.Reset(find);
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

// Can be called repeatedly: a template already registered is kept, and try_emplace leaves an
// existing path for this screen name as it is.
void PromotePopup::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}
