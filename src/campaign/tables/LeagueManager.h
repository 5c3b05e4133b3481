// Binds each league to its map node template per difficulty, once, on the first frame the session
// is ready. An entry of the league row is a template id, or a weighted list "<id>;<weight>|..."
// from which one template is drawn on the campaign's own rule stream (seeded from the run's seed),
// never on the stream presentation draws from.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/Random.h"

class LeagueData;
class MapNodeTemplateData;

class LeagueManager : public OrvCore::Singleton<LeagueManager> {
public:
    static constexpr int kDifficulties = 3;

    // League id -> its template at difficulty 0, 1 and 2; an entry may hold none.
    std::map<std::string, MapNodeTemplateData*, std::less<>> mapTemplate_0;
    std::map<std::string, MapNodeTemplateData*, std::less<>> mapTemplate_1;
    std::map<std::string, MapNodeTemplateData*, std::less<>> mapTemplate_2;
    bool m_InitDone = false;

    // The bound template; null for another difficulty, an unbound league or an entry without one.
    MapNodeTemplateData* GetLeagueMapTemplateData(std::string_view leagueId, int difficulty) const;
    std::string GetLeagueMapTemplateID(std::string_view leagueId, int difficulty) const;
    // Binds every league of the table (a second call does nothing).
    void Initiate();
    // Binds one league's entry at a difficulty.
    void BindLeague(const LeagueData& league, int difficulty);

    void Update() override;

private:
    std::map<std::string, MapNodeTemplateData*, std::less<>>* TemplatesAt(int difficulty);
    const std::map<std::string, MapNodeTemplateData*, std::less<>>* TemplatesAt(int difficulty) const;
    // The template drawn from a weighted entry: none when the weights sum to less than 1.
    std::optional<std::string> DrawWeighted(const LeagueData& league, std::string_view entry);
    Engine::RandomStream& Rules();

    std::optional<Engine::RandomStream> rules_;
};
