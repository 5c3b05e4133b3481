// The story runtime over hand-compiled stories: each construct it runs, played to its end, the
// sample story played through, the texts it refuses, each refused with the construct named, and
// the faults of a running story, each an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/util/Json.h"
#include "tutorial/narrative/NarrativeStory.h"

namespace {

// A story whose main flow is `main` (list items, comma separated) with its own named containers
// `inMain`, the story's named knots `named` and its lists `lists`.
std::string Story(const std::string& main, const std::string& named = "", const std::string& inMain = "",
                  const std::string& lists = "") {
    // Pastes the four parts into a fixed frame as text. `main` has to hold at least one item,
    // because a comma follows it: "^a","\n" gives
    // {"inkVersion":21,"root":[["^a","\n",{}],"done",{}],"listDefs":{}}. The main flow is item 0
    // of the root, so a container c-0 given in `inMain` is reached as 0.c-0, while one given in
    // `named` is reached by its bare name, such as k.
    return R"J({"inkVersion":21,"root":[[)J" + main + ",{" + inMain + R"J(}],"done",{)J" + named +
           R"J(}],"listDefs":{)J" + lists + "}}";
}

// Every line to the end, with its tags after a '#', then the offered choices as "[text]".
std::string PlayAll(NarrativeStory& story) {
    // Tags are read after Continue because they belong to the line just returned. Each line ends
    // in "|", an empty one too, so "Pick|[A][B]" is one line and two choices. The story is left
    // waiting at its choices; a test can choose one and call this again for the rest.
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

// The constructor and the playing both stand inside the try, so a text refused on loading and a
// fault met while playing are reported alike. A story that plays through gives an empty string, in
// which no expected message can be found, and so the calling test fails.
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
    // Some cases traced. In the function case 2 and 5 are pushed, b takes 5 first, a takes 2, and
    // the sum is 7. In the arithmetic case n is 2, becomes 2 * 3 + 1 = 7, and 7 > 10 prints false.
    // In the first conditional .^.^.4 leads to "^no", item 4 of the main flow, while the branch
    // goes on to item 6, past that text. With flg 21 the choice takes the false pushed before it
    // as its condition.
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
    // Each choice points at a container beside it in g-0. The first choice is item 7 of g-0, which
    // gives its source path 0.g-0.7. Choosing Again diverts back to g-0 and plays Pick a second
    // time, but that choice is spent, so Stop moves up to index 0 and the second
    // ChooseChoiceIndex(0) takes Stop.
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
    // The only valid index is 0, so these try one step to either side of it. A failed choice must
    // leave the story usable, with its choice still on offer.
    EXPECT_THROW(story.ChooseChoiceIndex(1), NarrativeStory::Error);
    EXPECT_THROW(story.ChooseChoiceIndex(-1), NarrativeStory::Error);
    EXPECT_EQ(story.currentChoices().size(), 1u);
}

TEST(NarrativeStory, ExternalsReceiveTheirArgumentsInOrderAndFunctionsAreFound) {
    // The story has its own Echo as well, which would print 0; the expected "bound" shows that a
    // bound function wins over it. HasFunction is asked before the binding, so it answers for the
    // story's own function. The arguments arrive in the order pushed, Kit, 1.5, true, each with
    // its type.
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
    // The declared value is false, so the value alone could not tell a declared variable from a
    // missing one; the `declared` flag does. Nothing has been played yet, so the story's
    // declarations have to be in effect before the first Continue.
    NarrativeStory story(Story(R"J("^x","\n")J", R"J("global decl":["ev",false,{"VAR=":"InstantText"},"/ev","end",null])J"));
    const NarrativeStory::Variable declared = story.GetVariable("InstantText");
    EXPECT_TRUE(declared.declared);
    EXPECT_EQ(std::get<bool>(declared.value), false);
    EXPECT_FALSE(story.GetVariable("SentenceWaitTime").declared);
}

TEST(NarrativeStory, TextsThatAreNoCompiledStoryOrNameAnUnknownCommandAreRefusedByName) {
    struct Case {
        std::string text;
        const char* named;
    };
    // The cases run from text that is no JSON to stories with a sound frame and one bad item.
    // ErrorOf plays whatever loads, so the test fixes the message but not whether loading or
    // playing raises it.
    const std::vector<Case> cases = {
        {"{}", "not a compiled story"},
        {"[]", "not a compiled story"},
        {"not json", "not JSON"},
        {R"J({"inkVersion":21})J", "not a compiled story"},
        {R"J({"inkVersion":5,"root":[null]})J", "inkVersion 5"},
        {R"J({"inkVersion":21,"root":[["^a",null],"done",null],"listDefs":[1]})J", "\"listDefs\" is not an object"},
        {Story(R"J("^a","frobnicate","\n")J"), "unsupported construct \"frobnicate\""},
        {Story(R"J({"zz":1})J"), "unsupported construct \"zz\""},
        {Story(R"J({"->":"nowhere"})J"), "path \"nowhere\" not found"},
        {Story(R"J("ev",{"VAR?":"ghost"},"out","/ev","\n")J"), "\"ghost\" is not declared"},
        {Story(R"J("ev",{"x()":"Missing","exArgs":0},"out","/ev","\n")J"), "\"Missing\" is not bound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NE(ErrorOf(c.text).find(c.named), std::string::npos) << ErrorOf(c.text);
    }
}

namespace {

// The lists of the list cases.
const char* kLists = R"J("tyres":{"slick":1,"wet":2,"spiked":3},"moods":{"calm":1,"angry":2})J";

// A list literal of tyres items.
std::string Tyres(const std::string& items) {
    // Picks items by searching the text for each known name, so word order is free and an unknown
    // word is ignored. "spiked slick" gives
    // {"list":{"tyres.slick":1,"tyres.spiked":3},"origins":["tyres"]}. An empty text gives an
    // empty list that still names its origin, and LIST_ALL on it is expected to print all three
    // tyres.
    std::string out = R"J({"list":{)J";
    const std::vector<std::pair<std::string, int>> all = {{"slick", 1}, {"wet", 2}, {"spiked", 3}};
    bool first = true;
    for (const auto& [name, value] : all) {
        if (items.find(name) != std::string::npos) {
            out += (first ? "" : ",") + std::string("\"tyres.") + name + "\":" + std::to_string(value);
            first = false;
        }
    }
    return out + R"J(},"origins":["tyres"]})J";
}

// A sequence as compiled: the container's visit count through `select` picks one of `branches`,
// which prints its text and goes on after the sequence.
std::string Sequence(const std::string& select, int selectTokens, const std::vector<std::string>& branches) {
    const std::size_t n = branches.size();
    // Index of the "nop" where the branches meet again: "ev" and "visit", the select tokens,
    // "/ev", six items for each branch, then "ev", "pop", "/ev". With two select tokens and two
    // branches that is 2 + 2 + 1 + 12 + 3 = 20. `selectTokens` must equal the number of items in
    // `select`; if it is off, or an item is added below without a change here, the branches jump
    // to the wrong place.
    const std::size_t nop = 2 + static_cast<std::size_t>(selectTokens) + 1 + 6 * n + 3;
    std::string s = R"J(["ev","visit",)J" + select + R"J(,"/ev",)J";
    for (std::size_t i = 0; i < n; ++i) {
        // "du" doubles the picked number because "==" uses up one copy. The other is popped at the
        // start of the branch taken, or before "nop" when no branch matches, so nothing stays on
        // the stack.
        s += R"J("ev","du",)J" + std::to_string(i) + R"J(,"==","/ev",{"->":".^.s)J" + std::to_string(i) +
             R"J(","c":true},)J";
    }
    s += R"J("ev","pop","/ev","nop",{)J";
    for (std::size_t i = 0; i < n; ++i) {
        // An empty branch gets no text item at all. The path .^.^. climbs from the branch to the
        // sequence and then takes the nop index.
        s += (i ? "," : "") + std::string("\"s") + std::to_string(i) + R"J(":["ev","pop","/ev",)J" +
             (branches[i].empty() ? "" : "\"^" + branches[i] + "\",") + R"J({"->":".^.^.)J" + std::to_string(nop) +
             R"J("},null])J";
    }
    return s + R"J(,"#f":5}])J";
}

