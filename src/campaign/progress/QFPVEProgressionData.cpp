// The progress trees: the server tree's parse (full replace and merge) and the fetch. The save
// section is the session's (session/player/QFPVEProgressionData.cpp).
#include "session/player/QFPVEProgressionData.h"

#include <algorithm>

#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/data/MiscParams.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyValues.h"

namespace {

using Tree = QFPVEProgressionData::Tree;

// Null, a missing key and a value of another type all become null, so lookups can be nested
// without a check at each level.
const Tree* AsTree(const Engine::Json::Value* value) {
    return value && value->is_object() ? &value->as_object() : nullptr;
}

// A value the wire means as a flag: a boolean, a number (non-zero true) or "true"/"false"/"1"/"0".
std::optional<bool> ToBool(const Engine::Json::Value& value) {
    if (value.is_bool()) {
        return value.as_bool();
    }
    // Any non-zero number is true, so 2 and -1 both count as set.
    if (const auto number = Economy::ToInt64(value)) {
        return *number != 0;
    }
    if (value.is_string()) {
        const std::string_view text = value.as_string();
        if (text == "true" || text == "True") {
            return true;
        }
        if (text == "false" || text == "False") {
            return false;
        }
    }
    // An unreadable value is left for the caller to decide; the callers here store false for it.
    return std::nullopt;
}

// Elements that are not strings are dropped, and anything but a list gives an empty result, so
// callers cannot tell a missing list from an empty one.
std::vector<std::string> Texts(const Engine::Json::Value* value) {
    std::vector<std::string> texts;
    if (value && value->is_array()) {
        for (const auto& element : value->as_array()) {
            if (element.is_string()) {
                texts.emplace_back(element.as_string());
            }
        }
    }
    return texts;
}

// An absent or unreadable number leaves the stored one alone. This is what lets a partial tree be
// merged over a full one: a reply without the key does not reset it to 0.
void StoreInt(Tree& entry, const Tree& from, const char* key, std::string_view owner) {
    if (const auto* value = from.if_contains(key)) {
        if (const auto number = Economy::ToInt32(*value)) {
            entry[key] = *number;
        } else {
            Engine::Debug::LogWarning("progress of '" + std::string(owner) + "' has a \"" + key +
                                      "\" that is no integer; it is ignored");
        }
    }
}

// Works as StoreInt does, but passes over a value of the wrong type without a warning.
void StoreText(Tree& entry, const Tree& from, const char* key) {
    if (const auto* value = from.if_contains(key); value && value->is_string()) {
        entry[key] = value->as_string();
    }
}

// Unlike the two above, a key that is present is always written: anything but an object becomes
// null, which is how a reply can clear a stored tree. Only an absent key keeps the old one.
void StoreTree(Tree& entry, const Tree& from, const char* key) {
    if (const auto* value = from.if_contains(key)) {
        entry[key] =
            value->is_object() ? Engine::Json::Value(value->as_object()) : Engine::Json::Value(nullptr);
    }
}

} // namespace

// Turns the server's difficulty names into the keys of the stored trees. The values must stay
// decimal digits, since ParseLeague converts them back to an index: "hard" becomes "1" and then 1.
// The transparent comparison allows lookups by string view.
const std::map<std::string, std::string, std::less<>>& QFPVEProgressionData::difficulty_map() {
    static const std::map<std::string, std::string, std::less<>> map = {
        {"normal", "0"}, {"hard", "1"}, {"hell", "2"}};
    return map;
}

const std::vector<std::string>& QFPVEProgressionData::UnlockSequenceTypes() {
    static const std::vector<std::string> types = {
        UNLOCK_BOOK,
        UNLOCK_LEAGUE,
        CLEAR_DAILY_LEAGUE,
        UNLOCK_DIFFICULTY,
        CLEAR_HARDMODE,
        CLEAR_ALLSTARS,
        CLEAR_CHARACTER,
        CLEAR_CHARACTER_SURVIVOR_STORIES_TILE,
        CLEAR_CHARACTER_REWARD_COLLECTED,
    };
    return types;
}

