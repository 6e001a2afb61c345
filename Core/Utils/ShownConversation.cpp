#include "Core/Utils/ShownConversation.h"

#include <mutex>

namespace quenta {

namespace {

std::mutex readerMutex;
ShownConversation::Reader installedReader;

}  // namespace

void ShownConversation::install(Reader reader) {
    std::lock_guard lock(readerMutex);
    installedReader = std::move(reader);
}

bool ShownConversation::isOpen(bool single) {
    Reader reader;
    {
        std::lock_guard lock(readerMutex);
        reader = installedReader;
    }
    return reader && reader(single);
}

}  // namespace quenta
