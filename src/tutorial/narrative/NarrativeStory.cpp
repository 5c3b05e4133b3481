/*
 * Loads a story compiled to JSON into a tree of containers and runs it as a small stack machine.
 * The constructor reads the list declarations, builds the tree, resolves its paths to pointers,
 * runs "global decl" if the root has one, and then places a thread at the root. Continue steps
 * through elements, which push values, print into the line, jump, or open and close frames and
 * threads, until a line is complete. Choices met on the way gather in mChoices, next to a stored
 * copy of the thread that met them. ChooseChoiceIndex puts that copy back as the sole thread and
 * enters the choice's target, after which Continue can be called again.
 */
#include "tutorial/narrative/NarrativeStory.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/util/Json.h"
#include "engine/util/Random.h"
#include "tutorial/narrative/NarrativeStoryValues.h"

namespace {

using Value = NarrativeStory::Value;
using ListValue = NarrativeStory::ListValue;
using DivertTarget = NarrativeStory::DivertTarget;
using NarrativeStoryValues::Truthy;

enum class Cmd {
    EvalStart,
    EvalEnd,
    EvalOutput,
    Pop,
    Duplicate,
    StrStart,
    StrEnd,
    NoOp,
    Void,
    Done,
    End,
    Return,
    TunnelReturn,
    Thread,
    Visit,
    Turns,
    TurnsSince,
    ReadCount,
    Random,
    SeedRandom,
    Sequence,
    ChoiceCount,
    ListFromInt,
    // Has no entry in Commands(). BuildElement assigns it to names that
    // NarrativeStoryValues::Arity reports operands for, and keeps the name in Element::text.
    Native,
};

// A function-local static, so the table is built on the first call and shared afterwards. The
// std::less<> comparator lets a lookup take a string_view or a literal without building a string
// first.
const std::map<std::string, Cmd, std::less<>>& Commands() {
    static const std::map<std::string, Cmd, std::less<>> commands = {
        {"ev", Cmd::EvalStart},   {"/ev", Cmd::EvalEnd},       {"out", Cmd::EvalOutput},     {"pop", Cmd::Pop},
        {"du", Cmd::Duplicate},   {"str", Cmd::StrStart},      {"/str", Cmd::StrEnd},        {"nop", Cmd::NoOp},
        {"void", Cmd::Void},      {"done", Cmd::Done},         {"end", Cmd::End},            {"~ret", Cmd::Return},
        {"->->", Cmd::TunnelReturn}, {"thread", Cmd::Thread},  {"visit", Cmd::Visit},        {"turns", Cmd::Turns},
        {"turn", Cmd::TurnsSince}, {"readc", Cmd::ReadCount},  {"rnd", Cmd::Random},         {"srnd", Cmd::SeedRandom},
        {"seq", Cmd::Sequence},   {"choiceCnt", Cmd::ChoiceCount}, {"listInt", Cmd::ListFromInt}};
    return commands;
}

// How deep calls (functions and tunnels) may nest, and how many threads may stand open at once,
// before a story is taken to recurse without end.
constexpr std::size_t kMaxCallDepth = 1000;
constexpr std::size_t kMaxThreads = 1000;
// Steps one Continue may take before the story is taken to run without end.
constexpr std::size_t kMaxStepsPerLine = 1000000;

} // namespace

// Holds both the built story and the state of its run. Containers are kept behind unique_ptr, so
// the raw Container pointers in elements, frames and visit maps stay valid while more containers
// are added and for as long as this object lives.
struct NarrativeStory::Impl {
    struct Container;

    // A place in the story: an element of a container, or the container's end.
    struct Pointer {
        Container* container = nullptr;
        // May equal content.size(), which means the container's end. While an element executes,
        // its frame's index already names the element after it (see Step).
        std::size_t index = 0;
    };

    enum class Kind {
        Text,
        Newline,
        Glue,
        Command,
        Literal,
        Divert,
        Tunnel,
        FunctionCall,
        ExternalCall,
        ChoicePoint,
        Assign,
        Read,
        VisitCount,
        Tag,
        Child
    };

    // One flat record for all kinds; `kind` decides which fields carry meaning. The target stays
    // null until ResolveAll fills it, and for a divert through a variable it is left null and
    // looked up when the divert runs.
    struct Element {
        Kind kind = Kind::Text;
        std::string text; // text, command or operator name, variable name, tag, path, function name
        Cmd cmd = Cmd::NoOp;
        Value literal;
        bool conditional = false;
        bool global = false;
        bool reassign = false;
        bool variableTarget = false; // the path is a variable holding a divert target
        // Bits for a choice point, read by AddChoice: 0x1 has a condition, 0x2 has start text, 0x4
        // has choice-only text, 0x8 is an invisible default, 0x10 is offered only while its target
        // is unvisited.
        int flags = 0;
        int argCount = 0;
        Pointer target;
        // Not owned here; inlineChildren owns it, which keeps Element copyable.
        Container* child = nullptr;
    };

    struct Container {
        std::vector<Element> content;
        // Owns the children that exist by name alone. `named` is the lookup table and also lists
        // inline children that carry a "#n" name, so ownership and lookup must be kept apart.
        std::map<std::string, std::unique_ptr<Container>, std::less<>> ownedNamed;
        std::map<std::string, Container*, std::less<>> named; // named content and named children
        Container* parent = nullptr;
        // StepOut uses this to find where the parent goes on after an inline child.
        long indexInParent = -1; // -1 for a named-only container
        std::string path;
    };

    enum class FrameType { Flow, Function, Tunnel };

    struct Frame {
        Pointer at;
        FrameType type = FrameType::Flow;
        // The caller's inEval, put back by ReturnFromFunction, because a function body starts
        // outside evaluation mode even when called from within an expression.
        bool callerInEval = false;
        std::size_t evalHeight = 0;
        // Temporary variables of this frame. Copying a thread copies them too, so a forked thread
        // or a stored choice has its own set.
        std::map<std::string, Value, std::less<>> temps;
    };

    // One thread of the flow: its call stack.
    using Thread = std::vector<Frame>;

    struct PendingChoice {
        Choice choice;
        Pointer target;
        Thread thread; // the thread the choice was met in, which taking it resumes
    };

