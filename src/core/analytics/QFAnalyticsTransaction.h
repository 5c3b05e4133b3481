// The server's description of what a change of the player's holdings was for, passed on to the
// analytics reports. So far it keeps the fields the server sends and the sub-type a request sets;
// the rest belongs to the analytics.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/util/JsonFwd.h"

class QFAnalyticsTransaction {
public:
    QFAnalyticsTransaction() = default;
    // From the server's object ("ignore", "type", "desc", "extra", "id", "time"); members of
    // another form read empty.
    explicit QFAnalyticsTransaction(const Engine::Json::Object& dict);

    // The transaction of changes that are not reported.
    static const std::shared_ptr<QFAnalyticsTransaction>& IGNORE();

    bool ignore = false;
    std::string type;
    std::string desc;
    std::string extra;
    std::string id;
    long long time = 0;
    std::optional<std::string> subType;
};
