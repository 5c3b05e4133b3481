/*
 * Binds every league, at each difficulty, to the map node template its row names, and answers
 * lookups of those bindings. Update waits for a ready session and then lets Initiate bind
 * everything once. An entry is either a plain template id or a weighted list, from which one id is
 * drawn with a random stream seeded from the run seed. Lookups made before binding find nothing.
 */
#include "campaign/tables/LeagueManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "campaign/tables/CampaignText.h"
#include "campaign/tables/LeagueDataManager.h"
#include "engine/Log.h"
#include "session/SessionManager.h"

namespace {
// Keeps the campaign's stream apart from other streams seeded from the same run seed.
constexpr int kRulesSalt = 0x4C47; // "LG"
} // namespace

// One map per difficulty. A further difficulty needs a case here, since BindLeague and the lookups
// treat null as nothing to bind or find.
std::map<std::string, MapNodeTemplateData*, std::less<>>* LeagueManager::TemplatesAt(int difficulty) {
    switch (difficulty) {
    case 0:
        return &mapTemplate_0;
    case 1:
        return &mapTemplate_1;
    case 2:
        return &mapTemplate_2;
    default:
        return nullptr;
    }
}

const std::map<std::string, MapNodeTemplateData*, std::less<>>*
LeagueManager::TemplatesAt(int difficulty) const {
    // The cast only reuses the switch above, which changes nothing, and the result becomes const
    // again.
    return const_cast<LeagueManager*>(this)->TemplatesAt(difficulty);
}

MapNodeTemplateData* LeagueManager::GetLeagueMapTemplateData(std::string_view leagueId,
                                                             int difficulty) const {
    const auto* templates = TemplatesAt(difficulty);
    if (!templates) {
        return nullptr;
    }
    const auto found = templates->find(leagueId);
    // Null covers both a league never bound and one stored with a null template after a failed
    // draw.
    return found == templates->end() ? nullptr : found->second;
}

std::string LeagueManager::GetLeagueMapTemplateID(std::string_view leagueId, int difficulty) const {
    const MapNodeTemplateData* bound = GetLeagueMapTemplateData(leagueId, difficulty);
    return bound ? bound->ID() : std::string();
}

void LeagueManager::Update() {
    if (!m_InitDone && SessionManager::HasInstance() && SessionManager::Instance()->IsReady()) {
        Initiate();
    }
}

void LeagueManager::Initiate() {
    // Without the league table the flag stays unset, so the next Update tries again.
    if (m_InitDone || !LeagueDataManager::HasInstance()) {
        return;
    }
    m_InitDone = true;
    // All weighted draws share one stream, so changing the order of these loops changes the
    // templates drawn for the same seed.
    for (const LeagueData* league : LeagueDataManager::Instance().GetDatabase()) {
        for (int d = 0; d < kDifficulties; ++d) {
            BindLeague(*league, d);
        }
    }
}

Engine::RandomStream& LeagueManager::Rules() {
    // The run seed is read at the first draw; later draws continue the same sequence.
    if (!rules_) {
        rules_.emplace(Engine::Random::RunSeed() ^ kRulesSalt);
    }
    return *rules_;
}

void LeagueManager::BindLeague(const LeagueData& league, int difficulty) {
    auto* templates = TemplatesAt(difficulty);
    if (!templates || difficulty >= int(league.MapNodeTemplateIDs.size())) {
        return;
    }
    const std::string& entry = league.MapNodeTemplateIDs[std::size_t(difficulty)];
    if (entry.empty()) {
        return;
    }
    auto row = [](std::string_view id) {
        return MapNodeTemplateDataManager::HasInstance()
                   ? MapNodeTemplateDataManager::Instance().GetData(id, true)
                   : nullptr;
    };
    // Only a '|' marks a weighted list; other entries are looked up whole as an id. This branch
    // overwrites an existing binding, while the plain one keeps the first and reports the second.
    if (entry.find('|') != std::string::npos) {
        const auto drawn = DrawWeighted(league, entry);
        (*templates)[league.ID()] = drawn ? row(*drawn) : nullptr;
        return;
    }
    if (templates->contains(league.ID())) {
        Engine::Debug::LogError("league.ID [" + league.ID() + "] already EXISTS in mapTemplate_" +
                                std::to_string(difficulty));
        return;
    }
    (*templates)[league.ID()] = row(entry);
}

std::optional<std::string> LeagueManager::DrawWeighted(const LeagueData& league, std::string_view entry) {
    std::vector<std::pair<std::string, int>> items;
    for (const std::string& item : CampaignText::SplitTrimmed(entry, '|')) {
        const std::size_t semicolon = item.find(';');
        const auto weight = semicolon == std::string::npos
                                ? std::nullopt
                                : CampaignText::ParseInt(item.substr(semicolon + 1));
        // One malformed item is left out; the other items and the other leagues still bind.
        if (!weight) {
            Engine::Debug::LogError("DATA ERROR: league '" + league.ID() +
                                    "' has the weighted map template '" + item +
                                    "', which is not <template id>;<weight>; it is left out");
            continue;
        }
        items.emplace_back(std::string(Engine::Trim(std::string_view(item).substr(0, semicolon))), *weight);
    }
    Engine::RandomStream& random = Rules();
    // Shuffles from the back, relying on Next staying below its upper bound. The odds do not
    // depend on it, but it consumes random numbers, so removing it would change later draws.
    for (std::size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[std::size_t(random.Next(0, int(i)))]);
    }
    long long total = 0;
    for (const auto& item : items) {
        // Negative weights count as 0, matching the skip in the loop below, and the 64-bit sum
        // avoids overflow.
        total += std::max(item.second, 0);
    }
    if (total < 1) {
        return std::nullopt;
    }
    // Walks the weights until the pick falls inside one. With A;1 then B;3 the total is 4; a pick
    // of 2 passes A, becomes 1 and lands in B.
    long long pick = random.Next(0, int(std::min<long long>(total, 0x7fffffff)));
    for (const auto& [id, weight] : items) {
        if (weight <= 0) {
            continue;
        }
        if (pick < weight) {
            return id;
        }
        pick -= weight;
    }
    return std::nullopt;
}
