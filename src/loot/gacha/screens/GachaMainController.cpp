/*
 * Turns the current loot events into tile records, feeds them to a recycling list and opens an
 * event's detail screen on a tap. Populate builds the records, whose callbacks let a cell fill
 * itself and send its tap back to the hub. The hub keeps the records in scrollerData and replaces
 * them on every rebuild, so cells hold them weakly and waiting code looks them up again by event
 * id. One flag, gachaSelected, lets a single tap through until the hub gains focus again. Update
 * compares the visible cells with the last limited-time tile to drive the off-screen marker.
 */
#include "loot/gacha/screens/GachaMainController.h"

#include <algorithm>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/economy/RewardEntry.h"
#include "loot/gacha/GachaManager.h"
#include "loot/gacha/GachaVisits.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "loot/gacha/screens/GachaRewards.h"
#include "navigation/BottomMenuController.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tiles/RewardTiles.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/StackBubbleSpawner.h"

using OrvCore::OrvLocalization;

namespace {

// The player's balance of a currency; 0 before the saved state exists.
int PlayerBalance(const std::string& currencyId) {
    const QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrencyAmount(currencyId) : 0;
}

void ClearBackground() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
}

// Lowest number first. A status without an event counts as 0, so priorities 5, none, 2 come out as
// none, 2, 5. std::sort is not stable, so events of equal priority have no promised order.
void SortByPriority(std::vector<GachaEventStatus>& events) {
    std::sort(events.begin(), events.end(), [](const GachaEventStatus& a, const GachaEventStatus& b) {
        return (a.Event ? a.Event->Priority() : 0) < (b.Event ? b.Event->Priority() : 0);
    });
}

// A loose texture into a tile image, fading in, left as it is when it already shows the texture.
void LoadArt(const Engine::Ref<Engine::Image>& image, const std::string& path) {
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get(), {}, {}, false, true,
                                                                                 {}, 0.25f, true);
    }
}

std::string ToLower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

// --- a tile --------------------------------------------------------------------------------------------

std::string GachaTileData::GetPrefabName() const {
    // Each event may name its own tile look; one that names none known gets the default tile.
    const std::string panel = eventStatus.Event ? eventStatus.Event->PanelPrefab() : std::string();
    return !panel.empty() && UIPrefabs::Paths.contains(panel) ? panel : GachaMainController::kTileTemplate;
}

