// The story runtime's values and the operators and functions of its expressions: numbers, text,
// lists (with the story's list declarations) and divert targets. Used by NarrativeStory alone.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Random.h"
#include "tutorial/narrative/NarrativeStory.h"

namespace NarrativeStoryValues {

using Value = NarrativeStory::Value;
using ListValue = NarrativeStory::ListValue;
using ListItem = NarrativeStory::ListItem;

// The story's lists: list name -> item name -> value.
using ListDefs = std::map<std::string, std::map<std::string, int, std::less<>>, std::less<>>;

bool Truthy(const Value& v);

// Puts a list's items in value order (then by list name) and adds their lists to its origins.
void Normalise(ListValue& list);

// How many values an operator or function takes from the expression stack; 0 for a name that is
// none of them.
int Arity(std::string_view op);

// Applies an operator or function to its values (first operand first). Throws
// NarrativeStory::Error on values it does not take.
Value Apply(std::string_view op, const std::vector<Value>& args, const ListDefs& lists, Engine::RandomStream& random);

// The list holding the item of `list` with that value (empty, drawn from `list`, when there is
// none); an undeclared list is an error.
ListValue ItemOfValue(const std::string& list, int value, const ListDefs& lists);

} // namespace NarrativeStoryValues
