// Bundle downloads against a loopback server that streams its replies: a reply far larger than
// the manifest says is stopped and fails, and the load progress follows the bytes delivered.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "engine/platform/WebRequest.h"
#include "server/http/OrvWWWManager.h"
#include "support/Serving.h"

using OrvCore::AssetBundleType;
using OrvCore::OrvAssetBundleManager;
using namespace ContentTesting;

namespace {

// Serves one bundle at /Android/<name>: either its bytes in two halves, the second held back
// until released, or an endless stream.
class StreamingServer {
public:
    explicit StreamingServer(std::vector<std::uint8_t> bundle) : bundle_(std::move(bundle)) {
        http_.Get("/Android/odb/chars/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(bundle_.size(), "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         return SendHalf(offset, sink);
                                     });
        });
        http_.Get("/Android/odb/chars/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream",
                [this](std::size_t, httplib::DataSink& sink) { return SendMore(sink); });
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        serving_ = std::make_unique<::Testing::ServerThread<httplib::Server>>(http_);
    }
    ~StreamingServer() {
        Release();
        serving_.reset();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void Release() {
        std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }
    std::uint64_t Sent() const { return sent_; }

private:
    // The first half at once, the second once released.
    bool SendHalf(std::size_t offset, httplib::DataSink& sink) {
        const std::size_t half = bundle_.size() / 2;
        const char* bytes = reinterpret_cast<const char*>(bundle_.data());
        if (offset < half) {
            return sink.write(bytes, half);
        }
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return release_; });
        return sink.write(bytes + half, bundle_.size() - half);
    }
    // Another 64 KiB for as long as the client reads; it ends by itself after 1 GiB.
    bool SendMore(httplib::DataSink& sink) {
        static const std::string chunk(64 * 1024, 'x');
        if (sent_ >= (std::uint64_t(1) << 30)) {
            sink.done();
            return true;
        }
        sent_ += chunk.size();
        return sink.write(chunk.data(), chunk.size());
    }

    std::vector<std::uint8_t> bundle_;
    httplib::Server http_;
    std::unique_ptr<::Testing::ServerThread<httplib::Server>> serving_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::atomic<std::uint64_t> sent_{0};
};

class BundleDownload : public ContentTest {
protected:
    BundleDownload()
        : bundle(PackTexts("odb/chars/big", {"assets/_hirez/odb/resources/chars/big.txt"})), server(bundle) {
        bundles = OrvAssetBundleManager::Instance();
    }
    // The transfers go before the server, whose kept-alive connection would make it wait.
    ~BundleDownload() override { Engine::Http::Shutdown(); }
    // The bundles as the manifest of the loads' kind lists them.
    std::shared_ptr<Engine::AssetBundleManifest> Manifest(std::uint64_t announcedSize) const {
        auto manifest = std::make_shared<Engine::AssetBundleManifest>();
        for (const char* name : {"odb/chars/big", "odb/chars/endless"}) {
            manifest->bundles[name] = {Engine::Hash128::Of(bundle), announcedSize, {}, {}};
        }
        return manifest;
    }
    void Load(const std::string& name, AssetBundleType type) {
        bundles->LoadAssetBundle(
            {.baseURL = server.Base(), .name = name, .type = type, .cache = true, .showProgressBar = true},
            [this](bool ok, const std::string& why, std::shared_ptr<Engine::AssetBundle>, const std::any&) {
                done = true;
                success = ok;
                error = why;
            },
            {});
    }

    std::vector<std::uint8_t> bundle;
    StreamingServer server;
    OrvAssetBundleManager* bundles = nullptr;
    bool done = false;
    bool success = false;
    std::string error;
};

} // namespace

TEST_F(BundleDownload, AReplyFarPastTheAnnouncedSizeIsStoppedAndFails) {
    bundles->odbManifest = Manifest(150);
    Load("odb/chars/endless", AssetBundleType::OnDemandBundle);
    ASSERT_TRUE(Pump(
        world, [&] { return done; }, 30.0));
    EXPECT_FALSE(success);
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    // The client stopped reading at the bound; the server may have sent what its socket took.
    EXPECT_LT(server.Sent(), std::uint64_t(16) << 20);
}

TEST_F(BundleDownload, ProgressFollowsTheBytesDelivered) {
    bundles->mainManifest = Manifest(bundle.size());
    Load("odb/chars/big", AssetBundleType::Streaming);
    // Half of the file is there while the rest is held back.
    ASSERT_TRUE(Pump(world, [&] { return bundles->GetLoadProgress(true, false) > 0.0f; }));
    EXPECT_NEAR(bundles->GetLoadProgress(true, false), 0.5f, 0.01f);
    // The step count comes from the downloader's character list, empty here: a count set by hand
    // does not split the bar.
    bundles->TotalLoadSteps = 4;
    bundles->CurrentLoadStep = 1;
    EXPECT_NEAR(bundles->GetLoadProgress(false, false), 0.5f, 0.01f);
    EXPECT_EQ(bundles->TotalLoadSteps, 0);
    EXPECT_FALSE(done);
    server.Release();
    ASSERT_TRUE(Pump(world, [&] { return done; }));
    EXPECT_TRUE(success) << error;
    EXPECT_FLOAT_EQ(bundles->GetLoadProgress(true, false), 1.0f);
}
