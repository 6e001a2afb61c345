#pragma once

#include <string>

#include "Platform/UIKit/UIView.h"

namespace quenta {

// A one-line text input. Headless: `text` is what the user typed (drivers and tests set it); the
// other properties describe how the field looks and which keyboard it asks for.
class UITextField : public UIView {
public:
    enum class BorderStyle { none, line, bezel, roundedRect };
    enum class ViewMode { never, whileEditing, unlessEditing, always };
    enum class KeyboardType { standard, asciiCapable, numberPad, phonePad, emailAddress };
    enum class AutocapitalizationType { none, words, sentences, allCharacters };
    enum class AutocorrectionType { standard, no, yes };
    enum class VerticalAlignment { center, top, bottom, fill };

    explicit UITextField(Rect frame = {}) : UIView(frame) {}

    std::string text;
    std::string placeholder;
    BorderStyle borderStyle = BorderStyle::none;
    ViewMode clearButtonMode = ViewMode::never;
    KeyboardType keyboardType = KeyboardType::standard;
    AutocapitalizationType autocapitalizationType = AutocapitalizationType::sentences;
    AutocorrectionType autocorrectionType = AutocorrectionType::standard;
    VerticalAlignment contentVerticalAlignment = VerticalAlignment::center;
};

}  // namespace quenta
