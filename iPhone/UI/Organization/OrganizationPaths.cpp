/*
 * Splits and joins dash-separated organisation paths for display; it keeps no state.
 */
#include "iPhone/UI/Organization/OrganizationPaths.h"

namespace quenta::OrganizationPaths {

std::string department(const Text& branchPath) {
    if (!branchPath) return {};
    // Only the first dash cuts, so later ones stay; "Top-" gives an empty department, just like
    // "Top".
    const size_t dash = branchPath->find('-');
    return dash == std::string::npos ? std::string() : branchPath->substr(dash + 1);
}

std::string searchDetail(const Text& branchPath, const Text& position) {
    const std::string place = department(branchPath);
    const std::string title = position.value_or("");
    if (place.empty()) return title;
    return title.empty() ? place : place + "-" + title;
}

}  // namespace quenta::OrganizationPaths
