// The post-match building blocks: skipping a reveal up to its next skip point, skipping a flow to
// its summary, inserting a reveal under a running flow, the panel loaded once on demand, and the
// crate tile's placement.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "session/tiles/ItemTileScript.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "teams/postmatch/PostMatchBlocks.h"
#include "ui/screens/UIManager.h"

namespace {

// A step that runs until it is told to finish or skipped.
class Step : public Commands::Command {
public:
    // The log is borrowed, not owned, and one log is shared by the steps of a test, so its entries
    // show the order across steps and reveals. It must outlive every step that writes to it.
    explicit Step(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void Execute() override { log->push_back("start " + name); }
    // Completes the step whether or not Execute ran, which is how a log can hold "skip a1" with no
    // "start a1" before it.
    void SkipToEnd() override {
        log->push_back("skip " + name);
        Complete();
    }
    // Ends the step normally and logs nothing, so that the log tells a skip apart from an ordinary
    // finish.
    void Finish() { Complete(); }
    std::string name;
    std::vector<std::string>* log;
};

// Keeps the steps beside the command that runs them, so a test can finish one chosen step from
// outside while the command is running.
struct Reveal {
    std::shared_ptr<PostMatchRevealCommand> command = std::make_shared<PostMatchRevealCommand>();
    std::vector<std::shared_ptr<Step>> steps;
};

// Builds one step per flag, named by its index: "a" with three flags gives a0, a1 and a2. The flag
// at index i marks step i as a skip point.
Reveal MakeReveal(const std::string& name, const std::vector<bool>& skipPoints, std::vector<std::string>* log) {
    Reveal reveal;
    for (std::size_t i = 0; i < skipPoints.size(); ++i) {
        auto step = std::make_shared<Step>(name + std::to_string(i), log);
        reveal.steps.push_back(step);
        reveal.command->Add(step, skipPoints[i]);
    }
    return reveal;
}

// In the first case a0 is running and a1 carries the skip point, so one skip ends a0 and a1 and
// then starts a2, leaving the reveal in progress. With no flag set the same skip runs through all
// three steps and the reveal completes.
TEST(PostMatchReveal, ASkipFinishesTheStepsUpToTheNextSkipPoint) {
    const struct {
        const char* what;
        std::vector<bool> skipPoints;
        std::vector<std::string> log;
        bool completes;
    } cases[] = {
        {"a skip point after the second step", {false, true, false}, {"start a0", "skip a0", "skip a1", "start a2"},
         false},
        {"no skip points: everything", {false, false, false}, {"start a0", "skip a0", "skip a1", "skip a2"}, true},
        {"a skip point on the running step", {true, false}, {"start a0", "skip a0", "start a1"}, false},
    };
    for (const auto& c : cases) {
        // Declared before the reveal, so it is destroyed after the steps that hold a pointer to
        // it.
        std::vector<std::string> log;
        Reveal reveal = MakeReveal("a", c.skipPoints, &log);
        int completed = 0;
        // Completions are counted rather than flagged, so a reveal that reported its end twice
        // would fail the check as well.
        reveal.command->onComplete.Add(Commands::Command::CompleteCallback([&](Commands::Command*) { ++completed; }));
        reveal.command->Start();
        reveal.command->SkipToNext();
        // A step not yet started is finished by its skip without being started.
        EXPECT_EQ(log, c.log) << c.what;
        EXPECT_EQ(completed, c.completes ? 1 : 0) << c.what;
        EXPECT_EQ(reveal.command->inProgress(), !c.completes) << c.what;
        // A running command keeps itself alive through its children until it ends: end it.
        reveal.command->SkipToEnd();
    }
    // Adding while running is refused.
    std::vector<std::string> log;
    Reveal running = MakeReveal("b", {false}, &log);
    running.command->Start();
    // A refused Add returns false and must leave the skip points as they were, since they are
    // matched to the steps by position.
    EXPECT_FALSE(running.command->Add(std::make_shared<Step>("late", &log), false));
    EXPECT_EQ(running.command->skipPoints.size(), 1u);
    running.command->SkipToEnd();
}

// A flow of three reveals, r, s and t, with one step each, so finishing or skipping that step ends
// its reveal. The flow's two button signals go into the same log as the steps, which lets a test
// check when a signal comes relative to a start or a skip.
class PostMatchFlow : public ::testing::Test {
protected:
    PostMatchFlow() {
        for (const char* name : {"r", "s", "t"}) {
            reveals.push_back(MakeReveal(name, {false}, &log));
        }
        std::vector<PostMatchFlowCommand::Reveal> list;
        for (auto& r : reveals) {
            list.push_back(r.command);
        }
        flow = std::make_shared<PostMatchFlowCommand>(list);
        skipAllToken = flow->showSkipAllButton.Subscribe([this] { log.push_back("skip-all button"); });
        summaryToken = flow->showSummaryButtons.Subscribe([this] { log.push_back("summary buttons"); });
    }
    // The first member, so it is destroyed last: the steps write to it through a pointer and the
    // subscriptions through the fixture.
    std::vector<std::string> log;
    std::vector<Reveal> reveals;
    std::shared_ptr<PostMatchFlowCommand> flow;
    Engine::SubscriptionToken skipAllToken{}, summaryToken{};
};

// Traces the whole flow. When r0 finishes, the skip-all signal comes first and s0 starts after it.
// The skip then ends s0 and starts t0, with the summary signal raised once before t0 starts and
// once after.
TEST_F(PostMatchFlow, SkippingToTheSummaryFinishesTheMiddleRevealsAndStartsTheLast) {
    flow->Start();
    flow->SkipToSummary();
    EXPECT_EQ(log, (std::vector<std::string>{"start r0"})) << "nothing before the first reveal completed";
    reveals[0].steps[0]->Finish();
    flow->SkipToSummary();
    EXPECT_EQ(log, (std::vector<std::string>{"start r0", "skip-all button", "start s0", "skip s0", "summary buttons",
                                             "start t0", "summary buttons"}));
    // The reveals r and s are done and t is running, so the count is also the index of the running
    // reveal.
    EXPECT_EQ(flow->GetCompleteCount(), 2);
    // While the last reveal runs a skip to the summary does nothing.
    const auto before = log;
    flow->SkipToSummary();
    EXPECT_EQ(log, before);
    // The last reveal still has to finish by itself; only then does the flow end.
    reveals[2].steps[0]->Finish();
    EXPECT_FALSE(flow->inProgress());
}

// With r finished and s running the list is r, s, t and the complete count is 1. Inserting x at 0
// makes it x, r, s, t, so the count has to become 2 to keep pointing at s. Left at 1 it would name
// r, which is already over.
TEST_F(PostMatchFlow, AnInsertBeforeTheRunningRevealKeepsItRunningAndASkipActsOnIt) {
    flow->Start();
    flow->SkipToNextInCurrentReveal();
    EXPECT_EQ(log, (std::vector<std::string>{"start r0"})) << "no skip before the first reveal completed";
    reveals[0].steps[0]->Finish();
    Reveal extra = MakeReveal("x", {false}, &log);
    flow->InsertCommand(0, extra.command);
    EXPECT_EQ(flow->GetCompleteCount(), 2) << "the running reveal moved with the insert";
    // The single step of s has no skip point, so this skip ends the whole reveal and the flow
    // moves on to t.
    flow->SkipToNextInCurrentReveal();
    EXPECT_EQ(log.back(), "start t0") << "the running reveal was skipped, the next one started";
    // The inserted reveal lies before the running one, so the flow has passed its place and does
    // not start it.
    EXPECT_FALSE(extra.command->inProgress());
    // Ends the flow while t is still running, for the same reason as in the reveal test: a running
    // command keeps itself alive.
    flow->SkipToEnd();
}

// Two empty components that differ only in type, so a test can ask the loader for one that the
// panel does not have.
class Panel : public Engine::Behaviour {};
class OtherPanel : public Engine::Behaviour {};

TEST(PostMatchPanelLoader, ThePanelIsLoadedOnceAndAControllerOfAnotherTypeIsAnError) {
    Engine::Testing::World world;
    // The loader finds its panel by this path, so the test supplies the panel by registering a
    // template there. The other loader test uses the same path, which is why each test unregisters
    // it at its end.
    Engine::Resources::RegisterTemplate(PostMatchPanelLoader::kPanelPath, [] {
        Engine::GameObject* go = Engine::GameObject::Create("UI_Battle_PostMatch_r16");
        go->AddComponent<Panel>();
        go->SetActive(false);
        return go;
    });
    auto* loader = Engine::GameObject::Create("PostMatchPanelLoader")->AddComponent<PostMatchPanelLoader>();
    EXPECT_FALSE(loader->HasController());
    Panel* first = loader->GetController<Panel>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loader->GetController<Panel>(), first);
    // Two requests for the controller and one load: the second request is answered from the panel
    // already held.
    EXPECT_EQ(loader->loads, 1);
    // A wrong type throws instead of giving null, even though a panel is loaded and has a
    // controller.
    EXPECT_THROW(loader->GetController<OtherPanel>(), std::logic_error);
    loader->DestroyController();
    EXPECT_FALSE(loader->HasController());
    Engine::Resources::UnregisterTemplate(PostMatchPanelLoader::kPanelPath);
}

TEST(PostMatchPanelLoader, TheControllerIsThePanelsComponentOfTheAskedTypeBehindItsCanvas) {
    Engine::Testing::World world;
    Engine::Resources::RegisterTemplate(PostMatchPanelLoader::kPanelPath, [] {
        Engine::GameObject* go = Engine::GameObject::Create("UI_Battle_PostMatch_r16");
        // The canvas is added before the panel component and starts disabled. A lookup that took
        // the first component would meet the canvas, and a loader that left it disabled would fail
        // the check below.
        go->AddComponent<Engine::Canvas>()->SetEnabled(false);
        go->AddComponent<Panel>();
        go->SetActive(false);
        return go;
    });
    auto* loader = Engine::GameObject::Create("PostMatchPanelLoader")->AddComponent<PostMatchPanelLoader>();
    Panel* panel = loader->GetController<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject()->GetComponent<Engine::Canvas>()->enabled())
        << "its canvas is switched on";
    EXPECT_EQ(loader->loads, 1);
    loader->DestroyController();
    // The earlier panel is gone, so this request loads a fresh one, finds no OtherPanel on it and
    // throws. The loader must not keep that panel as its controller afterwards.
    EXPECT_THROW(loader->GetController<OtherPanel>(), std::logic_error) << "a panel without one";
    EXPECT_FALSE(loader->HasController());
    Engine::Resources::UnregisterTemplate(PostMatchPanelLoader::kPanelPath);
}

