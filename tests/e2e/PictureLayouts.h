// What the layout check found on each picture of a pictured run. After each picture record the
// detailed log has:
//   [Log] screen layout 012-push-frontEnd_mail.png: buttons 4 overlaps 1 cut 1 white 0
//   [Log] screen overlap 012-push-frontEnd_mail.png "Claim All" "Chat"
//   [Log] screen cut 012-push-frontEnd_mail.png "Lighthouse Loop"
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace E2e {

struct PictureLayout {
    std::string picture;
    int buttons = 0, overlaps = 0, cut = 0, white = 0;
    std::vector<std::pair<std::string, std::string>> overlapping; // the pairs' labels
    std::vector<std::string> cutTexts;
    std::vector<std::string> blanks; // paths of images with no picture drawn white
};

// The layout records of a detailed log by picture, and the pictures (in order) that had a
// picture record.
struct RunLayouts {
    std::vector<std::string> pictured;
    std::map<std::string, PictureLayout> layouts;
};

inline RunLayouts ReadPictureLayouts(const std::string& log) {
    static const std::regex summary(
        R"(screen layout ([^ ]+\.png): buttons ([0-9]+) overlaps ([0-9]+) cut ([0-9]+) white ([0-9]+))");
    static const std::regex overlap(R"re(screen overlap ([^ ]+\.png) "(.*)" "(.*)"$)re");
    static const std::regex cut(R"re(screen cut ([^ ]+\.png) "(.*)"$)re");
    static const std::regex blank(R"re(screen blank ([^ ]+\.png) "(.*)"$)re");
    static const std::regex picture(R"(screen picture ([^ ]+\.png):)");
    RunLayouts out;
    std::istringstream in(log);
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("[")) {
            continue;
        }
        if (std::regex_search(line, m, picture)) {
            out.pictured.push_back(m[1]);
        } else if (std::regex_search(line, m, summary)) {
            PictureLayout& layout = out.layouts[m[1]];
            layout.picture = m[1];
            layout.buttons = std::atoi(m[2].str().c_str());
            layout.overlaps = std::atoi(m[3].str().c_str());
            layout.cut = std::atoi(m[4].str().c_str());
            layout.white = std::atoi(m[5].str().c_str());
        } else if (std::regex_search(line, m, overlap)) {
            out.layouts[m[1]].overlapping.emplace_back(m[2], m[3]);
        } else if (std::regex_search(line, m, cut)) {
            out.layouts[m[1]].cutTexts.push_back(m[2]);
        } else if (std::regex_search(line, m, blank)) {
            out.layouts[m[1]].blanks.push_back(m[2]);
        }
    }
    return out;
}

inline RunLayouts ReadPictureLayoutsFrom(const std::string& logFile) {
    std::ifstream in(logFile);
    return ReadPictureLayouts(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// The layout of the first picture whose name holds what, or none.
inline const PictureLayout* FirstLayoutOf(const RunLayouts& run, const std::string& what) {
    for (const std::string& name : run.pictured) {
        if (name.find(what) != std::string::npos) {
            auto it = run.layouts.find(name);
            return it == run.layouts.end() ? nullptr : &it->second;
        }
    }
    return nullptr;
}

// What the layout rule still finds on the sample screens until each screen is mended: the rule
// holds for everything else. A finding is `overlap "a" "b"`, `cut "text"` or `white`; a "*" in a
// pattern stands for any text.
inline const std::vector<std::string>& UnmendedLayouts() {
    static const std::vector<std::string> known = {};
    return known;
}

// Whether the finding matches the pattern ("*" standing for any text).
inline bool MatchesFinding(const std::string& pattern, const std::string& finding) {
    std::string expression;
    for (char c : pattern) {
        if (c == '*') {
            expression += ".*";
        } else if (std::string("\\^$.|?+()[]{}").find(c) != std::string::npos) {
            expression += std::string("\\") + c;
        } else {
            expression += c;
        }
    }
    return std::regex_match(finding, std::regex(expression));
}

// One line per finding of the run's layout lines that breaks the rule: a picture without its
// layout line, each overlapping pair, each cut text, white stand-ins; those still unmended are
// left out unless strict.
inline std::vector<std::string> LayoutFindings(const RunLayouts& run, bool strict = false) {
    const auto tolerated = [&](const std::string& finding) {
        if (strict) {
            return false;
        }
        for (const std::string& pattern : UnmendedLayouts()) {
            if (MatchesFinding(pattern, finding)) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> out;
    for (const std::string& picture : run.pictured) {
        const auto it = run.layouts.find(picture);
        if (it == run.layouts.end()) {
            out.push_back(picture + ": no layout line");
            continue;
        }
        const PictureLayout& layout = it->second;
        for (const auto& [a, b] : layout.overlapping) {
            if (const std::string f = "overlap \"" + a + "\" \"" + b + "\""; !tolerated(f)) {
                out.push_back(picture + ": " + f);
            }
        }
        for (const std::string& text : layout.cutTexts) {
            if (const std::string f = "cut \"" + text + "\""; !tolerated(f)) {
                out.push_back(picture + ": " + f);
            }
        }
        if (layout.white > 0 && !tolerated("white")) {
            out.push_back(picture + ": " + std::to_string(layout.white) + " white stand-ins for art");
        }
        for (const std::string& path : layout.blanks) {
            if (const std::string f = "blank \"" + path + "\""; !tolerated(f)) {
                out.push_back(picture + ": " + f);
            }
        }
    }
    return out;
}

// Tells each finding of the layout rule over the run's pictures (strict: the unmended ones too) as
// a test failure.
inline void ExpectLayoutRule(const RunLayouts& run, bool strict = false) {
    for (const std::string& finding : LayoutFindings(run, strict)) {
        ADD_FAILURE() << finding;
    }
}

} // namespace E2e
