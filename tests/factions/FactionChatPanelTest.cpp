// The faction chat panel's filter and tile list, the tile model, the message of the day as sent,
// and which characters the request-help popup offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/RJUtilsClock.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/PubSub.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "engine/util/Unicode.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionChatTiles.h"
#include "factions/FactionFeudChatController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/FactionRequestHelpController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/UserSuspensionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "social/ChatScreen.h"
#include "social/ChatScrollerController.h"
#include "social/ProfanityFilterDataManager.h"
#include "social/PubNubManager.h"
#include "support/FakeAnalyticsHost.h"
#include "support/TableRows.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

using EType = ChatEntryInfo::EType;

// Builds a plain entry dated in whole seconds since the epoch: the millisecond stamp and the
// date-time are made from the same second so that they agree, 100 giving 100000 ms. Small seconds
// such as 100 lie decades back, so such a line is not new. A feud notice carries its event time as
// text in Message, also in seconds.
ChatChannel::Entry Line(EType type, const std::string& udid, std::int64_t second, const std::string& text = "x",
                        const std::string& team = "") {
    auto e = std::make_shared<ChatEntryInfo>();
    e->Type = type;
    e->UDID = udid;
    e->Message = text;
    e->TeamID = team;
    e->TimestampSubmissionMS = second * 1000;
    e->TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC(second * 1000);
    return e;
}

// The panel is a bare component with no list, scroller or input, so these tests read its row
// model, factionMessageTileList, and leave layout to the fixtures further down that use the
// template.
class ChatPanel : public ::testing::Test {
protected:
    void SetUp() override {
        // These hooks are static members, so what a test puts in them outlives the fixture;
        // TearDown clears them. The player is "me" and "bad" is the one blocked sender.
        ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
        ChatEntryInfo::isUserBlocked = [](const std::string& udid) { return udid == "bad"; };
        chats = Engine::GameObject::Create("chats")->AddComponent<ChatChannelManager>();
        panel = Engine::GameObject::Create("panel")->AddComponent<FactionFeudChatController>();
    }
    void TearDown() override {
        ChatEntryInfo::localPlayerId = nullptr;
        ChatEntryInfo::isUserBlocked = nullptr;
        FactionFeudChatController::currentTeamId = nullptr;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& r : panel->factionMessageTileList) {
            out.push_back(std::string(ChatEntryInfo::TypeName(r->type())) + " " + r->UDID());
        }
        return out;
    }
    Engine::Testing::World world;
    ChatChannelManager* chats = nullptr;
    FactionFeudChatController* panel = nullptr;
};

TEST_F(ChatPanel, TheFactionRoomShowsWhatIsOpenAndAnsweredRequestsLeave) {
    const std::int64_t now = OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
    FactionChatChannel& room = *chats->FactionChannel();
    // Adds a help request sent ten seconds ago. It stays open while its progress is below its
    // maximum and its expiry lies ahead; the calls below break these conditions one at a time.
    // timeSubmission is in seconds while TimeOfSubmission is made from milliseconds, hence the
    // factor of 1000.
    auto help = [&](const char* who, int cur, int max, std::int64_t expire) {
        AllianceHelpChat h;
        h.Type = EType::AllianceHelp;
        h.UDID = who;
        h.wrestlerId = "Character_2";
        h.timeSubmission = now - 10;
        h.TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC((now - 10) * 1000);
        h.progressCurrent = cur;
        h.progressMax = max;
        h.timeExpire = expire;
        room.AddAllianceHelp(h);
    };
    // Of the eleven entries four remain. The blocked sender's line, d1's request with its
    // revocation, the feud start a second in the past, the one whose time is not a number, u3's
    // request at 1 of 1 and u4's expired one drop out.
    room.AddChatEntry(Line(EType::Chat, "u2", 100, "hello"));
    room.AddChatEntry(Line(EType::Chat, "bad", 101, "spam"));
    room.AddChatEntry(Line(EType::Request, "c1", 102));
    room.AddChatEntry(Line(EType::Request, "d1", 103));
    room.AddChatEntry(Line(EType::RequestRevoked, "d1", 104));
    room.AddChatEntry(Line(EType::FactionFeud_Ending, "sys", 105, std::to_string(now + 600)));
    room.AddChatEntry(Line(EType::FactionFeud_Starting, "sys", 106, std::to_string(now - 1)));
    room.AddChatEntry(Line(EType::FactionFeud_Starting, "sys", 107, "soon"));
    help("u2", 0, 1, now + 3600);
    help("u3", 1, 1, now + 3600);
    help("u4", 0, 1, now - 1);
    panel->SetChannelType(ChatChannelType::FACTION);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Chat u2", "Request c1", "FactionFeud_Ending sys", "AllianceHelp u2"}));

    // Setting the same channel again changes nothing.
    panel->factionMessageTileList.pop_back();
    // The pop has left the list one short, at three. A rebuild here would bring it back to four,
    // so the count of three shows that the call did not rebuild the list; the explicit reload then
    // restores it.
    panel->SetChannelType(ChatChannelType::FACTION);
    EXPECT_EQ(panel->factionMessageTileList.size(), 3u);
    panel->ReloadFactionMessageTileList();

    // The answer to a join request takes the request's place; updates never show.
    room.AddChatEntry(Line(EType::RequestAccepted, "c1", now));
    // The update names u2's request by the same sender, character and submission second, and
    // brings its progress from 0 to 1 of 1. Nothing reloads the panel before the list is read, so
    // the room's changes have to reach the panel by themselves.
    AllianceHelpUpdate update;
    update.Type = EType::AllianceHelpUpdate;
    update.UDID = "u2";
    update.wrestlerId = "Character_2";
    update.timeSubmission = now - 10;
    update.TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC((now - 10) * 1000);
    update.progressCurrent = 1;
    update.progressMax = 1;
    update.helperPlayerId = "u3";
    room.AddAllianceUpdate(update);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Chat u2", "FactionFeud_Ending sys", "RequestAccepted c1"}))
        << "the request is gone once full";
}

// A feud notice is judged to the second: a minute either side of now is told apart.
TEST_F(ChatPanel, AFeudNoticeShowsUntilItsSecondToTheSecond) {
    // A fixed clock makes the comparison exact to the second; with the running clock the notices
    // at now and now + 1 could change sides during the test.
    const std::int64_t now = 1800000000;
    Engine::DateTime::SetUtcNowSource([now] { return OrvCore::RJClockUtils::EpochTimeMillisToUTC(now * 1000); });
    FactionChatChannel& room = *chats->FactionChannel();
    // The event time must lie strictly ahead: now + 60 and now + 1 are shown, now itself and now -
    // 60 are not.
    room.AddChatEntry(Line(EType::FactionFeud_Starting, "soon", 100, std::to_string(now + 60)));
    room.AddChatEntry(Line(EType::FactionFeud_Ending, "now", 101, std::to_string(now)));
    room.AddChatEntry(Line(EType::FactionFeud_Ending, "past", 102, std::to_string(now - 60)));
    room.AddChatEntry(Line(EType::FactionFeud_Ending, "later", 103, std::to_string(now + 1)));
    panel->SetChannelType(ChatChannelType::FACTION);
    // The rows were chosen when the channel was set, and Shown just reads them, so the real clock
    // can come back before the check.
    Engine::DateTime::SetUtcNowSource(nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"FactionFeud_Starting soon", "FactionFeud_Ending later"}));
}

TEST_F(ChatPanel, TheTeamChannelShowsTheOwnTeamsLinesOnly) {
    ChatChannel& team = *chats->GetChannel(ChatChannelType::FACTION_FEUD);
    // The team id also ends the sender's name, so a row shows which team it came from. The length
    // of the id sets the second: both t1 and t2 fall on 202 and the line without a team on 200.
    for (const char* id : {"t1", "t2", ""}) {
        team.AddChatEntry(Line(EType::FactionFeud_Chat, std::string("from") + id, 200 + std::string(id).size(), "hi", id));
    }
    FactionFeudChatController::currentTeamId = [] { return std::string("t1"); };
    panel->SetChannelType(ChatChannelType::FACTION_FEUD);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"FactionFeud_Chat fromt1"}));
    // An empty team id is compared like another value and does not mean "show everything": the
    // lines of t1 and t2 both stay out.
    FactionFeudChatController::currentTeamId = [] { return std::string(); };
    panel->ReloadFactionMessageTileList();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"FactionFeud_Chat from"})) << "no team: only lines without one";
}

