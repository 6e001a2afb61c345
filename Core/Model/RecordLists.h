#pragma once

// Lists of records inside JSON bodies. Include only from .cpp files (it pulls in the JSON library).

#include <memory>
#include <string_view>
#include <vector>

#include "Core/Model/JsonFields.h"

namespace quenta::RecordLists {

// One new record per object element of the array under `key`, in order, each made by its plain
// initialiser and filled by its `parseJsonData`; elements that are not objects are skipped. An
// empty list when the key is missing or not an array.
template <class Record>
std::vector<std::shared_ptr<Record>> parse(const JsonFields::Json& body, std::string_view key) {
    std::vector<std::shared_ptr<Record>> records;
    const JsonFields::Json* array = JsonFields::array(body, key);
    if (!array) return records;
    records.reserve(array->size());
    for (const auto& element : *array) {
        if (!element.is_object()) continue;
        auto record = std::make_shared<Record>();
        record->parseJsonData(element);
        records.push_back(std::move(record));
    }
    return records;
}

// The array of every record's `packJsonData`, in order; empty places (null records) are left out.
template <class Record>
JsonFields::Json pack(const std::vector<std::shared_ptr<Record>>& records) {
    JsonFields::Json array = JsonFields::Json::array();
    for (const auto& record : records) {
        if (record) array.push_back(record->packJsonData());
    }
    return array;
}

}  // namespace quenta::RecordLists
