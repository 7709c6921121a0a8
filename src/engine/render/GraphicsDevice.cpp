/*
 * Keeps the current device and codec in function-local statics, created on first use; the device
 * is only pointed to, the codec is owned.
 */
#include "engine/render/GraphicsDevice.h"

#include "engine/render/BuiltinImageCodec.h"

namespace engine {
namespace {
GraphicsDevice*& device() {
    static GraphicsDevice* d = nullptr;
    return d;
}
std::unique_ptr<ImageCodec>& codec() {
    static std::unique_ptr<ImageCodec> c = std::make_unique<BuiltinImageCodec>();
    return c;
}
}  // namespace

GraphicsDevice* GraphicsDevice::current() { return device(); }
void GraphicsDevice::SetCurrent(GraphicsDevice* d) { device() = d; }

ImageCodec& ImageCodec::current() { return *codec(); }
// Destroys the previous codec, so a reference from current() must not be kept across this call.
void ImageCodec::SetCurrent(std::unique_ptr<ImageCodec> c) {
    codec() = c ? std::move(c) : std::make_unique<BuiltinImageCodec>();
}

}  // namespace engine
