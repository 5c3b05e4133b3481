// The part cache's requests held in place of the server: each is told as a line in sent and its
// answer waits in pending.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "roster/parts/WeaponCacheTabController.h"

namespace RosterTest {

// "equip <racer> <uid> <slot>", "drop <uid>", "upgrade <uid> <parts consumed>" and, with limit,
// "limit"; sent and pending must outlive the senders (reset them in TearDown).
inline void HoldPartCacheRequests(std::vector<std::string>& sent,
                                  WeaponCacheTabController::RequestDone& pending, bool limit) {
    using Tab = WeaponCacheTabController;
    auto* log = &sent;
    auto* held = &pending;
    auto& senders = Tab::RequestSenders();
    senders.equip = [log, held](const std::string& character, const std::string& uid, int slot,
                                Tab::RequestDone done) {
        log->push_back("equip " + character + " " + uid + " " + std::to_string(slot));
        *held = std::move(done);
    };
    senders.drop = [log, held](const std::string& uid, Tab::RequestDone done) {
        log->push_back("drop " + uid);
        *held = std::move(done);
    };
    senders.upgrade = [log, held](const std::string& uid, const std::vector<std::string>& consumed,
                                  Tab::RequestDone done) {
        log->push_back("upgrade " + uid + " " + std::to_string(consumed.size()));
        *held = std::move(done);
    };
    if (limit) {
        senders.increaseLimit = [log, held](Tab::RequestDone done) {
            log->push_back("limit");
            *held = std::move(done);
        };
    }
}

} // namespace RosterTest
