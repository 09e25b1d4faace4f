/*
 * Makes pieces on demand and takes them back for reuse. GetItem finds or creates the entry's
 * object pool, whose factory calls Make to assemble the object, and resets the piece before
 * handing it out. Release finds the way back by the entry name stored when the piece was made. The
 * entry name therefore ties together the pool, the object's tag and the kind.
 */
#include "board/item_pool.h"

#include "board/item.h"
#include "board/item_kinds.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/render.h"

namespace orv {

thread_local ItemPool* ItemPool::THIS = nullptr;

namespace {
const char* spritePrefixFor(ItemsTypes t) {
    switch (t) {
        case ItemsTypes::NONE: return "item";
        case ItemsTypes::MULTICOLOR: return "item/multicolor";
        case ItemsTypes::MARMALADE: return "item/marmalade";
        case ItemsTypes::PACKAGE: return "item/package";
        case ItemsTypes::VERTICAL_STRIPED: return "item/striped_v";
        case ItemsTypes::HORIZONTAL_STRIPED: return "item/striped_h";
        case ItemsTypes::INGREDIENT: return "item/ingredient";
        case ItemsTypes::SPIRAL: return "item/spiral";
        case ItemsTypes::TimeBomb: return "item/timebomb";
    }
    // Reached only by a value outside the enumeration, which gets the plain piece's prefix.
    return "item";
}

std::optional<ItemsTypes> kindOfEntry(const std::string& entry) {
    // Plain pieces are pooled as "Item" rather than under their enumeration name, so this reverses
    // what EntryName does.
    if (entry == "Item") return ItemsTypes::NONE;
    return itemsTypeFromName(entry);
}
}  // namespace

ItemPool::ItemPool() { THIS = this; }
ItemPool::~ItemPool() {
    // A newer pool may have taken THIS over; only the current one clears it.
    if (THIS == this) THIS = nullptr;
}

ItemPool& ItemPool::Instance() {
    if (THIS && !THIS->destroyed()) return *THIS;
    GameObject& obj = GameObject::create("Pool");
    return obj.addComponent<ItemPool>();
}

std::string ItemPool::EntryName(ItemsTypes type) {
    return type == ItemsTypes::NONE ? std::string("Item") : std::string(itemsTypeName(type));
}

GameObject& ItemPool::Make(const std::string& entry) {
    // The name must be a known one, since the optional is read unchecked; GetItem tests it before
    // it creates a pool that calls this.
    ItemsTypes kind = *kindOfEntry(entry);
    GameObject& obj = GameObject::create(entry, &gameObject());
    // LevelData::SetItemTarget compares this tag with the target prefabs, so it must stay the
    // entry name.
    obj.tag = entry;
    auto& sprite = obj.addComponent<SpriteRenderer>();
    sprite.sortingOrder = 2;
    auto& collider = obj.addComponent<Collider2D>();
    collider.layer = "Item";
    collider.size = {1, 1};
    auto& colour = obj.addComponent<ColorComponent>();
    colour.spritePrefix = spritePrefixFor(kind);
    colour.colourless = kind == ItemsTypes::MULTICOLOR || kind == ItemsTypes::SPIRAL;
    auto& item = obj.addComponent<Item>();
    item.currentType = kind;
    item.poolEntry = entry;
    item.instanceID = nextId_++;
    item.colorableComponent = &colour;
    switch (kind) {
        case ItemsTypes::NONE: obj.addComponent<ItemSimple>(); break;
        case ItemsTypes::MULTICOLOR: obj.addComponent<ItemMulticolor>(); break;
        case ItemsTypes::MARMALADE: obj.addComponent<ItemMarmalade>(); break;
        case ItemsTypes::PACKAGE: obj.addComponent<ItemPackage>(); break;
        case ItemsTypes::VERTICAL_STRIPED:
        case ItemsTypes::HORIZONTAL_STRIPED: obj.addComponent<ItemStriped>(); break;
        case ItemsTypes::INGREDIENT: obj.addComponent<ItemIngredient>(); break;
        case ItemsTypes::SPIRAL: obj.addComponent<ItemSpiral>(); break;
        case ItemsTypes::TimeBomb: obj.addComponent<itemTimeBomb>(); break;
    }
    // Ingredients and spirals take no part in matches or special pairs; the match rules keep the
    // colour bomb out of colour lines by its kind.
    item.Combinable = kind != ItemsTypes::INGREDIENT && kind != ItemsTypes::SPIRAL;
    item.CombinableWithBonus = kind != ItemsTypes::INGREDIENT && kind != ItemsTypes::SPIRAL;
    return obj;
}

Item* ItemPool::GetItem(const std::string& entry) {
    auto it = entries_.find(entry);
    if (it == entries_.end()) {
        // An entry's first use comes here. A removed name stays refused, or the next request would
        // simply build it again.
        if (!kindOfEntry(entry) || removed_.count(entry)) {
            Log::error("there is no " + entry + " in pool ");
            return nullptr;
        }
        // The factory outlives this call, so it holds its own copy of the name.
        it = entries_
                 .emplace(entry, std::make_unique<ObjectPool>([this, entry]() -> GameObject& { return Make(entry); }))
                 .first;
    }
    GameObject& obj = it->second->get();
    Item* item = obj.getComponent<Item>();
    item->InitItem();
    return item;
}

void ItemPool::Release(Item& item) {
    auto it = entries_.find(item.poolEntry);
    item.square.reset();
    item.field.reset();
    // With the entry gone, or pooling ruled out by the piece itself, the object is destroyed
    // instead of being kept.
    if (it == entries_.end() || !item.canBePooled) {
        destroy(&item.gameObject());
        return;
    }
    item.gameObject().setParent(&gameObject(), true);
    it->second->release(item.gameObject());
}

void ItemPool::RemoveEntry(const std::string& entry) {
    entries_.erase(entry);
    removed_.insert(entry);
}

}  // namespace orv
