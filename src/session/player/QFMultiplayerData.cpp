/*
 * Holds the player's offensive and defensive PVP teams, loads and saves the offence, and sends the
 * defence out when it changes. PVPTeamMode::UseFormations decides at each call whether a team is
 * its own character list or an index into the registered loadouts, and Get() hides that choice
 * from the readers. The Set overloads report whether anything changed, which SetDefensiveTeam uses
 * to decide about sending. The loadouts and the default sender come from other features through
 * the two Register functions, kept in one process-wide record shared by all instances.
 */
#include "session/player/QFMultiplayerData.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "session/pvp/MPDebug.h"
#include "engine/util/Log.h"
#include "session/SessionHooks.h"
#include "session/player/PVPTeamMode.h"

namespace {

// Both parts start empty, so the readers below test a callback or the loadout count before
// calling.
struct TeamFeatures {
    QFMultiplayerData::PVPDataSender sendPVPData;
    QFMultiplayerData::FormationLoadouts loadouts;
};

// A function-local static is built on first use, so a registration works even when it runs during
// static initialization of another source file.
TeamFeatures& Registered() {
    static TeamFeatures features;
    return features;
}

// Readers come through here so that the hooks are installed before the record is read. The
// Register functions use Registered() directly and so do not trigger the installation themselves.
const TeamFeatures& Features() {
    SessionHooks::EnsureInstalled();
    return Registered();
}

// Zero without a registered count; calling an empty std::function would throw. A zero count makes
// every loadout index out of range for the callers.
int LoadoutCount() {
    const auto& count = Features().loadouts.count;
    return count ? count() : 0;
}

} // namespace

void QFMultiplayerData::RegisterPVPDataSender(PVPDataSender send) {
    Registered().sendPVPData = std::move(send);
}

void QFMultiplayerData::RegisterFormationLoadouts(FormationLoadouts loadouts) {
    Registered().loadouts = std::move(loadouts);
}

// ---- PVPTeam --------------------------------------------------------------------------------------

std::vector<CharacterItemPtr> QFMultiplayerData::PVPTeam::Get() const {
    if (!PVPTeamMode::UseFormations) {
        return characters;
    }
    // Also guards the call below: members is called untested, so whoever registers a count must
    // register members with it. With 3 loadouts the indices 0 to 2 pass, while -1 and 3 give an
    // empty team.
    if (loadoutIndex < 0 || loadoutIndex >= LoadoutCount()) {
        return {};
    }
    return Features().loadouts.members(loadoutIndex);
}

int QFMultiplayerData::PVPTeam::TotalTalent() const {
    int total = 0;
    for (const auto& c : Get()) {
        // Empty entries count as 0.
        total += c ? c->Talent : 0;
    }
    return total;
}

bool QFMultiplayerData::PVPTeam::Set(int index) {
    if (index == loadoutIndex) {
        return false;
    }
    // While the current index names no loadout (the loadouts have not arrived yet) the choice
    // stays as it is.
    if (loadoutIndex < 0 || loadoutIndex >= LoadoutCount()) {
        return false;
    }
    loadoutIndex = index;
    return true;
}

// Filters the input first, then compares it with the current list. For example, A1, empty, A2, B,
// empty, with A1 and A2 in one superstar group, becomes A1, B.
bool QFMultiplayerData::PVPTeam::Set(const std::vector<CharacterItemPtr>& data) {
    // Each superstar at most once: the first member of each group stays.
    std::vector<CharacterItemPtr> result;
    std::vector<std::string> groups;
    bool emptyKept = false;
    for (const auto& c : data) {
        if (!c) {
            // Empty entries form one group of their own.
            if (!emptyKept) {
                result.push_back(nullptr);
                emptyKept = true;
            }
            continue;
        }
        if (std::find(groups.begin(), groups.end(), c->SSGroupID) != groups.end()) {
            continue;
        }
        groups.push_back(c->SSGroupID);
        result.push_back(c);
    }
    // Erasing one entry is enough, because the loop above let at most one empty entry through.
    if (auto empty = std::find(result.begin(), result.end(), nullptr); empty != result.end()) {
        result.erase(empty);
    }
    if (result.size() == characters.size()) {
        // The comparison ignores order: after the filter above, equal sizes plus a match for each
        // new member count as the same team. B, A in place of A, B is therefore no change and the
        // old order stays, while a member whose Talent differs makes it a new team. Two empty
        // lists are equal as well.
        const bool same = std::all_of(result.begin(), result.end(), [&](const CharacterItemPtr& c) {
            return std::any_of(characters.begin(), characters.end(), [&](const CharacterItemPtr& old) {
                return old && c && old->ID == c->ID && old->Talent == c->Talent;
            });
        });
        if (same) {
            return false;
        }
    }
    characters = std::move(result);
    return true;
}

