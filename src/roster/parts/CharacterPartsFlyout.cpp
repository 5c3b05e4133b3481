/*
 * Shows a racer's equipped engine, exhaust and wheels as tiles next to a promotion column, and
 * sends the promotion when its button is pressed. Populate stores the racer that the other methods
 * read, and every method accepts that there may be none. PopulatePromote works out the price list
 * and whether promotion is possible now; OnClickPromote relies on both, so it does nothing until
 * that has run. A successful reply is passed to the hub screen, which plays the animation.
 * FillTemplate builds the objects that the rest only fill, show or hide.
 */
#include "roster/parts/CharacterPartsFlyout.h"

#include <algorithm>
#include <any>
#include <map>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "city/CityUpsellPopup.h"
#include "content/OrvResourceManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "gear/parts/WeaponType.h"
#include "roster/racers/RacingCharacterItem.h"
#include "roster/levelup/RosterSuperstarXPSpinner.h"
#include "roster/parts/PartsTileScript.h"
#include "roster/parts/PartsTileTemplate.h"
#include "roster/promote/PromotePopup.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace {

// Runs at program start, before any button looks a handler up. The names must match the strings
// FillTemplate gives to KeyButton, which refers to the handlers by name only.
[[maybe_unused]] const bool registered = [] {
    using Flyout = CharacterPartsFlyout;
    Engine::Methods::Register<Flyout>("OnClickPromote", &Flyout::OnClickPromote);
    Engine::Methods::Register<Flyout>("OnClickFindShard", &Flyout::OnClickFindShard);
    return true;
}();

// Counts as zero when there are no resources yet or the currency has no ID, so callers can compare
// the result without checks of their own.
int Owned(const std::string& currency) {
    const QFResourceData* resources = Economy::Resources();
    return resources && !currency.empty() ? resources->GetCurrencyAmount(currency) : 0;
}

} // namespace

void CharacterPartsFlyout::Populate(UIScreen::InfoPtr info) {
    racingCharacter = RosterSuperstarHubController::TabCharacterOf(
        info.get(), RosterSuperstarHubController::kTabCharacterKey);
    PopulatePromote();
    RefreshTiles();
}

// Changes the racer and the tiles only; the promotion column is filled by the other overload.
void CharacterPartsFlyout::Populate(std::shared_ptr<CharacterItem> racer) {
    racingCharacter = std::move(racer);
    RefreshTiles();
}

// Reads the equipped parts again, so a part changed while another screen had the focus shows on
// return.
void CharacterPartsFlyout::OnFocus() {
    RefreshTiles();
}

// Each slot's tile is created once and then reused; later calls only fill it again. The table
// holds pointers to the member references so that the loop can store a new tile in the right one.
void CharacterPartsFlyout::RefreshTiles() {
    const struct {
        WeaponType type;
        Engine::Ref<Engine::Transform>* parent;
        Engine::Ref<PartsTileScript>* tile;
    } slots[] = {{WeaponType::Engine, &attachPointEngine, &engineTile},
                 {WeaponType::Exhaust, &attachPointExhaust, &exhaustTile},
                 {WeaponType::Wheels, &attachPointWheel, &wheelsTile}};
    const std::string path = partTilePrefab.empty() ? std::string(PartsTileTemplate::kTemplatePath) : partTilePrefab;
    // Must come before the lookup in the loop, which skips creation when the path has no template.
    PartsTileTemplate::Register();
    for (const auto& slot : slots) {
        if (!*slot.tile && Engine::Resources::HasTemplate(path)) {
            Engine::GameObject* copy = Engine::Instantiate(Engine::Resources::Load(path), slot.parent->Get());
            slot.tile->Reset(copy ? copy->GetComponent<PartsTileScript>() : nullptr);
        }
        PartsTileScript* tile = slot.tile->Get();
        // A slot whose tile could not be made is passed over, and creation is tried again at the
        // next refresh.
        if (!tile) {
            continue;
        }
        // Without a racer the tile is still filled, with a null part, so it doesn't keep showing
        // the previous racer's.
        auto part = racingCharacter ? racingCharacter->GetEquippedWeapon(int(slot.type), true) : nullptr;
        tile->Populate(racingCharacter, std::move(part), slot.type, PartsTileScript::PartsTileLayout::RosterHub);
        tile->gameObject()->name = Engine::EnumToString(slot.type);
    }
}

