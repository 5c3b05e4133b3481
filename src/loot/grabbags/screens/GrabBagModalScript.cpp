/*
 * Runs the grab-bag popup: it shows what a bag can give, sends the buy or open request and reveals
 * the drawn items. PushRoutine reads the parameters, builds the pool tiles and subscribes to the
 * server bus; the buttons mostly lead to GetAndOpenFunction, which only sends a request. The reply
 * comes back as a bus event, whose handler turns the items into rewards and starts DoReveal. From
 * the results the player either leaves or returns to the basic frame. RefreshDisplay sets the
 * buttons by mode and stores the amounts that the "all" buttons use.
 */
#include "loot/grabbags/screens/GrabBagModalScript.h"

#include <algorithm>
#include <any>
#include <utility>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/WeaponDataManager.h"
#include "loot/LootFeatureHooks.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagReplies.h"
#include "loot/grabbags/screens/GrabBagModalTileScript.h"
#include "navigation/ResourceCounterBar.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

using Mode = GrabBagModalScript::GrabBagMode;
using PoolItemType = GrabBagInfo::PoolItemType;
using OrvCore::OrvLocalization;

namespace {

// Seconds between the stages of a reveal. DoReveal waits three of them, so the results are built
// 1.5 seconds after it starts.
constexpr float kRevealStep = 0.5f;

// The currencies whose storage the popup watches for overflow.
bool WatchedForOverflow(const std::string& id) { return id == "SoftCurrency_Oil" || id == "SoftCurrency_Supply"; }

// For these currencies the store view shows the player's balance in the counter; for others the
// counter stays hidden.
bool IsMainCurrency(const std::string& id) {
    return id == "HardCurrency" || id == "SoftCurrency_Supply" || id == "SoftCurrency_Oil";
}

const char* ModeName(Mode mode) {
    switch (mode) {
    case Mode::Store: return "Store";
    case Mode::MissionReward: return "MissionReward";
    case Mode::InfoView: return "InfoView";
    case Mode::CashContractBag: return "CashContractBag";
    case Mode::RewardedVideoBag: return "RewardedVideoBag";
    }
    return "Unknown";
}

// An unset reference is passed over, so callers need not test whether the layout has the button.
void Show(const Engine::Ref<UIButtonArt>& button, bool shown) {
    if (button) {
        UIUtils::SetShown(button->gameObject(), shown);
    }
}

void Name(const Engine::Ref<UIButtonArt>& button, const std::string& text) {
    if (button) {
        button->UpdateButtonName(text);
    }
}

// A push parameter; a value of the wrong type is logged and read as none.
template <class T> T Read(const UIScreen::ScreenInfo& info, const char* key) {
    try {
        return info.TryGet<T>(key);
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogWarning(std::string("store popup: the parameter \"") + key + "\" has the wrong type");
        // A wrong type costs only this parameter: it falls to the type's zero value (null, false,
        // 0, empty text) and the push goes on.
        return T{};
    }
}

// The seconds until the next rewarded video is offered; 0 without the adverts.
long long AdvertWait() {
    LootFeatureHooks::EnsureInstalled();
    return LootFeatureHooks::advertRewardWait ? LootFeatureHooks::advertRewardWait() : 0;
}

// Leads into the live save data, and is null before the player info exists. It is asked for at
// each use and not stored.
QFResourceData* Resources() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData : nullptr;
}

std::string CurrencyName(const std::string& id) {
    const CurrencyData* row = CurrencyDataManager::Instance().GetData(id, true);
    // A currency without a row is shown by its id, so a message never has a gap where the name
    // belongs.
    return row ? row->CurrencyName() : id;
}

} // namespace

// --- pure rules -------------------------------------------------------------------------------------

std::string GrabBagModalScript::TagLine(const std::string& format, int minCount, int maxCount) {
    std::string text = Engine::Format(format, minCount, maxCount);
    if (minCount == maxCount) {
        Engine::ReplaceAll(text, std::to_string(minCount) + " - " + std::to_string(maxCount), std::to_string(minCount));
    }
    return text;
}

// Picks the warning for the storages a bag could overfill and names the currency in chosen; both
// are empty when all fits. The map gives the largest amount one item brings. With 900 of 1000
// held, a largest amount of 60 and 3 bags, one bag makes 960 and all make 1080, so the open-all
// warning applies. With a largest amount of 150, one bag already makes 1050, and the single-bag
// warning applies.
std::string GrabBagModalScript::OverflowKey(const OverflowMap& flows,
                                            const std::map<std::string, Storage>& storage, int bagsHeld,
                                            std::string& chosen) {
    chosen.clear();
    bool full = false;
    long long bestOne = 0, bestAll = 0, cap = 0;
    for (const auto& [currency, most] : flows) {
        if (full) {
            break;
        }
        const auto it = storage.find(currency);
        const Storage held = it == storage.end() ? Storage{} : it->second;
        // A currency without a maximum never overflows.
        if (held.capacity < 0) {
            continue;
        }
        // A storage that is already full outranks one that would merely overflow, so it replaces
        // any earlier choice and the next turn ends the loop.
        if (held.balance >= held.capacity) {
            full = true;
            chosen = currency;
            continue;
        }
        const long long one = static_cast<long long>(held.balance) + most;
        // Widened before the multiplication so that many bags cannot overflow an int. With no bag
        // held the sum is the bare balance, and only the single-bag test can then trigger.
        const long long all = static_cast<long long>(held.balance) + static_cast<long long>(bagsHeld) * most;
        // Among several currencies that would overflow, one with a larger resulting amount takes
        // over. The two sums, the capacity and the name are replaced together, so the tests after
        // the loop judge a single currency.
        if ((one > held.capacity || all > held.capacity) && (one > bestOne || all > bestAll || chosen.empty())) {
            bestOne = one;
            bestAll = all;
            cap = held.capacity;
            chosen = currency;
        }
    }
    if (full) {
        return "!!GRABBAG_FULL_OVERFLOW";
    }
    if (!chosen.empty() && bestAll > cap && bestOne <= cap) {
        return "!!GRABBAG_OPEN_ALL_OVERFLOW";
    }
    if (!chosen.empty() && bestOne > cap) {
        return "!!GRABBAG_OPEN_OVERFLOW";
    }
    chosen.clear();
    return {};
}

