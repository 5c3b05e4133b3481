// One-time tips: a game event (a code and a number) shows the first tip row made for it on the
// general tip screen, once per player; the tips seen are kept with the player's progress.
#pragma once
#include <string>

#include "core/Singleton.h"

class PopupTipsController : public OrvCore::Singleton<PopupTipsController> {
public:
    static constexpr const char* FIRST_TIME_TAG = "first";
    // The event codes the season match raises, with the quest's node number as value.
    static constexpr const char* LEVEL_START = "LevelStart";
    static constexpr const char* FIRST_DEFENSE = "FirstDefense";
    static constexpr const char* SECOND_OFFENSE = "SecondOffense";
    static constexpr const char* THIRD_OFFENSE = "ThirdOffense";

    // Shows the tip of the event unless the player has seen it; later rows of the same event are
    // never shown.
    void TipEvent(const std::string& code, int value);
    bool IsViewed(const std::string& id) const;
    // Remembered, and the player's state written at once when it is up.
    void ViewPopupTip(const std::string& id);
    void ClearSave();
    void PrintProgress() const;
};
