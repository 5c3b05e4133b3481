// The story runtime: runs one compiled story in the JSON form the narrative script table carries
// ({"inkVersion": N, "root": [...]}). A container is a JSON list whose last element is null or an
// object of named sub-containers; its other elements are text ("^..."), line breaks ("\n"),
// commands, literals and the object forms of diverts, choice points, variables, tags and calls.
// The whole tree is checked when the story is built, so a construct this runtime does not run is
// refused then, with an error naming it, and never met half-way through a story.
//
// Errors (a text that is not a compiled story, an unsupported construct, a choice index out of
// range, a fault while running) are thrown as NarrativeStory::Error. Main thread only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/util/JsonFwd.h"

class NarrativeStory {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // An item of one of the story's lists.
    struct ListItem {
        std::string list;
        std::string name;
        int value = 0;
    };
    // A list value: its items in value order (then by list name), and the lists it was drawn
    // from, which an empty list keeps so that LIST_ALL and LIST_INVERT still know them.
    struct ListValue {
        std::vector<ListItem> items;
        std::vector<std::string> origins;
    };
    // A place to divert to, held in a variable: the story's absolute path of it.
    struct DivertTarget {
        std::string path;
    };

    // A story value: none (void), whole number, decimal number, true/false, text, list or a
    // divert target.
    using Value = std::variant<std::monostate, int, float, bool, std::string, ListValue, DivertTarget>;
    using ExternalFunction = std::function<Value(const std::vector<Value>& args)>;

    struct Choice {
        std::string text;
        std::string sourcePath; // where the choice point stands in the story
        int index = 0;
    };

    // What reading a global variable found.
    struct Variable {
        bool declared = false;
        Value value;
    };

    explicit NarrativeStory(const std::string& compiledJson, int seed = 0);
    ~NarrativeStory();
    NarrativeStory(const NarrativeStory&) = delete;
    NarrativeStory& operator=(const NarrativeStory&) = delete;

    bool canContinue() const;
    // Runs to the end of the next line; returns its text (without the line break).
    std::string Continue();
    const std::string& currentText() const { return mText; }
    const std::vector<std::string>& currentTags() const { return mTags; }
    const std::vector<Choice>& currentChoices() const { return mChoices; }
    void ChooseChoiceIndex(int index);

    Variable GetVariable(const std::string& name) const;
    // The story declares a function (or a knot) of that name at its top level.
    bool HasFunction(const std::string& name) const;
    void BindExternalFunction(const std::string& name, ExternalFunction function);

    // The text form a value takes in a line: a whole number in decimal, a decimal number in its
    // shortest form, true/false as "true"/"false", a list as its item names in value order joined
    // by ", ", a divert target as its path, none as "".
    static std::string ToText(const Value& value);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    std::string mText;
    std::vector<std::string> mTags;
    std::vector<Choice> mChoices;
};