// ---- navigation -----------------------------------------------------------------------------------

Tree* QFPVEProgressionData::GetTargetObject(Tree* value, std::string_view key, bool add) {
    if (!value) {
        return nullptr;
    }
    // An entry that exists but is no object gives null even when adding is asked for, so its value
    // is not overwritten.
    if (auto* entry = value->if_contains(key)) {
        return entry->is_object() ? &entry->as_object() : nullptr;
    }
    if (!add) {
        return nullptr;
    }
    // The pointer leads into the parent's own storage. Adding another key to the same parent can
    // move its entries, so look the object up again after such an addition.
    return &(*value)[key].emplace_object();
}

std::string QFPVEProgressionData::QuestLineName(QuestLineEnum line) {
    return Engine::EnumToString(line);
}

std::string QFPVEProgressionData::GetDictHeadingFromLeague(std::string_view leagueId) {
    // A league without a row, or a call before the table exists, falls back to the main quest
    // line, so there is a heading in every case.
    const LeagueData* league =
        LeagueDataManager::HasInstance() ? LeagueDataManager::Instance().GetData(leagueId, true) : nullptr;
    return QuestLineName(league ? league->QuestLine : QuestLineEnum::Main);
}

// ---- the server tree ------------------------------------------------------------------------------

void QFPVEProgressionData::DeserializePVEProgress(const Engine::Json::Object& dict) {
    const std::string incoming = Engine::Json::Write(dict);
    // Both trees are emptied first because the update below only adds and overwrites; without
    // this, quests gone from the server's tree would remain. The last active quests are not
    // cleared, so they survive a reply that lists none.
    MapNodeStatus.clear();
    MapNodePersistentStatus.clear();
    UpdatePVEProgress(dict);
    Engine::Debug::Log("PVE progress from the server: " + incoming);
    Engine::Debug::Log("PVE progress status tree: " + Engine::Json::Write(MapNodeStatus));
    // Listeners are called once both trees are filled. A partial merge goes straight to
    // UpdatePVEProgress and does not reach this call.
    onUpdate.Invoke(*this);
}

// Lays the given tree over what is stored: keys it lacks keep their old values. The full replace
// uses it too, after emptying the trees.
void QFPVEProgressionData::UpdatePVEProgress(const Engine::Json::Object& dict) {
    // "new" lists never-played quests of the whole tree; the leagues' own lists say the same.
    (void)Texts(dict.if_contains(NEW));
    if (const auto* books = dict.if_contains("books")) {
        if (const Tree* bookTree = AsTree(books)) {
            for (const auto& [bookId, book] : *bookTree) {
                ParseBook(MapNodeStatus, bookId, book);
            }
        } else {
            Engine::Debug::LogWarning("PVE progress \"books\" is not an object; it is ignored");
        }
    }
    // These books have the same shape as the ordinary ones and go through the same parser, but
    // into the persistent tree, so the two sets of progress stay apart.
    if (const Tree* lifetime = AsTree(dict.if_contains("lte_persistent_data"))) {
        if (const Tree* books = AsTree(lifetime->if_contains("books"))) {
            for (const auto& [bookId, book] : *books) {
                ParseBook(MapNodePersistentStatus, bookId, book);
            }
        }
    }
    for (auto [key, field] : {std::pair{"last_active_quest", &LastActiveQuest},
                              std::pair{"last_active_quest_main", &LastActiveQuestMain}}) {
        // The last element of the list wins: ["q3", "q7"] stores "q7". A missing or empty list
        // keeps the quest already stored.
        const std::vector<std::string> quests = Texts(dict.if_contains(key));
        if (!quests.empty()) {
            *field = quests.back();
        }
    }
}

