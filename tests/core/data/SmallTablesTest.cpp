/*
 * Checks the small tables and the sample printer on rows written in the tests themselves, without
 * the full sample data set. The tables are process-wide singletons, so the tests that fill one
 * unload it before loading their own rows and again at the end. The scaling tests need no table
 * rows at all, as they call static functions with the curve values passed in. The last two tests
 * step a TableWorld frame by frame and switch its session to ready halfway, to see that printing
 * waits for it: one builds the label objects by hand, the other gets them from the viewer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "ui/text/OrvRichGlyphLabel.h"

#include <map>

#include "TableTestWorld.h"
#include "core/data/SampleDataManager.h"
#include "core/data/ScaleCurvesDataManager.h"
#include "core/data/TPModifierDataManager.h"
#include "core/data/TileDataManager.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "home/viewers/SamplePrint.h"
#include "home/viewers/ViewerScenes.h"

// Each table gets one complete row and one with only its key, so the second row shows the default
// of the field left out.
TEST(SmallTables, RowsAndDefaults) {
    TileDataManager::Instance().Unload();
    TileDataManager::Instance().Load(
        std::string(R"([{"TileID": "Red", "Points": 10}, {"TileID": "Chest"}])"));
    // The Unload above matters: rows left by another test could otherwise answer here or shift the
    // index checked below.
    EXPECT_EQ(TileDataManager::Instance().GetData("Red")->Points(), 10);
    // Chest has no Points in the JSON, which reads as 0.
    EXPECT_EQ(TileDataManager::Instance().GetData("Chest")->Points(), 0);
    // The index is the row's place in the file counted from 0, so the second row gives 1.
    EXPECT_EQ(TileDataManager::Instance().GetIndex(TileDataManager::Instance().GetData("Chest")), 1);
    TileDataManager::Instance().Unload();

    TPModifierDataManager::Instance().Unload();
    TPModifierDataManager::Instance().Load(
        std::string(R"([{"Parameter": "Win", "Value": 3}, {"Parameter": "Draw"}])"));
    EXPECT_EQ(TPModifierDataManager::Instance().GetData("Win")->MODIFIER(), 3);
    // The default differs from the tile table's: a row without a Value gets a modifier of 1, not
    // 0.
    EXPECT_EQ(TPModifierDataManager::Instance().GetData("Draw")->MODIFIER(), 1);
    TPModifierDataManager::Instance().Unload();
}

// Linear scaling multiplies the input by the first value, geometric scaling raises the first value
// to the power of the input, and both round to an int. With 3 and 0.5 that is 1.5, rounded to 2,
// and 0.125, rounded to 0.
TEST(SmallTables, Scaling) {
    const struct {
        int input;
        // Only the first entry counts: for 7 with {1.5, 9} the results are 7 * 1.5 = 10.5 and
        // 1.5^7, about 17.09, with the 9 playing no part. An empty list acts like a factor of 1,
        // so 5 stays 5 and the geometric result is 1.
        std::vector<float> values;
        // Halves go to the even neighbour: 5 * 0.5 = 2.5 gives 2 and 10.5 gives 10, while 1.5
        // gives 2. Rounding halves upwards would break the first two.
        int linear;
        int geometric;
    } cases[] = {
        {5, {}, 5, 1},     {3, {0.5f}, 2, 0},         {5, {0.5f}, 2, 0},
        {3, {2.0f}, 6, 8}, {7, {1.5f, 9.0f}, 10, 17}, {0, {3.0f}, 0, 1},
    };
    for (const auto& c : cases) {
        // The input is added to the message because the loop runs all cases through the same two
        // lines.
        EXPECT_EQ(ScaleCurvesDataManager::ComputeLinearScaling(c.input, c.values), c.linear) << c.input;
        EXPECT_EQ(ScaleCurvesDataManager::ComputeGeometricScaling(c.input, c.values), c.geometric) << c.input;
    }
    EXPECT_EQ(ScaleCurvesDataManager::GetPlayerLevel(), 1);
}

// A result past the int range is held at its end rather than cast (undefined behaviour).
TEST(SmallTables, ScalingBeyondTheIntRangeStopsAtItsEnds) {
    constexpr int kMax = 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
    // spelled as one negated int literal.
    constexpr int kMin = -2147483647 - 1;
    EXPECT_EQ(ScaleCurvesDataManager::ComputeGeometricScaling(40, {2.0f}), kMax);   // 2^40
    EXPECT_EQ(ScaleCurvesDataManager::ComputeGeometricScaling(200, {10.0f}), kMax); // inf
    // A negative base with an odd exponent gives a negative result, which reaches the lower end;
    // an even exponent would end at kMax.
    EXPECT_EQ(ScaleCurvesDataManager::ComputeGeometricScaling(41, {-2.0f}), kMin);  // -2^41
    // The product is 6000000000, well past kMax, although the input itself still fits an int.
    EXPECT_EQ(ScaleCurvesDataManager::ComputeLinearScaling(2000000000, {3.0f}), kMax);
    EXPECT_EQ(ScaleCurvesDataManager::ComputeLinearScaling(2000000000, {-3.0f}), kMin);
    // Guards against clamping too early: a large result inside the range must come back exact.
    EXPECT_EQ(ScaleCurvesDataManager::ComputeGeometricScaling(30, {2.0f}), 1073741824); // 2^30 fits
    // NaN compares false with both ends of the range, so a clamp alone would not catch it; the
    // expected result is 0.
    EXPECT_EQ(ScaleCurvesDataManager::ComputeLinearScaling(1, {std::nanf("")}), 0);
}

// Two sample objects face three rows, so the test also covers a row with nowhere to print. The
// trigger is set once, before the session is ready, and must stay pending until it is.
TEST(SmallTables, SamplePrintFillsNamedLabelsOnceTheSessionIsReady) {
    TableTest::TableWorld w;
    SampleDataManager::Instance().Unload();
    SampleDataManager::Instance().Load(std::string(
        R"([{"ID": "S1", "Name": "One", "Description": "First"}, {"ID": "S2", "Name": "Two"}, {"ID": "S3"}])"));
    auto* printer = Engine::GameObject::Create("printer")->AddComponent<SamplePrint>();
    std::vector<RGlyph::OrvRichGlyphLabel*> labels;
    // Labels are collected three per sample in the order ID, name, description, so labels[3 * i +
    // k] is field k of sample i; labels[5] is the description of the second one.
    for (int i = 0; i < 2; ++i) {
        auto* sample = Engine::GameObject::Create("sample" + std::to_string(i));
        sample->AddComponent<Engine::RectTransform>();
        auto* inner = Engine::GameObject::Create("inner", sample->transform());
        inner->AddComponent<Engine::RectTransform>();
        // An object of the same name without a text component is passed over.
        Engine::GameObject::Create("SampleID", inner->transform());
        for (const char* name : {"SampleID", "SampleName", "SampleDesc"}) {
            auto* go = Engine::GameObject::Create(name, inner->transform());
            go->AddComponent<Engine::RectTransform>();
            labels.push_back(go->AddComponent<RGlyph::OrvRichGlyphLabel>());
            // A marker text tells a label that was never written from one that was printed with an
            // empty string.
            labels.back()->SetText("unset");
        }
        inner->SetActive(false); // labels in inactive parts of the hierarchy are found too
        printer->Samples.emplace_back(sample);
    }
    // The trigger is not set again below, so the later printing proves that this early request was
    // kept rather than dropped.
    printer->mTrigger = true;
    w.world.Step();
    EXPECT_EQ(labels[0]->text(), "unset") << "printed before the session was ready";

    // Both the login flag and the state are set before the next step, which is the frame expected
    // to print.
    w.session->loginFinished = true;
    w.session->state = SessionManager::States::READY;
    w.world.Step();
    // Printing clears the trigger, so one request prints once.
    EXPECT_FALSE(printer->mTrigger);
    // The third row has no object.
    EXPECT_EQ(labels[0]->text(), "S1");
    EXPECT_EQ(labels[1]->text(), "One");
    EXPECT_EQ(labels[2]->text(), "First");
    EXPECT_EQ(labels[3]->text(), "S2");
    // S2 has no Description: the label must be overwritten with an empty text, not left at
    // "unset".
    EXPECT_EQ(labels[5]->text(), "");
    SampleDataManager::Instance().Unload();
}

// The developer menu's "Sample table" loads the table (nothing else asks for it), makes one panel
// per row and prints the rows into them once the session is ready.
TEST(SmallTables, TheSampleTableViewerLoadsAndPrintsTheTable) {
    TableTest::TableWorld w;
    SampleDataManager::Instance().Unload();
    // The rows are served as the table's blueprint file instead of being passed to Load, so the
    // viewer has to load them itself.
    w.UseBlueprintFiles({{"db_Samples.json", R"([{"ID": "S1", "Name": "One", "Description": "First"},
                                                 {"ID": "S2", "Name": "Two"}])"}});
    // The scenes are registered before one of them is opened by its key.
    ViewerScenes::Register();
    ViewerScenes::OpenViewer(ViewerScenes::kSampleViewer);
    w.world.Step(3);
    // The checks up to the panel count are ASSERTs because the lines after them dereference the
    // printer and index its two panels; going on after a failure would crash the test program.
    ASSERT_TRUE(SampleDataManager::Instance().IsLoaded());
    auto* printer = Engine::FindObjectOfType<SamplePrint>();
    ASSERT_NE(printer, nullptr);
    ASSERT_EQ(printer->Samples.size(), 2u);
    // Finds a label by object name within one panel. The names repeat from panel to panel, so the
    // search starts at the panel and not at the scene.
    auto text = [&](std::size_t sample, const char* name) {
        for (auto* label :
             printer->Samples[sample]->GetComponentsInChildren<RGlyph::OrvRichGlyphLabel>(true)) {
            if (label->gameObject()->name == name) {
                return label->text();
            }
        }
        // A distinct text keeps a missing label from passing the checks that expect an empty one.
        // The explicit std::string also matters, since all returns of the lambda must deduce the
        // same type.
        return std::string("no label");
    };
    // This also shows that the panel and its label exist before printing, as a missing label would
    // give "no label".
    EXPECT_EQ(text(0, "SampleID"), "") << "nothing is printed before the session is ready";

    w.session->loginFinished = true;
    w.session->state = SessionManager::States::READY;
    w.world.Step();
    EXPECT_EQ(text(0, "SampleID"), "S1");
    EXPECT_EQ(text(0, "SampleName"), "One");
    EXPECT_EQ(text(0, "SampleDesc"), "First");
    EXPECT_EQ(text(1, "SampleID"), "S2");
    // The second row has no Description, so its label stays empty after printing.
    EXPECT_EQ(text(1, "SampleDesc"), "");
    // The viewer is closed and the world stepped before the table is unloaded, so the rows outlast
    // the scene that shows them.
    ViewerScenes::CloseViewer(ViewerScenes::kSampleViewer);
    w.world.Step(2);
    SampleDataManager::Instance().Unload();
}