TEST_F(ChatPanel, ALineGoesOutTrimmedOnlyFromAMemberWithoutAChatBanAndOtherwiseStaysInTheInput) {
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    Engine::GameObject::Create("bans")->AddComponent<UserSuspensionManager>();
    QFPlayerData& player = *holder->SaveData.PlayerData;
    player.PlayerDataLoaded = true;
    // The kind of ban and its end, an hour ahead, stay fixed; the loop turns just UserBanned on
    // and off, so a banned case is a chat ban still running.
    player.UserBanStatus = BanType::ChatOnly;
    player.UserBannedUntil = OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(3600);
    auto member = std::make_shared<AllianceData>();
    member->ID = "f1";
    member->Name = "Alpha Racers";
    auto* input = Engine::GameObject::Create("input")->AddComponent<Engine::InputField>();
    auto* mirror = Engine::GameObject::Create("mirror")->AddComponent<Engine::Text>();
    panel->chatInput.Reset(input);
    panel->chatCurrentText.Reset(mirror);
    AllianceManager::Instance().PlayerAlliance = member;
    panel->SetChannelType(ChatChannelType::FACTION);
    // Notices pile up in the downloader's message list, so the loop compares the count before and
    // after a send rather than the total.
    const auto banNotices = [] { return OrvCore::QFAssetBundleDownloader::Instance()->Messages().size(); };
    // The padded text is taken and the input emptied; a blank text is kept with its blanks and
    // gives no notice; a banned member keeps the text and is told once; a player without a faction
    // keeps it and is told nothing.
    const struct {
        const char* typed;
        bool member, banned;
        const char* left;
        std::size_t notices;
    } cases[] = {
        {"  hello  ", true, false, "", 0},
        {" \t ", true, false, " \t ", 0},
        {"hello", true, true, "hello", 1},
        {"hello", false, false, "hello", 0},
    };
    panel->clickSound2 = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip2);
    // Heard clips are kept in static state; clearing them here lets the count after the loop cover
    // these four clicks alone, of which the first two, made by a member without a ban, should
    // sound.
    OrvCore::OrvSoundPlayer::ResetCounts();
    for (const auto& c : cases) {
        player.UserBanned = c.banned;
        AllianceManager::Instance().PlayerAlliance = c.member ? member : std::make_shared<AllianceData>();
        input->SetText(c.typed);
        world.Step();
        EXPECT_EQ(mirror->text(), c.typed) << "the mirror follows the input";
        const std::size_t before = banNotices();
        panel->OnClickSend();
        EXPECT_EQ(input->text(), c.left) << "typed '" << c.typed << "' member " << c.member << " banned " << c.banned;
        EXPECT_EQ(banNotices() - before, c.notices);
    }
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::string(OrvCore::OrvSoundPlayer::kClickClip2)), 2)
        << "a send sounds for a member allowed to chat, whether or not there was text";
    AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
}

TEST(ChatTiles, ATileChoosesItsTemplateAndSlidesInOnlyWhenFresh) {
    Engine::Testing::World world;
    ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
    const std::int64_t now = OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
    // The entry's type outranks its sender: the player's own campaign milestone takes the
    // achievement template, while a plain chat line switches to the own-line template when it
    // comes from "me".
    const struct {
        EType type;
        const char* udid;
        const char* tmpl;
    } cases[] = {
        {EType::Chat, "u2", FactionMessageTileData::kTemplate},
        {EType::Chat, "me", FactionMessageTileData::kSelfTemplate},
        {EType::MileStone_PVE, "me", FactionMessageTileData::kAchievementTemplate},
        {EType::TrainerBuilds_v2, "u2", FactionMessageTileData::kTrainerBuildTemplate},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(FactionMessageTileData(Line(c.type, c.udid, now - 60)).TemplateName(), c.tmpl);
    }
    EXPECT_TRUE(FactionMessageTileData(Line(EType::Chat, "u2", now - 2)).isNew);
    EXPECT_FALSE(FactionMessageTileData(Line(EType::Chat, "u2", now - 3)).isNew);
    ChatEntryInfo::localPlayerId = nullptr;
}

TEST(FactionHome, TheMessageOfTheDayIsSentStarredAndWhole) {
    // The listed word is the start of the typed one, and the typed word is starred to its end:
    // five stars for "плохо", one per letter, although its five letters take ten bytes.
    TableRows::Reload(ProfanityFilterDataManager::Instance(), R"([{"Index": "R1", "BadWord": "плох"}])");
    // A field-full message whose listed word is written in two-byte letters.
    std::string full = "плохо ";
    std::string starred = "***** ";
    // Filled by code points, not bytes: the loop stops once the text holds the field's limit in
    // characters, while its size in bytes is larger, because the added letter takes two bytes. A
    // limit applied to bytes would cut the text and fail the last case.
    while (Engine::Unicode::CodePointCount(full) < std::size_t(FactionHomeController::kMaxMessageOfTheDay)) {
        full += "\xC3\xA9";
        starred += "\xC3\xA9";
    }
    // An empty message is sent as a single space, not as an empty string.
    const struct {
        std::string input, sent;
    } cases[] = {
        {"", " "},
        {"Race on Friday", "Race on Friday"},
        {full, starred},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FactionHomeController::MessageOfTheDayToSend(c.input), c.sent) << c.input.size();
    }
    ProfanityFilterDataManager::Instance().Unload();
}

TEST(RequestHelp, OnlyInjuredCharactersOutsideCardsAndLineupsNotYetAskedForAreOffered) {
    Engine::Testing::World world;
    CharacterData row;
    // A row of the table trips one condition and leaves the others passing, so a failure names the
    // condition that broke. An HPInjuredTime of 0 means not injured, and a null Form stands for a
    // character without a table row.
    const struct {
        const char* name;
        std::uint32_t injuredAt;
        bool inCard;
        bool inFeud;
        bool requested;
        bool listed;
    } cases[] = {
        {"healthy", 0, false, false, false, false},
        {"no row", 1, false, false, false, false},
        {"in a fight card", 1, true, false, false, false},
        {"in a feud lineup", 1, false, true, false, false},
        {"already asked for", 1, false, false, true, false},
    };
    for (const auto& c : cases) {
        CharacterItem character;
        character.HPInjuredTime = c.injuredAt;
        character.InFightCard = c.inCard;
        character.InFactionFeud = c.inFeud;
        character.Form = std::string(c.name) == "no row" ? nullptr : &row;
        const std::vector<std::string> requested = c.requested ? std::vector<std::string>{row.ID()} : std::vector<std::string>{};
        EXPECT_EQ(FactionRequestHelpController::IsListed(character, requested), c.listed) << c.name;
    }
}

} // namespace

