/*
 * Builds the events popup and its tiles in code, asks the server for the player's progress and
 * fills the tiles from the records that RBEManager holds. Network use goes through FetchProgress,
 * whose callback receives only a success flag that matters here; the data itself is read from
 * RBEManager afterwards. The popup and the nested list share PopulateTiles and FindTile and keep
 * their own vectors of tiles. A tap on a tile fetches again and then queues the details screen.
 * Replies may arrive after a tile or list is gone, so callbacks that need one hold a Ref and test
 * it first.
 */
#include "events/rbe/RBEEventListController.h"

#include "content/OrvResourceManager.h"
#include "content/bundles/ODLMiscDataManager.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/StackBubbleSpawner.h"

using namespace ScreenLayout;
using OrvCore::OrvLocalization;

namespace {

constexpr const char* kTemplatePath = "UI/Popups/RBEEventList";
constexpr const char* kDetailsScreen = "frontEnd_rbe_event_details";

// Runs during static initialisation, so the method can be found by name before a tile's button
// uses it. The string must stay equal to the listener name given in BuildEventTile.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<RBEEventListTileScript>("OnClickEventTile",
                                                      &RBEEventListTileScript::OnClickEventTile);
    return true;
}();

// Null both when there is no session manager and when the manager holds no session yet, so callers
// need a single check.
Session* LiveSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

// Fetches the progress (of one event when an id is given; the server answers with the full list
// either way), blocking the screen until it is filed, then calls done.
void FetchProgress(const std::string& eventId, OrvCore::MessageCallback done) {
    Session* session = LiveSession();
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
    if (!session || !bus) {
        Engine::Debug::LogError("no session to fetch the event progress with");
        // Told as a failed fetch: a list waiting for it would otherwise say "loading" for ever.
        if (done) {
            // This calls done before FetchProgress returns, so callers must be ready for their
            // callback to run inside their own call.
            done(false, nullptr);
        }
        return;
    }
    // Only the chosen branch is evaluated, so done is moved exactly once. After this statement it
    // must not be used again.
    auto op = eventId.empty()
                  ? Multiplayer::Multiplayer::GetRulesBasedEventsProgress(*session, std::move(done))
                  : Multiplayer::Multiplayer::GetRulesBasedEventProgress(*session, eventId, std::move(done));
    // The wait is set up before the request is executed, and both kinds of request wait for the
    // same message type because both are answered with the full list.
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_RULES_BASED_EVENTS_PROGRESS, nullptr, op);
    op->Execute();
}

// Opens the event's details.
void QueueDetails(const std::shared_ptr<RBEEventData>& event,
                  std::optional<MenuType> menuType = std::nullopt) {
    if (event && UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        // Without a menu type the key is left out altogether rather than filled with a default.
        if (menuType) {
            info->Set("MenuType", *menuType);
        }
        info->Set("event", event);
        UIManager::Instance()->QueuePush(kDetailsScreen, info);
    }
}

Engine::GameObject* BuildTile(Engine::Transform* parent) {
    return RBEEventListController::BuildEventTile(parent);
}

} // namespace

Engine::GameObject* RBEEventListController::BuildEventTile(Engine::Transform* parent) {
    Engine::GameObject* tile = Box("EventTile", parent, {0, 0}, {820, 220});
    Paint(tile, Engine::Color(0.18f, 0.2f, 0.3f), "UI_Button");
    auto* script = tile->AddComponent<RBEEventListTileScript>();
    // The banner lies under the texts, filling the tile.
    script->EventBannerImage.Reset(ArtImage("Banner", tile->transform(), {0, 0}, {820, 220}));
    // The banner covers the whole tile, so it must not catch the pointer in place of the tile's
    // button.
    script->EventBannerImage->raycastTarget = false;
    script->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    auto* button = tile->AddComponent<Engine::Button>();
    // The listener is bound by name, not by pointer, and resolves through the registration at the
    // top.
    button->onClick.AddPersistentListener(script, "OnClickEventTile");
    script->val_EventName.Reset(KeyLabel(Box("Name", tile->transform(), {-120, 60}, {540, 70}), "", 44));
    script->val_Description.Reset(
        KeyLabel(Box("Description", tile->transform(), {-120, -10}, {540, 60}), "", 28));
    script->val_Timer.Reset(KeyLabel(Box("Timer", tile->transform(), {-120, -70}, {540, 50}), "", 30));
    script->val_Rank.Reset(KeyLabel(Box("Rank", tile->transform(), {290, 40}, {200, 60}), "", 36));
    script->val_Points.Reset(KeyLabel(Box("Points", tile->transform(), {290, -30}, {200, 60}), "", 36));
    Engine::GameObject* faction = Box("FactionIcon", tile->transform(), {370, 80}, {50, 50});
    Paint(faction, Engine::Color(0.8f, 0.3f, 0.2f));
    // Hidden as built; Populate shows it for faction events only.
    faction->SetActive(false);
    script->factionIcon.Reset(faction);
    Engine::GameObject* badge = Box("Badge", tile->transform(), {390, 95}, {40, 40});
    script->stackSpawner.Reset(badge->AddComponent<StackBubbleSpawner>());
    script->stackSpawnerRoot.Reset(badge);
    return tile;
}

