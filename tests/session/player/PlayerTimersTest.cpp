// The player section's day counters and badges: the day's advert count starts again once its day
// is over, the chat badges clear with their channel's last-read time, and an advert that cannot
// be filled is noted and makes the offers be fetched again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "core/RJUtils.h"
#include "core/StackCountManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"

namespace {

// Each test works on a QFPlayerData owned by a PlayerInfoScript component in its own test world.
// SetUp gives that component new player data, and Player() hands out a reference to it, so field
// writes and the calls under test meet in one object. The badge counts sit in the
// StackCountManager singleton, which outlives a test, so they are reset on both sides of it.
class PlayerTimers : public ::testing::Test {
protected:
    void SetUp() override {
        holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        StackCountManager::Instance().Reset();
    }
    void TearDown() override { StackCountManager::Instance().Reset(); }
    QFPlayerData& Player() { return *holder->SaveData.PlayerData; }

    Engine::Testing::World world;
    PlayerInfoScript* holder = nullptr;
};

TEST_F(PlayerTimers, TheDaysAdvertCountStartsAgainOnlyOnceItsDayIsOverOrItIsHalfSet) {
    // Read once, so every end in the table is relative to the same moment: now - 1 is already past
    // and now + 3600 stays ahead while the rows run.
    const long long now = OrvCore::RJUtils::EpochTime();
    const struct Case {
        const char* what;
        int count;
        long long end;
        bool cleared;
    } cases[] = {
        {"a count and an end still to come", 2, now + 3600, false},
        {"the day is over", 2, now - 1, true},
        {"a count without an end", 2, 0, true},
        {"an end without a count", 0, now + 3600, true},
        {"neither set", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both fields are written for each row, so zeros left by a cleared row cannot pass for the
        // next row's result.
        Player().AdvertCountToday = c.count;
        Player().AdvertCountTodayEnd = c.end;
        Player().CheckResetAdvertCountToday();
        EXPECT_EQ(Player().AdvertCountToday, c.cleared ? 0 : c.count);
        EXPECT_EQ(Player().AdvertCountTodayEnd, c.cleared ? 0 : c.end);
    }
}

TEST_F(PlayerTimers, EachChatBadgeClearsWithItsChannelsLastReadTime) {
    const struct Case {
        const char* what;
        void (QFPlayerData::*reset)();
        StackCountType badge;
        long long QFPlayerData::*lastRead;
    } cases[] = {
        {"global", &QFPlayerData::ResetChatStackCounter, StackCountType::stack_GlobalChat,
         &QFPlayerData::ChatLastReceivedAt},
        {"faction", &QFPlayerData::ResetAllianceChatStackCounter, StackCountType::Stack_AllianceChat,
         &QFPlayerData::AllianceChatLastReceivedAt},
        {"feud", &QFPlayerData::ResetFactionFeudChatStackCounter, StackCountType::stack_FactionFeudChat,
         &QFPlayerData::FactionFeudChatLastReceivedAt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All channels start from a badge of 3 and a time of 5, so a reset that touches the wrong
        // channel shows. A time of 5 is far too old to be taken for a fresh one.
        for (const Case& other : cases) {
            StackCountManager::Instance().Set(other.badge, 3);
            Player().*other.lastRead = 5;
        }
        // The clock may tick during the reset, so the new time is held between two readings
        // instead of being compared with one value.
        const long long before = OrvCore::RJUtils::EpochTime();
        (Player().*c.reset)();
        EXPECT_EQ(StackCountManager::Instance().Get(c.badge), 0);
        EXPECT_GE(Player().*c.lastRead, before);
        EXPECT_LE(Player().*c.lastRead, OrvCore::RJUtils::EpochTime());
        // The other channels keep their badges and times.
        for (const Case& other : cases) {
            if (other.badge != c.badge) {
                EXPECT_EQ(StackCountManager::Instance().Get(other.badge), 3);
                EXPECT_EQ(Player().*other.lastRead, 5);
            }
        }
    }
}

TEST_F(PlayerTimers, AnUnfilledAdvertIsNotedAndTheOffersFetchedAgain) {
    int refreshes = 0;
    // The hook is static and its lambda refers to the local counter, so the previous hook must be
    // back in place before this test returns.
    auto restore = std::exchange(QFPlayerData::refreshOffersAndDisplays, [&refreshes] { ++refreshes; });
    const long long before = OrvCore::RJUtils::EpochTime();
    Player().TrackAdNoFillSeen();
    EXPECT_GE(Player().AdvertNoFillSeenTime, before);
    EXPECT_EQ(refreshes, 1);
    QFPlayerData::refreshOffersAndDisplays = std::move(restore);
}

} // namespace