namespace {

// A help and a join-request tile: who may press what, and what the help tile shows.
class ChatTile : public ::testing::Test {
protected:
    // The tile gets just the buttons and the progress widgets. It has no message text or system
    // sprite here, so Populate has to manage without them; the colour test adds both before its
    // first fill.
    void SetUp() override {
        ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
        Engine::GameObject* go = Engine::GameObject::Create("tile");
        tile = go->AddComponent<FactionMessageTileController>();
        auto button = [](const char* name) {
            return Engine::GameObject::Create(name)->AddComponent<Engine::Button>();
        };
        tile->helpButton.Reset(button("Help"));
        tile->yesButton.Reset(button("Accept"));
        tile->noButton.Reset(button("Reject"));
        tile->helpProgress.Reset(Engine::GameObject::Create("progress")->AddComponent<Engine::Text>());
        tile->helpProgressBar.Reset(Engine::GameObject::Create("bar")->AddComponent<Engine::Image>());
    }
    void TearDown() override { ChatEntryInfo::localPlayerId = nullptr; }
    void Show(std::shared_ptr<ChatEntryInfo> entry) {
        // Replaces whatever time the entry came with by a minute ago, so the second of 0 passed to
        // Line in the tests below has no effect on TimeOfSubmission and the tile is not taken as
        // new.
        entry->TimeOfSubmission = OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(-60);
        tile->Populate(std::make_shared<FactionMessageTileData>(std::move(entry)));
    }
    Engine::Testing::World world;
    FactionMessageTileController* tile = nullptr;
};

TEST_F(ChatTile, TheHelpButtonIsForOthersRequestsNotYetHelped) {
    // The fill is current over maximum, so 1 of 3 gives a third. With a maximum of 0 the fill is 0
    // instead of a division by zero, and the button stays usable. The button goes off for the
    // player's own request and for one the player has already helped.
    const struct {
        const char* requester;
        bool selfClicked;
        int cur, max;
        bool interactable;
        const char* progress;
        float fill;
    } cases[] = {
        {"u2", false, 1, 3, true, "1/3", 1.0f / 3},
        {"me", false, 0, 3, false, "0/3", 0},
        {"u2", true, 2, 3, false, "2/3", 2.0f / 3},
        {"u2", false, 0, 0, true, "0/0", 0},
    };
    for (const auto& c : cases) {
        auto help = std::make_shared<AllianceHelpChat>();
        help->Type = EType::AllianceHelp;
        help->UDID = c.requester;
        help->isUser = std::string(c.requester) == "me";
        help->SelfClicked = c.selfClicked;
        help->progressCurrent = c.cur;
        help->progressMax = c.max;
        Show(help);
        EXPECT_EQ(tile->m_Type, FactionMessageTileController::FactionMessageTileType::Help);
        EXPECT_EQ(tile->helpButton->interactable(), c.interactable) << c.requester << c.selfClicked;
        EXPECT_EQ(tile->helpProgress->text(), c.progress);
        EXPECT_FLOAT_EQ(tile->helpProgressBar->fillAmount(), c.fill);
    }
}

TEST_F(ChatTile, ALineIsColouredByItsPolarityAndOnlyAPlainNoticeIsEverBadWithoutOne) {
    tile->message.Reset(Engine::GameObject::Create("message")->AddComponent<Engine::Text>());
    tile->systemSprite.Reset(Engine::GameObject::Create("sprite")->AddComponent<Engine::Image>());
    using P = ChatEntryInfo::PolarityType;
    // Fills the tile and returns the colour of the part that carries it: a notice of the System
    // kind tints systemSprite, other kinds tint the message text. The kind is read from m_Type
    // after the fill, because Populate sets it from the entry.
    auto colourOf = [&](EType type, P polarity, const char* sender) {
        auto entry = Line(type, sender, 0);
        entry->Polarity = polarity;
        Show(entry);
        return tile->m_Type == FactionMessageTileController::FactionMessageTileType::System
                   ? tile->systemSprite->color()
                   : tile->message->color();
    };
    // The good and bad colours are taken from the tile itself, from lines with a clear polarity.
    // The asserts keep them apart from each other and from white; if two were equal, the table
    // below could pass with the wrong colour.
    const Engine::Color good = colourOf(EType::System, P::Positive, "u2");
    const Engine::Color bad = colourOf(EType::System, P::Negative, "u2");
    ASSERT_NE(good, bad);
    ASSERT_NE(good, Engine::Color::white());
    ASSERT_NE(bad, Engine::Color::white());
    // With a neutral polarity a System notice falls back to bad, while an accepted request and
    // another player's chat line are white. In the other rows the positive or negative polarity
    // decides, whatever the type.
    const struct {
        EType type;
        P polarity;
        const char* sender;
        Engine::Color expected;
    } cases[] = {
        {EType::System, P::Neutral, "u2", bad},
        {EType::RequestAccepted, P::Neutral, "u2", Engine::Color::white()},
        {EType::Management, P::Positive, "u2", good},
        {EType::RequestRevoked, P::Negative, "u2", bad},
        {EType::Chat, P::Neutral, "u2", Engine::Color::white()},
        {EType::Chat, P::Negative, "u2", bad},
        {EType::Request, P::Positive, "u2", good},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colourOf(c.type, c.polarity, c.sender), c.expected)
            << int(c.type) << " " << ChatEntryInfo::PolarityName(c.polarity);
    }
    // The player's own neutral line keeps its template's colour.
    const Engine::Color own(0.2f, 0.4f, 0.6f);
    // The last case left the text in the good colour. Setting a colour that none of the rules
    // gives shows that the own neutral line leaves the text alone rather than painting it.
    tile->message->SetColor(own);
    EXPECT_EQ(colourOf(EType::Chat, P::Neutral, "me"), own);
}

TEST_F(ChatTile, AJoinRequestIsAnsweredOnlyByAMemberWhoMayAccept) {
    auto request = Line(EType::Request, "c1", 0);
    Show(request);
    EXPECT_EQ(tile->m_Type, FactionMessageTileController::FactionMessageTileType::Request);
    EXPECT_FALSE(tile->yesButton->interactable()) << "no record of the requester, no faction";
    EXPECT_FALSE(tile->noButton->interactable());
}

TEST_F(ChatTile, AJoinRequestOpensToAnOfficerOnceTheApplicantsRecordArrives) {
    // Leader may accept members and Recruit, without the MemberAccept flag, may not. The test
    // later moves the player from one to the other.
    TableRows::Reload(FactionPermissionsDataManager::Instance(), R"([
      {"RoleID": "Leader", "FactionRank": 1, "MemberAccept": true}, {"RoleID": "Recruit", "FactionRank": 2}])");
    // The player is known from three places that must agree on the id "me": the session, the
    // faction's MemberIds and the member record that holds the role.
    auto* sessions = Engine::GameObject::Create("sessions")->AddComponent<SessionManager>();
    sessions->session = std::make_unique<Session>();
    sessions->session->PlayerID = "me";
    AllianceManager& factions = AllianceManager::Instance();
    factions.PlayerAlliance = std::make_shared<AllianceData>("Alpha", "AL", 0);
    factions.PlayerAlliance->ID = "f1";
    factions.PlayerAlliance->MemberIds = {"me"};
    auto me = std::make_shared<AllianceUserData>("Me", "me", std::string("Leader"), 0, 0, 0, 0);
    factions.AddAllianceUserData(me);

    Show(Line(EType::Request, "c1", 0));
    // The tile is filled once. From here the buttons change through frame steps alone, so the tile
    // has to look at the records again as it runs and not just when it is filled.
    world.Step();
    EXPECT_FALSE(tile->yesButton->interactable()) << "the request came before the applicant's record";
    factions.AddAllianceUserData(std::make_shared<AllianceUserData>("Cee", "c1", std::string("Recruit"), 0, 0, 0, 0));
    world.Step();
    EXPECT_TRUE(tile->yesButton->interactable());
    EXPECT_TRUE(tile->noButton->interactable());

    // Role and Rank are separate fields, so both are changed; by the table above Recruit has rank
    // 2.
    me->Role = "Recruit";
    me->Rank = AllianceUserData::RoleToRank("Recruit");
    world.Step();
    EXPECT_FALSE(tile->yesButton->interactable()) << "a role that may not accept";

    // The faction manager and the permission table are singletons: the records, the faction and
    // the roles are put back, or later tests would find them.
    for (const char* id : {"me", "c1"}) {
        factions.RemoveAllianceUserData(id);
    }
    factions.PlayerAlliance = std::make_shared<AllianceData>();
    TableRows::Reload(FactionPermissionsDataManager::Instance(), "[]");
}

// The tile's menu opens where the player menu opens for the same finger (its rule for the screen's
// sides, the tile's depth), a little above it.
TEST_F(ChatTile, TheMenuOpensAtThePlayerMenusPointJustAboveTheFinger) {
    AllianceManager& factions = AllianceManager::Instance();
    factions.AddAllianceUserData(std::make_shared<AllianceUserData>("Mem", "m1", std::string("Recruit"), 0, 0, 0, 0));
    tile->transform()->SetPosition({0, 0, 3});
    std::vector<Engine::Vector3> opened;
    // This static hook takes the place of opening the menu and notes where it would appear. It
    // captures locals by reference, so it has to be cleared before the test ends.
    FactionMessageTileController::showContext = [&](Engine::Vector3 at, const std::vector<OrvCore::NewButtonContext>&) {
        opened.push_back(at);
    };
    auto line = Line(EType::Chat, "m1", 0);
    Show(line);
    const float w = float(Engine::Screen::width()), h = float(Engine::Screen::height());
    const struct {
        const char* what;
        Engine::Vector2 finger;
    } cases[] = {
        {"mid-screen", {w / 2, h / 2}},
        {"far left", {1, h / 3}},
        {"far right", {w - 1, h * 0.8f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        // The step lets the input see the finger as down before either position is worked out.
        // After the click the touch is ended and two more steps run, so the next case starts
        // without a finger.
        Engine::Input::BeginTouch(1, c.finger);
        world.Step();
        // The wanted point comes from the player menu's own function, called while the same finger
        // is down, and not from numbers written here; the tile should add just 0.2 to y.
        Engine::Vector3 wanted = PlayerContextualMenu::GetButtonPosition(tile->gameObject(), std::nullopt);
        wanted.y += 0.2f;
        tile->OnClickChatMessage();
        Engine::Input::EndTouch(1);
        world.Step(2);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], wanted);
        EXPECT_EQ(opened[0].z, 3);
    }
    FactionMessageTileController::showContext = nullptr;
    factions.RemoveAllianceUserData("m1");
}

