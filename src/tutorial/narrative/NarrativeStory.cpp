#include "tutorial/narrative/NarrativeStory.h"

#include <charconv>
#include <cmath>
#include <set>
#include <type_traits>

#include "engine/util/Json.h"

namespace {

using Value = NarrativeStory::Value;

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
    Native,
};

// The operators of an expression.
const std::set<std::string, std::less<>> kNativeOps = {"+",  "-",  "*", "/", "%",   "==",  "!=", "<", ">",
                                                       "<=", ">=", "&&", "||", "!", "_", "MIN", "MAX"};

bool Truthy(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) {
        return *i != 0;
    }
    if (const float* f = std::get_if<float>(&v)) {
        return *f != 0.0f;
    }
    if (const bool* b = std::get_if<bool>(&v)) {
        return *b;
    }
    if (const std::string* s = std::get_if<std::string>(&v)) {
        return !s->empty();
    }
    return false;
}

bool IsNumber(const Value& v) {
    return std::holds_alternative<int>(v) || std::holds_alternative<float>(v) || std::holds_alternative<bool>(v);
}

float AsFloat(const Value& v) {
    if (const float* f = std::get_if<float>(&v)) {
        return *f;
    }
    if (const int* i = std::get_if<int>(&v)) {
        return static_cast<float>(*i);
    }
    return std::get<bool>(v) ? 1.0f : 0.0f;
}

int AsInt(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) {
        return *i;
    }
    return std::get<bool>(v) ? 1 : 0;
}

} // namespace

struct NarrativeStory::Impl {
    struct Container;

    // A place in the story: an element of a container, or the container's end.
    struct Pointer {
        Container* container = nullptr;
        std::size_t index = 0;
    };

    enum class Kind { Text, Newline, Command, Literal, Divert, FunctionCall, ExternalCall, ChoicePoint, Assign, Read, Tag, Child };

    struct Element {
        Kind kind = Kind::Text;
        std::string text; // text, command or operator name, variable name, tag, path, function name
        Cmd cmd = Cmd::NoOp;
        Value literal;
        bool conditional = false;
        bool global = false;
        bool reassign = false;
        int flags = 0;
        int argCount = 0;
        Pointer target;
        Container* child = nullptr;
    };

    struct Container {
        std::vector<Element> content;
        std::map<std::string, std::unique_ptr<Container>, std::less<>> ownedNamed;
        std::map<std::string, Container*, std::less<>> named; // named content and named children
        Container* parent = nullptr;
        long indexInParent = -1; // -1 for a named-only container
        std::string path;
    };

    struct Frame {
        Pointer at;
        bool function = false;
        bool callerInEval = false;
        std::size_t evalHeight = 0;
        std::map<std::string, Value, std::less<>> temps;
    };

    std::unique_ptr<Container> root;
    std::vector<std::unique_ptr<Container>> inlineChildren;
    std::vector<Frame> frames;
    std::vector<Value> evalStack;
    std::vector<std::string> captures; // open "str" captures
    bool inEval = false;
    std::map<std::string, Value, std::less<>> globals;
    std::map<const Container*, int> visits;
    std::map<std::string, ExternalFunction, std::less<>> externals;
    std::string line;
    std::vector<std::string>* tags = nullptr;
    std::vector<Choice>* choices = nullptr;
    std::vector<Pointer> choiceTargets;

