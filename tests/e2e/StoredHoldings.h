// What the devserver's database holds of a player's currency, read after a client run.
#pragma once
#include <string>

#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace E2e {

inline long long StoredCurrency(Testing::TestDevserver& server, const std::string& player, const char* currencyId) {
    const Engine::Json::Value holdings = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
    const Engine::Json::Value* currency = holdings.as_object().if_contains("currency");
    const Engine::Json::Value* amount =
        currency && currency->is_object() ? currency->as_object().if_contains(currencyId) : nullptr;
    return amount ? amount->to_number<long long>() : 0;
}

} // namespace E2e
