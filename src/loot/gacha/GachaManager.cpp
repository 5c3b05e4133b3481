/*
 * Sends the loot requests and turns their replies into the static state that the screens read.
 * OpenGacha and GetGachaDetails each set up a wait for the reply and then send their op; the
 * handlers from RegisterMessageHandlers store what arrives in RewardEntries, GachaInfo and
 * LastAnalyticsTransaction. A refused reply leaves all of these as they were. OpenGachaDetailMenu
 * builds on both halves: it uses the details already held or asks for them first, then queues the
 * screen with a pointer into GachaInfo, so replacing that list ends the life of such pointers.
 */
#include "loot/gacha/GachaManager.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "ui/screens/UIPrefabs.h"

#include "characters/tables/CharacterDataManager.h"
#include "core/StackCountManager.h"
#include "characters/tables/PosterDataManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/economy/RewardManager.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"

namespace {

// Null both when there is no manager and when the manager has no session, so callers have one case
// to test before they build a request.
ServerSession* CurrentSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

// Without a bus nothing is blocked and the caller still sends its op.
void Block(OrvCore::KQMPMessageType type, const std::shared_ptr<OrvCore::RJServerOp>& op) {
    if (OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->BlockTillMessage(type, nullptr, op);
    }
}

// The superstar group a reward's poster recruits into; empty for anything else.
std::string GroupOfPoster(const RewardEntry* entry) {
    if (!entry || !entry->ItemRewarded || entry->ItemRewarded->ItemType != InventoryItemType::Poster ||
        !entry->ItemRewarded->Poster || !entry->ItemRewarded->Poster->CharacterToRecruit) {
        return {};
    }
    return entry->ItemRewarded->Poster->CharacterToRecruit->GroupID();
}

// A null entry or one without an item counts as None, so ArrangeRewardOrder neither moves it nor
// takes it for a duplicate.
PosterUsageType UsageOf(const RewardEntry* entry) {
    return entry && entry->ItemRewarded ? entry->ItemRewarded->PosterUsage : PosterUsageType::None;
}

// The grant time of a daily-token reply: an integer, or a list whose first element is one; none
// for anything else or an empty list.
std::optional<long long> GrantTimeOf(const Engine::Json::Value* item) {
    // Only the first element counts: [1700, 5] gives 1700, and [] becomes null and ends as none.
    if (item && item->is_array()) {
        item = item->as_array().empty() ? nullptr : &item->as_array().front();
    }
    if (item && item->is_int64()) {
        return item->as_int64();
    }
    // The clamp comes before the cast: 2^63 cast directly to long long would turn negative and
    // fail the caller's test for a positive time, while the clamped 4294967295 passes it.
    if (item && item->is_uint64()) {
        return static_cast<long long>(std::min<std::uint64_t>(item->as_uint64(), UINT32_MAX));
    }
    return std::nullopt;
}

} // namespace

// The pointer goes into the vector held by GachaInfo. It is good only until the next details reply
// or Reset replaces that vector, so look the id up again after either.
GachaDetailInfo* GachaManager::Exist(std::string_view id) {
    if (!GachaInfo) {
        return nullptr;
    }
    for (GachaDetailInfo& info : *GachaInfo) {
        if (info.ID == id) {
            return &info;
        }
    }
    return nullptr;
}

void GachaManager::GetGachaDetails(std::function<void(bool)> done) {
    ServerSession* session = CurrentSession();
    if (!session) {
        Engine::Debug::LogWarning("no session to ask for the loot details");
        if (done) {
            done(false);
        }
        return;
    }
    // The reply object is ignored here because the GET_GACHA_DETAILS handler stores the list; done
    // only learns whether it worked, and may be empty.
    auto op = Multiplayer::Multiplayer::GetGachaDetails(*session, [done](bool success, const Engine::Json::Object*) {
        if (done) {
            done(success);
        }
    });
    // The wait is set up before the op is sent, so the reply cannot come ahead of it.
    Block(OrvCore::KQMPMessageType::GET_GACHA_DETAILS, op);
    op->Execute();
}

