#include "characters/model/SortEntry.h"

SortEntry::SortEntry(const Engine::Json::Object& saved) : saved_(saved) {
    if (const auto* v = saved.if_contains("Sort"); v && v->is_int64()) {
        Sort = int(v->as_int64());
    }
    if (const auto* v = saved.if_contains("Rv"); v && v->is_bool()) {
        Rv = v->as_bool();
    }
}

Engine::Json::Object SortEntry::SaveToDict() const {
    Engine::Json::Object out = saved_;
    out["Sort"] = Sort;
    out["Rv"] = Rv;
    return out;
}
