// The faction home, the request-help popup it opens and the faction area's empty screens.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtilsClock.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionFeudChatController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/FactionRequestHelpController.h"
#include "factions/FactionRequests.h"
#include "factions/feud/AllianceFactionFeudTrayScript.h"
#include "factions/feud/FactionFeudManager.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "social/ProfanityFilterDataManager.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/ScrollerController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"

namespace {

using OrvCore::KQMPMessageType;
using MP = Multiplayer::Multiplayer;

// Gives null while HasInstance() is false. The callers in this file test the pointer before they
// queue a screen, so a tap without a screen manager does nothing.
UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

// Null without an instance. A holder can also be there without PlayerData, so code that reads
// PlayerData tests for both.
PlayerInfoScript* Holder() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
}

// The same guard for the message bus. Replies and teardown ask for it again instead of keeping a
// pointer, since the bus may be gone by then.
OrvCore::KQMultiplayer* Bus() {
    return OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
}

} // namespace

// Fetches the heal request data through the shared sender and returns what Send returns. The
// sender reports an integer code, which is narrowed here to a plain success flag.
bool AllianceManager::UpdateHealRequestData(std::function<void(bool success)> done) {
    return FactionRequests::Send(
        KQMPMessageType::GET_HEAL_REQUEST_DATA,
        [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetHealRequestData(s, std::move(cb)); },
        [done](int code) {
            // The callback may be left empty; calling an empty std::function would throw. Code 0
            // counts as success, and any other code reaches the caller as false.
            if (done) {
                done(code == 0);
            }
        });
}

// ---- home ----------------------------------------------------------------------------------------

void FactionHomeController::Setup() {
    // Without a bus there is nothing to subscribe to: the tokens stay 0, and the home then changes
    // through Populate alone.
    OrvCore::KQMultiplayer* bus = Bus();
    if (!bus) {
        return;
    }
    // The handlers live on the bus, not in the screen. They therefore hold a reference they can
    // test, and news that comes when the screen is gone is dropped.
    Engine::Ref<FactionHomeController> self(this);
    addedToken_ = bus->onProcessAddAllianceMember.Subscribe([self](const std::shared_ptr<AllianceUserData>&) {
        if (self) {
            self->UpdateFactionInfo();
        }
    });
    // The arguments are ignored on purpose: all three events end in UpdateFactionInfo, which reads
    // the current record from the manager instead of patching the tile from the event.
    removedToken_ = bus->onProcessRemoveAllianceMember.Subscribe([self](const std::string&, const std::string&, bool) {
        if (self) {
            self->UpdateFactionInfo();
        }
    });
    updatedToken_ = bus->onProcessUpdateAllianceData.Subscribe([self] {
        if (self) {
            self->UpdateFactionInfo();
        }
    });
}

void FactionHomeController::OnDestroy() {
    // The tokens kept by Setup are handed back before the base class tears down, so the bus holds
    // no handlers of a destroyed home. The bus itself may already be gone, hence the test.
    if (OrvCore::KQMultiplayer* bus = Bus()) {
        bus->onProcessAddAllianceMember.Unsubscribe(addedToken_);
        bus->onProcessRemoveAllianceMember.Unsubscribe(removedToken_);
        bus->onProcessUpdateAllianceData.Unsubscribe(updatedToken_);
    }
    UIScreen::OnDestroy();
}

// Picks the faction, fills the screen and only then runs the base push, so the widgets already
// hold their contents when the push begins.
Engine::Routine FactionHomeController::PushRoutine(InfoPtr info) {
    std::shared_ptr<AllianceData> faction = AllianceManager::Instance().PlayerAlliance;
    // Another faction is shown only when the key exists and its value is a record that is not
    // null. In every other case the player's own faction chosen above stays.
    if (info && info->KeyExists(infoFactionID)) {
        if (auto shown = info->TryGet<std::shared_ptr<AllianceData>>(infoFactionID)) {
            faction = shown;
        }
    }
    Populate(faction);
    // The tutorial follows the feud's state: Upcoming starts the preparation one, Active the
    // opening one, and any other state starts none.
    if (FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_wars)) {
        FactionFeudManager& feud = FactionFeudManager::Instance();
        if (feud.curState == FactionFeudManager::State::Upcoming) {
            feud.StartFactionFeudPrepTutorial();
        } else if (feud.curState == FactionFeudManager::State::Active) {
            feud.StartFactionFeudOpenTutorial();
        }
    }
    // The info is moved away here, so it must be read before this line.
    co_await UIScreen::PushRoutine(std::move(info));
}

