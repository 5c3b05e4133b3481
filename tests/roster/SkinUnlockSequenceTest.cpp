// The new-skin presentation's order: each skin's icon, its tween, its unlock, then one close; an
// icon the image already shows counts as arrived; continue unlocks every skin left and closes once;
// a late icon or tween of a skipped step changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "roster/skins/SkinUnlockSequence.h"

namespace {

struct Recorder {
    std::vector<std::string> log;
    // Icons that "already show" and are skipped by the loader.
    std::set<std::string> shown;
    std::vector<std::function<void()>> pendingIcons;
    std::vector<std::function<void()>> pendingTweens;
    bool instantTweens = true;

    SkinUnlockSteps Steps() {
        return {[this](const std::string& id, std::function<void()> arrived) {
                    log.push_back("icon " + id);
                    if (shown.contains(id)) {
                        return false;
                    }
                    pendingIcons.push_back(std::move(arrived));
                    return true;
                },
                [this](std::function<void()> ended) {
                    log.push_back("tween");
                    if (instantTweens) {
                        ended();
                    } else {
                        pendingTweens.push_back(std::move(ended));
                    }
                },
                [this](const std::string& id) { log.push_back("unlock " + id); },
                [this] { log.push_back("close"); }};
    }
    void ArriveIcon() {
        auto f = pendingIcons.front();
        pendingIcons.erase(pendingIcons.begin());
        f();
    }
};

using Log = std::vector<std::string>;

TEST(SkinUnlockSequence, TwoSkinsShowInTurnAndCloseOnce) {
    Recorder r;
    SkinUnlockSequence sequence({"A", "B"}, r.Steps());
    sequence.Start();
    EXPECT_EQ(r.log, (Log{"icon A"})) << "waits for the icon";
    r.ArriveIcon();
    EXPECT_EQ(r.log, (Log{"icon A", "tween", "unlock A", "icon B"}));
    r.ArriveIcon();
    EXPECT_EQ(r.log, (Log{"icon A", "tween", "unlock A", "icon B", "tween", "unlock B", "close"}));
    EXPECT_TRUE(sequence.Closed());
    sequence.Continue();
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "close"), 1) << "no second close";
}

TEST(SkinUnlockSequence, AnIconAlreadyShownCountsAsArrived) {
    Recorder r;
    r.shown = {"A", "B"}; // two skins sharing one icon: the second load is skipped
    SkinUnlockSequence sequence({"A", "B"}, r.Steps());
    sequence.Start();
    EXPECT_EQ(r.log, (Log{"icon A", "tween", "unlock A", "icon B", "tween", "unlock B", "close"}));
    EXPECT_TRUE(sequence.Closed());
}

TEST(SkinUnlockSequence, ContinueUnlocksEverySkinLeftAndCloses) {
    struct Case {
        const char* when;
        int iconsArrived;
        Log after;
    };
    const Case cases[] = {
        {"before the first icon", 0, {"icon A", "unlock A", "unlock B", "unlock C", "close"}},
        {"during the second skin", 1,
         {"icon A", "tween", "unlock A", "icon B", "unlock B", "unlock C", "close"}},
    };
    for (const auto& c : cases) {
        Recorder r;
        SkinUnlockSequence sequence({"A", "B", "C"}, r.Steps());
        sequence.Start();
        for (int i = 0; i < c.iconsArrived; ++i) {
            r.ArriveIcon();
        }
        sequence.Continue();
        EXPECT_EQ(r.log, c.after) << c.when;
        EXPECT_TRUE(sequence.Closed()) << c.when;

        // The icon the skipped step was waiting for arrives late: nothing more happens.
        const std::size_t before = r.log.size();
        while (!r.pendingIcons.empty()) {
            r.ArriveIcon();
        }
        EXPECT_EQ(r.log.size(), before) << c.when;
    }
}

TEST(SkinUnlockSequence, ATweenEndingAfterContinueUnlocksNothingTwice) {
    Recorder r;
    r.instantTweens = false;
    r.shown = {"A"};
    SkinUnlockSequence sequence({"A"}, r.Steps());
    sequence.Start();
    ASSERT_EQ(r.pendingTweens.size(), 1u);
    sequence.Continue();
    r.pendingTweens.front()();
    EXPECT_EQ(r.log, (Log{"icon A", "tween", "unlock A", "close"}));
}

TEST(SkinUnlockSequence, NoSkinsClosesAtOnce) {
    Recorder r;
    SkinUnlockSequence sequence({}, r.Steps());
    sequence.Start();
    EXPECT_EQ(r.log, (Log{"close"}));
}

} // namespace