TEST_F(ChatTile, AnotherPlayersLineOffersViewBlockOrUnblockAndReportARequestOnlyTheView) {
    ChatEntryInfo::isUserBlocked = [](const std::string& udid) { return udid == "bad"; };
    AllianceManager& factions = AllianceManager::Instance();
    // m1 has a member record and u2 has none, which is what brings or withholds the view button on
    // a chat line. A join request offers it even for u2.
    factions.AddAllianceUserData(std::make_shared<AllianceUserData>("Mem", "m1", std::string("Recruit"), 0, 0, 0, 0));
    std::vector<std::string> offered;
    // The hook gathers the titles of the buttons it is handed. For the own line the list stays
    // empty, whether the hook is called with no buttons or not called.
    FactionMessageTileController::showContext = [&](Engine::Vector3, const std::vector<OrvCore::NewButtonContext>& buttons) {
        for (const auto& b : buttons) {
            offered.push_back(b.Title);
        }
    };
    auto loc = [](const char* key) { return OrvCore::OrvLocalization::Get(key); };
    const struct {
        EType type;
        const char* sender;
        std::vector<std::string> buttons;
    } cases[] = {
        {EType::Chat, "me", {}},
        {EType::Chat, "u2", {loc("!!BLOCK"), loc("!!REPORT")}},
        {EType::Chat, "m1", {loc("!!BUTTON_VIEW"), loc("!!BLOCK"), loc("!!REPORT")}},
        {EType::Chat, "bad", {loc("!!UNBLOCK"), loc("!!REPORT")}},
        {EType::Request, "u2", {loc("!!BUTTON_VIEW")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sender);
        offered.clear();
        auto entry = Line(c.type, c.sender, 0);
        entry->isUser = std::string(c.sender) == "me";
        Show(entry);
        tile->OnClickChatMessage();
        EXPECT_EQ(offered, c.buttons);
    }
    FactionMessageTileController::showContext = nullptr;
    ChatEntryInfo::isUserBlocked = nullptr;
    factions.RemoveAllianceUserData("m1");
}

} // namespace

namespace {

// The message tile as the chat panel's template makes it.
class ChatTileTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
        TableRows::Reload(CharacterDataManager::Instance(),
                          R"([{"ID": "Character_2", "a0": "2", "b1": "500", "e8": "SSGroup_2"}])");
        // The templates have to be registered before Resources::Load can find the panel by its
        // path.
        FactionLayouts::RegisterHomeTemplates();
        panel = Engine::Instantiate(Engine::Resources::Load("UI/FrontEnd/FactionFeudChatTile"))
                    ->GetComponent<FactionFeudChatController>();
        // The message tile is a copy of the panel's own template, placed under the panel and
        // switched on by hand, so it has the template's widgets, tweens and colours without going
        // through the list.
        Engine::GameObject* go = Engine::Instantiate(panel->messageTemplate.Get(), panel->transform());
        go->SetActive(true);
        tile = go->GetComponent<FactionMessageTileController>();
        // u2 is given a member record and u3 none; the press-feedback test leans on that
        // difference.
        AllianceManager::Instance().AddAllianceUserData(
            std::make_shared<AllianceUserData>("Nu2", "u2", "Recruit", 0, 0, 0, 0));
    }
    void TearDown() override {
        AllianceManager::Instance().RemoveAllianceUserData("u2");
        CharacterDataManager::Instance().Unload();
        ChatEntryInfo::localPlayerId = nullptr;
    }
    void Show(std::shared_ptr<ChatEntryInfo> entry) {
        entry->TimeOfSubmission = OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(-60);
        tile->Populate(std::make_shared<FactionMessageTileData>(std::move(entry)));
    }
    // A help request for Character_2, the one character in the table, with a maximum of 3. The
    // removal test ends such a request by raising its current progress to that maximum.
    static std::shared_ptr<AllianceHelpChat> Help(const char* requester) {
        auto help = std::make_shared<AllianceHelpChat>();
        help->Type = EType::AllianceHelp;
        help->UDID = requester;
        help->isUser = std::string(requester) == "me";
        help->wrestlerId = "Character_2";
        help->progressMax = 3;
        return help;
    }
    Engine::Testing::World world;
    FactionFeudChatController* panel = nullptr;
    FactionMessageTileController* tile = nullptr;
};

// Fewer rows than the list's view sit at its bottom, each at its own height, in order; a list
// longer than its view has no room above its rows.
TEST_F(ChatTileTemplate, FewRowsSitAtTheListsBottomAtTheirOwnHeight) {
    Engine::ListView* list = panel->chatList.Get();
    ASSERT_TRUE(list && panel->chatScrollerController);
    auto* view = dynamic_cast<Engine::RectTransform*>(list->transform());
    // Corner 0 is the lower left of a rectangle and corner 1 the upper left, so [0].y is a bottom
    // edge and [1].y a top edge.
    const float bottom = view->GetWorldCorners()[0].y;
    // A row in the list is the template's height plus the spacing, as the spacing is part of the
    // row's own rectangle; the same sum serves the shortfall and the height check.
    const float row =
        dynamic_cast<Engine::RectTransform*>(panel->messageTemplate->transform())->rect().height +
        FactionFeudChatController::kRowSpacing;
    for (int count : {1, 3, 5, 6}) {
        SCOPED_TRACE(count);
        panel->factionMessageTileList.clear();
        for (int i = 0; i < count; ++i) {
            auto line = std::make_shared<ChatEntryInfo>();
            line->Type = EType::Chat;
            line->UDID = "u2";
            line->Message = "line " + std::to_string(i);
            line->TimeOfSubmission = OrvCore::RJClockUtils::ServerTimeUtc();
            panel->factionMessageTileList.push_back(std::make_shared<FactionMessageTileData>(line));
        }
        panel->RefreshChatScroller(true, 1);
        // The free room above the rows is the view less the rows, rounded down, or 0 when the rows
        // do not fit. With a view of 500 and rows of 120, say, three rows leave 140 above them and
        // five leave none.
        const float shortfall = list->ViewSize() - float(count) * row;
        EXPECT_EQ(panel->topPadding, shortfall > 0 ? std::floor(shortfall) : 0.0f);
        const auto tiles = panel->ShownTiles();
        ASSERT_EQ(int(tiles.size()), count);
        std::vector<Engine::RectTransform*> rows;
        for (auto* tile : tiles) {
            rows.push_back(dynamic_cast<Engine::RectTransform*>(tile->transform()));
        }
        if (shortfall > 0) {
            // The padding loses its fraction to the rounding, so the last row may end up to a unit
            // off the view's bottom edge, which the tolerance allows for.
            EXPECT_NEAR(rows.back()->GetWorldCorners()[0].y, bottom, 1.0f)
                << "the newest row ends at the list's foot";
        } else {
            EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ScrollSize()) << "a long list opens at its end";
        }
        for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_FLOAT_EQ(rows[i]->rect().height, row) << "no row is squeezed";
            EXPECT_GE(rows[i - 1]->GetWorldCorners()[0].y, rows[i]->GetWorldCorners()[1].y)
                << "rows do not overlap";
        }
    }
}

