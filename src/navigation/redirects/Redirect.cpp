/*
 * Turns links into Redirect objects and carries them out. CreateFromUri splits the link, chooses a
 * kind by its target and parses the path for the ids that kind needs. Go and IsAvailableForRBE
 * then find the kind's handler in RedirectRegistry and pass the callback on. Game data is also
 * reached through registry slots, which may be empty: EnsureInstalled comes before each read, and
 * an empty slot counts as nothing found.
 */
#include "navigation/redirects/Redirect.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/TextSplit.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "navigation/redirects/RedirectRegistry.h"
#include "ui/screens/UIManager.h"

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The character goes in as unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

// Without a UIManager the push is dropped and the caller is not told.
void QueueWith(const char* shortName, UIScreen::InfoPtr info) {
    if (UIManager* screens = Screens()) {
        screens->QueuePush(shortName, std::move(info));
    }
}

using Registry = RedirectRegistry;

LeagueData* LeagueRow(std::string_view id) {
    Registry::EnsureInstalled();
    return Registry::league ? Registry::league(id) : nullptr;
}

bool IsFightCardRow(std::string_view id) {
    Registry::EnsureInstalled();
    return Registry::isFightCardRow && Registry::isFightCardRow(id);
}

const std::vector<LeagueData*>* BookRows(std::string_view id) {
    Registry::EnsureInstalled();
    return Registry::book ? Registry::book(id) : nullptr;
}

// The event the player was last sent, else the table's row.
std::shared_ptr<RBEEventData> RBEEvent(const std::string& id) {
    Registry::EnsureInstalled();
    return Registry::rbeEvent ? Registry::rbeEvent(id) : nullptr;
}

LeagueData* LeagueOf(const QuestData* quest) {
    Registry::EnsureInstalled();
    return quest && Registry::leagueOf ? Registry::leagueOf(quest) : nullptr;
}

} // namespace

// ---- the base ----------------------------------------------------------------------------------

void Redirect::Invoke(const Callback& callback, bool isSuccess) {
    if (callback) {
        callback(isSuccess);
    }
}

// The old refusal is cleared before the callback runs, so the callback does not find a stale
// reason.
void Redirect::Succeed(const Callback& callback) {
    refusal_.clear();
    Invoke(callback, true);
}

// The reason is logged before it is moved from, and stored before the callback runs, so the
// callback can already rely on it.
void Redirect::Refuse(const Callback& callback, std::string reason) {
    Engine::Debug::LogWarning("redirect to " + target_ + " refused: " + reason);
    refusal_ = std::move(reason);
    Invoke(callback, false);
}

void Redirect::Queue(const char* shortName) {
    QueueWith(shortName, std::make_shared<UIScreen::ScreenInfo>());
}

std::string Redirect::StripKey(std::string_view input, std::string_view key) {
    std::string out(input);
    // An empty key would be found at the same position forever, so it is skipped. Each search
    // resumes where the last erase happened. Of the percent escapes only "%20" is decoded:
    // "quest=a%20b" with key "quest=" gives "a b".
    if (!key.empty()) {
        for (auto at = out.find(key); at != std::string::npos; at = out.find(key, at)) {
            out.erase(at, key.size());
        }
    }
    Engine::ReplaceAll(out, "%20", " ");
    return out;
}

