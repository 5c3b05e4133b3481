// The two sides of a match: the user (index 0) and the opponent (index 1). Each is one shared
// object, compared by identity.
#pragma once

namespace OrvCore {

class PlayerType {
public:
    static const PlayerType& User() {
        static const PlayerType user(0);
        return user;
    }
    static const PlayerType& Opponent() {
        static const PlayerType opponent(1);
        return opponent;
    }
    static const PlayerType& FromIndex(int index) { return index == 0 ? User() : Opponent(); }

    int Index() const { return index_; }
    // The other side.
    const PlayerType& operator!() const { return index_ == 0 ? Opponent() : User(); }
    bool operator==(const PlayerType& other) const { return this == &other; }

    PlayerType(const PlayerType&) = delete;
    PlayerType& operator=(const PlayerType&) = delete;

private:
    explicit PlayerType(int index) : index_(index) {}
    int index_;
};

} // namespace OrvCore
