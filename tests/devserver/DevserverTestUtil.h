// Small helpers the devserver tests share: an HTTP client on the test server and a scratch folder.
#pragma once
#include <httplib.h>

#include <gtest/gtest.h>

#include "devserver/FeatureRoutes.h"
#include "engine/util/Json.h"
#include "support/ScriptedDevice.h"
#include "support/TestDevserver.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <string_view>

namespace DevserverTest {

// A form's bytes, escaped as the client escapes its form values.
inline std::string Encode(const std::map<std::string, std::string>& form) {
    return Testing::ScriptedDevice::Encode(form);
}

inline httplib::Client Client(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    return client;
}

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("quillfen-devserver-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    void Write(const std::filesystem::path& relative, const std::string& content) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    std::filesystem::path path_;
};

// Rewrites a JSON table file of rows after change has edited its rows.
template <class F> void EditRows(const std::filesystem::path& file, F change) {
    std::ifstream in(file);
    auto rows = Engine::Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
    in.close();
    change(rows.as_array());
    std::ofstream(file, std::ios::binary) << Engine::Json::Write(rows);
}

// The sample campaign's first race: the start form, and the end form of a win with the given
// battle stats (their JSON text).
inline std::map<std::string, std::string> FirstRaceStartForm() {
    return {{"wrestler_ids", R"({"Character_1":["",""]})"},
            {"match_type", "pve"},
            {"book_id", "Default"},
            {"difficulty", "0"},
            {"league_id", "B1_CH1"},
            {"quest_id", "Q_B1_CH1_N1"}};
}
inline std::map<std::string, std::string> FirstRaceWonEndForm(const std::string& battleStats) {
    return {{"match_type", "pve"},
            {"wrestler_ids", R"(["Character_1"])"},
            {"damage_list", "[0]"},
            {"damage_per_character", R"({"Character_1":0})"},
            {"book_id", "Default"},
            {"league_id", "B1_CH1"},
            {"quest_id", "Q_B1_CH1_N1"},
            {"difficulty", "0"},
            {"stars", "2"},
            {"pins", "0"},
            {"pinned", "0"},
            {"win", "1"},
            {"loot_gems_destroyed", "0"},
            {"total_player_talent", "10"},
            {"total_opponent_talent", "0"},
            {"battle_stats", battleStats},
            {"opponent_damage_list", "[]"},
            {"op_wrestler_ids", "[]"},
            {"battle_id", "b1"}};
}

// The type and code of each message of a reply, "type code;" one after the other.
inline std::string Codes(const Engine::Json::Array& reply) {
    std::string codes;
    for (const auto& m : reply) {
        codes += std::to_string(m.as_array().at(0).as_int64()) + " " + std::to_string(m.as_array().at(1).as_int64()) +
                 ";";
    }
    return codes;
}

// A test devserver with player p1 logged in (the cookie names the nonce the server issued to
// it), and signed posts of that session.
class SignedSession : public ::testing::Test {
protected:
    SignedSession() {
        options = Testing::TestDevserver::DefaultOptions();
        options.logRequests = false;
        Serve();
        secret = Devserver::ReadSigningSecret(options.dataDir);
    }

    // A new server from options, with p1 logged in again.
    void Serve() {
        server.reset();
        server.emplace(options);
        server->Store().Put("nonce:N1", "issued");
        server->Store().Put("session_player:N1", "p1");
    }
    // A new server on a copy of the sample data in the scratch folder's "data", changed by edit
    // (given the copy's folder) first.
    void ServeDataCopy(const ScratchDir& scratch,
                       const std::function<void(const std::filesystem::path&)>& edit) {
        const std::filesystem::path data = scratch.Path() / "data";
        std::filesystem::copy(options.dataDir, data, std::filesystem::copy_options::recursive);
        edit(data);
        options.dataDir = data;
        Serve();
    }

    // The reply's message list; empty when the reply is none.
    Engine::Json::Array Post(const std::string& path, std::map<std::string, std::string> form) {
        return PostAs("N1", path, std::move(form));
    }
    // The same for the session of another nonce (see LogIn).
    Engine::Json::Array PostAs(const std::string& nonce, const std::string& path, std::map<std::string, std::string> form) {
        form["signature"] = Devserver::FormSignature(form, nonce, secret);
        httplib::Headers headers{{"Cookie", "qf_session=" + nonce}};
        auto res = Client(server->Port())
                       .Post(path.c_str(), headers, Encode(form), "application/x-www-form-urlencoded");
        EXPECT_TRUE(res && res->status == 200);
        auto reply = res ? Engine::Json::TryParse(res->body) : std::nullopt;
        return reply && reply->is_object() ? reply->as_object().at("data").as_array() : Engine::Json::Array();
    }

    // Posts a signed form and tells whether any reply came back (a cut reply is none).
    bool Delivered(const std::string& path, std::map<std::string, std::string> form) {
        form["signature"] = Devserver::FormSignature(form, "N1", secret);
        httplib::Headers headers{{"Cookie", "qf_session=N1"}};
        auto res = Client(server->Port()).Post(path.c_str(), headers, Encode(form), "application/x-www-form-urlencoded");
        return static_cast<bool>(res);
    }

    // Another player with a session of its own nonce.
    void LogIn(const std::string& player, const std::string& nonce) {
        server->Store().Put("nonce:" + nonce, "issued");
        server->Store().Put("session_player:" + nonce, player);
        server->Store().Put("token:" + player, "t-" + player);
    }

    Devserver::ServerOptions options;
    std::optional<Testing::TestDevserver> server;
    std::string secret;
};

} // namespace DevserverTest
