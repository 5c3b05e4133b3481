// A lazy sequence that may be kept and walked again: every walk starts its coroutine anew, so it
// reads its sources (a clock, a table, a list) as they are at that walk, not as they were when
// the sequence was made. Whatever the coroutine refers to must outlive the walks.
#pragma once
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

#include "engine/util/Generator.h"

namespace Engine {

template <class T> class LazySequence {
public:
    using Make = std::function<Generator<T>()>;

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(std::shared_ptr<Generator<T>> walk) : walk_(std::move(walk)), at_(walk_->begin()) {}
        const T& operator*() const { return *at_; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        void operator++(int) { ++at_; }
        bool operator==(std::default_sentinel_t end) const { return !walk_ || at_ == end; }

    private:
        // The walk's own coroutine, kept alive for as long as the walk goes on.
        std::shared_ptr<Generator<T>> walk_;
        typename Generator<T>::iterator at_;
    };

    LazySequence() = default;
    explicit LazySequence(Make make) : make_(std::move(make)) {}

    iterator begin() const { return make_ ? iterator(std::make_shared<Generator<T>>(make_())) : iterator(); }
    std::default_sentinel_t end() const { return {}; }

private:
    Make make_;
};

} // namespace Engine
