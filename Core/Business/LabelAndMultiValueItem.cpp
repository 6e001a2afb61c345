/*
 * Builds items that pair a label with one value, and writes named parts as text. The factories
 * share labelled and then fill one value field each, so the field that is set tells the kind.
 */
#include "Core/Business/LabelAndMultiValueItem.h"

namespace quenta {

namespace {
std::shared_ptr<LabelAndMultiValueItem> labelled(Text label) {
    auto item = std::make_shared<LabelAndMultiValueItem>();
    item->m_Label = std::move(label);
    return item;
}
}  // namespace

std::shared_ptr<LabelAndMultiValueItem> LabelAndMultiValueItem::initWithLabelAndString(Text label, std::string value) {
    auto item = labelled(std::move(label));
    item->m_StringValue = std::move(value);
    return item;
}

std::shared_ptr<LabelAndMultiValueItem> LabelAndMultiValueItem::initWithLabelAndDictionary(Text label, Parts value) {
    auto item = labelled(std::move(label));
    item->m_DictValue = std::move(value);
    return item;
}

std::shared_ptr<LabelAndMultiValueItem> LabelAndMultiValueItem::initWithLabelAndNumber(Text label, int64_t value) {
    auto item = labelled(std::move(label));
    item->m_NumberValue = value;
    return item;
}

// A missing label counts as empty, and without parts the label and colon remain. Label "home" with
// city "Rome" and zip "00100" gives "home:Rome00100".
std::string LabelAndMultiValueItem::dictionaryToString() const {
    std::string text = m_Label.value_or("") + ":";
    if (m_DictValue) {
        for (const auto& [key, value] : *m_DictValue) text += value;
    }
    return text;
}

}  // namespace quenta