// Turns a reply's items into reward entries in the same order. The amount comes from the reply's
// own field, and any amount inside the item id is cut off. Items that cannot be resolved are left
// out, so the result may be shorter than the input.
std::vector<std::shared_ptr<RewardEntry>> GrabBagModalScript::RewardsOf(
    const std::vector<std::shared_ptr<GrabBagOpenData>>& items) {
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    for (const auto& item : items) {
        if (!item) {
            continue;
        }
        const std::string id = item->itemID.substr(0, item->itemID.find(':'));
        auto reward = std::make_shared<RewardEntry>();
        // An exception from Fill is dropped because the test of ItemRewarded after it catches a
        // failure whether Fill threw or merely found nothing.
        try {
            reward->Fill(id, item->amount, -1, item->posterUsage, item->balance, {}, {}, -1, true);
        } catch (const std::exception&) {
        }
        if (!reward->ItemRewarded) {
            Engine::Debug::LogWarning("grab bag: a drawn item no table knows is left out: \"" + item->itemID + "\"");
            continue;
        }
        if (!item->convertedToItemID.empty()) {
            auto converted = std::make_shared<RewardEntry>();
            try {
                converted->Fill(item->convertedToItemID, item->convertedToAmount, -1, PosterUsageType::None, 0, {}, {},
                                -1, true);
            } catch (const std::exception&) {
            }
            // An unknown conversion target drops the whole item; showing the drawn item without
            // its conversion would promise something the player did not keep.
            if (!converted->ItemRewarded) {
                Engine::Debug::LogWarning(
                    "grab bag: a drawn item converted to one no table knows is left out: \"" + item->itemID +
                    "\" -> \"" + item->convertedToItemID + "\"");
                continue;
            }
            reward->ConvertedToItem = converted;
        }
        rewards.push_back(std::move(reward));
    }
    return rewards;
}

// Joins entries of the same item into one tile, in first-seen order: 3 of an item and later 2 more
// give one entry of 5. The other fields, such as the conversion, stay those of the first entry.
// The entries must not be null, which holds for the lists made by RewardsOf and TestReveal.
std::vector<std::shared_ptr<RewardEntry>> GrabBagModalScript::MergeRewards(
    const std::vector<std::shared_ptr<RewardEntry>>& rewards) {
    std::vector<std::shared_ptr<RewardEntry>> merged;
    for (const auto& reward : rewards) {
        auto same = std::find_if(merged.begin(), merged.end(), [&reward](const std::shared_ptr<RewardEntry>& m) {
            return m->GetItemID() == reward->GetItemID();
        });
        if (same == merged.end()) {
            // A copy: the merge never changes the reply's own entries.
            merged.push_back(std::make_shared<RewardEntry>(*reward));
        } else {
            (*same)->Amount += reward->Amount;
        }
    }
    return merged;
}

// --- screen -------------------------------------------------------------------------------------------

void GrabBagModalScript::Awake() {
    PopupContentScreen::Awake();
    // A mixer from the downloaded bundles, when there is one, takes the place of the one set on
    // the screen. This comes first because the audio source is routed to masterMixer below.
    if (Engine::AudioMixer* bundles = OrvCore::QFAssetBundleDownloader::BundleMasterMixer()) {
        masterMixer = bundles;
    }
    if (!audioSource) {
        audioSource.Reset(GetComponent<Engine::AudioSource>());
    }
    if (audioSource && masterMixer) {
        audioSource->outputAudioMixer = masterMixer;
    }
}

void GrabBagModalScript::Setup() {
    showCloseButton = true;
    useTopTitle = true;
    titleWidth = 400;
}

// The bag on offer comes before an unclaimed one. The pointer is borrowed from the view's bag
// info, whose Refresh may change the bag, so it is asked for again after a refresh and not stored.
GrabBag* GrabBagModalScript::TheBag() const {
    if (!mGrabBag) {
        return nullptr;
    }
    return mGrabBag->AvailableGrabBag() ? mGrabBag->AvailableGrabBag() : mGrabBag->UnclaimedGrabBag();
}

// Counts the currency the bag is paid with. For a token bag this is the number of bags that can be
// opened, for a priced bag the player's balance. Without a bag, a row or a currency it is 0.
int GrabBagModalScript::Held() const {
    const GrabBagData* row = mGrabBag ? mGrabBag->data() : nullptr;
    return row && row->Curency ? GrabBagManager::Instance().CurrencyAmount(row->Curency->ID()) : 0;
}

std::string GrabBagModalScript::GetAnalyticsProdID() {
    const GrabBagData* row = mGrabBag ? mGrabBag->data() : nullptr;
    return row ? row->ID() : std::string();
}

