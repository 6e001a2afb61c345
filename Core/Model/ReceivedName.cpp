#include "Core/Model/ReceivedName.h"

#include "Core/Utils/UnicodeText.h"
#include "Platform/Foundation/StderrReport.h"

namespace quenta::ReceivedName {

Text capped(Text name, std::string_view field, const std::function<std::string()>& owner) {
    if (!name || name->size() <= kMaxBytes) return name;
    const size_t received = name->size();
    name->resize(UnicodeText::utf8Prefix(*name, kMaxBytes).size());
    name->shrink_to_fit();
    StderrReport::line(std::string(field) + " of " + owner() + " has " + StderrReport::grouped(received) + " bytes: kept cut to its first " +
                       StderrReport::grouped(name->size()) + " bytes");
    return name;
}

}  // namespace quenta::ReceivedName