// A story that tunnels `visits` times into a knot holding the sequence.
std::string SequenceStory(const std::string& sequence, int visits) {
    // Each pass through the knot ends in its own "\n" and returns, so the visits of one container
    // show as successive lines. `visits` must be at least 1, as Story needs an item in its main
    // flow.
    std::string main;
    for (int i = 0; i < visits; ++i) {
        main += std::string(i ? "," : "") + R"J({"->t->":"k"})J";
    }
    return Story(main, R"J("k":[)J" + sequence + R"J(,"\n","->->",null])J");
}

std::string PlaySeeded(const std::string& text, int seed) {
    NarrativeStory story(text, seed);
    return PlayAll(story);
}

std::string SampleStory(const char* id) {
    // Gives the row's content written back to text, since NarrativeStory is built from text, or an
    // empty string when no row has the ID.
    std::ifstream in(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data" / "blueprints" / "db_NarrativeScripts.json");
    std::stringstream text;
    text << in.rdbuf();
    const Engine::Json::Value rows = Engine::Json::Parse(text.str());
    for (const auto& row : rows.as_array()) {
        if (row.as_object().at("ID").as_string() == id) {
            return Engine::Json::Write(row.as_object().at("content"));
        }
    }
    return {};
}

} // namespace

TEST(NarrativeStory, GlueTunnelsThreadsAndVisitCountsPlayAsWritten) {
    struct Case {
        const char* what;
        std::string story;
        std::string played;
    };
    // Some cases traced. In k, "CNT?" includes the current visit and "visit" does not, so two
    // tunnels print 1/0 and 2/1, and the count after them is 2. "void" before "->->" returns to
    // the caller, but a divert target there is followed instead, so "skipped" is not played. The
    // thread's choice is listed before Main because the thread runs first. "turn" gives -1 for k
    // before any visit and 0 after one in the same turn; "turns" gives 0 while no choice has been
    // taken.
    const std::vector<Case> cases = {
        {"glue at a line's end joins the next line", Story(R"J("^a ","<>","\n","^b","\n","^c","\n")J"), "a b|c|"},
        {"glue at a line's start joins it to the last", Story(R"J("^a","\n","<>","^ b","\n")J"), "a b|"},
        {"glue across a divert", Story(R"J("^a","\n",{"->":"k"})J", R"J("k":["<>","^ b","\n","end",null])J"), "a b|"},
        {"a tunnel with a parameter returns after itself",
         Story(R"J("^a","\n","ev",3,"/ev",{"->t->":"k"},"^c","\n")J",
               R"J("k":[{"temp=":"n"},"^got ","ev",{"VAR?":"n"},"out","/ev","\n","ev","void","/ev","->->",null])J"),
         "a|got 3|c|"},
        {"nested tunnels return in turn",
         Story(R"J({"->t->":"k1"},"^end","\n")J",
               R"J("k1":["^in1","\n",{"->t->":"k2"},"^back1","\n","->->",null],"k2":["^in2","\n","->->",null])J"),
         "in1|in2|back1|end|"},
        {"a tunnel's temporaries are its own",
         Story(R"J("ev",1,{"temp=":"n"},"/ev",{"->t->":"k"},"ev",{"VAR?":"n"},"out","/ev","\n")J",
               R"J("k":["ev",2,{"temp=":"n"},"/ev","->->",null])J"),
         "1|"},
        {"a tunnel returns onwards to a target",
         Story(R"J({"->t->":"k"},"^skipped","\n")J",
               R"J("k":["ev",{"^->":"t"},"/ev","->->",null],"t":["^there","\n","end",null])J"),
         "there|"},
        {"a thread runs to its end before the flow goes on",
         Story(R"J("thread",{"->":"r"},"^after","\n")J", R"J("r":["^in thread","\n","done",null])J"),
         "in thread|after|"},
        {"a thread's choices join the flow's in the order met",
         Story(R"J("^Pick","\n","thread",{"->":"r"},"ev","str","^Main","/str","/ev",{"*":"0.c-0","flg":20})J",
               R"J("r":["ev","str","^Thread","/str","/ev",{"*":".^.c-0","flg":20},"done",{"c-0":["^t","\n","end",null]}])J",
               R"J("c-0":["^m","\n","end",null])J"),
         "Pick|[Thread][Main]"},
        {"visit counts inside and after a knot",
         Story(R"J({"->t->":"k"},{"->t->":"k"},"ev",{"CNT?":"k"},"out","/ev","\n")J",
               R"J("k":["ev",{"CNT?":".^"},"out","/ev","^/","ev","visit","out","/ev","\n","->->",null])J"),
         "1/0|2/1|2|"},
        {"a read count through a divert target",
         Story(R"J({"->t->":"k"},"ev",{"^->":"k"},"readc","out","/ev","\n")J", R"J("k":["->->",null])J"), "1|"},
        {"turns since a visit: -1 before it, 0 in its turn",
         Story(R"J("ev",{"^->":"k"},"turn","out","/ev","\n",{"->t->":"k"},"ev",{"^->":"k"},"turn","out","/ev","^ ","ev","turns","out","/ev","\n")J",
               R"J("k":["->->",null])J"),
         "-1|0 0|"},
        {"a variable divert goes where the variable points",
         Story(R"J({"->":"t","var":true})J",
               R"J("k":["^in k","\n","end",null],"global decl":["ev",{"^->":"k"},{"VAR=":"t"},"/ev","end",null])J"),
         "in k|"},
        {"a tunnel through a variable",
         Story(R"J("ev",{"^->":"k"},{"temp=":"t"},"/ev",{"->t->":"t","var":true},"^back","\n")J",
               R"J("k":["^in k","\n","->->",null])J"),
         "in k|back|"},
        {"the count of choices so far",
         Story(R"J("ev","str","^A","/str","/ev",{"*":"0.c-0","flg":20},"ev","choiceCnt","out","/ev","\n")J", "",
               R"J("c-0":["end",null])J"),
         "1|[A]"},
        {"a default choice beside a visible one is not listed",
         Story(R"J("^Pick","\n","ev","str","^A","/str","/ev",{"*":"0.c-0","flg":20},{"*":"0.c-1","flg":24})J", "",
               R"J("c-0":["^a","\n","end",null],"c-1":["^fell through","\n","end",null])J"),
         "Pick|[A]"},
        {"a default choice alone is taken at once",
         Story(R"J("^Pick","\n",{"*":"0.c-0","flg":24})J", "", R"J("c-0":["^fell through","\n","end",null])J"),
         "Pick|fell through|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NarrativeStory story(c.story);
        EXPECT_EQ(PlayAll(story), c.played);
    }
}

TEST(NarrativeStory, ListsPrintInValueOrderAndTheirOperatorsAndFunctionsWork) {
    struct Case {
        std::string expression; // leaves one value to print
        std::string printed;
    };
    // Items are ordered by value; calm and slick tie at 1, and calm comes first although tyres is
    // declared first. Adding a number moves each item along its list: slick and wet become wet and
    // spiked, while spiked plus 1 has no item to land on and drops out. Slick and spiked together
    // are not less than wet, since spiked, 3, is above 2. "listInt" with 9 finds no item, yet its
    // empty list still knows tyres.
    const std::vector<Case> cases = {
        {Tyres("spiked slick"), "slick, spiked"},
        {R"J({"list":{"moods.angry":2,"tyres.slick":1,"moods.calm":1}})J", "calm, slick, angry"},
        {Tyres("slick") + "," + Tyres("wet") + R"J(,"+")J", "slick, wet"},
        {Tyres("slick wet") + "," + Tyres("wet") + R"J(,"-")J", "slick"},
        {Tyres("slick wet") + "," + Tyres("wet spiked") + R"J(,"L^")J", "wet"},
        {Tyres("slick wet") + R"J(,1,"+")J", "wet, spiked"},
        {Tyres("spiked") + R"J(,1,"+")J", ""},
        {Tyres("wet") + R"J(,1,"-")J", "slick"},
        {Tyres("slick wet") + "," + Tyres("wet") + R"J(,"?")J", "true"},
        {Tyres("slick") + "," + Tyres("wet") + R"J(,"?")J", "false"},
        {Tyres("slick") + "," + Tyres("") + R"J(,"?")J", "false"},
        {Tyres("slick") + "," + Tyres("wet") + R"J(,"!?")J", "true"},
        {Tyres("slick wet") + "," + Tyres("wet slick") + R"J(,"==")J", "true"},
        {Tyres("slick") + "," + Tyres("wet") + R"J(,"!=")J", "true"},
        {Tyres("wet") + "," + Tyres("slick") + R"J(,">")J", "true"},
        {Tyres("slick spiked") + "," + Tyres("wet") + R"J(,"<")J", "false"},
        {Tyres("slick") + "," + Tyres("wet") + R"J(,"<=")J", "true"},
        {Tyres("wet spiked") + "," + Tyres("slick spiked") + R"J(,">=")J", "true"},
        {Tyres("wet") + R"J(,2,"==")J", "true"},
        {Tyres("slick wet") + R"J(,"LIST_COUNT")J", "2"},
        {Tyres("wet spiked") + R"J(,"LIST_MIN")J", "wet"},
        {Tyres("slick wet") + R"J(,"LIST_MAX")J", "wet"},
        {Tyres("wet") + R"J(,"LIST_ALL")J", "slick, wet, spiked"},
        {Tyres("") + R"J(,"LIST_ALL")J", "slick, wet, spiked"},
        {Tyres("wet") + R"J(,"LIST_INVERT")J", "slick, spiked"},
        {Tyres("slick wet spiked") + R"J(,2,3,"LIST_RANGE")J", "wet, spiked"},
        {Tyres("slick wet spiked") + "," + Tyres("slick") + "," + Tyres("wet") + R"J(,"LIST_RANGE")J", "slick, wet"},
        {Tyres("spiked") + R"J(,"LIST_VALUE")J", "3"},
        {R"J("str","^tyres","/str",2,"listInt")J", "wet"},
        {R"J("str","^tyres","/str",9,"listInt","LIST_ALL")J", "slick, wet, spiked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // The "." after the value keeps an empty list visible in the result: spiked plus 1 plays
        // as ".|".
        NarrativeStory story(Story(R"J("ev",)J" + c.expression + R"J(,"out","/ev","^.","\n")J", "", "", kLists));
        EXPECT_EQ(PlayAll(story), c.printed + ".|");
    }
    // A list variable emptied keeps its lists, so LIST_ALL still knows them.
    NarrativeStory emptied(Story(
        R"J("ev",{"VAR?":"t"},)J" + Tyres("wet") + R"J(,"-",{"VAR=":"t","re":true},{"VAR?":"t"},"LIST_ALL","out","/ev","\n")J",
        R"J("global decl":["ev",{"list":{"tyres.wet":2}},{"VAR=":"t"},"/ev","end",null])J", "", kLists));
    EXPECT_EQ(PlayAll(emptied), "slick, wet, spiked|");
    ASSERT_TRUE(emptied.GetVariable("t").declared);
    EXPECT_TRUE(std::get<NarrativeStory::ListValue>(emptied.GetVariable("t").value).items.empty());
}

TEST(NarrativeStory, TheRemainingNativeFunctionsWork) {
    struct Case {
        std::string expression;
        std::string printed;
    };
    // Two integers divide as integers, so 7 / 2 is 3, while FLOAT on one operand makes 3 / 2 into
    // 1.5. FLOOR goes down and not towards zero: -1.5 gives -2. On strings "?" asks whether the
    // second stands within the first: "t r" is found in "kart race" across the space.
    const std::vector<Case> cases = {
        {R"J(1.5,"FLOOR")J", "1"},        {R"J(-1.5,"FLOOR")J", "-2"},        {R"J(1.2,"CEILING")J", "2"},
        {R"J(7,"FLOOR")J", "7"},          {R"J(2.7,"INT")J", "2"},            {R"J(3,"FLOAT",2,"/")J", "1.5"},
        {R"J(7,2,"/")J", "3"},            {R"J(2,10,"POW")J", "1024"},        {R"J(4.0,0.5,"POW")J", "2"},
        {R"J("str","^kart race","/str","str","^t r","/str","?")J", "true"},
        {R"J("str","^kart","/str","str","^race","/str","?")J", "false"},
        {R"J("str","^kart","/str","str","^race","/str","!?")J", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        NarrativeStory story(Story(R"J("ev",)J" + c.expression + R"J(,"out","/ev","\n")J"));
        EXPECT_EQ(PlayAll(story), c.printed + "|");
    }
}

TEST(NarrativeStory, SequencesFollowTheirVisitsAndShufflesTheStorysSeed) {
    // "visit" is 0 on the first pass. MIN with 1 then picks 0, 1, 1, 1, and % with 2 picks 0, 1,
    // 0, 1, 0. In the once case the picks are 0, 1, 2, 2, and the two passes without text leave a
    // single empty line, not two. PlayAll takes a non-const reference, which a temporary story
    // cannot bind to; the dereferenced unique_ptr can, and its story lives until the statement
    // ends.
    EXPECT_EQ(PlayAll(*std::make_unique<NarrativeStory>(SequenceStory(Sequence(R"J(1,"MIN")J", 2, {"A", "B"}), 4))),
              "A|B|B|B|")
        << "stopping";
    EXPECT_EQ(PlayAll(*std::make_unique<NarrativeStory>(SequenceStory(Sequence(R"J(2,"%")J", 2, {"A", "B"}), 5))),
              "A|B|A|B|A|")
        << "cycle";
    EXPECT_EQ(PlayAll(*std::make_unique<NarrativeStory>(SequenceStory(Sequence(R"J(2,"MIN")J", 2, {"A", "B", ""}), 4))),
              "A|B||")
        << "once";

    // A shuffle of three, played for three rounds: each round is the three in some order, the same
    // seed plays the same, and some other seed plays otherwise.
    const std::string shuffle = SequenceStory(Sequence(R"J(3,"seq")J", 2, {"A", "B", "C"}), 9);
    const std::string played = PlaySeeded(shuffle, 11);
    // Nine visits of one letter and a "|" make 18 characters, six to a round, with the letters at
    // offsets 0, 2 and 4. The size is asserted first because the loop indexes up to 16. A set of
    // all three letters means that no letter came twice in a round.
    ASSERT_EQ(played.size(), 18u) << played;
    for (std::size_t round = 0; round < 3; ++round) {
        const std::set<char> seen = {played[round * 6], played[round * 6 + 2], played[round * 6 + 4]};
        EXPECT_EQ(seen, (std::set<char>{'A', 'B', 'C'})) << played;
    }
    EXPECT_EQ(PlaySeeded(shuffle, 11), played);
    bool differs = false;
    // One other seed could give the same orders by chance, so up to eighteen are tried, 12 to 29,
    // and the loop stops at the first that differs.
    for (int seed = 12; seed < 30 && !differs; ++seed) {
        differs = PlaySeeded(shuffle, seed) != played;
    }
    EXPECT_TRUE(differs) << "no other seed shuffles otherwise";
}

TEST(NarrativeStory, RandomNumbersFollowTheStorysSeedOrTheSeedItSets) {
    const std::string draws = Story(
        R"J("ev",1,1000,"rnd","out","/ev","^ ","ev",1,1000,"rnd","out","/ev","^ ","ev",1,1000,"rnd","out","/ev","\n")J");
    EXPECT_EQ(PlaySeeded(draws, 5), PlaySeeded(draws, 5));
    EXPECT_NE(PlaySeeded(draws, 5), PlaySeeded(draws, 6));
    // "srnd" reseeds with 42 from within the story, so the seeds 5 and 6 handed to the constructor
    // no longer matter. The "pop" removes the value that "srnd" leaves behind.
    const std::string reseeded = Story(R"J("ev",42,"srnd","pop",1,1000,"rnd","out","/ev","^ ","ev",1,1000,"rnd","out","/ev","\n")J");
    EXPECT_EQ(PlaySeeded(reseeded, 5), PlaySeeded(reseeded, 6));
    const std::string one = Story(R"J("ev",3,3,"rnd","out","/ev","\n")J");
    EXPECT_EQ(PlaySeeded(one, 1), "3|");
}

TEST(NarrativeStory, AThreadsChoiceResumesTheThreadAndKeepsItsSourcePath) {
    // The thread's choice is item 5 of the knot r and the other is item 7 of the main flow, hence
    // the source paths r.5 and 0.7. No text comes before the choices, so PlayAll shows one empty
    // line first. After the choice the flow goes on within r, where .^.^.g climbs out of c-0 to
    // reach g; Main is not offered again.
    NarrativeStory story(Story(
        R"J("thread",{"->":"r"},"ev","str","^Main","/str","/ev",{"*":"0.c-0","flg":20})J",
        R"J("r":["ev","str","^Thread","/str","/ev",{"*":".^.c-0","flg":20},"done",{"c-0":["^in the thread","\n",{"->":".^.^.g"},null],"g":["^gathered","\n","end",null]}])J",
        R"J("c-0":["^m","\n","end",null])J"));
    EXPECT_EQ(PlayAll(story), "|[Thread][Main]");
    ASSERT_EQ(story.currentChoices().size(), 2u);
    EXPECT_EQ(story.currentChoices()[0].sourcePath, "r.5");
    EXPECT_EQ(story.currentChoices()[1].sourcePath, "0.7");
    story.ChooseChoiceIndex(0);
    EXPECT_EQ(PlayAll(story), "in the thread|gathered|");
}

TEST(NarrativeStory, ADefaultChoiceWaitsWhileAVisibleOneRemains) {
    // On the first pass Again is visible, so the default choice holds back and the story stops.
    // Again can be taken once: when its branch returns to the loop only the default is left, and
    // it is taken without a call to ChooseChoiceIndex.
    NarrativeStory story(Story(
        R"J({"->":"0.loop"})J", "",
        R"J("loop":["ev","str","^Again","/str","/ev",{"*":".^.c-0","flg":20},{"*":".^.c-1","flg":24},{"c-0":["^again","\n",{"->":"0.loop"},null],"c-1":["^out of choices","\n","end",null]}])J"));
    EXPECT_EQ(PlayAll(story), "|[Again]");
    EXPECT_FALSE(story.canContinue());
    story.ChooseChoiceIndex(0);
    EXPECT_EQ(PlayAll(story), "again|out of choices|");
    EXPECT_TRUE(story.currentChoices().empty());
}

TEST(NarrativeStory, TheSampleStoryPlaysEveryConstructThrough) {
    const std::string text = SampleStory("Narrative_3");
    ASSERT_FALSE(text.empty());
    NarrativeStory story(text);
    EXPECT_EQ(PlayAll(story),
              "Oren: \"Tyres: slick.\"#SetCharacter(Oren, SSGroup_3)|Oren: \"Pit stop 1: wet tyres.\"|"
              "Oren: \"Back on track, lap 1.\"|[Stay out][Box now]");
    story.ChooseChoiceIndex(1);
    EXPECT_EQ(PlayAll(story), "Oren: \"Garage, first visit.\"|Oren: \"Done after 1 lap.\"|");
    EXPECT_EQ(std::get<int>(story.GetVariable("laps").value), 1);

    // A second story from the same text takes the other choice, Stay out; both ways end in the
    // same two lines.
    NarrativeStory stayed(text);
    PlayAll(stayed);
    stayed.ChooseChoiceIndex(0);
    EXPECT_EQ(PlayAll(stayed), "Oren: \"Garage, first visit.\"|Oren: \"Done after 1 lap.\"|");
}

TEST(NarrativeStory, FaultsOfARunningStoryAreErrors) {
    struct Case {
        const char* what;
        std::string story;
        const char* named;
    };
    // Several of these would never end without a limit, and each must hit its own: the tunnel that
    // calls itself nests too deep, the forking threads become too many, and a loop that prints
    // nothing runs without end. A default choice is taken without the player, so a loop made of
    // one has to be stopped as well. The empty range is 3 to 2, with the upper bound below the
    // lower.
    const std::vector<Case> cases = {
        {"a tunnel return with no tunnel", Story(R"J("^a","\n","->->")J"), "outside a tunnel"},
        {"a thread that never ends", Story(R"J("thread",{"->":"r"},"^after","\n")J", R"J("r":["ev",1,"pop","/ev",{"->":"r"},null])J"),
         "runs without end"},
        {"a list item of an undeclared list", Story(R"J("ev",{"list":{"gears.low":1}},"out","/ev","\n")J", "", "", kLists),
         "undeclared list"},
        {"an undeclared item of a list", Story(R"J("ev",{"list":{"tyres.soft":1}},"out","/ev","\n")J", "", "", kLists),
         "is not declared"},
        {"a variable divert holding no target",
         Story(R"J({"->":"t","var":true})J", R"J("global decl":["ev",3,{"VAR=":"t"},"/ev","end",null])J"),
         "holds no divert target"},
        {"a visit count of a missing path", Story(R"J("ev",{"CNT?":"nowhere"},"out","/ev","\n")J"), "not found"},
        {"two default choices", Story(R"J("^a","\n",{"*":"0.c-0","flg":8},{"*":"0.c-1","flg":8})J", "",
                                      R"J("c-0":["end",null],"c-1":["end",null])J"),
         "two default choices"},
        {"defaults that only lead back to themselves",
         Story(R"J({"->":"0.loop"})J", "", R"J("loop":[{"*":".^.c-0","flg":8},{"c-0":[{"->":"0.loop"},null]}])J"),
         "runs without end"},
        {"tunnels that recurse without end", Story(R"J({"->t->":"k"})J", R"J("k":[{"->t->":"k"},null])J"),
         "nest too deep"},
        {"threads that fork without end", Story(R"J({"->":"r"})J", R"J("r":["thread",{"->":"r"},null])J"),
         "too many threads"},
        {"a random number from an empty range", Story(R"J("ev",3,2,"rnd","out","/ev","\n")J"), "upper bound"},
        {"a list function on a number", Story(R"J("ev",3,"LIST_COUNT","out","/ev","\n")J"), "needs a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(ErrorOf(c.story).find(c.named), std::string::npos) << ErrorOf(c.story);
    }
}

TEST(NarrativeStory, ALongStoryOfTunnelsAndThreadsIsNoEndlessStory) {
    // Each line takes its own steps: sixty tunnels of a few thousand steps each, with a thread's
    // line after each, take more steps over the story than one line may, and still play.
    std::string main;
    for (int i = 0; i < 60; ++i) {
        main += R"J("ev",2000,"/ev",{"->t->":"k"},"thread",{"->":"r"},)J";
    }
    main += R"J("^end","\n")J";
    // Tunnel k takes 2000 into n and lowers it by 1 until it is no longer above 0, which makes
    // 2000 rounds of ten items without any text. A step count that was not started afresh along
    // the way would end this story with an error.
    NarrativeStory story(Story(
        main, R"J("k":[{"temp=":"n"},{"->":"k.l"},{"l":["ev",{"VAR?":"n"},1,"-",{"temp=":"n","re":true},{"VAR?":"n"},0,">","/ev",{"->":"k.l","c":true},"->->",null]}],"r":["^r","\n","done",null])J"));
    std::size_t lines = 0;
    while (story.canContinue()) {
        story.Continue();
        ++lines;
    }
    // Sixty lines come from thread r and one is the closing text; the tunnels print none.
    EXPECT_EQ(lines, 61u);
    EXPECT_EQ(story.currentText(), "end");
}
