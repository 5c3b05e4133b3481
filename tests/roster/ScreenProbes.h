// Stand-ins for screens that keep what they were pushed with: any screen, and the loot event's
// detail screen with the check of what it was opened on.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/objects/Routine.h"
#include "loot/gacha/GachaDetailInfo.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "ui/screens/UIScreen.h"

// One of each N, so that two stand-ins keep apart what they were pushed with.
template <int N> class PushedScreenProbe : public UIScreen {
public:
    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override {
        pushed = info;
        co_await UIScreen::PushRoutine(std::move(info));
    }
    static inline InfoPtr pushed;
};

class GachaDetailsProbe : public PushedScreenProbe<0> {
public:

    // The screen was pushed with the event (running, not limited in time) and a copy of the
    // player's record of it.
    static void ExpectOpenedOn(const std::string& event, int requiredSpins) {
        ASSERT_NE(pushed, nullptr);
        const auto status = pushed->TryGet<GachaEventStatus>("eventStatus");
        ASSERT_NE(status.Event, nullptr);
        EXPECT_EQ(status.Event->ID(), event);
        EXPECT_TRUE(status.Active);
        EXPECT_FALSE(status.LimitedTimeGacha);
        const auto record = pushed->TryGet<std::shared_ptr<GachaDetailInfo>>("eventInfo");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->ID, event);
        EXPECT_EQ(record->requiredSpins, requiredSpins);
    }
};

// The id of the bag on offer a grab-bag screen was pushed with; empty without one.
inline std::string OfferedBagOf(const UIScreen::InfoPtr& pushed) {
    if (!pushed || !pushed->KeyExists(GrabBagModalScript::infoGrabBag)) {
        return {};
    }
    const auto info = pushed->Get<std::shared_ptr<GrabBagInfo>>(GrabBagModalScript::infoGrabBag);
    return info && info->AvailableGrabBag() ? info->AvailableGrabBag()->ID : std::string();
}
