/*
 * Runs the screen that activates or promotes one superstar, from the push to the presentation of
 * the result. Showing it queues this screen for every mode but promotion, which goes to the
 * promote popup. The push reads mode and id, fills the view for that mode and then opens. A tap
 * checks the stored costs and either offers the missing currency or sends one of three replaceable
 * requests; a successful reply pauses notices, arranges the presentation and closes the screen.
 * The template is built in code, and its buttons reach the tap handler by its registered name.
 */
#include "roster/promote/ActivatePromoteController.h"

#include <algorithm>
#include <any>
#include <memory>
#include <strings.h>
#include <utility>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "loot/reveal/GachaResultController.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/promote/CurrencyShortfall.h"
#include "roster/promote/PromoteArt.h"
#include "roster/promote/PromotePopup.h"
#include "roster/superstar/EvoSequenceController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/player/QFPlayerData.h"
#include "social/GameNoticeManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

using Economy::Resources;

// Gives 0 for an empty currency id or when there are no player resources, so callers can print a
// count without a check of their own.
int Owned(const std::string& currency) {
    QFResourceData* resources = Resources();
    return resources && !currency.empty() ? resources->GetCurrencyAmount(currency) : 0;
}

// Builds a character from the data tables, whether or not the player owns it. An id without a row
// leaves Form null; that becomes a null result, so callers have a single thing to test.
std::shared_ptr<CharacterItem> FromRow(const std::string& id) {
    auto character = CharacterItem::Create();
    character->Populate(id, 0);
    return character->Form ? character : nullptr;
}

int UnlockedMoveCount(const CharacterItem& character) {
    return character.GetUnlockedAbilityCount();
}

// Lifts the pause that ActivatePromoteCallback sets after a successful change.
void ResumeNotices() {
    if (GameNoticeManager::HasInstance()) {
        GameNoticeManager::Instance()->isPauseActivatePromoteNotices = false;
    }
}

// The presentation of the change, over the hub: an activation for the group's pending entry, a
// promotion for its stored before-state. With neither, no finish would lift the pause the
// change set, so it is lifted here.
void Present(ActivatePromoteController::Mode mode, const std::shared_ptr<CharacterItem>& character) {
    EvoSequenceController* evo = EvoSequenceController::HasInstance() ? EvoSequenceController::Instance() : nullptr;
    // A new presentation is tried only when none is running or finishing. Both attempts below may
    // be refused, and then control falls through to the pause check.
    if (evo && character && !evo->IsEvoActive() && !evo->IsFinishingEvoSequence()) {
        if (mode == ActivatePromoteController::Mode::Promote) {
            if (evo->StartPendingPresentation(character)) {
                return;
            }
        } else {
            const auto& pending = evo->NewActivates();
            if (std::find(pending.begin(), pending.end(), character->SSGroupID) != pending.end() &&
                evo->StartEvoEnhanceSequence(character, EvoSequenceMode::Activate)) {
                return;
            }
        }
    }
    // Asked again after the attempts, because a sequence may have been running from the start.
    // While one runs or finishes, the pause is left to it and notices stay held back.
    if (evo && (evo->IsEvoActive() || evo->IsFinishingEvoSequence())) {
        return;
    }
    ResumeNotices();
}

// Narrows the resource call's reply to its success flag and drops the JSON. Without player
// resources nothing is sent and done is never called.
void SendUnlock(const std::string& wrestlerID, int cost, ActivatePromoteController::Reply done) {
    if (QFResourceData* resources = Resources()) {
        resources->UnlockWrestler(wrestlerID, cost, [done = std::move(done)](bool success, const Engine::Json::Object*) {
            if (done) {
                done(success);
            }
        });
    }
}

void SendRecruit(const std::string& posterID, int cost, ActivatePromoteController::Reply done) {
    if (QFResourceData* resources = Resources()) {
        resources->RecruitWrestler(posterID, cost, [done = std::move(done)](bool success, const Engine::Json::Object*) {
            if (done) {
                done(success);
            }
        });
    }
}

void SendEvo(const std::string& wrestlerID, ActivatePromoteController::Reply done) {
    // Goes through the popup's own request slot, so a sender replaced there also serves promotions
    // from this screen. The condition binds the slot by reference and tests that it holds a
    // function.
    if (PromotePopup::PromoteRequest& request = PromotePopup::SendPromoteRequest()) {
        request(wrestlerID, std::move(done));
    }
}

} // namespace

