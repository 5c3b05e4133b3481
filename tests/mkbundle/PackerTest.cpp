// The content packer: what it writes and removes, what it refuses (and that a refusal writes
// nothing), a full disk, and the program's exit status and message.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "engine/platform/Bundle.h"
#include "engine/platform/Files.h"
#include "mkbundle/Packer.h"
#include "support/FullDisk.h"

namespace {

namespace fs = std::filesystem;

// Packs small source trees, built in a temporary folder for each test, and compares what is left
// in the output folder and what the packer says. The tests call Mkbundle::Pack in this process,
// except the last two, which start the mkbundle program through a shell and read its streams and
// exit status. The default layout sends the source folder main to Android, so bundles land in
// out/Android beside the manifest. Tests about existing output pack once, change the source or the
// folder, then pack again.
class Packer : public ::testing::Test {
protected:
    Packer() {
        // The random suffix keeps test processes running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("quillfen-mkbundle-" + std::to_string(std::random_device{}()));
        source = root / "source";
        // Only the source folder is created below. The output folder stays absent until a pack
        // writes, which lets the refusal test take its existence as proof of a write.
        output = root / "out";
        fs::create_directories(source);
        Layout(R"({"folders": [{"source": "main", "output": "Android"}]})");
    }
    ~Packer() override {
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of the destructor,
        // which would end the whole test program.
        fs::remove_all(root, ec);
    }
    void Layout(const std::string& text) { Put("layout.json", text); }
    void Put(const std::string& relative, const std::string& text) {
        // Callers count on missing parent folders being made here: some tests remove the whole
        // source tree and then put files straight back into it.
        Engine::Files::WriteReplacing((source / relative).string(), text);
    }
    std::vector<std::string> Pack() { return Mkbundle::Pack(source, output); }
    // The refusal's message; empty when the pack went through.
    std::string Refusal() {
        // Only a PackError becomes a message. Any other exception passes through and fails the
        // test, so it cannot be mistaken for a refusal.
        try {
            Pack();
        } catch (const Mkbundle::PackError& e) {
            return e.what();
        }
        return {};
    }
    // Lists regular files only, as paths relative to dir with forward slashes. A folder that does
    // not exist sets ec and gives an empty list.
    std::vector<std::string> Files(const fs::path& dir) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file()) {
                names.push_back(fs::relative(it->path(), dir).generic_string());
            }
        }
        // Directory order is unspecified, so the names are sorted. The comparison is by byte,
        // which puts capitals first: "README.txt" comes before "ondemandloose/notes.json".
        std::sort(names.begin(), names.end());
        return names;
    }
    std::shared_ptr<Engine::AssetBundleManifest> Manifest() const {
        // The manifest is itself a bundle file, named after the folder it lies in. It is read from
        // disk on each call and so shows the latest pack; the result is null when the file does
        // not open as a bundle.
        auto bundle = Engine::AssetBundle::FromFile((output / "Android" / "Android").string());
        return bundle ? bundle->LoadAsset<Engine::AssetBundleManifest>("AssetBundleManifest") : nullptr;
    }

    fs::path root, source, output;
};

// Every path the packer writes through the file layer, while the object lives.
class WriteLog {
public:
    WriteLog() {
        // The hook holds a pointer to this object, so the log must stay where it was made; its
        // mutex member already rules out copying. Keep one log alive at a time, since destroying
        // any of them clears the hook.
        Engine::Files::SetRoomForWritesForTesting(
            [this](const std::string& path) -> std::optional<std::uint64_t> {
                std::lock_guard lock(mutex_);
                paths_.push_back(path);
                return std::nullopt;
            });
    }
    // Without this reset, the next write after the log is gone would call into a destroyed object.
    ~WriteLog() { Engine::Files::SetRoomForWritesForTesting({}); }
    std::size_t Count() {
        std::lock_guard lock(mutex_);
        return paths_.size();
    }

private:
    // Guards paths_, so that writes may be noted from another thread than the one that asks for
    // the count.
    std::mutex mutex_;
    std::vector<std::string> paths_;
};

} // namespace

