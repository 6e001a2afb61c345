#pragma once

#include <functional>
#include <string>

namespace quenta {

// The transient text shown over the application's first window. The application frame registers
// the view that shows it; without one a toast shows nothing.
namespace Toast {

using Presenter = std::function<void(const std::string& text, double seconds, const std::string& position)>;

void setPresenter(Presenter presenter);
// Shows the text on the main thread (at once when called there).
void makeToast(const std::string& text, double seconds, const std::string& position);

}  // namespace Toast

}  // namespace quenta
