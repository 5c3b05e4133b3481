// What the HUD tests share: English texts for the labels they read (put away however a test ends)
// and the journey lines a test's code logs.
#pragma once
#include <string>
#include <vector>

#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/platform/TextAssets.h"
#include "engine/util/Journey.h"
#include "modes/basketball/match/BattleGameVRNSimulation.h"

namespace HudTesting {

// The English sheet holds the given entries ("<entry name=...>...</entry>" elements).
class EnglishTexts {
public:
    explicit EnglishTexts(const std::string& entries) {
        Reset();
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        Engine::TextAssets::Register("Languages/EN_General",
                                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>" + entries + "</sheet>\n");
    }
    ~EnglishTexts() { Reset(); }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;
    static void Reset() {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
    }
};

class JourneyLines {
public:
    JourneyLines() {
        token_ = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { lines.push_back(line); });
    }
    ~JourneyLines() { Engine::Journey::lineLogged().Unsubscribe(token_); }
    JourneyLines(const JourneyLines&) = delete;
    JourneyLines& operator=(const JourneyLines&) = delete;
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& line : lines) {
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> lines;

private:
    Engine::SubscriptionToken token_ = 0;
};

// A simulated stretch of the fourth period from its start to 24 s before its end: one basket of two
// by the user's team.
inline BattleGameVRNSimulation::Results FourthPeriodTo24Seconds() {
    BattleGameVRNSimulation::Results last;
    last.gamePeriod = 4;
    last.startingGameTime = 720;
    BattleGameVRNSimulation::Possession p;
    p.seconds = 696;
    p.score = 2;
    last.possessions = {p};
    return last;
}

} // namespace HudTesting