Engine::GameObject* RBEEventListController::BuildTileColumn(Engine::Transform* parent, Engine::Vector2 center,
                                                            Engine::Vector2 size) {
    Engine::GameObject* list = Box("Tiles", parent, center, size);
    auto* column = list->AddComponent<Engine::VerticalLayoutGroup>();
    // With size control and forced height off, tiles keep the 820 by 220 they were built with.
    // With the spacing of 20, each tile starts 240 below the one before, so four tiles take 4 *
    // 220 + 3 * 20 = 940 of the popup column's 970.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(20);
    return list;
}

void RBEEventListController::LoadEventArt(const std::string& path, Engine::Image* image) {
    // An empty path or a missing manager leaves the image as it is, so callers can pass on
    // optional art without checking.
    if (!image || path.empty() || !OrvCore::OrvResourceManager::HasInstance()) {
        return;
    }
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image, {}, {}, false, true,
                                                                             {}, 0.25f, true);
}

// Drops the success flag for callers that refresh in either case. done is called without a check,
// so it must hold a function.
void RBEEventListController::FetchEveryProgress(std::function<void()> done) {
    FetchProgress({}, [done = std::move(done)](bool, const Engine::Json::Object*) { done(); });
}

void RBEEventListController::FetchEveryProgress(std::function<void(bool success)> done) {
    FetchProgress({}, [done = std::move(done)](bool success, const Engine::Json::Object*) { done(success); });
}

namespace {

Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("RBEEventList", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {900, 1100});
    auto* screen = root->AddComponent<RBEEventListController>();
    screen->NoTitleBarTrigger = true;
    screen->showCloseButton = true;
    // The tiles start under the frame's close button.
    Engine::GameObject* list = RBEEventListController::BuildTileColumn(content->transform(), {0, -15}, {860, 970});
    // The model tile sits beside the column, not in it, because PopulateTiles destroys the
    // column's children on each rebuild and would take the prefab with them. It stays inactive so
    // that only its copies are seen.
    Engine::GameObject* tile = BuildTile(content->transform());
    tile->SetActive(false);
    Engine::Image* logo = ArtImage("Branding", content->transform(), {-320, 510}, {200, 70});
    logo->raycastTarget = false;
    screen->brandingImage.Reset(logo);
    Engine::GameObject* status = Box("ListStatus", content->transform(), {0, 300}, {860, 80});
    screen->listStatusText.Reset(Label(status, "", 36));
    // Hidden until RefreshDataAndPopulate or OnGetRBEProgress has something to say.
    status->SetActive(false);
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->scrollListContent.Reset(list);
    screen->scrollListTilePrefab.Reset(tile->GetComponent<RBEEventListTileScript>());
    return root;
}

} // namespace

// ---- the tile -----------------------------------------------------------------------------------

void RBEEventListTileScript::Start() {
    // The timer loop ends for good when it finds no event, so the tile needs its event before
    // Start runs.
    timerCo = StartRoutine(UpdateEventTimer(), "UpdateEventTimer");
}

std::string RBEEventListTileScript::EventID() const {
    return mEvent ? mEvent->ID() : std::string();
}