void GachaManager::OpenGacha(const GachaEventStatus& gachaEventStatus, bool useToken, int amount, int amountGuaranteed,
                             OrvCore::MessageCallback callback) {
    // Old rewards go first, so HasRewards is false while the reply is awaited and stays false if
    // the request fails. Event and Amount are kept because the OPEN_GACHA handler describes the
    // draw from them when the reply brings no analytics record.
    RewardEntries.clear();
    GachaEvent = gachaEventStatus;
    Amount = amount;
    UseToken = useToken;
    ServerSession* session = CurrentSession();
    if (!session || !gachaEventStatus.Event) {
        Engine::Debug::LogWarning(!session ? "no session to open a loot box" : "no loot event to open");
        if (callback) {
            callback(false, nullptr);
        }
        return;
    }
    // The callback is moved away here, so the failure branch that calls it has to stay above this
    // line.
    auto op = Multiplayer::Multiplayer::OpenGacha(*session, gachaEventStatus.Event->ID(), useToken, amount,
                                                  amountGuaranteed, std::move(callback));
    Block(OrvCore::KQMPMessageType::OPEN_GACHA, op);
    op->Execute();
}

// For example, [Dupe A, None, New A] becomes [New A, Dupe A, None]. A second New A further on
// lands behind the first one, since the search stops at the duplicate and not at the New entry.
GachaManager::RewardList& GachaManager::ArrangeRewardOrder(RewardList& rewards) {
    const std::size_t count = rewards.size();
    for (std::size_t i = 1; i < count; ++i) {
        const RewardEntry* entry = rewards[i].get();
        const std::string group = GroupOfPoster(entry);
        if (group.empty() || UsageOf(entry) != PosterUsageType::New) {
            continue;
        }
        for (std::size_t j = 0; j < i; ++j) {
            const RewardEntry* earlier = rewards[j].get();
            if (UsageOf(earlier) == PosterUsageType::Dupe && GroupOfPoster(earlier) == group) {
                auto moved = std::move(rewards[i]);
                // j is below i, so the erase does not shift the target position. Afterwards slot i
                // holds the entry that stood at i - 1, which has been looked at already, and the
                // loop can go on with i + 1.
                rewards.erase(rewards.begin() + static_cast<std::ptrdiff_t>(i));
                rewards.insert(rewards.begin() + static_cast<std::ptrdiff_t>(j), std::move(moved));
                break;
            }
        }
    }
    return rewards;
}

void GachaManager::OpenGachaDetailMenu(const std::string& id) {
    OpeningGachaID = id;
    OpeningGachaInfo = Exist(id);
    // Runs at once when the details are held, otherwise after the reply. It captures nothing and
    // reads the static OpeningGachaID and OpeningGachaInfo, so both must stay set until it has
    // run.
    auto open = [](bool success) {
        if (success && GachaEventDataManager::HasInstance()) {
            std::optional<GachaEventStatus> status;
            for (const GachaEventStatus& s : GachaEventDataManager::Instance().GetCurrentEvents()) {
                if (s.Event && s.Event->ID() == OpeningGachaID) {
                    // The status is copied because the listing is a temporary that ends with the
                    // loop.
                    status = s;
                    break;
                }
            }
            // After a details reply this is null, as the handler cleared it along with the old
            // list; the event is looked up again in the new one.
            if (!OpeningGachaInfo) {
                OpeningGachaInfo = Exist(OpeningGachaID);
            }
            if (status && OpeningGachaInfo) {
                OpeningGachaInfo->isNew = false;
            }
            if (status && OpeningGachaInfo && UIManager::HasInstance()) {
                auto info = std::make_shared<UIScreen::ScreenInfo>();
                info->Add("eventStatus", *status);
                info->Add("eventInfo", OpeningGachaInfo);
                UIManager::Instance()->QueuePush(
                    UIPrefabs::GetPrefab<GachaDetailController>(GachaDetailController::PREFAB_NAME),
                    std::move(info));
            }
        }
        // Cleared on every outcome, a refusal or an event that is no longer current included, so
        // no pointer into GachaInfo is left behind.
        OpeningGachaID.clear();
        OpeningGachaInfo = nullptr;
    };
    if (OpeningGachaInfo) {
        open(true);
    } else {
        GetGachaDetails(open);
    }
}

void GachaManager::Reset() {
    GachaEvent = {};
    UseToken = false;
    Amount = 0;
    RewardEntries.clear();
    // Back to no list at all, not an empty one. OpeningGachaInfo is nulled below because it may
    // point into the list freed here.
    GachaInfo.reset();
    LastAnalyticsTransaction.reset();
    OpeningGachaID.clear();
    OpeningGachaInfo = nullptr;
}

