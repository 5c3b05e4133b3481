// Where an XP total stands between the level it has reached and the next one, with the numbers
// and texts that XP bars show. Every levelled thing (characters, parts, the player's rank) makes
// one from its own threshold function R(L): the XP total at which level L begins.
#pragma once
#include <functional>
#include <string>

namespace Engine {
class Component;
class Image;
} // namespace Engine

class XPLevelData {
public:
    int mCurrentXP = 0;
    int mCurrentLevel = 0;
    int mXPToReachCurrentLevel = 0;
    // 2147483647 at the cap.
    int mXPToPassCurrentLevel = 0;
    int mTotalXPInCurrentLevel = 0;
    // 2147483647 at the cap.
    int mRemainingXPToLevelUp = 0;
    int mXPEarnedWithinCurrentLevel = 0;
    // 0..1; 1 at the cap.
    float mPercentThroughCurrentLevel = 0;
    bool mIsAtMaxLevel = false;
    int mMaxLevel = 0;
    // 0 at the cap.
    int mXPToReachMaxLevel = 0;

    // The snapshot of xp at currentLevel under levelCap.
    static XPLevelData Make(int levelCap, int xp, int currentLevel, const std::function<int(int)>& xpToReach);

    // The level; verbose: the localised "!!SORT_LEVEL", a blank and the level.
    std::string GetLevelString(bool verbose) const;
    // "<earned>/<width>"; empty at the cap.
    std::string GetXpCountString() const;
    // "<whole percent>%"; the localised "!!MAX" at the cap.
    std::string GetXpPercentString() const;
    // Each given text label gets its text; the bar gets the fraction as its fill.
    void PopulateUI(bool verbose, Engine::Component* level, Engine::Component* xpCount,
                    Engine::Component* xpPercent, Engine::Image* xpBar) const;
};
