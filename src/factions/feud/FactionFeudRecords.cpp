/*
 * Turns the server's JSON for a faction feud into matchups of members, lineups and characters,
 * then answers questions about health, claims, talent and scores from them. A matchup's Populate
 * reads lineups through ReadLineup, hands them to the member's own Populate, and swaps the
 * finished team in at the end; UpdateMatchupProgress later lays claims and HP over the members
 * already there. Three function-local statics (the player's ID, where the player's HP is kept, and
 * the feud AI level) are shared by all members, so they need their values before members are
 * populated. A member's teamIds and wrestlerTeams run in parallel, and lookups by lineup ID rest
 * on that.
 */
#include "factions/feud/FactionFeudRecords.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/CharacterItem.h"
#include "core/RJUtilsRecords.h"
#include "core/ScenicExtensions.h"
#include "engine/util/Log.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"

namespace {

using JObject = Engine::Json::Object;
using JValue = Engine::Json::Value;

// A missing key and a JSON null both give an empty text. Any other value that is not a string is
// written out as JSON, so an ID sent as the number 42 reads as "42" and still compares equal to
// one sent as text.
std::string TextOf(const JObject& o, const char* key) {
    const auto* v = o.if_contains(key);
    if (!v || v->is_null()) {
        return {};
    }
    return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
}

std::string TextOf(const JValue& v) {
    return v.is_string() ? std::string(v.as_string()) : v.is_null() ? std::string() : Engine::Json::ToText(v);
}

// Numbers round half up, as the client's readers do; texts of numbers are read too.
std::int64_t NumberOf(const JValue& v, std::int64_t fallback = 0) {
    if (v.is_int64()) {
        return v.as_int64();
    }
    // Converting to signed keeps values up to the int64 maximum; larger ones wrap to negative.
    if (v.is_uint64()) {
        return std::int64_t(v.as_uint64());
    }
    if (v.is_double()) {
        // Adding 0.5 before the floor sends halves upwards on both sides of zero: 2.5 becomes 3
        // and -2.5 becomes -2.
        return std::int64_t(std::floor(v.as_double() + 0.5));
    }
    if (v.is_string()) {
        // std::stod throws on text that does not start with a number or is out of range. The empty
        // handler lets such text fall through to the fallback.
        try {
            return std::int64_t(std::floor(std::stod(std::string(v.as_string())) + 0.5));
        } catch (const std::exception&) {
        }
    }
    return fallback;
}

// The fallback serves both a missing key and a value NumberOf cannot read, so a caller cannot tell
// the two apart.
std::int64_t IntOf(const JObject& o, const char* key, std::int64_t fallback = 0) {
    const auto* v = o.if_contains(key);
    return v ? NumberOf(*v, fallback) : fallback;
}

// The server's flags come as a boolean, 1/0 or "True"/"1": read as the message handlers read them.
bool FlagOf(const JObject& o, const char* key) {
    return OrvCore::RJRecordUtils::LoadBool(o, key, false);
}

// A missing key and a value of another type both give null, so callers need just one test before
// as_array().
const JValue* ListOf(const JObject& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_array() ? v : nullptr;
}

std::string PlayerFactionName() {
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    return mine ? mine->Name : std::string();
}

int BaseHP(const CharacterItem& c) {
    return c.GetBaseStat(0);
}

// The member's own HP for a character where it is kept apart, else the character's.
bool Standing(const FactionFeudMember& member, const CharacterItem& c) {
    // A character with no entry in wrestlerHPs falls through to its own HP, so the player's lineup
    // still counts as standing before any progress has arrived.
    if (member.isPlayer && !FactionFeudMember::HealthOnCharacters()) {
        if (const auto it = member.wrestlerHPs.find(c.ID); it != member.wrestlerHPs.end()) {
            return it->second > 0;
        }
    }
    return c.CurrentHPBase() > 0;
}

// Applied to characters just created from a record. Owned characters swapped in later by the
// member's Populate get the AI level there, but not these two flags.
void MarkForFeud(CharacterItem& c) {
    c.InFactionFeud = true;
    c.IsSkinLocked = true;
    c.AILevel = FactionFeudMember::FeudAILevel();
}

// One lineup dictionary: its "ID" and "Characters" (null for an empty slot). Empty when the
// lineup is not a dictionary with both.
std::optional<std::pair<std::string, FeudLineup>> ReadLineup(const JValue& lineup, bool useAltAbilities,
                                                             std::optional<int> slotCount) {
    if (!lineup.is_object() || !lineup.as_object().contains("ID")) {
        return std::nullopt;
    }
    const JValue* characters = ListOf(lineup.as_object(), "Characters");
    if (!characters) {
        return std::nullopt;
    }
    FeudLineup slots;
    for (const JValue& entry : characters->as_array()) {
        // With a slot count, entries past it are ignored, and a shorter list is refused below. For
        // a count of 3, five entries give the first three, while two entries give nothing.
        if (slotCount && int(slots.size()) >= *slotCount) {
            break;
        }
        // An entry that is not an object still takes a place as null, so the later characters keep
        // their slot positions.
        if (!entry.is_object()) {
            slots.push_back(nullptr);
            continue;
        }
        auto c = CharacterItem::Create();
        c->Populate(entry.as_object(), false, useAltAbilities);
        MarkForFeud(*c);
        slots.push_back(std::move(c));
    }
    if (slotCount && int(slots.size()) < *slotCount) {
        return std::nullopt;
    }
    return std::pair(TextOf(lineup.as_object(), "ID"), std::move(slots));
}

} // namespace