void Redirect::ParseLeagueQuestDifficulty(std::string_view localPath, LeagueData*& league, QuestData*& quest,
                                          int& difficulty) {
    // The segments may come in any order, so the ids are only collected in the loop and resolved
    // after it. A quest wins over a league, and a league over a book. All three outputs are
    // overwritten, whatever the caller passed in.
    std::string questId, leagueId, bookId;
    difficulty = 0;
    for (const std::string& segment : OrvCore::SplitAll(localPath, '/')) {
        if (segment.empty()) {
            continue;
        }
        // The keys are looked for anywhere in the segment, not just at its start, and the first
        // test that matches decides.
        if (segment.find("quest=") != std::string::npos) {
            questId = StripKey(segment, "quest=");
        } else if (segment.find("league=") != std::string::npos) {
            leagueId = StripKey(segment, "league=");
            // A league id also stands in as the book id until a "book=" segment gives one, so
            // "league=x" still finds a book named x when no league has that id.
            if (bookId.empty()) {
                bookId = leagueId;
            }
        } else if (segment.find("book=") != std::string::npos) {
            bookId = StripKey(segment, "book=");
        } else if (segment.find("difficulty=") != std::string::npos) {
            const std::string value = StripKey(segment, "difficulty=");
            if (!value.empty()) {
                int parsed = 0;
                // The whole value must be a number that fits an int: "3" gives 3, while "3x" gives
                // 0. After the step down to a zero base, "3" becomes 2, and both "0" and "3x" stay
                // at 0.
                const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
                difficulty = error == std::errc() && end == value.data() + value.size() ? parsed : 0;
            }
            // Links count difficulties from 1.
            difficulty = std::max(difficulty - 1, 0);
        } else if (LeagueRow(segment) || IsFightCardRow(segment)) {
            // A segment without a key is recognised by looking it up, first as a league or fight
            // card row, then as a book. One that matches neither is ignored.
            leagueId = segment;
        } else if (BookRows(segment)) {
            bookId = segment;
        }
    }
    quest = nullptr;
    league = nullptr;
    if (!questId.empty()) {
        Registry::EnsureInstalled();
        quest = Registry::quest ? Registry::quest(questId, difficulty) : nullptr;
        // A quest that is found settles the league too, even if that is null; a "league=" in the
        // same path is then not used. An unknown quest falls through to the league and book ids.
        if (quest) {
            league = LeagueOf(quest);
            return;
        }
    }
    if (!leagueId.empty()) {
        league = LeagueRow(leagueId);
        if (league) {
            return;
        }
    }
    if (!bookId.empty()) {
        const std::vector<LeagueData*>* book = BookRows(bookId);
        // A book stands for its first league; an empty book leaves the league null.
        league = book && !book->empty() ? book->front() : nullptr;
    }
}

void Redirect::ParseRequirementWrestlerId(std::string_view localPath, std::string& requirement,
                                          std::string& wrestlerOrGroupId) {
    // The last segment without "required=" becomes the id. An output the path does not mention is
    // left untouched, so callers pass in empty strings.
    for (const std::string& segment : OrvCore::SplitAll(localPath, '/')) {
        if (segment.empty()) {
            continue;
        }
        if (segment.find("required=") != std::string::npos) {
            requirement = StripKey(segment, "required=");
        } else {
            wrestlerOrGroupId = segment;
        }
    }
}

namespace {
// The host's target and the path below it (one leading "/" dropped); false for a host that is not
// dat.action.<target>. The host is compared in lower case; the scheme is not examined.
bool SplitLink(std::string_view uri, std::string& target, std::string_view& path) {
    // The host ends at the first "/", "?" or "#", and the path at the first "?" or "#". A host
    // "Dat.Action.Roster" followed by "/required=A?x" gives the target "roster" and the path
    // "required=A". The path keeps its case and is a view into uri, so uri must outlive it. Host
    // parts after the third are ignored.
    const std::size_t schemeEnd = uri.find("://");
    if (schemeEnd == std::string_view::npos) {
        return false;
    }
    std::string_view rest = uri.substr(schemeEnd + 3);
    const std::size_t pathStart = rest.find_first_of("/?#");
    const std::string host = Lower(rest.substr(0, pathStart));
    path = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const std::vector<std::string> parts = OrvCore::SplitAll(host, '.');
    if (parts.size() < 3 || parts[0] != "dat" || parts[1] != "action") {
        return false;
    }
    target = parts[2];
    return true;
}
} // namespace

// Empty when the link does not have the expected form. A target that CreateFromUri does not know
// is still returned.
std::string Redirect::TargetOf(std::string_view uri) {
    std::string target;
    std::string_view path;
    return SplitLink(uri, target, path) ? target : std::string();
}