void FactionHomeController::PostPush() {
    UIScreen::PostPush();
    // Without an intro tween there is no tween's end to wait for.
    if (!IntroTween) {
        BindChat();
    }
}

void FactionHomeController::PostTween() {
    UIScreen::PostTween();
    BindChat();
}

void FactionHomeController::BindChat() {
    if (!chatController) {
        return;
    }
    // A panel that already has a channel just reloads its lines; one without is put on the faction
    // channel. BindChat can therefore run again on a panel that is already bound.
    if (chatController->GetChannelType()) {
        chatController->ReloadFactionMessageTileList();
    } else {
        chatController->SetChannelType(ChatChannelType::FACTION);
    }
}

void FactionHomeController::OnFocus() {
    // Passing the current faction keeps another faction on show when the focus returns. The
    // argument is a copy of the pointer, so Populate can assign to currentFaction while it still
    // holds the record.
    Populate(currentFaction);
    // Populate renews both feud pointers only while the feud gate is on. With the gate off they
    // keep what they held, which is null unless an earlier Populate set them.
    if (feudTray && (currentFeud || prevFeud)) {
        UIUtils::SetShown(feudTray, true);
        if (auto* tray = feudTray->GetComponent<AllianceFactionFeudTrayScript>()) {
            tray->Populate(true);
        }
    }
    UIScreen::OnFocus();
}

// Fills the whole home and may be called repeatedly, on push and on each focus. A null faction
// means the player's own; one of the two must exist, because the code below reads currentFaction
// without a test.
void FactionHomeController::Populate(std::shared_ptr<AllianceData> faction) {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
    currentFaction = faction ? std::move(faction) : AllianceManager::Instance().PlayerAlliance;
    // The feud tray comes with the feud, the running one or the last one; without feuds it stays
    // as the template has it.
    if (FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_wars)) {
        const FactionFeudManager& feud = FactionFeudManager::Instance();
        currentFeud = feud.curFactionFeud;
        prevFeud = feud.prevFactionFeud;
        // A finished feud is enough to show the tray. It is hidden only when there is neither a
        // running feud nor a last one.
        const bool withFeud = currentFeud || prevFeud;
        UIUtils::SetShown(feudTray, withFeud);
        // The pointer stays null without a feud, without a tray object or without the script on
        // it, so the single test covers all three cases.
        if (auto* tray =
                withFeud && feudTray ? feudTray->GetComponent<AllianceFactionFeudTrayScript>() : nullptr) {
            tray->Populate(true);
        }
    }
    PopulateFactionTile();
    if (messageOfTheDay) {
        messageOfTheDay->SetText(currentFaction->Headline);
    }
    // The role looked up is the local player's. No permission record counts as no right to edit,
    // so the button is then disabled rather than left as it was.
    const FactionPermissionData* role =
        AllianceManager::Instance().GetPermissionData(AllianceManager::LocalPlayerId());
    if (messageOfTheDayButton) {
        messageOfTheDayButton->SetInteractable(role && role->EditFactionDetails);
    }
    AllianceManager& manager = AllianceManager::Instance();
    // Filled only while the manager has no last quest yet; a value already there is kept, and
    // without a player holder it stays empty until a later Populate.
    if (!manager.LastPVEQuest) {
        if (PlayerInfoScript* holder = Holder()) {
            manager.LastPVEQuest = holder->SaveData.PVEProgressionData.FindLastQuest(0);
        }
    }
    // While the home is on top the room's lines are read here.
    if (PlayerInfoScript* holder = Holder(); holder && holder->SaveData.PlayerData) {
        holder->SaveData.PlayerData->ResetAllianceChatStackCounter();
    } else {
        // Without player data there is no counter to reset through, so the chat stack is set to
        // zero directly.
        StackCountManager::Instance().Set(StackCountType::Stack_AllianceChat, 0);
    }
    UpdateHelpStack();
    Engine::Journey::Log("faction home " + currentFaction->Name + " members " +
                         std::to_string(currentFaction->MemberCount));
}

