// A start-up on a device whose storage fills up just as an archive download is saved: the cached
// main and language copies stay whole under their e-tags and the player sees the data error; a
// variant is skipped and its old copy goes as unused; the next start with room downloads and
// reaches READY.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Files.h"
#include "engine/util/Hash.h"
#include "engine/platform/Zip.h"
#include "server/HXSettings.h"
#include "server/web/HXWebFileServer.h"
#include "support/FullDisk.h"

#include "SessionClient.h"

namespace {

using E2e::ClientRun;

class FullDiskJourney : public E2e::SessionRunTest {};

std::string CachePath(const std::string& archive) {
    return OrvCore::HXSettings::PERSISTENT_ASSETS_PATH + "/" + archive;
}

// Replaces a cached archive by an older release of it: the same entries and one more, whole and
// under its own e-tag, so that the server has a newer one to send.
void PlaceOlderCopy(const std::string& archive) {
    const std::string path = CachePath(archive);
    auto current = Engine::Zip::Archive::Open(path);
    ASSERT_TRUE(current) << path;
    Engine::Zip::Entries entries;
    for (const std::string& name : current->EntryNames()) {
        entries.emplace_back(name, current->Read(name).value_or(""));
    }
    entries.emplace_back("blueprints/db_OlderRelease.json", "[]");
    Engine::Zip::Write(path, entries);
    Engine::Files::WriteAllText(OrvCore::HXWebFileServer::ETagPathOf(path),
                                Engine::Hash::Md5Hex(Engine::Files::ReadAllBytes(path)));
}

} // namespace

TEST_F(FullDiskJourney, TheOldCopiesStayAndTheNextStartWithRoomDownloads) {
    {
        ClientRun first(home, server.Url());
        ASSERT_TRUE(first.StepUntilReady());
    }
    const struct {
        const char* archive;
        bool stopsTheStart; // else the variant is skipped
    } archives[] = {
        {"blueprints.zip", true},
        {"localization.zip", true},
        {"blueprints@quick_start.zip", false},
    };
    for (const auto& c : archives) {
        SCOPED_TRACE(c.archive);
        PlaceOlderCopy(c.archive);
        const std::string path = CachePath(c.archive);
        const std::string etagPath = OrvCore::HXWebFileServer::ETagPathOf(path);
        const auto oldBytes = Engine::Files::ReadAllBytes(path);
        const std::string oldTag = Engine::Files::ReadAllText(etagPath);
        {
            // The disk is full from the moment this archive is saved.
            Testing::FullDisk full(Testing::FullDisk::For(std::filesystem::path(path).stem().string() + "."));
            ClientRun run(home, server.Url());
            if (c.stopsTheStart) {
                ASSERT_TRUE(run.StepUntil([&] { return run.Popup("DATA ERROR"); }));
                EXPECT_FALSE(run.Manager()->IsReady());
                EXPECT_EQ(Engine::Files::ReadAllBytes(path), oldBytes);
                EXPECT_EQ(Engine::Files::ReadAllText(etagPath), oldTag);
            } else {
                ASSERT_TRUE(run.StepUntilReady());
                EXPECT_FALSE(run.Popup("DATA ERROR"));
                EXPECT_TRUE(run.Manager()->BlueprintsVariantLookup.empty()) << "the variant supplies nothing";
                EXPECT_FALSE(Engine::Files::Exists(path)) << "the old copy goes as unused";
                EXPECT_FALSE(Engine::Files::Exists(etagPath));
            }
        }
        ClientRun again(home, server.Url());
        ASSERT_TRUE(again.StepUntilReady());
        const auto fresh = Engine::Files::ReadAllBytes(path);
        EXPECT_NE(fresh, oldBytes);
        EXPECT_EQ(Engine::Files::ReadAllText(etagPath), Engine::Hash::Md5Hex(fresh));
    }
}