// Prepares the whole popup before the base class pushes it. The parameters decide the mode, the
// mode decides the extra subscriptions, and the bag's row decides the pictures, texts and tiles.
// The title has to be set before the base class runs, and info is given away in that last call.
Engine::Routine GrabBagModalScript::PushRoutine(InfoPtr info) {
    // The flag keeps a repeated push from subscribing twice, which would start two reveals for one
    // reply. The handler holds a reference and not the bare pointer, so an event that arrives
    // after the popup is destroyed does nothing.
    if (OrvCore::KQMultiplayer::HasInstance() && !mSubscribed) {
        mOpenSubscription = OrvCore::KQMultiplayer::Instance()->onProcessGrabBagOpen.Subscribe(
            [self = Engine::Ref<GrabBagModalScript>(this)](
                const std::vector<std::shared_ptr<GrabBagOpenData>>& items, const std::vector<std::string>& ids,
                const std::shared_ptr<QFAnalyticsTransaction>& transaction) {
                if (self) {
                    self->OnRequestBagOpenComplete(items, ids, transaction);
                }
            });
        mSubscribed = true;
    }
    co_await UIPrefabs::PreloadPrefab(kFindItemTilePrefab);
    SetRaycasterEnabled(true);
    // A push that names no mode is an ordinary store view, so the mode goes back to Store before
    // the parameters are read.
    mMode = Mode::Store;
    mContractRevealed = false;
    MissionReward_AutoClaim = false;
    if (info) {
        mGrabBag = Read<std::shared_ptr<GrabBagInfo>>(*info, infoGrabBag);
        mIsTest = Read<bool>(*info, infoIsTest);
        // The bottom text counts only when the push also names a mode, and the mission values are
        // read only in the mission mode.
        if (info->KeyExists(infoGrabBagMode)) {
            mCustomDescriptionBottom = Read<std::string>(*info, infoCustomDescOnBottom);
            mMode = Read<Mode>(*info, infoGrabBagMode);
            if (mMode == Mode::MissionReward) {
                if (info->KeyExists(infoGrabBagRewardAvailable)) {
                    MissionReward_CanClaim = Read<bool>(*info, infoGrabBagRewardAvailable);
                }
                if (info->KeyExists(infoGrabBagRewardProgress)) {
                    MissionReward_Progress = Read<int>(*info, infoGrabBagRewardProgress);
                }
                if (info->KeyExists(infoGrabBagAutoClaim)) {
                    MissionReward_AutoClaim = Read<bool>(*info, infoGrabBagAutoClaim);
                }
            }
        }
    }
    if (lblCustomDescBottom && !mCustomDescriptionBottom.empty()) {
        UIUtils::SetShown(lblCustomDescBottom->gameObject(), true);
        UIUtils::SetText(lblCustomDescBottom, mCustomDescriptionBottom);
    }
    if (mMode == Mode::RewardedVideoBag) {
        mAdsPlacementType = info ? Read<QFAdsPlacementType>(*info, infoAdPlacementType) : QFAdsPlacementType::Invalid;
        LootFeatureHooks::EnsureInstalled();
        if (!mAdvertSubscribed && LootFeatureHooks::subscribeAdvertRewards) {
            // The hook may give no token. The flag then stays false, so Unsubscribe has nothing to
            // undo and a later push tries again.
            const auto token =
                LootFeatureHooks::subscribeAdvertRewards([self = Engine::Ref<GrabBagModalScript>(this)] {
                    if (self) {
                        self->OnAdvertVideoRewardsEarned();
                    }
                });
            if (token) {
                mAdvertSubscription = *token;
                mAdvertSubscribed = true;
            }
        }
    }
    // Mission rewards arrive by an event of their own, so this handler is added only in that mode.
    if (mMode == Mode::MissionReward && OrvCore::KQMultiplayer::HasInstance() && !mMissionSubscribed) {
        mMissionSubscription = OrvCore::KQMultiplayer::Instance()->onProcessMissionRewardGrabBagOpen.Subscribe(
            [self = Engine::Ref<GrabBagModalScript>(this)](const std::vector<std::shared_ptr<GrabBagOpenData>>& items,
                                                            const std::shared_ptr<QFAnalyticsTransaction>& transaction) {
                if (self) {
                    self->OnRequestMissionRewardBagOpenComplete(items, transaction);
                }
            });
        mMissionSubscribed = true;
    }
    const GrabBagData* row = mGrabBag ? mGrabBag->data() : nullptr;
    Engine::Journey::Log("grabbag " + (row ? row->ID() : std::string("none")) + " mode " + ModeName(mMode));
    // Emptied because the pool loop below keeps the larger value and would otherwise carry over
    // amounts from an earlier bag.
    overFlows.clear();
    if (row) {
        GrabBagManager::Instance().RequestPurchasableBags(
            GrabBagManager::RequestBagsFilter(GrabBagManager::Currency | GrabBagManager::Token), nullptr, false);
        if (OrvCore::OrvResourceManager::HasInstance()) {
            auto* resources = OrvCore::OrvResourceManager::Instance();
            if (BagImage && !row->BagTexture.empty()) {
                resources->LoadOnDemandLooseTextureToImage(row->BagTexture, BagImage.Get(), {}, {}, false, true, {},
                                                           0.25f);
            }
            if (BagImageOpen && !row->BagTextureOpen.empty()) {
                // The open bag waits hidden for the reveal; its fade-in would show it as it lands.
                Engine::Ref<Engine::Image> open = BagImageOpen;
                resources->LoadOnDemandLooseTextureToImage(
                    row->BagTextureOpen, BagImageOpen.Get(), {},
                    [open](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) {
                        UIUtils::SetShown(open, false);
                    },
                    false, true, {}, 0.25f);
            }
        }
        // Hidden at once as well as in the load callback: the picture may arrive late, or there
        // may be none to load.
        UIUtils::SetShown(BagImageOpen, false);
        if (!row->DisplayName.empty()) {
            titleString = OrvLocalization::Get(row->DisplayName);
        }
        UIUtils::SetText(DescriptionText, row->Description.empty() ? std::string() : OrvLocalization::Get(row->Description));
        UIUtils::SetText(Tagline, TagLine(OrvLocalization::Get("!!GRAB_BAG_TAG_LINE"), row->PullCountMin, row->PullCountMax));
        // A contract's drop says which of its drops it is.
        if (mMode == Mode::CashContractBag && FeatureGateManager::IsFeatureActive(FeatureGate::gate_hc_contract)) {
            LootFeatureHooks::EnsureInstalled();
            const auto running =
                LootFeatureHooks::runningContractDrops ? LootFeatureHooks::runningContractDrops() : std::nullopt;
            if (running) {
                // The drop about to be opened is the one after those claimed: with 2 of 5 claimed
                // the line speaks of drop 3 of 5.
                UIUtils::SetText(Tagline, Engine::Format(OrvLocalization::Get("!!CASHCONTRACT_BAG_OPEN_COUNT"),
                                                         running->claimed + 1, running->drops));
            }
        }
        if (TileRoot && TilePrefab && !row->BagPoolIDs.empty()) {
            // Pools generated earlier for this bag are used again, so the tiles match what was
            // shown before. They are kept in a member because TestReveal draws from them later.
            mGrabBagPools = mGrabBag->generatedPools ? *mGrabBag->generatedPools : mGrabBag->GeneratePool(-1);
            for (const GrabBagInfo::PoolGroup& group : mGrabBagPools) {
                for (const auto& item : group.items) {
                    if (item.currency && WatchedForOverflow(item.currency->ID())) {
                        int& most = overFlows[item.currency->ID()];
                        // Keeps the largest single amount and not a sum: items of 200 and 500 of
                        // one currency give 500. The warning therefore works from the biggest item
                        // a bag may bring.
                        most = std::max(most, item.val);
                    }
                }
                if (group.type() == PoolItemType::Weapon) {
                    // One tile per weapon name, in first-seen order.
                    std::vector<GrabBagInfo::PoolGroup> byName;
                    for (const auto& item : group.items) {
                        const std::string name = item.weapon ? item.weapon->Name : std::string();
                        // Items without a weapon row do not match each other, so each of them gets
                        // a tile of its own.
                        auto same = std::find_if(byName.begin(), byName.end(), [&name](const GrabBagInfo::PoolGroup& g) {
                            return g.items.front().weapon && g.items.front().weapon->Name == name;
                        });
                        if (same == byName.end()) {
                            // A new group starts with its item inside, so reading the front item
                            // in the search above always finds one.
                            byName.push_back(GrabBagInfo::PoolGroup{{item}});
                        } else {
                            same->items.push_back(item);
                        }
                    }
                    for (const auto& g : byName) {
                        GenerateTileODL(g, {}, {});
                    }
                } else if (group.type() == PoolItemType::Skin && group.items.front().skin) {
                    // The tile takes its picture and title from the first skin and stands for the
                    // whole group.
                    SkinData* skin = group.items.front().skin;
                    const auto icon = InventoryItem(skin).GetIconPath();
                    GenerateTileODL(group, icon.value_or(std::string()), InventoryItem(skin).GetItemName());
                } else {
                    GenerateTileODL(group, {}, {});
                }
            }
        }
        ShowCurrencyFullWarning(overFlows);
    }
    RefreshDisplay();
    SetBG();
    // The basic content is shown and the results put away before the base push, so a popup pushed
    // again does not open on its last results.
    UIUtils::SetShown(resultsRoot, false);
    UIUtils::SetShown(mainRoot, true);
    UIUtils::SetShown(contentRoot, true);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void GrabBagModalScript::GenerateTileODL(const GrabBagInfo::PoolGroup& data, const std::string& onDemandLoosePath,
                                         const std::string& overrideTitle) {
    GrabBagModalTileScript* tile = Engine::Instantiate(TilePrefab.Get(), TileRoot.Get());
    if (!tile) {
        return;
    }
    // The template is inactive and so is its copy, which would stay invisible without this.
    tile->gameObject()->SetActive(true);
    const bool autoResize = data.type() == PoolItemType::Currency && data.items.front().currency;
    tile->PopulateODL(data, nullptr, overrideTitle, {}, false, autoResize, onDemandLoosePath);
    tile->SetClickable(data.IsItemClickable());
    poolTiles.emplace_back(tile);
    ShowMainCurrencyCounters(isShowingCurrencyID);
}

void GrabBagModalScript::SetBG() {
    if (BGImage && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage("UI/Backgrounds/BG_GrabBag", BGImage.Get(),
                                                                                 {}, {}, false, true, {}, 0.25f);
    }
}

// An empty id hides the counter. The id is remembered so that GenerateTileODL can repeat the call
// with the currency shown at the time.
void GrabBagModalScript::ShowMainCurrencyCounters(const std::string& currencyID) {
    isShowingCurrencyID = currencyID;
    UIUtils::SetShown(CurrencyCounter, !currencyID.empty());
    if (CurrencyBar) {
        CurrencyBar->PopulateResourceCounterBar(currencyID, false);
    }
}

// Sets buttons, labels and counter from the mode, the stock and the player's holdings. It also
// stores numBagsToOpenAll and buyAllAmount, which the "all" buttons use later, so a change in
// holdings or stock has to pass through here before those buttons are right.
void GrabBagModalScript::RefreshDisplay() {
    if (mGrabBag) {
        // The refresh comes before TheBag and Held are asked, since it can change which bag the
        // view holds.
        mGrabBag->Refresh();
    }
    const GrabBag* bag = TheBag();
    const GrabBagData* row = mGrabBag ? mGrabBag->data() : nullptr;
    const int held = Held();
    switch (mMode) {
    case Mode::Store: {
        if (!TimerObject || !TimerText) {
            return;
        }
        // A token bag is already paid for, so it offers Open in place of Buy and shows neither a
        // timer nor a balance.
        if (mGrabBag && mGrabBag->useToken()) {
            UIUtils::SetShown(TimerObject, false);
            Show(offerButtonArt, false);
            Show(offerAllButtonArt, false);
            Show(openButtonArt, true);
            Show(openAllButtonArt, false);
            if (!row) {
                UIUtils::SetShown(NumAvailableObject, false);
            } else if (NumAvailableObject) {
                UIUtils::SetShown(NumAvailableObject, true);
                // Capped by what one request may open. The count on the label is therefore the
                // number that Open All would open, not the full number of tokens.
                const int n = std::min(held, MAX_OPEN_ALL);
                std::string text = OrvLocalization::Get("!!NUM_AVAILABLE");
                Engine::ReplaceAll(text, "<val1>", std::to_string(n));
                UIUtils::SetText(NumAvailable, text);
                if (n > 1) {
                    Show(openAllButtonArt, true);
                    // With more tokens than one request may open, "all" would be untrue, so the
                    // button names the number: were the limit 10, then 14 tokens would read "x10".
                    Name(openAllButtonArt, held > MAX_OPEN_ALL ? OrvLocalization::Get("!!OPEN") + " x" + std::to_string(n)
                                                               : std::string("!!OPEN_ALL"));
                    numBagsToOpenAll = n;
                }
            }
            ShowMainCurrencyCounters({});
            break;
        }
        Show(offerButtonArt, true);
        Show(offerAllButtonArt, false);
        Show(openButtonArt, false);
        Show(openAllButtonArt, false);
        if (!bag || !row) {
            UIUtils::SetShown(TimerObject, false);
            UIUtils::SetShown(NumAvailableObject, false);
            break;
        }
        const bool timer = !row->IsPerpetual();
        UIUtils::SetShown(TimerObject, timer);
        // The display is refreshed many times during a visit; a countdown already running is left
        // alone, so there is one and not several.
        if (timer && !mTimerUpdateRout.IsRunning()) {
            mTimerUpdateRout = StartRoutine(CountdownRoutine(), "GrabBagCountdown");
        }
        // Stays 1 for a bag without a stock limit, which keeps the amount below from passing 1, so
        // Buy All is not offered there.
        int remaining = 1;
        if (NumAvailableObject) {
            UIUtils::SetShown(NumAvailableObject, row->StockLimit > 0);
            if (row->StockLimit > 0 && NumAvailable) {
                remaining = mGrabBag->availableCount();
                const std::string count = std::to_string(remaining) + "/" + std::to_string(row->StockLimit);
                std::string text = OrvLocalization::Get("!!NUM_AVAILABLE");
                Engine::ReplaceAll(text, "<val1>", count);
                UIUtils::SetText(NumAvailable, text);
                if (count == "9999/9999") {
                    UIUtils::SetShown(NumAvailableObject, false);
                }
            }
        }
        const std::string currency = row->Curency ? row->Curency->ID() : std::string();
        if (offerButtonArt) {
            offerButtonArt->UpdateButtonPriceIconByCurrencyData(row->Curency);
        }
        if (offerAllButtonArt) {
            offerAllButtonArt->UpdateButtonPriceIconByCurrencyData(row->Curency);
        }
        const bool main = IsMainCurrency(currency);
        if (offerButtonArt) {
            offerButtonArt->UpdateButtonPriceText(UIButtonArt::FormatPriceText(row->Cost, held, !main, "", "", false));
        }
        // A free bag would divide by zero, so it counts as 0 and gets no Buy All. With a balance
        // of 1050 and a cost of 200, 5 are affordable; with 3 left in stock the offer is 3, unless
        // MAX_BUY_ALL is lower.
        const int affordable = row->Cost == 0 ? 0 : held / row->Cost;
        const int n = std::min({MAX_BUY_ALL, remaining, affordable});
        if (n > 1 && offerAllButtonArt) {
            // The amount named on the button is stored here and read again when the player
            // confirms the prompt.
            buyAllAmount = n;
            Show(offerAllButtonArt, true);
            Name(offerAllButtonArt, Engine::Unicode::ToUpper(OrvLocalization::Get("!!BUY")) + " x" + std::to_string(n));
            offerAllButtonArt->UpdateButtonPriceText(UIButtonArt::FormatPriceText(n * row->Cost, held, true, "", "", false));
        }
        ShowMainCurrencyCounters(main ? currency : std::string());
        break;
    }
    // No button is offered in this mode; a reveal starts when the mission reward event arrives.
    case Mode::MissionReward:
        Show(offerButtonArt, false);
        Show(offerAllButtonArt, false);
        Show(openButtonArt, false);
        Show(openAllButtonArt, false);
        UIUtils::SetShown(NumAvailableObject, false);
        UIUtils::SetShown(TimerObject, false);
        break;
    case Mode::InfoView:
    // A contract's bag looks like the plain info view apart from its Open button.
    case Mode::CashContractBag:
        Show(offerButtonArt, false);
        Show(offerAllButtonArt, false);
        Show(openButtonArt, mMode == Mode::CashContractBag);
        Show(openAllButtonArt, false);
        UIUtils::SetShown(TimerObject, false);
        UIUtils::SetShown(NumAvailableObject, false);
        break;
    case Mode::RewardedVideoBag: {
        Show(offerButtonArt, false);
        Show(offerAllButtonArt, false);
        const int tokens = row ? held : 0;
        // A token in hand can be opened at once, whatever the wait. Without one, a running wait
        // hides the button behind the countdown, and otherwise the button offers the video.
        const bool cooling = tokens < 1 && AdvertWait() > 0;
        Show(openButtonArt, !cooling);
        if (!cooling) {
            Name(openButtonArt, tokens > 0 ? std::string("!!OPEN") : std::string("!!WATCH_VIDEO_AD"));
        }
        Show(openAllButtonArt, tokens > 1);
        if (tokens > 1) {
            Name(openAllButtonArt, "!!OPEN_ALL");
            numBagsToOpenAll = std::min(tokens, MAX_OPEN_ALL);
        }
        // Stopped first and started again below only while cooling, so a refresh leaves no second
        // countdown behind.
        StopRoutine(mTimerUpdateRout);
        // The countdown writes the bottom label, so it runs only while that label shows.
        if (lblCustomDescBottom) {
            UIUtils::SetShown(lblCustomDescBottom->gameObject(), cooling);
            UIUtils::SetText(lblCustomDescBottom, std::string());
            if (cooling) {
                mTimerUpdateRout = StartRoutine(CountdownRoutine(), "GrabBagCountdown");
            }
        }
        UIUtils::SetShown(TimerObject, false);
        UIUtils::SetShown(NumAvailableObject, tokens >= 1 && NumAvailable);
        if (tokens >= 1) {
            std::string text = OrvLocalization::Get("!!NUM_AVAILABLE");
            Engine::ReplaceAll(text, "<val1>", std::to_string(tokens));
            UIUtils::SetText(NumAvailable, text);
        }
        ShowMainCurrencyCounters({});
        break;
    }
    }
}

// Writes one of two countdowns once a second. In the video mode it fills the bottom label with the
// time to the next video; in other modes it fills the timer with the time left on the offer. Each
// loop reads its source anew every second, so a changed wait or bag shows on the next tick.
Engine::Routine GrabBagModalScript::CountdownRoutine() {
    while (mMode == Mode::RewardedVideoBag) {
        const long long wait = AdvertWait();
        // The wait is over, so the refresh brings the video button back. That refresh also stops
        // this routine and, with no wait left, starts no new one, so nothing may follow it here
        // but the return.
        if (wait < 1) {
            RefreshDisplay();
            co_return;
        }
        std::string text = OrvLocalization::Get("!!WATCH_VIDEO_COOLDOWN");
        // The wait is a 64-bit number and is cut to the largest int before the cast.
        Engine::ReplaceAll(text, "{0}", PlayerInfoScript::BuildSeasonDaysString(int(std::min<long long>(wait, 2147483647))));
        UIUtils::SetText(lblCustomDescBottom, text);
        co_await Engine::WaitForSeconds{1.0f};
    }
    while (true) {
        const GrabBag* available = mGrabBag ? mGrabBag->AvailableGrabBag() : nullptr;
        // A bag that has left the offer counts as ended too. The routine finishes here, and a
        // later refresh may start a new one.
        if (!available || available->TimeLeft() <= 0) {
            UIUtils::SetText(TimerText, OrvLocalization::Get("!!ENDED"));
            co_return;
        }
        UIUtils::SetText(TimerText, PlayerInfoScript::BuildSeasonDaysString(available->TimeLeft()));
        co_await Engine::WaitForSeconds{1.0f};
    }
}

// Shows or hides the warning over the buttons by the balances of this moment, so it is called
// again whenever they may have changed: on focus, after the offer list arrives and on return from
// the results.
void GrabBagModalScript::ShowCurrencyFullWarning(const OverflowMap& flows) {
    if (flows.empty()) {
        UIUtils::SetShown(warningRoot, false);
        UIUtils::SetShown(warningButtonBGRoot, false);
        return;
    }
    std::map<std::string, Storage> storage;
    if (const QFResourceData* resources = Resources()) {
        for (const auto& [currency, most] : flows) {
            storage[currency] = {resources->GetCurrencyAmount(currency), resources->GetCurrencyCapacity(currency)};
        }
    }
    std::string chosen;
    const std::string key = OverflowKey(flows, storage, Held(), chosen);
    const bool shown = !key.empty();
    UIUtils::SetShown(warningRoot, shown);
    UIUtils::SetShown(warningButtonBGRoot, shown);
    if (!shown) {
        return;
    }
    const std::string name = CurrencyName(chosen);
    std::string message = OrvLocalization::Get(key);
    Engine::ReplaceAll(message, "<val1>", name);
    // The results frame's text is prepared here but shown only when the server reports a full
    // storage with the reply, so it uses the "full" message whichever warning the basic frame has.
    std::string results = OrvLocalization::Get("!!GRABBAG_FULL_OVERFLOW");
    Engine::ReplaceAll(results, "<val1>", name);
    UIUtils::SetText(val_WarningMessage, message);
    UIUtils::SetText(val_ResultsWarningMessage, results);
    if (const CurrencyData* row = CurrencyDataManager::Instance().GetData(chosen, true);
        row && OrvCore::OrvResourceManager::HasInstance()) {
        for (const auto& icon : {img_WarningIcon, img_ResultsWarningIcon}) {
            if (icon) {
                OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(row->IconTexture(), icon.Get(),
                                                                                         {}, {}, false, true, {}, 0.15f);
            }
        }
    }
}

// --- buying and opening ---------------------------------------------------------------------------------

void GrabBagModalScript::OnClickBuy() {
    // A reveal is still running; a second purchase now would start another one over it.
    if (mIsOpening) {
        return;
    }
    // Marks the next reply as a purchase, so that OnRequestBagOpenComplete reports it. Opening a
    // bag already held clears the mark.
    fire_analytics = true;
    GetAndOpenFunction(true, 1);
}

void GrabBagModalScript::OnClickBuyAll() {
    if (mIsOpening || !OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    // The prompt may be answered after the popup is gone, so the answer goes through a reference
    // that is tested first.
    Engine::Ref<GrabBagModalScript> self(this);
    OrvCore::SimplePopupController::Instance()->ShowPrompt(
        OrvLocalization::Get("!!BUTTON_BUY_ALL"), OrvLocalization::Get("!!CONFIRM_BUY_ALL_GRABBAGS"),
        [self] {
            if (self) {
                self->DoConfirmBuyAll();
            }
        },
        nullptr);
}

void GrabBagModalScript::DoConfirmBuyAll() {
    fire_analytics = true;
    // Uses the amount RefreshDisplay stored last, already limited by stock, balance and
    // MAX_BUY_ALL. It is read when the player confirms, not when the prompt opens.
    GetAndOpenFunction(true, buyAllAmount);
}

// Takes one of three ways: a video when the video mode has no token, a claim on the running
// contract, or the common open request for a bag already held.
void GrabBagModalScript::OnClickOpen() {
    fire_analytics = false;
    if (mMode == Mode::RewardedVideoBag && mGrabBag && mGrabBag->data() && Held() < 1) {
        // No token yet: the video earns one, and its reward opens the bag.
        LootFeatureHooks::EnsureInstalled();
        if (LootFeatureHooks::showRewardedVideo) {
            LootFeatureHooks::showRewardedVideo(mAdsPlacementType);
        }
        return;
    }
    // With the contract gate off a contract's bag opens as any other.
    if (mMode == Mode::CashContractBag &&
        FeatureGateManager::IsFeatureActive(FeatureGate::gate_hc_contract)) {
        LootFeatureHooks::EnsureInstalled();
        if (LootFeatureHooks::contractTestReveal && LootFeatureHooks::contractTestReveal()) {
            // A local draw, counted on the running contract as a claimed drop; the server hears
            // nothing of it.
            TestReveal();
            if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
                if (auto& contract = PlayerInfoScript::Instance()->SaveData.PlayerData->CashContract) {
                    contract->OpenBag();
                }
            }
            return;
        }
        ClaimContractBag();
        return;
    }
    GetAndOpenFunction(false, 1);
}

void GrabBagModalScript::OnClickOpenAll() {
    fire_analytics = false;
    // The number was stored by RefreshDisplay and matches what the button's label promised then.
    GetAndOpenFunction(false, numBagsToOpenAll);
}

// The common way for buying and opening. It checks the bag, its time and the player's balance,
// then sends the request. Nothing is revealed here except for a test popup; the drawn items come
// back through the bus event and OnRequestBagOpenComplete.
void GrabBagModalScript::GetAndOpenFunction(bool isBuy, int amountToBuy) {
    if (mIsTest) {
        TestReveal();
        return;
    }
    const GrabBag* bag = TheBag();
    const GrabBagData* row = bag ? bag->Data : nullptr;
    if (!row || amountToBuy < 1) {
        return;
    }
    // An offer whose time has run out can no longer be bought, but a token the player holds still
    // opens its bag.
    if (!mGrabBag->hasAvailableTime() && !bag->useToken) {
        return;
    }
    const std::string currency = row->Curency ? row->Curency->ID() : std::string();
    const int held = Held();
    // A token bag costs one token each, so 3 bags need 3. A priced bag of 200 needs 600 for 3,
    // multiplied in 64 bits so that a large price cannot overflow.
    const long long cost = bag->useToken ? amountToBuy : static_cast<long long>(row->Cost) * amountToBuy;
    if (held < cost) {
        const int missing = static_cast<int>(std::min<long long>(cost - held, INT32_MAX));
        Engine::Journey::Log("grabbag short " + currency + " " + std::to_string(missing));
        // Too little currency leads to one of three answers: a plain message, an offer of cash
        // packs for exactly the missing amount, or the screen that helps to find the currency.
        // None of them sends the open request.
        if (mIsAltCurrency) {
            std::string title = OrvLocalization::Get("!!GACHA_NOT_ENOUGH_CURRENCY");
            Engine::ReplaceAll(title, "<currency>", CurrencyName(currency));
            if (OrvCore::SimplePopupController::HasInstance()) {
                OrvCore::SimplePopupController::Instance()->ShowMessage(title, "");
            }
        } else if (currency == "HardCurrency") {
            Engine::Ref<GrabBagModalScript> self(this);
            LootFeatureHooks::EnsureInstalled();
            if (LootFeatureHooks::showCashPackOffer) {
                LootFeatureHooks::showCashPackOffer(
                    missing, OrvLocalization::Get("!!CURRENCY_CASH_ACCESS_LOOT"),
                    [self, isBuy, amountToBuy] {
                        if (self) {
                            // After the cash pack the same call runs again from the top, so the
                            // balance and the offer's time are checked anew.
                            self->GetAndOpenFunction(isBuy, amountToBuy);
                        }
                    },
                    "store");
            }
        } else {
            PreventTweens = true;
            LootFeatureHooks::EnsureInstalled();
            if (LootFeatureHooks::upsellAndFind) {
                LootFeatureHooks::upsellAndFind(currency, static_cast<int>(cost));
            }
        }
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        return;
    }
    if (OrvCore::ToastController::HasInstance()) {
        // Toasts are held back from the request on, so that none covers the reveal. The flag set
        // below remembers that this popup did it, and PopRoutine lifts the block.
        OrvCore::ToastController::Instance()->block = true;
    }
    mIsToastLocked = true;
    Engine::Journey::Log("grabbag open " + row->ID() + " amount " + std::to_string(amountToBuy) + " buy " +
                         (isBuy ? "1" : "0"));
    const bool checkPurchaseable = mMode != Mode::CashContractBag && mMode != Mode::RewardedVideoBag;
    GrabBagManager::Instance().RequestGrabBagBuyOpen(row->ID(), amountToBuy, isBuy, nullptr, checkPurchaseable);
}

// Handles the bus reply for opened bags. It prepares the rewards, reports a purchase, starts the
// reveal and then sets the warning for a full storage.
void GrabBagModalScript::OnRequestBagOpenComplete(const std::vector<std::shared_ptr<GrabBagOpenData>>& bagItems,
                                                  const std::vector<std::string>& storageLimitIds,
                                                  const std::shared_ptr<QFAnalyticsTransaction>& transaction) {
    std::vector<std::shared_ptr<RewardEntry>> rewards = RewardsOf(bagItems);
    // A bought bag is reported once, by its first item.
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
        fire_analytics && analytics && !bagItems.empty() && bagItems.front()) {
        analytics->TrackGrabBagOpenItem(bagItems.front()->bagID, transaction);
    }
    // Cleared after the first reply, so a later open in the same visit is not reported as a
    // purchase.
    fire_analytics = false;
    // The reveal waits 1.5 seconds before it touches the results, so the warning and the button
    // name set below are in place by the time it uses them.
    StartRoutine(DoReveal(std::move(rewards)), "GrabBagReveal");
    const bool warn = !storageLimitIds.empty();
    // The warning sits inside the results, which are still hidden, so it appears together with
    // them.
    UIUtils::SetShown(resultsWarningRoot, warn);
    UIUtils::SetShown(resultsWarningButtonBGRoot, warn);
    mResultsButtonName = warn ? "!!BUTTON_BACK" : "!!BUTTON_OK";
    RefreshDisplay();
}

