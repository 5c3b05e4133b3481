/*
 * Works out one operator or function of a story expression from operands that are already
 * evaluated. Apply picks Unary, Binary or Range by the number of arguments, and Binary then looks
 * at the operand types in a fixed order: text, divert targets, two lists, a list beside a number,
 * plain numbers. The helpers that combine lists finish with Normalise, and the code that takes the
 * first or last item as the lowest or highest depends on that order. Nothing is remembered between
 * calls; the list declarations and the random stream come in as arguments.
 */
#include "tutorial/narrative/NarrativeStoryValues.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <type_traits>
#include <utility>

namespace NarrativeStoryValues {

namespace {

using Error = NarrativeStory::Error;
using DivertTarget = NarrativeStory::DivertTarget;

bool IsNumber(const Value& v) {
    return std::holds_alternative<int>(v) || std::holds_alternative<float>(v) || std::holds_alternative<bool>(v);
}

// Needs a value that passes IsNumber, since the last std::get throws std::bad_variant_access on
// other types. Large whole numbers can lose precision here: 16777217 becomes 16777216.
float AsFloat(const Value& v) {
    if (const float* f = std::get_if<float>(&v)) {
        return *f;
    }
    if (const int* i = std::get_if<int>(&v)) {
        return static_cast<float>(*i);
    }
    return std::get<bool>(v) ? 1.0f : 0.0f;
}

// Takes a whole number or a bool. A decimal is not converted, so test for float before calling.
int AsInt(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) {
        return *i;
    }
    return std::get<bool>(v) ? 1 : 0;
}

// List and name together identify an item; the value is not compared.
bool Same(const ListItem& a, const ListItem& b) {
    return a.list == b.list && a.name == b.name;
}

bool Holds(const ListValue& list, const ListItem& item) {
    return std::any_of(list.items.begin(), list.items.end(), [&](const ListItem& i) { return Same(i, item); });
}

// The result refers into v, so it must not outlive v.
const ListValue& NeedList(const Value& v, std::string_view op) {
    const ListValue* list = std::get_if<ListValue>(&v);
    if (!list) {
        throw Error("\"" + std::string(op) + "\" needs a list");
    }
    return *list;
}

// The value of a list used as a number: its highest item's (0 when empty).
int ListNumber(const ListValue& list) {
    return list.items.empty() ? 0 : list.items.back().value;
}

ListValue WithOrigins(const ListValue& from) {
    ListValue out;
    out.origins = from.origins;
    return out;
}

// An item present in both lists is kept once, while origins are simply joined, because Normalise
// removes repeated origins.
ListValue Union(const ListValue& a, const ListValue& b) {
    ListValue out = a;
    for (const ListItem& item : b.items) {
        if (!Holds(out, item)) {
            out.items.push_back(item);
        }
    }
    out.origins.insert(out.origins.end(), b.origins.begin(), b.origins.end());
    Normalise(out);
    return out;
}

// Keeps the origins of the left list even when no item is left, so LIST_ALL on the empty result
// still finds its lists. Intersection does the same.
ListValue Difference(const ListValue& a, const ListValue& b) {
    ListValue out = WithOrigins(a);
    for (const ListItem& item : a.items) {
        if (!Holds(b, item)) {
            out.items.push_back(item);
        }
    }
    Normalise(out);
    return out;
}

ListValue Intersection(const ListValue& a, const ListValue& b) {
    ListValue out = WithOrigins(a);
    for (const ListItem& item : a.items) {
        if (Holds(b, item)) {
            out.items.push_back(item);
        }
    }
    Normalise(out);
    return out;
}

// Each item moved by `by` along its own list; items that leave the list are dropped.
ListValue Shifted(const ListValue& a, int by, const ListDefs& lists) {
    ListValue out = WithOrigins(a);
    for (const ListItem& item : a.items) {
        // Gives zero or one item. With a=1, b=2, c=4 in one list, b moved by 1 looks for the value
        // 3, finds nothing and is dropped.
        const ListValue moved = ItemOfValue(item.list, item.value + by, lists);
        out.items.insert(out.items.end(), moved.items.begin(), moved.items.end());
    }
    Normalise(out);
    return out;
}

ListValue Every(const ListValue& a, const ListDefs& lists) {
    ListValue out = WithOrigins(a);
    for (const std::string& origin : a.origins) {
        auto def = lists.find(origin);
        // An origin without a declaration is skipped here, whereas ItemOfValue throws for one.
        if (def == lists.end()) {
            continue;
        }
        for (const auto& [name, value] : def->second) {
            out.items.push_back({origin, name, value});
        }
    }
    Normalise(out);
    return out;
}

Value CompareLists(std::string_view op, const ListValue& a, const ListValue& b) {
    const std::size_t na = a.items.size();
    const std::size_t nb = b.items.size();
    if (op == "==" || op == "!=") {
        // Equal sizes plus every item of a found in b is enough for equality as long as neither
        // list holds an item twice.
        bool same = na == nb && std::all_of(a.items.begin(), a.items.end(), [&](const ListItem& i) { return Holds(b, i); });
        return op == "==" ? same : !same;
    }
    if (op == "?" || op == "!?") {
        // An empty right side counts as not contained, so "?" gives false and "!?" gives true for
        // it.
        const bool has = nb > 0 && std::all_of(b.items.begin(), b.items.end(), [&](const ListItem& i) { return Holds(a, i); });
        return op == "?" ? has : !has;
    }
    if (na == 0 || nb == 0) {
        return false;
    }
    // The first and last items are the lowest and highest only because the lists are kept in value
    // order.
    const int aMin = a.items.front().value;
    const int aMax = a.items.back().value;
    const int bMin = b.items.front().value;
    const int bMax = b.items.back().value;
    // Strict comparison needs the ranges to be fully apart: items valued {1,2} are below {3,4} but
    // not below {2,3}. The "<=" form compares the two ends separately, so {1,2} <= {2,3} holds.
    if (op == "<") return aMax < bMin;
    if (op == ">") return aMin > bMax;
    if (op == "<=") return aMax <= bMax && aMin <= bMin;
    return aMin >= bMin && aMax >= bMax; // ">="
}

// Both operands must pass IsNumber. One decimal operand makes the arithmetic decimal, so 7 / 2
// gives 3 but 7 / 2.0 gives 3.5. Bools count as 1 and 0, so true + true is the whole number 2.
// Comparisons give a bool in either case.
Value Numbers(std::string_view op, const Value& a, const Value& b) {
    // The same operators on decimal numbers and on whole numbers.
    auto apply = [&op](auto x, auto y) -> Value {
        if (op == "+") return x + y;
        if (op == "-") return x - y;
        if (op == "*") return x * y;
        if (op == "/") return x / y;
        if (op == "%") {
            // The choice has to be made at compile time, because % does not compile for float
            // operands.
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
    if (op == "POW") {
        // Whole operands with an exponent of zero or more stay whole. A negative exponent goes to
        // std::pow instead, so 2 POW -1 gives 0.5.
        if (!std::holds_alternative<float>(a) && !std::holds_alternative<float>(b) && AsInt(b) >= 0) {
            long long out = 1;
            // Stops as soon as the product reaches 2^31, which keeps the 64-bit product from
            // overflowing; the range check below then throws. 2 POW 31 is refused, while -2 POW 31
            // gives -2147483648, which still fits an int.
            for (int i = 0; i < AsInt(b) && out < (1LL << 31); ++i) {
                out *= AsInt(a);
            }
            if (out >= (1LL << 31) || out < -(1LL << 31)) {
                throw Error("\"POW\" gives a number too large");
            }
            return static_cast<int>(out);
        }
        return std::pow(AsFloat(a), AsFloat(b));
    }
    if (std::holds_alternative<float>(a) || std::holds_alternative<float>(b)) {
        return apply(AsFloat(a), AsFloat(b));
    }
    // Only whole numbers need this check: integer division by zero is undefined, while decimal
    // operands have already returned above.
    if ((op == "/" || op == "%") && AsInt(b) == 0) {
        throw Error("division by zero");
    }
    return apply(AsInt(a), AsInt(b));
}

// The order of the type tests is part of the result, since an earlier test claims mixed operands
// before a later one sees them. Both operands are already evaluated, so "&&" and "||" skip no work
// in the story.
Value Binary(std::string_view op, const Value& a, const Value& b, const ListDefs& lists) {
    if (op == "&&") {
        return Truthy(a) && Truthy(b);
    }
    if (op == "||") {
        return Truthy(a) || Truthy(b);
    }
    const std::string name(op);
    // Text on either side turns the other operand into text, so "3" == 3 is true and "a" + 1 gives
    // "a1".
    if (std::holds_alternative<std::string>(a) || std::holds_alternative<std::string>(b)) {
        const std::string sa = NarrativeStory::ToText(a);
        const std::string sb = NarrativeStory::ToText(b);
        if (op == "+") return sa + sb;
        if (op == "==") return sa == sb;
        if (op == "!=") return sa != sb;
        if (op == "?") return sa.find(sb) != std::string::npos;
        if (op == "!?") return sa.find(sb) == std::string::npos;
        throw Error("\"" + name + "\" does not take text");
    }
    const DivertTarget* da = std::get_if<DivertTarget>(&a);
    const DivertTarget* db = std::get_if<DivertTarget>(&b);
    if (da || db) {
        if (da && db && (op == "==" || op == "!=")) {
            // Compares the sameness of the paths with the wanted answer, which covers "==" and
            // "!=" in one expression.
            return (da->path == db->path) == (op == "==");
        }
        throw Error("\"" + name + "\" does not take a divert target");
    }
    const ListValue* la = std::get_if<ListValue>(&a);
    const ListValue* lb = std::get_if<ListValue>(&b);
    if (la && lb) {
        if (op == "+") return Union(*la, *lb);
        if (op == "-") return Difference(*la, *lb);
        if (op == "L^") return Intersection(*la, *lb);
        if (op == "==" || op == "!=" || op == "?" || op == "!?" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            return CompareLists(op, *la, *lb);
        }
        throw Error("\"" + name + "\" does not take two lists");
    }
    // Only a list on the left is shifted. An item of value 2 plus 1 becomes the item of value 3 in
    // its list, while 1 plus that item falls through to the number rule and gives 3.
    if (la && IsNumber(b) && (op == "+" || op == "-")) {
        return Shifted(*la, op == "+" ? AsInt(b) : -AsInt(b), lists);
    }
    if (op == "?" || op == "!?" || op == "L^") {
        throw Error("\"" + name + "\" needs two lists or two texts");
    }
    // A list beside a number counts as its value.
    const Value na = la ? Value(ListNumber(*la)) : a;
    const Value nb = lb ? Value(ListNumber(*lb)) : b;
    // A value of none ends up here, as it is neither text, divert target, list nor number.
    if (!IsNumber(na) || !IsNumber(nb)) {
        throw Error("\"" + name + "\" needs two values");
    }
    return Numbers(op, na, nb);
}

Value Unary(std::string_view op, const Value& a, const ListDefs& lists, Engine::RandomStream& random) {
    const std::string name(op);
    if (op == "!") {
        return !Truthy(a);
    }
    if (op.starts_with("LIST_")) {
        const ListValue& list = NeedList(a, op);
        if (op == "LIST_COUNT") return static_cast<int>(list.items.size());
        if (op == "LIST_VALUE") return ListNumber(list);
        if (op == "LIST_ALL") return Every(list, lists);
        // The complement is taken over all origins, so an empty list that still knows its origins
        // inverts to the full lists.
        if (op == "LIST_INVERT") return Difference(Every(list, lists), list);
        ListValue out = WithOrigins(list);
        if (!list.items.empty()) {
            if (op == "LIST_MIN") {
                out.items.push_back(list.items.front());
            } else if (op == "LIST_MAX") {
                out.items.push_back(list.items.back());
            } else { // LIST_RANDOM
                out.items.push_back(list.items[static_cast<std::size_t>(random.Next(0, static_cast<int>(list.items.size())))]);
            }
        }
        return out;
    }
    if (!IsNumber(a)) {
        throw Error("\"" + name + "\" needs a number");
    }
    const bool decimal = std::holds_alternative<float>(a);
    // Wrapping each branch in Value keeps its type. A bare float and int in one conditional would
    // both become float, and a whole number would turn decimal.
    if (op == "_") return decimal ? Value(-AsFloat(a)) : Value(-AsInt(a));
    // The cast cuts toward zero, so -2.7 gives -2. FLOOR gives -3.0 for the same input and keeps
    // it a decimal.
    if (op == "INT") return decimal ? static_cast<int>(AsFloat(a)) : AsInt(a);
    if (op == "FLOAT") return AsFloat(a);
    if (op == "FLOOR") return decimal ? Value(std::floor(AsFloat(a))) : Value(AsInt(a));
    return decimal ? Value(std::ceil(AsFloat(a))) : Value(AsInt(a)); // CEILING
}

// Expects exactly three arguments: the list, the lower bound and the upper bound, both bounds
// included. A list as lower bound counts as its lowest item, and as upper bound as its highest.
Value Range(const std::vector<Value>& args) {
    const ListValue& list = NeedList(args[0], "LIST_RANGE");
    auto bound = [](const Value& v, bool lower) {
        if (const ListValue* l = std::get_if<ListValue>(&v)) {
            if (l->items.empty()) {
                return lower ? 0 : -1;
            }
            return lower ? l->items.front().value : l->items.back().value;
        }
        if (!IsNumber(v)) {
            throw Error("\"LIST_RANGE\" needs numbers or lists for its bounds");
        }
        return std::holds_alternative<float>(v) ? static_cast<int>(AsFloat(v)) : AsInt(v);
    };
    const int low = bound(args[1], true);
    const int high = bound(args[2], false);
    ListValue out = WithOrigins(list);
    for (const ListItem& item : list.items) {
        if (item.value >= low && item.value <= high) {
            out.items.push_back(item);
        }
    }
    // No sorting is needed, since filtering keeps the order of the source list.
    return out;
}

} // namespace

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
    if (const ListValue* l = std::get_if<ListValue>(&v)) {
        return !l->items.empty();
    }
    // A divert target counts as true, and none, the only type left, as false.
    return std::holds_alternative<NarrativeStory::DivertTarget>(v);
}

void Normalise(ListValue& list) {
    std::sort(list.items.begin(), list.items.end(), [](const ListItem& a, const ListItem& b) {
        return a.value != b.value ? a.value < b.value : a.list != b.list ? a.list < b.list : a.name < b.name;
    });
    // The set removes repeated origins and sorts them by name. Origins without items are kept, and
    // repeated items are not removed.
    std::set<std::string> origins(list.origins.begin(), list.origins.end());
    for (const ListItem& item : list.items) {
        origins.insert(item.list);
    }
    list.origins.assign(origins.begin(), origins.end());
}

int Arity(std::string_view op) {
    static const std::map<std::string_view, int> arities = {
        {"+", 2},          {"-", 2},         {"*", 2},           {"/", 2},         {"%", 2},         {"==", 2},
        {"!=", 2},         {"<", 2},         {">", 2},           {"<=", 2},        {">=", 2},        {"&&", 2},
        {"||", 2},         {"MIN", 2},       {"MAX", 2},         {"POW", 2},       {"?", 2},         {"!?", 2},
        {"L^", 2},         {"!", 1},         {"_", 1},           {"FLOOR", 1},     {"CEILING", 1},   {"INT", 1},
        {"FLOAT", 1},      {"LIST_COUNT", 1}, {"LIST_MIN", 1},   {"LIST_MAX", 1},  {"LIST_ALL", 1},  {"LIST_INVERT", 1},
        {"LIST_VALUE", 1}, {"LIST_RANDOM", 1}, {"LIST_RANGE", 3}};
    auto found = arities.find(op);
    return found == arities.end() ? 0 : found->second;
}

// An argument count other than one or two goes to Range, which reads three elements unchecked, so
// args must match Arity.
Value Apply(std::string_view op, const std::vector<Value>& args, const ListDefs& lists, Engine::RandomStream& random) {
    if (args.size() == 1) {
        return Unary(op, args[0], lists, random);
    }
    if (args.size() == 2) {
        return Binary(op, args[0], args[1], lists);
    }
    return Range(args);
}

ListValue ItemOfValue(const std::string& list, int value, const ListDefs& lists) {
    auto def = lists.find(list);
    if (def == lists.end()) {
        throw Error("list \"" + list + "\" is not declared");
    }
    ListValue out;
    out.origins.push_back(list);
    for (const auto& [name, v] : def->second) {
        // If several items share the value, the first by name wins, because the map is ordered by
        // name.
        if (v == value) {
            out.items.push_back({list, name, v});
            break;
        }
    }
    return out;
}

} // namespace NarrativeStoryValues
