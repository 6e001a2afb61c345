#pragma once

namespace quenta {

// The business services the application needs, connected once before launch: the start-up
// object with its session and push handlers, the telephone conferences' work, the start-up
// synchronisation's steps, their toasts shown on the application's window, and the faces through
// which one area's screens reach another's.
namespace ApplicationServices {

void install();

}  // namespace ApplicationServices
}  // namespace quenta
