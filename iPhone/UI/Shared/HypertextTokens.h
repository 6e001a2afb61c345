#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "iPhone/UI/Shared/HVHypertextItem.h"

namespace quenta {

// The tokens of message texts: faces such as "[微笑]", links beginning "http://" or "ftp://", and
// places written "{label|latitude,longitude}". Writers format places with "{%@|%f,%f}".
namespace HypertextTokens {

// The items of a text in order, their texts together giving the whole text: three passes (faces,
// then links in the runs left, then places in the runs left). A coordinate must be a plain decimal
// number as a whole ("1,2" is none) and not 0, so "{a|1,2,3}" and a place on the equator stay text.
// A closing brace that makes no place keeps the open brace: a later bar and closing brace may still
// close it, the label then holding what came between ("{a|x}b|1,2}" is one place labelled "a|x}b").
// Linear in the text's length.
std::vector<HVHypertextItem> split(std::string_view text);

// The text with percent escapes for the bytes a URL cannot hold (spaces, controls, non-ASCII and
// "<>\"\\^`{|}", and a "%" that begins no escape); reserved characters stay.
std::string escapeForURL(std::string_view text);

// A plain decimal number as a whole text ("-12", "39.9", ".5"); 0 for any other text.
double plainNumber(std::string_view text);

// What a tapped place names: the coordinates read from the relative part and the unescaped label
// (the item's text when the base is missing or empty).
struct Place {
    std::string name;
    double latitude = 0;
    double longitude = 0;
};
std::optional<Place> placeOf(const HVHypertextItem& item);

}  // namespace HypertextTokens

}  // namespace quenta