void FactionHomeController::PopulateFactionTile() {
    if (!factionTile) {
        return;
    }
    // A tap on the tile opens the details.
    auto data = std::make_shared<FactionTileData>(currentFaction);
    // The handler is stored in the tile's data and can be called long after this method returns,
    // so it tests the screen before using it.
    Engine::Ref<FactionHomeController> self(this);
    // The data object is new on every call. Adding the handler to a reused one would pile up
    // handlers, and one tap would then queue the details several times.
    data->onClick.push_back([self](FactionTileData&) {
        if (self) {
            self->OpenFactionDetails();
        }
    });
    factionTile->Populate(data, true);
}

void FactionHomeController::UpdateHelpStack() {
    if (helpStackBadge) {
        // Counts exactly what the popup would list. With three injured characters, one of them
        // already requested, the badge reads "2"; once that one too is the only kind left, the
        // count is 0 and the badge is hidden.
        const std::size_t offered = FactionRequestHelpController::Offered().size();
        helpStackBadge->SetText(std::to_string(offered));
        // The count stands on its badge, shown only while there is something to count.
        UIUtils::SetShown(helpStackBadge->transform()->parent()->gameObject(), offered > 0);
    }
}

// Handles all three bus events. It refreshes the tile alone; the message of the day, the feud tray
// and the help badge keep their contents until they are next filled.
void FactionHomeController::UpdateFactionInfo() {
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    // Only while the home shows the player's own faction: the news is of that faction, and another
    // faction's tile must not take its power and members.
    if (factionTile && mine && mine->hasRealAllianceName() && IsPlayerFaction()) {
        // The manager may hold a fresh record: the tile follows it whole (name, level, power, members).
        currentFaction = mine;
        PopulateFactionTile();
    }
}

bool FactionHomeController::IsPlayerFaction() const {
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    // Compares IDs, not pointers: the manager may have replaced its record, and the old and the
    // new object still mean the same faction. If either is missing the answer is false.
    return currentFaction && mine && currentFaction->ID == mine->ID;
}

bool FactionHomeController::CanChangeRole(const AllianceUserData* user, const AllianceUserData* mydata) {
    // The smaller rank number stands higher, and the comparison is strict. Rank 1 may change rank
    // 3, but neither rank 3 may change rank 1 nor rank 2 another rank 2. A missing user gives
    // false.
    return user && mydata && AllianceUserData::RoleToRank(mydata->Role) < AllianceUserData::RoleToRank(user->Role);
}

void FactionHomeController::OpenFactionDetails() {
    if (UIManager* screens = Screens()) {
        // The player's own faction, also when the home shows another one.
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set(FactionDetailsController::kFactionKey, AllianceManager::Instance().PlayerAlliance);
        screens->QueuePush(FactionDetailsController::PREFAB_NAME, info);
    }
}

std::string FactionHomeController::MessageOfTheDayToSend(const std::string& input) {
    std::string text = input;
    // Without a filter instance the text passes unchanged.
    if (ProfanityFilterDataManager::HasInstance()) {
        text = ProfanityFilterDataManager::Instance().ReplaceProfanity(text);
    }
    // Starring keeps the length, so the text stays within the field's limit.
    return text.empty() ? std::string(" ") : text;
}

