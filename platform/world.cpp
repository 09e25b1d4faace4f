/*
 * Runs a game world: it owns the scene, the persistent objects and the services, and `step` drives
 * them through one frame. Components join the pass lists when enabled and leave them when
 * disabled; a removal leaves a null slot until the frame's end, so a pass can walk its list by
 * index meanwhile. Destruction and scene changes asked for during a frame are held until its
 * passes and drawing are over. The current world is kept per thread, and `step` puts back the one
 * it found.
 */
#include "platform/world.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/tween.h"

namespace orv {
namespace {
thread_local World* currentWorld = nullptr;
}

// ---- Scene ----

Scene::Scene(std::string name) : name_(std::move(name)) {
    root_.reset(new GameObject("<scene " + name_ + ">", this));
    // Marks the hidden parent of the scene's top objects, which `World::destroy` refuses to queue.
    root_->isSceneRoot_ = true;
}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootObjects() const {
    // A copy, so a caller can destroy the objects while walking the result; `children()` itself
    // would change under it.
    std::vector<GameObject*> out;
    for (const auto& c : root_->children()) out.push_back(c.get());
    return out;
}

// ---- World ----

World::World(WorldConfig config)
    : config_(std::move(config)),
      previous_(currentWorld),
      input_(std::make_unique<Input>()),
      scheduler_(std::make_unique<Scheduler>()),
      tweens_(std::make_unique<Tweens>(config_.tweenCapacity)),
      physics_(std::make_unique<Physics2D>()),
      random_(std::make_unique<Random>(config_.seed)),
      presentationRandom_(std::make_unique<Random>(Random::presentationSeed(config_.seed))) {
    // Set before the members below are made, so whatever they run can already find this world.
    currentWorld = this;
    prefs_ = config_.preferencesFile.empty() ? std::make_unique<Preferences>()
                                             : std::make_unique<Preferences>(config_.preferencesFile);
    resources_ = std::make_unique<Resources>(config_.assetsDir.empty() ? Resources::defaultRoot()
                                                                       : std::filesystem::path(config_.assetsDir));
    if (config_.assetsDir.empty()) resources_->setOverlay(Resources::defaultOverlay());
    scene_ = std::make_unique<Scene>("");
    // Belongs to no scene, so its children outlive scene changes.
    persistent_.reset(new GameObject("<persistent>", nullptr));
    persistent_->isSceneRoot_ = true;
}

World::~World() {
    tearingDown_ = true;
    World* saved = currentWorld;
    currentWorld = this;
    // Nothing runs again: routines end first, so a dying object's calls never search for them.
    scheduler_->stopAll();
    pendingStart_.clear();
    // Objects get their disable and destroy calls, so that singletons let go of themselves.
    // Last first, so each object is found at the end of its parent's list of children.
    std::vector<GameObject*> roots = scene_->rootObjects();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) destroyNow(*it);
    std::vector<GameObject*> persistent;
    for (const auto& c : persistent_->children()) persistent.push_back(c.get());
    for (auto it = persistent.rbegin(); it != persistent.rend(); ++it) destroyNow(*it);
    // Ends routines that the disable and destroy calls above may have started, before the
    // remaining objects go.
    scheduler_->stopAll();
    scene_.reset();
    persistent_.reset();
    // If this world was current, the one it replaced at construction comes back; otherwise the
    // current world stays as it was.
    currentWorld = saved == this ? previous_ : saved;
}

void MainThreadQueue::post(std::function<void()> task) {
    // Worker threads post here while the main thread drains, so `tasks_` is touched only under the
    // lock.
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(mutex_);
        // Taken out in one swap and run without the lock, so a task may post again without
        // deadlock; the new task waits for the next drain.
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) {
        // One task that throws a standard exception is logged, and the rest still run.
        try {
            task();
        } catch (const std::exception& e) {
            Log::errorf("a task handed to the main thread failed: {}", e.what());
        }
    }
}

World& World::current() {
    assert(currentWorld && "no World on this thread");
    return *currentWorld;
}

World* World::currentOrNull() { return currentWorld; }

void World::setScreenSize(int w, int h) {
    if (w == config_.screenWidth && h == config_.screenHeight) return;
    // Counts real changes only, since a call with the same size has already returned.
    ++screenChanges_;
    config_.screenWidth = w;
    config_.screenHeight = h;
}

Camera* World::mainCamera() const {
    // The lowest depth wins, and on a tie the camera registered first: depths 0, -1, -1 pick the
    // second.
    Camera* best = nullptr;
    for (Camera* cam : cameras_)
        if (cam->isActiveAndEnabled() && (!best || cam->depth < best->depth)) best = cam;
    return best;
}

// Registering a name again replaces its builder.
void World::registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool World::hasScene(const std::string& name) const { return builders_.contains(name); }