// Packs three times: the first fills the folder, the second finds nothing to do, and the third
// follows a change to one of the two bundles.
TEST_F(Packer, UnchangedBundlesAreLeftAsTheyAre) {
    // Bytes of 0x80 and above (UTF-8 text) compare as bytes.
    Put("main/qf_common/assets/texts/greeting.txt", "Grüße, \xff\x80");
    Put("main/qf_resources/assets/ui/icon.tex", R"({"width": 8, "height": 8})");
    Pack();
    EXPECT_EQ(Files(output / "Android"), (std::vector<std::string>{"Android", "qf_common", "qf_resources"}));
    ASSERT_TRUE(Manifest());
    EXPECT_TRUE(Manifest()->Find("qf_common"));
    {
        WriteLog writes;
        Pack();
        EXPECT_EQ(writes.Count(), 0u) << "nothing changed, nothing is written";
    }
    // Changed before the log starts, so that the test's own write is not counted.
    Put("main/qf_common/assets/texts/greeting.txt", "Hallo");
    WriteLog writes;
    Pack();
    // A count of 3 would mean that the untouched qf_resources was written again.
    EXPECT_EQ(writes.Count(), 2u) << "the changed bundle and the manifest";
}

TEST_F(Packer, OnlyBundlesItWroteBeforeAreRemoved) {
    Put("main/qf_common/assets/a.txt", "a");
    // A bundle is named by the path from the layout's source folder down to the folder that holds
    // assets, here "ondemandloose/ui/big banner.high", with its space and dot kept.
    Put("main/ondemandloose/ui/big banner.high/assets/b.txt", "b");
    Pack();
    // Files of others in the output folder.
    Engine::Files::WriteReplacing((output / "Android" / "README.txt").string(), "kept");
    // This file lies in a folder that the packer made for its own bundle. Removing that bundle
    // must therefore take the emptied ui folder but stop at ondemandloose, which still holds the
    // note.
    Engine::Files::WriteReplacing((output / "Android" / "ondemandloose" / "notes.json").string(), "{}");
    fs::remove_all(source / "main" / "ondemandloose");
    Pack();
    EXPECT_EQ(Files(output / "Android"),
              (std::vector<std::string>{"Android", "README.txt", "ondemandloose/notes.json", "qf_common"}));
    EXPECT_FALSE(Manifest()->Find("ondemandloose/ui/big banner.high"));
    EXPECT_FALSE(fs::exists(output / "Android" / "ondemandloose" / "ui")) << "its emptied folder goes too";
}

