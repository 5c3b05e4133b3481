// The bundle batch manifest read back from its own JSON, and texts that are not one.
#include <gtest/gtest.h>

#include "content/bundles/SuperManifest.h"

namespace {

using OrvCore::SuperManifest;

// Fills every part of a manifest, sends it through ToJSON and FromJSON, and compares the fields
// one by one.
TEST(SuperManifest, WrittenJsonReadsBackWhole) {
    SuperManifest m;
    m.m_BuildNumber = "412";
    m.m_CustomCompressed = true;
    // The size is above 2147483647 but below 4294967295, so it survives only if writer and reader
    // both treat it as unsigned or wider.
    m.m_ABDesciptions["qf_common"] = {"qf_common", 4000000000u, "0cc175b9c0f1b6a831c399e269772661"};
    m.m_Batches["first"] = {"first", "first.zip", 123456u, {"qf_common", "qf_scenes"}};
    m.m_DownloadStages["startup"] = {"first"};
    const std::string text = m.ToJSON();
    EXPECT_NE(text.find('\n'), std::string::npos) << "pretty-printed";
    auto back = SuperManifest::FromJSON(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_BuildNumber, "412");
    EXPECT_TRUE(back->m_CustomCompressed);
    // Checked by count first, because operator[] on a map would quietly insert an empty entry for
    // a missing key.
    ASSERT_EQ(back->m_ABDesciptions.count("qf_common"), 1u);
    EXPECT_EQ(back->m_ABDesciptions["qf_common"].m_SizeBytes, 4000000000u);
    EXPECT_EQ(back->m_ABDesciptions["qf_common"].m_MD5Hash, "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(back->m_Batches["first"].m_ZipName, "first.zip");
    EXPECT_EQ(back->m_Batches["first"].m_ZipSizeBytes, 123456u);
    EXPECT_EQ(back->m_Batches["first"].m_AssetBundles, (std::vector<std::string>{"qf_common", "qf_scenes"}));
    EXPECT_EQ(back->m_DownloadStages["startup"], std::vector<std::string>{"first"});
}

// FromJSON has to answer null both for broken JSON and for valid JSON of the wrong shape. One bad
// field, such as a negative size, rejects the whole text.
TEST(SuperManifest, TextThatIsNotAManifestGivesNone) {
    for (const char* text :
         {"", "not json", "[1,2]", R"({"m_Batches": 5})",
          R"({"m_ABDesciptions": {"a": {"m_SizeBytes": -1}}})", R"({"m_CustomCompressed": "yes"})"}) {
        EXPECT_EQ(SuperManifest::FromJSON(text), nullptr) << text;
    }
}

} // namespace