std::shared_ptr<Redirect> Redirect::CreateFromUri(std::string_view uri) {
    std::string target;
    std::string_view path;
    // Callers must expect null in three cases: a link of another form, an unknown target, and an
    // "rbe" link whose event is not found.
    if (!SplitLink(uri, target, path)) {
        return nullptr;
    }
    const std::string pathText(path);
    std::shared_ptr<Redirect> made;
    if (target == "alliance") {
        made = std::make_shared<RedirectToAlliance>();
    } else if (target == "book") {
        made = std::make_shared<RedirectToBattleHub>();
    } else if (target == "dailyreward") {
        made = std::make_shared<RedirectToDailyReward>();
    } else if (target == "factionwar") {
        made = std::make_shared<RedirectToFactionFeud>();
    } else if (target == "fightcard") {
        LeagueData* league = nullptr;
        QuestData* quest = nullptr;
        int difficulty = 0;
        // Only the league is used here; a quest in the path matters just as a way to its league.
        ParseLeagueQuestDifficulty(path, league, quest, difficulty);
        made = std::make_shared<RedirectToFightCard>(false, league);
    } else if (target == "gacha") {
        made = std::make_shared<RedirectToGacha>(pathText);
    } else if (target == "grabbag") {
        made = std::make_shared<RedirectToGrabBag>(pathText, true);
    } else if (target == "mission") {
        made = std::make_shared<RedirectToModeSelect>("mission", RedirectToModeSelect::Mode::LTE);
    } else if (target == "missions") {
        made = std::make_shared<RedirectToMissions>(path);
    } else if (target == "offer") {
        made = std::make_shared<RedirectToOffer>(pathText);
    } else if (target == "pvedaily") {
        made = std::make_shared<RedirectToFightCard>(true, nullptr);
    } else if (target == "quests") {
        LeagueData* league = nullptr;
        QuestData* quest = nullptr;
        int difficulty = 0;
        ParseLeagueQuestDifficulty(path, league, quest, difficulty);
        // Without a known quest the link still leads to the mode selection, with whatever league
        // the path gave, possibly null.
        if (quest) {
            made = std::make_shared<RedirectToQuest>(quest, difficulty, league);
        } else {
            made = std::make_shared<RedirectToModeSelect>(league);
        }
    } else if (target == "rbe") {
        std::shared_ptr<RBEEventData> event = pathText.empty() ? nullptr : RBEEvent(pathText);
        if (!event) {
            return nullptr;
        }
        made = std::make_shared<RedirectToRBE>(std::move(event));
    } else if (target == "rivalries") {
        made = std::make_shared<RedirectToPVP>();
    } else if (target == "road") {
        made = std::make_shared<RedirectToModeSelect>("road", RedirectToModeSelect::Mode::PVE);
    } else if (target == "roster") {
        std::string requirement, id;
        ParseRequirementWrestlerId(path, requirement, id);
        // An id takes precedence; the requirement is then dropped.
        if (!id.empty()) {
            made = std::make_shared<RedirectToCharacterHub>(id);
        } else {
            made = std::make_shared<RedirectToRoster>(requirement);
        }
    } else if (target == "rosterweapons") {
        made = std::make_shared<RedirectToRosterWeapons>();
    } else if (target == "store") {
        made = std::make_shared<RedirectToStore>(RedirectToStore::kOffersTab);
    } else {
        return nullptr;
    }
    // Replaces the name the constructor set, so a refusal is logged under the target the link
    // used.
    made->target_ = target;
    return made;
}

// ---- the kinds ---------------------------------------------------------------------------------

void Redirect::Go(Callback callback) {
    RedirectRegistry::EnsureInstalled();
    const RedirectRegistry::Kind* kind = RedirectRegistry::Find(*this);
    // A kind without a handler is refused through the callback, so the caller gets an answer
    // either way. The callback is moved only after this branch, which still needs it.
    if (!kind || !kind->go) {
        Refuse(callback, "not in this client");
        return;
    }
    kind->go(*this, std::move(callback));
}