// Files a book as heading, then difficulty, then league, then quest. A bad book, difficulty or
// league is skipped alone, so the rest of the reply still counts.
void QFPVEProgressionData::ParseBook(Tree& base, std::string_view bookId, const Engine::Json::Value& value) {
    const Tree* book = AsTree(&value);
    if (!book) {
        Engine::Debug::LogWarning("PVE progress book '" + std::string(bookId) +
                                  "' is not an object; it is skipped");
        return;
    }
    const bool defaultBook = bookId == "Default";
    // Null marks the "Default" book, whose leagues each choose a heading later. For other books
    // this one heading serves all difficulties, and the pointer stays good because nothing more is
    // added to the base while the book is parsed.
    Tree* headingEntry = defaultBook ? nullptr : GetOrAddDictionary(base, GetDictHeading(bookId, *book));
    const Tree* difficulties = AsTree(book->if_contains("difficulties"));
    if (!difficulties) {
        return;
    }
    for (const auto& [name, difficulty] : *difficulties) {
        // An unknown name must not go on, as the later code needs an index. "normal" goes on as
        // "0", "hell" as "2".
        const auto index = difficulty_map().find(std::string_view(name));
        if (index == difficulty_map().end()) {
            Engine::Debug::LogWarning("PVE progress book '" + std::string(bookId) + "' has the difficulty '" +
                                      std::string(name) + "', which is none; it is skipped");
            continue;
        }
        if (const Tree* difficultyTree = AsTree(&difficulty)) {
            ParseDifficulty(base, index->second, *difficultyTree, headingEntry, bookId);
        } else {
            Engine::Debug::LogWarning("PVE progress book '" + std::string(bookId) + "' difficulty '" +
                                      std::string(name) + "' is not an object; it is skipped");
        }
    }
}

// The first league found in any difficulty speaks for the whole book, so the book is filed under
// that league's quest line. A book without leagues falls back to its own id.
std::string QFPVEProgressionData::GetDictHeading(std::string_view bookId, const Tree& book) const {
    if (const Tree* difficulties = AsTree(book.if_contains("difficulties"))) {
        for (const auto& [name, difficulty] : *difficulties) {
            const Tree* leagues =
                AsTree(AsTree(&difficulty) ? AsTree(&difficulty)->if_contains("leagues") : nullptr);
            if (leagues && !leagues->empty()) {
                return GetDictHeadingFromLeague(leagues->begin()->key());
            }
        }
    }
    return std::string(bookId);
}

void QFPVEProgressionData::ParseDifficulty(Tree& base, const std::string& difficulty, const Tree& value,
                                           Tree* headingEntry, std::string_view bookId) {
    const Tree* leagues = AsTree(value.if_contains("leagues"));
    if (!leagues) {
        return;
    }
    // For a book with a heading, all leagues of this difficulty share this record. It stays null
    // for the "Default" book, and also when the stored value under the key is no object.
    Tree* difficultyEntry = headingEntry ? GetOrAddDictionary(*headingEntry, difficulty) : nullptr;
    if (difficultyEntry) {
        // The completed list is created even if no league turns out complete, so readers find an
        // empty object instead of a missing key.
        GetOrAddDictionary(*difficultyEntry, COMPLETED_LIST);
    }
    for (const auto& [leagueId, league] : *leagues) {
        const Tree* leagueTree = AsTree(&league);
        if (!leagueTree) {
            Engine::Debug::LogWarning("PVE progress book '" + std::string(bookId) + "' league '" +
                                      std::string(leagueId) + "' is not an object; it is skipped");
            continue;
        }
        Tree* entry = difficultyEntry;
        if (!headingEntry) {
            // The "Default" book files each league under its own quest line.
            Tree* line = GetOrAddDictionary(base, GetDictHeadingFromLeague(leagueId));
            // Line and record are looked up anew for each league, because adding another quest
            // line to the base can move the lines found before.
            entry = line ? GetOrAddDictionary(*line, difficulty) : nullptr;
            if (entry) {
                GetOrAddDictionary(*entry, COMPLETED_LIST);
            }
        }
        if (!entry) {
            continue;
        }
        // The completed list is found after the league is parsed: adding the league to the
        // difficulty's record may move the list.
        if (ParseLeague(difficulty, leagueId, *leagueTree, *entry)) {
            // The list is an object used as a set, with league ids as keys, so parsing a league
            // again does not add a second mark. A false result adds nothing and also removes
            // nothing.
            if (Tree* completed = GetTargetObject(entry, COMPLETED_LIST, true)) {
                (*completed)[leagueId] = 1;
            }
        }
    }
}