void RBEEventListTileScript::Populate(std::shared_ptr<RBEEventData> data) {
    // Null keeps the current event, which lets OnFocus redraw a tile from fresh records without
    // knowing its event.
    if (data) {
        mEvent = std::move(data);
    }
    if (!mEvent) {
        return;
    }
    RBEManager& manager = RBEManager::Instance();
    UIUtils::SetText(val_EventName, OrvLocalization::Get(mEvent->EventName));
    // The player may have no record for the event: points then read "-" and the rank reads
    // unranked. A record with score 40 and rank 0 shows "40" but is still unranked, since ranks
    // count from 1.
    const std::shared_ptr<RBEUser> record = manager.GetRBEUser(mEvent->ID());
    UIUtils::SetText(val_Points, record ? std::to_string(record->Score) : std::string("-"));
    UIUtils::SetText(val_Rank, record && record->Rank > 0 ? OrvLocalization::GetOrdinalNumber(record->Rank)
                                                          : OrvLocalization::Get("!!PVP_UNRANKED"));
    UIUtils::SetShown(factionIcon, mEvent->EventType == RBEEventType::Faction);
    // A count of -1 is a marker, not a number, and shows "!". A count of 3 shows 3; for 0 the
    // spawner is set to 0 and the root's visibility is not touched here.
    const int badge = manager.GetRBEStackCountForEvent(mEvent->ID());
    if (stackSpawner) {
        if (badge > 0 || badge == -1) {
            UIUtils::SetShown(stackSpawnerRoot, true);
            if (badge == -1) {
                stackSpawner->SetCountString("!", false);
            } else {
                stackSpawner->SetCount(badge, false);
            }
        } else {
            stackSpawner->SetCount(0, false);
        }
    }
    // A row without a banner still reads as the banners' folder ("UI/RBE/"), which names no
    // texture: nothing is loaded for it.
    const std::string& banner = mEvent->EventHubBannerTexture;
    if (EventBannerImage && !banner.empty() && banner.back() != '/') {
        // Populate runs again on focus; LoadEventArt leaves an image alone that already shows this
        // file, so the banner does not fade in anew.
        RBEEventListController::LoadEventArt(banner, EventBannerImage.Get());
    }
    UIUtils::SetText(val_Description, OrvLocalization::Get(mEvent->Description));
}

Engine::Routine RBEEventListTileScript::UpdateEventTimer() {
    // The event is read afresh on each pass, so a tile given another event shows the new time
    // within about a second. With 1 second left the time is still written out; from 0 down the
    // text is the ended one, and the loop goes on running.
    while (mEvent) {
        const std::int64_t left = RBEEventDataManager::SecondsUntilEventEnd(mEvent.get());
        UIUtils::SetText(val_Timer, left < 1
                                        ? OrvLocalization::Get("!!ENDED")
                                        : PlayerInfoScript::BuildSeasonDaysString(static_cast<int>(left)));
        co_await Engine::WaitForSeconds{1.0f};
    }
}

void RBEEventListTileScript::OnClickEventTile() {
    if (!mEvent) {
        return;
    }
    // The list may be rebuilt before the reply comes, which destroys this tile. The Ref then tests
    // false and the tap is dropped.
    Engine::Ref<RBEEventListTileScript> self(this);
    FetchProgress(mEvent->ID(), [self](bool success, const Engine::Json::Object*) {
        if (self) {
            self->OnClickRBECallback(success);
        }
    });
    // When there is no session the callback has already run by this point, so the details are
    // queued before the sound plays.
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound, false, 0.0f);
}

// The flag is ignored on purpose of the flow: the details open after a failed fetch too, with the
// records already held.
void RBEEventListTileScript::OnClickRBECallback(bool) {
    QueueDetails(mEvent);
}

// ---- the list -----------------------------------------------------------------------------------