void FactionHomeController::OnClickEditMessageOfTheDay() {
    auto* popups = OrvCore::SimplePopupController::Instance();
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    if (!popups || !mine->hasRealAllianceName()) {
        return;
    }
    OrvCore::InputFieldConfig field;
    field.characterLimit = kMaxMessageOfTheDay;
    field.defaultText = mine->Headline;
    // The ID is copied when the popup opens. Confirming happens later, and the request then still
    // names the faction whose message was offered for editing.
    const std::string faction = mine->ID;
    Engine::Ref<FactionHomeController> self(this);
    popups->ShowInput(
        OrvCore::OrvLocalization::Get("!!FACTION_MOTD"),
        [faction, self] {
            auto* shown = OrvCore::SimplePopupController::Instance();
            // The field is read at the moment of confirming. The text sits in a shared string
            // because both the sending and the reply handler need it after this function has
            // returned; a missing popup counts as empty input.
            const auto text = std::make_shared<const std::string>(
                MessageOfTheDayToSend(shown ? shown->GetInputValue() : std::string()));
            FactionRequests::Send(
                KQMPMessageType::UPDATE_ALLIANCE_DATA,
                [faction, text](ServerSession& s, OrvCore::MessageCallback cb) {
                    return MP::SetAllianceHeadline(s, faction, *text, std::move(cb));
                },
                [self, text](int code) {
                    Engine::Journey::Log(code == 0 ? "faction motd " + *text : "faction motd refused " + std::to_string(code));
                    // The label is set from the manager's record, not from the text sent. On a
                    // refusal, or when the screen has gone, nothing on it changes.
                    if (self && code == 0 && self->messageOfTheDay) {
                        self->messageOfTheDay->SetText(AllianceManager::Instance().PlayerAlliance->Headline);
                    }
                });
            // Tracked as soon as the request has been handed over, without waiting for the reply,
            // so refused edits are counted too.
            if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                analytics->TrackAllianceAttributeDataV2("edit_day_message");
            }
        },
        nullptr, OrvCore::PopupPriority::Normal, OrvCore::OrvLocalization::Get("!!BUTTON_CONFIRM"), std::nullopt, field);
}

void FactionHomeController::OnClickStore() {
    Engine::Journey::Log("faction store");
    // The faction has no store screen to show: the request names none, and nothing opens.
    if (UIManager* screens = Screens()) {
        screens->QueuePush("");
    }
}

// Pushes no screen itself. The routing word becomes a flag, and the queued update carries that
// flag as an integer; without a bus the tap has no effect.
void FactionHomeController::onClickGoToFeud(const std::string& routing) {
    if (OrvCore::KQMultiplayer* bus = Bus()) {
        bus->QueueUnifiedUpdate(int(FactionFeudManager::ConvertRoutingStringToFlag(routing)));
    }
}

void FactionHomeController::OnClickFeud() {
    onClickGoToFeud("");
}

void FactionHomeController::OnClickRequestHelp() {
    if (UIManager* screens = Screens()) {
        screens->QueuePush(FactionRequestHelpController::kShortName);
    }
}

// ---- the request-help popup ----------------------------------------------------------------------

bool FactionRequestHelpController::IsListed(CharacterItem& character, const std::vector<std::string>& requested) {
    // Characters busy in a fight card or a faction feud are left out. The test for Form must stay
    // ahead of the ID lookup below, which reads through it.
    if (character.InFightCard || character.InFactionFeud || !character.Form) {
        return false;
    }
    const std::string id = character.Form->ID();
    // The injury is worked out last, and only for characters not yet requested, since the search
    // for the ID already settles the others.
    return std::find(requested.begin(), requested.end(), id) == requested.end() && character.CalculateIsInjured();
}

// The one source for both the home's badge and the popup's list, so the two agree. The result
// keeps the order of the player's characters; ranking is done by the popup.
std::vector<std::shared_ptr<CharacterItem>> FactionRequestHelpController::Offered() {
    std::vector<std::shared_ptr<CharacterItem>> offered;
    PlayerInfoScript* holder = Holder();
    // Without player data the list of earlier requests is unknown, so nothing is offered.
    if (!holder || !holder->SaveData.PlayerData) {
        return offered;
    }
    const auto& requested = holder->SaveData.PlayerData->HealRequestedSS;
    for (const auto& character : holder->SaveData.ResourceData.Characters) {
        if (character && IsListed(*character, requested)) {
            offered.push_back(character);
        }
    }
    return offered;
}

int FactionRequestHelpController::CompareRankInFaction(const WrestlerTileCell& a, const WrestlerTileCell& b) {
    // A cell without a character counts as talent 0. The values are compared, not subtracted, so
    // large numbers cannot overflow: 900 against 700 gives -1 and puts the first ahead, equal
    // talents give 0.
    const long long ta = a.wrester ? a.wrester->Talent : 0;
    const long long tb = b.wrester ? b.wrester->Talent : 0;
    return ta > tb ? -1 : (ta < tb ? 1 : 0);
}

namespace {

// Equals keep no promised order.
void SortByRank(std::vector<std::shared_ptr<WrestlerTileCell>>& cells) {
    // Turns the three-way result into the strict less-than the sort requires. Accepting 0 as well
    // would make two equal cells each come before the other, which the standard sort does not
    // allow.
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return FactionRequestHelpController::CompareRankInFaction(*a, *b) < 0;
    });
}

} // namespace