// Does the same for a mission reward, but every reply with a first item is reported, whatever
// fire_analytics holds, since no buy button precedes it.
void GrabBagModalScript::OnRequestMissionRewardBagOpenComplete(
    const std::vector<std::shared_ptr<GrabBagOpenData>>& bagItems,
    const std::shared_ptr<QFAnalyticsTransaction>& transaction) {
    std::vector<std::shared_ptr<RewardEntry>> rewards = RewardsOf(bagItems);
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
        analytics && !bagItems.empty() && bagItems.front()) {
        analytics->TrackGrabBagOpenItem(bagItems.front()->bagID, transaction);
    }
    StartRoutine(DoReveal(std::move(rewards)), "GrabBagReveal");
}

// Plays an opening without the server: it draws one item from each group of the pools on show,
// reveals them and lowers the local stock by one. It does nothing without a bag or when neither
// the offered nor the unclaimed bag has stock.
void GrabBagModalScript::TestReveal() {
    const GrabBag* available = mGrabBag ? mGrabBag->AvailableGrabBag() : nullptr;
    const GrabBag* unclaimed = mGrabBag ? mGrabBag->UnclaimedGrabBag() : nullptr;
    if (!mGrabBag || !mGrabBag->data()) {
        return;
    }
    const bool unclaimedEmpty = !unclaimed || unclaimed->StockRemaining == 0;
    const bool availableEmpty = !available || !available->HasAvailableStock();
    if (unclaimedEmpty && availableEmpty) {
        return;
    }
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    mResultsButtonName = "!!BUTTON_OK";
    for (const GrabBagInfo::PoolGroup& group : mGrabBagPools) {
        // An empty group has nothing to draw from, and the random index below needs at least one
        // item.
        if (group.items.empty()) {
            continue;
        }
        // The draw looks at no weights, so it does not show the real odds.
        const auto& item = group.items[std::size_t(Engine::Random::Range(0, int(group.items.size())))];
        auto reward = std::make_shared<RewardEntry>();
        try {
            reward->Fill(item.ItemID(), item.val, -1, PosterUsageType::New, 0, {}, {}, -1, true);
        } catch (const std::exception&) {
        }
        if (reward->ItemRewarded) {
            rewards.push_back(std::move(reward));
        }
    }
    StartRoutine(DoReveal(std::move(rewards)), "GrabBagReveal");
    // The stock is read from the offered bag before the refresh below, which may replace that bag.
    // Without an offered bag -1 is passed.
    GrabBagManager::Instance().UpdateGrabBag(mGrabBag->data()->ID(), available ? available->StockRemaining - 1 : -1);
    mGrabBag->Refresh();
    RefreshDisplay();
}