void CharacterPartsFlyout::PopulatePromote() {
    const CharacterData* row = racingCharacter ? racingCharacter->Form : nullptr;
    if (row && row->ShardType && shardArt && !row->ShardType->IconTexture().empty()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(row->ShardType->IconTexture(),
                                                                                 shardArt.Get());
    } else if (shardArt) {
        // No icon to show: hidden, as a texture that cannot be read leaves it, not a blank square.
        shardArt->SetEnabled(false);
    }
    const int cost = row ? row->PromotionShardCost : 0;
    const int owned = row && row->ShardType ? Owned(row->ShardType->ID()) : 0;
    if (shardBar) {
        // A cost below 1 gives a full bar and avoids dividing by zero. Otherwise 30 owned of 40
        // gives 0.75, and 50 of 40 is held at 1.
        shardBar->fillPercent = cost < 1 ? 1.0f : std::clamp(float(owned) / float(cost), 0.0f, 1.0f);
    }
    const bool canPromote = racingCharacter && racingCharacter->CanPromote();
    bool othersMet = true;
    // One currency that falls short is enough to block promotion; entries without currency data
    // are passed over. With fewer than two entries this test isn't made and the shard count
    // decides.
    if (row && row->PromoteCurrency.size() >= 2) {
        for (const ItemDataStrings& entry : row->PromoteCurrency) {
            if (entry.GetCurrencyData() && Owned(entry.CurrencyID()) < entry.CurrencyAmount()) {
                othersMet = false;
            }
        }
    }
    // With 30 of 40 shards the text reads "30 / 40", the owned number drawn larger.
    UIUtils::SetText(valShards, canPromote ? "<size=120%>" + std::to_string(owned) + "<size=100%> / " +
                                                 std::to_string(cost)
                                           : OrvCore::OrvLocalization::Get("!!MAX"));
    UIUtils::SetShown(maxTierRoot, !canPromote);
    UIUtils::SetShown(reqsGridRoot, canPromote);
    // Covers the shards alone, apart from the other currencies. With 40 of 40 shards but too
    // little of another currency, the find button is hidden while the promote button stays
    // disabled.
    const bool ready = canPromote && owned >= cost;
    canCurrentlyPromote = ready && othersMet;
    if (promoteButtonArt) {
        promoteButtonArt->UpdateButtonInteractivity(canCurrentlyPromote);
        if (canCurrentlyPromote) {
            promoteButtonArt->SetEnabledState();
        } else {
            promoteButtonArt->SetDisabledState();
        }
    }
    UIUtils::SetShown(promoteVFX, canCurrentlyPromote);
    UIUtils::SetShown(shardFindButtonObj, !ready);
    PopulatePromoteCosts();
    hubCtrl.Reset(UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>()
                                           : nullptr);
}

void CharacterPartsFlyout::PopulatePromoteCosts() {
    const CharacterData* row = racingCharacter ? racingCharacter->Form : nullptr;
    // Keeps the whole list, shards included, for OnClickPromote, and is set before the early
    // return so that the price is known even without button art.
    Costs = row ? row->PromoteCurrency : std::vector<ItemDataStrings>{};
    if (!promoteButtonArt) {
        return;
    }
    promoteButtonArt->UpdateButtonName(OrvCore::OrvLocalization::Get("!!PROMOTE"));
    std::vector<UIButtonArt::CostEntry> entries;
    bool anyPrice = false;
    for (const ItemDataStrings& entry : Costs) {
        const CurrencyData* currency = entry.GetCurrencyData();
        // Shards are left off the button because the bar and its text already show them.
        if (currency && currency->CurrencyCategory() == CurrencyCategoryEnum::CharacterShard) {
            continue;
        }
        entries.emplace_back(entry.CurrencyID(), entry.CurrencyAmount());
        anyPrice = anyPrice || entry.CurrencyAmount() >= 1;
    }
    promoteButtonArt->UpdateMultipurchaseByCosts(entries);
    // Happens when the list is empty, holds only shards, or has only amounts below 1.
    if (!anyPrice) {
        promoteButtonArt->HidePricingUI();
    }
}

void CharacterPartsFlyout::OnClickPromote() {
    if (!canCurrentlyPromote || !racingCharacter) {
        return;
    }
    CityUpsellPopup::CostMap costs;
    for (const ItemDataStrings& entry : Costs) {
        // A currency listed twice costs its last amount.
        const auto it = std::find_if(costs.begin(), costs.end(),
                                     [&](const auto& cost) { return cost.first == entry.CurrencyID(); });
        // Currencies keep the order in which they first appear: A 10, B 5, A 20 becomes A 20, B 5.
        if (it == costs.end()) {
            costs.emplace_back(entry.CurrencyID(), entry.CurrencyAmount());
        } else {
            it->second = entry.CurrencyAmount();
        }
    }
    // Copied so that the callbacks use the racer that was clicked, even if the flyout has since
    // been given another.
    const std::string characterID = racingCharacter->ID;
    const int firstCost = Costs.empty() ? 0 : Costs.front().CurrencyAmount();
    Engine::Ref<CharacterPartsFlyout> self(this);
    CityUpsellPopup::AttemptPurchase(
        [self, characterID, firstCost] {
            // Has to be done before the request goes out, while the stats are still those from
            // before the promotion.
            if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                // The promotion report compares the racer's stats with these.
                analytics->TakeOwnedCharacterStatsSnapshot(characterID);
                analytics->SetCharacterUpgradeCost(firstCost);
            }
            PromotePopup::PromoteRequest& request = PromotePopup::SendPromoteRequest();
            // The request is a replaceable function; when none is set, nothing is sent.
            if (!request) {
                return;
            }
            request(characterID, [self](bool success) {
                // The reply can arrive after the flyout is gone, so the reference is tested before
                // use.
                if (!success || !self) {
                    return;
                }
                RosterSuperstarHubController* hub = self->hubCtrl.Get();
                // The hub found by PopulatePromote may be missing or gone by now, so it is looked
                // up again.
                if (!hub && UIManager::HasInstance()) {
                    hub = UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>();
                }
                if (hub) {
                    hub->PromoteAnimation();
                }
            });
        },
        costs, false, 0, false);
}

