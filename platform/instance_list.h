// Every object of a kind that exists on this thread, for kinds the game asks about every frame or
// every move: the list answers where a search of the whole scene would look at every component.
// A kind derives from InstanceList<Kind>; World::searchFinds says which members such a search would
// find (the list also holds those of inactive or dying objects and of other worlds of the thread).
//
//   class itemTimeBomb : public ItemSpecialBase, public InstanceList<itemTimeBomb> { ... };
//   for (itemTimeBomb* bomb : InstanceList<itemTimeBomb>::All()) ...
#pragma once

#include <cstddef>
#include <vector>

namespace orv {

template <class Kind>
class InstanceList {
public:
    InstanceList() {
        slot_ = members().size();
        members().push_back(this);
    }
    ~InstanceList() {
        // The last one takes this one's place.
        std::vector<InstanceList*>& all = members();
        all[slot_] = all.back();
        all[slot_]->slot_ = slot_;
        all.pop_back();
    }
    InstanceList(const InstanceList&) = delete;
    InstanceList& operator=(const InstanceList&) = delete;

    // The members in no particular order, each as its kind.
    class Members {
    public:
        class iterator {
        public:
            explicit iterator(typename std::vector<InstanceList*>::const_iterator at) : at_(at) {}
            Kind* operator*() const { return static_cast<Kind*>(*at_); }
            iterator& operator++() {
                ++at_;
                return *this;
            }
            bool operator==(const iterator&) const = default;

        private:
            typename std::vector<InstanceList*>::const_iterator at_;
        };
        [[nodiscard]] iterator begin() const { return iterator(members().begin()); }
        [[nodiscard]] iterator end() const { return iterator(members().end()); }
        [[nodiscard]] std::size_t size() const { return members().size(); }
    };
    [[nodiscard]] static Members All() { return {}; }

private:
    // A function's own (a thread_local static member of a class template trips GCC 12 when two
    // kinds meet in one file).
    static std::vector<InstanceList*>& members() {
        thread_local std::vector<InstanceList*> all;
        return all;
    }
    std::size_t slot_ = 0;
};

}  // namespace orv
