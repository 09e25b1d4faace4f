// The "one of these in the scene" accessor: on first use it finds an enabled component of type T
// among the active objects of the current world and keeps a handle to it. The handle reads empty
// once that component is destroyed, so the next call searches again.
#pragma once

#include "platform/handle.h"
#include "platform/world.h"

namespace orv {

// The component `cache` holds, or else the one found now (then cached); nullptr when there is no
// world or no such component.
template <class T>
[[nodiscard]] T* cachedInstance(Handle<T>& cache) {
    if (!cache)
        if (World* world = World::currentOrNull()) cache = world->findObjectOfType<T>();
    return cache.get();
}

}  // namespace orv
