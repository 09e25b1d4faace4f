// The World runs one game: its scenes, the frame loop, time, input, routines, tweens, 2D queries,
// the camera, random numbers, preferences and resources. One world is current per thread, so
// tests and simulator threads each run a world of their own. Backends drive it with `step(dt)`.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/time.h"

namespace orv {

class Input;
class Tweens;
class Physics2D;
class Camera;
class Preferences;
class Resources;
class Random;

// A scene: a set of root objects, built by a named builder.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] GameObject& root() { return *root_; }
    [[nodiscard]] std::vector<GameObject*> rootObjects() const;

private:
    std::string name_;
    std::unique_ptr<GameObject> root_;
    friend class World;
    friend class GameObject;
};

using SceneBuilder = std::function<void(Scene&)>;

// Work handed to the main thread from elsewhere (a web request's worker): posted from any thread,
// run by the World in the next frame, before the update pass. Shared, so that a worker that
// finishes after its world is gone posts into a queue nobody drains.
class MainThreadQueue {
public:
    void post(std::function<void()> task);
    // Runs what was posted so far; what those tasks post waits for the next frame.
    void drain();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

// Progress of a background scene load; it completes a frame after it was asked for.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// Something that draws the world after lateUpdate (the SDL renderer, the headless screenshot).
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void draw(World& world) = 0;
};

struct WorldConfig {
    int tweenCapacity = 800;
    // Where preferences live; empty means an in-memory store (tests).
    std::string preferencesFile;
    // Where content is read from; empty means the build's assets folder or ORVANTA_ASSETS_DIR.
    std::string assetsDir;
    unsigned seed = 0;
    int screenWidth = 720;
    int screenHeight = 1280;
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this thread; the last one created that still lives.
    [[nodiscard]] static World& current();
    [[nodiscard]] static World* currentOrNull();

    // One frame of `unscaledDt` seconds, in the engine's frame order.
    void step(double unscaledDt);

    [[nodiscard]] TimeState& time() { return time_; }
    [[nodiscard]] Input& input() { return *input_; }
    [[nodiscard]] Scheduler& routines() { return *scheduler_; }
    [[nodiscard]] Tweens& tweens() { return *tweens_; }
    [[nodiscard]] Physics2D& physics() { return *physics_; }
    [[nodiscard]] Preferences& prefs() { return *prefs_; }
    [[nodiscard]] Resources& resources() { return *resources_; }
    [[nodiscard]] Random& random() { return *random_; }
    // The draws of what is only seen or heard (a sound's clip, a word, an effect's look): a stream
    // of its own from the same seed, so that they never change what the game deals.
    [[nodiscard]] Random& presentationRandom() { return *presentationRandom_; }
    [[nodiscard]] const WorldConfig& config() const { return config_; }
    [[nodiscard]] int screenWidth() const { return config_.screenWidth; }
    [[nodiscard]] int screenHeight() const { return config_.screenHeight; }
    // A new size counts as a change of the screen (a window turned from portrait to landscape);
    // what lays itself out by the screen looks at `screenChanges()` to see that it must again.
    void setScreenSize(int w, int h);
    [[nodiscard]] bool landscape() const { return config_.screenWidth > config_.screenHeight; }
    [[nodiscard]] int screenChanges() const { return screenChanges_; }

    // The main camera: the first active Camera component, if any.
    [[nodiscard]] Camera* mainCamera() const;

    // Scenes.
    void registerScene(const std::string& name, SceneBuilder builder);
    [[nodiscard]] bool hasScene(const std::string& name) const;
    void loadScene(const std::string& name);  // at the end of this frame
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    [[nodiscard]] Scene& scene() { return *scene_; }
    [[nodiscard]] GameObject& persistentRoot() { return *persistent_; }
    void dontDestroyOnLoad(GameObject& obj);

    // Scene-wide queries over active objects (the persistent ones included).
    [[nodiscard]] GameObject* findActive(std::string_view name) const;
    template <class T>
    [[nodiscard]] T* findObjectOfType() const;
    template <class T>
    [[nodiscard]] std::vector<T*> findObjectsOfType() const;
    // Whether those queries would find the component: its object is active, neither the
    // component nor its object nor anything above it is being destroyed, and it lies in this
    // world's scene or among the objects that outlive scene loads. Lets a kind that keeps a list
    // of its own members answer a query without walking the scene.
    [[nodiscard]] bool searchFinds(const Component& component) const;

    void destroy(GameObject* obj, float delay = 0);
    void destroy(Component* component);

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }

    [[nodiscard]] const std::shared_ptr<MainThreadQueue>& mainThread() const { return mainThread_; }

    // Application quit: the frame loop that runs this world stops after the current frame.
    void quit(int exitStatus = 0) {
        quitRequested_ = true;
        exitStatus_ = exitStatus;
    }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    [[nodiscard]] int exitStatus() const { return exitStatus_; }

    // Internal: component bookkeeping used by GameObject.
    void registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void componentEnabledChanged(Component* c);
    void objectActivated(GameObject& obj);
    void objectDeactivated(GameObject& obj);

private:
    void callStarts();
    void processDestroyQueue();
    void switchScenes();
    void destroyNow(GameObject* obj);
    void destroyComponentNow(Component* c);
    void collectAllActive(std::vector<GameObject*>& out) const;

    // The enabled components on active objects that still have work in the fixed, update and late
    // passes are kept in one list per pass. A component leaves a pass's list when it is disabled or
    // deactivated, or once it shows it has nothing to do there, so a frame costs only what does
    // work. Removal leaves a hole (constant time); the end of the frame closes the holes.
    enum ComponentList { kFixedPass = 0, kUpdatePass = 1, kLatePass = 2, kPassCount = 3 };
    void listAdd(int list, Component* c);
    // An enabled component on an active object is in the passes it has work in; others are in none.
    void enterPasses(Component* c);
    void leavePasses(Component* c);
    void listRemove(int list, Component* c);
    void closeListHoles();
    template <class Call>
    void runComponentPass(int list, unsigned char idleBit, Call call);

    int screenChanges_ = 0;
    WorldConfig config_;
    World* previous_ = nullptr;
    TimeState time_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Random> presentationRandom_;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<GameObject> persistent_;
    std::vector<Component*> lists_[kPassCount];
    bool listHoles_[kPassCount] = {false, false, false};
    std::vector<Camera*> cameras_;
    std::vector<Component*> pendingStart_;
    struct PendingDestroy {
        Handle<GameObject> object;
        Handle<Component> component;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::string pendingScene_;
    struct PendingAsync {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        long askedFrame;
    };
    std::vector<PendingAsync> asyncLoads_;
    Renderer* renderer_ = nullptr;
    std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();
    bool quitRequested_ = false;
    int exitStatus_ = 0;
    bool tearingDown_ = false;
};

template <class T>
T* World::findObjectOfType() const {
    std::vector<GameObject*> all;
    collectAllActive(all);
    for (GameObject* o : all)
        if (T* t = o->getComponent<T>(); t && t->enabled()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType() const {
    std::vector<GameObject*> all;
    collectAllActive(all);
    std::vector<T*> out;
    for (GameObject* o : all)
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroyed()) out.push_back(t);
    return out;
}

}  // namespace orv
