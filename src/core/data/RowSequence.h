// The rows of a table as a sequence read one row at a time: a typed table's own rows, a list
// made for the caller, or a typed view's rows converted as they are reached, so that a row of the
// wrong type raises only when the enumeration gets to it. A sequence may keep only the rows a
// predicate holds for; the predicate too runs as the enumeration goes.
#pragma once
#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace OrvCore {

template <class T> class RowSequence {
public:
    using Predicate = std::function<bool(const T&)>;
    using Reader = T* (*)(const void* rows, std::size_t index);
    using Counter = std::size_t (*)(const void* rows);

    // No rows.
    RowSequence() : count_(&CountNone) {}

    // A table's own rows, read live.
    static RowSequence Of(const std::vector<T*>& rows) { return RowSequence(&rows, &CountOf<T>, &ReadOwn); }
    // A list of its own, fixed when made.
    static RowSequence Owning(std::vector<T*> rows) {
        auto held = std::make_shared<const std::vector<T*>>(std::move(rows));
        RowSequence out(held.get(), &CountOf<T>, &ReadOwn);
        out.held_ = std::move(held);
        return out;
    }
    // Rows of a base type, each turned into a T by Convert when the enumeration reaches it.
    template <class Base, T* (*Convert)(Base*)> static RowSequence As(const std::vector<Base*>& rows) {
        return RowSequence(&rows, &CountOf<Base>, &ReadAs<Base, Convert>);
    }

    // The rows of this sequence for which the predicate holds.
    RowSequence Where(Predicate keep) const {
        RowSequence out = *this;
        if (keep_) {
            out.keep_ = [first = keep_, second = std::move(keep)](const T& row) {
                return first(row) && second(row);
            };
        } else {
            out.keep_ = std::move(keep);
        }
        return out;
    }

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        iterator() = default;
        T* operator*() const { return current_; }
        iterator& operator++() {
            ++index_;
            Settle();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return index_ == other.index_; }
        bool operator!=(const iterator& other) const { return index_ != other.index_; }

    private:
        friend class RowSequence;
        static constexpr std::size_t kEnd = std::numeric_limits<std::size_t>::max();
        iterator(const RowSequence* sequence, std::size_t index) : sequence_(sequence), index_(index) {
            Settle();
        }
        // Reads the row at the position, passing over the rows the predicate drops.
        void Settle() {
            current_ = nullptr;
            if (index_ == kEnd) {
                return;
            }
            while (index_ < sequence_->count_(sequence_->rows_)) {
                T* row = sequence_->read_(sequence_->rows_, index_);
                if (!sequence_->keep_ || sequence_->keep_(*row)) {
                    current_ = row;
                    return;
                }
                ++index_;
            }
            index_ = kEnd;
        }
        const RowSequence* sequence_ = nullptr;
        std::size_t index_ = kEnd;
        T* current_ = nullptr;
    };

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, iterator::kEnd); }
    bool empty() const { return begin() == end(); }
    // The number of rows; a sequence with a predicate is enumerated to count them.
    std::size_t size() const {
        if (!keep_) {
            return count_(rows_);
        }
        std::size_t n = 0;
        for (auto it = begin(); it != end(); ++it) {
            ++n;
        }
        return n;
    }
    // The first row; the sequence must not be empty.
    T* front() const { return *begin(); }
    // The row at that position of an unfiltered sequence.
    T* operator[](std::size_t index) const { return read_(rows_, index); }
    std::vector<T*> ToList() const {
        std::vector<T*> out;
        for (T* row : *this) {
            out.push_back(row);
        }
        return out;
    }

private:
    RowSequence(const void* rows, Counter count, Reader read) : rows_(rows), count_(count), read_(read) {}

    static std::size_t CountNone(const void*) { return 0; }
    template <class U> static std::size_t CountOf(const void* rows) {
        return static_cast<const std::vector<U*>*>(rows)->size();
    }
    static T* ReadOwn(const void* rows, std::size_t index) {
        return (*static_cast<const std::vector<T*>*>(rows))[index];
    }
    template <class Base, T* (*Convert)(Base*)> static T* ReadAs(const void* rows, std::size_t index) {
        return Convert((*static_cast<const std::vector<Base*>*>(rows))[index]);
    }

    const void* rows_ = nullptr;
    Counter count_ = nullptr;
    Reader read_ = nullptr;
    Predicate keep_;
    std::shared_ptr<const std::vector<T*>> held_;
};

} // namespace OrvCore
