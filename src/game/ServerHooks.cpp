// The server client's hooks in the game: the features' message handlers, the roster the match
// builders read, the spinner, the session and the publish/subscribe kit of the player's channel,
// and the segmentation the login carries.
#include "game/ServerHooks.h"
#include "game/CityServerController.h"
#include "game/EventCalendarServerController.h"

#include <string>
#include <utility>
#include <vector>

#include "campaign/progress/PVEProgressMessages.h"
#include "content/OrvLODManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "loot/gacha/GachaManager.h"
#include "loot/grabbags/GrabBagMessages.h"
#include "home/MainMenuController.h"
#include "engine/util/Json.h"
#include "engine/platform/Device.h"
#include "events/EventMessages.h"
#include "events/pvp/PVPMessages.h"
#include "factions/FactionMessages.h"
#include "factions/HealRequestMessages.h"
#include "factions/feud/FeudMessages.h"
#include "factions/FactionProfileMessages.h"
#include "server/HXServer.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/PlayerChannelHost.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "services/segmentation/OrvSegmentationManager.h"
#include "server/HXSettings.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/economy/AdRewardMessages.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/PlayerStandingMessages.h"
#include "session/economy/WeaponMessages.h"
#include "social/mail/MailManager.h"
#include "session/player/PlayerAccountMessages.h"
#include "session/player/SavedStateMessages.h"
#include "social/ChatChannel.h"
#include "navigation/BottomMenuController.h"
#include "social/PubNubManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/PubSub.h"
#include "server/HXSettings.h"
#include "store/offers/OfferMessages.h"
#include "store/offers/CashContracts.h"
#include "teams/MatchMessages.h"
#include "tutorial/TutorialController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace OrvCore {

namespace {

// The bus's way to the player's channel: it holds no data and reads the session and realtime
// managers afresh on each call. PlayerId and Subscribe use those managers without checking them,
// so they count on Ready having returned true first.
class GamePlayerChannelHost final : public PlayerChannelHost {
public:
    bool Ready() override {
        // HasInstance is asked before Instance for both managers, so a question that comes before
        // either one is up ends in a plain false and can be asked again later.
        if (!SessionManager::HasInstance()) {
            return false;
        }
        SessionManager* manager = SessionManager::Instance();
        if (!manager || !manager->IsReady()) {
            return false;
        }
        if (!PubNubManager::HasInstance()) {
            return false;
        }
        PubNubManager* pubnub = PubNubManager::Instance();
        // A manager that merely exists is not enough; the channel counts as ready only once the
        // realtime client also reports itself initialized.
        return pubnub && pubnub->Initialized();
    }
    std::string PlayerId() override { return SessionManager::Instance()->session->PlayerID; }
    void Subscribe(const std::string& playerId, const std::string& channel, MessageHandler onMessage,
                   ConnectHandler onConnect) override {
        PubNubManager* pubnub = PubNubManager::Instance();
        // The player's id is set on the client before the subscription is made, so that the
        // subscription goes out under that id. Keep this order.
        pubnub->ChangeUUID(playerId);
        // Both handlers are moved into the call, so they must not be used here afterwards.
        pubnub->Subscribe(channel, std::move(onMessage), std::move(onConnect), 0, nullptr);
    }
};

} // namespace

