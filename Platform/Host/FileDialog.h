#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quenta {

// The desktop's dialog for opening one existing file, asked without waiting for it.
class FileDialog {
public:
    struct Request {
        std::string title;  // none: the dialog's own
        std::filesystem::path folder;
        std::string filterName;               // what the offered files are, e.g. "图片"
        std::vector<std::string> extensions;  // lower case, without the dot
    };
    // The chosen file, none when the person cancelled.
    using Answer = std::function<void(const std::optional<std::filesystem::path>& chosen)>;

    virtual ~FileDialog() = default;
    // Shows the dialog and returns at once; `answer` runs once, later, on a turn of the main run
    // loop. A dialog still open from an earlier request closes unanswered.
    virtual void open(const Request& request, Answer answer) = 0;
};

}  // namespace quenta
