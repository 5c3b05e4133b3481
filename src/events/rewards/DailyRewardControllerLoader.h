// Keeps one login calendar popup made from its template under the loader, for a scene that wants
// the calendar outside the screen stack. The front end's own openings go through the screen
// manager's "frontEnd_daily_reward" instead.
#pragma once
#include "core/Singleton.h"

class DailyRewardController;

class DailyRewardControllerLoader : public OrvCore::Singleton<DailyRewardControllerLoader> {
public:
    Engine::Ref<DailyRewardController> theController;

    // The popup, made the first time; none when its template cannot be loaded.
    DailyRewardController* GetController();
    // Destroys the popup and forgets it; the next GetController makes a new one.
    void DestroyController();
};