void World::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        Log::errorf("Scene not found: \"{}\"", name);
        return;
    }
    // Only noted here; `switchScenes` acts on it at the end of the frame. Of several requests
    // before then, the last one wins.
    pendingScene_ = name;
}

std::shared_ptr<AsyncOperation> World::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!hasScene(name)) {
        Log::errorf("Scene not found: \"{}\"", name);
        // Marked done although nothing loads, so a caller waiting on it does not wait for ever.
        op->isDone = true;
        return op;
    }
    // The frame number keeps the load from finishing in the frame that asked: asked in frame 10,
    // it is ready in frame 11 at the earliest.
    asyncLoads_.push_back({name, op, time_.frameCount});
    return op;
}

void World::dontDestroyOnLoad(GameObject& obj) {
    // The topmost ancestor is what moves, so the object's whole tree is kept along with it.
    GameObject* top = &obj;
    while (top->parent()) top = top->parent();
    top->setParent(persistent_.get());
    top->scene_ = nullptr;
}

void World::collectAllActive(std::vector<GameObject*>& out) const {
    // Scene objects go in before persistent ones, so `findActive` prefers the scene's object when
    // both hold the same name.
    for (const auto& c : scene_->root().children()) c->collect(out, false);
    for (const auto& c : persistent_->children()) c->collect(out, false);
}

bool World::searchFinds(const Component& component) const {
    // A component counts as found only while it, its object and each ancestor are undestroyed, the
    // object is active, and it hangs under the scene or the persistent root.
    if (component.destroyed()) return false;
    const GameObject& o = component.gameObject();
    if (!o.activeInHierarchy()) return false;
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroyed()) return false;
    return o.isChildOf(scene_->root()) || o.isChildOf(*persistent_);
}

GameObject* World::findActive(std::string_view name) const {
    std::vector<GameObject*> all;
    collectAllActive(all);
    for (GameObject* o : all)
        if (o->name == name) return o;
    return nullptr;
}

void World::destroy(GameObject* obj, float delay) {
    if (!obj || obj->isSceneRoot_) return;
    // Due in scaled time, so a delay stands still while the time scale is 0. The handle lets the
    // queue notice if the object has died in the meantime.
    destroyQueue_.push_back({Handle<GameObject>(obj), {}, time_.time + delay});
}

void World::destroy(Component* component) {
    if (!component) return;
    destroyQueue_.push_back({{}, Handle<Component>(component), time_.time});
}

// ---- component bookkeeping ----

void World::listAdd(int list, Component* c) {
    auto& items = lists_[list];
    // The component remembers its index in each list, so leaving needs no search.
    c->slots_[list] = static_cast<int>(items.size());
    items.push_back(c);
}

void World::listRemove(int list, Component* c) {
    int& slot = c->slots_[list];
    // A negative slot means it is not on this list, as for a pass it never entered.
    if (slot < 0) return;
    // Blanked, not erased: a pass may be walking this list, and shifting the later entries would
    // make it skip one.
    lists_[list][static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    listHoles_[list] = true;
}

void World::enterPasses(Component* c) {
    // Components marked as idle for a pass stay off its list, so the pass spends no time on them.
    if (!(c->idlePasses_ & Component::kNoFixedUpdate)) listAdd(kFixedPass, c);
    if (!(c->idlePasses_ & Component::kNoUpdate)) listAdd(kUpdatePass, c);
    if (!(c->idlePasses_ & Component::kNoLateUpdate)) listAdd(kLatePass, c);
}

void World::leavePasses(Component* c) {
    listRemove(kFixedPass, c);
    listRemove(kUpdatePass, c);
    listRemove(kLatePass, c);
}

void World::closeListHoles() {
    for (int list = 0; list < kPassCount; ++list) {
        if (!listHoles_[list]) continue;
        listHoles_[list] = false;
        auto& items = lists_[list];
        // Runs at the end of `step`, when no pass is walking. The slots are renumbered to match:
        // A, null, C becomes A, C, and C's slot goes from 2 to 1.
        std::erase(items, nullptr);
        for (std::size_t i = 0; i < items.size(); ++i) items[i]->slots_[list] = static_cast<int>(i);
    }
}

void World::registerComponent(Component* c) {
    // Noted even on an inactive object; `mainCamera` checks for activity when asked.
    if (auto* cam = dynamic_cast<Camera*>(c)) cameras_.push_back(cam);
    GameObject& obj = c->gameObject();
    // On an inactive object the remaining calls wait for `objectActivated`.
    if (!obj.activeInHierarchy()) return;
    // Set before the call, so enabling or activating from inside `awake` does not run it a second
    // time.
    c->awoken_ = true;
    c->awake();
    // Checked afresh because `awake` may have disabled the component, deactivated its object, or
    // already caused the enable call.
    if (c->enabled_ && !c->destroying_ && obj.activeInHierarchy() && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        enterPasses(c);
        c->onEnable();
    }
    pendingStart_.push_back(c);
}

void World::unregisterComponent(Component* c) {
    leavePasses(c);
    if (!cameras_.empty()) std::erase(cameras_, c);
    // Only a component activated since the last frame's starts can be waiting for its start.
    if (!c->started_ && !pendingStart_.empty())
        std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
}

void World::componentEnabledChanged(Component* c) {
    // On an inactive object just the flag changes, and `objectActivated` acts on it later.
    if (!c->gameObject().activeInHierarchy() || c->destroying_) return;
    if (c->enabled_) {
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        if (!c->enabledCalled_) {
            c->enabledCalled_ = true;
            enterPasses(c);
            c->onEnable();
        }
        // The same component can be queued more than once; `callStarts` skips it once it has
        // started.
        if (!c->started_) pendingStart_.push_back(c);
    } else if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        leavePasses(c);
        c->onDisable();
    }
}