void Redirect::IsAvailableForRBE(Callback callback) {
    RedirectRegistry::EnsureInstalled();
    const RedirectRegistry::Kind* kind = RedirectRegistry::Find(*this);
    // A kind without a check of its own counts as available. The stored refusal is not touched
    // here.
    if (!kind || !kind->isAvailable) {
        Invoke(callback, true);
        return;
    }
    kind->isAvailable(*this, std::move(callback));
}

RedirectToCharacterHub::RedirectToCharacterHub(const std::string& wrestlerOrGroupId) : Redirect("roster") {
    // The id is tried as a group first, then as a character whose row names the group. If neither
    // table knows it, groupId keeps its initial value.
    if (SSGroupDataManager::HasInstance() && SSGroupDataManager::Instance().GetData(wrestlerOrGroupId, true)) {
        groupId = wrestlerOrGroupId;
    } else if (CharacterDataManager::HasInstance()) {
        if (const CharacterData* row = CharacterDataManager::Instance().GetData(wrestlerOrGroupId, true)) {
            groupId = row->GroupID();
        }
    }
}

RedirectToFightCard::RedirectToFightCard(bool isDaily, LeagueData* league)
    : Redirect(isDaily ? "pvedaily" : "fightcard"), league(league), isDaily(isDaily) {}

// A card given here is returned by FindCard as it is, without asking the registry.
RedirectToFightCard::RedirectToFightCard(std::shared_ptr<FightCard> fightCard)
    : Redirect("fightcard"), fightCardOverride(std::move(fightCard)) {}

RedirectToOffer::RedirectToOffer(std::string offerId) : Redirect("offer"), offerId(std::move(offerId)) {
    RedirectRegistry::EnsureInstalled();
    // The member is read through this-> because the parameter of the same name has already been
    // moved from. An empty id is not looked up.
    offer = RedirectRegistry::offerRow && !this->offerId.empty() ? RedirectRegistry::offerRow(this->offerId)
                                                                 : nullptr;
}

RedirectToOffer::RedirectToOffer(const OffersData* offer) : Redirect("offer"), offer(offer) {}

RedirectToMissions::RedirectToMissions(std::string_view localPath) : Redirect("missions") {
    constexpr std::pair<const char*, Tab> kTabs[] = {
        {"Missions", Tab::Missions}, {"Achievements", Tab::Achievements}, {"RBEs", Tab::RBEs}, {"None", Tab::None}};
    for (const auto& [name, value] : kTabs) {
        // Case does not matter. A path that matches no name leaves the tab at its initial value.
        if (Engine::EqualsIgnoreCase(localPath, name)) {
            tab = value;
        }
    }
}

RedirectToModeSelect::RedirectToModeSelect(LeagueData* league) : Redirect("quests"), league(league) {
    // Without a league the mode keeps its initial value. With one, the main quest line gives PVE
    // and any other line LTE; an empty questLineOf slot counts as the main line.
    if (league) {
        RedirectRegistry::EnsureInstalled();
        const QuestLineEnum line = RedirectRegistry::questLineOf ? RedirectRegistry::questLineOf(league) : QuestLineEnum::Main;
        mode = line == QuestLineEnum::Main ? Mode::PVE : Mode::LTE;
    }
}

// A league passed in wins; otherwise it is looked up from the quest, which may itself be null and
// then gives none.
RedirectToQuest::RedirectToQuest(QuestData* quest, int difficulty, LeagueData* league)
    : Redirect("quests"), quest(quest), league(league ? league : LeagueOf(quest)),
      difficulty(difficulty) {}

std::shared_ptr<FightCard> RedirectToFightCard::FindCard() const {
    if (fightCardOverride) {
        return fightCardOverride;
    }
    RedirectRegistry::EnsureInstalled();
    return RedirectRegistry::fightCard ? RedirectRegistry::fightCard(*this) : nullptr;
}
