#pragma once

#include <string>

namespace quenta {

// The application key the speech-recognition kit is given: a key of the standard user defaults,
// overridden by an environment variable (for tests and the demo). Nothing is built in; without
// one the key is empty.
class SpeechSettings {
public:
    static constexpr const char* kApplicationKeyKey = "speech_application_key";

    static std::string applicationKey();
};

}  // namespace quenta