// ---- FactionFeudRecord ------------------------------------------------------------------------

FactionFeudRecord FactionFeudRecord::FromDict(const JObject& record) {
    FactionFeudRecord feud;
    // The presence of "faction_feud_id" decides, not its content: when the key is there but null,
    // the ID is empty and "id" is not consulted.
    feud.ID = record.contains("faction_feud_id") ? TextOf(record, "faction_feud_id") : TextOf(record, "id");
    feud.scoringID = TextOf(record, "scoring_id");
    // Unlike the IDs, the name is taken from a string only; any other type leaves the record's
    // default.
    if (const auto* name = record.if_contains("name"); name && name->is_string()) {
        feud.Name = std::string(name->as_string());
    }
    return feud;
}

// ---- FactionFeudMember ------------------------------------------------------------------------

std::string& FactionFeudMember::PlayerID() {
    // Returned by reference so that callers can assign it. SetID compares against it once and
    // stores the result, so a later change does not reach members that already have their ID.
    static std::string id;
    return id;
}

// When on, the player's HP lives on the characters and UpdateMemberProgress leaves it alone. When
// off, progress for the player's own side goes to the member's wrestlerHPs and Standing reads it
// from there.
bool& FactionFeudMember::HealthOnCharacters() {
    static bool on = false;
    return on;
}

// Copied onto characters as they are read or placed in a member, so a new value affects later
// population only.
int& FactionFeudMember::FeudAILevel() {
    static int level = 0;
    return level;
}

// The result is not clamped, so a fraction above 1 gives more than the base. With a base of 10,
// 0.25 gives 2.5 and so 2, while 0.75 gives 7.5 and so 8; NumberOf would turn 2.5 into 3.
int FactionFeudMember::ScaledHP(double fraction, int baseHP) {
    // The default rounding mode rounds halves to even.
    return int(std::nearbyint(fraction * double(baseHP)));
}

void FactionFeudMember::SetID(const std::string& id) {
    ID = id;
    // The empty test keeps a member without an ID from matching while PlayerID() is itself still
    // empty.
    isPlayer = !id.empty() && id == PlayerID();
}

// Expects lineupTeamIds[i] to name aWrestlers[i]; the ID lookups and claims depend on that
// pairing. Claims, HP entries and the war score are not touched here.
void FactionFeudMember::Populate(std::shared_ptr<AllianceUserData> aData, std::vector<FeudLineup> aWrestlers,
                                 std::vector<std::string> lineupTeamIds) {
    data = std::move(aData);
    state = State::Available;
    teamIds = std::move(lineupTeamIds);
    name = data ? data->Name : "FactionDataNull";
    SetID(data ? data->Id : std::string());
    // Has to follow SetID, which decides isPlayer. For other members the pointer stays null and
    // the characters built from the record are kept.
    const QFResourceData* owned = isPlayer ? Economy::Resources() : nullptr;
    wrestlerTeams.clear();
    for (FeudLineup& lineup : aWrestlers) {
        for (auto& slot : lineup) {
            if (!slot) {
                continue;
            }
            // The player's own member holds the owned characters themselves.
            if (owned) {
                // A character the player does not own under this ID keeps the copy read from the
                // record, so the slot does not become empty.
                if (auto mine = owned->GetCharacter(slot->ID)) {
                    slot = mine;
                }
            }
            slot->AILevel = FeudAILevel();
        }
        wrestlerTeams.push_back(std::move(lineup));
    }
    // Summed after the swap so that it reflects the owned characters. The total is stored, not
    // live: later changes of talent show only after another populate or refresh.
    totalTalent = GetTotalTalent();
}

// Takes the total talent from the caller instead of adding up the characters. It does not set
// teamIds, so lookups and claims by lineup ID go by whatever IDs the member already had.
void FactionFeudMember::Populate(std::shared_ptr<AllianceUserData> aData, std::vector<FeudLineup> aWrestlers,
                                 int total_Talent, const std::string& rosterLineupID) {
    data = std::move(aData);
    lineupID = rosterLineupID;
    state = State::Available;
    name = data ? data->Name : std::string();
    SetID(data ? data->Id : std::string());
    wrestlerTeams = std::move(aWrestlers);
    for (auto& lineup : wrestlerTeams) {
        for (auto& slot : lineup) {
            if (slot) {
                slot->AILevel = FeudAILevel();
            }
        }
    }
    totalTalent = total_Talent;
}

