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
class LeagueData;
class QuestData;
class RBEEventData;

class Redirect : public std::enable_shared_from_this<Redirect> {
public:
    using Callback = std::function<void(bool)>;

    virtual ~Redirect() = default;

    // Opens the target and reports success or failure; the report may come on a later frame.
    virtual void Go(Callback callback) = 0;
    // Whether the target can be reached now; true unless a kind says otherwise.
    virtual void IsAvailableForRBE(Callback callback) { Invoke(callback, true); }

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

protected:
    explicit Redirect(std::string target) : target_(std::move(target)) {}

    static void Invoke(const Callback& callback, bool isSuccess);
    void Succeed(const Callback& callback);
    void Refuse(const Callback& callback, std::string reason);
    // Queues a screen by its short name with no parameters.
    static void Queue(const char* shortName);

private:
    std::string target_;
    std::string refusal_;
};

class RedirectToAlliance : public Redirect {
public:
    RedirectToAlliance() : Redirect("alliance") {}
    void Go(Callback callback) override;
    void IsAvailableForRBE(Callback callback) override;
};

class RedirectToBattleHub : public Redirect {
public:
    RedirectToBattleHub() : Redirect("book") {}
    void Go(Callback callback) override;
};

class RedirectToCharacterHub : public Redirect {
public:
    // Keeps the group id, or the group of that character id; empty when neither table has it.
    explicit RedirectToCharacterHub(const std::string& wrestlerOrGroupId);
    void Go(Callback callback) override;
    std::string groupId;
};

class RedirectToDailyReward : public Redirect {
public:
    RedirectToDailyReward() : Redirect("dailyreward") {}
    void Go(Callback callback) override;
};

class RedirectToFactionFeud : public Redirect {
public:
    RedirectToFactionFeud() : Redirect("factionwar") {}
    // Asks for the feud's state; the feud hub opens when it arrives.
    void Go(Callback callback) override;
    // Asks for the feud's state and reports, once the reply is in, whether a feud is on (searching,
    // active or brawling).
    void IsAvailableForRBE(Callback callback) override;
};

class RedirectToFightCard : public Redirect {
public:
    RedirectToFightCard(bool isDaily, LeagueData* league);
    explicit RedirectToFightCard(std::shared_ptr<FightCard> fightCard);
    void Go(Callback callback) override;
    void IsAvailableForRBE(Callback callback) override;
    // The override, else the current card of the wanted league; none without the feature.
    std::shared_ptr<FightCard> FindCard() const;
    LeagueData* league = nullptr;
    bool isDaily = false;
    std::shared_ptr<FightCard> fightCardOverride;
};

class RedirectToGacha : public Redirect {
public:
    explicit RedirectToGacha(std::string gachaId) : Redirect("gacha"), gachaId(std::move(gachaId)) {}
    void Go(Callback callback) override;
    void IsAvailableForRBE(Callback callback) override;
    std::string gachaId;

private:
    bool HasEventStatus() const;
    bool Open();
};

class RedirectToGrabBag : public Redirect {
public:
    RedirectToGrabBag(std::string grabBagId, bool refreshGrabBags)
        : Redirect("grabbag"), grabBagId(std::move(grabBagId)), refreshGrabBags(refreshGrabBags) {}
    void Go(Callback callback) override;
    std::string grabBagId;
    bool refreshGrabBags = false;

private:
    bool FindAndOpen();
};

class RedirectToMissions : public Redirect {
public:
    // MissionMainController's tabs: Missions 0, Achievements 1, RBEs 2, None 3.
    enum class Tab { Missions = 0, Achievements = 1, RBEs = 2, None = 3 };
    // The tab of that name, case ignored; None for any other text.
    explicit RedirectToMissions(std::string_view localPath);
    void Go(Callback callback) override;
    Tab tab = Tab::None;
};

class RedirectToModeSelect : public Redirect {
public:
    enum class Mode { PVE = 0, LTE = 1 };
    RedirectToModeSelect(std::string target, Mode mode) : Redirect(std::move(target)), mode(mode) {}
    // PVE for a league of the main quest line, LTE for any other; no mode without a league.
    explicit RedirectToModeSelect(LeagueData* league);
    void Go(Callback callback) override;
    void IsAvailableForRBE(Callback callback) override;
    std::optional<Mode> mode;
    LeagueData* league = nullptr;
};

class RedirectToOffer : public Redirect {
public:
    explicit RedirectToOffer(std::string offerId) : Redirect("offer"), offerId(std::move(offerId)) {}
    void Go(Callback callback) override;
    std::string offerId;
};

class RedirectToPVP : public Redirect {
public:
    RedirectToPVP() : Redirect("rivalries") {}
    void Go(Callback callback) override;
};

class RedirectToQuest : public Redirect {
public:
    // A null league is the quest's own.
    RedirectToQuest(QuestData* quest, int difficulty, LeagueData* league);
    void Go(Callback callback) override;
    void IsAvailableForRBE(Callback callback) override;
    QuestData* quest = nullptr;
    LeagueData* league = nullptr;
    int difficulty = 0;
};

class RedirectToRBE : public Redirect {
public:
    explicit RedirectToRBE(std::shared_ptr<RBEEventData> rbeEvent) : Redirect("rbe"), rbeEvent(std::move(rbeEvent)) {}
    void Go(Callback callback) override;
    std::shared_ptr<RBEEventData> rbeEvent;
};

class RedirectToRoster : public Redirect {
public:
    explicit RedirectToRoster(std::string requirement) : Redirect("roster"), requirement(std::move(requirement)) {}
    void Go(Callback callback) override;
    std::string requirement;
};

class RedirectToRosterWeapons : public Redirect {
public:
    RedirectToRosterWeapons() : Redirect("rosterweapons") {}
    void Go(Callback callback) override;
};

class RedirectToStore : public Redirect {
public:
    // StoreMain's tabs: None 0, Offers 1, Gold 2, Cash 3.
    explicit RedirectToStore(int tabType) : Redirect("store"), tabType(tabType) {}
    void Go(Callback callback) override;
    int tabType = 1;
};