void GachaManager::RegisterMessageHandlers(OrvCore::KQMultiplayer& bus) {
    using OrvCore::KQMPMessageType;
    bus.AddCommMessageHandlerAction(
        KQMPMessageType::GET_GACHA_DETAILS, [&bus](const std::string& type, OrvCore::MessageCursor payload) {
            if (bus.IsRefused(type)) {
                return;
            }
            const Engine::Json::Value* item = payload.Current();
            if (!item || !item->is_array()) {
                Engine::Debug::LogError("message " + type + " carries no list of loot details");
                return;
            }
            // The new list is built apart and replaces the old one whole. Records that cannot be
            // read are left out, so a reply of nothing but bad records gives an empty list, which
            // is still different from having had no reply.
            std::vector<GachaDetailInfo> details;
            for (const auto& record : item->as_array()) {
                if (!record.is_object()) {
                    Engine::Debug::LogWarning("loot details: a record that is not an object is skipped");
                    continue;
                }
                if (auto info = GachaDetailInfo::FromJson(record.as_object())) {
                    details.push_back(std::move(*info));
                }
            }
            // The screen being opened keeps no pointer into the list it replaces.
            OpeningGachaInfo = nullptr;
            GachaInfo = std::move(details);
        });
    bus.AddCommMessageHandlerAction(
        KQMPMessageType::OPEN_GACHA, [&bus](const std::string& type, OrvCore::MessageCursor payload) {
            if (bus.IsRefused(type)) {
                return;
            }
            const Engine::Json::Value* item = payload.Current();
            RewardList rewards;
            if (item && item->is_array()) {
                for (const auto& element : item->as_array()) {
                    // A reward may come as a JSON object or as a string holding JSON. Writing the
                    // object out as text lets both forms pass through the same parse, and gives
                    // the warning below something to print.
                    const std::string text =
                        element.is_string() ? std::string(element.as_string()) : Engine::Json::Write(element);
                    const auto parsed = Engine::Json::TryParse(text);
                    std::shared_ptr<RewardEntry> entry =
                        parsed && parsed->is_object() ? RewardManager::GachaResultToRewardEntry(&parsed->as_object())
                                                      : nullptr;
                    if (!entry) {
                        Engine::Debug::LogWarning("Bad gacha reward: " + text);
                        continue;
                    }
                    rewards.push_back(std::move(entry));
                }
            } else {
                // The handler goes on with no rewards: RewardEntries ends up empty and the draw
                // still gets its analytics transaction.
                Engine::Debug::LogError("message " + type + " carries no list of rewards");
            }
            std::string log = "Gacha Rewards Recieved\n";
            int number = 0;
            for (const auto& entry : rewards) {
                log += "Item " + std::to_string(++number) + ":" + entry->GetItemID() + "(" +
                       std::to_string(entry->Amount) + "),\n";
            }
            Engine::Debug::Log(log);
            RewardEntries = std::move(rewards);
            // Dropped before the second payload element is read, so a record from an earlier draw
            // cannot stand in for this one.
            LastAnalyticsTransaction.reset();
            if (payload.MoveNext()) {
                if (const Engine::Json::Value* analytics = payload.Current(); analytics && analytics->is_object()) {
                    LastAnalyticsTransaction = std::make_shared<QFAnalyticsTransaction>(analytics->as_object());
                }
            }
            // Without the server's own record the draw is described from the request: its event
            // and its pull count.
            if (!LastAnalyticsTransaction) {
                QFAnalyticsTransaction::GachaFacts facts;
                if (const GachaEventData* event = GachaEvent.Event) {
                    facts.id = event->ID();
                    facts.name = event->Name();
                }
                facts.limitedTime = GachaEvent.LimitedTimeGacha;
                LastAnalyticsTransaction = QFAnalyticsTransaction::CreateGachaGameTransaction(facts, Amount);
            }
        });
    bus.AddCommMessageHandlerAction(
        KQMPMessageType::GET_DAILY_GACHA_TOKEN, [&bus](const std::string& type, OrvCore::MessageCursor payload) {
            if (bus.IsRefused(type)) {
                return;
            }
            // The toast does not depend on the save data; it shows even when there is no player to
            // update.
            OrvCore::ToastController::ShowItemReceived();
            PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
            QFPlayerData* player = holder ? holder->SaveData.PlayerData.get() : nullptr;
            if (!player) {
                return;
            }
            // A missing, zero or negative time leaves the stored one alone and saves nothing. A
            // time of 5000000000 is stored as 4294967295, the largest the 32-bit field holds.
            const std::optional<long long> granted = GrantTimeOf(payload.Current());
            if (granted && *granted > 0) {
                player->DailyGachaLastReceivedTime =
                    static_cast<std::uint32_t>(std::min<long long>(*granted, UINT32_MAX));
                holder->SaveQF();
            }
            // Set after the grant time, so that the availability check sees the new value. The
            // count is refreshed even when the reply carried no time.
            StackCountManager::Instance().Set(StackCountType::Stack_DailyGacha,
                                              player->CheckDailyGachaTokenAvailability() ? 1 : 0);
        });
}