// Builds lineups made of null slots only. Sizes of 3 and -1 give one lineup of three empty slots
// and one with none, because negative sizes count as zero.
void FactionFeudMember::PopulateEmpty(std::shared_ptr<AllianceUserData> aData, const std::vector<int>& teamSizes) {
    data = std::move(aData);
    state = State::Available;
    name = data ? data->Name : std::string();
    SetID(data ? data->Id : std::string());
    wrestlerTeams.clear();
    for (int size : teamSizes) {
        wrestlerTeams.emplace_back(std::size_t(std::max(0, size)));
    }
    totalTalent = 0;
}

// An opponent member is built from the same alliance data as one of the player's faction. The
// suffix on its ID keeps the two apart and stops the player's mirror image from being marked as
// the player.
void FactionFeudMember::PopulateTest(std::shared_ptr<AllianceUserData> aData,
                                     std::vector<FeudLineup> aWrestlers, bool isOpponentMember) {
    data = std::move(aData);
    state = State::Available;
    name = data ? (isOpponentMember ? "Evil " : "") + data->Name : std::string();
    SetID(data ? data->Id + (isOpponentMember ? "666" : "") : std::string());
    wrestlerTeams = std::move(aWrestlers);
    if (isOpponentMember) {
        for (auto& lineup : wrestlerTeams) {
            for (auto& slot : lineup) {
                if (slot) {
                    slot->AILevel = FeudAILevel();
                }
            }
        }
    }
    totalTalent = GetTotalTalent();
}

// Swaps in the owned character of the same SSGroupID when its ID has changed. It does not test
// isPlayer, so the caller has to pick the player's own member.
void FactionFeudMember::RefreshPlayerWrestlers() {
    const QFResourceData* owned = Economy::Resources();
    if (owned) {
        for (auto& lineup : wrestlerTeams) {
            for (auto& slot : lineup) {
                if (!slot) {
                    continue;
                }
                auto evolved = owned->GetCharacterBySSGroupID(slot->SSGroupID);
                // When the ID is unchanged the slot keeps its present object; when nothing is
                // found the old character stays, so a filled slot is never emptied.
                if (evolved && evolved->ID != slot->ID) {
                    slot = evolved;
                    slot->AILevel = FeudAILevel();
                }
            }
        }
    }
    // Runs even without resources or swaps, because the talent of a character already in place may
    // have changed since the total was stored.
    totalTalent = GetTotalTalent();
}

// Without alliance data, the readers from here to GetLastOnline answer with zero or an empty text,
// so callers need not test data first.
int FactionFeudMember::GetRank() const {
    return data ? data->Rank : 0;
}

int FactionFeudMember::GetLevel() const {
    return data ? data->PlayerLevel : 0;
}

std::string FactionFeudMember::GetRole() const {
    return data ? data->Role : std::string();
}

std::string FactionFeudMember::GetLastOnline() const {
    return data ? data->GetLastOnlineText() : std::string();
}

int FactionFeudMember::GetTotalTalent() const {
    int sum = 0;
    for (int i = 0; i < int(wrestlerTeams.size()); ++i) {
        sum += GetTeamTalent(i);
    }
    return sum;
}

// An index outside the lineups counts as zero talent, as does an empty slot.
int FactionFeudMember::GetTeamTalent(int index) const {
    if (index < 0 || index >= int(wrestlerTeams.size())) {
        return 0;
    }
    int sum = 0;
    for (const auto& c : wrestlerTeams[std::size_t(index)]) {
        sum += c ? c->Talent : 0;
    }
    return sum;
}

// Goes through Standing, so for the player it respects HP kept in wrestlerHPs. The overload
// without an index adds up the lineups, and NoneStanding relies on that sum.
int FactionFeudMember::GetUninjuredWrestlerCount(int index) const {
    if (index < 0 || index >= int(wrestlerTeams.size())) {
        return 0;
    }
    int count = 0;
    for (const auto& c : wrestlerTeams[std::size_t(index)]) {
        count += c && Standing(*this, *c) ? 1 : 0;
    }
    return count;
}

int FactionFeudMember::GetUninjuredWrestlerCount() const {
    int count = 0;
    for (int i = 0; i < int(wrestlerTeams.size()); ++i) {
        count += GetUninjuredWrestlerCount(i);
    }
    return count;
}