// Each case is one fault in an otherwise good source tree, given either as a layout or as extra
// files.
TEST_F(Packer, RefusalsNameTheFileAndWriteNothing) {
    const struct {
        const char* what;
        const char* layout; // none: the default one
        std::vector<std::pair<std::string, std::string>> files;
        std::string file;   // named in the message
        std::string reason; // also in the message
    } cases[] = {
        {"an output above the output folder",
         R"({"folders": [{"source": "main", "output": "../x"}]})",
         {},
         "layout.json",
         "\"../x\" is not a folder inside the output folder"},
        {"an absolute output",
         R"({"folders": [{"source": "main", "output": "/tmp/quillfen-x"}]})",
         {},
         "layout.json",
         "not a folder inside the output folder"},
        {"two outputs in one folder",
         R"({"folders": [{"source": "main", "output": "a"}, {"source": "main", "output": "a/b"}]})",
         {},
         "layout.json",
         "overlap"},
        {"a bundle nested in another",
         nullptr,
         {{"main/qf_common/assets/a.txt", "a"}, {"main/qf_common/extra/assets/b.txt", "b"}},
         "main/qf_common/extra",
         "a bundle inside the bundle \"qf_common\""},
        {"a template that is not JSON",
         nullptr,
         {{"main/qf_resources/assets/fx/spark.prefab", "{\"name\": "}},
         "main/qf_resources/assets/fx/spark.prefab",
         "not valid JSON"},
        {"a template of an unknown component type",
         nullptr,
         {{"main/qf_resources/assets/fx/spark.prefab", R"({"components": [{"type": "Game.Nope"}]})"}},
         "main/qf_resources/assets/fx/spark.prefab",
         "unknown component type \"Game.Nope\""},
        {"a scene root of an unknown component type",
         nullptr,
         {{"main/qf_scenes/assets/front.scene",
           R"({"roots": [{"children": [{"components": [{"type": "X"}]}]}]})"}},
         "main/qf_scenes/assets/front.scene",
         "unknown component type \"X\""},
        {"a texture that is not JSON",
         nullptr,
         {{"main/qf_resources/assets/ui/icon.tex", "8x8"}},
         "main/qf_resources/assets/ui/icon.tex",
         "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the last case's faulty files, which could otherwise cause this case's refusal.
        // The output needs no clearing, as each case requires that it was never made.
        fs::remove_all(source);
        Layout(c.layout ? c.layout : R"({"folders": [{"source": "main", "output": "Android"}]})");
        // A good bundle is present in every case. A packer that wrote bundles as it went, before
        // checking the rest, could leave this one behind and fail the check on the output folder.
        Put("main/qf_common/assets/ok.txt", "ok");
        for (const auto& [path, text] : c.files) {
            Put(path, text);
        }
        const std::string message = Refusal();
        // If the pack goes through, the message is empty and both searches fail, so a missing
        // refusal is caught here too.
        EXPECT_NE(message.find((source / c.file).string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(output)) << "nothing is written";
        // Where "../x" leads from the output folder: out/../x is x directly under root.
        EXPECT_FALSE(fs::exists(root / "x"));
        // Joining an absolute path with std::filesystem drops the left side, so an unchecked
        // "/tmp/quillfen-x" would be written there and not under the output.
        EXPECT_FALSE(fs::exists("/tmp/quillfen-x"));
    }
}

// The counterpart of the unknown-type refusals: a check that turned down every component type
// would pass those cases but fail here.
TEST_F(Packer, TemplatesOfTheGamesComponentTypesPack) {
    Put("main/qf_resources/assets/fx/holder.prefab",
        R"({"components": [{"type": "OrvCore.OrvPrefab", "fields": {"prefab": "FX/Spark"}},
                           {"type": "Engine.AudioSource", "fields": {"volume": 0.5}}]})");
    EXPECT_EQ(Refusal(), "");
}

TEST_F(Packer, AFullDiskFailsThePackAndKeepsWhatWasThere) {
    Put("main/qf_common/assets/a.txt", "first");
    Pack();
    const auto bundle = Engine::Files::ReadAllBytes((output / "Android" / "qf_common").string());
    const auto manifest = Engine::Files::ReadAllBytes((output / "Android" / "Android").string());
    // The content has to change: an unchanged bundle is not written at all, and the pack would
    // then succeed even on a full disk.
    Put("main/qf_common/assets/a.txt", "second, longer");
    std::string message;
    {
        // The disk is full only inside this block, so it has room again before the files are
        // compared.
        Testing::FullDisk full(Testing::FullDisk::For(output.string()));
        message = Refusal();
    }
    EXPECT_NE(message.find((output / "Android" / "qf_common").string()), std::string::npos) << message;
    EXPECT_EQ(Engine::Files::ReadAllBytes((output / "Android" / "qf_common").string()), bundle);
    // The manifest must stay as old as the bundle; a new one would describe content that never
    // reached the disk.
    EXPECT_EQ(Engine::Files::ReadAllBytes((output / "Android" / "Android").string()), manifest);
    EXPECT_EQ(Files(output / "Android"), (std::vector<std::string>{"Android", "qf_common"}))
        << "no empty file";
}

