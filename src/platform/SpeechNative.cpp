/*
 * Keeps the one current device recogniser in a static slot, creating a SpeechDesktop on demand;
 * Set and Reset destroy the previous one, so references from current() must not be kept.
 */
#include "platform/SpeechNative.h"

#include "platform/SpeechDesktop.h"

namespace kavrin::platform {

namespace {
std::unique_ptr<SpeechNative>& slot() {
    static std::unique_ptr<SpeechNative> s;
    return s;
}
}  // namespace

SpeechNative& SpeechNative::current() {
    if (!slot()) slot() = std::make_unique<SpeechDesktop>();
    return *slot();
}

void SpeechNative::Set(std::unique_ptr<SpeechNative> native) { slot() = std::move(native); }

void SpeechNative::Reset() { slot().reset(); }

}  // namespace kavrin::platform