// Judges by the characters' own HP and does not look into wrestlerHPs.
std::vector<std::shared_ptr<CharacterItem>> FactionFeudMember::GetDamagedWrestlers() const {
    std::vector<std::shared_ptr<CharacterItem>> damaged;
    for (const auto& lineup : wrestlerTeams) {
        for (const auto& c : lineup) {
            if (c && !c->IsFullHP()) {
                damaged.push_back(c);
            }
        }
    }
    return damaged;
}

// Counts a slot only if its character has a Form set; HP plays no part, so injured characters are
// included.
int FactionFeudMember::GetTotalWrestlerCount() const {
    int count = 0;
    for (const auto& lineup : wrestlerTeams) {
        for (const auto& c : lineup) {
            count += c && c->Form ? 1 : 0;
        }
    }
    return count;
}

// Hands out the lineup's own shared character, so changes made through the result show in the
// member. The first match in lineup order wins.
std::shared_ptr<CharacterItem> FactionFeudMember::Find(const std::string& wrestlerId) const {
    for (const auto& lineup : wrestlerTeams) {
        for (const auto& c : lineup) {
            if (c && c->ID == wrestlerId) {
                return c;
            }
        }
    }
    return nullptr;
}

bool FactionFeudMember::ContainWrestler(const std::string& characterId) const {
    return Find(characterId) != nullptr;
}

// Empty slots come through as null, so callers must test each element. Position is kept: with
// lineups of 3 and 2, the second lineup starts at index 3.
std::vector<std::shared_ptr<CharacterItem>> FactionFeudMember::GetWrestlersAsList() const {
    std::vector<std::shared_ptr<CharacterItem>> all;
    for (const auto& lineup : wrestlerTeams) {
        all.insert(all.end(), lineup.begin(), lineup.end());
    }
    return all;
}

// Keeps the shape of the lineups: an empty slot gives an empty text instead of being left out, so
// indices match those in wrestlerTeams.
std::vector<std::vector<std::string>> FactionFeudMember::GetWrestlerTeamIds() const {
    std::vector<std::vector<std::string>> ids;
    for (const auto& lineup : wrestlerTeams) {
        auto& list = ids.emplace_back();
        for (const auto& c : lineup) {
            list.push_back(c ? c->ID : std::string());
        }
    }
    return ids;
}

int FactionFeudMember::GetWrestlerTeamIndexByTeamId(const std::string& teamId) const {
    const auto it = std::find(teamIds.begin(), teamIds.end(), teamId);
    return it == teamIds.end() ? -1 : int(it - teamIds.begin());
}

// The index is checked against wrestlerTeams as well, since teamIds can be longer after a populate
// that does not set it. The pointer leads into the member and goes stale once its lineups are
// replaced.
const FeudLineup* FactionFeudMember::GetWrestlerTeamById(const std::string& teamId) const {
    const int index = GetWrestlerTeamIndexByTeamId(teamId);
    return index >= 0 && index < int(wrestlerTeams.size()) ? &wrestlerTeams[std::size_t(index)] : nullptr;
}

// -1 means that no HP is kept for this character, which is different from 0, a character that is
// down.
int FactionFeudMember::FindCharacterHP(const std::string& characterId) const {
    const auto it = wrestlerHPs.find(characterId);
    return it == wrestlerHPs.end() ? -1 : it->second;
}

// Keeps at most one claim per claimed lineup: claiming it again overwrites who holds it and with
// what, in the same place in the list.
void FactionFeudMember::Claim(const std::string& teamId, const std::string& claimMemberId,
                              const std::string& claimTeamId) {
    for (auto& [claimed, claim] : claimData) {
        if (claimed == teamId) {
            claim = {claimMemberId, claimTeamId};
            return;
        }
    }
    claimData.emplace_back(teamId, ClaimData{claimMemberId, claimTeamId});
}

void FactionFeudMember::Unclaim(const std::string& teamId) {
    std::erase_if(claimData, [&](const auto& entry) { return entry.first == teamId; });
}

// Walks teamIds, not the lineups, so a member without lineup IDs cannot be claimed.
bool FactionFeudMember::CanBeClaimed() const {
    for (int i = 0; i < int(teamIds.size()); ++i) {
        if (!IsClaimed(i)) {
            return true;
        }
    }
    return false;
}

// Goes from the index to the lineup ID and then to its claim; null means unclaimed or out of
// range. The pointer leads into claimData, so it must not be held across Claim, Unclaim or a
// progress update.
const FactionFeudMember::ClaimData* FactionFeudMember::GetClaim(int index) const {
    if (index < 0 || index >= int(teamIds.size())) {
        return nullptr;
    }
    for (const auto& [claimed, claim] : claimData) {
        if (claimed == teamIds[std::size_t(index)]) {
            return &claim;
        }
    }
    return nullptr;
}