    // ---- building ----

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
                container->named[key] = child.get();
                container->ownedNamed[key] = std::move(child);
            }
        }
        return container;
    }

    Element BuildElement(const Engine::Json::Value& json, Container* holder, const std::string& path, long index) {
        Element e;
        if (json.is_array()) {
            std::unique_ptr<Container> child = Build(json, holder, path);
            child->indexInParent = index;
            const Engine::Json::Array& items = json.as_array();
            if (!items.empty() && items.back().is_object()) {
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
            if (!s.empty() && s[0] == '^') {
                e.kind = Kind::Text;
                e.text = s.substr(1);
                return e;
            }
            if (s == "\n") {
                e.kind = Kind::Newline;
                return e;
            }
            static const std::map<std::string, Cmd, std::less<>> commands = {
                {"ev", Cmd::EvalStart}, {"/ev", Cmd::EvalEnd}, {"out", Cmd::EvalOutput}, {"pop", Cmd::Pop},
                {"du", Cmd::Duplicate}, {"str", Cmd::StrStart}, {"/str", Cmd::StrEnd},  {"nop", Cmd::NoOp},
                {"void", Cmd::Void},    {"done", Cmd::Done},    {"end", Cmd::End},      {"~ret", Cmd::Return}};
            if (auto found = commands.find(s); found != commands.end()) {
                e.kind = Kind::Command;
                e.cmd = found->second;
                return e;
            }
            if (kNativeOps.count(s)) {
                e.kind = Kind::Command;
                e.cmd = Cmd::Native;
                e.text = s;
                return e;
            }
            throw Error("unsupported construct \"" + s + "\" at " + path);
        }
        if (json.is_object()) {
            const Engine::Json::Object& o = json.as_object();
            auto text = [&](const char* key) -> std::optional<std::string> {
                const auto* v = o.if_contains(key);
                if (!v) {
                    return std::nullopt;
                }
                if (!v->is_string()) {
                    throw Error(std::string("\"") + key + "\" at " + path + " is not a text");
                }
                return std::string(v->as_string());
            };
            auto flag = [&](const char* key) {
                const auto* v = o.if_contains(key);
                return v && v->is_bool() && v->as_bool();
            };
            for (const char* refused : {"->t->", "->->", "CNT?", "^->", "list", "seq", "thread"}) {
                if (o.if_contains(refused)) {
                    throw Error(std::string("unsupported construct \"") + refused + "\" at " + path);
                }
            }
            // The object forms, each told by its one key.
            static const std::pair<std::string_view, Kind> forms[] = {
                {"->", Kind::Divert},     {"f()", Kind::FunctionCall}, {"x()", Kind::ExternalCall},
                {"*", Kind::ChoicePoint}, {"VAR=", Kind::Assign},      {"temp=", Kind::Assign},
                {"VAR?", Kind::Read},     {"#", Kind::Tag}};
            auto number = [&](const char* key) {
                const auto* v = o.if_contains(key);
                return v && v->is_int64() ? static_cast<int>(v->as_int64()) : 0;
            };
            for (const auto& [key, kind] : forms) {
                std::optional<std::string> value = text(std::string(key).c_str());
                if (!value) {
                    continue;
                }
                e.kind = kind;
                e.text = std::move(*value);
                e.global = key == "VAR=";
                e.reassign = flag("re");
                e.conditional = flag("c");
                e.argCount = number("exArgs");
                e.flags = number("flg");
                if (kind == Kind::Divert && flag("var")) {
                    throw Error("unsupported construct \"variable divert\" at " + path);
                }
                if (kind == Kind::ChoicePoint && (e.flags & 0x8)) {
                    throw Error("unsupported construct \"invisible default choice\" at " + path);
                }
                return e;
            }
            const std::string key = o.empty() ? std::string("{}") : std::string(o.begin()->key());
            throw Error("unsupported construct \"" + key + "\" at " + path);
        }
        throw Error("unsupported construct \"null\" at " + path);
    }

    // A path from the element holding it ("." first: relative, each "^" one container up).
    Pointer Resolve(const std::string& path, Container* holder) const {
        std::vector<std::string> parts;
        std::size_t start = 0;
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
            if (!part.empty() && std::isdigit(static_cast<unsigned char>(part[0]))) {
                const std::size_t n = std::stoul(part);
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

    void ResolveAll(Container* c) {
        for (Element& e : c->content) {
            if (e.kind == Kind::Divert || e.kind == Kind::ChoicePoint || e.kind == Kind::FunctionCall) {
                e.target = Resolve(e.text, c);
            } else if (e.kind == Kind::Child) {
                ResolveAll(e.child);
            }
        }
        for (auto& [name, child] : c->ownedNamed) {
            ResolveAll(child.get());
        }
    }

    // ---- running ----

    Frame& Top() { return frames.back(); }

    void Enter(const Pointer& p) {
        Top().at = p;
        if (p.index == 0) {
            ++visits[p.container];
        }
    }

    Value Pop() {
        if (evalStack.empty()) {
            throw Error("the story's expression stack is empty");
        }
        Value v = std::move(evalStack.back());
        evalStack.pop_back();
        return v;
    }

    void Output(const std::string& text) {
        if (!captures.empty()) {
            captures.back() += text;
        } else {
            line += text;
        }
    }

    Value LookUp(const std::string& name) const {
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            if (auto found = it->temps.find(name); found != it->temps.end()) {
                return found->second;
            }
            if (it->function) {
                break; // a function sees only its own temporaries and the globals
            }
        }
        if (auto found = globals.find(name); found != globals.end()) {
            return found->second;
        }
        throw Error("variable \"" + name + "\" is not declared");
    }

    void ReturnFromFunction() {
        const Frame done = std::move(frames.back());
        frames.pop_back();
        inEval = done.callerInEval;
        if (evalStack.size() == done.evalHeight) {
            evalStack.emplace_back();
        }
    }

    void CallFunction(const Pointer& target) {
        Frame f;
        f.at = target;
        f.function = true;
        f.callerInEval = inEval;
        f.evalHeight = evalStack.size();
        frames.push_back(std::move(f));
        ++visits[target.container];
        inEval = false;
    }

    // Leaves a container whose end was reached.
    void StepOut() {
        Frame& f = Top();
        Container* c = f.at.container;
        if (c->parent && c->indexInParent >= 0) {
            f.at = {c->parent, static_cast<std::size_t>(c->indexInParent) + 1};
            return;
        }
        if (f.function) {
            ReturnFromFunction();
            return;
        }
        frames.clear(); // the flow ran out of story
    }

    Value Native(const std::string& op) {
        if (op == "!" || op == "_") {
            const Value a = Pop();
            if (op == "!") {
                return !Truthy(a);
            }
            if (std::holds_alternative<float>(a)) {
                return -std::get<float>(a);
            }
            if (!IsNumber(a)) {
                throw Error("\"_\" needs a number");
            }
            return -AsInt(a);
        }
        const Value b = Pop();
        const Value a = Pop();
        if (op == "&&") {
            return Truthy(a) && Truthy(b);
        }
        if (op == "||") {
            return Truthy(a) || Truthy(b);
        }
        const bool text = std::holds_alternative<std::string>(a) || std::holds_alternative<std::string>(b);
        if (text) {
            const std::string sa = ToText(a);
            const std::string sb = ToText(b);
            if (op == "+") {
                return sa + sb;
            }
            if (op == "==") {
                return sa == sb;
            }
            if (op == "!=") {
                return sa != sb;
            }
            throw Error("\"" + op + "\" does not take text");
        }
        if (!IsNumber(a) || !IsNumber(b)) {
            throw Error("\"" + op + "\" needs two values");
        }
        // The same operators on decimal numbers and on whole numbers.
        auto apply = [&op](auto x, auto y) -> Value {
            if (op == "+") return x + y;
            if (op == "-") return x - y;
            if (op == "*") return x * y;
            if (op == "/") return x / y;
            if (op == "%") {
                if constexpr (std::is_same_v<decltype(x), float>) {
                    return std::fmod(x, y);
                } else {
                    return x % y;
                }
            }
            if (op == "==") return x == y;
            if (op == "!=") return x != y;
            if (op == "<") return x < y;
            if (op == ">") return x > y;
            if (op == "<=") return x <= y;
            if (op == ">=") return x >= y;
            if (op == "MIN") return std::min(x, y);
            return std::max(x, y);
        };
        if (std::holds_alternative<float>(a) || std::holds_alternative<float>(b)) {
            return apply(AsFloat(a), AsFloat(b));
        }
        if ((op == "/" || op == "%") && AsInt(b) == 0) {
            throw Error("division by zero");
        }
        return apply(AsInt(a), AsInt(b));
    }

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
        case Kind::Literal:
            evalStack.push_back(e.literal);
            return;
        case Kind::Child:
            Enter({e.child, 0});
            return;
        case Kind::Divert:
            if (e.conditional && !Truthy(Pop())) {
                return;
            }
            Enter(e.target);
            return;
        case Kind::FunctionCall:
            CallFunction(e.target);
            return;
        case Kind::ExternalCall: {
            std::vector<Value> args(static_cast<std::size_t>(std::max(e.argCount, 0)));
            for (std::size_t i = args.size(); i-- > 0;) {
                args[i] = Pop();
            }
            if (auto bound = externals.find(e.text); bound != externals.end()) {
                evalStack.push_back(bound->second(args));
                return;
            }
            auto fallback = root->named.find(e.text);
            if (fallback == root->named.end()) {
                throw Error("external function \"" + e.text + "\" is not bound and has no fallback");
            }
            for (Value& a : args) {
                evalStack.push_back(std::move(a));
            }
            CallFunction({fallback->second, 0});
            return;
        }
        case Kind::ChoicePoint: {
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
            if ((e.flags & 0x10) && visits[e.target.container] > 0) {
                show = false;
            }
            if (show) {
                Choice choice;
                choice.text = Trim(startText + choiceOnly);
                const Frame& f = Top();
                const std::string& at = f.at.container->path;
                choice.sourcePath = (at.empty() ? "" : at + ".") + std::to_string(f.at.index - 1);
                choice.index = static_cast<int>(choices->size());
                choices->push_back(std::move(choice));
                choiceTargets.push_back(e.target);
            }
            return;
        }
        case Kind::Assign: {
            Value v = Pop();
            if (e.global) {
                if (e.reassign && !globals.count(e.text)) {
                    throw Error("variable \"" + e.text + "\" is not declared");
                }
                globals[e.text] = std::move(v);
            } else {
                Top().temps[e.text] = std::move(v);
            }
            return;
        }
        case Kind::Read:
            evalStack.push_back(LookUp(e.text));
            return;
        case Kind::Tag:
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
            frames.clear();
            return;
        case Cmd::End:
            frames.clear();
            choices->clear();
            choiceTargets.clear();
            return;
        case Cmd::Return:
            if (!Top().function) {
                throw Error("\"~ret\" outside a function");
            }
            ReturnFromFunction();
            return;
        case Cmd::Native:
            evalStack.push_back(Native(e.text));
            return;
        }
    }

    // One element, or the end of a container.
    void Step() {
        Frame& f = Top();
        if (f.at.index >= f.at.container->content.size()) {
            StepOut();
            return;
        }
        const Element& e = f.at.container->content[f.at.index];
        ++f.at.index;
        Execute(e);
    }

    // The next element would start the next line (or call out, which belongs to it).
    bool NextStartsLine() {
        if (frames.empty()) {
            return true;
        }
        const Frame& f = Top();
        if (f.at.index >= f.at.container->content.size()) {
            return false;
        }
        const Element& e = f.at.container->content[f.at.index];
        if (!captures.empty()) {
            return false; // a choice's text being built
        }
        return (e.kind == Kind::Text && !inEval) || e.kind == Kind::Newline || e.kind == Kind::Tag ||
               e.kind == Kind::FunctionCall || e.kind == Kind::ExternalCall ||
               (e.kind == Kind::Command && e.cmd == Cmd::EvalOutput);
    }

    static std::string Trim(const std::string& s) {
        const std::size_t a = s.find_first_not_of(" \t\n\r");
        if (a == std::string::npos) {
            return {};
        }
        const std::size_t b = s.find_last_not_of(" \t\n\r");
        return s.substr(a, b - a + 1);
    }

    // Runs until a line is complete, then on through what prints nothing, so that whether the
    // story can go on is known.
    std::string RunLine() {
        line.clear();
        std::size_t guard = 0;
        while (!frames.empty()) {
            if (++guard > 1000000) {
                throw Error("the story runs without end");
            }
            Step();
            if (!line.empty() && line.back() == '\n') {
                if (Trim(line).empty()) {
                    line.clear(); // a line with nothing on it (tags alone) joins the next
                    continue;
                }
                break;
            }
        }
        while (!frames.empty() && !NextStartsLine()) {
            if (++guard > 1000000) {
                throw Error("the story runs without end");
            }
            Step();
        }
        return Trim(line);
    }
};

