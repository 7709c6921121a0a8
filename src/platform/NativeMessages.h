#pragma once
// Messages from the native part back to named scene objects ("call the method
// M on the object named N with this text"). A message is queued when posted
// and delivered between frames on the main thread, the way the platform's own
// callbacks arrive.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace kavrin::platform {

class NativeMessages {
public:
    using Handler = std::function<void(const std::string& message)>;

    // `owner` ties the receiver's lifetime to an object: once it is destroyed
    // its messages are dropped. Returns an id for Unregister.
    static int Register(engine::Object* owner, const std::string& objectName, const std::string& method, Handler handler);
    static void Unregister(int id);

    // Queued; delivered during the next frame.
    static void Post(const std::string& objectName, const std::string& method, const std::string& message);
    // Delivers what is queued now (the engine calls it each frame while
    // messages wait). Returns how many found a receiver; the others are
    // logged and dropped.
    static int DeliverPending();
    static int PendingCount();
    static void Reset();  // tests: forget receivers and queued messages
};

}  // namespace kavrin::platform