// Searches in the reverse direction: given the claimer, returns the ID of this member's lineup
// that it holds. If there are several, the first recorded is returned. Empty means none, and the
// matchup's searches test for exactly that.
std::string FactionFeudMember::GetClaimedTeamIdByMemberId(const std::string& claimingMemberId) const {
    for (const auto& [claimed, claim] : claimData) {
        if (claim.memberId == claimingMemberId) {
            return claimed;
        }
    }
    return {};
}

// The same reverse search by the lineup the claimer uses, which tells apart claims made by one
// member with different lineups.
std::string FactionFeudMember::GetClaimedTeamIdByTeamId(const std::string& claimingTeamId) const {
    for (const auto& [claimed, claim] : claimData) {
        if (claim.teamId == claimingTeamId) {
            return claimed;
        }
    }
    return {};
}

std::shared_ptr<CharacterItem> FactionFeudMember::GetNextPrevAvailableWrestler(
    const std::shared_ptr<CharacterItem>& current, bool isNext) const {
    std::vector<std::shared_ptr<CharacterItem>> flat;
    for (const auto& lineup : wrestlerTeams) {
        flat.insert(flat.end(), lineup.begin(), lineup.end());
    }
    const int n = int(flat.size());
    // The start used when current is null or not in the lineups. One step on from n - 1 is index
    // 0, and one step back from 0 is n - 1, so the search begins at the first or last slot.
    int p = isNext ? n - 1 : 0;
    for (int i = 0; current && i < n; ++i) {
        // Compared by ID, not by pointer, so another object for the same character still finds its
        // place.
        if (flat[std::size_t(i)] && flat[std::size_t(i)]->ID == current->ID) {
            p = i;
            break;
        }
    }
    auto ok = [&](int i) { return flat[std::size_t(i)] && Standing(*this, *flat[std::size_t(i)]); };
    // One full turn from the position, the position itself last.
    for (int step = 1; step <= n; ++step) {
        // Adding n before the second remainder is needed because C++ gives a negative remainder
        // for a negative number: with n = 6, p = 0 and step 1, going back gives -1, then 5. Going
        // on from p = 4 visits 5, 0, 1, 2, 3 and finally 4, so a sole standing character is
        // returned again.
        const int i = isNext ? (p + step) % n : ((p - step) % n + n) % n;
        if (ok(i)) {
            return flat[std::size_t(i)];
        }
    }
    return nullptr;
}

void FactionFeudMember::UpdateMemberProgress(const JObject* memberClaimData, const JObject* memberWrestlerData,
                                             bool isOpponent) {
    // Claims and separate HP entries are replaced, not merged, so a claim missing from the new
    // data is gone. HP set on characters is not reset here and stays when no entry comes for them.
    claimData.clear();
    wrestlerHPs.clear();
    for (std::size_t t = 0; t < teamIds.size(); ++t) {
        const std::string& teamId = teamIds[t];
        if (memberClaimData) {
            const auto* claim = memberClaimData->if_contains(teamId);
            if (claim && claim->is_object() && FlagOf(claim->as_object(), "claimed")) {
                claimData.emplace_back(teamId, ClaimData{TextOf(claim->as_object(), "claimed_by"),
                                                         TextOf(claim->as_object(), "claimed_with")});
            }
        }
        // Only the HP part is skipped; the claim above has been read by then. The index test
        // covers members with more lineup IDs than lineups.
        if (!memberWrestlerData || t >= wrestlerTeams.size() || (HealthOnCharacters() && isPlayer)) {
            continue;
        }
        for (const auto& c : wrestlerTeams[t]) {
            const auto* entry = c ? memberWrestlerData->if_contains(c->ID) : nullptr;
            if (!entry) {
                continue;
            }
            // A named empty object lets the reference below bind to either branch without copying
            // the entry. An entry that is not an object then acts like one without "health_pct".
            const JObject empty;
            const JObject& d = entry->is_object() ? entry->as_object() : empty;
            const JValue* pct = d.if_contains("health_pct");
            // The same key is read in two ways. For an opponent it is a fraction of the base HP:
            // 0.5 of 1000 sets 500, and a missing value means full health. For the player's side
            // it is taken as HP points: 500 sets 500, and a missing value means 0, a character
            // that is down.
            if (isOpponent) {
                const double fraction = pct && pct->is_number() ? pct->to_number<double>() : 1.0;
                c->SetCurrentHPBase(ScaledHP(fraction, BaseHP(*c)));
            } else {
                const int hp = pct ? int(NumberOf(*pct)) : 0;
                if (HealthOnCharacters() || !isPlayer) {
                    c->SetCurrentHPBase(hp);
                } else {
                    wrestlerHPs[c->ID] = hp;
                }
            }
        }
    }
}

// ---- FactionFeudMatchup -----------------------------------------------------------------------

void FactionFeudMatchup::Populate(const JObject& dict) {
    // Sets the two IDs only; members, scores and faction details stay as they were.
    teamID = TextOf(dict, "team_id");
    feudID = TextOf(dict, "feud_id");
}