// Plays the reveal in steps: the frame fades, the bag drops at 0.5 seconds, opens at 1.0, and the
// results are built at 1.5. The rewards are taken by value because the routine is suspended
// between steps and outlives the caller's list.
Engine::Routine GrabBagModalScript::DoReveal(std::vector<std::shared_ptr<RewardEntry>> rewards) {
    // Buying is refused from here until the routine's last line clears the flag.
    mIsOpening = true;
    if (popupFrame && popupFrame->hidePopupTween) {
        popupFrame->hidePopupTween->Play();
    } else {
        UIUtils::SetShown(mainRoot, false); // no frame to fade: the basic content goes at once
    }
    co_await Engine::WaitForSeconds{kRevealStep};
    if (BagDropTween) {
        BagDropTween->Play();
    }
    co_await Engine::WaitForSeconds{kRevealStep};
    if (BagOpenTween) {
        BagOpenTween->Play();
    }
    UIUtils::SetShown(BagImageOpen, true);
    co_await Engine::WaitForSeconds{kRevealStep};
    // The shared results text counts the pulls; a bag's count is its items.
    std::string title = OrvLocalization::Get("!!GACHA_RESULTS_FROM_PULLS");
    if (const auto at = title.find("<val1>"); at != std::string::npos) {
        // The placeholder is six characters long. The count is taken before equal items are
        // merged, so two draws of one item count as 2 although they share a tile.
        title.replace(at, 6, std::to_string(rewards.size()));
    }
    // Each reveal has a frame of its own around the results; the one before gives its content up.
    Engine::Ref<PopupFrameController> previous = resultsPopupFrame;
    resultsPopupFrame.Reset(
        PopupFrameController::CreatePopupFrame(resultsFrameRoot.Get(), resultsRoot.Get(), "", false, false,
                                               true, "frontEnd_popupFrame", nullptr, 400, true));
    // Destroyed only now that the new frame has taken over the results; done earlier, the results
    // would go with the old frame.
    if (previous && previous != resultsPopupFrame) {
        Engine::Object::Destroy(previous->gameObject());
    }
    if (PopupFrameController* frame = resultsPopupFrame.Get()) {
        frame->ChangeTitleText(title, true);
        UIUtils::SetShown(frame->framePanel, true);
        Engine::Ref<GrabBagModalScript> self(this);
        // Closing the frame does the same as its continue button, so both ways refresh the stock
        // and decide whether the popup stays.
        frame->onClickClose = [self] {
            if (self) {
                self->OnClickResultsBack();
            }
        };
        frame->gameObject()->SetActive(true);
        UIUtils::SetShown(resultsTitle, false); // the frame carries the title
    } else {
        UIUtils::SetText(resultsTitle, Engine::Unicode::ToUpper(title));
    }
    // The results area is used again for each reveal, so the tiles of the one before are cleared
    // first.
    UIUtils::DestroyChildren(RewardTileRoot);
    UIUtils::SetShown(resultsRoot, true);
    // Named once shown: the button's label reads its own key when it first wakes.
    co_await Engine::NextFrame{};
    Name(resultsContinueButton, mResultsButtonName);
    const auto merged = MergeRewards(rewards);
    for (const auto& reward : merged) {
        Engine::Journey::Log("grabbag item " + reward->GetItemID() + " " + std::to_string(reward->Amount));
        if (ItemTileScript* tile = RewardTileRoot ? ItemTileScript::CreateItemTile(RewardTileRoot.Get()) : nullptr) {
            tile->Populate(reward, ItemNumberOrientation::RewardFrame, reward->Amount);
        }
    }
    Engine::Journey::Log("grabbag results " + std::to_string(merged.size()));
    if (resultsPopupFrame && resultsPopupFrame->showPopupTween) {
        resultsPopupFrame->showPopupTween->Play();
    }
    co_await Engine::NextFrame{};
    OrvCore::OrvSoundPlayer::PlayOneShot(BagOpenSound);
    // Cleared last, after the results stand, so a new purchase cannot cut into the reveal.
    mIsOpening = false;
}