void World::objectActivated(GameObject& obj) {
    // Walks by index and rereads the size, since `awake` and `onEnable` may add components and
    // move the vector's storage.
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (c->destroying_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        if (c->enabled_ && !c->enabledCalled_ && obj.activeInHierarchy()) {
            c->enabledCalled_ = true;
            enterPasses(c);
            c->onEnable();
        }
        if (!c->started_) pendingStart_.push_back(c);
    }
}

void World::objectDeactivated(GameObject& obj) {
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        // Deactivating the object ends its components' routines, even those of disabled ones;
        // disabling a component by itself leaves them running.
        if (c->ownedRoutine_) scheduler_->stopOwnedBy(*c);
        // `onDisable` answers an earlier `onEnable`, so a component that never got the one is not
        // given the other.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            leavePasses(c);
            c->onDisable();
        }
    }
}

// ---- the frame ----

void World::callStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    // Swapped out first, so components that appear during these starts wait in the fresh list for
    // the next frame.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (!c || c->started_) continue;
        // Dropping it from the queue loses nothing, because enabling or activating it queues it
        // again.
        if (!c->isActiveAndEnabled()) continue;  // starts when it is first active and enabled
        c->started_ = true;
        c->start();
    }
}

void World::step(double unscaledDt) {
    World* saved = currentWorld;
    currentWorld = this;

    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(unscaledDt);
    t.unscaledTime += unscaledDt;
    // At a time scale of 2, a real 0.016 s frame advances scaled time by 0.032 s.
    t.deltaTime = static_cast<float>(unscaledDt * t.timeScale);
    t.time += unscaledDt * t.timeScale;

    input_->beginFrame();
    callStarts();

    t.fixedAccumulator += unscaledDt * t.timeScale;
    // The remainder carries over: 0.05 s runs two steps of 0.02 and leaves 0.01 for the next
    // frame. The small tolerance keeps rounding from pushing a step that is due into the next
    // frame.
    for (int steps = 0; t.fixedAccumulator >= t.fixedDeltaTime - 1e-9; ++steps) {
        // A frame that asks for more steps than the cap (a long stall, a huge time scale) drops
        // the rest instead of running for ever inside one frame.
        if (steps == TimeState::maxFixedStepsPerFrame) {
            // A 1 s stall asks for 50 steps; 16 run, and the other 0.68 s never reaches
            // `fixedTime`.
            t.fixedAccumulator = 0;
            break;
        }
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        runComponentPass(kFixedPass, Component::kNoFixedUpdate, [](Component* c) { c->fixedUpdate(); });
        scheduler_->runFixedPass();
        t.inFixedStep = false;
    }

    // Before the updates, so they already see what web answers and other posted tasks changed in
    // this frame.
    mainThread_->drain();
    runComponentPass(kUpdatePass, Component::kNoUpdate, [](Component* c) { c->update(); });
    scheduler_->runUpdatePass();
    // Between update and late update, so `lateUpdate` and the renderer see this frame's tweened
    // values.
    tweens_->update(t.deltaTime, t.unscaledDeltaTime);
    runComponentPass(kLatePass, Component::kNoLateUpdate, [](Component* c) { c->lateUpdate(); });
    if (renderer_) renderer_->draw(*this);
    scheduler_->runEndOfFramePass();
    // After drawing, so an object destroyed during the frame is still drawn in it, and the passes
    // above never meet freed components from the queue.
    processDestroyQueue();
    switchScenes();
    input_->endFrame();
    // Last, because destruction and scene changes leave holes too.
    closeListHoles();

    currentWorld = saved;
}