bool FactionFeudMatchup::Populate(const FactionFeudData* ffData, const JObject& dict, bool isOpponent) {
    // Everything is read first, so a record that cannot be read leaves this one as it was.
    const JValue* ids = ListOf(dict, "members");
    const JValue* names = ListOf(dict, "member_names");
    const JValue* rosters = ListOf(dict, "member_roster_ids");
    const JValue* scores = dict.if_contains("user_scores");
    const JValue* teamData = dict.if_contains("team_data");
    // "user_scores" must be present but may be null, in which case each member's score is 0. The
    // three lists and "team_data" must have their proper type.
    if (!ids || !names || !rosters || !scores || !(scores->is_array() || scores->is_null()) || !teamData ||
        !teamData->is_object()) {
        Engine::Debug::LogError("Faction Feud team record refused: \"members\", \"member_names\", "
                                "\"member_roster_ids\", \"user_scores\" and \"team_data\" are needed");
        return false;
    }
    FactionFeudMatchup team;
    team.name = PlayerFactionName();
    team.teamID = TextOf(dict, "team_id");
    team.feudID = TextOf(dict, "feud_id");
    team.factionID = TextOf(dict, "syndicate_id");
    // The bare names on the right are this matchup's present values, so faction details absent
    // from the record survive the replacement at the end. Fields without such a fallback return to
    // their defaults when the record lacks them.
    team.factionName = dict.contains("syndicate_name") ? TextOf(dict, "syndicate_name") : factionName;
    team.factionLogo = dict.contains("syndicate_symbol") ? TextOf(dict, "syndicate_symbol") : factionLogo;
    team.factionLevel = dict.contains("syndicate_level") ? int(IntOf(dict, "syndicate_level")) : factionLevel;
    team.factionCount =
        dict.contains("syndicate_member_count") ? int(IntOf(dict, "syndicate_member_count")) : factionCount;
    team.opponentTeamID = TextOf(dict, "opponent_id");
    team.isActive = FlagOf(dict, "is_active");
    team.factionWarScore = int(IntOf(dict, "faction_score"));
    team.searchStartTime = IntOf(dict, "matchmaker_ts");
    if (const auto* start = dict.if_contains("brawl_start_ts")) {
        // An unreadable time becomes -1, and a negative one leaves the start time unset.
        team.brawlStartTs = NumberOf(*start, -1);
        if (team.brawlStartTs >= 0) {
            team.SetBrawlStartTime(team.brawlStartTs);
        }
    }
    const auto& idList = ids->as_array();
    // The feud's limit fixes the number of slots. With a limit of 10, seven IDs leave three empty
    // slots at the end, and twelve IDs lose the last two. Without feud data there are as many
    // slots as IDs.
    const std::size_t slots = ffData ? std::size_t(std::max(0, ffData->maxMember)) : idList.size();
    team.members.assign(slots, std::nullopt);
    if (idList.size() > slots) {
        Engine::Debug::LogWarning("Faction Feud team " + team.teamID + ": " + std::to_string(idList.size() - slots) +
                                  " member(s) beyond the feud's limit dropped");
    }
    for (std::size_t i = 0; i < idList.size() && i < slots; ++i) {
        const std::string m = TextOf(idList[i]);
        std::vector<FeudLineup> lineups;
        std::vector<std::string> lineupIds;
        if (const auto* entries = teamData->as_object().if_contains(m); entries && entries->is_array()) {
            for (const JValue& lineup : entries->as_array()) {
                // An unreadable lineup is left out of both lists at once, which keeps IDs and
                // lineups in step.
                if (auto read = ReadLineup(lineup, isOpponent, std::nullopt)) {
                    lineupIds.push_back(std::move(read->first));
                    lineups.push_back(std::move(read->second));
                }
            }
        }
        FactionFeudMember member;
        member.Populate(AllianceManager::Instance().GetAllianceUserData(m), std::move(lineups), std::move(lineupIds));
        // Set again from the record because Populate takes the ID from the alliance data and
        // leaves it empty when there is none. Lookups and progress updates need the ID the server
        // uses.
        member.SetID(m);
        // The record's lists go by the member's index. One that is shorter than "members" gives an
        // empty name or roster ID, or a score of 0, for the rest.
        member.name = i < names->as_array().size() ? TextOf(names->as_array()[i]) : std::string();
        member.warScore = scores->is_array() && i < scores->as_array().size()
                              ? int(NumberOf(scores->as_array()[i]))
                              : 0;
        member.lineupID = i < rosters->as_array().size() ? TextOf(rosters->as_array()[i]) : std::string();
        team.members[i] = std::move(member);
    }
    if (const auto* map = dict.if_contains("currency_map"); map && map->is_object()) {
        // Created only when the record has the map, so an unset optional means no map was sent,
        // while an empty one means it held no entries.
        team.userIdsToTokenIds.emplace();
        for (const auto& entry : map->as_object()) {
            (*team.userIdsToTokenIds)[std::string(entry.key())] = TextOf(entry.value());
        }
    }
    if (const auto* map = dict.if_contains("active_boosts"); map && map->is_object()) {
        team.activeBoosts.emplace();
        for (const auto& entry : map->as_object()) {
            (*team.activeBoosts)[std::string(entry.key())] = int(NumberOf(entry.value()));
        }
    }
    *this = std::move(team);
    return true;
}

