/*
 * Turns JSON records, lists and values into indented text for the log. PrintDict and PrintList
 * pass each element to PrintGenericValue, which calls back into them for nested containers and
 * leaves scalars to the JSON library's own text form. The indent travels down as the lead
 * argument, so no state is kept between calls.
 */
#include "core/RJUtils.h"

namespace OrvCore {

using Engine::Json::Array;
using Engine::Json::Object;
using Engine::Json::Value;

// ---- diagnostics -----------------------------------------------------------------------------------------

std::string RJDiagnosticUtils::DebugDictToString(RecordRef d) {
    return "[Dictionary Debug View]\n" + PrintDict(d, "");
}

std::string RJDiagnosticUtils::DebugListToString(const Array* l) {
    return "[List Debug View]\n" + PrintList(l, "");
}

void RJDiagnosticUtils::DebugDict(RecordRef d) {
    Engine::Debug::Log(DebugDictToString(d));
}

std::string RJDiagnosticUtils::PrintDict(RecordRef d, std::string_view lead) {
    if (!d) {
        return "null";
    }
    std::string inner = std::string(lead) + " ";
    std::string out = "{\n";
    for (const auto& entry : *d.get()) {
        out += lead;
        out += entry.key();
        out += ':';
        // A null member leaves just its key, as in "a:,", while PrintList writes the word null for
        // a null element.
        if (!entry.value().is_null()) {
            out += PrintGenericValue(&entry.value(), inner);
        }
        out += ",\n";
    }
    out += lead;
    out += '}';
    return out;
}

std::string RJDiagnosticUtils::PrintList(const Array* l, std::string_view lead) {
    if (!l) {
        return "null";
    }
    std::string inner = std::string(lead) + " ";
    std::string out = "[\n";
    for (std::size_t i = 0; i < l->size(); ++i) {
        out += lead;
        out += std::to_string(i);
        out += ':';
        out += PrintGenericValue(&(*l)[i], inner);
        out += ",\n";
    }
    out += lead;
    out += ']';
    return out;
}

std::string RJDiagnosticUtils::PrintGenericValue(const Value* v, std::string_view lead) {
    if (!v || v->is_null()) {
        return "null\n";
    }
    if (v->is_object()) {
        // Adds a second space to the one the caller added in inner, so each nesting level is
        // indented by two.
        return PrintDict(&v->get_object(), std::string(lead) + " ");
    }
    if (v->is_array()) {
        return PrintList(&v->get_array(), std::string(lead) + " ");
    }
    return Engine::Json::ToText(*v);
}

} // namespace OrvCore