    std::unique_ptr<Container> root;
    std::vector<std::unique_ptr<Container>> inlineChildren;
    NarrativeStoryValues::ListDefs lists;
    // The threads standing open, the current last; a thread that ends gives the flow back to the
    // one below it.
    std::vector<Thread> threads;
    // Shared by the open threads and their frames: arguments and results pass between caller and
    // callee through it.
    std::vector<Value> evalStack;
    std::vector<std::string> captures; // open "str" captures
    // In this mode a text element is a value pushed on evalStack; outside it, the text is printed.
    bool inEval = false;
    bool glued = false;        // glue was output and no text since: line breaks are dropped
    bool forkNext = false;     // "thread" was met: the next divert starts a thread
    bool ended = false;        // "end" was met
    std::map<std::string, Value, std::less<>> globals;
    // Keyed by container address. Reading with operator[] adds a zero entry for a container not
    // entered yet, which counts the same as no entry.
    std::map<const Container*, int> visits;
    std::map<const Container*, int> visitTurns; // the turn of each container's latest visit
    int turnIndex = 0;
    int seed = 0;
    // Optional because the stream needs a seed to be made. The constructor fills it before
    // anything runs, and "srnd" replaces it.
    std::optional<Engine::RandomStream> random;
    std::map<std::string, ExternalFunction, std::less<>> externals;
    std::string line;
    // This and `choices` point at the owning NarrativeStory's mTags and mChoices. They must be set
    // before the first step, since tags and choice points write through them unchecked.
    std::vector<std::string>* tags = nullptr;
    std::vector<Choice>* choices = nullptr;
    std::vector<PendingChoice> offered;  // in the order of *choices
    std::vector<PendingChoice> defaults; // invisible default choices, never listed

    // ---- building ----

    void ReadLists(const Engine::Json::Value* json) {
        // A story need not declare lists. The table then stays empty, and a list literal that
        // names an item or an origin fails in BuildList.
        if (!json) {
            return;
        }
        if (!json->is_object()) {
            throw Error("not a compiled story: \"listDefs\" is not an object");
        }
        for (const auto& list : json->as_object()) {
            if (!list.value().is_object()) {
                throw Error("not a compiled story: list \"" + std::string(list.key()) + "\" is not an object");
            }
            auto& items = lists[std::string(list.key())];
            for (const auto& item : list.value().as_object()) {
                if (!item.value().is_int64()) {
                    throw Error("not a compiled story: item \"" + std::string(item.key()) + "\" has no whole number");
                }
                items[std::string(item.key())] = static_cast<int>(item.value().as_int64());
            }
        }
    }

    // Builds a container and, through BuildElement, everything below it. The last entry of the
    // array is not content: it is null or an object of named children and settings. For example,
    // ["^Hi", "\n", {"#n": "a"}] gives two elements, and an empty array gives an empty container.
    // Paths in elements are kept as text here, since they may name containers not built yet.
    std::unique_ptr<Container> Build(const Engine::Json::Value& json, Container* parent, const std::string& path) {
        if (!json.is_array()) {
            throw Error("container at \"" + path + "\" is not a list");
        }
        const Engine::Json::Array& items = json.as_array();
        auto container = std::make_unique<Container>();
        container->parent = parent;
        container->path = path;
        const std::size_t count = items.empty() ? 0 : items.size() - 1;
        if (!items.empty() && !items.back().is_null() && !items.back().is_object()) {
            throw Error("container at \"" + path + "\" does not end with null or an object");
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::string childPath = path.empty() ? std::to_string(i) : path + "." + std::to_string(i);
            // The child gets the container's raw pointer as its parent, which holds after the
            // return because moving the unique_ptr does not move the container itself.
            container->content.push_back(BuildElement(items[i], container.get(), childPath, static_cast<long>(i)));
        }
        if (!items.empty() && items.back().is_object()) {
            for (const auto& member : items.back().as_object()) {
                const std::string key(member.key());
                if (key == "#f") {
                    continue; // counting flags: this runtime counts every container
                }
                if (key == "#n") {
                    continue; // the name is read by the parent (see BuildElement)
                }
                const std::string childPath = path.empty() ? key : path + "." + key;
                std::unique_ptr<Container> child = Build(member.value(), container.get(), childPath);
                // The raw pointer is taken before the next line moves the child away. Named
                // children come after the content, so a key here replaces an inline child of the
                // same "#n" name in the lookup table.
                container->named[key] = child.get();
                container->ownedNamed[key] = std::move(child);
            }
        }
        return container;
    }

    // A list literal: {"list": {"<list>.<item>": value, ...}, "origins": [...]}.
    ListValue BuildList(const Engine::Json::Object& o, const std::string& path) const {
        // Not checked for null: the caller has already found the "list" key.
        const auto* items = o.if_contains("list");
        if (!items->is_object()) {
            throw Error("list at " + path + " is not an object");
        }
        ListValue list;
        for (const auto& member : items->as_object()) {
            const std::string key(member.key());
            // Splits at the first dot, so "Colours.red" is item "red" of list "Colours". Later
            // dots stay in the item's name.
            const std::size_t dot = key.find('.');
            const std::string listName = dot == std::string::npos ? std::string() : key.substr(0, dot);
            const std::string itemName = dot == std::string::npos ? key : key.substr(dot + 1);
            auto def = lists.find(listName);
            if (def == lists.end()) {
                throw Error("list item \"" + key + "\" at " + path + " is of an undeclared list");
            }
            auto item = def->second.find(itemName);
            if (item == def->second.end()) {
                throw Error("list item \"" + key + "\" at " + path + " is not declared");
            }
            // The item's number is taken from the list's declaration; the number written in the
            // literal is not read. This is why ReadLists has to run before Build.
            list.items.push_back({listName, itemName, item->second});
        }
        // Origins record which lists a value was drawn from, which matters most for an empty list,
        // as it has no items to tell this from. A missing or non-array "origins" is passed over.
        if (const auto* origins = o.if_contains("origins"); origins && origins->is_array()) {
            for (const auto& origin : origins->as_array()) {
                if (!origin.is_string() || !lists.count(std::string(origin.as_string()))) {
                    throw Error("list at " + path + " is drawn from an undeclared list");
                }
                list.origins.emplace_back(origin.as_string());
            }
        }
        NarrativeStoryValues::Normalise(list);
        return list;
    }