Engine::Json::Value QFMultiplayerData::PVPTeam::Serialize() const {
    if (PVPTeamMode::UseFormations) {
        return loadoutIndex;
    }
    Engine::Json::Array list;
    for (const auto& c : characters) {
        // An empty entry is written as null, which keeps the positions of the others and is
        // accepted by Deseralize.
        if (!c) {
            list.emplace_back(nullptr);
            continue;
        }
        Engine::Json::Object table;
        c->SaveToDict(table);
        list.emplace_back(std::move(table));
    }
    return list;
}

Engine::Json::Value QFMultiplayerData::PVPTeam::SerializeForSetPVP() const {
    if (PVPTeamMode::UseFormations) {
        return loadoutIndex;
    }
    return Engine::Json::Value(MPDebug::SerializeBots(Get()));
}

// The whole array is read before Set is called, so an exception on a bad element leaves the team
// as it was. Null elements are accepted here and then dropped by Set.
void QFMultiplayerData::PVPTeam::Deseralize(const Engine::Json::Value& data) {
    if (PVPTeamMode::UseFormations) {
        if (!data.is_int64()) {
            throw std::runtime_error(std::string("a loadout index that is ") +
                                     Engine::Json::KindName(data.kind()));
        }
        Set(static_cast<int>(data.as_int64()));
        return;
    }
    if (!data.is_array()) {
        throw std::runtime_error(std::string("a team that is ") + Engine::Json::KindName(data.kind()));
    }
    std::vector<CharacterItemPtr> read;
    for (const auto& element : data.as_array()) {
        if (element.is_null()) {
            read.push_back(nullptr);
            continue;
        }
        if (!element.is_object()) {
            throw std::runtime_error("a team member that is not an object");
        }
        auto c = CharacterItem::Create();
        c->Populate(element.as_object(), false, false);
        read.push_back(std::move(c));
    }
    Set(read);
}

// ---- QFMultiplayerData ----------------------------------------------------------------------------

void QFMultiplayerData::Send(OrvCore::MessageCallback callback, bool block) {
    // SendPVPData takes precedence, and the registered sender is looked up only when it is empty.
    // The sender's bool result is not passed on.
    if (SendPVPData) {
        SendPVPData(std::move(callback), block);
    } else if (const auto& send = Features().sendPVPData) {
        send(std::move(callback), block);
    }
}

void QFMultiplayerData::SetDefensiveTeam(const std::vector<CharacterItemPtr>& data, bool allowServerUpdate) {
    // Set has to stand first: the team must change even when sending is not allowed.
    if (defensiveTeam.Set(data) && allowServerUpdate) {
        Send(nullptr, false);
    }
}

void QFMultiplayerData::SetDefensiveTeam(int index, bool allowServerUpdate) {
    if (defensiveTeam.Set(index) && allowServerUpdate) {
        Send(nullptr, false);
    }
}

void QFMultiplayerData::CopyOffensiveTeamToDefensiveTeam(bool allowServerUpdate) {
    // Copies the list and the loadout index together, so the result is right in either team mode.
    // There is no comparison as in Set, hence no changed flag to test before sending.
    defensiveTeam = PVPTeam(offensiveTeam);
    if (allowServerUpdate) {
        Send(nullptr, false);
    }
}

Engine::Json::Value QFMultiplayerData::SerializeOffensiveTeam() const {
    return offensiveTeam.Serialize();
}

std::string QFMultiplayerData::SerializeDefensiveTeam() const {
    const Engine::Json::Value form = defensiveTeam.SerializeForSetPVP();
    // Text is passed on as it is, since writing it as JSON would add quotes and escapes. An index
    // is written as JSON, so 2 becomes the text 2.
    return form.is_string() ? std::string(form.as_string()) : Engine::Json::Write(form);
}

