// The faction screens a player reaches from the "Faction" button: the search screen and its tiles.
#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "content/OrvResourceManager.h"
#include "core/OrvRandom.h"
#include "core/ScenicExtensions.h"
#include "core/ScenicUtils.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionEditController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionPlayerProfileSlots.h"
#include "factions/FactionRequests.h"
#include "factions/FactionSearchController.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "navigation/BottomMenuController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

using OrvCore::KQMPMessageType;
using MP = Multiplayer::Multiplayer;
using FactionRequests::Send;

UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

void Show(const Engine::Ref<Engine::GameObject>& part, bool on) {
    if (part) {
        part->SetActive(on);
    }
}

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// Dereferences the manager's record without a test, so one must exist whenever this is called.
// Whether the player belongs to a faction is told by hasRealAllianceName, not by a null record.
const AllianceData& Mine() {
    return *AllianceManager::Instance().PlayerAlliance;
}

// The faction the player belongs to, or the empty text for none.
std::string OwnId() {
    return Mine().hasRealAllianceName() ? Mine().ID : std::string();
}

void ShowNotExist() {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            OrvCore::OrvLocalization::Get("!!ALLIANCE_NOT_EXIST_TITLE"),
            OrvCore::OrvLocalization::Get("!!ALLIANCE_NOT_EXIST_DESC"));
    }
}

} // namespace

// --- tiles ------------------------------------------------------------------------------------------

void FactionTileController::Populate(std::shared_ptr<AllianceData> data, bool showStatus) {
    // Null is passed on as null and not wrapped, so the other overload sees an empty tile. A
    // wrapper made here is given no tap handler.
    Populate(data ? std::make_shared<FactionTileData>(std::move(data)) : nullptr, showStatus);
}

void FactionTileController::Populate(std::shared_ptr<FactionTileData> data, bool showStatus) {
    tileData = std::move(data);
    // Data mirrors the wrapper's faction and is what the update methods test. When it is null, the
    // count and level updates do nothing.
    Data = tileData ? tileData->allianceData : nullptr;
    if (!Data) {
        SetText(NameText, {});
        return;
    }
    SetText(NameText, Data->Name);
    UpdateFactionLevel();
    UpdateFactionPower(static_cast<long long>(Data->Power));
    UpdateMemberCount();
    // The tile names the logo beside its picture.
    const AllianceLogoData* logo = AllianceLogoDataManager::Instance().GetDataByName(Data->Symbol);
    if (logoText) {
        // A symbol that matches no known logo is shown as its raw text.
        logoText->SetText(logo ? OrvCore::OrvLocalization::Get(logo->Name) : Data->Symbol);
    }
    AllianceLogoDataManager::ShowLogo(logo, logoImage.Get());
    Show(statusObject, showStatus);
    // An empty key means the status has no text of its own, so the label is not written.
    if (const char* key = FactionDetailsController::StatusKey(Data->RecruitmentStatus); *key) {
        SetText(statusText, OrvCore::OrvLocalization::Get(key));
    }
    // A tile that opens nothing gives no press feedback; a recycled one that opens again gets it back.
    if (buttonScale) {
        // tileData cannot be null here, because Data came from it.
        buttonScale->SetEnabled(tileData->HasOnClick());
    }
}

void FactionTileController::UpdateFactionPower(long long power) {
    // The label shortens the number, so the exact value is kept for the tip in OnClickPower.
    shownPower = power;
    SetText(powerText, OrvCore::ScenicUtils::FormatTruncateLargeNum(double(power)));
}

void FactionTileController::UpdateMemberCount() {
    if (Data) {
        SetText(memberCountText, Engine::Format(OrvCore::OrvLocalization::Get("!!ALLIANCE_NUM_MEMBERS"),
                                                Data->MemberCount, Data->MaxMemberCount));
    }
}

void FactionTileController::UpdateFactionLevel() {
    if (Data) {
        SetText(levelText, OrvCore::OrvLocalization::Get("LV") + " " + std::to_string(Data->Level));
    }
}

void FactionTileController::OnClick() {
    if (tileData && tileData->HasOnClick()) {
        tileData->OnClick();
    }
}

