/*
 * Holds the program's toast presenter behind a mutex and makes the recording one on first use.
 * Callers share ownership, so a presenter replaced by install() lives on while someone still holds
 * it.
 */
#include "Core/Utils/ToastPresenter.h"

#include <mutex>

#include "Core/Utils/RecordingToastPresenter.h"

namespace quenta {

namespace {

std::mutex presenterMutex;
std::shared_ptr<ToastPresenter> presenter;

}  // namespace

std::shared_ptr<ToastPresenter> ToastPresenter::current() {
    std::lock_guard lock(presenterMutex);
    if (!presenter) presenter = std::make_shared<RecordingToastPresenter>();
    return presenter;
}

void ToastPresenter::install(std::shared_ptr<ToastPresenter> replacement) {
    std::lock_guard lock(presenterMutex);
    presenter = replacement ? std::move(replacement) : std::make_shared<RecordingToastPresenter>();
}

}  // namespace quenta