// One of the three looks is meant to show: empty, filled, or rays for the newest star. The rays
// take the place of the filled star, so filled and lastFilled both true shows rays alone. A caller
// that passes lastFilled must pass filled as well, or the empty star shows with the rays;
// PopulateStars does so.
void ActivatePromoteStar::SetStar(bool filled, bool lastFilled, int index) {
    (void)index;
    UIUtils::SetShown(emptyStar, !filled);
    UIUtils::SetShown(filledStar, filled && !lastFilled);
    UIUtils::SetShown(filledRays, lastFilled);
}

// The slot is shared by all instances and returned by reference, so assigning to it changes what
// every later tap sends. ResetRequests puts the three default senders back.
ActivatePromoteController::Requests& ActivatePromoteController::SendRequests() {
    static Requests requests{SendUnlock, SendRecruit, SendEvo};
    return requests;
}

void ActivatePromoteController::ResetRequests() {
    SendRequests() = Requests{SendUnlock, SendRecruit, SendEvo};
}

// For a mode other than Promote, true means the screen was queued, not that it is open yet. A
// promotion returns whatever the promote popup reports.
bool ActivatePromoteController::Show(Mode mode, const std::string& wrestlerID) {
    if (mode == Mode::Promote) {
        return PromotePopup::RaisePromotePopup(wrestlerID);
    }
    if (!UIManager::HasInstance()) {
        return false;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // PushRoutine reads these back by exact type, Mode and std::string. Storing a mode as an int
    // or a name would make that read throw and the screen close.
    info->Add(MODE, mode);
    info->Add(WRESTLER_ID, wrestlerID);
    UIManager::Instance()->QueuePush(PREFAB_NAME, info);
    return true;
}

const char* ActivatePromoteController::ModeName(Mode mode) {
    switch (mode) {
    case Mode::Activate:
        return "Activate";
    case Mode::Promote:
        return "Promote";
    case Mode::PosterActivate:
        return "PosterActivate";
    case Mode::View:
        return "View";
    }
    return "View";
}

// The inverse of ModeName, ignoring case: "posteractivate" gives PosterActivate, and an unknown
// name gives no value. The view is copied first because strcasecmp needs a terminated string,
// which a string_view does not promise.
std::optional<ActivatePromoteController::Mode> ActivatePromoteController::ParseMode(std::string_view name) {
    const std::string text(name);
    for (Mode mode : {Mode::Activate, Mode::Promote, Mode::PosterActivate, Mode::View}) {
        if (strcasecmp(text.c_str(), ModeName(mode)) == 0) {
            return mode;
        }
    }
    return std::nullopt;
}

// Reads the push info, fills the view and only then awaits the base push, so the content is in
// place before the screen opens. View fills neither the activate nor the promote part and gets
// just the shard line.
Engine::Routine ActivatePromoteController::PushRoutine(InfoPtr info) {
    std::optional<Mode> readMode;
    std::optional<std::string> readID;
    try {
        if (info && info->KeyExists(MODE) && info->KeyExists(WRESTLER_ID)) {
            readMode = info->Get<Mode>(MODE);
            readID = info->Get<std::string>(WRESTLER_ID);
        }
    } catch (const std::bad_any_cast&) {
        // The mode is read before the id, so a wrongly typed id would leave a valid mode behind.
        // Dropping the mode sends both cases to the error path below.
        readMode.reset();
    }
    if (!readMode || !readID || readID->empty()) {
        Engine::Debug::LogError(std::string(PREFAB_NAME) + " pushed without \"mode\" and \"wrestlerID\": closed");
        CloseScreen();
        co_await PopupContentScreen::PushRoutine(std::move(info));
        co_return;
    }
    mode = *readMode;
    wrestlerID = *readID;
    // State from an earlier push must go: resourceBars is only appended to while the cost button
    // is filled, and groupID later selects the superstar to present.
    nextWrestlerID.clear();
    groupID.clear();
    resourceBars.clear();
    // An activation reads the table row, since the superstar need not be owned yet. A promotion
    // needs the player's own copy, whose current state decides the next rarity and the power gain.
    if (mode == Mode::Activate || mode == Mode::PosterActivate) {
        std::shared_ptr<CharacterItem> character = FromRow(wrestlerID);
        if (character) {
            PopulateActivate(*character->Form, *character);
        } else {
            Engine::Debug::LogError("DATA ERROR db_Character " + wrestlerID +
                                    ": no row, nothing to activate on " + PREFAB_NAME);
        }
    } else if (mode == Mode::Promote) {
        QFResourceData* resources = Resources();
        std::shared_ptr<CharacterItem> owned = resources ? resources->GetCharacter(wrestlerID) : nullptr;
        if (owned) {
            PopulatePromote(*owned);
        } else {
            Engine::Debug::LogError(std::string(PREFAB_NAME) + ": the player owns no " + wrestlerID + " to promote");
        }
    }
    // Looks the character up again by mode, so it works for View too, where nothing above has
    // loaded one.
    PopulatePosterOrShards();
    // The screen stands for the character's notice: it is spent once the screen opens.
    if (PlayerInfoScript::HasInstance()) {
        if (QFPlayerData* player = PlayerInfoScript::Instance()->SaveData.PlayerData.get()) {
            player->RemoveNotice(wrestlerID);
        }
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void ActivatePromoteController::PopulateActivate(const CharacterData& row, const CharacterItem& character) {
    PopulateNewMove(character, nullptr, true);
    // Set before CanActivateNow, which takes it, and kept for the reply, which finds the owned
    // superstar by group.
    groupID = row.GroupID();
    PopulateCostButton(row.UnlockCurrency);
    // The button looks ready only when every unlock price is covered; a tap while short still
    // opens the shortfall offer, so it stays tappable.
    activateReady = CharacterItem::CanActivateNow(groupID);
    const Engine::Color tint = activateReady ? kReadyButtonColor : kShortButtonColor;
    // Both buttons are tinted although PopulateCostButton shows only one, so the tint does not
    // depend on which it chose.
    for (Engine::GameObject* button : {SingleButton.Get(), MultiButton.Get()}) {
        if (Engine::Image* image = button ? button->GetComponent<Engine::Image>() : nullptr) {
            image->SetColor(tint);
        }
    }
    UIUtils::SetText(val_ButtonLabel, OrvCore::OrvLocalization::Get("!!ROSTER_ACTIVATE"));
    UIUtils::SetText(val_Info, OrvCore::OrvLocalization::Get("!!PROMOTE_READY_ACTIVATE"));
    PopulateHeader(character);
    UIUtils::SetText(val_PowerChange, "");
    backgroundTexture = "UI/Backgrounds/BG_Poster";
    PromoteArt::Load(backgroundTexture, img_Background);
    UIUtils::SetShown(CornerGlows, true);
    ColorByClass(character);
    // Rarity counts from 1 and star indexes from 0: rarity 3 gives index 2, so stars 0, 1 and 2
    // are filled.
    PopulateStars(row.Rarity() - 1);
}

void ActivatePromoteController::PopulatePromote(const CharacterItem& owned) {
    groupID = owned.SSGroupID;
    std::shared_ptr<CharacterItem> next = owned.CreateNextSS(true, false);
    // A result with the same id counts as no next rarity. The new move, the power change and the
    // stars are then skipped, while the cost, header, country and colours are still filled from
    // the owned superstar.
    if (next && next->Form && next->ID != owned.ID) {
        nextWrestlerID = next->ID;
        PopulateNewMove(owned, next.get(), false);
    } else {
        next = nullptr;
        Engine::Debug::LogError("can't find wrestler definition with next rarity for " + wrestlerID);
    }
    PopulateCostButton(owned.Form ? owned.Form->PromoteCurrency : std::vector<ItemDataStrings>{});
    UIUtils::SetText(val_ButtonLabel, OrvCore::OrvLocalization::Get("!!ROSTER_PROMOTE"));
    UIUtils::SetText(val_Info, OrvCore::OrvLocalization::Get("!!PROMOTE_READY_ENHANCE"));
    PopulateHeader(owned);
    if (next) {
        // A gain reads "+ 3"; a loss "-3", never "+ -3".
        const int gain = next->GetPower() - owned.GetPower();
        UIUtils::SetText(val_PowerChange, gain < 0 ? std::to_string(gain) : "+ " + std::to_string(gain));
    }
    UIUtils::SetText(val_Country, WrestlerTileScript::GetLocalizedCountryName(&owned, true));
    WrestlerTileScript::PopulateCountryFlagODL(&owned, img_Flag.Get());
    backgroundTexture = "UI/Backgrounds/BG_Enhance";
    PromoteArt::Load(backgroundTexture, img_Background);
    UIUtils::SetShown(CornerGlows, false);
    ColorByClass(owned);
    // Only a promotion tints the background itself with the class colour, on top of the images
    // that ColorByClass handles.
    if (img_Background) {
        img_Background->SetColor(SharedSpritesHolder::ClassColorFor(owned.GetClassName()));
    }
    if (next) {
        // Shows the stars as they will be afterwards. Promoting from rarity 3 to 4 gives index 3:
        // stars 0 to 2 are filled and star 3 gets the rays.
        PopulateStars(next->Form->Rarity() - 1);
    }
}

void ActivatePromoteController::ColorByClass(const CharacterItem& character) {
    const Engine::Color color = SharedSpritesHolder::ClassColorFor(character.GetClassName());
    for (const auto& image : classColoredImages) {
        if (image) {
            image->SetColor(color);
        }
    }
}

// Shared by both modes, with either a table character or the player's own. It leaves the power
// change alone, as that text depends on the mode and is set by the callers.
void ActivatePromoteController::PopulateHeader(const CharacterItem& character) {
    SharedSpritesHolder* sprites =
        SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    UIUtils::ShowIcon(img_ClassIcon,
                      sprites ? sprites->GetClassIcon(character.GetMainGemType(), false) : nullptr);
    PromoteArt::Load(character.PortraitTextureBig(), img_Portrait);
    UIUtils::ShowIcon(img_Tier, WrestlerTileScript::GetTierSprite(&character));
    UIUtils::SetText(val_Name, OrvCore::OrvLocalization::Get(character.Name()));
    UIUtils::SetText(val_ClassName, character.GetClassName());
    UIUtils::SetText(val_Power, std::to_string(character.GetPower()));
}

void ActivatePromoteController::PopulateNewMove(const CharacterItem& character, const CharacterItem* next,
                                                bool showFirstMove) {
    const int count = UnlockedMoveCount(character);
    // An activation gives the loop one pass: with 0 unlocked moves it runs for i = 0 only, and the
    // slot is fixed at 0. A promotion walks the moves the next rarity adds: from 2 unlocked to 3
    // it runs for i = 2 and reads slot 2. Equal counts give no pass at all.
    const int end = showFirstMove ? count + 1 : (next ? UnlockedMoveCount(*next) : count);
    // A promotion reads the moves from the next rarity's row, because the new move is the one that
    // row brings. An activation reads the character's own row.
    const CharacterData* row = showFirstMove ? character.Form : (next ? next->Form : nullptr);
    for (int i = count; i < end && row; ++i) {
        const int slot = showFirstMove ? 0 : i;
        // An unlocked count can lead past the row's innate slots; such indexes are skipped before
        // they reach the array.
        if (slot < 0 || slot >= CharacterData::INNATE_PER_CHARACTER) {
            continue;
        }
        const auto& config = row->InnateCards()[static_cast<std::size_t>(slot)];
        if (!config || !config->data) {
            continue;
        }
        // A later slot overwrites an earlier one: the block shows one move.
        AbilityItem move(config->data, config->abilityLevel, 0, row->Rarity(), i == 1);
        UIUtils::SetText(val_MoveName, OrvCore::OrvLocalization::Get(config->data->Name()) + "  " +
                                           OrvCore::OrvLocalization::Get("!!LV") +
                                           std::to_string(move.AbilityLevel()));
        UIUtils::SetText(val_MoveDesc, move.GetParsedPreviewDescription().value_or(""));
        if (img_MoveIcon) {
            img_MoveIcon->SetColor(SharedSpritesHolder::GemColorFor(config->data->CostType()));
            PromoteArt::Load(config->data->MoveCardIconTexture(), img_MoveIcon);
        }
    }
    // The two headings share one place in the layout, so exactly one is shown. The whole block
    // hides when a promotion unlocks no further move.
    UIUtils::SetShown(TacticsLabel, showFirstMove);
    UIUtils::SetShown(NewTacticsLabel, !showFirstMove);
    UIUtils::SetShown(MoveBlock, showFirstMove || end != count);
}

void ActivatePromoteController::PopulateStars(int newStarIndex) {
    // One entry per star, null where a star has no parent, so that root i still belongs to star i.
    std::vector<Engine::Ref<Engine::GameObject>> roots;
    for (const ActivatePromoteStar& star : Stars) {
        Engine::Transform* parent = star.filledStar ? star.filledStar->transform()->parent() : nullptr;
        roots.emplace_back(parent ? parent->gameObject() : nullptr);
    }
    WrestlerTileScript::SetRarityStars(newStarIndex, roots);
    for (int i = 0; i < kStarCount; ++i) {
        const bool atNew = i == newStarIndex;
        // The new star counts as filled in every mode but gets the rays only in a promotion. For
        // an activation at index 2, stars 0 to 2 look alike. An index of -1 leaves them all empty.
        Stars[static_cast<std::size_t>(i)].SetStar(atNew || i < newStarIndex, atNew && mode == Mode::Promote, i);
    }
}

// Fills the poster art for a poster activation, or the shard count for the other modes. The shard
// group is hidden for posters, which are not paid for in shards here.
void ActivatePromoteController::PopulatePosterOrShards() {
    UIUtils::SetShown(PosterGroup, false);
    UIUtils::SetShown(ShardGroup, mode != Mode::PosterActivate);
    posterTexture.clear();
    QFResourceData* resources = Resources();
    // Only a promotion reads the player's copy; the other modes work from the table row, so they
    // need no owned superstar.
    std::shared_ptr<CharacterItem> character =
        mode == Mode::Promote ? (resources ? resources->GetCharacter(wrestlerID) : nullptr) : FromRow(wrestlerID);
    if (!character || !character->Form) {
        return;
    }
    const CharacterData& row = *character->Form;
    if (mode == Mode::PosterActivate) {
        if (const PosterData* poster = PosterDataManager::Instance().GetPosterThatRecruitWrestler(character->ID)) {
            posterTexture = poster->PosterTexture;
            PromoteArt::Load(posterTexture, img_Poster);
        }
        return;
    }
    const std::string shard = row.ShardType ? row.ShardType->ID() : std::string();
    shardIcon = row.ShardType ? row.ShardType->IconTexture() : std::string();
    PromoteArt::Load(shardIcon, img_ShardIcon);
    // Activate counts against the unlock cost; Promote and View count against the promotion cost.
    // With 30 shards held and 50 needed the text is "30/50". A row without a shard type has an
    // empty id and counts as 0 held.
    const int needed = mode == Mode::Activate ? row.UnlockShardCost : row.PromotionShardCost;
    UIUtils::SetText(val_ShardAmount, std::to_string(Owned(shard)) + "/" + std::to_string(needed));
}

void ActivatePromoteController::PopulateCostButton(const std::vector<ItemDataStrings>& costs) {
    // Kept whole, including entries the button does not show, because the tap checks and pays from
    // this list.
    Costs = costs;
    // An empty list counts as single, so the single button shows with its price left as it was; a
    // tap then ends at once.
    const bool single = Costs.size() < 2;
    UIUtils::SetShown(SingleButton, single);
    UIUtils::SetShown(MultiButton, !single);
    std::string prices;
    std::vector<std::string> multiTexts;
    std::vector<const CurrencyData*> multiRows;
    for (const ItemDataStrings& entry : Costs) {
        const CurrencyData* currency = entry.GetCurrencyData();
        if (!currency) {
            Engine::Debug::LogWarning("Can NOT find Currency data -> [" + entry.CurrencyID() + "]");
            if (single) {
                return;
            }
            continue;
        }
        // Shards are left off the multi-cost button, as the shard line already shows them. For a
        // price of shards and coins the button lists the coins alone, yet the tap still checks
        // both. A single price in shards is shown on its button.
        if (!single && currency->CurrencyCategory() == CurrencyCategoryEnum::CharacterShard) {
            continue;
        }
        resourceBars.push_back(entry.CurrencyID());
        CreateResourceBar(entry.CurrencyID());
        const std::string price = UIButtonArt::FormatPriceText(entry.CurrencyAmount(), Owned(entry.CurrencyID()));
        if (single) {
            UIUtils::SetText(val_SinglePrice, price);
            PromoteArt::Load(currency->IconTexture(), img_SinglePriceIcon);
            return;
        }
        prices += (prices.empty() ? "" : " ") + price;
        // The text and the currency row are added together, so both lists keep the same length and
        // order for the call below.
        multiTexts.push_back(price);
        multiRows.push_back(currency);
    }
    UIUtils::SetText(val_MultiPrices, prices);
    // The multi-cost button's currencies, which the tutorial's modules look for.
    if (MultiCurrButtonObj) {
        MultiCurrButtonObj->UpdateMultiPurchaseData(multiTexts, {}, multiRows);
    }
}

// Does nothing in View mode or without costs. Otherwise it either offers the first missing
// currency found or sends the request that belongs to the mode; the result arrives later in
// ActivatePromoteCallback.
void ActivatePromoteController::OnClickActivatePromote() {
    if (mode == Mode::View || Costs.empty()) {
        return;
    }
    QFResourceData* resources = Resources();
    notEnoughCost.reset();
    if (resources) {
        if (const ItemDataStrings* shortCost =
                CurrencyShortfall::CheckCurrencyResource(Costs, *resources, mode == Mode::PosterActivate)) {
            // Copied out of the returned pointer, so the popup's values no longer depend on the
            // list it points into.
            notEnoughCost = *shortCost;
        }
    }
    // The popup or a request may answer after the screen is gone, so the callbacks hold this
    // reference and test it instead of capturing the bare pointer.
    Engine::Ref<ActivatePromoteController> self(this);
    if (notEnoughCost) {
        // The callback runs the whole tap again instead of sending directly. The costs are checked
        // afresh, and a second currency that is short gets an offer of its own.
        CurrencyShortfall::ShowCurrencyNotEnoughPopup(mode, wrestlerID, notEnoughCost->CurrencyID(),
                                                      notEnoughCost->CurrencyAmount(), [self] {
                                                          if (self) {
                                                              self->OnClickActivatePromote();
                                                          }
                                                      });
        return;
    }
    Reply reply = [self](bool success) {
        if (self) {
            self->ActivatePromoteCallback(success);
        }
    };
    // Taking the front is valid because an empty list has returned above. The unlock and recruit
    // requests carry this first amount; a promotion request carries no amount.
    const int cost = Costs.front().CurrencyAmount();
    Requests& requests = SendRequests();
    switch (mode) {
    case Mode::Activate:
        if (requests.unlock) {
            requests.unlock(wrestlerID, cost, std::move(reply));
        }
        return;
    case Mode::PosterActivate: {
        // Recruiting is requested by the poster's id, so the poster that gives this superstar has
        // to be found first.
        const PosterData* poster = PosterDataManager::Instance().GetPosterThatRecruitWrestler(wrestlerID);
        if (!poster) {
            Engine::Debug::LogError("DATA ERROR db_Poster: no poster recruits " + wrestlerID + ", nothing sent");
            return;
        }
        if (requests.recruit) {
            requests.recruit(poster->ID(), cost, std::move(reply));
        }
        return;
    }
    case Mode::Promote:
        // Noted before the request goes out, so the attempt is recorded whatever the reply turns
        // out to be.
        PromotePopup::NoteUpgradeForAnalytics(wrestlerID, Costs);
        if (requests.evo) {
            requests.evo(wrestlerID, std::move(reply));
        }
        return;
    case Mode::View:
        return;
    }
}

// A shared slot, empty until something is assigned. It is called after each successful promotion
// and not for activations.
std::function<void()>& ActivatePromoteController::PromotedHook() {
    static std::function<void()> hook;
    return hook;
}

// A failed reply changes nothing: the screen stays open with its costs, and the button can be
// tapped again.
void ActivatePromoteController::ActivatePromoteCallback(bool success) {
    if (!success) {
        return;
    }
    if (GameNoticeManager::HasInstance()) {
        // Holds notices back while the change is presented. Each way out has to lead to Present,
        // which either leaves the pause to a running sequence or lifts it.
        GameNoticeManager::Instance()->isPauseActivatePromoteNotices = true;
    }
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    if (auto* inventory = UITabManager::GetActiveTab<RosterHubController, RosterInventoryController>()) {
        inventory->FlagForFullRefresh();
    }
    QFResourceData* resources = Resources();
    // Looked up by group because a promotion changes the character's id: wrestlerID still names
    // the old form, while the group leads to the new one.
    std::shared_ptr<CharacterItem> owned = resources ? resources->GetCharacterBySSGroupID(groupID) : nullptr;
    Engine::Journey::Log(std::string("character activate ") + ModeName(mode) + " " + wrestlerID);
    if (mode == Mode::Promote && owned && owned->Form) {
        Engine::Journey::Log("character promote " + wrestlerID + "->" + owned->ID + " rarity " +
                             std::to_string(owned->Form->Rarity() - 1) + "->" + std::to_string(owned->Form->Rarity()));
    }
    if (mode == Mode::Promote) {
        if (const std::function<void()>& promoted = PromotedHook()) {
            promoted();
        }
    }
    // Copied for the callback below, which runs after this screen has closed and must not read its
    // members.
    const Mode changed = mode;
    UIScreen* top = screens ? screens->TopScreen() : nullptr;
    if (screens && top && top->m_PrefabShortName != RosterSuperstarHubController::kShortName) {
        // Whether the hub must open is decided once this screen has closed.
        screens->SetCallbackWhenMenuClosed(PREFAB_NAME, [owned, changed] {
            UIScreen* nowTop = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
            if (owned && (!nowTop || nowTop->m_PrefabShortName != RosterSuperstarHubController::kShortName)) {
                RosterSuperstarHubController::OpenCharacterHub(owned, nullptr);
            }
            Present(changed, owned);
        });
    } else {
        // With the hub already on top, or no screen manager to wait on, there is no close to wait
        // for and the change is presented at once.
        Present(changed, owned);
    }
    CloseScreen();
    // The loot results present the racer they hold back for.
    if (GachaResultController* results = screens ? screens->TryGetScreen<GachaResultController>() : nullptr) {
        results->ReserveCharacterActivation(owned);
    }
}

namespace {

using namespace ScreenLayout;

// Runs during static initialization, so the name is known before a button made from the template
// looks it up. The string must match the listener name given in BuildScreen.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<ActivatePromoteController>("OnClickActivatePromote",
                                                        &ActivatePromoteController::OnClickActivatePromote);
    return true;
}();

// Builds the template's object tree and points the screen's references at its parts. Texts start
// empty and art without a texture; the Populate methods fill them for each push.
Engine::GameObject* BuildScreen() {
    Engine::GameObject* root = ScreenRoot("ActivatePromote", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {900, 1000});
    auto* screen = root->AddComponent<ActivatePromoteController>();
    screen->NoTitleBarTrigger = true;
    auto label = [&](Engine::Transform* parent, const char* name, Engine::Vector2 at, int size) {
        return Label(Box(name, parent, at, {420, 60}), "", size);
    };
    auto group = [&](const char* name, Engine::Vector2 at, Engine::Vector2 size) {
        return Box(name, content->transform(), at, size);
    };
    // The info line and the move's description are sentences: they take the screen's width.
    screen->val_Info.Reset(Label(Box("Info", content->transform(), {0, 440}, {840, 60}), "", 36));
    screen->val_Name.Reset(label(content->transform(), "Name", {0, 370}, 52));
    screen->val_ClassName.Reset(label(content->transform(), "ClassName", {-200, 300}, 36));
    screen->val_Power.Reset(label(content->transform(), "Power", {200, 300}, 40));
    screen->val_PowerChange.Reset(label(content->transform(), "PowerChange", {200, 240}, 36));
    screen->val_Country.Reset(label(content->transform(), "Country", {-200, 240}, 32));
    // First, so that it lies under everything.
    screen->img_Background.Reset(ArtImage("Background", content->transform(), {0, 0}, {900, 1000}));
    // Takes the last child, which is the background only because it was added on the line before.
    // Adding another child between the two would move the wrong one.
    content->transform()->GetChild(content->transform()->childCount() - 1)->SetAsFirstSibling();
    screen->CornerGlows.Reset(group("CornerGlows", {0, 0}, {900, 1000}));
    auto art = [&](Engine::Transform* parent, const char* name, Engine::Vector2 at, Engine::Vector2 size) {
        return ArtImage(name, parent, at, size);
    };
    screen->img_Portrait.Reset(art(content->transform(), "Portrait", {-380, 375}, {70, 70}));
    screen->img_ClassIcon.Reset(art(content->transform(), "ClassIcon", {270, 370}, {60, 60}));
    screen->img_Tier.Reset(art(content->transform(), "Tier", {350, 370}, {60, 60}));
    screen->img_Flag.Reset(art(content->transform(), "Flag", {-430, 240}, {30, 20}));
    // Starts white and takes its class colour in ColorByClass. It is the one image this template
    // puts in that list.
    screen->classColoredImages.emplace_back(
        Paint(Box("ClassBand", content->transform(), {0, 205}, {840, 6}), Engine::Color(1, 1, 1)));
    screen->PosterGroup.Reset(group("PosterGroup", {0, 60}, {400, 300}));
    Engine::GameObject* shards = group("ShardGroup", {0, 160}, {400, 80});
    screen->ShardGroup.Reset(shards);
    screen->val_ShardAmount.Reset(label(shards->transform(), "ShardAmount", {0, 0}, 36));
    screen->img_ShardIcon.Reset(art(shards->transform(), "ShardIcon", {-240, 0}, {40, 40}));
    screen->img_Poster.Reset(art(screen->PosterGroup->transform(), "Poster", {0, 0}, {400, 300}));
    Engine::GameObject* stars = group("StarGrid", {0, 90}, {600, 60});
    for (int i = 0; i < ActivatePromoteController::kStarCount; ++i) {
        // Stars stand 100 units apart starting at -250: star 0 is at -250, star 1 at -150 and star
        // 3 at 50.
        Engine::GameObject* star = Box("Star" + std::to_string(i), stars->transform(), {-250.0f + 100.0f * i, 0}, {80, 60});
        ActivatePromoteStar& slot = screen->Stars[static_cast<std::size_t>(i)];
        // The three looks must stay under one parent, since PopulateStars takes the parent of the
        // filled star as the root of the whole star.
        slot.emptyStar.Reset(Fill("Empty", star->transform()));
        slot.filledStar.Reset(Fill("Filled", star->transform()));
        slot.filledRays.Reset(Fill("Rays", star->transform()));
    }
    Engine::GameObject* move = group("MoveBlock", {0, -120}, {800, 260});
    screen->MoveBlock.Reset(move);
    screen->TacticsLabel.Reset(Label(Box("Tactics", move->transform(), {0, 100}, {400, 50}),
                                     OrvCore::OrvLocalization::Get("!!TACTICS"), 32)
                                   ->gameObject());
    screen->NewTacticsLabel.Reset(Label(Box("NewTactics", move->transform(), {0, 100}, {400, 50}),
                                        OrvCore::OrvLocalization::Get("!!NEW_TACTICS"), 32)
                                      ->gameObject());
    screen->val_MoveName.Reset(label(move->transform(), "MoveName", {0, 40}, 36));
    screen->img_MoveIcon.Reset(art(move->transform(), "MoveIcon", {-340, 40}, {60, 60}));
    Engine::TextLabel* description = Label(Box("MoveDesc", move->transform(), {0, -50}, {780, 100}), "", 28);
    // The font may shrink from 28 towards 22, so that a longer description still fits its box.
    ShrinkToFit(description, 22);
    screen->val_MoveDesc.Reset(description);
    auto button = [&](const char* name) {
        // Both buttons take the same place and handler; PopulateCostButton shows one of them at a
        // time.
        Engine::GameObject* object = Box(name, content->transform(), {0, -400}, {460, 110});
        Paint(object, ActivatePromoteController::kReadyButtonColor);
        // By name, so that the screen made from the template answers, not the template.
        object->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen, "OnClickActivatePromote");
        return object;
    };
    Engine::GameObject* single = button("SingleButton");
    screen->SingleButton.Reset(single);
    screen->val_SinglePrice.Reset(label(single->transform(), "Price", {0, -25}, 32));
    screen->img_SinglePriceIcon.Reset(art(single->transform(), "PriceIcon", {-215, -25}, {20, 20}));
    Engine::GameObject* multi = button("MultiButton");
    screen->MultiButton.Reset(multi);
    screen->val_MultiPrices.Reset(label(multi->transform(), "Prices", {0, -25}, 28));
    // Holds the multi-cost currencies as data; kept inactive so it never spawns art of its own.
    Engine::GameObject* multiCurrencies = Box("MultiCurrButtonObj", multi->transform(), {0, 0}, {460, 110});
    multiCurrencies->SetActive(false);
    screen->MultiCurrButtonObj.Reset(multiCurrencies->AddComponent<UIButtonArtSpawner>());
    // A child of the content and not of a button, so one label serves whichever button is shown.
    // It is added after both and therefore lies over them.
    screen->val_ButtonLabel.Reset(label(content->transform(), "ButtonLabel", {0, -375}, 36));
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

void ActivatePromoteController::RegisterTemplate() {
    // Repeated calls are harmless: a template already registered is kept, and try_emplace leaves
    // an existing path for this screen as it is.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}
