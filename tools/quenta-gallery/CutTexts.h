#pragma once

#include <string>
#include <vector>

namespace quenta {

class UIView;
struct Rect;

// The texts of the labels under `root` that a person sees cut (an ellipsis, a clipped line, lost
// lines: UILabel::isTextCut), in drawing order; a label counts when it and its superviews are
// shown and it lies, at least in part, inside `screen`. Line breaks in a text read as spaces.
std::vector<std::string> cutTexts(const UIView& root, const Rect& screen);

}  // namespace quenta