// The callback may lead to a rebuild that drops this record while its own onClick is still
// running, so the caller has to hold a shared_ptr across the call. The sound also plays for taps
// the hub ignores.
void GachaTileData::OnClick() {
    if (onClick) {
        onClick(this);
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

// Empty once the record is gone or when it carries no event, so a stale cell does not answer to a
// real event id.
std::string GachaTileScript::GetGachaID() const {
    const GachaTileData* tile = Data();
    return tile && tile->eventStatus.Event ? tile->eventStatus.Event->ID() : std::string();
}

int GachaTileScript::GetClaimableSpinCount() const {
    const auto tile = data.lock();
    return tile ? GachaEventDataManager::GetFreeLootCount(&tile->eventStatus) : 0;
}

void GachaTileScript::OnClick() {
    // Held for the tap: the hub may rebuild its records while it handles it.
    if (const auto tile = data.lock()) {
        tile->OnClick();
    }
}

// The link is stored before the check, so a null record also cuts the cell off from its former
// one: its id then reads as empty and its taps do nothing. The visuals are left untouched in that
// case.
void GachaTileScript::Populate(const std::shared_ptr<GachaTileData>& tile) {
    data = tile;
    if (!tile || !tile->eventStatus.Event) {
        return;
    }
    const GachaEventData& event = *tile->eventStatus.Event;
    // The bubble has one slot for two messages: a new event shows the NEW text there, and its
    // count of free pulls appears only once it is no longer new.
    if (stackSpawner) {
        if (tile->isNew) {
            stackSpawner->SetCountString(OrvLocalization::Get("!!NEW"), false);
        } else {
            stackSpawner->SetCount(GachaEventDataManager::GetFreeLootCount(&tile->eventStatus), false);
        }
    }
    UIUtils::SetShown(newMark, tile->isNew);
    LoadArt(gachaArt, event.GachaArt());
    UIUtils::SetText(gachaName, event.HideTitle() ? std::string() : OrvLocalization::Get(event.Name()));
    UIUtils::SetText(gachaDesc, OrvLocalization::Get(event.Description()));
    const bool timed = !event.HideTimer() && tile->eventStatus.LimitedTimeGacha;
    // The group has to be switched before UpdateCountDownTimer runs, because that method writes
    // the text only while the group is active in the hierarchy.
    UIUtils::SetShown(expirationTimeGroup, timed);
    UpdateCountDownTimer();
    if (!tile->isNew) {
        const bool sticker = !event.SecondarySticker().empty();
        UIUtils::SetShown(secondaryStickerGroup, sticker);
        if (sticker) {
            UIUtils::SetText(secondarySticker, OrvLocalization::Get(event.SecondarySticker()));
        }
    }
    UIUtils::SetShown(currencyGroup, event.Currency() != nullptr);
    UIUtils::SetText(val_currencyAmount,
                     std::to_string(event.Currency() ? PlayerBalance(event.Currency()->ID()) : 0));
    if (event.Currency() && currencyIcon) {
        event.Currency()->LoadTextureToImage(currencyIcon.Get(), 0.25f, nullptr);
    }
    // Any missing link, be it the featured entry, its item or the item's poster, gives an empty
    // id, which PopulateSuperstar takes as the order to hide the racer group.
    const auto featured = event.GetFeaturedItem(0);
    PopulateSuperstar(featured && featured->item && featured->item->Poster ? featured->item->Poster->ID()
                                                                           : std::string());
    // The start values lie outside the star range so that the first poster replaces both: rarities
    // 3, 5, 4 end as 3 and 5. With no poster among the rewards they stay 99 and 0, which
    // PopulateRarityRange recognises as no range.
    int minStar = 99, maxStar = 0;
    for (const auto& reward : GachaRewards::PossibleRewards(&event)) {
        const InventoryItem* item = reward ? reward->ItemRewarded.get() : nullptr;
        if (item && item->ItemType == InventoryItemType::Poster && item->Poster && item->Poster->CharacterToRecruit) {
            minStar = std::min(minStar, item->Poster->CharacterToRecruit->Rarity());
            maxStar = std::max(maxStar, item->Poster->CharacterToRecruit->Rarity());
        }
    }
    PopulateRarityRange(minStar, maxStar);
    if (lootDisplayCycler) {
        std::vector<Engine::GameObject*> roots;
        for (const auto& root : lootDisplayRoots) {
            roots.push_back(root.Get());
        }
        lootDisplayCycler->PopulateLootDisplayCycler(GachaRewards::PossibleRewards(&event), roots,
                                                     ItemNumberOrientation::Below, nullptr);
    }
}

// Runs every frame through Update as well as from Populate, so the text follows the clock without
// a refill. A cell whose record has been dropped hides its countdown instead of freezing it.
void GachaTileScript::UpdateCountDownTimer() {
    const auto tile = data.lock();
    if (!tile) {
        UIUtils::SetShown(expirationTimeGroup, false);
        return;
    }
    if (expirationTimeGroup && expirationTimeGroup->activeInHierarchy() && GachaEventDataManager::HasInstance()) {
        const auto left = GachaEventDataManager::Instance().GetEventGachaTimeLeft(&tile->eventStatus);
        UIUtils::SetText(expirationTime, PlayerInfoScript::BuildSeasonDaysString(static_cast<int>(left)));
    }
}

// Takes the id of a poster, not of a character: the racer shown is the one that poster recruits.
// An empty id, an unknown poster or a poster without a character hides the group and leaves its
// contents alone.
void GachaTileScript::PopulateSuperstar(const std::string& ssid) {
    PosterData* poster = ssid.empty() || !PosterDataManager::HasInstance()
                             ? nullptr
                             : PosterDataManager::Instance().GetData(ssid, true);
    const CharacterData* character = poster ? poster->CharacterToRecruit : nullptr;
    UIUtils::SetShown(superstarGroup, character != nullptr);
    if (!character) {
        return;
    }
    LoadArt(portrait, character->PortraitTextureBig());
    UIUtils::SetText(val_superstarName, OrvLocalization::Get(character->Name()));
    UIUtils::SetText(val_superstarTagline, OrvLocalization::Get(character->Title()));
    // A level 0 item made only for this call, because the class and the top power are asked of an
    // item and not of the character data. It must be populated before either is read.
    auto item = CharacterItem::Create();
    item->Populate(character->ID(), 0);
    SharedSpritesHolder* sprites = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    if (val_superstarTagline && sprites) {
        if (auto material = sprites->GetClassFontMaterial(item->GetMainGemType())) {
            // The material is set by name, and the label is then marked dirty so that the change
            // gets drawn.
            val_superstarTagline->material = material->name;
            val_superstarTagline->SetMaterialDirty();
        }
    }
    // The power the racer reaches at its top level with every move.
    UIUtils::SetText(val_superstarPower, std::to_string(item->MaxOutWrestler()));
    // The grid keeps its stars (and the template among them) and fills the first ones.
    if (RarityStarsGrid && RarityStar && ItemTileScript::populateRarityStars) {
        // The rarity of the item's form wins; the character's own is used only when the item has
        // no form. The star filler is a hook that may be unset, hence the test above.
        ItemTileScript::populateRarityStars(RarityStarsGrid.Get(), RarityStar.Get(),
                                            item->Form ? item->Form->Rarity() : character->Rarity(), false);
    }
    if (img_ClassIcon && sprites) {
        if (auto icon = sprites->GetClassIcon(item->GetMainGemType(), false)) {
            img_ClassIcon->SetSprite(icon);
        }
    }
}

// Each list shows its entries from the bound's index upwards: for 3 to 5 the minimum list hides
// entries 0 and 1 and shows the rest, and the maximum list starts at entry 4. Bounds below 1 or
// above 6 hide the whole range.
void GachaTileScript::PopulateRarityRange(int minStar, int maxStar) {
    UIUtils::SetShown(RarityRangeRoot, !(minStar < 1 || maxStar > 6));
    for (std::size_t i = 0; i < RarityRangeMinStars.size(); ++i) {
        // The index is cast to int to keep the comparison signed. With a maximum of 0 the bound
        // becomes -1, which would turn into a huge number next to an unsigned index.
        UIUtils::SetShown(RarityRangeMinStars[i], int(i) >= minStar - 1);
    }
    for (std::size_t i = 0; i < RarityRangeMaxStars.size(); ++i) {
        UIUtils::SetShown(RarityRangeMaxStars[i], int(i) >= maxStar - 1);
    }
    // A single rarity needs no range, so 4 to 4 keeps just the minimum stars, without the dash or
    // the second row.
    if (minStar == maxStar) {
        UIUtils::SetShown(RarityRangeDash, false);
        for (const auto& star : RarityRangeMaxStars) {
            UIUtils::SetShown(star, false);
        }
    }
    // The first test alone would let the no-poster values through, since 99 is not below 1 and 0
    // is not above 6. This one hides the range for an event that gives no racer.
    if (minStar == 99 || maxStar == 0) {
        UIUtils::SetShown(RarityRangeRoot, false);
    }
}

// --- the hub ----------------------------------------------------------------------------------------

std::vector<GachaEventStatus> GachaMainController::GetAvailableLootEvents(bool skipLimitedTimeGacha) {
    std::vector<GachaEventStatus> events;
    if (!GachaEventDataManager::HasInstance()) {
        return events;
    }
    for (GachaEventStatus& status : GachaEventDataManager::Instance().GetCurrentEvents()) {
        if (!skipLimitedTimeGacha || !status.LimitedTimeGacha) {
            // Statuses are moved out of the list the manager handed back, so that list must not be
            // read again after the loop.
            events.push_back(std::move(status));
        }
    }
    SortByPriority(events);
    return events;
}

bool GachaMainController::IsLimitedTimeEvent(const GachaEventStatus& status) {
    return GachaVisits::IsLimitedTimeEvent(status);
}

bool GachaMainController::IsGachaNew(const GachaEventStatus& status) {
    return GachaVisits::IsGachaNew(status);
}

void GachaMainController::SaveGachaVisitNow(const GachaEventStatus& status) {
    GachaVisits::SaveGachaVisitNow(status);
}

// The tiles are built before the base class finishes the push, so the list is filled by then. The
// info is moved into that last call and must not be read after it.
Engine::Routine GachaMainController::PushRoutine(InfoPtr info) {
    ClearBackground();
    std::string gotoCurrency;
    if (info && info->KeyExists(infoGotoByCurrency)) {
        try {
            // A value of another type under this key only logs a warning; the hub then opens as if
            // no currency had been asked for.
            gotoCurrency = info->TryGet<std::string>(infoGotoByCurrency);
        } catch (const std::bad_any_cast&) {
            Engine::Debug::LogWarning("GachaMainController: \"gotoCurrency\" is no text", this);
        }
    }
    co_await Engine::WaitForSeconds{0.2f};
    Populate();
    // The tiles are already sorted, so when several events take the same currency the one with the
    // lowest priority number is opened.
    if (!gotoCurrency.empty() && scrollerData) {
        for (const auto& tile : *scrollerData) {
            const CurrencyData* currency = tile->eventStatus.Event ? tile->eventStatus.Event->Currency() : nullptr;
            if (currency && currency->ID() == gotoCurrency) {
                // Started on its own and not awaited, so this push can carry on while the routine
                // waits for the UI to fall idle.
                StartRoutine(OpenByTapRoutine(tile->eventStatus.Event->ID()), "OpenByTapRoutine");
                break;
            }
        }
    }
    if (auto* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_gacha_list", "", "");
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

// The id is taken by value because the routine outlives the statement that starts it; a reference
// could dangle after the first wait. An id is passed and not a record, since a focus during the
// wait rebuilds the records.
Engine::Routine GachaMainController::OpenByTapRoutine(std::string eventId) {
    while (UIManager::HasInstance() &&
           (UIManager::Instance()->isScreenBusy() || UIManager::Instance()->HasUnprocesssedScreens())) {
        co_await Engine::NextFrame{};
    }
    // Looked up only after the wait. If the event has ended meanwhile this gives null, which
    // OnClickGachaTile ignores.
    OnClickGachaTile(GetGachaTileData(eventId));
}

void GachaMainController::OnFocus() {
    ClearBackground();
    // Accepts taps again after a detail screen was opened or a details request failed.
    gachaSelected = false;
    UIScreen::OnFocus();
    Populate();
}

// Replaces every record, so a raw GachaTileData pointer taken earlier must not be used after this
// call.
void GachaMainController::Populate() {
    // A rebuild without limited-time events must drop the marker's old target, or it stays up once
    // the last of them ends while the hub is open.
    lastLimitedTimeEventDataIndex = -1;
    std::vector<GachaEventStatus> events =
        GachaEventDataManager::HasInstance() ? GachaEventDataManager::Instance().GetCurrentEvents()
                                             : std::vector<GachaEventStatus>();
    // Each event with a backdrop loads it into the one image, in list order.
    for (const GachaEventStatus& status : events) {
        if (status.Event) {
            LoadArt(eventBackground, status.Event->EventBackgroundTexture());
        }
    }
    // Sorting comes after the backdrop loop, so the backdrop requested last follows the manager's
    // order and not the priority.
    SortByPriority(events);
    std::vector<std::shared_ptr<GachaTileData>> tiles;
    for (GachaEventStatus& status : events) {
        auto tile = std::make_shared<GachaTileData>();
        // Must be asked before the next line moves the status into the tile.
        tile->isNew = IsGachaNew(status);
        tile->eventStatus = std::move(status);
        Engine::Ref<GachaMainController> self(this);
        tile->onClick = [self](GachaTileData* data) {
            if (self) {
                self->OnClickGachaTile(data);
            }
        };
        // The record hands itself over as the one the hub owns, so the cell can tell once it is
        // replaced.
        tile->DataPopulateCallback = [weak = std::weak_ptr<GachaTileData>(tile)](
                                         ScrollerTileCellView* view, ScrollerDataBase*, Engine::GameObject*) {
            // The capture is weak because a shared_ptr stored in the record's own callback would
            // make it own itself and never be freed.
            auto* script = view ? view->GetComponent<GachaTileScript>() : nullptr;
            if (script) {
                script->Populate(weak.lock());
            }
        };
        if (IsLimitedTimeEvent(tile->eventStatus)) {
            // The size before the push is this tile's own index. With limited-time events at
            // positions 0 and 3 the value ends as 3, the one Update compares with.
            lastLimitedTimeEventDataIndex = int(tiles.size());
        }
        tiles.push_back(std::move(tile));
    }
    // Set even when there are no events, so IsPopulated tells that a build has run, not that there
    // are tiles.
    scrollerData = tiles;
    if (scrollerController) {
        scrollerController->SetData(ScrollerController::Records(tiles.begin(), tiles.end()));
        scrollerController->Reset(false);
    }
    Engine::Journey::Log("gacha hub tiles " + std::to_string(tiles.size()));
    if (TutorialHooks::HasActiveState()) {
        // A rebuild during a tutorial would otherwise leave the earlier routine running beside the
        // new one.
        StopRoutine("TutorialCentringRoutine");
        StartRoutine(TutorialCentringRoutine(), "TutorialCentringRoutine");
    }
}

// Tries once a frame until the target's tile exists or the tutorial state ends. The target is
// looked up anew each time, so a tutorial step that changes meanwhile is followed.
Engine::Routine GachaMainController::TutorialCentringRoutine() {
    while (true) {
        std::string eventId;
        if (TutorialHooks::HasActiveState()) {
            eventId = TutorialHooks::ActiveTargetByKeyword("Gacha");
            // Without a target under the keyword, the id comes from the first target object that
            // carries a tile script. If that tile has no record yet the id stays empty and the
            // next frame tries again.
            if (eventId.empty()) {
                for (Engine::GameObject* object : TutorialHooks::ActiveFirstTargetObjects()) {
                    if (auto* tile = object ? object->GetComponent<GachaTileScript>() : nullptr) {
                        eventId = tile->GetGachaID();
                        break;
                    }
                }
            }
        }
        if (!eventId.empty() && GetGachaTileData(eventId)) {
            CenteringCell(eventId);
            // Centred first and then locked, so the player cannot scroll the tile away from where
            // the tutorial points.
            if (gachaTileParentScrollRect) {
                gachaTileParentScrollRect->SetEnabled(false);
            }
            Engine::Journey::Log("gacha hub centre " + eventId);
            co_return;
        }
        co_await Engine::NextFrame{};
        if (!TutorialHooks::HasActiveState()) {
            co_return;
        }
    }
}

// Searches the cells under the list's container, so an event can have a record and still not be
// found here. With the flag set only the tiles' ids are lowered: "gold_box" finds "Gold_Box", but
// passing "Gold_Box" finds nothing.
GachaTileScript* GachaMainController::GetGachaTileScript(const std::string& id, bool check_with_all_lower_case) const {
    Engine::GameObject* container = scrollerController ? scrollerController->GetContainerRoot() : nullptr;
    if (!container) {
        return nullptr;
    }
    for (GachaTileScript* tile : container->GetComponentsInChildren<GachaTileScript>(true)) {
        const std::string tileId = check_with_all_lower_case ? ToLower(tile->GetGachaID()) : tile->GetGachaID();
        if (tileId == id) {
            return tile;
        }
    }
    return nullptr;
}

Engine::GameObject* GachaMainController::GetGachaTileObject(const std::string& id,
                                                            bool check_with_all_lower_case) const {
    GachaTileScript* tile = GetGachaTileScript(id, check_with_all_lower_case);
    return tile ? tile->gameObject() : nullptr;
}

// Searches the records and not the cells, so it also finds tiles scrolled out of view. The hub
// keeps ownership; the pointer is good only until the next Populate.
GachaTileData* GachaMainController::GetGachaTileData(const std::string& id) const {
    if (!scrollerData) {
        return nullptr;
    }
    for (const auto& tile : *scrollerData) {
        if (tile->eventStatus.Event && tile->eventStatus.Event->ID() == id) {
            return tile.get();
        }
    }
    return nullptr;
}

// True means the list was asked to centre the tile; false means there is no such event or no list.
bool GachaMainController::CenteringCell(const std::string& gacha_event_id) {
    GachaTileData* tile = GetGachaTileData(gacha_event_id);
    if (!tile || !scrollerController) {
        return false;
    }
    scrollerController->CenteringCell(tile);
    return true;
}

// Opens the details at once when they are already held, otherwise after requesting them. Null
// data, a record without an event and a second tap while one is being handled are ignored.
void GachaMainController::OnClickGachaTile(GachaTileData* data) {
    if (gachaSelected || !data || !data->eventStatus.Event) {
        return;
    }
    // Tested before gachaSelected is set, so that after the locked-menu response the other tiles
    // still take taps.
    if (!BottomMenuController::IsMenuUnlocked(MenuType::Roster_Weapons) && data->eventStatus.Event->ContainsWeapon()) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::Roster_Weapons);
        }
        return;
    }
    gachaSelected = true;
    // Copied because the answer may come after a rebuild has freed the record that data points to.
    const GachaEventStatus status = data->eventStatus;
    const std::string id = status.Event->ID();
    if (GachaDetailInfo* info = GachaManager::Exist(id)) {
        data->isNew = false;
        // The detail screen gets its own copy, so it does not depend on how long the manager keeps
        // its entry.
        OpenDetails(status, std::make_shared<GachaDetailInfo>(*info));
        return;
    }
    Engine::Ref<GachaMainController> self(this);
    GachaManager::GetGachaDetails([self, status, id](bool success) {
        // On a failure taps stay ignored until the hub next gains focus.
        if (!self || !success) {
            return;
        }
        // The record is found again by id because the one that was tapped may have been replaced
        // while the request ran.
        if (GachaTileData* tile = self->GetGachaTileData(id)) {
            tile->isNew = false;
        }
        // An event the details do not list still opens, with no record.
        GachaDetailInfo* info = GachaManager::Exist(id);
        self->OpenDetails(status, info ? std::make_shared<GachaDetailInfo>(*info) : nullptr);
    });
}

// The visit is saved before the push is queued, so a later rebuild can see the event as visited.
// The info may be null; the screen is then queued with a null record under that key.
void GachaMainController::OpenDetails(const GachaEventStatus& status, std::shared_ptr<GachaDetailInfo> info) {
    SaveGachaVisitNow(status);
    if (UIManager::HasInstance()) {
        auto screenInfo = std::make_shared<ScreenInfo>();
        screenInfo->Add(GachaDetailController::INFO_EVENT_STATUS, status);
        screenInfo->Add(GachaDetailController::INFO_EVENT_INFO, std::move(info));
        UIManager::Instance()->QueuePush(GachaDetailController::PREFAB_NAME, screenInfo);
    }
    if (detailsSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(detailsSound);
    }
}

void GachaMainController::Update() {
    if (!scrollerController) {
        return;
    }
    const std::vector<Engine::GameObject*> cells = scrollerController->GetActiveCells();
    bool show = false;
    // The marker needs at least two active cells. It looks at the highest visible index, whatever
    // the order of the cells: with the last limited-time tile at 6 and cells up to 4 it shows, and
    // once cell 6 is active it hides. Tiles scrolled off the front do not raise it, and an index
    // of -1 keeps it down.
    if (cells.size() > 1) {
        int last = -1;
        for (Engine::GameObject* cell : cells) {
            if (auto* view = cell ? cell->GetComponent<ScrollerTileCellView>() : nullptr) {
                last = std::max(last, view->dataIndex);
            }
        }
        show = last < lastLimitedTimeEventDataIndex;
    }
    // The flag makes each tween start on a change and not on every frame. The opposite tween is
    // stopped first so that the two do not animate the marker at once.
    if (show && !offScreenLootIndicatorShowing) {
        if (hideOffScreenLootIndicator && hideOffScreenLootIndicator->AnyTweenPlaying()) {
            hideOffScreenLootIndicator->StopAndReset();
        }
        if (showOffScreenLootIndicator) {
            showOffScreenLootIndicator->Play();
        }
        offScreenLootIndicatorShowing = true;
    } else if (!show && offScreenLootIndicatorShowing) {
        if (showOffScreenLootIndicator && showOffScreenLootIndicator->AnyTweenPlaying()) {
            showOffScreenLootIndicator->StopAndReset();
        }
        if (hideOffScreenLootIndicator) {
            hideOffScreenLootIndicator->Play();
        }
        offScreenLootIndicatorShowing = false;
    }
}