// Unlike the reading of a full record, this writes straight into the matchup and leaves its IDs
// and faction details alone. Without feud data there are no slots, so no user is taken.
void FactionFeudMatchup::PopulatePending(const FactionFeudData* ffData, const std::vector<std::string>& userIDs,
                                         const JObject& newDict) {
    name = PlayerFactionName();
    const std::size_t slots = ffData ? std::size_t(std::max(0, ffData->maxMember)) : 0;
    members.assign(slots, std::nullopt);
    const std::vector<int> sizes = ffData ? ffData->GetSlotCounts() : std::vector<int>{};
    const auto* teamData = newDict.if_contains("team_data");
    if (userIDs.size() > slots) {
        Engine::Debug::LogWarning("Faction Feud pending team: " + std::to_string(userIDs.size() - slots) +
                                  " user(s) beyond the feud's limit dropped");
    }
    for (std::size_t i = 0; i < userIDs.size() && i < slots; ++i) {
        std::vector<FeudLineup> lineups;
        std::vector<std::string> lineupIds;
        const auto* entries = teamData && teamData->is_object() ? teamData->as_object().if_contains(userIDs[i]) : nullptr;
        if (entries && entries->is_array()) {
            // The feud's slot counts limit how many lineups are read and how long each must be.
            // With counts of 5 and 3, a third lineup is ignored and a second one with two entries
            // is refused.
            for (std::size_t l = 0; l < entries->as_array().size() && l < sizes.size(); ++l) {
                if (auto read = ReadLineup(entries->as_array()[l], false, sizes[l])) {
                    lineupIds.push_back(std::move(read->first));
                    lineups.push_back(std::move(read->second));
                }
            }
        }
        FactionFeudMember member;
        member.Populate(AllianceManager::Instance().GetAllianceUserData(userIDs[i]), std::move(lineups),
                        std::move(lineupIds));
        members[i] = std::move(member);
    }
    // Cleared first so that tokens of an earlier team do not outlive a record without a map.
    userIdsToTokenIds.reset();
    if (const auto* map = newDict.if_contains("currency_map"); map && map->is_object()) {
        userIdsToTokenIds.emplace();
        for (const auto& entry : map->as_object()) {
            (*userIdsToTokenIds)[std::string(entry.key())] = TextOf(entry.value());
        }
    }
}

// The size of members is the team's capacity, not its head count; GetMemberCount counts the filled
// slots.
void FactionFeudMatchup::PopulateEmpty(int memberCount) {
    members.assign(std::size_t(std::max(0, memberCount)), std::nullopt);
}

void FactionFeudMatchup::PopulateTest(const std::vector<int>& teamSizes, bool isEnemy) {
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    name = PlayerFactionName() + (isEnemy ? " Evil" : "");
    const QFResourceData* owned = Economy::Resources();
    std::vector<std::shared_ptr<CharacterItem>> deck =
        owned ? owned->Characters : std::vector<std::shared_ptr<CharacterItem>>{};
    members.clear();
    if (!faction) {
        return;
    }
    for (const std::string& id : faction->MemberIds) {
        // Shuffled anew for each member, so the same character may turn up with several members.
        // Within one member the deal runs on across the lineups and does not return to a card.
        RectTransformExtensions::Shuffle(deck);
        std::vector<FeudLineup> lineups;
        std::size_t dealt = 0;
        for (int size : teamSizes) {
            FeudLineup& lineup = lineups.emplace_back();
            for (int k = 0; k < size; ++k) {
                // A deck that runs out leaves null slots: four characters dealt to two lineups of
                // 3 fill the first, then give one character and two empty slots.
                lineup.push_back(dealt < deck.size() ? deck[dealt] : nullptr);
                ++dealt;
            }
        }
        FactionFeudMember member;
        member.PopulateTest(AllianceManager::Instance().GetAllianceUserData(id), std::move(lineups), isEnemy);
        members.emplace_back(std::move(member));
    }
}

void FactionFeudMatchup::SetBrawlStartTime(std::int64_t unixTimestamp) {
    // Counts seconds from the Unix epoch in UTC, so 3600 is 01:00 on 1 January 1970.
    startTime = Engine::DateTime(1970, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc).AddSeconds(double(unixTimestamp));
}

