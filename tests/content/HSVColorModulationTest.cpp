// The colour modulations screens tint their art with: the luminance set to a value or raised by
// an amount (whitening on overflow), and the colour that gives back a source colour on a grey
// texture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/HSVColorUtility.h"
#include "engine/util/Math.h"

namespace {

void ExpectColor(Engine::Color got, Engine::Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

TEST(HSVColorModulation, TheLuminanceModulationsFollowTheirTable) {
    using U = HSVColorUtility;
    const Engine::Color rose{0.8f, 0.4f, 0.4f, 0.7f}; // H 0, S 0.5, V 0.8
    struct Case {
        std::string what;
        Engine::Color got, want;
    };
    const std::vector<Case> cases = {
        {"value set, alpha kept", U::ModulateLuminanceToValue({1, 0, 0, 0.5f}, 0.5f), {0.5f, 0, 0, 0.5f}},
        {"a grey takes the value", U::ModulateLuminanceToValue({0.2f, 0.2f, 0.2f, 1}, 0.9f), {0.9f, 0.9f, 0.9f, 1}},
        {"past 1 the channels are clamped, not the value", U::ModulateLuminanceToValue(rose, 1.5f),
         {1, 0.75f, 0.75f, 0.7f}},
        {"pop clamps the value", U::ModulateLuminanceByPercent(rose, 0.5f, false), {1, 0.5f, 0.5f, 0.7f}},
        {"pop overflow whitens", U::ModulateLuminanceByPercent(rose, 0.5f, true), {1, 0.8f, 0.8f, 0.7f}},
        {"a pop within range leaves saturation", U::ModulateLuminanceByPercent(rose, 0.1f, true),
         {0.9f, 0.45f, 0.45f, 0.7f}},
        {"a negative pop darkens", U::ModulateLuminanceByPercent(rose, -0.3f, true), {0.5f, 0.25f, 0.25f, 0.7f}},
        {"value over the grey", U::ModulateColorForGrayscale({0.4f, 0.2f, 0.1f, 1}, 0.5f), {0.8f, 0.4f, 0.2f, 1}},
        {"an overflowing match is clamped", U::ModulateColorForGrayscale({0.8f, 0.4f, 0.2f, 0.3f}, 0.5f),
         {1, 0.5f, 0.25f, 0.3f}},
        {"a white grey changes nothing", U::ModulateColorForGrayscale(rose, 1), rose},
    };
    for (const Case& c : cases) {
        ExpectColor(c.got, c.want, c.what);
    }
    // The matched colour multiplied onto its grey gives the source back.
    const Engine::Color source{0.3f, 0.15f, 0.05f, 1};
    const Engine::Color matched = U::ModulateColorForGrayscale(source, 0.6f);
    ExpectColor({matched.r * 0.6f, matched.g * 0.6f, matched.b * 0.6f, 1}, source, "multiplied back");
}

TEST(HSVColorModulation, TheHelperComputesOneBranchOfTheConversion) {
    float h = -1, s = -1, v = -1;
    HSVColorUtility::RGBToHSVHelper(4, 1, 0, 0, h, s, v);
    EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6f) << "pure blue";
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(v, 1.0f);
    // (1, 0, 0.5): red dominates, numerator g - b is negative and wraps.
    HSVColorUtility::RGBToHSVHelper(0, 1, 0, 0.5f, h, s, v);
    EXPECT_NEAR(h, 1.0f - 1.0f / 12.0f, 1e-6f);
    HSVColorUtility::RGBToHSV({1, 0, 0.5f, 1}, h, s, v);
    EXPECT_NEAR(h, 1.0f - 1.0f / 12.0f, 1e-6f) << "the conversion takes the same branch";
    // A grey has no spread: no saturation, and the numerator stays undivided.
    HSVColorUtility::RGBToHSVHelper(0, 0.2f, 0.2f, 0.2f, h, s, v);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_NEAR(v, 0.2f, 1e-7f);
    HSVColorUtility::RGBToHSVHelper(2, 0, 0, 0, h, s, v);
    EXPECT_EQ(h + s + v, 0.0f) << "black";
}

TEST(HSVColorModulation, PercentAdjustmentsMoveTowardsFullOrNone) {
    HSVColorUtility U;
    const Engine::Color rose{0.8f, 0.4f, 0.4f, 0.7f}; // H 0, S 0.5, V 0.8
    struct Case {
        std::string what;
        Engine::Color got, want;
    };
    const std::vector<Case> cases = {
        {"1 changes nothing, off-range channels included", U.adjustLumHSV({1.2f, 0.4f, -0.1f, 3}, 1),
         {1.2f, 0.4f, -0.1f, 3}},
        {"2 gives full value", U.adjustLumHSV(rose, 2), {1, 0.5f, 0.5f, 0.7f}},
        {"0 gives black, alpha kept", U.adjustLumHSV(rose, 0), {0, 0, 0, 0.7f}},
        {"1.5 goes half way up", U.adjustLumHSV(rose, 1.5f), {0.9f, 0.45f, 0.45f, 0.7f}},
        {"0.5 goes half way down", U.adjustLumHSV(rose, 0.5f), {0.4f, 0.2f, 0.2f, 0.7f}},
        {"3 overshoots and is clamped", U.adjustLumHSV(rose, 3), {1, 0.5f, 0.5f, 0.7f}},
        {"the inverse of 0 is 2", U.adjustLumHSVInvert(rose, 0), {1, 0.5f, 0.5f, 0.7f}},
        {"the inverse of 1 is 1", U.adjustLumHSVInvert(rose, 1), rose},
        {"saturation 2 is full", U.adjustSatHSV(rose, 2), {0.8f, 0, 0, 0.7f}},
        {"saturation 0 is grey", U.adjustSatHSV(rose, 0), {0.8f, 0.8f, 0.8f, 0.7f}},
        {"saturation 1 changes nothing", U.adjustSatHSV(rose, 1), rose},
        {"a grey value is set", U.adjustLumToGrayValue(rose, 0.4f), {0.4f, 0.2f, 0.2f, 0.7f}},
        {"a grey value above 1 is full", U.adjustLumToGrayValue(rose, 1.6f), {1, 0.5f, 0.5f, 0.7f}},
        {"a grey value below 0 is black", U.adjustLumToGrayValue(rose, -1), {0, 0, 0, 0.7f}},
        {"alpha replaced", HSVColorUtility::adjustAlpha(rose, 0.25f), {0.8f, 0.4f, 0.4f, 0.25f}},
    };
    for (const Case& c : cases) {
        ExpectColor(c.got, c.want, c.what);
    }
    EXPECT_FLOAT_EQ(HSVColorUtility::colorIntensity({0.5f, 0.5f, 0.5f, 1}), 0);
    EXPECT_FLOAT_EQ(HSVColorUtility::colorIntensity({1, 0, 1, 0}), 1);
    EXPECT_NEAR(HSVColorUtility::colorIntensity(rose), (0.6f + 0.2f + 0.2f) / 3, 1e-6f);
}

} // namespace
