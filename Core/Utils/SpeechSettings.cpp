#include "Core/Utils/SpeechSettings.h"

#include <cstdlib>

#include "Platform/Foundation/UserDefaults.h"

namespace quenta {

std::string SpeechSettings::applicationKey() {
    const char* variable = std::getenv(kApplicationKeyVariable);
    if (variable && *variable) return variable;
    return UserDefaults::standard().getString(kApplicationKeyKey);
}

}  // namespace quenta
