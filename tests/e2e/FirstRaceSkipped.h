// Client runs of the front end: a scratch folder for a test's runs, the sample data set copied into
// it with the first race skipped by its gate and no first-run blocks (so a new player lands on a
// home without tutorial), and a scripted run.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "ClientProcess.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace E2e {

class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::filesystem::path DataSkippingTheFirstRace(const std::filesystem::path& scratch) {
    const std::filesystem::path data = scratch / "data";
    std::filesystem::copy(Testing::TestDevserver::DataDir(), data, std::filesystem::copy_options::recursive);
    const std::filesystem::path gates = data / "blueprints" / "db_FeatureGates.json";
    std::ifstream in(gates);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Engine::Json::Value rows = Engine::Json::Parse(text);
    for (auto& row : rows.as_array()) {
        if (row.as_object().at("id").as_string() == "auto_skip_tutorial") {
            row.as_object()["a"] = true;
        }
    }
    std::ofstream(gates, std::ios::trunc) << Engine::Json::Write(rows);
    // Without its first-run blocks the home's own first-run steps do not stand in the way either.
    const std::filesystem::path misc = data / "blueprints" / "db_MiscParams.json";
    std::ifstream miscIn(misc);
    Engine::Json::Value params =
        Engine::Json::Parse(std::string((std::istreambuf_iterator<char>(miscIn)), std::istreambuf_iterator<char>()));
    miscIn.close();
    for (auto& row : params.as_array()) {
        const auto& name = row.as_object().at("Parameter").as_string();
        if (name == "TutorialBlocks" || name == "TutorialLastBlock") {
            row.as_object()["Value"] = "";
        }
    }
    std::ofstream(misc, std::ios::trunc) << Engine::Json::Write(params);
    // Nor do the blocks that start by themselves on a screen after the first run (a row's
    // "Condition"): each goes with the rows that follow it up to the next block.
    const std::filesystem::path tutorials = data / "blueprints" / "db_Tutorials.json";
    std::ifstream tutorialsIn(tutorials);
    const Engine::Json::Value table = Engine::Json::Parse(
        std::string((std::istreambuf_iterator<char>(tutorialsIn)), std::istreambuf_iterator<char>()));
    tutorialsIn.close();
    Engine::Json::Array kept;
    bool dropping = false;
    for (const auto& row : table.as_array()) {
        const auto& fields = row.as_object();
        const auto* block = fields.if_contains("Block");
        if (block && block->is_string() && !block->as_string().empty()) {
            const auto* condition = fields.if_contains("Condition");
            dropping = condition && condition->is_string() && !condition->as_string().empty();
        }
        if (!dropping) {
            kept.push_back(row);
        }
    }
    std::ofstream(tutorials, std::ios::trunc) << Engine::Json::Write(Engine::Json::Value(kept));
    return data;
}

// Sets the rank XP a won quest earns in the data copy's match rules (the sample's figures would
// take many races to reach a new rank).
inline void SetQuestRankXp(const std::filesystem::path& data, const std::string& quest, long long xp) {
    const std::filesystem::path file = data / "devserver" / "match" / "rules.json";
    std::ifstream in(file);
    Engine::Json::Value rules =
        Engine::Json::Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    in.close();
    rules.as_object()["quests"].as_object()[quest].as_object()["xp"] = xp;
    std::ofstream(file, std::ios::trunc) << Engine::Json::Write(rules);
}

// Switches the feature gate with the given id on in the data copy's gate table.
inline void TurnGateOn(const std::filesystem::path& data, const std::string& gate) {
    const std::filesystem::path gates = data / "blueprints" / "db_FeatureGates.json";
    std::ifstream in(gates);
    Engine::Json::Value rows =
        Engine::Json::Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    in.close();
    for (auto& row : rows.as_array()) {
        if (row.as_object().at("id").as_string() == gate) {
            row.as_object()["a"] = true;
        }
    }
    std::ofstream(gates, std::ios::trunc) << Engine::Json::Write(rows);
}

// Runs the client against the server through the script, in fast mode, with the device folder
// "home" under scratch (kept between runs of one test); stdout and stderr together.
inline RunResult RunScript(const std::string& url, const std::filesystem::path& scratch,
                           const std::string& script) {
    const std::filesystem::path file = scratch / "steps.txt";
    std::ofstream(file, std::ios::trunc) << script;
    return RunQuillfen("--server " + url + " --home '" + (scratch / "home").string() +
                           "' --fast --seconds 300 --script '" + file.string() + "'",
                       true);
}

} // namespace E2e
