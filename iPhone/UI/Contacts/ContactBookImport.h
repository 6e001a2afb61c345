#pragma once

#include <functional>

namespace quenta {

// The pull-down import of the phone book's new persons into the personal contacts, one at a time
// for the whole program: a pull while an import runs starts no second one. The import runs off the
// main thread (opening the book may wait for the user's permission); when it stored contacts the
// contact synchronisation with the service starts. Start and completion on the main thread.
namespace ContactBookImport {

// Starts an import and answers true, or answers false when one is running. `done` hears on the
// main loop whether contacts were stored (not for a refused start).
bool start(std::function<void(bool imported)> done);
bool isRunning();

}  // namespace ContactBookImport

}  // namespace quenta
