#include "core/analytics/QFAnalyticsTransaction.h"

#include "engine/util/Json.h"

namespace {

std::string TextOf(const Engine::Json::Object& o, const char* key) {
    const auto* v = o.if_contains(key);
    if (!v || v->is_null()) {
        return {};
    }
    return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
}

} // namespace

QFAnalyticsTransaction::QFAnalyticsTransaction(const Engine::Json::Object& dict) {
    if (const auto* v = dict.if_contains("ignore"); v && v->is_bool()) {
        ignore = v->as_bool();
    }
    type = TextOf(dict, "type");
    desc = TextOf(dict, "desc");
    extra = TextOf(dict, "extra");
    id = TextOf(dict, "id");
    if (const auto* v = dict.if_contains("time"); v && v->is_int64()) {
        time = v->as_int64();
    }
}

const std::shared_ptr<QFAnalyticsTransaction>& QFAnalyticsTransaction::IGNORE() {
    static const std::shared_ptr<QFAnalyticsTransaction> ignored = [] {
        auto t = std::make_shared<QFAnalyticsTransaction>();
        t->ignore = true;
        return t;
    }();
    return ignored;
}
