// The destruction queue of the scene: batches of matched pieces are destroyed strictly one after
// another, with optional pauses around each batch and each piece. The cascade feeds the pieces it
// marked through it and waits for its own batch (WaitWhileDestroyPipeline).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class Item;

// Pauses around a batch and around each of its pieces, in seconds; none where unset.
struct Delays {
    std::optional<double> before;
    std::optional<double> beforeevery;
    std::optional<double> afterevery;
    std::optional<double> after;
};

struct DestroyBunch {
    std::vector<Handle<Item>> items;
    std::function<void()> callback;
    Delays delays;
};

class DestroyingPipeline : public Component {
public:
    DestroyingPipeline();
    ~DestroyingPipeline() override;

    static thread_local DestroyingPipeline* THIS;
    // The scene's queue, made on a "DestroyingPipeline" object when there is none.
    [[nodiscard]] static DestroyingPipeline& Instance();

    std::deque<DestroyBunch> pipeline;

    void DestroyItems(const std::vector<Item*>& items, Delays delays = {}, std::function<void()> callback = {});

protected:
    void start() override;

private:
    Routine Loop();
    Routine Pause(double seconds);
};

// Queues the pieces and waits until their batch (and so every batch before it) has gone through.
[[nodiscard]] WaitAwaiter WaitWhileDestroyPipeline(const std::vector<Item*>& items, Delays delays = {});

}  // namespace orv