void GrabBagModalScript::ClaimContractBag() {
    // Every open asks, also during a reveal: the server grants each drop once and refuses a claim
    // not yet due, and a refusal brings no bag-open message, so nothing more is revealed. The
    // claim's reply carries the drop's bag, which this popup reveals as it reveals any open.
    Engine::Ref<GrabBagModalScript> self(this);
    LootFeatureHooks::EnsureInstalled();
    if (LootFeatureHooks::claimContractDrop) {
        LootFeatureHooks::claimContractDrop([self](bool succeeded) {
            if (self) {
                self->CashContractBagOpenCallback(succeeded);
            }
        });
    }
}

void GrabBagModalScript::CashContractBagOpenCallback(bool success) {
    if (!success) {
        // A refused claim leaves the popup as it is, with toasts still allowed.
        return;
    }
    // Remembered for PopRoutine, which then shows the running contract once the popup closes.
    mContractRevealed = true;
    // No toast may cover the drop's reveal; the pop lets them through again.
    if (OrvCore::ToastController::HasInstance()) {
        OrvCore::ToastController::Instance()->block = true;
    }
    mIsToastLocked = true;
}

// Leaves the results. The popup closes when nothing more can be opened from it; otherwise the bag
// is reset and the basic frame comes back for another round.
void GrabBagModalScript::OnClickResultsBack() {
    if (!mGrabBag) {
        Back();
        return;
    }
    mGrabBag->Refresh();
    LootFeatureHooks::EnsureInstalled();
    // The store's tiles show the same stock, so they are brought up to date before the popup
    // closes or goes on.
    if (LootFeatureHooks::refreshStoreGrabBagTiles) {
        LootFeatureHooks::refreshStoreGrabBagTiles();
    }
    const GrabBag* available = mGrabBag->AvailableGrabBag();
    if (!available) {
        Back();
        return;
    }
    // Another round needs a bag with a limited stock and at least one left; a token bag also needs
    // a token in hand.
    const bool out = !available->Data || available->Data->HasUnlimitedStock() || available->StockRemaining < 1;
    if (out || (available->useToken && Held() < 1)) {
        Back();
        return;
    }
    if (BagResetTween) {
        BagResetTween->Play();
    }
    Engine::Ref<GrabBagModalScript> self(this);
    // The basic frame returns only after the results frame has faded. The reference covers a popup
    // destroyed during the fade.
    UITweenController::PlayThen(resultsPopupFrame ? resultsPopupFrame->hidePopupTween.Get() : nullptr, this,
                                [self] {
                                    if (self) {
                                        self->ReShowBasicFrame();
                                    }
                                });
}