void RBEEventListController::RegisterTemplate() {
    // Calling this again is harmless: a template already registered is kept, and try_emplace
    // leaves an existing path entry unchanged.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}

void RBEEventListController::Setup() {
    LoadEventArt(ODLMiscDataManager::GetODLPath("RBE_Logo"), brandingImage.Get());
    PopupContentScreen::Setup();
    SetTitle(OrvLocalization::Get("!!RBE_EVENT_PANEL_TITLE"), false, titleWidth, true);
}

Engine::Routine RBEEventListController::PushRoutine(InfoPtr info) {
    // Starts the fetch without waiting for it, so the loading line is set before the base push
    // begins. The tiles appear whenever the reply comes, during the push or after it.
    RefreshDataAndPopulate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void RBEEventListController::OnFocus() {
    // Only redraws the tiles that exist from the current records. It neither fetches nor rebuilds,
    // so an event that has started since gets no tile until the next refresh.
    for (const auto& tile : mTiles) {
        if (tile) {
            tile->Populate(nullptr);
        }
    }
    PopupContentScreen::OnFocus();
}

void RBEEventListController::RefreshDataAndPopulate() {
    // Until the reply comes the list says it is loading rather than showing an empty frame.
    if (mTiles.empty() && listStatusText) {
        listStatusText->SetText(OrvLocalization::Get("!!LOADING"));
        listStatusText->gameObject()->SetActive(true);
    }
    Engine::Ref<RBEEventListController> self(this);
    FetchEveryProgress([self](bool success) {
        if (self) {
            self->OnGetRBEProgress(success);
        }
    });
}

void RBEEventListController::OnGetRBEProgress(bool success) {
    // Must come first, because the status line's visibility depends on the number of tiles just
    // built.
    Populate();
    if (!listStatusText) {
        return;
    }
    // The text is set even when the line stays hidden. After a failed fetch with two events still
    // held, the two tiles show and no error does; with none held, the connection error appears.
    listStatusText->SetText(OrvLocalization::Get(success ? "!!RBE_NO_EVENTS" : "!!WARNING_CONNECTIONERROR"));
    listStatusText->gameObject()->SetActive(mTiles.empty());
}

void RBEEventListController::Populate() {
    PopulateTiles(scrollListContent, scrollListTilePrefab, mTiles);
}

void RBEEventListController::PopulateTiles(const Engine::Ref<Engine::GameObject>& content,
                                           const Engine::Ref<RBEEventListTileScript>& prefab,
                                           std::vector<Engine::Ref<RBEEventListTileScript>>& tiles) {
    // The old tiles go before content and prefab are checked, so a missing prefab leaves an empty
    // list and not a stale one. Pointers obtained earlier from FindTile must not be used after
    // this.
    UIUtils::DestroyChildren(content);
    tiles.clear();
    if (!content || !prefab) {
        return;
    }
    for (const std::shared_ptr<RBEEventData>& event : RBEManager::Instance().lastRBEEvents) {
        auto* tile = ScenicExtensions::InstantiateAsChild(content.Get(), prefab.Get());
        // The prefab is inactive and its copy starts the same way, so each copy has to be switched
        // on.
        tile->gameObject()->SetActive(true);
        tile->Populate(event);
        tiles.emplace_back(tile);
    }
    Engine::Journey::Log("rbe list " + std::to_string(tiles.size()));
}

RBEEventListTileScript* RBEEventListController::GetEventTile(const std::string& eventID) const {
    return FindTile(mTiles, eventID);
}

RBEEventListTileScript* RBEEventListController::FindTile(const std::vector<Engine::Ref<RBEEventListTileScript>>& tiles,
                                                         const std::string& eventID) {
    // Skips tiles that have been destroyed and returns the first match, or null. The pointer is
    // not owned and lasts only until the next rebuild.
    for (const auto& tile : tiles) {
        if (tile && tile->EventID() == eventID) {
            return tile.Get();
        }
    }
    return nullptr;
}

void RBEEventListController::ShowRBEEventDetail(const std::shared_ptr<RBEEventData>& event,
                                                std::function<void()> onQueued,
                                                std::optional<MenuType> menuType) {
    // Nothing is fetched for a null event, and onQueued is not called either.
    if (!event) {
        return;
    }
    // The callback holds the event by shared pointer, so it outlives the wait even if the manager
    // replaces its list. It ignores the success flag, and onQueued runs after a failed fetch as
    // well.
    FetchProgress(event->ID(), [event, onQueued, menuType](bool, const Engine::Json::Object*) {
        QueueDetails(event, menuType);
        if (onQueued) {
            onQueued();
        }
    });
}

// ---- the nested list ----------------------------------------------------------------------------

void RBEEventListNestedController::RefreshDataAndPopulate() {
    // The hosting screen may close before the reply comes, so the callback tests the Ref before
    // touching the list.
    Engine::Ref<RBEEventListNestedController> self(this);
    RBEEventListController::FetchEveryProgress([self](bool success) {
        if (self) {
            self->OnGetRBEProgress(success);
        }
    });
}

void RBEEventListNestedController::OnGetRBEProgress(bool) {
    Populate();
}

void RBEEventListNestedController::Populate() {
    RBEEventListController::PopulateTiles(scrollListContent, scrollListTilePrefab, mTiles);
    // There is no separate error text here: a failed fetch that leaves no tiles shows the same
    // line as having no events.
    UIUtils::SetShown(noEventsText, mTiles.empty());
}

RBEEventListTileScript* RBEEventListNestedController::GetEventTile(const std::string& eventID) const {
    return RBEEventListController::FindTile(mTiles, eventID);
}