template <class Call>
void World::runComponentPass(int list, unsigned char idleBit, Call call) {
    // Components added during a pass first get their calls on the next one.
    auto& items = lists_[list];
    // The size is fixed up front but entries are read by index, since a call may add components
    // and move the storage.
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = items[i];
        // Skips holes left by removals and components whose `start` has not run yet.
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        call(c);
        // Tested after the call, so a bit set during it takes the component off the list at once.
        if (c->idlePasses_ & idleBit) listRemove(list, c);  // destruction waits for the frame's end
    }
}

void World::processDestroyQueue() {
    // The tolerance lets a destroy fall due despite rounding in the summed time.
    const double now = time_.time + 1e-9;
    // Most frames with something queued have nothing due yet (a delayed destroy waits on).
    if (std::none_of(destroyQueue_.begin(), destroyQueue_.end(),
                     [now](const PendingDestroy& d) { return d.at <= now; }))
        return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroyQueue_) (d.at <= now ? due : later).push_back(std::move(d));
    // Replaced before anything is destroyed, so requests made by the destroy calls join the new
    // queue and wait for a later frame.
    destroyQueue_ = std::move(later);
    for (auto& d : due) {
        // The handles are read at each turn, because an earlier entry may have destroyed this one
        // along with its parent.
        if (Component* c = d.component.get()) destroyComponentNow(c);
        if (GameObject* o = d.object.get(); o && !o->destroying_) destroyNow(o);
    }
}

void World::destroyComponentNow(Component* c) {
    if (c->destroying_) return;
    if (c->ownedRoutine_) scheduler_->stopOwnedBy(*c);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        leavePasses(c);
        c->onDisable();
    }
    GameObject& obj = c->gameObject();
    // Set before `onDestroy`, so enabling or activating from there no longer wakes this component.
    c->destroying_ = true;
    obj.foundType_ = nullptr;  // a kept find may be this one; what is found again from here on is not
    // A component that never awoke gets no destroy call either.
    if (c->awoken_) c->onDestroy();
    for (auto it = obj.components_.begin(); it != obj.components_.end(); ++it)
        if (it->get() == c) {
            // Held here while it leaves the list, its handles die and the world forgets it; the
            // memory goes at the end of this block.
            std::unique_ptr<Component> dying = std::move(*it);
            obj.components_.erase(it);
            dying->liveness_.kill();
            unregisterComponent(c);
            break;
        }
}

void World::destroyNow(GameObject* obj) {
    // Disable and destroy calls run for the whole subtree before any memory goes.
    std::vector<GameObject*> subtree;
    obj->collect(subtree, true);
    // The whole subtree is marked first, so a queued destroy of one of its objects is skipped.
    for (GameObject* o : subtree) o->destroying_ = true;
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        for (auto& c : (*it)->components_) {
            if (c->ownedRoutine_) scheduler_->stopOwnedBy(*c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                leavePasses(c.get());
                c->onDisable();
            }
        }
    }
    // A second walk, so all the subtree's disable calls are over before the first destroy call.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        for (auto& c : (*it)->components_) {
            c->destroying_ = true;
            (*it)->foundType_ = nullptr;
            if (c->awoken_) c->onDestroy();
        }
    GameObject* host = obj->parent_;
    // Without a parent there is no list to remove it from, so only the calls are made.
    if (!host) return;
    // From the back: what is destroyed is most often what was made last.
    auto& siblings = host->children_;
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it)
        if (it->get() == obj) {
            std::unique_ptr<GameObject> dying = std::move(*it);
            // A reverse iterator's base lies one past its element, so the next one's base is the
            // element itself: for index 2, `base()` gives 3 and this gives 2.
            siblings.erase(std::next(it).base());
            break;  // the destructor unregisters the components and kills the handles
        }
}

void World::switchScenes() {
    std::string next;
    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
        if (time_.frameCount > it->askedFrame) {
            // Progress rests at 0.9 until activation is allowed.
            it->op->progress = 0.9f;
            // At most one load is activated a frame; others that are ready stay queued for later
            // frames.
            if (it->op->allowSceneActivation && next.empty()) {
                next = it->name;
                it->op->progress = 1;
                it->op->isDone = true;
                it = asyncLoads_.erase(it);
                continue;
            }
        }
        ++it;
    }
    // A direct request takes precedence over an async load that became ready in the same frame.
    if (!pendingScene_.empty()) next = std::exchange(pendingScene_, {});
    if (next.empty()) return;

    for (GameObject* root : scene_->rootObjects()) destroyNow(root);
    // Drops entries whose targets went with the old scene; delayed destroys of persistent objects
    // stay queued.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [](const PendingDestroy& d) { return !d.object && !d.component; }),
                        destroyQueue_.end());
    scene_ = std::make_unique<Scene>(next);
    Log::infof("Scene \"{}\" loaded", next);
    // Runs once `scene_` is the new scene. Components it adds get their `start` at the beginning
    // of the next frame.
    builders_[next](*scene_);
}

}  // namespace orv