// Merges one league and tells whether it counts as completed at this difficulty. The league's own
// fields and its quests end up side by side in one object, with the quests under their ids.
bool QFPVEProgressionData::ParseLeague(const std::string& difficulty, std::string_view leagueId,
                                       const Tree& value, Tree& difficultyEntry) {
    std::optional<std::vector<std::string>> newList;
    if (const auto* list = value.if_contains(NEW)) {
        newList = Texts(list);
    }
    Tree* leagueEntry = GetOrAddDictionary(difficultyEntry, leagueId);
    if (!leagueEntry) {
        return false;
    }
    if (const auto* loadout = value.if_contains("loadout")) {
        (*leagueEntry)["loadout"] = *loadout;
    }
    // Each number is stored by itself, so one bad value does not hold back the others.
    for (const char* key : {"total_talent", "reward_tier", "used_free_plays"}) {
        StoreInt(*leagueEntry, value, key, leagueId);
    }
    StoreText(*leagueEntry, value, "unique_id");
    StoreTree(*leagueEntry, value, "character_health_state");
    // A flag that is present but unreadable is stored as false; an absent one keeps its old value.
    if (const auto* claimed = value.if_contains(REWARDS_CLAIMED)) {
        (*leagueEntry)[REWARDS_CLAIMED] = ToBool(*claimed).value_or(false);
    }
    const Tree* quests = AsTree(value.if_contains("quests"));
    // A reply may carry league fields without quests. They are merged by now, and false keeps the
    // league from being marked completed on no evidence.
    if (!quests) {
        return false;
    }
    int starred = 0;
    for (const auto& [questId, quest] : *quests) {
        const Tree* questTree = AsTree(&quest);
        if (!questTree) {
            Engine::Debug::LogWarning("PVE progress league '" + std::string(leagueId) + "' quest '" +
                                      std::string(questId) + "' is not an object; it is skipped");
            continue;
        }
        // Only a positive star count is a win. A never-played quest returns -1 and one without
        // stars 0, and neither is counted.
        if (ParseQuest(questId, newList ? &*newList : nullptr, *questTree, *leagueEntry) > 0) {
            ++starred;
        }
    }
    const LeagueData* row =
        LeagueDataManager::HasInstance() ? LeagueDataManager::Instance().GetData(leagueId, true) : nullptr;
    // The conversion cannot throw, since the text is one of the values of difficulty_map.
    const int index = std::stoi(difficulty);
    // The index is checked against the row before it is used, because a league need not list
    // quests for each difficulty.
    const std::size_t quests_at_difficulty = row && index < int(row->QuestsWithDifficulty.size())
                                                 ? row->QuestsWithDifficulty[std::size_t(index)].size()
                                                 : 0;
    // With five quests in the row at this difficulty, five starred quests in this tree complete
    // the league and four do not. A league without a row is not completed, as there is nothing to
    // measure it against.
    return row && std::size_t(starred) >= quests_at_difficulty;
}