void FactionTileController::OnClickPower() {
    if (UIToolTipController::HasInstance()) {
        // Without an anchor of its own, the tip points at the whole tile.
        UIToolTipController::Instance()->Show(toolTipAnchor ? toolTipAnchor.Get() : gameObject(),
                                              toolTipConfig,
                                              FactionPlayerProfileInfoSlotController::PowerTip(shownPower));
    }
}

// --- search -----------------------------------------------------------------------------------------

std::size_t FactionSearchController::WindowStarts(std::size_t count, std::size_t size) {
    // The number of start positions to choose from: 25 factions in windows of 10 give 15, so
    // starts 0 to 14. When the count does not exceed the size, the answer is 1, which avoids an
    // unsigned subtraction below zero and lets callers subtract 1 from the result.
    return count > size ? count - size : 1;
}

std::vector<std::shared_ptr<AllianceData>>
FactionSearchController::ListWindow(const std::vector<std::shared_ptr<AllianceData>>& all, int count, int offset,
                                    const std::string& ownId) {
    // A negative count asks for the whole list, and one larger than the list is cut to its length.
    if (count < 0 || std::size_t(count) > all.size()) {
        count = int(all.size());
    }
    offset = std::max(offset, 0);
    std::vector<std::shared_ptr<AllianceData>> shown;
    // The second test stops the window at the end of the list: with 5 factions, a count of 4 and
    // an offset of 3, only indexes 3 and 4 are read.
    for (int i = 0; i < count && std::size_t(offset + i) < all.size(); ++i) {
        const auto& faction = all[std::size_t(offset + i)];
        // The player's own faction is never offered; the window shows one fewer instead.
        if (!faction || (!ownId.empty() && faction->ID == ownId)) {
            continue;
        }
        shown.push_back(faction);
    }
    return shown;
}

std::vector<std::shared_ptr<AllianceData>>
FactionSearchController::RandomWindow(const std::vector<std::shared_ptr<AllianceData>>& all, std::size_t size,
                                      std::size_t start, const std::string& ownId) {
    // A list shorter than the window is shown from its beginning, whatever start was given.
    if (all.size() < size) {
        return ListWindow(all, -1, 0, ownId);
    }
    // The start is limited to the last allowed position: with 25 factions and a size of 10, a
    // start of 99 becomes 14. The own faction is removed after the window is cut, so it is not
    // replaced by the next one.
    return ListWindow(all, int(size), int(std::min(start, WindowStarts(all.size(), size) - 1)), ownId);
}

void FactionSearchController::Setup() {
    // The template is hidden so that only its copies are seen; ShowTiles activates each copy
    // itself.
    if (tilePrefab) {
        tilePrefab->SetActive(false);
    }
}

Engine::Routine FactionSearchController::PushRoutine(InfoPtr info) {
    // The search has no background of its own: the default one shows.
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
    // stopListening_ doubles as the mark that a subscription exists, so a second push without a
    // pop does not subscribe twice.
    if (!stopListening_ && OrvCore::KQMultiplayer::HasInstance()) {
        // Accepted while looking: the faction menu now opens the player's faction.
        auto* bus = OrvCore::KQMultiplayer::Instance();
        const auto token = bus->onProcessAllianceJoinRequestAccepted.Subscribe([](const std::string&, const std::string&) {
            if (BottomMenuController::HasInstance()) {
                BottomMenuController::Instance()->OnClickAllianceMenu();
            }
        });
        // Holds a plain pointer to the bus, which is why the callers check that the bus still
        // exists before running it.
        stopListening_ = [bus, token] { bus->onProcessAllianceJoinRequestAccepted.Unsubscribe(token); };
    }
    const bool inFaction = Mine().hasRealAllianceName();
    Show(createButton, !inFaction);
    SetSearching(false);
    if (splashImage) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            kSplashTexture, splashImage.Get(), {}, {}, false, true, {}, kSplashFadeSeconds);
    }
    SetText(titleArtText, OrvCore::OrvLocalization::Get(inFaction ? "!!BUTTON_SEARCH" : "!!FACTION_SEARCH_TEXTURE_TITLE"));
    SetText(titleArtSubText, OrvCore::OrvLocalization::Get(inFaction ? "!!BUTTON_ALLIANCES" : "!!BUTTON_ALLIANCE"));
    SetTitleBar();
    // Titles, button and groups are set before the base routine runs, so the screen does not enter
    // with stale contents.
    co_await UIScreen::PushRoutine(std::move(info));
}

