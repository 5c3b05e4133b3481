// Server notifications: typed records the server keeps per player (user notifications) and for
// everyone (broadcasts), told apart by their "notify_id". Reward records also arrive as the
// custom data of reward mails, which build the same objects from it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

class QFNotification {
public:
    enum class NotifyType : int {
        NewTournament = 0,
        LeaderboardReward = 1000,
        MilestoneReward = 1001,
        RBELeaderboardReward = 1002,
        RBEMilestoneReward = 1003,
        LeagueChange = 2000,
        GeneralReward = 2001,
        CsAdminReward = 2002,
        FactionGift = 2003,
        FactionFeudReward = 2004,
    };
    enum class QFNotifyCategory : int { Announcement = 0, UserNotificationManualAck = 1, UserNotificationAutoAck = 2 };
    static constexpr int NOTIFY_CATEGORY_RANGE = 1000;

    virtual ~QFNotification() = default;

    NotifyType notifyType = NotifyType::NewTournament;
    std::string id;
    std::uint64_t ts = 0;

    QFNotifyCategory notifyCategory() const {
        return static_cast<QFNotifyCategory>(static_cast<int>(notifyType) / NOTIFY_CATEGORY_RANGE);
    }
    // Reads the record; false when a field cannot be read or a number does not fit.
    virtual bool Parse(const Engine::Json::Object& dataRaw);
    // A general reward or one of its kinds.
    virtual bool IsReward() const { return false; }

    template <class T> static std::shared_ptr<T> Create(const Engine::Json::Object& dataRaw) {
        auto made = std::make_shared<T>();
        return made->Parse(dataRaw) ? made : nullptr;
    }
    // The "notify_id" names, exactly as on the wire; none for another name.
    static std::optional<NotifyType> TypeOfName(std::string_view name);
    static const char* NameOf(NotifyType type);
    // The typed notification of a record by its "notify_id" (exact, case-sensitive); null for an
    // unknown kind or a malformed record.
    static std::shared_ptr<QFNotification> CreateNotification(const Engine::Json::Object& dataRaw);
};

class QFAnnouncementNewTournament : public QFNotification {
public:
    static constexpr const char* DATETIME_FORMAT = "yyyy-MM-dd H:mm:ss";
    std::string tournamentId, seasonId;
    bool isNewSeason = false;
    std::string questId;
    // Seconds since the epoch, UTC; none when the text did not read.
    std::optional<long long> start, end;
    bool Parse(const Engine::Json::Object& dataRaw) override;
    // "yyyy-MM-dd H:mm:ss" as UTC seconds since the epoch.
    static std::optional<long long> StringToDateTime(std::string_view text);
};

class QFNotificationGeneralReward : public QFNotification {
public:
    std::vector<std::string> rewards;
    bool Parse(const Engine::Json::Object& dataRaw) override;
    bool IsReward() const override { return true; }

protected:
    bool requireRewards_ = false;
};

class QFNotificationCsAdminReward : public QFNotificationGeneralReward {};
class QFNotificationFactionGift : public QFNotificationGeneralReward {};
class QFNotificationFactionFeudReward : public QFNotificationGeneralReward {
public:
    QFNotificationFactionFeudReward() { requireRewards_ = true; }
};

class QFNotificationLeaderboardReward : public QFNotificationGeneralReward {
public:
    std::string tournamentId, leagueId;
    int myRank = 0;
    bool Parse(const Engine::Json::Object& dataRaw) override;
};

class QFNotificationMilestoneReward : public QFNotificationGeneralReward {
public:
    std::string tournamentId;
    int fameRequired = 0;
    bool Parse(const Engine::Json::Object& dataRaw) override;
};

class QFNotificationRBELeaderboardReward : public QFNotificationGeneralReward {
public:
    std::string eventId;
    int myRank = 0;
    bool Parse(const Engine::Json::Object& dataRaw) override;
};

class QFNotificationRBEMilestoneReward : public QFNotificationGeneralReward {
public:
    std::string eventId;
    int pointsRequired = 0;
    bool Parse(const Engine::Json::Object& dataRaw) override;
};

class QFNotificationLeagueChange : public QFNotification {
public:
    std::string tournamentId, prevLeagueId, leagueId;
    bool isPromoted = false;
    bool Parse(const Engine::Json::Object& dataRaw) override;
};

// What a notification fetch keeps: the records that are no rewards, the newest league change last,
// in time order (stable for equal times).
struct NotificationBatch {
    std::vector<std::shared_ptr<QFNotification>> kept;
    std::vector<std::string> autoAckIds;
};
// The reply's "user_notifies" then "broadcasts"; an unknown or malformed record is logged and skipped.
NotificationBatch SortNotifications(const Engine::Json::Array* userNotifies, const Engine::Json::Array* broadcasts);
