#pragma once
// The splash scene's controller: asks for the microphone once the app starts
// and opens the menu.
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kavrin {

class SplashAndroid : public engine::Behaviour {
public:
    static constexpr const char* kMicrophonePermission = "android.permission.RECORD_AUDIO";
    void Start() override;

private:
    engine::Sequence coSplash();
};

}  // namespace kavrin