Engine::Routine FactionRequestHelpController::PushRoutine(InfoPtr info) {
    // The list is built before the popup is pushed, so it opens with its racers in place.
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void FactionRequestHelpController::UpdatePIP() {
    PlayerInfoScript* holder = Holder();
    const int slots = MiscParams::HealRequestSlotCount();
    // Each entry in the requested list takes one slot. With 5 slots and 2 requests the text gets 3
    // for "<available>" and 5 for "<max>"; without player data no slot counts as used.
    const int used = holder && holder->SaveData.PlayerData ? int(holder->SaveData.PlayerData->HealRequestedSS.size()) : 0;
    if (mPIPAvailability) {
        std::string text = OrvCore::OrvLocalization::Get("!!FACTION_HELP_AVAILABILITY");
        for (const auto& [token, value] :
             {std::pair<std::string, std::string>{"<available>", std::to_string(slots - used)},
              std::pair<std::string, std::string>{"<max>", std::to_string(slots)}}) {
            // Replaces every occurrence and goes on searching behind the inserted value. If a
            // token at position 4 becomes "5", the next search starts at 5, so inserted text is
            // not scanned again.
            for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
                text.replace(at, token.size(), value);
            }
        }
        mPIPAvailability->SetText(text);
    }
}

// Rebuilds the popup's contents from nothing: title, slot count, cells and order. It can run again
// at any time, as Update does when the list has changed.
void FactionRequestHelpController::Populate() {
    SetTitle(OrvCore::OrvLocalization::Get("!!REQUEST_HELP_OLD"), false, titleWidth, false);
    UpdatePIP();
    mSSList.clear();
    Engine::Ref<FactionRequestHelpController> self(this);
    for (const auto& character : Offered()) {
        auto cell = std::make_shared<WrestlerTileCell>();
        cell->wrester = character;
        // Runs when the scroller fills a card, not here. Cards are reused for other racers, so the
        // callback takes the character from the record it is given and sets up the card anew each
        // time.
        cell->DataPopulateCallback = [self](ScrollerTileCellView*, ScrollerDataBase* data,
                                            Engine::GameObject* go) {
            auto* record = dynamic_cast<WrestlerTileCell*>(data);
            auto* card = go ? go->GetComponent<WrestlerTileScript>() : nullptr;
            if (!record || !card) {
                return;
            }
            // Assigned, not added, so a reused card ends up with one tap handler.
            card->OnClickCallback = [self](WrestlerTileScript* tapped) {
                if (self) {
                    self->OnPortraitClicked(tapped);
                }
            };
            card->TileMode = WrestlerTileMode::RosterInventory;
            card->Populate(record->wrester, false);
        };
        mSSList.push_back(std::move(cell));
    }
    // Sorted before the scroller gets its records, so the cards on screen stand in the same order
    // as mSSList, which GetInjuredSS indexes.
    SortByRank(mSSList);
    for (const auto& cell : mSSList) {
        // Form can be read without a test because IsListed turns away characters that have none.
        Engine::Journey::Log("faction help offer " + cell->wrester->Form->ID() + " \"" +
                             cell->wrester->Name() + "\"");
    }
    if (mScroller) {
        mScroller->SetData(ScrollerController::Records(mSSList.begin(), mSSList.end()));
        mScroller->Reset(false);
    }
}

void FactionRequestHelpController::Update() {
    PopupContentScreen::Update();
    // A character healed meanwhile leaves the list.
    for (const auto& cell : mSSList) {
        // Only a flag is set inside the loop. Calling Populate here would clear the very list the
        // loop is walking through.
        if (!cell->wrester->CalculateIsInjured()) {
            bListRefresh = true;
        }
    }
    // The same flag is raised by a successful help request, so both causes lead to one rebuild per
    // update.
    if (bListRefresh) {
        bListRefresh = false;
        Populate();
    }
}

