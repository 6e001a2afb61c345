#pragma once

#include <optional>

#include "Core/Utils/Date.h"

namespace quenta {

class PLRRefreshTableHeaderView;

// The owner of a pull-to-refresh header: it reloads when asked and says whether it is loading.
class PLRRefreshTableHeaderDelegate {
public:
    virtual ~PLRRefreshTableHeaderDelegate() = default;

    virtual void plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView& header) = 0;
    virtual bool plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView& header) = 0;
    // Optional: the date of the last update; nothing (the default) leaves the header's line empty.
    virtual std::optional<Date> plrRefreshTableHeaderDataSourceLastUpdated(PLRRefreshTableHeaderView&) {
        return std::nullopt;
    }
};

}  // namespace quenta