// Merges one quest and returns its stars for the league's count: the number sent, -1 for a
// never-played quest, or 0 when no usable number came.
int QFPVEProgressionData::ParseQuest(std::string_view questId, const std::vector<std::string>* newList,
                                     const Tree& value, Tree& leagueEntry) {
    Tree* entry = GetOrAddDictionary(leagueEntry, questId);
    if (!entry) {
        return 0;
    }
    // A list that is sent replaces the stored one as a whole; it is not appended to. Elements that
    // are no numbers are dropped, which shifts the later ones forward.
    if (const auto* damage = value.if_contains("opponent_damage"); damage && damage->is_array()) {
        Engine::Json::Array floats;
        for (const auto& element : damage->as_array()) {
            if (element.is_number()) {
                floats.emplace_back(element.to_number<double>());
            }
        }
        (*entry)["opponent_damage"] = std::move(floats);
    }
    // Also replaced as a whole, so an empty list from the server clears the stored ids, while a
    // missing key keeps them.
    if (const auto* winners = value.if_contains("winner_ids"); winners && winners->is_array()) {
        Engine::Json::Array ids;
        for (const std::string& id : Texts(winners)) {
            ids.emplace_back(id);
        }
        (*entry)["winner_ids"] = std::move(ids);
    }
    StoreInt(*entry, value, PLAYED, questId);
    StoreText(*entry, value, REFRESH_TIME);
    int result = 0;
    // The league's "new" list is asked before "stars", so a quest in both is stored as -1. That
    // keeps "never played" distinct from "played with 0 stars".
    if (newList && std::find(newList->begin(), newList->end(), questId) != newList->end()) {
        (*entry)[STAR] = -1;
        result = -1;
    } else if (const auto* stars = value.if_contains("stars")) {
        // An unreadable count leaves the stored stars as they were, and the quest returns 0, so it
        // does not help to complete the league.
        if (const auto number = Economy::ToInt32(*stars)) {
            (*entry)[STAR] = *number;
            result = *number;
        } else {
            Engine::Debug::LogWarning("PVE progress quest '" + std::string(questId) +
                                      "' has \"stars\" that are no integer; they are ignored");
        }
    }
    // As with the claimed flag, a value that cannot be read becomes false and a missing key
    // changes nothing.
    if (const auto* completed = value.if_contains(COMPLETED)) {
        (*entry)[COMPLETED] = ToBool(*completed).value_or(false);
    }
    StoreTree(*entry, value, STATS);
    StoreInt(*entry, value, FREE_PLAYS, questId);
    return result;
}

void QFPVEProgressionData::DeserializeCompletedMapNodes(std::vector<std::string>& list,
                                                        const Engine::Json::Array& nodes) {
    // The array is wrapped in a value because the text reader takes one; this copies it. The
    // caller's list is replaced, not extended.
    const Engine::Json::Value value(nodes);
    list = Texts(&value);
}

void QFPVEProgressionData::DeserializeUnlockedAndNeverPlayedMapNodes(std::vector<std::string>& list,
                                                                     const Engine::Json::Array& nodes) {
    // The three lists have the same form, so one reader serves them all and a change to it affects
    // each.
    DeserializeCompletedMapNodes(list, nodes);
}

void QFPVEProgressionData::DeserializeUnlockedMapNodes(std::vector<std::string>& list,
                                                       const Engine::Json::Array& nodes) {
    DeserializeCompletedMapNodes(list, nodes);
}

// The main book is the one whose league holds the first quest after the tutorial, looked up at
// difficulty 0. If that quest or its league is not found, no book counts as the main one.
bool QFPVEProgressionData::IsMainBook(std::string_view bookId) {
    const QuestData* first = QuestDataManager::GetDataWithDifficulty(MiscParams::FirstPostFTUEQuest(), 0);
    const LeagueData* league = first ? first->League() : nullptr;
    return league && league->BookID == bookId;
}

// ---- the fetch ------------------------------------------------------------------------------------

void QFPVEProgressionData::RefreshPVEProgress(OrvCore::MessageCallback callback) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session) {
        Engine::Debug::LogError("no session to fetch the PVE progress with");
        // The callback is still called, with failure and no payload, so that a caller waiting on
        // the fetch can go on.
        if (callback) {
            callback(false, nullptr);
        }
        return;
    }
    // The session is passed on explicitly; the overload below is also used directly by the
    // after-login load step, which brings its own.
    RefreshPVEProgress(*manager->session, std::move(callback));
}

void QFPVEProgressionData::RefreshPVEProgress(Session& session, OrvCore::MessageCallback callback) {
    auto op = Multiplayer::Multiplayer::GetPVEProgress(session, std::move(callback));
    // The operation is tied to its reply on the bus before it is executed, so the block is in
    // place when the answer comes. Without a bus the request is still sent, only without the
    // block.
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_PVE_PROGRESS, nullptr, op);
    }
    // The reply is not read here: the GET_PVE_PROGRESS handler on the bus replaces the progress,
    // so the trees are still the old ones when this method has merely started the request.
    op->Execute();
}