// The requested character shows on its own portrait card, made once however often the cell is
// filled, and the help button prices one token against those owned.
TEST_F(ChatTileTemplate, AHelpTileShowsTheRequestedCharactersCardOnceAndPricesOneToken) {
    ASSERT_TRUE(tile->wrestlerTileParent);
    // The same tile is filled three times, twice for the same requester, and the parent must still
    // hold one card: a refill has to reuse the card it finds. The last fill is the player's own
    // request, on which the grey check at the end depends.
    for (const char* requester : {"u2", "u2", "me"}) {
        Show(Help(requester));
        ASSERT_EQ(tile->wrestlerTileParent->transform()->childCount(), 1) << requester;
        ASSERT_TRUE(tile->wrestlerTile);
        EXPECT_EQ(tile->wrestlerTile->TileMode, WrestlerTileMode::Default);
        ASSERT_TRUE(tile->wrestlerTile->Wrestler);
        EXPECT_EQ(tile->wrestlerTile->Wrestler->ID, "Character_2");
    }
    ASSERT_TRUE(tile->helpButtonArt && tile->helpButtonArt->val_PurchaseCost);
    const std::string price = tile->helpButtonArt->val_PurchaseCost->text();
    // The expected text is built by the same formatter, for a price of 1 against the tokens held.
    // It is searched for inside the label and not compared whole, so the label may carry more.
    EXPECT_NE(
        price.find(UIButtonArt::FormatPriceText(1, FactionMessageTileController::FactionTokens(), true)),
        std::string::npos)
        << price;
    EXPECT_EQ(tile->helpButtonImage->color(), Engine::Color(0.5f, 0.5f, 0.5f)) << "the own request is greyed";
}

// Only another player's line, and a notice about a member, give press feedback; the request
// buttons carry the localised answers.
TEST_F(ChatTileTemplate, OnlyOthersLinesAndMemberNoticesShrinkWhenPressedAndRequestsNameTheirAnswers) {
    const struct {
        EType type;
        const char* sender;
        bool lineScales, noticeScales;
    } cases[] = {
        {EType::Chat, "u2", true, false},        {EType::Chat, "me", false, false},
        {EType::Request, "u3", true, false},     {EType::Management, "u2", false, true},
        {EType::Management, "u3", false, false}, // no member record
        {EType::System, "u2", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ChatEntryInfo::TypeName(c.type)) + " " + c.sender);
        // Both effects start in the opposite state to the one expected, so a tile that leaves them
        // untouched fails the check instead of passing by luck.
        tile->ButtonScale->SetEnabled(!c.lineScales);
        tile->SystemButtonScale->SetEnabled(!c.noticeScales);
        Show(Line(c.type, c.sender, 100));
        if (c.type == EType::Chat || c.type == EType::Request) {
            EXPECT_EQ(tile->ButtonScale->enabled(), c.lineScales);
        } else {
            EXPECT_EQ(tile->SystemButtonScale->enabled(), c.noticeScales);
        }
    }
    Show(Line(EType::Request, "u3", 100));
    EXPECT_EQ(tile->yesButtonArt->val_ButtonName->text(), OrvCore::OrvLocalization::Get("!!ACCEPT"));
    EXPECT_EQ(tile->noButtonArt->val_ButtonName->text(), OrvCore::OrvLocalization::Get("!!REJECT"));
}

// The own request's character opens its hub over a background darkening for 0.2 s; another's
// request opens nothing.
TEST_F(ChatTileTemplate, TappingTheOwnRequestsCharacterOpensItsHubAndDarkensTheBackground) {
    auto* screens = Engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    screens->Init();
    GlobalBGScreenFadeController* background = GlobalBGScreenFadeController::Build();
    world.Step();
    // Another's request is tried first, while the background has not moved yet; after the own one
    // the fade would be running and the negative check would mean nothing.
    Show(Help("u2"));
    tile->OnClickWrestler();
    EXPECT_FALSE(background->IsAnimationActive()) << "another's request";
    Show(Help("me"));
    tile->OnClickWrestler();
    EXPECT_TRUE(background->IsAnimationActive());
    EXPECT_FLOAT_EQ(background->DarkenTween->Tweens()->front()->duration, 0.2f);
}

// Lines younger than three seconds fade in one after another; an older line shows at once; a
// removed line leaves the list only once it has faded out.
TEST_F(ChatTileTemplate, FreshLinesFadeInInTurnOlderOnesShowAtOnceAndARemovalWaitsForItsFade) {
    const auto line = [](const char* udid, double age) {
        auto entry = std::make_shared<ChatEntryInfo>();
        entry->Type = EType::Chat;
        entry->UDID = udid;
        entry->Message = "hi";
        entry->TimeOfSubmission = OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(-age);
        return std::make_shared<FactionMessageTileData>(entry);
    };
    const auto rows = [&] {
        std::vector<FactionMessageTileController*> tiles;
        for (FactionMessageTileControllerBase* tile : panel->ShownTiles()) {
            if (auto* t = dynamic_cast<FactionMessageTileController*>(tile)) {
                tiles.push_back(t);
            }
        }
        return tiles;
    };
    const auto alpha = [](FactionMessageTileController* t) {
        return t->GetComponent<Engine::CanvasGroup>()->alpha();
    };

    panel->factionMessageTileList = {line("u2", 1), line("u3", 1)};
    panel->RefreshChatScroller(true, 1);
    auto tiles = rows();
    ASSERT_EQ(tiles.size(), 2u);
    ASSERT_TRUE(tiles[0]->showTween && tiles[0]->removeTween) << "the template sets both fades";
    EXPECT_EQ(alpha(tiles[1]), 0.0f) << "a fresh line waits unseen for its turn";
    world.Step(1);
    ASSERT_TRUE(tiles[0]->showTween->AnyTweenPlaying());
    int waited = 0;
    // Steps frame by frame through the first fade, checking in each frame that the second has not
    // begun. The limit of 120 frames ends the loop if the fade does not stop, and more than three
    // frames waited shows that the fade took time and did not jump to its end.
    while (tiles[0]->showTween->AnyTweenPlaying() && waited < 120) {
        EXPECT_TRUE(tiles[1]->data->isNew) << "the second line waits for the first's fade";
        EXPECT_FALSE(tiles[1]->showTween->AnyTweenPlaying());
        world.Step(1);
        ++waited;
    }
    EXPECT_GT(waited, 3);
    EXPECT_EQ(alpha(tiles[0]), 1.0f);
    // The turn passes to the second line once the first fade is over. Its isNew flag drops as its
    // fade starts, so the flag marks lines still waiting, and a later refresh does not fade a line
    // that was shown before.
    world.Step(2);
    EXPECT_FALSE(tiles[1]->data->isNew);
    EXPECT_TRUE(tiles[1]->showTween->AnyTweenPlaying());
    ASSERT_TRUE(world.StepUntil([&] { return !tiles[1]->AnyTweenPlaying(); }, 120));
    EXPECT_EQ(alpha(tiles[1]), 1.0f);

    // A line that comes later fades in too, in a list whose rows are laid out again for it.
    panel->factionMessageTileList.push_back(line("u4", 1));
    panel->RefreshChatScroller(true, 1);
    tiles = rows();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(alpha(tiles[0]), 1.0f) << "a row shown before stays shown";
    // Both conditions are needed: before its turn the third line has no tween playing either, so
    // waiting for the tweens alone could end at once, with the line still unseen.
    ASSERT_TRUE(world.StepUntil([&] { return !tiles[2]->data->isNew && !tiles[2]->AnyTweenPlaying(); }, 120));
    EXPECT_EQ(alpha(tiles[2]), 1.0f);

    panel->factionMessageTileList = {line("u2", 60)};
    panel->RefreshChatScroller(true, 1);
    tiles = rows();
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_FALSE(tiles[0]->AnyTweenPlaying());
    EXPECT_EQ(alpha(tiles[0]), 1.0f) << "an older line is shown at once";
    world.Step(1);
    EXPECT_FALSE(tiles[0]->showTween->AnyTweenPlaying());

    // The call returns true and starts the fade, while the record stays in the list until the fade
    // ends. The last step of 0.15 s then covers the tenth of a second that passes before the rows
    // are laid out again.
    ASSERT_TRUE(panel->RemoveFactionMessageTile(EType::Chat, "u2"));
    world.Step(2);
    EXPECT_TRUE(tiles[0]->removeTween->AnyTweenPlaying());
    EXPECT_EQ(panel->factionMessageTileList.size(), 1u) << "the line stays while it fades out";
    ASSERT_TRUE(world.StepUntil([&] { return panel->factionMessageTileList.empty(); }, 120));
    world.StepSeconds(0.15f);
    EXPECT_TRUE(rows().empty());
}

