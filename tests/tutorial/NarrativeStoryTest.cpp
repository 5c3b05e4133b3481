// The story runtime over hand-compiled stories: each construct it runs, played to its end, and
// the texts it refuses, each refused with the construct named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tutorial/narrative/NarrativeStory.h"

namespace {

// A story whose main flow is `main` (list items, comma separated) with its own named containers
// `inMain` and the story's named knots `named`.
std::string Story(const std::string& main, const std::string& named = "", const std::string& inMain = "") {
    return R"J({"inkVersion":21,"root":[[)J" + main + ",{" + inMain + R"J(}],"done",{)J" + named +
           R"J(}],"listDefs":{}})J";
}

// Every line to the end, with its tags after a '#', then the offered choices as "[text]".
std::string PlayAll(NarrativeStory& story) {
    std::string out;
    while (story.canContinue()) {
        out += story.Continue();
        for (const std::string& tag : story.currentTags()) {
            out += "#" + tag;
        }
        out += "|";
    }
    for (const NarrativeStory::Choice& choice : story.currentChoices()) {
        out += "[" + choice.text + "]";
    }
    return out;
}

std::string ErrorOf(const std::string& text) {
    try {
        NarrativeStory story(text);
        PlayAll(story);
    } catch (const NarrativeStory::Error& error) {
        return error.what();
    }
    return {};
}

} // namespace