    // Turns one JSON value into an element, choosing by its type: arrays become child containers,
    // numbers and booleans literals, strings text or commands, objects the keyed forms. What fits
    // none of these throws, so an unknown construct stops the load instead of surfacing in the
    // middle of a run.
    Element BuildElement(const Engine::Json::Value& json, Container* holder, const std::string& path, long index) {
        Element e;
        if (json.is_array()) {
            std::unique_ptr<Container> child = Build(json, holder, path);
            // Marks the child as inline: when its content runs out, the flow goes on at index + 1
            // of the holder.
            child->indexInParent = index;
            const Engine::Json::Array& items = json.as_array();
            if (!items.empty() && items.back().is_object()) {
                // An inline child names itself in its own last entry, while paths look names up in
                // the container around it, so the name is entered in the holder.
                if (const auto* name = items.back().as_object().if_contains("#n"); name && name->is_string()) {
                    holder->named[std::string(name->as_string())] = child.get();
                }
            }
            e.kind = Kind::Child;
            e.child = child.get();
            inlineChildren.push_back(std::move(child));
            return e;
        }
        if (json.is_int64() || json.is_uint64()) {
            e.kind = Kind::Literal;
            e.literal = static_cast<int>(json.is_int64() ? json.as_int64() : static_cast<std::int64_t>(json.as_uint64()));
            return e;
        }
        if (json.is_double()) {
            e.kind = Kind::Literal;
            e.literal = static_cast<float>(json.as_double());
            return e;
        }
        if (json.is_bool()) {
            e.kind = Kind::Literal;
            e.literal = json.as_bool();
            return e;
        }
        if (json.is_string()) {
            const std::string s(json.as_string());
            // The caret marks plain text and has to be tested before the commands: "^ev" prints
            // "ev", while "ev" opens evaluation mode.
            if (!s.empty() && s[0] == '^') {
                e.kind = Kind::Text;
                e.text = s.substr(1);
                return e;
            }
            if (s == "\n") {
                e.kind = Kind::Newline;
                return e;
            }
            if (s == "<>") {
                e.kind = Kind::Glue;
                return e;
            }
            if (auto found = Commands().find(s); found != Commands().end()) {
                e.kind = Kind::Command;
                e.cmd = found->second;
                return e;
            }
            // Tried after the command table, so a name found in both would be taken as the
            // command.
            if (NarrativeStoryValues::Arity(s) > 0) {
                e.kind = Kind::Command;
                e.cmd = Cmd::Native;
                e.text = s;
                return e;
            }
            throw Error("unsupported construct \"" + s + "\" at " + path);
        }
        if (json.is_object()) {
            const Engine::Json::Object& o = json.as_object();
            // Tells an absent key (nullopt) from a key holding something other than a string,
            // which throws. `flag` and `number` are lenient instead: absent or of another type
            // reads as false or 0.
            auto text = [&](std::string_view key) -> std::optional<std::string> {
                const auto* v = o.if_contains(key);
                if (!v) {
                    return std::nullopt;
                }
                if (!v->is_string()) {
                    throw Error("\"" + std::string(key) + "\" at " + path + " is not a text");
                }
                return std::string(v->as_string());
            };
            auto flag = [&](const char* key) {
                const auto* v = o.if_contains(key);
                return v && v->is_bool() && v->as_bool();
            };
            auto number = [&](const char* key) {
                const auto* v = o.if_contains(key);
                return v && v->is_int64() ? static_cast<int>(v->as_int64()) : 0;
            };
            if (o.if_contains("list")) {
                e.kind = Kind::Literal;
                e.literal = BuildList(o, path);
                return e;
            }
            if (std::optional<std::string> target = text("^->")) {
                e.kind = Kind::Literal;
                e.text = std::move(*target); // made absolute once every path can be resolved
                // An empty target already gives the literal its type, by which ResolveAll
                // recognises it and replaces it with the absolute path of `text`.
                e.literal = DivertTarget{};
                return e;
            }
            // The object forms, each told by its one key.
            static const std::pair<std::string_view, Kind> forms[] = {
                {"->", Kind::Divert},      {"->t->", Kind::Tunnel},  {"f()", Kind::FunctionCall},
                {"x()", Kind::ExternalCall}, {"*", Kind::ChoicePoint}, {"VAR=", Kind::Assign},
                {"temp=", Kind::Assign},   {"VAR?", Kind::Read},     {"CNT?", Kind::VisitCount},
                {"#", Kind::Tag}};
            // The first form whose key is present decides the kind; the remaining keys only
            // qualify it. {"->": "a.b", "c": true} is thus a conditional divert to a.b.
            for (const auto& [key, kind] : forms) {
                std::optional<std::string> value = text(key);
                if (!value) {
                    continue;
                }
                e.kind = kind;
                e.text = std::move(*value);
                // "VAR=" and "temp=" share the kind Assign, so the key has to be remembered here
                // to choose the scope later.
                e.global = key == "VAR=";
                e.reassign = flag("re");
                e.conditional = flag("c");
                e.variableTarget = flag("var");
                e.argCount = number("exArgs");
                e.flags = number("flg");
                return e;
            }
            const std::string key = o.empty() ? std::string("{}") : std::string(o.begin()->key());
            throw Error("unsupported construct \"" + key + "\" at " + path);
        }
        throw Error("unsupported construct \"null\" at " + path);
    }