void FactionSearchController::SetTitleBar() {
    // A member looks for other factions; anyone else for one to join.
    const char* key = Mine().hasRealAllianceName() ? "!!NAV_TITLE_ALLIANCE_SEARCH" : "!!NAV_TITLE_ALLIANCE_JOIN";
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(OrvCore::OrvLocalization::Get(key), true, true, false, false);
    }
}

void FactionSearchController::PostPush() {
    UIScreen::PostPush();
    // A list the manager already holds is shown at once; the server is asked only when there is
    // none.
    if (!AllianceManager::Instance().OpenAlliances.empty()) {
        ShowRandomWindow();
    } else {
        RequestOpenList();
    }
}

Engine::Routine FactionSearchController::PopRoutine() {
    if (stopListening_ && OrvCore::KQMultiplayer::HasInstance()) {
        stopListening_();
    }
    // Cleared whether or not it ran, so the next push subscribes afresh.
    stopListening_ = nullptr;
    co_await UIScreen::PopRoutine();
}

void FactionSearchController::OnDestroy() {
    // Covers a screen destroyed without being popped. After a pop the function is already null and
    // nothing is undone twice.
    if (stopListening_ && OrvCore::KQMultiplayer::HasInstance()) {
        stopListening_();
    }
    stopListening_ = nullptr;
    ClearShown();
    UIScreen::OnDestroy();
}

void FactionSearchController::OnFocus() {
    // The title bar belongs to the shared bottom menu, so this screen sets its own title again on
    // coming back to the front.
    SetTitleBar();
    UIScreen::OnFocus();
    // The name typed on a screen above goes to that screen's field, not this one.
    if (searchField) {
        searchField->SetInteractable(true);
    }
    // The player may have joined or left a faction while another screen was on top, so the button
    // is decided anew.
    Show(createButton, !Mine().hasRealAllianceName());
}

void FactionSearchController::OnLostFocus() {
    UIScreen::OnLostFocus();
    if (searchField) {
        searchField->SetInteractable(false);
    }
}

void FactionSearchController::SetSearching(bool searching) {
    // The two groups exclude each other: one shows the current search, the other the default
    // information.
    Show(currentSearchGroup, searching);
    Show(searchInfoGroup, !searching);
}

void FactionSearchController::ShowRandomWindow() {
    const auto& open = AllianceManager::Instance().OpenAlliances;
    const std::size_t starts = WindowStarts(open.size(), defaultFactionsShown);
    // With a single possible start no random number is drawn. RandomWindow limits the start again,
    // so the window stays within the list whatever is passed.
    const std::size_t start = starts > 1 ? std::size_t(OrvCore::OrvRandom::GetValue(0, int(starts) - 1)) : 0;
    ShowTiles(RandomWindow(open, defaultFactionsShown, start, OwnId()));
}

void FactionSearchController::RequestOpenList() {
    Engine::Ref<FactionSearchController> self(this);
    const bool sent = Send(
        KQMPMessageType::GET_OPEN_ALLIANCES,
        [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetOpenAlliances(s, std::move(cb)); },
        [self](int code) {
            // The reply can arrive after the screen has gone, so the handle is tested before
            // anything is shown.
            if (!self) {
                return;
            }
            if (code != 0) {
                Engine::Journey::Log("faction refused kq_syndicate/get_open_syndicates/ " +
                                     std::to_string(code));
            }
            // Whatever the reply, the list shows what the manager holds.
            self->ShowRandomWindow();
        });
    // An unsent request never calls its completion, so the list has to be filled here instead.
    if (!sent) {
        ShowRandomWindow();
    }
}

