/*
 * Accepts a no-results message and drops it, leaving the controller untouched.
 */
#include "iPhone/UI/CustomUIkit/UISearchDisplayControllerNoResult.h"

namespace quenta::UISearchDisplayControllerNoResult {

void setNoResultsMessage(UISearchDisplayController&, const std::string&) {}

}  // namespace quenta::UISearchDisplayControllerNoResult