NarrativeStory::NarrativeStory(const std::string& compiledJson) : mImpl(std::make_unique<Impl>()) {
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
    if (const auto* lists = top.if_contains("listDefs"); lists && !(lists->is_object() && lists->as_object().empty())) {
        throw Error("unsupported construct \"listDefs\"");
    }
    mImpl->root = mImpl->Build(*rootJson, nullptr, "");
    mImpl->ResolveAll(mImpl->root.get());
    mImpl->tags = &mTags;
    mImpl->choices = &mChoices;
    if (auto decl = mImpl->root->named.find("global decl"); decl != mImpl->root->named.end()) {
        mImpl->frames.push_back({});
        mImpl->Enter({decl->second, 0});
        mImpl->RunLine();
        mImpl->frames.clear();
        mTags.clear();
        mImpl->evalStack.clear();
        mImpl->inEval = false;
    }
    mImpl->frames.push_back({});
    mImpl->Enter({mImpl->root.get(), 0});
}

NarrativeStory::~NarrativeStory() = default;

bool NarrativeStory::canContinue() const {
    return !mImpl->frames.empty();
}

std::string NarrativeStory::Continue() {
    if (!canContinue()) {
        throw Error("the story cannot continue");
    }
    mTags.clear();
    mText = mImpl->RunLine();
    return mText;
}

