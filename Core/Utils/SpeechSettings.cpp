/*
 * Looks the key up at each call, the configuration first, so a configured value hides the stored
 * one.
 */
#include "Core/Utils/SpeechSettings.h"

#include "Platform/Foundation/Configuration.h"
#include "Platform/Foundation/UserDefaults.h"

namespace quenta {

std::string SpeechSettings::applicationKey() {
    if (auto key = Configuration::value(Configuration::kSpeechApplicationKey)) return *key;
    return UserDefaults::standard().getString(kApplicationKeyKey);
}

}  // namespace quenta
