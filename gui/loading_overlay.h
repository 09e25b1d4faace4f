// The loading overlay ("Loading"): a full-screen cover with a label, shown while the map scene
// is loaded again after a level.
#pragma once

namespace orv {

class GameObject;

// A new overlay under `parent` (a scene root when null).
GameObject& buildLoadingOverlay(GameObject* parent);

}  // namespace orv
