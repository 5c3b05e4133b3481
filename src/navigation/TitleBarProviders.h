// What the title strip shows of the features' screens, without naming them: a screen whose title
// is data of its own registers a title provider under its short name; the campaign map's league
// gives the difficulty toggle and the star tally; the city's builders fill the worker bars. Each
// starts empty, and then the strip does without it (the screen's listed title, no map league, no
// city). The composition root fills them (src/game/NavigationTitleBar.cpp); every reader calls
// EnsureInstalled first.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/screens/UIScreen.h"

namespace Engine {
class GameObject;
}
namespace Orv::Jobs {
class BuildJob;
}

class TitleBarProviders {
public:
    // The title (before localisation) of the screen on top; none falls back to the listed title.
    using TitleProvider = std::function<std::optional<std::string>(UIScreen* top)>;
    // By screen short name.
    static inline std::map<std::string, TitleProvider, std::less<>> titles;

    // The campaign map's league: whether the player plays its book at a difficulty other than
    // normal (none without a map league), and the stars it has earned at a difficulty with the
    // most it could earn.
    static inline std::function<std::optional<bool>()> mapLeagueNotNormal;
    struct StarTally {
        int stars = 0;
        int maximum = 0;
    };
    static inline std::function<std::optional<StarTally>(int difficulty)> mapLeagueStars;

    // The city's builders: the running build jobs by time left with how far each has come, and
    // how many may run at once; none while the city is off.
    struct Workers {
        std::vector<Orv::Jobs::BuildJob*> jobs;
        std::vector<float> progress;
        int concurrencyLimit = 0;
    };
    static inline std::function<std::optional<Workers>()> cityWorkers;
    // The worker tool tip: its template, and the parameters that hand it the jobs.
    static inline std::function<const Engine::GameObject*()> workerTooltipTemplate;
    static inline std::function<void(UIScreen::ScreenInfo&, const std::vector<Orv::Jobs::BuildJob*>&)>
        setWorkerTooltipJobs;

    // Lets the composition root fill the slots, once per run; later calls do nothing.
    static void EnsureInstalled() {
        static bool installed = false;
        if (!installed) {
            installed = true;
            Install();
        }
    }

private:
    static void Install();
};