TEST(NarrativeStory, EachConstructPlaysAsWritten) {
    struct Case {
        const char* what;
        std::string story;
        std::string played;
    };
    const std::vector<Case> cases = {
        {"lines and their tags", Story(R"J({"#":"A(1)"},"^One","\n","^Two ",{"#":"B"},"\n")J"), "One#A(1)|Two#B|"},
        {"a line of tags alone joins the next", Story(R"J({"#":"T"},"\n","^Text","\n")J"), "Text#T|"},
        {"divert to a knot and a stitch", Story(R"J("^a","\n",{"->":"k.s"})J", R"J("k":[{"s":["^in s","\n","end",null]}])J"),
         "a|in s|"},
        {"global variables and output", Story(R"J("ev",{"VAR?":"n"},"out","/ev","\n")J", R"J("global decl":["ev",4,{"VAR=":"n"},"/ev","end",null])J"),
         "4|"},
        {"arithmetic, comparison and a reassignment",
         Story(R"J("ev",{"VAR?":"n"},3,"*",1,"+",{"VAR=":"n","re":true},{"VAR?":"n"},"out",{"VAR?":"n"},10,">","out","/ev","\n")J",
               R"J("global decl":["ev",2,{"VAR=":"n"},"/ev","end",null])J"),
         "7false|"},
        {"a conditional takes its branch",
         Story(R"J("ev",{"VAR?":"f"},"/ev",[{"->":".^.b","c":true},{"->":".^.^.4"},{"b":["^yes","\n",{"->":".^.^.^.6"},null]}],"^no","\n")J",
               R"J("global decl":["ev",true,{"VAR=":"f"},"/ev","end",null])J"),
         "yes|"},
        {"a conditional passes by its branch",
         Story(R"J("ev",{"VAR?":"f"},"/ev",[{"->":".^.b","c":true},{"->":".^.^.4"},{"b":["^yes","\n",null]}],"^after","\n")J",
               R"J("global decl":["ev",false,{"VAR=":"f"},"/ev","end",null])J"),
         "after|"},
        {"a story function with arguments and a temporary",
         Story(R"J("ev",2,5,{"f()":"add"},"out","/ev","\n")J",
               R"J("add":[{"temp=":"b"},{"temp=":"a"},"ev",{"VAR?":"a"},{"VAR?":"b"},"+","/ev","~ret",null])J"),
         "7|"},
        {"an unbound external uses its fallback",
         Story(R"J("ev",{"x()":"GetWave","exArgs":0},"out","/ev","\n")J", R"J("GetWave":["ev",0,"/ev","~ret",null])J"), "0|"},
        {"choices after the last line, with the story's source path",
         Story(R"J("^Pick","\n","ev","str","^A","/str","/ev",{"*":"0.c-0","flg":20},"ev","str","^B","/str","/ev",{"*":"0.c-1","flg":20})J", "",
               R"J("c-0":["\n","^took a","\n","end",null],"c-1":["\n","end",null])J"),
         "Pick|[A][B]"},
        {"a choice whose condition fails is not offered",
         Story(R"J("^Pick","\n","ev","str","^A","/str",false,"/ev",{"*":"0.c-0","flg":21},"ev","str","^B","/str","/ev",{"*":"0.c-1","flg":20})J", "",
               R"J("c-0":["end",null],"c-1":["end",null])J"),
         "Pick|[B]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NarrativeStory story(c.story);
        EXPECT_EQ(PlayAll(story), c.played);
    }
}

TEST(NarrativeStory, ChoosingGoesOnFromTheChoiceAndOnceOnlyChoicesGo) {
    NarrativeStory story(
        Story(R"J({"->":"0.g-0"})J", "",
              R"J("g-0":["^Pick","\n","ev","str","^Again","/str","/ev",{"*":".^.c-0","flg":20},"ev","str","^Stop","/str","/ev",{"*":".^.c-1","flg":20},{"c-0":["\n","^again","\n",{"->":"0.g-0"},null],"c-1":["\n","^bye","\n","end",null]}])J"));
    EXPECT_EQ(PlayAll(story), "Pick|[Again][Stop]");
    ASSERT_EQ(story.currentChoices().size(), 2u);
    EXPECT_EQ(story.currentChoices()[0].sourcePath, "0.g-0.7");
    story.ChooseChoiceIndex(0);
    EXPECT_EQ(PlayAll(story), "again|Pick|[Stop]");
    story.ChooseChoiceIndex(0);
    EXPECT_EQ(PlayAll(story), "bye|");
    EXPECT_TRUE(story.currentChoices().empty());
}

TEST(NarrativeStory, AChoiceOutOfRangeIsAnErrorAndTheChoicesStay) {
    NarrativeStory story(Story(
        R"J("^Pick","\n","ev","str","^A","/str","/ev",{"*":"0.c-0","flg":20})J", "", R"J("c-0":["end",null])J"));
    PlayAll(story);
    EXPECT_THROW(story.ChooseChoiceIndex(1), NarrativeStory::Error);
    EXPECT_THROW(story.ChooseChoiceIndex(-1), NarrativeStory::Error);
    EXPECT_EQ(story.currentChoices().size(), 1u);
}

TEST(NarrativeStory, ExternalsReceiveTheirArgumentsInOrderAndFunctionsAreFound) {
    NarrativeStory story(Story(R"J("ev","str","^Kit","/str",1.5,true,{"x()":"Echo","exArgs":3},"out","/ev","\n")J",
                               R"J("Echo":[{"temp=":"c"},{"temp=":"b"},{"temp=":"a"},"ev",0,"/ev","~ret",null])J"));
    std::vector<NarrativeStory::Value> seen;
    EXPECT_TRUE(story.HasFunction("Echo"));
    EXPECT_FALSE(story.HasFunction("Other"));
    story.BindExternalFunction("Echo", [&](const std::vector<NarrativeStory::Value>& args) {
        seen = args;
        return NarrativeStory::Value(std::string("bound"));
    });
    EXPECT_EQ(PlayAll(story), "bound|");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::get<std::string>(seen[0]), "Kit");
    EXPECT_EQ(std::get<float>(seen[1]), 1.5f);
    EXPECT_EQ(std::get<bool>(seen[2]), true);
}

TEST(NarrativeStory, AnUndeclaredVariableIsToldApartFromADeclaredOne) {
    NarrativeStory story(Story(R"J("^x","\n")J", R"J("global decl":["ev",false,{"VAR=":"InstantText"},"/ev","end",null])J"));
    const NarrativeStory::Variable declared = story.GetVariable("InstantText");
    EXPECT_TRUE(declared.declared);
    EXPECT_EQ(std::get<bool>(declared.value), false);
    EXPECT_FALSE(story.GetVariable("SentenceWaitTime").declared);
}

TEST(NarrativeStory, TextsThatAreNoCompiledStoryOrUseOtherConstructsAreRefusedByName) {
    struct Case {
        std::string text;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"{}", "not a compiled story"},
        {"[]", "not a compiled story"},
        {"not json", "not JSON"},
        {R"J({"inkVersion":21})J", "not a compiled story"},
        {R"J({"inkVersion":5,"root":[null]})J", "inkVersion 5"},
        {Story(R"J("<>","^a","\n")J"), "\"<>\""},
        {Story(R"J("visit")J"), "\"visit\""},
        {Story(R"J({"->t->":"k"})J"), "\"->t->\""},
        {Story(R"J({"->":"x","var":true})J"), "variable divert"},
        {Story(R"J({"*":"0.c-0","flg":8})J", "", R"J("c-0":["end",null])J"), "invisible default choice"},
        {R"J({"inkVersion":21,"root":[["^a","\n",null],"done",null],"listDefs":{"L":{"a":1}}})J", "listDefs"},
        {Story(R"J({"->":"nowhere"})J"), "path \"nowhere\" not found"},
        {Story(R"J("ev",{"VAR?":"ghost"},"out","/ev","\n")J"), "\"ghost\" is not declared"},
        {Story(R"J("ev",{"x()":"Missing","exArgs":0},"out","/ev","\n")J"), "\"Missing\" is not bound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NE(ErrorOf(c.text).find(c.named), std::string::npos) << ErrorOf(c.text);
    }
}
