#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quenta {

// Message boxes for the whole program. say() shows a message and returns at once; the questions
// block their caller: the main run loop turns (timers, notifications and posted tasks keep
// running) until a button is pressed, and the answer is returned. Texts come ready-made (callers
// format them). Main thread only. Should the run loop be stopped before an answer, the alert is
// taken away and the question answers as if its cancel button had been pressed (-1, NO or nothing
// when it has none).
class ModalAlert {
public:
    // An alert with no title, the text as message and the button "知道了", left on the screen.
    static void say(const std::string& text);
    // The text as title and the button "好的"; returns once it is pressed.
    static void sayold(const std::string& text);
    // The question as title with "是" and "否" (no cancel button); true for "是".
    static bool ask(const std::string& question);
    // The question as title with cancel "取消" and "确定"; true for "确定".
    static bool confirm(const std::string& question);
    // The title, the cancel button when given, then one button per title; the pressed index
    // (the cancel button is 0).
    static int32_t ask(const std::string& title, const std::optional<std::string>& cancelTitle,
                       const std::vector<std::string>& buttons);

    // The title, an input field (placeholder `prompt`, holding `inputText` when given), cancel
    // `button1` and `button2`. The typed text when `button2` was pressed, nothing for `button1`.
    static std::optional<std::string> textQueryWith(const std::string& title, const std::string& prompt,
                                                    const std::string& button1, const std::string& button2,
                                                    const std::optional<std::string>& inputText);
    // textQueryWith() with "取消" and "确定" and an empty field.
    static std::optional<std::string> askWithTextPrompt(const std::string& title, const std::string& prompt);
    // textQueryWith() with "取消" and "确定", no placeholder and the field holding `text`.
    static std::optional<std::string> askWithText(const std::string& title, const std::string& text);
};

}  // namespace quenta
