// The player's progress in one rules-based event, and the lines of an event's scoring list. A
// record is made from the server's progress object, optionally over the record it updates, and
// never changed afterwards except by a claim's bookkeeping.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/JsonFwd.h"
#include "events/rbe/RBEEntry.h"
#include "server/ServerCallbacks.h"

class RBEEventData;
class RBEMilestoneEntry;
class RBEPointMethodData;
class RBESegmentEntry;

// Point method id to a count, in the order the server listed them.
class RBEPointMap {
public:
    int Get(std::string_view id) const;
    bool Contains(std::string_view id) const;
    void Set(std::string id, int value);
    const std::vector<std::pair<std::string, int>>& Entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    friend bool operator==(const RBEPointMap&, const RBEPointMap&) = default;

private:
    std::vector<std::pair<std::string, int>> entries_;
};

enum class RBEPointMethodType { Primary = 0, Bonus = 1 };

class RBEPointMethodEntry {
public:
    // Only a bonus entry can be completed: a primary one keeps counting completions.
    RBEPointMethodEntry(std::string id, RBEPointMethodType type, bool completed = false);
    // The point method row; none when the id names none.
    RBEPointMethodData* Data() const;

    std::string PointMethodID;
    RBEPointMethodType MethodType = RBEPointMethodType::Primary;
    bool Completed = false;
    int index = 0;
};

class RBEUser : public RBEEntry {
public:
    // Reads a progress object; each key it lacks keeps the previous record's value.
    static std::shared_ptr<RBEUser> Read(const Engine::Json::Object& object, const RBEUser* previous);

    // The event: the server's listed event of the id, else the table's row, else none.
    RBEEventData* Event() const;
    // The segment entry the server placed the player in; none.
    RBESegmentEntry* SegmentEntry() const;

    int GetProgressPoints(const RBEPointMethodEntry* entry, bool currentCompletionOnly) const;
    int GetCompletionCount(const RBEPointMethodEntry* entry) const;
    int GetCompletionsScore(const RBEPointMethodEntry* entry) const;
    // The event's primary methods in group order, then the bonus methods in progress, then (when
    // asked) the completed bonuses that are not already listed.
    std::vector<RBEPointMethodEntry> GetAllMethodList(bool addCompletedBonuses) const;

    RBEMilestoneEntry* GetNextClaimable() const;
    RBEMilestoneEntry* GetNextNextClaimable() const;
    RBEMilestoneEntry* GetLastClaimed() const;
    int GetNumUncollectedMilestones() const { return static_cast<int>(ClaimableMilestones.size()); }

    // Claims the event's next milestone reward; the callback runs after the progress refresh that
    // follows a granted claim, or at once with failure after a refused one.
    void OnClickClaim(OrvCore::MessageCallback callback);

    std::string EventID;
    bool IsEventActive = true;
    std::string Segment;
    RBEPointMap EventProgression;
    RBEPointMap CompletedPrimaryObjectives;
    RBEPointMap BonusProgression;
    RBEPointMap CompletedBonusList;
    std::vector<RBEMilestoneEntry*> ClaimableMilestones;
    std::vector<std::string> ClaimableMilestonesList;
    OrvCore::MessageCallback mAfterClaimCallback;
};