void FactionRequestHelpController::OnPortraitClicked(WrestlerTileScript* tile) {
    OrvCore::KQMultiplayer* bus = Bus();
    // Holding the shared pointer keeps the character alive through this call, even if the list is
    // rebuilt and drops its cell.
    const std::shared_ptr<CharacterItem> character = tile ? tile->Wrestler : nullptr;
    if (!character || !character->Form || !bus) {
        return;
    }
    Engine::Debug::Log("Heal Request - requested");
    if (clickSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    }
    // Copied for the reply handlers, which log the ID after this method has returned.
    const std::string id = character->Form->ID();
    Engine::Ref<FactionRequestHelpController> self(this);
    const bool sent = bus->SendHealRequest(character, [self, id](bool success, const Engine::Json::Object*) {
        // The reply has two signs of refusal: the success flag, and a negative error code in the
        // stored response, which counts even when the flag is true. Without a stored response -1
        // is logged.
        const auto* response = Bus() ? Bus()->GetMessageResponse(OrvCore::MessageTypeText(KQMPMessageType::HEAL_REQUEST_SENT))
                                     : nullptr;
        if (!success || (response && response->errorCode < 0)) {
            Engine::Journey::Log("faction help refused " + id + " " + std::to_string(response ? response->errorCode : -1));
            return;
        }
        Engine::Journey::Log("faction help sent " + id);
        // The request data is fetched again before anything changes on screen. The slot count then
        // follows at once, and the list in the next Update through the flag.
        AllianceManager::UpdateHealRequestData([self](bool ok) {
            if (self && ok) {
                self->bListRefresh = true;
                self->UpdatePIP();
            }
        });
    });
    // Nothing went out, so the list and the slot count stay as they are.
    if (!sent) {
        Engine::Journey::Log("faction help not sent " + id);
    }
}

void FactionRequestHelpController::OnClickBack() {
    if (UIManager* screens = Screens()) {
        screens->QueuePop();
    }
}

namespace {

// The racer card under the list's container that shows that character. The list keeps the cards
// it has scrolled away inactive for reuse, still showing their last racer: a shown card is taken
// before such a one, and the still-listed question asks the shown ones only.
WrestlerTileScript* CardShowing(const ScrollerController* scroller, const std::string& id, bool hiddenToo) {
    Engine::GameObject* container = scroller ? scroller->GetContainerRoot() : nullptr;
    if (!container) {
        return nullptr;
    }
    WrestlerTileScript* hidden = nullptr;
    // The argument true brings in the inactive cards as well, which the search needs for its
    // second choice.
    for (auto* card : container->GetComponentsInChildren<WrestlerTileScript>(true)) {
        if (!card->Wrestler || !card->Wrestler->Form || card->Wrestler->Form->ID() != id) {
            continue;
        }
        // A shown card ends the search at once, while the first hidden match is merely remembered.
        // With two hidden matches followed by a shown one the shown one wins; without it the first
        // hidden one is returned, or null if hiddenToo is false.
        if (card->gameObject()->activeSelf()) {
            return card;
        }
        hidden = hidden ? hidden : card;
    }
    return hiddenToo ? hidden : nullptr;
}

} // namespace

// The index counts in talent order, 0 being the highest talent. Below 0 or past the end the result
// is null and the remembered ID stays unchanged.
Engine::GameObject* FactionRequestHelpController::GetInjuredSS(int index) {
    SortByRank(mSSList);
    if (index < 0 || index >= int(mSSList.size())) {
        return nullptr;
    }
    // Remembered for IsTUT_SS_StillInjured, and set even when no card for that character is found.
    tut_ss_id = mSSList[std::size_t(index)]->wrester->Form->ID();
    WrestlerTileScript* card = CardShowing(mScroller.Get(), tut_ss_id, true);
    return card ? card->gameObject() : nullptr;
}

bool FactionRequestHelpController::IsTUT_SS_StillInjured() const {
    // The answer comes from the cards on show, not from the character's health, so a healed racer
    // still counts until the list has been rebuilt.
    return CardShowing(mScroller.Get(), tut_ss_id, false) != nullptr;
}

// ---- the screens with nothing to show ------------------------------------------------------------

void FactionStoreController::Setup() {
    throw std::logic_error("the faction store is not implemented");
}

void FactionWarehouseController::Setup() {
    throw std::logic_error("the faction warehouse is not implemented");
}

void FactionItemPopupController::Setup() {
    throw std::logic_error("the faction item popup is not implemented");
}