bool FactionFeudMatchup::UpdateMatchupProgress(const JObject& brawlDict, bool isOpponent) {
    const auto* claims = brawlDict.if_contains("claim_data");
    for (auto& slot : members) {
        if (!slot) {
            continue;
        }
        // Claims sit under "claim_data" by member ID, while HP sits directly in the brawl record
        // under the member's ID.
        const auto* claim = claims && claims->is_object() ? claims->as_object().if_contains(slot->ID) : nullptr;
        const auto* hp = brawlDict.if_contains(slot->ID);
        // A member named in neither place keeps its state. One with just HP data is still updated,
        // and its earlier claims are cleared because a null claim object is passed on.
        if (claim || hp) {
            slot->UpdateMemberProgress(claim && claim->is_object() ? &claim->as_object() : nullptr,
                                       hp && hp->is_object() ? &hp->as_object() : nullptr, isOpponent);
        }
    }
    return NoneStanding();
}

// A team without members, or whose slots are all empty, also counts as having none standing.
bool FactionFeudMatchup::NoneStanding() const {
    for (const auto& slot : members) {
        if (slot && slot->GetUninjuredWrestlerCount() > 0) {
            return false;
        }
    }
    return true;
}

// The pointer leads into members, so it goes stale when the matchup is populated again.
const FactionFeudMember* FactionFeudMatchup::GetMemberByID(const std::string& memberID) const {
    for (const auto& slot : members) {
        if (slot && slot->ID == memberID) {
            return &*slot;
        }
    }
    return nullptr;
}

FactionFeudMember* FactionFeudMatchup::GetMemberByID(const std::string& memberID) {
    // std::as_const selects the const overload; without it this would call itself without end.
    // Casting the const away is valid because this object is not const here.
    return const_cast<FactionFeudMember*>(std::as_const(*this).GetMemberByID(memberID));
}

int FactionFeudMatchup::GetMemberCount() const {
    int count = 0;
    for (const auto& slot : members) {
        count += slot ? 1 : 0;
    }
    return count;
}

bool FactionFeudMatchup::HasPlayer() const {
    for (const auto& slot : members) {
        if (slot && slot->isPlayer) {
            return true;
        }
    }
    return false;
}

// Returns the member whose lineup is held by the given claimer, not the claimer itself, so it is
// meant for the matchup on the other side of the claim.
const FactionFeudMember* FactionFeudMatchup::GetClaimedMemberByMemberId(const std::string& claimingMemberId) const {
    for (const auto& slot : members) {
        if (slot && !slot->GetClaimedTeamIdByMemberId(claimingMemberId).empty()) {
            return &*slot;
        }
    }
    return nullptr;
}

const FactionFeudMember* FactionFeudMatchup::GetClaimedMemberByTeamId(const std::string& claimingTeamId) const {
    for (const auto& slot : members) {
        if (slot && !slot->GetClaimedTeamIdByTeamId(claimingTeamId).empty()) {
            return &*slot;
        }
    }
    return nullptr;
}

std::string FactionFeudMatchup::GetMemberIDClaimedByMemberID(const std::string& claimingID) const {
    const FactionFeudMember* member = GetClaimedMemberByMemberId(claimingID);
    return member ? member->ID : std::string();
}

// Adds the totals stored in the members, so a change of talent shows here only after that member's
// total has been worked out again.
int FactionFeudMatchup::GetTotalTalent() const {
    int sum = 0;
    for (const auto& slot : members) {
        sum += slot ? slot->totalTalent : 0;
    }
    return sum;
}

// The sum of the members' own scores; the server's "faction_score" is kept separately in
// factionWarScore and does not enter into it.
int FactionFeudMatchup::GetBrawlWarScore() const {
    int sum = 0;
    for (const auto& slot : members) {
        sum += slot ? slot->warScore : 0;
    }
    return sum;
}

int FactionFeudMatchup::GetMemberWarScore(const std::string& memberID) const {
    const FactionFeudMember* member = GetMemberByID(memberID);
    return member ? member->warScore : 0;
}

// Null when no token map was sent or the user is not in it; otherwise the stored token ID is
// looked up in the currency manager.
CurrencyData* FactionFeudMatchup::GetJoinTokenForUser(const std::string& userId) const {
    if (!userIdsToTokenIds) {
        return nullptr;
    }
    const auto it = userIdsToTokenIds->find(userId);
    return it == userIdsToTokenIds->end() ? nullptr : CurrencyDataManager::Instance().GetData(it->second, true);
}

// Feud 7, team A, opponent B and search time 1000 give "7-A-B-1000". The own team comes first, so
// the two sides of a brawl build different texts, and before an opponent is known the middle is
// empty, as in "7-A--1000".
std::string FactionFeudMatchup::brawlID() const {
    return feudID + "-" + teamID + "-" + opponentTeamID + "-" + std::to_string(searchStartTime);
}
