// A way to one feature, optionally to one item of it: it can tell whether its target is reachable
// now and it can go there, reporting the outcome to an optional callback. Links of the form
// "<scheme>://dat.action.<target>/<path>" make one through CreateFromUri.
//
// A redirect whose screen this client does not have reports false and names the reason; so does
// one whose target is missing or locked. Nothing is thrown to the caller.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class FightCard;
class GachaDetailInfo;
struct GachaEventStatus;
class GrabBagInfo;
class LeagueData;
class OffersData;
class QuestData;
class RBEEventData;

class Redirect : public std::enable_shared_from_this<Redirect> {
public:
    using Callback = std::function<void(bool)>;

    virtual ~Redirect() = default;

    // Opens the target and reports success or failure; the report may come on a later frame. The
    // kind's feature registers how (RedirectRegistry).
    virtual void Go(Callback callback);
    // Whether the target can be reached now; true unless a kind says otherwise.
    virtual void IsAvailableForRBE(Callback callback);

    // The link's target name ("quests", "rbe", ...) for the log; the kind's own for a redirect
    // made in code.
    const std::string& Target() const { return target_; }
    // Why the last Go reported false; empty after a success.
    const std::string& RefusalReason() const { return refusal_; }

    // A redirect for a link, or null when the host is not dat.action.<known target> or the target
    // is missing.
    static std::shared_ptr<Redirect> CreateFromUri(std::string_view uri);
    // The link's target in lower case; empty when the host is not dat.action.<target>.
    static std::string TargetOf(std::string_view uri);
    // Reads a league, a quest and a 0-based difficulty (links count from 1) from a link's path.
    static void ParseLeagueQuestDifficulty(std::string_view localPath, LeagueData*& league, QuestData*& quest,
                                           int& difficulty);
    // Reads a roster requirement ("required=") and a character or group id from a link's path.
    static void ParseRequirementWrestlerId(std::string_view localPath, std::string& requirement,
                                           std::string& wrestlerOrGroupId);
    // The input without any occurrence of key, each "%20" a blank.
    static std::string StripKey(std::string_view input, std::string_view key);

    // For the kinds' registered steps: the report, a success, a refusal with its reason (logged),
    // and a screen queued by its short name with no parameters.
    static void Invoke(const Callback& callback, bool isSuccess);
    void Succeed(const Callback& callback);
    void Refuse(const Callback& callback, std::string reason);
    static void Queue(const char* shortName);

protected:
    explicit Redirect(std::string target) : target_(std::move(target)) {}

private:
    std::string target_;
    std::string refusal_;
};

class RedirectToAlliance : public Redirect {
public:
    RedirectToAlliance() : Redirect("alliance") {}
};

class RedirectToBattleHub : public Redirect {
public:
    RedirectToBattleHub() : Redirect("book") {}
};

class RedirectToCharacterHub : public Redirect {
public:
    // Keeps the group id, or the group of that character id; empty when neither table has it.
    explicit RedirectToCharacterHub(const std::string& wrestlerOrGroupId);
    std::string groupId;
};

class RedirectToDailyReward : public Redirect {
public:
    RedirectToDailyReward() : Redirect("dailyreward") {}
};

class RedirectToFactionFeud : public Redirect {
public:
    RedirectToFactionFeud() : Redirect("factionwar") {}
    // Go asks for the feud's state; the feud hub opens when it arrives. The availability check
    // asks for it too and reports, once the reply is in, whether a feud is on (searching, active or
    // brawling).
};

class RedirectToFightCard : public Redirect {
public:
    RedirectToFightCard(bool isDaily, LeagueData* league);
    explicit RedirectToFightCard(std::shared_ptr<FightCard> fightCard);
    // The override, else the current card of the wanted league; none without the feature.
    std::shared_ptr<FightCard> FindCard() const;
    LeagueData* league = nullptr;
    bool isDaily = false;
    std::shared_ptr<FightCard> fightCardOverride;
};

class RedirectToGacha : public Redirect {
public:
    // Without an event status the gacha's current listing is looked up when needed.
    explicit RedirectToGacha(std::string gachaId,
                             std::shared_ptr<const GachaEventStatus> eventStatus = nullptr)
        : Redirect("gacha"), gachaId(std::move(gachaId)), eventStatusOverride(std::move(eventStatus)) {}
    std::string gachaId;
    // The gacha's details once found; they belong to the gacha manager.
    GachaDetailInfo* gachaInfo = nullptr;
    std::shared_ptr<const GachaEventStatus> eventStatusOverride;
};

class RedirectToGrabBag : public Redirect {
public:
    RedirectToGrabBag(std::string grabBagId, bool refreshGrabBags)
        : Redirect("grabbag"), grabBagId(std::move(grabBagId)), refreshGrabBags(refreshGrabBags) {}
    // A bag already at hand opens as it is.
    explicit RedirectToGrabBag(std::shared_ptr<GrabBagInfo> grabBagInfo)
        : Redirect("grabbag"), grabBagInfo(std::move(grabBagInfo)) {}
    std::string grabBagId;
    bool refreshGrabBags = false;
    std::shared_ptr<GrabBagInfo> grabBagInfo;
};

class RedirectToMissions : public Redirect {
public:
    // MissionMainController's tabs: Missions 0, Achievements 1, RBEs 2, None 3.
    enum class Tab { Missions = 0, Achievements = 1, RBEs = 2, None = 3 };
    // The tab of that name, case ignored; None for any other text.
    explicit RedirectToMissions(std::string_view localPath);
    Tab tab = Tab::None;
};

class RedirectToModeSelect : public Redirect {
public:
    enum class Mode { PVE = 0, LTE = 1 };
    RedirectToModeSelect(std::string target, Mode mode) : Redirect(std::move(target)), mode(mode) {}
    // PVE for a league of the main quest line, LTE for any other; no mode without a league.
    explicit RedirectToModeSelect(LeagueData* league);
    std::optional<Mode> mode;
    LeagueData* league = nullptr;
};

class RedirectToOffer : public Redirect {
public:
    // The offers table's row of that id; none when the table lacks it.
    explicit RedirectToOffer(std::string offerId);
    explicit RedirectToOffer(const OffersData* offer);
    std::string offerId;
    const OffersData* offer = nullptr;
};

class RedirectToPVP : public Redirect {
public:
    RedirectToPVP() : Redirect("rivalries") {}
};

class RedirectToQuest : public Redirect {
public:
    // A null league is the quest's own.
    RedirectToQuest(QuestData* quest, int difficulty, LeagueData* league);
    QuestData* quest = nullptr;
    LeagueData* league = nullptr;
    int difficulty = 0;
};

class RedirectToRBE : public Redirect {
public:
    explicit RedirectToRBE(std::shared_ptr<RBEEventData> rbeEvent) : Redirect("rbe"), rbeEvent(std::move(rbeEvent)) {}
    std::shared_ptr<RBEEventData> rbeEvent;
};

class RedirectToRoster : public Redirect {
public:
    explicit RedirectToRoster(std::string requirement) : Redirect("roster"), requirement(std::move(requirement)) {}
    std::string requirement;
};

class RedirectToRosterWeapons : public Redirect {
public:
    RedirectToRosterWeapons() : Redirect("rosterweapons") {}
};

class RedirectToStore : public Redirect {
public:
    // StoreMain's tabs: None 0, Offers 1, Gold 2, Cash 3.
    static constexpr int kOffersTab = 1;
    explicit RedirectToStore(int tabType) : Redirect("store"), tabType(tabType) {}
    int tabType = 1;
};