    // A path from the element holding it ("." first: relative, each "^" one container up).
    Pointer Resolve(const std::string& path, Container* holder) const {
        // Walks the path one part at a time from the root, or from `holder` for a relative path.
        // From holder, ".^.^.3" reads: the first "^" stays at the holder, the second goes to its
        // parent, and 3 picks the parent's element 3. The callers that resolve at run time pass a
        // null holder, so only absolute paths work there; a relative one throws in the loop.
        if (path.empty()) {
            return {root.get(), 0};
        }
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Splits at the dots and keeps empty parts, so a leading dot gives an empty first part,
        // which `first` then skips.
        while (start <= path.size()) {
            const std::size_t dot = path.find('.', start);
            parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos) {
                break;
            }
            start = dot + 1;
        }
        Container* at = root.get();
        std::size_t first = 0;
        bool fromElement = false;
        if (!path.empty() && path[0] == '.') {
            at = holder;
            first = 1;
            fromElement = true;
        }
        Pointer result{at, 0};
        for (std::size_t i = first; i < parts.size(); ++i) {
            const std::string& part = parts[i];
            // An index that names a plain element can only end a path. A nonzero index left by an
            // earlier part means the path tries to go on below such an element.
            if (!result.container || (result.index != 0 && i > first)) {
                throw Error("path \"" + path + "\" goes through an element");
            }
            Container* c = result.container;
            if (part == "^") {
                if (fromElement) {
                    fromElement = false; // the element's container is its first step up
                    continue;
                }
                if (!c->parent) {
                    throw Error("path \"" + path + "\" goes above the story");
                }
                result = {c->parent, 0};
                continue;
            }
            fromElement = false;
            // A part starting with a digit is a position in the content; other parts are names.
            if (!part.empty() && std::isdigit(static_cast<unsigned char>(part[0]))) {
                const std::size_t n = std::stoul(part);
                // A position holding a child container resolves to the start of that child, not to
                // its slot in the parent. Entering it then counts a visit to the child, and PathOf
                // gives back the child's own path.
                if (n < c->content.size() && c->content[n].kind == Kind::Child) {
                    result = {c->content[n].child, 0};
                } else if (n <= c->content.size()) {
                    result = {c, n};
                } else {
                    throw Error("path \"" + path + "\" not found");
                }
                continue;
            }
            auto found = c->named.find(part);
            if (found == c->named.end()) {
                throw Error("path \"" + path + "\" not found");
            }
            result = {found->second, 0};
        }
        return result;
    }

    // The absolute path of a place, as Resolve reads it back.
    static std::string PathOf(const Pointer& p) {
        // Index 0 is written as the bare container path, which Resolve reads back as the
        // container's start. Index 3 in "knot" becomes "knot.3", and in the root just "3".
        if (p.index == 0) {
            return p.container->path;
        }
        return (p.container->path.empty() ? "" : p.container->path + ".") + std::to_string(p.index);
    }

    // Runs once the whole tree is built, since a path may point forwards. Inline children are
    // reached through the content and the others through ownedNamed; going through `named` as well
    // would visit named inline children twice.
    void ResolveAll(Container* c) {
        for (Element& e : c->content) {
            switch (e.kind) {
            case Kind::Divert:
            case Kind::Tunnel:
            case Kind::FunctionCall:
                // With "var" set, the text is a variable's name, and where it leads is known only
                // when the divert runs.
                if (!e.variableTarget) {
                    e.target = Resolve(e.text, c);
                }
                break;
            case Kind::ChoicePoint:
                e.target = Resolve(e.text, c);
                break;
            case Kind::VisitCount:
                e.target = Resolve(e.text, c);
                // Visits are counted by container, so a place in the middle of one has no count to
                // read.
                if (e.target.index != 0) {
                    throw Error("\"CNT?\" of \"" + e.text + "\" names no container");
                }
                break;
            case Kind::Literal:
                if (std::holds_alternative<DivertTarget>(e.literal)) {
                    // Stored as an absolute path because the value can travel through variables
                    // and be followed far from the container it was written in.
                    e.literal = DivertTarget{PathOf(Resolve(e.text, c))};
                }
                break;
            case Kind::Child:
                ResolveAll(e.child);
                break;
            default:
                break;
            }
        }
        for (auto& [name, child] : c->ownedNamed) {
            ResolveAll(child.get());
        }
    }

    // ---- running ----

    bool Alive() const { return !threads.empty() && !threads.back().empty(); }
    // This and Top() call back() unchecked, which is undefined on an empty vector. Code that may
    // run with no thread open has to ask Alive() first.
    Thread& Current() { return threads.back(); }
    Frame& Top() { return threads.back().back(); }

    // Moves the top frame to a place. Arriving at index 0 counts a visit for that container and
    // notes the turn; a jump to a later index, such as "knot.3" on plain text, counts nothing.
    void Enter(const Pointer& p) {
        Top().at = p;
        if (p.index == 0) {
            ++visits[p.container];
            visitTurns[p.container] = turnIndex;
        }
    }

    // Throws on an empty stack, so a malformed expression ends in an Error instead of undefined
    // behaviour.
    Value Pop() {
        if (evalStack.empty()) {
            throw Error("the story's expression stack is empty");
        }
        Value v = std::move(evalStack.back());
        evalStack.pop_back();
        return v;
    }

    // Where a divert through a variable goes.
    Pointer TargetOf(const std::string& variable) {
        // Resolved anew at each use, because the variable may hold another target by then.
        const Value v = LookUp(variable);
        const DivertTarget* target = std::get_if<DivertTarget>(&v);
        if (!target) {
            throw Error("variable \"" + variable + "\" holds no divert target");
        }
        return Resolve(target->path, nullptr);
    }

    // `what` is the command's name and serves only the error message.
    Pointer PopTarget(const char* what) {
        const Value v = Pop();
        const DivertTarget* target = std::get_if<DivertTarget>(&v);
        if (!target) {
            throw Error(std::string("\"") + what + "\" needs a divert target");
        }
        return Resolve(target->path, nullptr);
    }

    // Printing goes to the innermost open capture, or to the line when none is open. The reference
    // lasts only until `captures` changes.
    std::string& Buffer() { return captures.empty() ? line : captures.back(); }

    void Output(const std::string& text) {
        if (text.empty()) {
            return;
        }
        if (text == "\n") {
            // The break is dropped but `glued` stays set, so several breaks in a row vanish until
            // some text arrives.
            if (!glued) {
                Buffer() += text;
            }
            return;
        }
        glued = false;
        Buffer() += text;
    }

    // Glue joins what follows to what went before: a line break just output goes, and breaks up to
    // the next text are dropped.
    void Glue() {
        // With "Hello\n" in the buffer, the break goes and "Hello" is left. A following "\n" is
        // dropped by Output, and " there" then makes "Hello there".
        std::string& buffer = Buffer();
        while (!buffer.empty() && buffer.back() == '\n') {
            buffer.pop_back();
        }
        glued = true;
    }

    // The top frame's temporaries hide globals of the same name. Temporaries of calling frames are
    // not searched, so a function sees its own and the globals.
    Value LookUp(const std::string& name) {
        if (Alive()) {
            if (auto found = Top().temps.find(name); found != Top().temps.end()) {
                return found->second;
            }
        }
        if (auto found = globals.find(name); found != globals.end()) {
            return found->second;
        }
        throw Error("variable \"" + name + "\" is not declared");
    }

    // Opens a call in the current thread. The caller's frame needs no saved return place: Step has
    // already moved it past the calling element, so popping the new frame goes on from there.
    void PushFrame(FrameType type, const Pointer& target) {
        if (Current().size() >= kMaxCallDepth) {
            throw Error("the story's calls nest too deep (more than " + std::to_string(kMaxCallDepth) + ")");
        }
        Frame f;
        f.type = type;
        // Has to be saved before inEval is reset below.
        f.callerInEval = inEval;
        f.evalHeight = evalStack.size();
        // Pushed before Enter, which writes to the top frame and would otherwise move the caller.
        Current().push_back(std::move(f));
        Enter(target);
        // A function body starts by printing, not evaluating. A tunnel keeps the mode it was
        // called in.
        if (type == FrameType::Function) {
            inEval = false;
        }
    }

    // Ends the top frame and puts back the caller's evaluation mode. The frame is moved out first,
    // since pop_back destroys it while its saved state is still needed.
    void ReturnFromFunction() {
        const Frame done = std::move(Current().back());
        Current().pop_back();
        inEval = done.callerInEval;
        if (evalStack.size() == done.evalHeight) {
            evalStack.emplace_back();
        }
    }

    // "->->" normally goes back to just after the tunnel call. A divert target on top of the stack
    // overrides that: it is popped, and the caller's frame is sent there instead. An empty value
    // on top is discarded, and other values are left alone.
    void ReturnFromTunnel() {
        std::optional<Pointer> onwards;
        if (!evalStack.empty()) {
            if (std::holds_alternative<DivertTarget>(evalStack.back())) {
                onwards = PopTarget("->->");
            } else if (std::holds_alternative<std::monostate>(evalStack.back())) {
                evalStack.pop_back();
            }
        }
        if (Top().type != FrameType::Tunnel) {
            throw Error("a tunnel return (\"->->\") outside a tunnel");
        }
        Current().pop_back();
        if (onwards) {
            // Comes after the pop, so that it moves the caller's frame and not the tunnel's.
            Enter(*onwards);
        }
    }

    // The current thread is done: the flow goes back to the thread below it, if any.
    void EndThread() { threads.pop_back(); }

    // Starts a thread as a full copy of the current one, call stack and temporaries included, and
    // sends the copy to the target. The original waits below, already past the divert, and goes on
    // when the copy ends.
    void Fork(const Pointer& target) {
        if (threads.size() >= kMaxThreads) {
            throw Error("the story opens too many threads (more than " + std::to_string(kMaxThreads) + ")");
        }
        Thread copy = Current();
        threads.push_back(std::move(copy));
        Enter(target);
    }

    void Divert(const Pointer& target) {
        if (forkNext) {
            // Cleared before the jump, so one "thread" command forks one divert. Tunnels and
            // function calls do not pass through here and leave the flag set.
            forkNext = false;
            Fork(target);
            return;
        }
        Enter(target);
    }

    // Leaves a container whose end was reached.
    void StepOut() {
        Frame& f = Top();
        Container* c = f.at.container;
        // An inline child at index 2 goes on at index 3 of its parent. That may be the parent's
        // end, in which case the next step climbs again. The place is set directly rather than
        // through Enter, as returning to a parent is not a visit.
        if (c->parent && c->indexInParent >= 0) {
            f.at = {c->parent, static_cast<std::size_t>(c->indexInParent) + 1};
            return;
        }
        // A container reached by name has no slot to return to. Running off its end returns from a
        // function, and otherwise ends the thread.
        if (f.type == FrameType::Function) {
            ReturnFromFunction();
            return;
        }
        EndThread(); // the thread ran out of story
    }

    // A shuffle's pick: the order of one round of `count` elements is drawn from the story's seed,
    // the sequence and the round, so the same seed shuffles the same way.
    int Shuffled(int count, int seen, const Container* sequence) const {
        if (count <= 0) {
            throw Error("a shuffle of no elements");
        }
        // With 3 elements, seen = 4 is round 1, position 1: the second pick of the second round.
        // Within one round no element repeats, because the picks walk through one permutation.
        const int round = seen / count;
        std::uint32_t h = 2166136261u;
        // Folds the path and the round into a 32-bit hash. The arithmetic is unsigned, so overflow
        // wraps by definition. Including the path gives different sequences different orders from
        // the same seed.
        for (char ch : sequence->path) {
            h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
        }
        h = (h ^ static_cast<std::uint32_t>(round)) * 16777619u;
        // A local stream, so working out a shuffle draws nothing from `random` and can be repeated
        // with the same outcome.
        Engine::RandomStream draw(static_cast<int>(h ^ static_cast<std::uint32_t>(seed)));
        std::vector<int> order(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            order[static_cast<std::size_t>(i)] = i;
        }
        // Fisher-Yates from the back: position i swaps with one from 0 to i, the upper bound i + 1
        // being taken as exclusive.
        for (int i = count - 1; i > 0; --i) {
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(draw.Next(0, i + 1))]);
        }
        return order[static_cast<std::size_t>(seen % count)];
    }

    // Collects a choice point as a choice to offer or as an invisible default. The operands come
    // off the stack in reverse of how they were pushed: condition, choice-only text, start text.
    // They are popped even when the condition fails, since leaving them would upset later
    // expressions.
    void AddChoice(const Element& e) {
        bool show = true;
        if (e.flags & 0x1) {
            show = Truthy(Pop());
        }
        std::string choiceOnly;
        std::string startText;
        if (e.flags & 0x4) {
            choiceOnly = ToText(Pop());
        }
        if (e.flags & 0x2) {
            startText = ToText(Pop());
        }
        // A once-only choice disappears as soon as its target container has been entered, by
        // whatever route.
        if ((e.flags & 0x10) && visits[e.target.container] > 0) {
            show = false;
        }
        if (!show) {
            return;
        }
        PendingChoice pending;
        pending.choice.text = Trim(startText + choiceOnly);
        const Frame& f = Top();
        const std::string& at = f.at.container->path;
        // Step has already advanced the index, so the choice point itself is one back.
        pending.choice.sourcePath = (at.empty() ? "" : at + ".") + std::to_string(f.at.index - 1);
        pending.target = e.target;
        // A copy, so the temporaries and call stack stay as they were here, whatever the thread
        // does afterwards.
        pending.thread = Current();
        if (e.flags & 0x8) {
            defaults.push_back(std::move(pending));
            return;
        }
        // The index is the position in `choices` and in `offered` alike. The two lists are pushed
        // together and cleared together, and ChooseChoiceIndex relies on that.
        pending.choice.index = static_cast<int>(choices->size());
        choices->push_back(pending.choice);
        offered.push_back(std::move(pending));
    }

    // Resumes the story from a choice. The choice is taken by value because the lists it came from
    // are cleared at once. Other open threads and half-evaluated values belong to the turn that is
    // over and are dropped.
    void Take(PendingChoice taken) {
        choices->clear();
        offered.clear();
        defaults.clear();
        evalStack.clear();
        captures.clear();
        inEval = false;
        forkNext = false;
        threads.clear();
        threads.push_back(std::move(taken.thread));
        // Raised before Enter, so that the target's visit is recorded under the new turn.
        ++turnIndex;
        Enter(taken.target);
    }

    // With the flow run out and nothing to list, an invisible default choice is taken at once.
    bool TakeDefault() {
        // Waits until no thread is left and no visible choice stands; with one on offer, the
        // decision is the player's. After "end" nothing is taken.
        if (ended || Alive() || !offered.empty() || defaults.empty()) {
            return false;
        }
        if (defaults.size() > 1) {
            throw Error("two default choices stand together (at " + defaults[0].choice.sourcePath + " and " +
                        defaults[1].choice.sourcePath + ")");
        }
        Take(std::move(defaults.front()));
        return true;
    }

    void Assign(const Element& e) {
        Value v = Pop();
        std::map<std::string, Value, std::less<>>& scope = e.global ? globals : Top().temps;
        auto old = scope.find(e.text);
        // A declaration creates the variable, while a reassignment of a global needs it to exist
        // already. Temporaries are created on assignment either way.
        if (e.global && e.reassign && old == scope.end()) {
            throw Error("variable \"" + e.text + "\" is not declared");
        }
        // An emptied list still knows which lists it was drawn from.
        if (ListValue* list = std::get_if<ListValue>(&v); list && list->items.empty() && list->origins.empty() &&
                                                         old != scope.end()) {
            if (const ListValue* was = std::get_if<ListValue>(&old->second)) {
                list->origins = was->origins;
            }
        }
        scope[e.text] = std::move(v);
    }

    void CallExternal(const Element& e) {
        std::vector<Value> args(static_cast<std::size_t>(std::max(e.argCount, 0)));
        // The last argument is on top, so the slots are filled from the back: for f(1, 2), args[1]
        // receives 2 first, then args[0] receives 1.
        for (std::size_t i = args.size(); i-- > 0;) {
            args[i] = Pop();
        }
        // A bound function takes precedence over one of the same name in the story. Its result is
        // pushed at once, without opening a frame.
        if (auto bound = externals.find(e.text); bound != externals.end()) {
            evalStack.push_back(bound->second(args));
            return;
        }
        auto fallback = root->named.find(e.text);
        if (fallback == root->named.end()) {
            throw Error("external function \"" + e.text + "\" is not bound and has no fallback");
        }
        // Pushed back in their original order, so the fallback finds the stack as a direct call
        // would have left it.
        for (Value& a : args) {
            evalStack.push_back(std::move(a));
        }
        PushFrame(FrameType::Function, {fallback->second, 0});
    }

    // Carries out one element. The first switch returns for each kind except Command, which goes
    // on to the second switch. `e` lies in the built tree, which running does not change, so it
    // stays valid while frames and threads come and go.
    void Execute(const Element& e) {
        switch (e.kind) {
        case Kind::Text:
            if (inEval) {
                evalStack.emplace_back(e.text);
            } else {
                Output(e.text);
            }
            return;
        case Kind::Newline:
            Output("\n");
            return;
        case Kind::Glue:
            Glue();
            return;
        case Kind::Literal:
            evalStack.push_back(e.literal);
            return;
        case Kind::Child:
            Enter({e.child, 0});
            return;
        case Kind::Divert:
            // The condition is popped whether or not the divert is taken.
            if (e.conditional && !Truthy(Pop())) {
                return;
            }
            Divert(e.variableTarget ? TargetOf(e.text) : e.target);
            return;
        case Kind::Tunnel:
            PushFrame(FrameType::Tunnel, e.variableTarget ? TargetOf(e.text) : e.target);
            return;
        case Kind::FunctionCall:
            PushFrame(FrameType::Function, e.variableTarget ? TargetOf(e.text) : e.target);
            return;
        case Kind::ExternalCall:
            CallExternal(e);
            return;
        case Kind::ChoicePoint:
            AddChoice(e);
            return;
        case Kind::Assign:
            Assign(e);
            return;
        case Kind::Read:
            evalStack.push_back(LookUp(e.text));
            return;
        case Kind::VisitCount:
            evalStack.emplace_back(visits[e.target.container]);
            return;
        case Kind::Tag:
            // Tags met while a string is being captured do not join the line's tags.
            if (captures.empty()) {
                tags->push_back(e.text);
            }
            return;
        case Kind::Command:
            break;
        }
        switch (e.cmd) {
        case Cmd::EvalStart:
            inEval = true;
            return;
        case Cmd::EvalEnd:
            inEval = false;
            return;
        case Cmd::EvalOutput:
            Output(ToText(Pop()));
            return;
        case Cmd::Pop:
            Pop();
            return;
        case Cmd::Duplicate: {
            Value v = Pop();
            evalStack.push_back(v);
            evalStack.push_back(std::move(v));
            return;
        }
        case Cmd::StrStart:
            captures.emplace_back();
            // The words between "str" and "/str" have to be printed into the capture, not pushed
            // as values. "/str" then pushes the finished string and switches evaluation back on.
            inEval = false;
            return;
        case Cmd::StrEnd:
            if (captures.empty()) {
                throw Error("\"/str\" without \"str\"");
            }
            evalStack.emplace_back(std::move(captures.back()));
            captures.pop_back();
            inEval = true;
            return;
        case Cmd::NoOp:
            return;
        case Cmd::Void:
            evalStack.emplace_back();
            return;
        case Cmd::Done:
            // Closes just this thread, so threads waiting below go on and choices already met stay
            // on offer. "end" below drops them all.
            EndThread();
            return;
        case Cmd::End:
            threads.clear();
            choices->clear();
            offered.clear();
            defaults.clear();
            // Keeps TakeDefault from reviving the flow afterwards.
            ended = true;
            return;
        case Cmd::Return:
            if (Top().type != FrameType::Function) {
                throw Error("\"~ret\" outside a function");
            }
            ReturnFromFunction();
            return;
        case Cmd::TunnelReturn:
            ReturnFromTunnel();
            return;
        case Cmd::Thread:
            forkNext = true;
            return;
        case Cmd::Visit:
            // Entering the container has already counted the current visit, so one is taken off:
            // the first time through pushes 0, the second 1.
            evalStack.emplace_back(visits[Top().at.container] - 1);
            return;
        case Cmd::Turns:
            evalStack.emplace_back(turnIndex);
            return;
        case Cmd::TurnsSince: {
            const Pointer target = PopTarget("turn");
            auto found = visitTurns.find(target.container);
            // Entered in turn 2 and asked in turn 5 gives 3; entered this turn gives 0, and a
            // container not entered so far gives -1.
            evalStack.emplace_back(found == visitTurns.end() ? -1 : turnIndex - found->second);
            return;
        }
        case Cmd::ReadCount:
            evalStack.emplace_back(visits[PopTarget("readc").container]);
            return;
        case Cmd::Random: {
            // The upper bound was pushed last and so comes off first.
            const Value high = Pop();
            const Value low = Pop();
            if (!std::holds_alternative<int>(low) || !std::holds_alternative<int>(high)) {
                throw Error("\"rnd\" needs two whole numbers");
            }
            const int a = std::get<int>(low);
            const int b = std::get<int>(high);
            if (b < a) {
                throw Error("\"rnd\" has its upper bound below its lower one");
            }
            // Both bounds can come up: for 1 and 6 this is 1 + Next(0, 6), the second argument
            // being exclusive.
            evalStack.emplace_back(static_cast<int>(a + random->Next(0, b - a + 1)));
            return;
        }
        case Cmd::SeedRandom: {
            const Value v = Pop();
            if (!std::holds_alternative<int>(v)) {
                throw Error("\"srnd\" needs a whole number");
            }
            random.emplace(std::get<int>(v));
            // The command takes part in expressions, so it leaves an empty value as its result.
            evalStack.emplace_back();
            return;
        }
        case Cmd::Sequence: {
            const Value count = Pop();
            const Value seen = Pop();
            if (!std::holds_alternative<int>(count) || !std::holds_alternative<int>(seen)) {
                throw Error("\"seq\" needs two whole numbers");
            }
            // A negative `seen` is raised to 0, which keeps the position within the round from
            // going negative.
            evalStack.emplace_back(Shuffled(std::get<int>(count), std::max(std::get<int>(seen), 0), Top().at.container));
            return;
        }
        case Cmd::ChoiceCount:
            // Counts invisible defaults as well as the listed choices.
            evalStack.emplace_back(static_cast<int>(offered.size() + defaults.size()));
            return;
        case Cmd::ListFromInt: {
            const Value v = Pop();
            const Value name = Pop();
            if (!std::holds_alternative<int>(v) || !std::holds_alternative<std::string>(name)) {
                throw Error("\"listInt\" needs a list's name and a whole number");
            }
            evalStack.emplace_back(NarrativeStoryValues::ItemOfValue(std::get<std::string>(name), std::get<int>(v), lists));
            return;
        }
        case Cmd::Native: {
            // The operand count is above zero, as BuildElement gives this command only to names
            // for which that holds. Filling from the back puts the left operand in args[0].
            std::vector<Value> args(static_cast<std::size_t>(NarrativeStoryValues::Arity(e.text)));
            for (std::size_t i = args.size(); i-- > 0;) {
                args[i] = Pop();
            }
            evalStack.push_back(NarrativeStoryValues::Apply(e.text, args, lists, *random));
            return;
        }
        }
    }

    // One element, or the end of a container.
    void Step() {
        // Advances the frame before executing, which much else rests on: calls and forks find
        // their return place already set, and AddChoice subtracts one to name itself. It also has
        // to come first because Execute may push a frame or a thread, and the vector can then move
        // its elements and leave `f` dangling.
        Frame& f = Top();
        if (f.at.index >= f.at.container->content.size()) {
            StepOut();
            return;
        }
        const Element& e = f.at.container->content[f.at.index];
        ++f.at.index;
        Execute(e);
    }

    // Looks at the coming element without running it. Null stands both for a finished flow and for
    // a container's end, where the next step climbs out.
    const Element* Next() {
        if (!Alive()) {
            return nullptr;
        }
        const Frame& f = Top();
        if (f.at.index >= f.at.container->content.size()) {
            return nullptr;
        }
        return &f.at.container->content[f.at.index];
    }

    // The next element would start the next line (or call out, which belongs to it).
    bool NextStartsLine() {
        if (!Alive()) {
            return true;
        }
        const Element* e = Next();
        if (!e || !captures.empty()) {
            return false; // a container's end, or a choice's text being built
        }
        // Text in evaluation mode is a value and prints nothing, so it does not count. Calls do,
        // because they may print or have effects that should wait for the next line. Diverts,
        // assignments and choice points are absent here, so RunLine runs through them ahead of
        // time.
        return (e->kind == Kind::Text && !inEval) || e->kind == Kind::Newline || e->kind == Kind::Glue ||
               e->kind == Kind::Tag || e->kind == Kind::FunctionCall || e->kind == Kind::ExternalCall ||
               (e->kind == Kind::Command && e->cmd == Cmd::EvalOutput);
    }

    static std::string Trim(const std::string& s) {
        const std::size_t a = s.find_first_not_of(" \t\n\r");
        if (a == std::string::npos) {
            return {};
        }
        const std::size_t b = s.find_last_not_of(" \t\n\r");
        return s.substr(a, b - a + 1);
    }

    // Whether the flow can take another step, taking a default choice when it has run out.
    bool CanStep() { return Alive() || TakeDefault(); }

    // Runs until a line is complete, then on through what prints nothing, so that whether the
    // story can go on is known; glue met there pulls the next text onto the line.
    std::string RunLine() {
        // The first inner loop runs to a finished line, the second looks ahead, and the outer loop
        // goes round again only when glue reopens the line.
        line.clear();
        std::size_t steps = 0;
        auto tick = [&steps] {
            // Counts the steps of both inner loops together, so a story circling without printing
            // is stopped in either.
            if (++steps > kMaxStepsPerLine) {
                throw Error("the story runs without end");
            }
        };
        for (;;) {
            while (CanStep()) {
                tick();
                Step();
                if (!line.empty() && line.back() == '\n') {
                    if (Trim(line).empty()) {
                        line.clear(); // a line with nothing on it (tags alone) joins the next
                        continue;
                    }
                    break;
                }
            }
            // Choice points right after a line are met here, so they are already listed when
            // Continue returns its text.
            while (CanStep() && !NextStartsLine()) {
                tick();
                Step();
            }
            const Element* next = Next();
            // The finished line is reopened: its break is removed, and the first loop runs the
            // glue and what follows. "Hello\n", glue and " there\n" come out as "Hello there".
            if (next && next->kind == Kind::Glue && !line.empty() && line.back() == '\n') {
                line.pop_back();
                continue;
            }
            break;
        }
        // Drops the closing line break and outer blanks. The result is empty when the flow runs
        // out without printing.
        return Trim(line);
    }
};