// A removed row's fade ends: its record goes at once and the rows are laid out again a tenth of a
// second later, for an answered join request and for a help request that has ended alike; a
// panel gone meanwhile is left alone.
TEST_F(ChatTileTemplate, AfterARemovalFadesTheRowsFollowATenthOfASecondLater) {
    const auto request = [] {
        auto entry = std::make_shared<ChatEntryInfo>();
        entry->Type = EType::Request;
        entry->UDID = "u2";
        entry->Message = "let me in";
        entry->TimeOfSubmission = OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(-60);
        return entry;
    };
    // Two ways out lead to the same fade: a join request is removed by type and sender, a help
    // request by an update that finds it complete.
    const struct {
        const char* what;
        bool help;
    } cases[] = {{"an answered join request", false}, {"an ended help request", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<AllianceHelpChat> help = Help("u2");
        help->TimeOfSubmission = OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(-60);
        // The row's record shares the help entry with the test, so raising its progress below also
        // changes what the panel holds; UpdateAllianceHelp is then given the same object.
        const std::shared_ptr<ChatEntryInfo> entry = c.help ? std::shared_ptr<ChatEntryInfo>(help) : request();
        panel->factionMessageTileList = {std::make_shared<FactionMessageTileData>(entry)};
        panel->RefreshChatScroller(true, 1);
        ASSERT_EQ(panel->ShownTiles().size(), 1u);
        if (c.help) {
            help->progressCurrent = help->progressMax;
            ASSERT_TRUE(help->IsComplete());
            panel->UpdateAllianceHelp(help);
        } else {
            ASSERT_TRUE(panel->RemoveFactionMessageTile(EType::Request, "u2"));
        }
        ASSERT_TRUE(world.StepUntil([&] { return panel->factionMessageTileList.empty(); }, 120))
            << "the record goes when the fade ends";
        EXPECT_EQ(panel->ShownTiles().size(), 1u) << "the faded row is still laid out";
        // The two waits fall either side of the tenth of a second: at 0.05 s the row is still
        // there, at 0.05 + 0.07 = 0.12 s it is gone.
        world.StepSeconds(0.05f);
        EXPECT_EQ(panel->ShownTiles().size(), 1u) << "not yet";
        world.StepSeconds(0.07f);
        EXPECT_TRUE(panel->ShownTiles().empty()) << "laid out again";
    }

    // The panel destroyed between the fade's end and the refresh: nothing runs on it.
    panel->factionMessageTileList = {std::make_shared<FactionMessageTileData>(request())};
    panel->RefreshChatScroller(true, 1);
    ASSERT_TRUE(panel->RemoveFactionMessageTile(EType::Request, "u2"));
    ASSERT_TRUE(world.StepUntil([&] { return panel->factionMessageTileList.empty(); }, 120));
    // The record is gone but the delayed refresh is still due. Stepping 0.2 s runs past its time
    // with the panel destroyed; a callback that kept using the panel would touch a dead object
    // here.
    Engine::Object::Destroy(panel->gameObject());
    world.StepSeconds(0.2f);
}

// The tints are the template's settings: a changed one is what the tile uses.
TEST_F(ChatTileTemplate, TheTintsComeFromTheTilesSettings) {
    EXPECT_EQ(tile->systemGoodColor, Engine::Color(0.35f, 0.85f, 0.4f));
    EXPECT_EQ(tile->helpGivenOrDisabledColor, Engine::Color(0.5f, 0.5f, 0.5f));
    // The new colours differ from one another and from the two template tints checked above, so a
    // tint built into the code instead of read from the setting would show.
    tile->systemBadColor = Engine::Color(1, 0, 1);
    tile->helpNormalColor = Engine::Color(0, 1, 1);
    tile->helpGivenOrDisabledColor = Engine::Color(1, 1, 0);
    auto notice = std::make_shared<ChatEntryInfo>();
    notice->Type = EType::System;
    notice->UDID = "u2";
    Show(notice);
    EXPECT_EQ(tile->GetMessageColor(true), Engine::Color(1, 0, 1)) << "a plain notice is bad news";
    Show(Help("u2"));
    EXPECT_EQ(tile->helpButtonImage->color(), Engine::Color(0, 1, 1));
    Show(Help("me"));
    EXPECT_EQ(tile->helpButtonImage->color(), Engine::Color(1, 1, 0));
}

// A tile tapped while the player's faction record is missing does nothing.
TEST_F(ChatTileTemplate, TapsWithoutTheFactionRecordDoNothing) {
    Show(Line(EType::Request, "c1", 0));
    auto& factions = AllianceManager::Instance();
    const auto held = factions.PlayerAlliance;
    // PlayerAlliance is set to a null pointer, not to an empty record as elsewhere, so the three
    // handlers have to check the pointer before using it. The held record goes back before the
    // check because the manager is shared with other tests.
    factions.PlayerAlliance = nullptr;
    tile->OnPlayerProfileClicked();
    tile->OnClickAccept();
    tile->OnClickReject();
    factions.PlayerAlliance = held;
    EXPECT_EQ(Engine::Http::PendingCount(), 0) << "no answer goes out";
}

} // namespace

namespace {

// The panel as its template makes it, over a faction room fed by the in-process broker: the list
// scroller's jumps, buttons and pages, and the input line's rule on what is typed and sent.
class ChatList : public ::testing::Test {
protected:
    static constexpr const char* kRoom = "Chatf1";
    void SetUp() override {
        ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
        client = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
        auto service = std::make_unique<Engine::PubSub::LocalService>();
        // The client takes over the service on the next line, so a plain pointer is kept first for
        // publishing to it and reading what was sent. The client owns the object; local must not
        // be used after the client lets go of it.
        local = service.get();
        client->InitPubNub(std::move(service));
        chats = Engine::GameObject::Create("chats")->AddComponent<ChatChannelManager>();
        FactionLayouts::RegisterHomeTemplates();
        holder = Engine::GameObject::Create("holder");
        // The holder's fixed size gives the list a real view to scroll in: twelve rows overflow it
        // and two fit, which the tests below rely on.
        holder->AddComponent<Engine::RectTransform>()->SetSizeDelta({1000, 740});
        panel = Engine::Instantiate(Engine::Resources::Load("UI/FrontEnd/FactionFeudChatTile"),
                                    holder->transform())
                    ->GetComponent<FactionFeudChatController>();
        panel->gameObject()->SetActive(true);
        faction = std::make_shared<AllianceData>();
        faction->ID = "f1";
        faction->Name = "Alpha Racers";
        AllianceManager::Instance().PlayerAlliance = faction;
        // The faction is in place before this step, so the channel manager can join the member's
        // room during it.
        world.Step();
    }
    void TearDown() override {
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        ChatEntryInfo::localPlayerId = nullptr;
        FactionFeudChatController::currentTeamId = nullptr;
    }
    FactionChatChannel& Room() { return *chats->FactionChannel(); }
    Engine::ListView& List() { return *panel->chatList; }
    ChatScrollerController& Scroller() { return *panel->chatScrollerController; }
    // Where record i's row starts (the room above the rows is the list's first cell).
    float Row(int i) { return List().GetScrollPositionForDataIndex(i + 1); }
    // Waits out an animated jump, for 300 frames at most, then runs two more frames so that what
    // follows the jump has run as well.
    void Settle() {
        ASSERT_TRUE(world.StepUntil([&] { return !Scroller().autoScrolling(); }, 300));
        world.Step(2);
    }
    // Publishes a raw record to the room as another client would. The text is pasted into the JSON
    // without escaping, so it must not hold quotes or backslashes; ms is in milliseconds and the
    // sender's id doubles as the user name.
    void Say(const std::string& udid, const std::string& text, long long ms) {
        local->Publish(kRoom, R"({"UDID":")" + udid + R"(","UserName":")" + udid + R"(","Message":")" + text +
                                  R"(","TimestampSubmissionMS":)" + std::to_string(ms) + "}");
    }
    // Waits a second for lines to go out, then picks the player's own records from what the broker
    // has published and returns their texts in that order. Records that are not JSON objects are
    // passed over.
    std::vector<std::string> Sent() {
        world.StepSeconds(1.0f);
        std::vector<std::string> out;
        for (const auto& s : local->Published()) {
            auto record = Engine::Json::TryParse(s.message.text);
            if (record && record->is_object() && record->as_object().at("UDID").as_string() == "me") {
                out.push_back(std::string(record->as_object().at("Message").as_string()));
            }
        }
        return out;
    }

    Engine::Testing::World world;
    PubNubManager* client = nullptr;
    Engine::PubSub::LocalService* local = nullptr;
    ChatChannelManager* chats = nullptr;
    Engine::GameObject* holder = nullptr;
    FactionFeudChatController* panel = nullptr;
    std::shared_ptr<AllianceData> faction;
};