// The program: a refusal exits non-zero with the file in its message.
TEST_F(Packer, TheProgramExitsNonZeroNamingTheFile) {
    // Appends what the program prints to text and returns its exit status, or -1 when the pipe
    // cannot be opened or the process did not exit normally. No test expects -1, so such a run
    // fails.
    auto run = [&](std::string& text) {
        // The pipe carries standard output only, so 2>&1 brings the error message into it. The
        // quotes keep a path with spaces as one argument.
        const std::string command = std::string(QUILLFEN_BINARY_DIR) + "/mkbundle '" + source.string() +
                                    "' '" + output.string() + "' 2>&1";
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) {
            return -1;
        }
        std::array<char, 512> buffer{};
        // Reads to the end before closing, as closing early could break the program's output. A
        // line longer than the buffer comes in pieces that join up again in text.
        while (std::fgets(buffer.data(), int(buffer.size()), p)) {
            text += buffer.data();
        }
        const int raw = ::pclose(p);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    Put("main/qf_resources/assets/fx/spark.prefab", R"({"components": [{"type": "Game.Nope"}]})");
    std::string text;
    EXPECT_EQ(run(text), 1);
    EXPECT_NE(text.find("mkbundle: " + (source / "main/qf_resources/assets/fx/spark.prefab").string()),
              std::string::npos)
        << text;
    Put("main/qf_resources/assets/fx/spark.prefab", R"({"name": "Spark"})");
    // run appends, so the first run's message would otherwise still be there.
    text.clear();
    EXPECT_EQ(run(text), 0) << text;
    EXPECT_NE(text.find("packed main into"), std::string::npos) << text;
}

// The program on a full disk: whatever cannot be written, the run exits non-zero and says what
// failed and where, on whichever of its two streams still reaches the reader.
TEST_F(Packer, TheProgramSaysWhatAFullDiskStopped) {
    // Runs the program with the given redirections; what reaches the pipe, and the exit status.
    auto run = [&](const std::string& outputFolder, const std::string& redirect, std::string& text) {
        const std::string command = std::string(QUILLFEN_BINARY_DIR) + "/mkbundle '" + source.string() +
                                    "' '" + outputFolder + "' " + redirect;
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) {
            return -1;
        }
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), int(buffer.size()), p)) {
            text += buffer.data();
        }
        const int raw = ::pclose(p);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    // Taken from the C library rather than written out, since the wording differs between systems.
    const std::string noRoom = std::strerror(ENOSPC);
    // On Linux each write to /dev/full fails with ENOSPC. It is also a device and not a folder, so
    // nothing can be created beneath it, which is what the first case uses.
    const struct {
        const char* name;
        // Picks the template put in the source: true gives the unknown component type, false a
        // plain one.
        bool refused;         // the pack is refused for what it packs
        std::string folder;   // OUTPUT
        // The order matters: "2>&1 >/dev/full" first points standard error at the pipe and then
        // moves standard output to the device. The other way round, both would go to the device
        // and nothing could be read.
        const char* redirect; // what goes to the pipe, what to the full device
        int status;
        // Every part must appear. With "2>/dev/full" the pipe holds standard output alone, so that
        // case shows the refusal arriving there once standard error has failed.
        std::vector<std::string> said;
    } cases[] = {
        {"an output folder that cannot be made",
         false,
         "/dev/full/out",
         "2>&1",
         1,
         {"mkbundle: Could not create the folder of /dev/full/out/Android/qf_common"}},
        {"the report to a full disk",
         false,
         output.string(),
         "2>&1 >/dev/full",
         1,
         {"mkbundle: packed " + output.string(), "standard output: " + noRoom}},
        {"a refusal's message to a full disk",
         true,
         output.string(),
         "2>/dev/full",
         1,
         {"mkbundle: " + (source / "main/qf_resources/assets/fx/spark.prefab").string(),
          "standard error: " + noRoom}},
        {"room everywhere", false, output.string(), "2>&1", 0, {"packed main into"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the source is rebuilt. The output folder carries over, so the last case packs into
        // a folder that earlier cases have already used.
        fs::remove_all(source);
        Layout(R"({"folders": [{"source": "main", "output": "Android"}]})");
        Put("main/qf_common/assets/a.txt", "a");
        Put("main/qf_resources/assets/fx/spark.prefab",
            c.refused ? R"({"components": [{"type": "Game.Nope"}]})" : R"({"name": "Spark"})");
        // A new string for each case, so no case can pass on text printed by the one before.
        std::string text;
        EXPECT_EQ(run(c.folder, c.redirect, text), c.status) << text;
        for (const std::string& part : c.said) {
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        }
    }
}