void CharacterPartsFlyout::OnClickFindShard() {
    RosterSuperstarXPSpinner::FindShardOf(racingCharacter ? racingCharacter->Form : nullptr);
}

void CharacterPartsFlyout::FillTemplate(CharacterPartsFlyout& flyout) {
    using namespace ScreenLayout;
    Engine::Transform* panel = flyout.gameObject()->transform();
    flyout.partTilePrefab = PartsTileTemplate::kTemplatePath;
    // The slot tiles stand below the panel's caption (raised to the panel's top strip for them);
    // the promotion column keeps clear of its close button.
    if (auto* caption = dynamic_cast<Engine::RectTransform*>(panel->Find("Caption"))) {
        caption->SetAnchoredPosition({caption->anchoredPosition().x, 148});
        caption->SetSizeDelta({caption->sizeDelta().x, 50});
    }
    // The slots are 250 apart and 240 wide, which leaves a gap of 10 between neighbours.
    flyout.attachPointEngine.Reset(Box("EngineSlot", panel, {-330, -40}, {240, 280})->transform());
    flyout.attachPointExhaust.Reset(Box("ExhaustSlot", panel, {-80, -40}, {240, 280})->transform());
    flyout.attachPointWheel.Reset(Box("WheelsSlot", panel, {170, -40}, {240, 280})->transform());

    Engine::GameObject* promote = Box("Promote", panel, {390, 0}, {200, 300});
    Engine::Transform* p = promote->transform();
    Engine::Image* shard = Paint(Box("ShardArt", p, {-60, 60}, {50, 50}), Engine::Color::white());
    shard->raycastTarget = false;
    flyout.shardArt.Reset(shard);
    flyout.valShards.Reset(Label(Box("Shards", p, {30, 60}, {140, 40}), "", 26));
    Engine::GameObject* track = Box("ShardBar", p, {0, 20}, {190, 24});
    Paint(track, Engine::Color(0.1f, 0.1f, 0.1f))->raycastTarget = false;
    Engine::GameObject* fill = Box("Fill", track->transform(), {0, 0}, {190, 24});
    Paint(fill, Engine::Color(0.95f, 0.7f, 0.2f))->raycastTarget = false;
    auto* bar = track->AddComponent<UIWidthFillBar>();
    bar->Track.Reset(track->GetComponent<Engine::RectTransform>());
    bar->Fill.Reset(fill->GetComponent<Engine::RectTransform>());
    flyout.shardBar.Reset(bar);
    // Shares its place with the requirements box below; PopulatePromote shows exactly one of the
    // two.
    Engine::GameObject* maxTier = Box("MaxTier", p, {0, -50}, {190, 100});
    KeyLabel(maxTier, "!!MAX", 30);
    maxTier->SetActive(false);
    flyout.maxTierRoot.Reset(maxTier);
    Engine::GameObject* reqs = Box("Requirements", p, {0, -50}, {190, 100});
    flyout.reqsGridRoot.Reset(reqs);
    // A child of the requirements box, so hiding that box hides the button and its effect too. The
    // find button hangs from the column itself and is shown or hidden separately.
    Engine::Button* button = KeyButton("PromoteButton", reqs->transform(), {0, 0}, {180, 80}, "!!PROMOTE", &flyout,
                                       "OnClickPromote");
    flyout.promoteButtonArt.Reset(button->gameObject()->AddComponent<UIButtonArt>());
    Engine::GameObject* vfx = Box("PromoteVFX", reqs->transform(), {0, 0}, {196, 96});
    // The effect is larger than the button and added after it, so it must not take pointer hits or
    // it would block the clicks.
    Paint(vfx, Engine::Color(1.0f, 0.85f, 0.3f, 0.3f))->raycastTarget = false;
    vfx->SetActive(false);
    flyout.promoteVFX.Reset(vfx);
    Engine::Button* find =
        KeyButton("FindShards", p, {0, -135}, {180, 50}, "!!FIND", &flyout, "OnClickFindShard");
    flyout.shardFindButtonObj.Reset(find->gameObject());
}
