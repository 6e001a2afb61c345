#pragma once

#include <memory>

namespace quenta {

class UIView;

// The strip a conversation screen shows over an empty conversation while its history is fetched
// (and the chooser in place of the directory while its store opens): 320 by 44 and clear, at `top`,
// with a grey spinner and "数据加载中..." in 15-point grey.
namespace ChatLoadingStrip {
inline constexpr const char* kText = "数据加载中...";
std::shared_ptr<UIView> make(double top);
}  // namespace ChatLoadingStrip

}  // namespace quenta
