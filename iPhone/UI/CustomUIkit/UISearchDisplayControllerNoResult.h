#pragma once

#include <string>

namespace quenta {

class UISearchDisplayController;

// The no-results message of a search display controller.
namespace UISearchDisplayControllerNoResult {

// Keeps the platform's own presentation of an empty result: the message is not shown.
void setNoResultsMessage(UISearchDisplayController& controller, const std::string& message);

}  // namespace UISearchDisplayControllerNoResult
}  // namespace quenta