void FactionSearchController::OnClickSearch() {
    // The text is read before the field is cleared below, and Trimmed runs first so that a name of
    // blanks alone counts as empty.
    const std::string name =
        searchField ? FactionEditController::Trimmed(searchField->text()) : std::string();
    if (searchField) {
        searchField->SetText(std::string());
    }
    // An empty search returns to the general list and asks the server for it again, where
    // OnClickClearSearch reuses what the manager holds.
    if (name.empty()) {
        RequestOpenList();
        SetSearching(false);
        return;
    }
    // The heading changes as soon as the search is sent, while the tiles of the earlier list
    // remain until the reply.
    SetSearching(true);
    SetText(searchResultText, Engine::Format(OrvCore::OrvLocalization::Get("!!FACTION_SEARCH_RESULTS"), name));
    Engine::Ref<FactionSearchController> self(this);
    Send(
        KQMPMessageType::GET_OPEN_ALLIANCES_BY_NAME,
        [name](ServerSession& s, OrvCore::MessageCallback cb) {
            // The name is captured by value, so the builder does not depend on the text field,
            // which is empty by now.
            return MP::GetAllAlliancesByName(s, name, std::move(cb));
        },
        [self](int code) {
            if (!self) {
                return;
            }
            if (code != 0) {
                Engine::Journey::Log("faction refused kq_syndicate/get_all_syndicates_by_name/ " +
                                     std::to_string(code));
            }
            const auto& found = AllianceManager::Instance().LastSearchResult;
            // The count of -1 lists every result except the player's own faction.
            self->ShowTiles(ListWindow(found, -1, 0, OwnId()));
            // Tests the unfiltered result: a search that finds only the player's own faction shows
            // an empty list but no "does not exist" popup.
            if (found.empty()) {
                ShowNotExist();
            }
        });
}

void FactionSearchController::OnClickClearSearch() {
    SetSearching(false);
    ShowRandomWindow();
}

void FactionSearchController::OnClickCreate() {
    if (UIManager* screens = Screens()) {
        screens->QueuePush(FactionEditController::PREFAB_NAME);
    }
}

void FactionSearchController::ClearShown() {
    for (const auto& tile : shown_) {
        // Tiles still on screen share these records, so dropping them from shown_ alone would
        // leave their taps working. Emptying the handlers makes such a tap do nothing.
        tile->onClick.clear();
    }
    shown_.clear();
}

void FactionSearchController::ShowTiles(const std::vector<std::shared_ptr<AllianceData>>& factions) {
    // Runs before the new records are added, so shown_ holds exactly the factions of this call.
    ClearShown();
    Engine::Ref<FactionSearchController> self(this);
    for (const auto& faction : factions) {
        auto data = std::make_shared<FactionTileData>(faction);
        // The handler holds a checked handle to the screen and takes the faction from the tapped
        // record, so it does not rely on a position in the list.
        data->onClick.push_back([self](FactionTileData& tapped) {
            if (!self) {
                return;
            }
            // A new wrapper without handlers is stored, so the remembered choice is not tied to
            // the list's own record, whose handlers ClearShown empties.
            self->clicked_ = std::make_shared<FactionTileData>(tapped.allianceData);
            FactionDetailsController::OpenChecked(tapped.allianceData);
        });
        shown_.push_back(std::move(data));
    }
    // Without a list object or a template no tiles are made, but the records in shown_ are already
    // in place.
    if (!listRoot || !tilePrefab) {
        Engine::Journey::Log("faction search " + std::to_string(shown_.size()));
        return;
    }
    Engine::Transform* list = listRoot->transform();
    // Goes from the last child to the first, so the remaining indexes stay valid even if a child
    // leaves the list at once. Each is hidden first, so it cannot show beside the new tiles if its
    // destruction comes later.
    for (int i = list->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* old = list->GetChild(i)->gameObject();
        old->SetActive(false);
        Engine::Object::Destroy(old);
    }
    for (const auto& data : shown_) {
        Engine::GameObject* go = ScenicExtensions::InstantiateAsChild(listRoot.Get(), tilePrefab.Get());
        // The template was made inactive in Setup, so its copy has to be switched on.
        go->SetActive(true);
        if (auto* tile = go->GetComponent<FactionTileController>()) {
            tile->Populate(data, true);
        }
    }
    if (emptyText) {
        // Judged by the records after filtering, so a list that held only the player's own faction
        // counts as empty.
        emptyText->gameObject()->SetActive(shown_.empty());
    }
    Engine::Journey::Log("faction search " + std::to_string(shown_.size()));
}