TEST_F(ChatList, JumpsGoToTheNearestRequestAboveTheViewAndNewLinesFollowOnlyAtTheEnd) {
    Room().isStartReached = true;
    for (int i = 0; i < 12; ++i) {
        const bool request = i == 2 || i == 7;
        Room().AddChatEntry(
            Line(request ? EType::Request : EType::Chat, request ? "c" + std::to_string(i) : "u2", 100 + i));
    }
    panel->SetChannelType(ChatChannelType::FACTION);
    ASSERT_GT(List().ScrollSize(), 0.0f);
    EXPECT_FLOAT_EQ(List().ScrollPosition(), List().ScrollSize()) << "the newest rows first";

    panel->JumpUp();
    EXPECT_TRUE(Scroller().autoScrolling()) << "an animated jump";
    Settle();
    EXPECT_FLOAT_EQ(List().ScrollPosition(), Row(2))
        << "the request above the first row, not the one in view";
    EXPECT_FALSE(InputLock::IsLocked());
    // Row 2 is now the top row, and a request has to lie above that row's start to be a target, so
    // the jump looks past it and finds nothing.
    panel->JumpUp();
    Settle();
    EXPECT_FLOAT_EQ(List().ScrollPosition(), 0) << "no request above the row at the top: the start";

    Room().AddChatEntry(Line(EType::Chat, "u2", 200));
    EXPECT_FLOAT_EQ(List().ScrollPosition(), 0) << "a reader of older lines stays where they are";
    panel->JumpBack();
    Settle();
    EXPECT_FLOAT_EQ(List().ScrollPosition(), List().ScrollSize());
    Room().AddChatEntry(Line(EType::Chat, "u2", 201));
    EXPECT_FLOAT_EQ(List().ScrollPosition(), List().ScrollSize()) << "at the end, the list follows";

    // A row partly scrolled away counts as passed: its own request is the target.
    List().SetScrollPosition(Row(7) + 20);
    // The list stands 20 units into row 7, so that row's start lies above the view and is the
    // nearest target; going on to Row(2) would skip a request the reader has seen just in part.
    panel->JumpUp();
    Settle();
    EXPECT_FLOAT_EQ(List().ScrollPosition(), Row(7));
    auto own = Line(EType::Chat, "me", 202);
    // isUser marks the line as the player's own, and it is set before the entry is added because
    // the panel reacts at once. The jump left the list at Row(7), so it has to be this flag that
    // takes it to the end.
    own->isUser = true;
    Room().AddChatEntry(own);
    EXPECT_FLOAT_EQ(List().ScrollPosition(), List().ScrollSize()) << "an own line always goes to the end";

    // On the team channel up is the start, whatever the lines are.
    ChatChannel& team = *chats->GetChannel(ChatChannelType::FACTION_FEUD);
    for (int i = 0; i < 12; ++i) {
        team.AddChatEntry(Line(i == 4 ? EType::Request : EType::FactionFeud_Chat, "u2", 300 + i));
    }
    panel->SetChannelType(ChatChannelType::FACTION_FEUD);
    ASSERT_FLOAT_EQ(List().ScrollPosition(), List().ScrollSize());
    panel->JumpUp();
    Settle();
    EXPECT_FLOAT_EQ(List().ScrollPosition(), 0);
}

// The hub closes its chat popup whenever the player asks: a jump under way must not keep the
// input locked once its list is gone.
TEST_F(ChatList, APanelClosedDuringAJumpLeavesTheInputFree) {
    Room().isStartReached = true;
    for (int i = 0; i < 12; ++i) {
        Room().AddChatEntry(Line(EType::Chat, "u2", 100 + i));
    }
    panel->SetChannelType(ChatChannelType::FACTION);
    panel->JumpUp();
    ASSERT_TRUE(Scroller().autoScrolling());
    EXPECT_TRUE(InputLock::IsLocked());
    // Switching the panel off stops the jump before it can end by itself and give the lock back,
    // so the lock has to be released on the way out.
    panel->gameObject()->SetActive(false);
    world.Step(3);
    EXPECT_FALSE(InputLock::IsLocked());
    panel->gameObject()->SetActive(true);
    panel->JumpBack();
    Settle();
    EXPECT_FLOAT_EQ(List().ScrollPosition(), List().ScrollSize()) << "the next jump runs as usual";
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(ChatList, TheJumpButtonsFollowTheShadesOrElseThePosition) {
    Room().isStartReached = true;
    for (int i = 0; i < 12; ++i) {
        Room().AddChatEntry(Line(EType::Chat, "u2", 100 + i));
    }
    panel->SetChannelType(ChatChannelType::FACTION);
    Engine::GameObject* up = panel->JumpToButton.Get();
    Engine::GameObject* down = panel->JumpBackButton.Get();
    const auto shown = [&] {
        return std::string(up->activeSelf() ? "up" : "") + (down->activeSelf() ? "down" : "");
    };
    const float end = List().ScrollSize();
    const struct {
        float position;
        const char* shades; // with the template's shades, once their fade is over
        const char* plain;  // without shades
    } cases[] = {
        {end, "up", "up"},        {end / 2, "updown", "updown"},
        {0, "down", "down"},      {0.5f, "down", "down"}, // within a unit of the top
        {end - 0.5f, "up", "up"},                         // within a unit of the end
    };
    for (bool shades : {true, false}) {
        if (!shades) {
            panel->topShadow.Reset();
            panel->bottomShadow.Reset();
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(shades ? "shades " : "plain ") + std::to_string(c.position));
            List().SetScrollPosition(c.position);
            // Without shades the buttons go by the position the scroll handler is told, and here
            // the handler is called by hand. In the shaded pass they follow the shades' alpha, so
            // no call is made.
            if (!shades) {
                panel->OnScrollerScrolled({0, c.position});
            }
            // Half a second lets the shades finish fading; read earlier, a button could still be
            // on its way out.
            world.StepSeconds(0.5f);
            EXPECT_EQ(shown(), shades ? c.shades : c.plain);
            if (shades) {
                EXPECT_FLOAT_EQ(up->GetComponent<Engine::CanvasGroup>()->alpha(), panel->topShadow->alpha())
                    << "the up button takes the top shade's alpha";
            }
        }
    }
    // A list that fits its view offers neither jump.
    panel->factionMessageTileList.resize(2);
    // The room's entries stay as they are; just the panel's rows are cut to two, few enough to fit
    // the view, and the refresh brings the buttons in line.
    panel->RefreshChatScroller(true, 1);
    EXPECT_EQ(shown(), "");
}

TEST_F(ChatList, TheListIsAtItsBottomWithinFiveUnitsOfItsEnd) {
    Room().isStartReached = true;
    for (int i = 0; i < 12; ++i) {
        Room().AddChatEntry(Line(EType::Chat, "u2", 100 + i));
    }
    panel->SetChannelType(ChatChannelType::FACTION);
    const float end = List().ScrollSize();
    // The limit is inclusive: 5 units from the end is still the bottom, 6 is not. The last case
    // stands at position 0, the very top.
    const struct {
        float fromEnd;
        bool atBottom;
    } cases[] = {{0, true}, {5, true}, {6, false}, {end, false}};
    for (const auto& c : cases) {
        List().SetScrollPosition(end - c.fromEnd);
        EXPECT_EQ(panel->IsScrollerAtBottom(), c.atBottom) << c.fromEnd;
    }
    panel->factionMessageTileList.resize(2);
    panel->RefreshChatScroller(false, 1);
    EXPECT_TRUE(panel->IsScrollerAtBottom()) << "a list that fits is at its bottom";
    auto* bare = Engine::GameObject::Create("bare")->AddComponent<FactionFeudChatController>();
    EXPECT_FALSE(bare->IsScrollerAtBottom()) << "no list, no bottom";
}