TEST(PostMatchRewardScrollerTile, TheCrateTypeChoosesTheArtAndWhereTheRewardGoes) {
    Engine::Testing::World world;
    RaceScreenLayouts::RegisterTemplates();
    auto* go = Engine::GameObject::Create("Tile");
    auto* tile = go->AddComponent<PostMatchRewardScrollerTile>();
    // The crate image and both spawn points are children of the tile. The spawn points' object
    // names are what the cases below compare with the parent of the made tile.
    tile->LootCrateBG.Reset(Engine::GameObject::Create("Crate", go->transform())->AddComponent<Engine::Image>());
    tile->RewardSpawnPoint.Reset(Engine::GameObject::Create("RewardSpawn", go->transform()));
    tile->LootRewardSpawnPoint.Reset(Engine::GameObject::Create("LootSpawn", go->transform()));
    tile->LootCrateGoldOpen = Engine::Sprite::Create("gold_open", {10, 10});
    tile->LootCrateGoldClosed = Engine::Sprite::Create("gold_closed", {10, 10});
    using Type = PostMatchRewardScrollerTile::LootCrateType;
    const struct {
        Type type;
        const char* spawn;
        bool crateShown;
    } cases[] = {{Type::None, "RewardSpawn", false}, {Type::Gold, "LootSpawn", true}};
    for (const auto& c : cases) {
        tile->Populate(c.type, "XP", nullptr, "25", false, false, nullptr, true);
        ASSERT_TRUE(tile->madeTile);
        EXPECT_EQ(tile->madeTile->transform()->parent()->gameObject()->name, c.spawn);
        EXPECT_EQ(tile->LootCrateBG->gameObject()->activeSelf(), c.crateShown);
    }
    // Depends on the order of the cases: Gold was filled last, so its art is still on the crate.
    EXPECT_EQ(tile->LootCrateBG->sprite()->name, "gold_open");
    // An XP reward is drawn in the XP colours; another reward keeps the tile's own.
    ASSERT_TRUE(tile->madeTile->img_Item && tile->madeTile->numAmountText);
    EXPECT_EQ(tile->madeTile->img_Item->color(), tile->colorXP);
    EXPECT_EQ(tile->madeTile->numAmountText->color(), tile->colorXPtext);
    // The colour and material are read at each fill, so a change made here shows after the next
    // Populate.
    tile->colorXP = Engine::Color(1, 0, 0);
    tile->materialXP = "XPGlow";
    tile->Populate(Type::Gold, "XP", nullptr, "25", false, false, nullptr, true);
    EXPECT_EQ(tile->madeTile->img_Item->color(), Engine::Color(1, 0, 0));
    EXPECT_EQ(tile->madeTile->img_Item->material, "XPGlow");
    // The crate type stays Gold and only the reward changes, which shows that the XP colours
    // follow the reward and do not linger from the fill before.
    tile->Populate(Type::Gold, "Coins", nullptr, "25", false, false, nullptr, false);
    EXPECT_NE(tile->madeTile->img_Item->color(), Engine::Color(1, 0, 0));
    // Changes the crate art on a tile that is already filled, with no new Populate.
    tile->SetLootCrateBGByType(Type::Gold, false);
    EXPECT_EQ(tile->LootCrateBG->sprite()->name, "gold_closed");
}

