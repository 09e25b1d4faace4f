// The pool of piece objects: one entry per kind, named after it ("Item" for plain pieces,
// "MULTICOLOR", "VERTICAL_STRIPED", …). A piece taken from the pool is reset (Item::InitItem);
// a piece given back is deactivated and kept under the pool's object. One pool per scene,
// made on first use.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "board/items_types.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/pool.h"

namespace orv {

class Item;

class ItemPool : public Component {
public:
    ItemPool();
    ~ItemPool() override;

    static thread_local ItemPool* THIS;
    // The scene's pool, made under a "Pool" object when there is none.
    [[nodiscard]] static ItemPool& Instance();

    // The entry name of a kind: "Item" for NONE, the enumeration name otherwise.
    [[nodiscard]] static std::string EntryName(ItemsTypes type);

    // A piece of that entry, active, or none (with the error "there is no <name> in pool ").
    Item* GetItem(const std::string& entry);
    void Release(Item& item);
    // Removes an entry (a test of the missing-entry path).
    void RemoveEntry(const std::string& entry);

private:
    GameObject& Make(const std::string& entry);
    std::map<std::string, std::unique_ptr<ObjectPool>> entries_;
    std::set<std::string> removed_;
    int nextId_ = 1;
};

}  // namespace orv