// Older lines come through the scroller's pull past the top, the channel being its page source;
// the spinner shows while they load and the rows seen stay in place. Up at the top pages nothing.
TEST_F(ChatList, APullPastTheTopPagesOlderLinesWithTheSpinnerAndUpAtTheTopDoesNot) {
    // Said before the player joined the room (the manager joins it for a member): only the room's
    // history has them.
    AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
    // The order is leave, publish, join again. Were the room still joined, the 30 lines would
    // arrive live and no older page would be left to load.
    Room().Unsubscribe();
    world.Step();
    for (int i = 0; i < 30; ++i) {
        Say("u2", "old " + std::to_string(i), 1000 + i);
    }
    world.Step();
    AllianceManager::Instance().PlayerAlliance = faction;
    chats->SubscribeToFactionChannels("f1");
    world.Step();
    panel->SetChannelType(ChatChannelType::FACTION);
    // Six steps leave time for the first page of history to arrive. Its size is the room's
    // initialMessageCount, less than the 30 lines said, so older ones remain to be paged.
    world.Step(6);
    const int first = Room().initialMessageCount();
    ASSERT_EQ(int(panel->factionMessageTileList.size()), first);
    EXPECT_EQ(Scroller().loadMore, static_cast<ChatChannelLoadMoreMessages*>(&Room()));

    List().SetScrollPosition(0);
    panel->JumpUp();
    Settle();
    world.Step(6);
    EXPECT_EQ(int(panel->factionMessageTileList.size()), first) << "up at the top asks for no page";
    EXPECT_FALSE(Scroller().loadingMore());

    // Kept as the identity of the line at the top: after older lines are put in front its index
    // changes, its entry does not.
    const ChatEntryInfo* top = panel->factionMessageTileList.front()->chatInfo.get();
    // The player pulls the list past its top edge.
    Engine::ScrollRect* scroll = List().scrollRect();
    // The pull is made by hand: the content is moved 10 units past the top and the scroll event is
    // raised, which is what starts the load.
    scroll->content()->SetAnchoredPositionOnAxis(1, -10);
    scroll->onValueChanged.Invoke({0, -10});
    EXPECT_TRUE(Scroller().loadingMore());
    EXPECT_TRUE(panel->Spinner_Root->activeSelf());
    world.Step(6);
    EXPECT_FALSE(Scroller().loadingMore());
    EXPECT_FALSE(panel->Spinner_Root->activeSelf());
    ASSERT_EQ(int(panel->factionMessageTileList.size()), first + Room().loadMoreMessageCount());
    // Finds the old top line's new index, which is the number of lines put in front of it. The
    // scroll position must have moved by as many rows, from the top to Row(topIndex), or the
    // reader would see the text jump.
    int topIndex = 0;
    while (panel->factionMessageTileList[std::size_t(topIndex)]->chatInfo.get() != top) {
        ++topIndex;
    }
    EXPECT_GT(topIndex, 0);
    EXPECT_FLOAT_EQ(List().ScrollPosition(), Row(topIndex)) << "the row seen at the top stays there";

    // Once the panel is off its channel, the scroller pages nothing.
    panel->Deactivate();
    EXPECT_EQ(Scroller().loadMore, nullptr);
}

// What is typed goes through the panel's rule: an emoji never reaches the line that is sent.
// The team channel is the faction's own feud room; a line sent on it carries the sender's team,
// by which every other member's panel keeps or drops it.
TEST_F(ChatList, TheTeamChannelIsTheFactionsFeudRoomAndALineSentOnItCarriesTheTeam) {
    const std::string teamRoom = "ChatAlpha Racers_$FactionFeud";
    panel->SetChannelType(ChatChannelType::FACTION_FEUD);
    world.Step();
    EXPECT_TRUE(local->IsSubscribed(teamRoom));
    EXPECT_FALSE(local->IsSubscribed("Chatf1_$FactionFeud")) << "the feud room goes by the faction's name";
    Engine::InputField* input = panel->chatInput.Get();
    ASSERT_NE(input, nullptr);
    // Published keeps what earlier sends put there, so the expected count grows by one per pass
    // and back() is the line just sent.
    std::size_t seen = 0;
    // The second pass sends with no team: TeamID must then be there and empty, and the panel still
    // shows the line, since an empty team matches an empty team.
    for (const char* team : {"t1", ""}) {
        FactionFeudChatController::currentTeamId = [team] { return std::string(team); };
        // Text is typed through the active field rather than set, so it passes the panel's input
        // rule on the way in as a player's typing does.
        input->ActivateInputFieldNow();
        Engine::Input::TypeText("hi");
        world.Step();
        panel->OnClickSend();
        world.StepSeconds(1.0f);
        const auto published = local->Published();
        ASSERT_EQ(published.size(), seen + 1) << "one line per send, team '" << team << "'";
        const auto& sent = published.back().message;
        seen = published.size();
        EXPECT_EQ(sent.channel, teamRoom);
        const auto record = Engine::Json::TryParse(sent.text);
        ASSERT_TRUE(record && record->is_object()) << sent.text;
        const auto& o = record->as_object();
        EXPECT_EQ(o.at("Message").as_string(), "hi");
        EXPECT_EQ(o.at("TeamID").as_string(), team);
        EXPECT_EQ(o.at("TargetAlliance").as_string(), "Alpha Racers");
        EXPECT_EQ(o.at("AllianceId").as_string(), "f1");
        ASSERT_FALSE(panel->factionMessageTileList.empty())
            << "the line shows once it comes back, team '" << team << "'";
        EXPECT_EQ(panel->factionMessageTileList.back()->message(), "hi");
    }
}

// A line sent before the opener has given the panel a type still goes out, on the faction room,
// reported with no room; the input was already emptied, so dropping it would lose the line.
TEST_F(ChatList, ALineSentBeforeThePanelHasATypeGoesToTheFactionRoom) {
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    chats->SubscribeToFactionChannels("f1");
    world.Step();
    // SetChannelType is not called in this test; the assert makes sure that nothing else gave the
    // panel a type, since the test is about that state.
    ASSERT_FALSE(panel->GetChannelType());
    Engine::InputField* input = panel->chatInput.Get();
    ASSERT_NE(input, nullptr);
    input->ActivateInputFieldNow();
    Engine::Input::TypeText("hi");
    world.Step();
    panel->OnClickSend();
    EXPECT_EQ(input->text(), "");
    world.StepSeconds(1.0f);
    const auto published = local->Published();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published.front().message.channel, kRoom);
    const auto record = Engine::Json::TryParse(published.front().message.text);
    ASSERT_TRUE(record && record->is_object()) << published.front().message.text;
    EXPECT_EQ(record->as_object().at("Message").as_string(), "hi");
    EXPECT_EQ(record->as_object().at("AllianceId").as_string(), "f1");
    std::vector<OrvCore::AnalyticsKeySet> reports;
    for (const auto& tracked : analytics->TrackedEvents()) {
        if (tracked.name == "sys.chat") {
            reports.push_back(tracked.parameters);
        }
    }
    ASSERT_EQ(reports.size(), 1u);
    // The room id is expected as a present but empty text; an optional without a value, as for a
    // parameter that was not sent, would fail.
    EXPECT_EQ(reports.front().TextOf("room_id"), std::optional<std::string>(""));
    EXPECT_EQ(reports.front().TextOf("message"), std::optional<std::string>("hi"));
}

TEST_F(ChatList, AnEmojiTypedIntoTheInputNeverReachesTheSentLine) {
    chats->SubscribeToFactionChannels("f1");
    panel->SetChannelType(ChatChannelType::FACTION);
    world.Step();
    Engine::InputField* input = panel->chatInput.Get();
    ASSERT_NE(input, nullptr);
    input->ActivateInputFieldNow();
    // The bytes are UTF-8: two emoji from beyond the basic plane, four bytes each, and a two-byte
    // accented e. The emoji drop out and the text around them closes up, so "go " and "team" join
    // as "go team".
    Engine::Input::TypeText("go \xF0\x9F\x98\x80team\xF0\x9F\x8F\x81 \xC3\xA9");
    world.Step();
    EXPECT_EQ(input->text(), "go team \xC3\xA9") << "a character of the basic plane goes in";
    panel->OnClickSend();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"go team \xC3\xA9"}));

    // The rule comes with the panel's start and goes with the panel.
    auto* outside = Engine::GameObject::Create("outside")->AddComponent<Engine::InputField>();
    auto* other = Engine::GameObject::Create("other")->AddComponent<FactionFeudChatController>();
    // A second panel with nothing but an input shows the rule's lifetime apart from the template.
    // The step below gives the panel its start, and the rule must be on the field after it.
    other->chatInput.Reset(outside);
    world.Step();
    ASSERT_TRUE(outside->onValidateInput);
    // Returning the null character refuses the typed one, so the field adds nothing.
    EXPECT_EQ(outside->onValidateInput("", 0, U'\U0001F600'), U'\0');
    // The input sits on another object and outlasts the panel, so the rule has to be taken off it;
    // a callback left there could run for a panel that is gone.
    Engine::Object::Destroy(other->gameObject());
    world.Step();
    EXPECT_FALSE(outside->onValidateInput);
}

} // namespace