// Undoes what DoReveal changed: it hides the open bag and the results and brings back the main
// content and its frame.
void GrabBagModalScript::ReShowBasicFrame() {
    // The faded results frame goes too, so that its backdrop takes no tap meant for the bag.
    if (resultsPopupFrame) {
        resultsPopupFrame->gameObject()->SetActive(false);
    }
    UIUtils::SetShown(BagImageOpen, false);
    UIUtils::SetShown(resultsRoot, false);
    UIUtils::SetShown(mainRoot, true);
    if (popupFrame && popupFrame->showPopupTween) {
        popupFrame->showPopupTween->Play();
    }
    Engine::Journey::Log("grabbag basic frame");
    // The opened items may have filled a storage, so the warning is worked out again from the
    // amounts gathered at the push and the present balances.
    ShowCurrencyFullWarning(overFlows);
}

// Makes the popup tappable again and asks for the current offers. The warning is shown at once
// from the balances known now and once more when the answer arrives.
void GrabBagModalScript::OnFocus() {
    PopupContentScreen::OnFocus();
    SetRaycasterEnabled(true);
    Engine::Ref<GrabBagModalScript> self(this);
    GrabBagManager::Instance().RequestPurchasableBags(
        GrabBagManager::RequestBagsFilter(GrabBagManager::Currency | GrabBagManager::Token),
        [self](bool) {
            if (self) {
                self->ShowCurrencyFullWarning(self->overFlows);
            }
        },
        false);
    ShowCurrencyFullWarning(overFlows);
}