// Throws Error when the text is not a story this runtime can run. The order of steps matters:
// lists before Build, which checks literals against them; Build before ResolveAll, which needs the
// whole tree; and the tag and choice pointers before the first step.
NarrativeStory::NarrativeStory(const std::string& compiledJson, int seed) : mImpl(std::make_unique<Impl>()) {
    std::string error;
    std::optional<Engine::Json::Value> json = Engine::Json::TryParse(compiledJson, &error);
    if (!json) {
        throw Error("not JSON: " + error);
    }
    if (!json->is_object()) {
        throw Error("not a compiled story: the text is not an object");
    }
    const Engine::Json::Object& top = json->as_object();
    const auto* version = top.if_contains("inkVersion");
    const auto* rootJson = top.if_contains("root");
    if (!version || !version->is_int64() || !rootJson) {
        throw Error("not a compiled story: \"inkVersion\" or \"root\" is missing");
    }
    if (version->as_int64() < 19 || version->as_int64() > 21) {
        throw Error("unsupported construct \"inkVersion " + std::to_string(version->as_int64()) + "\"");
    }
    mImpl->seed = seed;
    mImpl->random.emplace(seed);
    mImpl->ReadLists(top.if_contains("listDefs"));
    mImpl->root = mImpl->Build(*rootJson, nullptr, "");
    mImpl->ResolveAll(mImpl->root.get());
    mImpl->tags = &mTags;
    mImpl->choices = &mChoices;
    // Runs the container that gives the globals their first values, on a temporary thread with one
    // default frame. Its text is discarded.
    if (auto decl = mImpl->root->named.find("global decl"); decl != mImpl->root->named.end()) {
        mImpl->threads.emplace_back(1);
        mImpl->Enter({decl->second, 0});
        mImpl->RunLine();
        mImpl->threads.clear();
        mTags.clear();
        mImpl->evalStack.clear();
        mImpl->inEval = false;
        // An "end" in the declarations sets this, and left set it would stop default choices in
        // the story proper.
        mImpl->ended = false;
    }
    mImpl->threads.emplace_back(1);
    // Counts the root's first visit, but runs nothing until Continue.
    mImpl->Enter({mImpl->root.get(), 0});
}

