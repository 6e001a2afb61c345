#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One labelled value of an address-book property that holds several: a text (phone, e-mail, URL),
// named parts (postal address, instant-messaging account) or a number. It carries one of the three.
class LabelAndMultiValueItem {
public:
    using Parts = std::map<std::string, std::string>;

    static std::shared_ptr<LabelAndMultiValueItem> initWithLabelAndString(Text label, std::string value);
    static std::shared_ptr<LabelAndMultiValueItem> initWithLabelAndDictionary(Text label, Parts value);
    static std::shared_ptr<LabelAndMultiValueItem> initWithLabelAndNumber(Text label, int64_t value);

    // The label, ":" and the parts' values in the order of their keys, without separator.
    std::string dictionaryToString() const;

    Text m_Label;
    Number m_NumberValue;
    Text m_StringValue;
    std::optional<Parts> m_DictValue;
};

}  // namespace quenta
