#include "platform/NativeMessages.h"

#include <deque>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace kavrin::platform {
namespace {

struct Receiver {
    int id;
    engine::Ref<engine::Object> owner;
    std::string objectName;
    std::string method;
    NativeMessages::Handler handler;
};
struct Message {
    std::string objectName, method, text;
};

std::vector<Receiver>& receivers() {
    static std::vector<Receiver> r;
    return r;
}
std::deque<Message>& queue() {
    static std::deque<Message> q;
    return q;
}
int g_nextId = 1;
int g_systemId = 0;  // the engine system that delivers

// Installed anew for every batch: an engine reset drops its systems, and
// removing an id that is gone already is harmless.
void InstallDeliverySystem() {
    auto& engine = engine::Engine::Get();
    if (g_systemId != 0) engine.RemoveSystem(g_systemId);
    g_systemId = engine.AddSystem([] { NativeMessages::DeliverPending(); });
}

}  // namespace

int NativeMessages::Register(engine::Object* owner, const std::string& objectName, const std::string& method,
                             Handler handler) {
    // Ids only count up, and Reset does not restart them, so an old id cannot remove a receiver
    // registered later.
    int id = g_nextId++;
    receivers().push_back({id, engine::Ref<engine::Object>(owner), objectName, method, std::move(handler)});
    return id;
}

void NativeMessages::Unregister(int id) {
    auto& r = receivers();
    std::erase_if(r, [id](const Receiver& x) { return x.id == id; });
}

void NativeMessages::Post(const std::string& objectName, const std::string& method, const std::string& message) {
    bool firstOfBatch = queue().empty();
    queue().push_back({objectName, method, message});
    if (firstOfBatch) InstallDeliverySystem();
    engine::Engine::Get().MarkDirty();
    // Delivered in the next frame, which must come even on a screen that
    // sleeps until an input (a share answered while the victory screen waits).
    engine::Engine::Get().NextChangeIn(0);
}

int NativeMessages::DeliverPending() {
    // Handlers may post again: deliver only what was queued before this call.
    std::deque<Message> now;
    // The swap leaves the queue empty, so the first post made by a handler starts a new batch and
    // installs the system again.
    now.swap(queue());
    int delivered = 0;
    for (auto& m : now) {
        bool found = false;
        // Copy: a handler may register or unregister receivers.
        auto snapshot = receivers();
        for (auto& r : snapshot) {
            // A receiver whose owner is gone, or was null from the start, is passed over, and a
            // later one with the same names can still take the message.
            if (r.objectName != m.objectName || r.method != m.method || !r.owner) continue;
            r.handler(m.text);
            found = true;
            break;
        }
        if (found)
            ++delivered;
        else
            engine::Log::Warning("native message dropped, no receiver: " + m.objectName + "." + m.method);
    }
    return delivered;
}

int NativeMessages::PendingCount() { return static_cast<int>(queue().size()); }

void NativeMessages::Reset() {
    receivers().clear();
    queue().clear();
    // Zero marks that no system is installed, which is why real removal is tried only for other
    // values.
    if (g_systemId != 0) engine::Engine::Get().RemoveSystem(g_systemId);
    g_systemId = 0;
}

}  // namespace kavrin::platform