// Defined here, where Impl is a complete type, as the unique_ptr's deleter requires.
NarrativeStory::~NarrativeStory() = default;

bool NarrativeStory::canContinue() const {
    // Asking for an open thread is enough: RunLine takes a waiting default choice before it
    // returns, so none is left over to be considered.
    return mImpl->Alive();
}

std::string NarrativeStory::Continue() {
    if (!canContinue()) {
        throw Error("the story cannot continue");
    }
    // Tags belong to one line and start afresh. mChoices is left alone, as choices gather over
    // several lines until one is taken.
    mTags.clear();
    mText = mImpl->RunLine();
    return mText;
}

void NarrativeStory::ChooseChoiceIndex(int index) {
    // mChoices has one entry for each entry in `offered`, so this check covers the access below
    // too.
    if (index < 0 || static_cast<std::size_t>(index) >= mChoices.size()) {
        throw Error("choice " + std::to_string(index) + " is out of range (" + std::to_string(mChoices.size()) +
                    " offered)");
    }
    mImpl->Take(std::move(mImpl->offered[static_cast<std::size_t>(index)]));
}

NarrativeStory::Variable NarrativeStory::GetVariable(const std::string& name) const {
    // Looks at globals alone; a temporary of a running function is not found. An unknown name
    // gives a default Variable instead of throwing.
    auto found = mImpl->globals.find(name);
    if (found == mImpl->globals.end()) {
        return {};
    }
    return {true, found->second};
}

