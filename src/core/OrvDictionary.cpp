#include "core/OrvDictionary.h"

#include "engine/util/Format.h"

namespace OrvCore {

void OrvDictionary::CreateDictionary() {
    dict.clear();
    for (const auto& e : entries) {
        dict[e.key] = e.value;
    }
}

bool OrvDictionary::ContainsKey(const std::string& key) const {
    return dict.count(key) != 0;
}

OrvDictionary::Value OrvDictionary::GetValue(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? Value() : it->second;
}

std::string OrvDictionary::GetValueAsString(const std::string& key) const {
    return GetValue(key).value_or("");
}

int OrvDictionary::GetValueAsInt(const std::string& key) const {
    Value v = GetValue(key);
    int out = 0;
    if (!v || v->empty() || !Engine::TryParseInt(*v, out)) {
        return 0;
    }
    return out;
}

float OrvDictionary::GetValueAsFloat(const std::string& key) const {
    Value v = GetValue(key);
    float out = 0;
    if (!v || v->empty() || !Engine::TryParseFloat(*v, out)) {
        return 0;
    }
    return out;
}

void OrvDictionary::SetValue(const std::string& key, const Value& text) {
    if (dict.count(key)) {
        bool found = false;
        for (auto& e : entries) {
            if (e.key == key) {
                e.value = text;
                found = true;
                break;
            }
        }
        if (!found) {
            entries.push_back({key, text});
        }
    } else {
        entries.push_back({key, text});
    }
    dict[key] = text;
}

void OrvDictionary::SetValue(const std::string& key, float value) {
    SetValue(key, Value(Engine::ToString(value, "F16")));
}

void OrvDictionary::SetValue(const std::string& key, int value) {
    SetValue(key, Value(std::to_string(value)));
}

void OrvDictionary::SetValue(const std::string& key, const std::any& value) {
    if (!value.has_value()) {
        SetValue(key, Value());
    } else if (const int* i = std::any_cast<int>(&value)) {
        SetValue(key, *i);
    } else if (const float* f = std::any_cast<float>(&value)) {
        SetValue(key, *f);
    } else if (const std::string* s = std::any_cast<std::string>(&value)) {
        SetValue(key, Value(*s));
    } else if (const char* const* c = std::any_cast<const char*>(&value)) {
        SetValue(key, *c ? Value(*c) : Value());
    } else if (const bool* b = std::any_cast<bool>(&value)) {
        SetValue(key, Value(*b ? "True" : "False"));
    } else if (const double* d = std::any_cast<double>(&value)) {
        SetValue(key, Value(Engine::ToString(*d)));
    } else if (const long long* ll = std::any_cast<long long>(&value)) {
        SetValue(key, Value(std::to_string(*ll)));
    } else if (const long* l = std::any_cast<long>(&value)) {
        SetValue(key, Value(std::to_string(*l)));
    } else {
        // A value without a text form stores none.
        SetValue(key, Value());
    }
}

bool OrvDictionary::isValid() const {
    if (entries.size() < 2 || entries[0].key != "ERROR_ID" || entries[1].key != "ERROR_MSG") {
        return false;
    }
    int id = 0;
    // A malformed status is an invalid reply, not an exception thrown into reply handling.
    if (!entries[0].value || !Engine::TryParseInt(*entries[0].value, id)) {
        return false;
    }
    return id == 0;
}

} // namespace OrvCore
