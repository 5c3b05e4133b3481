// The certificate check on real TLS connections: a loopback server with a leaf certificate
// issued by a root made here, the root trusted by the client, and pins that match or do not.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/platform/WebRequest.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/http/RJServer.h"
#include "support/Serving.h"
#include "support/TestCertificates.h"

namespace {

EVP_PKEY* NewKey() {
    return EVP_RSA_gen(2048);
}

std::string KeyHex(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    const int size = i2d_PublicKey(key, &der);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < size; ++i) {
        out += kHex[der[i] >> 4];
        out += kHex[der[i] & 15];
    }
    OPENSSL_free(der);
    return out;
}

class CertificatePinningTest : public ::testing::Test {
protected:
    void SetUp() override {
        caKey = NewKey();
        ca = Testing::NewTestCert("Quillfen Test Root", caKey, nullptr, nullptr, true);
        leafKey = NewKey();
        leaf = Testing::NewTestCert("127.0.0.1", leafKey, ca, caKey, false);
        caFile = std::filesystem::temp_directory_path() / ("quillfen-test-root-" + std::to_string(::getpid()) + ".pem");
        FILE* f = std::fopen(caFile.c_str(), "w");
        ASSERT_TRUE(f);
        PEM_write_X509(f, ca);
        std::fclose(f);
        Engine::Http::SetExtraTrustedCertificates(caFile.string());
        Engine::Http::SetCertificateCheck(&OrvCore::KQMultiplayer::ValidateServerCertificate);

        server = std::make_unique<httplib::SSLServer>(leaf, leafKey);
        server->Get("/ping", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"success": true})", "application/json");
        });
        port = server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serving = std::make_unique<::Testing::ServerThread<httplib::SSLServer>>(*server);
        OrvCore::HXSettings::SetServerUrl("https://127.0.0.1:" + std::to_string(port) + "/");
        OrvCore::HXSettings::CA_CERTIFICATE_CN = "CN=Quillfen Test Root";
    }
    void TearDown() override {
        Engine::Http::Shutdown(); // closes the kept-alive connections first
        serving.reset();
        Engine::Http::SetCertificateCheck(nullptr);
        Engine::Http::SetExtraTrustedCertificates("");
        OrvCore::HXSettings::SetServerUrl(savedUrl);
        OrvCore::HXSettings::PINNED_CERTIFICATES = savedPins;
        OrvCore::HXSettings::CA_CERTIFICATE_CN = savedCa;
        std::filesystem::remove(caFile);
        X509_free(leaf);
        X509_free(ca);
        EVP_PKEY_free(leafKey);
        EVP_PKEY_free(caKey);
    }

    // The status the request engine hands on for a GET of /ping, on a new connection (a kept-alive
    // one was checked when it was opened).
    int Ping() {
        Engine::Http::Shutdown();
        OrvCore::RJServer engine;
        int status = -1;
        engine.GetToJSON(OrvCore::HXSettings::SERVER_URL + "ping", [&](const Engine::Json::Object*, int s) { status = s; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (status < 0 && std::chrono::steady_clock::now() < until) {
            Engine::Http::WaitForCompletion(0.05);
            Engine::Http::DeliverCompletions();
        }
        return status;
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    const std::vector<OrvCore::PinnedCertificate> savedPins = OrvCore::HXSettings::PINNED_CERTIFICATES;
    const std::string savedCa = OrvCore::HXSettings::CA_CERTIFICATE_CN;
    EVP_PKEY* caKey = nullptr;
    EVP_PKEY* leafKey = nullptr;
    X509* ca = nullptr;
    X509* leaf = nullptr;
    std::filesystem::path caFile;
    std::unique_ptr<httplib::SSLServer> server;
    std::unique_ptr<::Testing::ServerThread<httplib::SSLServer>> serving;
    int port = 0;
};

TEST_F(CertificatePinningTest, PinnedKeysPassAndOthersAreRefused) {
    const std::string leafPin = KeyHex(leafKey);
    const std::string caPin = KeyHex(caKey);
    ASSERT_EQ(leafPin.size(), 540u);
    EXPECT_EQ(leafPin.rfind("3082010A", 0), 0u);
    EVP_PKEY* stranger = NewKey();
    const std::string otherPin = KeyHex(stranger);
    EVP_PKEY_free(stranger);
    struct Case {
        std::vector<OrvCore::PinnedCertificate> pins;
        int status;
    };
    const Case cases[] = {
        {{{leafPin, ""}}, 200},
        {{{otherPin, caPin}}, 200},        // the pinned authority found in the chain
        {{{otherPin, otherPin}}, 503},     // neither key pinned: the connection is refused
        {{{otherPin, ""}, {leafPin, ""}}, 200},
        {{}, 503},
    };
    for (const Case& c : cases) {
        OrvCore::HXSettings::PINNED_CERTIFICATES = c.pins;
        EXPECT_EQ(Ping(), c.status) << c.pins.size();
    }
}

TEST_F(CertificatePinningTest, AnotherHostNeedsOnlyTheOrdinaryValidation) {
    OrvCore::HXSettings::PINNED_CERTIFICATES = {};
    OrvCore::HXSettings::SetServerUrl("https://game.example.org/");
    OrvCore::RJServer engine;
    int status = -1;
    engine.GetToJSON("https://127.0.0.1:" + std::to_string(port) + "/ping",
                     [&](const Engine::Json::Object*, int s) { status = s; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (status < 0 && std::chrono::steady_clock::now() < until) {
        Engine::Http::WaitForCompletion(0.05);
        Engine::Http::DeliverCompletions();
    }
    EXPECT_EQ(status, 200);
    // Without the test root the same certificate fails the ordinary validation.
    Engine::Http::SetExtraTrustedCertificates("");
    EXPECT_EQ(Ping(), 503);
}

} // namespace