bool NarrativeStory::HasFunction(const std::string& name) const {
    // True for anything named directly in the root, whether or not it is used as a function.
    return mImpl->root->named.count(name) > 0;
}

void NarrativeStory::BindExternalFunction(const std::string& name, ExternalFunction function) {
    // Replaces an earlier binding of the same name. Functions are looked up when called, so
    // binding works at any time between lines, but the declarations have run inside the
    // constructor and could not use it.
    mImpl->externals[name] = std::move(function);
}

std::string NarrativeStory::ToText(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        return std::to_string(*i);
    }
    if (const float* f = std::get_if<float>(&value)) {
        char buffer[32];
        // Writes the shortest text that reads back as the same float, independent of locale: 0.5
        // gives "0.5" and 2.0 gives "2". The output has no closing zero, so the string is built
        // from the end pointer.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *f);
        return ec == std::errc() ? std::string(buffer, end) : std::string();
    }
    if (const bool* b = std::get_if<bool>(&value)) {
        return *b ? "true" : "false";
    }
    if (const std::string* s = std::get_if<std::string>(&value)) {
        return *s;
    }
    if (const ListValue* list = std::get_if<ListValue>(&value)) {
        std::string out;
        for (const ListItem& item : list->items) {
            // Item names alone, without their list: "red, blue". An empty list gives empty text.
            out += (out.empty() ? "" : ", ") + item.name;
        }
        return out;
    }
    if (const DivertTarget* target = std::get_if<DivertTarget>(&value)) {
        return target->path;
    }
    // An empty value has no text. Output ignores empty strings, so printing the result of a
    // function that returned nothing leaves the line as it was.
    return {};
}