void QFMultiplayerData::LoadFromDict(const Engine::Json::Object& section) {
    // Starts from a default team so that nothing of an earlier load remains. The defence is not
    // touched, as the section does not carry it.
    offensiveTeam = PVPTeam();
    if (const auto* team = section.if_contains("OffensiveSS")) {
        try {
            offensiveTeam.Deseralize(*team);
        } catch (const std::exception& e) {
            offensiveTeam = PVPTeam();
            Engine::Debug::LogWarning(std::string("MultiplayerData: dropped \"OffensiveSS\" (") + e.what() +
                                      "); it is kept as it was for the write-back");
        }
    } else {
        Engine::Debug::LogWarning("MultiplayerData: no \"OffensiveSS\"; the offensive team is empty");
    }
    // Must come before the trial save: SaveToDict applies kept_, and members kept from an earlier
    // read would otherwise appear in written. Remember then gets the section as read beside what
    // this class writes for it.
    kept_.Clear();
    Engine::Json::Object written;
    SaveToDict(written);
    kept_.Remember(section, written);
}

void QFMultiplayerData::SaveToDict(Engine::Json::Object& table) const {
    // The two totals are derived from the teams on each save; LoadFromDict does not read them
    // back.
    table["TotalTalentOfOffensiveSS"] = TotalTalentOfOffensiveSS();
    table["TotalTalentOfDefensiveSS"] = TotalTalentOfDefensiveSS();
    table["OffensiveSS"] = SerializeOffensiveTeam();
    kept_.Apply(table);
}

namespace {

// The owned character with c's id, else the first owned one of c's superstar group.
CharacterItemPtr OwnedFor(const CharacterItem& c, const std::vector<CharacterItemPtr>& owned) {
    // The id is searched through the whole list before any group match counts, so an exact match
    // wins even when another character of its group comes earlier.
    for (const auto& o : owned) {
        if (o && o->ID == c.ID) {
            return o;
        }
    }
    for (const auto& o : owned) {
        if (o && o->SSGroupID == c.SSGroupID) {
            return o;
        }
    }
    return nullptr;
}

} // namespace

void QFMultiplayerData::UpdateTeams(const std::vector<CharacterItemPtr>& owned, bool allowServerUpdate) {
    // With formations the members come from the loadouts, so the stored lists need no update.
    if (PVPTeamMode::UseFormations) {
        return;
    }
    std::vector<CharacterItemPtr> defence;
    for (const auto& member : defensiveTeam.characters) {
        if (!member) {
            continue;
        }
        if (auto found = OwnedFor(*member, owned)) {
            defence.push_back(std::move(found));
        } else {
            Engine::Debug::LogError("removing wrestler from PVP defense: " + member->ID +
                                    ". This should never happen!");
        }
    }
    // Two members may resolve to the same owned character through their group; Set then keeps one
    // of them. A request goes out only if the resulting team differs.
    SetDefensiveTeam(defence, allowServerUpdate);
    std::vector<CharacterItemPtr> offence;
    for (const auto& member : offensiveTeam.characters) {
        if (!member) {
            continue;
        }
        auto found = OwnedFor(*member, owned);
        // An attacker that is not owned or not free is left out without a log entry, unlike a
        // defender.
        if (found && !found->InFactionFeud && !found->IsLockedByFightCard()) {
            offence.push_back(std::move(found));
        }
    }
    SetOffensiveTeam(offence);
}

bool QFMultiplayerData::IsWrestlerOnDefence(const CharacterItem& character) const {
    const auto team = defensiveTeam.Get();
    return std::any_of(team.begin(), team.end(),
                       [&](const CharacterItemPtr& c) { return c && c->ID == character.ID; });
}

void QFMultiplayerData::UpdatePvPData(const std::optional<std::vector<CharacterItemPtr>>& changed) {
    UpdatePvPData(nullptr, changed);
}

void QFMultiplayerData::UpdatePvPData(OrvCore::MessageCallback callback,
                                      const std::optional<std::vector<CharacterItemPtr>>& changed) {
    // No list and an empty list both mean that the change is unknown, so the defence is sent
    // without a check.
    if (changed && !changed->empty()) {
        const bool defends = std::any_of(changed->begin(), changed->end(), [&](const CharacterItemPtr& c) {
            return c && IsWrestlerOnDefence(*c);
        });
        if (!defends) {
            return;
        }
    }
    Send(std::move(callback), true);
}

bool QFMultiplayerData::isPVPTeamSizeValid(bool isOffense) const {
    const auto team = isOffense ? offensiveTeam.Get() : defensiveTeam.Get();
    // Only filled places count: A, empty, B has 2 members and is valid, while a team of empty
    // entries has 0 and is not.
    const auto members =
        std::count_if(team.begin(), team.end(), [](const CharacterItemPtr& c) { return c != nullptr; });
    return members >= 1 && members <= 5;
}
