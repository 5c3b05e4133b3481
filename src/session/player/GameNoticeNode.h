// A notice waiting in the player's saved state to be presented (a promotion to activate, a daily
// reward, a rank-up reward; the activate/promote kind is the roster's). Notices are kept in the "PlayerData" section as objects of "ID",
// "Type" (the kind's name) and the kind's own members.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/util/Json.h"

// The base holds only what every kind shares: the wait before showing (WaitSec) is on the kinds
// that have one, GiveReward is each kind's own, and there is no separate serializable interface:
// SaveToDict writes the kept mDataDict back.
class GameNoticeNode {
public:
    virtual ~GameNoticeNode() = default;

    std::string ID;
    // The notice is on screen.
    bool mActive = false;

    // Shows the notice and marks it active; a kind whose screen does not exist yet shows nothing
    // and stays inactive, so whoever waits on it goes on.
    virtual void PopulateAndStart() {}
    virtual bool IsActive() const { return mActive; }

    // The name of the concrete kind, as written under "Type".
    virtual std::string MyType() const = 0;
    // Reads the kind's own members. The kinds keep the members they were read with, so a notice
    // written back loses none of them.
    virtual void Deserialize(const Engine::Json::Object& data);
    // Writes "ID", "Type", then the kind's own members.
    virtual void SaveToDict(Engine::Json::Object& table) const;

    // A new notice of the named kind, or nullptr when no kind has that name.
    static std::unique_ptr<GameNoticeNode> Create(std::string_view typeName);
    // A kind that a feature above the session owns (the activate/promote notice) joins the kinds
    // Create knows; the composition root registers it.
    using Factory = std::unique_ptr<GameNoticeNode> (*)();
    static void RegisterKind(std::string typeName, Factory factory);

protected:
    // The kind's own members, in their order.
    Engine::Json::Object mDataDict;
};

class DailyRewardNoticeNode : public GameNoticeNode {
public:
    static constexpr const char* kDayKey = "DailyReward_DayCount";

    std::string MyType() const override { return "DailyRewardNoticeNode"; }

    // Saves the notice of a reward day (keyed by the day, "DailyReward_DayCount" = the day); what
    // the day grants is the server's, so the reward and its amount are not kept. Each reward of a
    // day makes its own notice.
    static void CreateDailyRewardNotice(int day, const std::string& reward, int amount);

    // The notice's day; 0 when its data lacks it.
    int DayCount() const;
    // Opens the day's calendar (a new day's video becomes available). A day the calendar has no
    // row for leaves the notice inactive and saved. While a loading screen or a jump covers the
    // home (or no screens exist yet) the notice stays active and saved, waiting to be started again.
    void PopulateAndStart() override;
    // Started, but its calendar could not open yet.
    bool WaitingToOpen() const { return waitingToOpen_; }
    // Whether the calendar has a row for the notice's day; true when no calendar has said.
    bool HasCalendarDay() const;
    // The calendar has shown the day: it becomes the last day shown, and the notice is removed
    // and ends.
    void GiveReward();

    enum class CalendarOpening { Opened, NoDay, NotNow };
    // Filled by the calendar: opens its popup for the notice, or says why not.
    static inline std::function<CalendarOpening(DailyRewardNoticeNode&)> ShowCalendar;
    // Filled by the calendar: whether its table has the day.
    static inline std::function<bool(int day)> calendarHasDay;

private:
    bool waitingToOpen_ = false;
};

class RankupRewardNoticeNode : public GameNoticeNode {
public:
    static constexpr const char* kLevelKey = "RankupReward_Level";

    std::string MyType() const override { return "RankupRewardNoticeNode"; }

    // Saves the notice of a rank reached (keyed by the rank, "RankupReward_Level" = the rank).
    static void CreateRankupRewardNotice(int rank, float waitSec = 0.0f);

    // Seconds to wait before the notice shows, as given when it was made.
    float WaitSec = 0.0f;
    // The rank it presents, read as an integer; 0 when the saved notice has none. The notice
    // keeps its other members as read, so a write-back loses nothing.
    int Level() const;

    // Marks the notice active and hands it to the presenter (the rank-up popup), which clears the
    // mark when it shows nothing; without a presenter the notice stays inactive.
    void PopulateAndStart() override;
    // Leaves the player's saved notices and stops being active. Presenting a rank grants nothing.
    void GiveReward();

    // Filled by the composition root with the popup's Show.
    static inline std::function<void(RankupRewardNoticeNode&)> presenter;
    // Shows the first saved rank-up notice soon, when the front end can; filled by the composition
    // root. Without it (or when the front end cannot) the notice waits for the next home visit.
    static inline std::function<void()> presentNow;
};