void NarrativeStory::ChooseChoiceIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= mChoices.size()) {
        throw Error("choice " + std::to_string(index) + " is out of range (" + std::to_string(mChoices.size()) +
                    " offered)");
    }
    const Impl::Pointer target = mImpl->choiceTargets[static_cast<std::size_t>(index)];
    mChoices.clear();
    mImpl->choiceTargets.clear();
    mImpl->frames.clear();
    mImpl->evalStack.clear();
    mImpl->captures.clear();
    mImpl->inEval = false;
    mImpl->frames.push_back({});
    mImpl->Enter(target);
}

NarrativeStory::Variable NarrativeStory::GetVariable(const std::string& name) const {
    auto found = mImpl->globals.find(name);
    if (found == mImpl->globals.end()) {
        return {};
    }
    return {true, found->second};
}

bool NarrativeStory::HasFunction(const std::string& name) const {
    return mImpl->root->named.count(name) > 0;
}

void NarrativeStory::BindExternalFunction(const std::string& name, ExternalFunction function) {
    mImpl->externals[name] = std::move(function);
}

std::string NarrativeStory::ToText(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        return std::to_string(*i);
    }
    if (const float* f = std::get_if<float>(&value)) {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *f);
        return ec == std::errc() ? std::string(buffer, end) : std::string();
    }
    if (const bool* b = std::get_if<bool>(&value)) {
        return *b ? "true" : "false";
    }
    if (const std::string* s = std::get_if<std::string>(&value)) {
        return *s;
    }
    return {};
}