TEST(PostMatchRewardScrollerTile, GivenArtStandsInTheIconAndTheCountIsTheTextAsAWholeNumber) {
    Engine::Testing::World world;
    RaceScreenLayouts::RegisterTemplates();
    auto* go = Engine::GameObject::Create("Tile");
    auto* tile = go->AddComponent<PostMatchRewardScrollerTile>();
    tile->RewardSpawnPoint.Reset(Engine::GameObject::Create("RewardSpawn", go->transform()));
    using Type = PostMatchRewardScrollerTile::LootCrateType;
    // This tile has no crate image and no loot spawn point, so a fill of type None has to work
    // without them.
    tile->Populate(Type::None, "Coins", Engine::Sprite::Create("coins_art", {10, 10}), "25", false, false,
                   nullptr, false);
    ASSERT_TRUE(tile->madeTile && tile->madeTile->img_Item);
    ASSERT_TRUE(tile->madeTile->img_Item->sprite());
    EXPECT_EQ(tile->madeTile->img_Item->sprite()->name, "coins_art") << "the icon, not the tile's background";
    // The whole text has to be an integer for it to count: "-4" gives -4, while "2.5" gives 0 and
    // not 2, and "x25" gives 0 although it ends in digits.
    const struct {
        const char* text;
        int count;
    } cases[] = {{"25", 25}, {"-4", -4}, {"x25", 0}, {"", 0}, {"2.5", 0}};
    for (const auto& c : cases) {
        tile->Populate(Type::None, "Coins", nullptr, c.text, false, false, nullptr, false);
        ASSERT_TRUE(tile->madeTile);
        EXPECT_EQ(tile->madeTile->itemCount, c.count) << c.text;
    }
}

} // namespace
