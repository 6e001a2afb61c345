/*
 * Keeps one process-wide dialog id behind a mutex. dialogId() returns a copy made under the lock,
 * so a later publish() cannot change it in the reader's hands.
 */
#include "Core/Utils/ShownConversation.h"

#include <mutex>

#include "Platform/Foundation/ProcessState.h"

namespace quenta {

namespace {

std::mutex shownMutex;
std::optional<std::string> shown;
const ProcessState::Registration forgetShown(&shown, [] { ShownConversation::publish(std::nullopt); });

}  // namespace

void ShownConversation::publish(std::optional<std::string> dialogId) {
    std::lock_guard lock(shownMutex);
    shown = std::move(dialogId);
}

std::optional<std::string> ShownConversation::dialogId() {
    std::lock_guard lock(shownMutex);
    return shown;
}

}  // namespace quenta