void GrabBagModalScript::OnLostFocus() {
    PopupContentScreen::OnLostFocus();
    // A popup without focus must take no taps; OnFocus turns the raycaster on again.
    SetRaycasterEnabled(false);
}

void GrabBagModalScript::SetRaycasterEnabled(bool enabled) {
    if (auto* raycaster = GetComponent<Engine::GraphicRaycaster>()) {
        raycaster->SetEnabled(enabled);
    }
}

// Runs on pop and again on destruction. The flags make the second call do nothing, and they are
// cleared even when the bus is already gone, since no subscription is left to remove then.
void GrabBagModalScript::Unsubscribe() {
    if (mSubscribed && OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->onProcessGrabBagOpen.Unsubscribe(mOpenSubscription);
    }
    mSubscribed = false;
    if (mAdvertSubscribed) {
        LootFeatureHooks::EnsureInstalled();
        if (LootFeatureHooks::unsubscribeAdvertRewards) {
            LootFeatureHooks::unsubscribeAdvertRewards(mAdvertSubscription);
        }
    }
    mAdvertSubscribed = false;
    if (mMissionSubscribed && OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->onProcessMissionRewardGrabBagOpen.Unsubscribe(mMissionSubscription);
    }
    mMissionSubscribed = false;
}

// The token earned by the video should be held by now, and it pays for one bag at once. If it is
// not, the refresh puts the display back to the video button or the wait.
void GrabBagModalScript::OnAdvertVideoRewardsEarned() {
    if (Held() >= 1) {
        GetAndOpenFunction(false, 1);
        return;
    }
    Engine::Debug::LogError("Video did not reward expected grab bag token!", this);
    RefreshDisplay();
}

// Builds a one-piece bag for the currency's row and queues the popup in the video mode. True means
// that the popup is queued, not that it is already open; false means there is no such row or no
// UI.
bool GrabBagModalScript::OpenAdvertBag(const std::string& currencyId, QFAdsPlacementType placement) {
    GrabBagData* row = GrabBagDataManager::Instance().GetGrabBagDataByCurrency(currencyId);
    if (!row || !UIManager::HasInstance()) {
        return false;
    }
    auto one = std::make_shared<GrabBag>();
    one->Populate(row->ID(), row, 1);
    // Opened with the token the video earns.
    one->useToken = true;
    // Held as the view's own bag: the view's refresh from the offer list (where a token bag shows
    // only while tokens are held) must not take it away.
    auto bag = std::make_shared<GrabBagInfo>();
    bag->SetUnclaimedGrabBag(std::move(one));
    auto info = std::make_shared<ScreenInfo>();
    // PushRoutine reads these values by the same keys and exact types; a value stored under
    // another type would be logged and read as none.
    info->Add(infoGrabBag, bag);
    info->Add(infoGrabBagMode, Mode::RewardedVideoBag);
    info->Add(infoAdPlacementType, placement);
    UIManager::Instance()->QueuePush(kShortName, info);
    return true;
}

// Queues the popup for one piece of the given bag. No mode is passed, so it opens as a store view,
// and the bag is set as the one on offer so that it can be bought there.
bool GrabBagModalScript::ShowUpsellBag(const std::string& bagId) {
    GrabBagData* row = GrabBagDataManager::HasInstance() ? GrabBagDataManager::Instance().GetData(bagId, true) : nullptr;
    if (!row || !UIManager::HasInstance()) {
        return false;
    }
    auto one = std::make_shared<GrabBag>();
    one->Populate(row->ID(), row, 1);
    auto bag = std::make_shared<GrabBagInfo>();
    bag->SetAvailableGrabBag(std::move(one));
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infoGrabBag, bag);
    UIManager::Instance()->QueuePush(kShortName, info);
    return true;
}

Engine::Routine GrabBagModalScript::PopRoutine() {
    Unsubscribe();
    // The exchange clears the flag as it reads it, so the contract is shown once for a revealed
    // drop and not again on a later pop.
    if (mMode == Mode::CashContractBag && std::exchange(mContractRevealed, false)) {
        LootFeatureHooks::EnsureInstalled();
        if (LootFeatureHooks::showActiveContract) {
            LootFeatureHooks::showActiveContract();
        }
    }
    // The block is lifted only if this popup set it, so one set elsewhere stays.
    if (mIsToastLocked && OrvCore::ToastController::HasInstance()) {
        OrvCore::ToastController::Instance()->block = false;
    }
    mIsToastLocked = false;
    co_await PopupContentScreen::PopRoutine();
}

void GrabBagModalScript::OnDestroy() {
    // Covers a popup destroyed without being popped, whose handlers would otherwise stay on the
    // bus.
    Unsubscribe();
    PopupContentScreen::OnDestroy();
}