void InstallServerHooks() {
    // The flag lives as long as the program. It is set before any work is done, so a second call,
    // even one made from within an installation step below, returns without adding the registrars
    // twice.
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;

    // Each of these lines hands over a function's address and does not call it; the messages
    // themselves are registered when a bus wakes. A registrar added after that point would come
    // too late for that bus.
    KQMultiplayer::AddHandlerRegistrar(&RegisterPlayerAccountHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterEconomyHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterWeaponHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterCampaignHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterEventHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterMatchHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterPvpHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterPlayerStandingHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterOfferHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterFactionProfileHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterSavedStateHandlers);
    KQMultiplayer::AddHandlerRegistrar(&TutorialController::RegisterMessageHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterFactionHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterFactionMessageHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterHealRequestMessageHandlers);
    KQMultiplayer::AddHandlerRegistrar(&RegisterFeudMessageHandlers);
    KQMultiplayer::AddHandlerRegistrar(&GachaManager::RegisterMessageHandlers);
    KQMultiplayer::AddHandlerRegistrar(&GrabBagMessages::RegisterMessageHandlers);
    KQMultiplayer::AddHandlerRegistrar(&AdRewardMessages::RegisterMessageHandlers);
    KQMultiplayer::AddHandlerRegistrar(&CashContracts::RegisterMessageHandlers);

    // A claim that finishes the contract checks it again; changed proposals show on the home.
    CashContracts::onContractFinished = &MainMenuController::RefreshCashContractInfo;
    // Offers can change while there is no home menu. The change is then simply not shown from
    // here, since there is nothing to refresh.
    QFCashContractOffers::onOffersChanged = [] {
        if (MainMenuController::HasInstance()) {
            MainMenuController::Instance()->UpdateOffers(false);
            MainMenuController::Instance()->UpdateCashContract();
        }
    };
    KQMultiplayer::AddHandlerRegistrar(&ChatChannelManager::RegisterMessageHandlers);
    KQMultiplayer::AddHandlerRegistrar(&MailManager::RegisterMessageHandlers);
    // Builds the name and value pairs anew on each call, so they carry the values of that moment.
    // Without a segmentation layer the list is empty, and null entries are left out: three
    // variables of which one is null give two pairs.
    Multiplayer::Multiplayer::segmentationVariables = [] {
        std::vector<std::pair<std::string, std::string>> out;
        if (OrvCore::OrvSegmentationManager* layer = OrvCore::OrvSegmentationManager::GetInstance(false, false)) {
            for (const auto& variable : layer->GetAllVariables()) {
                if (variable) {
                    out.emplace_back(variable->name, variable->GetValue());
                }
            }
        }
        return out;
    };
    // Needs a live session to build the request. With no session, or when no request comes back,
    // nothing is sent, and the caller is not told, as the hook returns nothing.
    KQMultiplayer::acknowledgeNotifications = [](const std::vector<std::string>& ids) {
        SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
        if (manager && manager->session) {
            if (auto op = Multiplayer::Multiplayer::AcknowledgeNotifications(*manager->session, ids)) {
                op->Execute();
            }
        }
    };
    // The global room counts as open once its channel has a name. The manager's existence is
    // tested first, so before chat is up the answer is false.
    BottomMenuController::chatRoomOpen = [] {
        return ChatChannelManager::HasInstance() &&
               !ChatChannelManager::Instance()->GetChannel(ChatChannelType::GLOBAL)->channelName.empty();
    };

    Multiplayer::Multiplayer::startingCharacters = &MatchMessages::StartingCharacters;
    Multiplayer::Multiplayer::expectAbilityUpgrade = &MatchMessages::ExpectAbilityUpgrade;

    // The result says whether there was an indicator to act on, not whether the spinner is now
    // visible: hiding it returns true as well, and false means that neither Show nor Hide was
    // called.
    KQMultiplayer::waitSpinner = [](bool show) {
        if (!KQWaitIndicator::HasInstance()) {
            return false;
        }
        if (show) {
            KQWaitIndicator::Instance()->Show();
        } else {
            KQWaitIndicator::Instance()->Hide();
        }
        return true;
    };
    // The bus keeps only the bare address, so the host is static to outlive this function; an
    // ordinary local would leave that pointer dangling.
    static GamePlayerChannelHost channelHost;
    KQMultiplayer::playerChannelHost = &channelHost;
    // The realtime client signs in with the login's session token, once the settings are in.
    PubNubManager::serverSettings = []() -> const Engine::Json::Object* {
        // The tests run from manager to session to loaded settings, each guarding the next. Null
        // means the settings are not in yet; otherwise the pointer refers to the existing
        // settings, not a copy, and the caller does not own them.
        if (!SessionManager::HasInstance() || !SessionManager::Instance()->session ||
            !SessionManager::Instance()->session->IsServerSettingsLoaded()) {
            return nullptr;
        }
        return &SessionManager::Instance()->session->GetServerSettings();
    };
    // No manager or no session counts as not ended; true needs a live session whose server
    // connection is short-circuited.
    PubNubManager::sessionEnded = [] {
        return SessionManager::HasInstance() && SessionManager::Instance()->session &&
               SessionManager::Instance()->session->Server().tfServer.IsShortCircuited();
    };
    // Returns null while the session token or the server address is still empty; otherwise the
    // caller owns the new service. Both are read at each call, so a service made after a new login
    // gets that login's token.
    PubNubManager::connect = [](const PubNubManager& client) -> std::unique_ptr<Engine::PubSub::Service> {
        if (KQMultiplayer::sessionToken.empty() || HXSettings::SERVER_URL.empty()) {
            return nullptr;
        }
        std::string base = HXSettings::SERVER_URL;
        // Strips every trailing slash from a local copy, leaving the setting untouched:
        // "host/api//" becomes "host/api". The empty test must come first, because back() on an
        // empty string is undefined.
        while (!base.empty() && base.back() == '/') {
            base.pop_back();
        }
        return std::make_unique<Engine::PubSub::LongPollService>(base, KQMultiplayer::sessionToken,
                                                                 client.publishKey, client.subscribeKey);
    };

    HXAuth::loginExtras = [] {
        const GameSegmentationManager& segmentation = GameSegmentationManager::Instance();
        // The analytics manager's token; before it wakes, the same device identifier it takes.
        const QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
        const std::string token = analytics ? analytics->DeviceToken : Engine::Device::UniqueIdentifier();
        // The values are matched by position: variants, then gates, then the device token. They
        // are gathered when the login asks for them, not when the hook is installed.
        return HXAuth::LoginExtras{segmentation.BlueprintVariants, segmentation.FeatureGates, token};
    };
    // Passes the function itself, not its present answer, so nothing about the device is worked
    // out on this line.
    Engine::Device::SetLowEndProvider(&OrvLODManager::IsLowEndDevice);
    // Unlike the registrars above, these two installers run right here, under the same once-only
    // guard.
    Orv::GameFeatures::EventCalendarServerController::Install();
    Orv::GameFeatures::CityServerController::Install();
}

} // namespace OrvCore
