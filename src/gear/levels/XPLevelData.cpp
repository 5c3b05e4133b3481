/*
 * Takes a snapshot of XP progress within a level and renders it as texts and a bar fill. Make does
 * the arithmetic once, through the caller's threshold function; the string methods and PopulateUI
 * only read the stored fields. A snapshot does not follow later XP changes, so a new one has to be
 * made for them.
 */
#include "gear/levels/XPLevelData.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/data/OrvLocalization.h"
#include "engine/ui/Graphic.h"
#include "ui/text/OrvRichGlyphLabel.h"

// currentLevel is taken as given and not checked against xp. For xp 150 at level 2, with
// thresholds 100 and 300, the width is 200, earned 50, remaining 150 and the fraction 0.25.
XPLevelData XPLevelData::Make(int levelCap, int xp, int currentLevel,
                              const std::function<int(int)>& xpToReach) {
    XPLevelData out;
    out.mCurrentXP = xp;
    out.mCurrentLevel = currentLevel;
    out.mXPToReachCurrentLevel = xpToReach(currentLevel);
    out.mMaxLevel = levelCap;
    out.mIsAtMaxLevel = currentLevel >= levelCap;
    if (!out.mIsAtMaxLevel) {
        // Asked for only below the cap, since a threshold function may have no answer above it;
        // XPTableData's gives -1 there.
        const int next = xpToReach(currentLevel + 1);
        out.mXPToPassCurrentLevel = next;
        out.mTotalXPInCurrentLevel = next - out.mXPToReachCurrentLevel;
        out.mRemainingXPToLevelUp = next - xp;
        out.mXPEarnedWithinCurrentLevel = xp - out.mXPToReachCurrentLevel;
        // Equal thresholds can give 0 / 0, and std::clamp would pass that NaN through, hence the
        // separate test.
        const float percent = static_cast<float>(xp - out.mXPToReachCurrentLevel) /
                              static_cast<float>(next - out.mXPToReachCurrentLevel);
        // A level of no width (or a NaN from it) counts as not started.
        out.mPercentThroughCurrentLevel = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 1.0f);
        out.mXPToReachMaxLevel = xpToReach(levelCap) - xp;
    } else {
        out.mXPToPassCurrentLevel = INT_MAX;
        out.mRemainingXPToLevelUp = INT_MAX;
        // No next level exists here, so the width of the level just completed stands in and is
        // shown as fully earned.
        out.mTotalXPInCurrentLevel = out.mXPToReachCurrentLevel - xpToReach(currentLevel - 1);
        out.mXPEarnedWithinCurrentLevel = out.mTotalXPInCurrentLevel;
        out.mPercentThroughCurrentLevel = 1.0f;
    }
    return out;
}

std::string XPLevelData::GetLevelString(bool verbose) const {
    const std::string level = std::to_string(mCurrentLevel);
    return verbose ? OrvCore::OrvLocalization::Get("!!SORT_LEVEL") + " " + level : level;
}

std::string XPLevelData::GetXpCountString() const {
    if (mIsAtMaxLevel) {
        return {};
    }
    return std::to_string(mXPEarnedWithinCurrentLevel) + "/" +
           std::to_string(mXPToPassCurrentLevel - mXPToReachCurrentLevel);
}

std::string XPLevelData::GetXpPercentString() const {
    if (mIsAtMaxLevel) {
        return OrvCore::OrvLocalization::Get("!!MAX");
    }
    // The cast cuts the fraction off, so 0.999 reads "99%" and a level short of full is not shown
    // as complete.
    return std::to_string(static_cast<int>(mPercentThroughCurrentLevel * 100.0f)) + "%";
}

void XPLevelData::PopulateUI(bool verbose, Engine::Component* level, Engine::Component* xpCount,
                             Engine::Component* xpPercent, Engine::Image* xpBar) const {
    // A null component, or one of another type, casts to null and is skipped.
    if (auto* label = dynamic_cast<RGlyph::OrvRichGlyphLabel*>(level)) {
        label->SetText(GetLevelString(verbose));
    }
    if (auto* label = dynamic_cast<RGlyph::OrvRichGlyphLabel*>(xpCount)) {
        label->SetText(GetXpCountString());
    }
    if (auto* label = dynamic_cast<RGlyph::OrvRichGlyphLabel*>(xpPercent)) {
        label->SetText(GetXpPercentString());
    }
    if (xpBar) {
        xpBar->SetFillAmount(mPercentThroughCurrentLevel);
    }
}
