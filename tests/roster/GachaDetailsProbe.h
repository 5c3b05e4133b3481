// A stand-in for the loot event's detail screen that keeps what it was pushed with.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/objects/Routine.h"
#include "loot/gacha/GachaDetailInfo.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "ui/screens/UIScreen.h"

class GachaDetailsProbe : public UIScreen {
public:
    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override {
        pushed = info;
        co_await UIScreen::PushRoutine(std::move(info));
    }
    static inline InfoPtr pushed;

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
