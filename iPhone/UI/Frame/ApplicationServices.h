#pragma once

namespace quenta {

// The business services the application needs, connected once before launch: the start-up
// object with its session and push hooks, the telephone conference's hooks, the start-up
// synchronisation's steps, and their toasts shown on the application's window.
namespace ApplicationServices {

void install();

}  // namespace ApplicationServices
}  // namespace quenta
