/*
 * Turns asynchronous alerts into calls that return an answer. Each question makes a delegate and
 * an alert, shows it, and then runs the main loop until the delegate reports a press; the yes/no
 * and text variants only translate the resulting index. Text questions also add an input field and
 * a timer that raises the alert. say() takes no part in this: it has no delegate and does not
 * wait.
 */
#include "Core/Utils/ModalAlert.h"

#include <chrono>
#include <memory>

#include "Core/Utils/ModalAlertDelegate.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIAlertView.h"

namespace quenta {

namespace {

constexpr Size kTextFieldSize{260, 30};
constexpr double kTextFieldRaise = 10;  // the field sits this far above the alert's middle
constexpr auto kRaiseDelay = std::chrono::milliseconds(700);

// Runs the main loop until the delegate has the answer. Without one (the loop was stopped), takes
// the alert away and answers its cancel index.
int32_t waitForAnswer(UIAlertView& alert, const ModalAlertDelegate& delegate) {
    RunLoop::main().runUntil([&] { return delegate.answered(); });
    // The delegate holds the index unsigned; casting it back restores a negative one.
    if (delegate.answered()) return static_cast<int32_t>(delegate.index());
    alert.dismiss();
    return alert.cancelButtonIndex();
}

std::shared_ptr<UITextField> makeTextField(const std::string& prompt, const std::optional<std::string>& inputText) {
    auto field = std::make_shared<UITextField>(Rect{{0, 0}, kTextFieldSize});
    field->borderStyle = UITextField::BorderStyle::roundedRect;
    // The delegate finds the field by this tag, both to read its text at the press and to open the
    // keyboard.
    field->setTag(ModalAlertDelegate::kTextFieldTag);
    field->placeholder = prompt;
    field->clearButtonMode = UITextField::ViewMode::whileEditing;
    field->keyboardType = UITextField::KeyboardType::asciiCapable;
    field->autocapitalizationType = UITextField::AutocapitalizationType::words;
    field->autocorrectionType = UITextField::AutocorrectionType::no;
    field->contentVerticalAlignment = UITextField::VerticalAlignment::center;
    if (inputText) field->setText(*inputText);
    return field;
}

}  // namespace

void ModalAlert::say(const std::string& text) {
    std::make_shared<UIAlertView>("", text, std::weak_ptr<UIAlertViewDelegate>(), "知道了", std::vector<std::string>{})
        ->show();
}

void ModalAlert::sayold(const std::string& text) { ask(text, "好的", {}); }

// With no cancel button "是" is index 0. A stopped loop gives -1, which also counts as no.
bool ModalAlert::ask(const std::string& question) { return ask(question, std::nullopt, {"是", "否"}) == 0; }

// The cancel button takes index 0, which moves "确定" to 1; a stopped loop therefore answers false.
bool ModalAlert::confirm(const std::string& question) { return ask(question, "取消", {"确定"}) == 1; }

int32_t ModalAlert::ask(const std::string& title, const std::optional<std::string>& cancelTitle,
                        const std::vector<std::string>& buttons) {
    // This local pointer keeps the delegate alive until the wait is over.
    auto delegate = std::make_shared<ModalAlertDelegate>(RunLoop::main());
    auto alert = std::make_shared<UIAlertView>(title, "", delegate, cancelTitle, buttons);
    alert->show();
    return waitForAnswer(*alert, *delegate);
}

std::optional<std::string> ModalAlert::textQueryWith(const std::string& title, const std::string& prompt,
                                                     const std::string& button1, const std::string& button2,
                                                     const std::optional<std::string>& inputText) {
    auto delegate = std::make_shared<ModalAlertDelegate>(RunLoop::main());
    auto alert = std::make_shared<UIAlertView>(title, "\n", delegate, button1, std::vector<std::string>{button2});
    auto field = makeTextField(prompt, inputText);
    alert->show();  // the alert has its size from here on
    // The centre is in the alert's own coordinates: an alert of 280 by 140 puts the field's centre
    // at (140, 60).
    field->setCenter({alert->frame().size.width / 2, alert->frame().size.height / 2 - kTextFieldRaise});
    alert->addSubview(field);

    // The timer holds weak pointers, so it does not prolong the life of the alert or the delegate,
    // and it moves the alert only while that is still visible.
    const TimerId raise = RunLoop::main().postAfter(
        kRaiseDelay, [weakAlert = std::weak_ptr(alert), weakDelegate = std::weak_ptr(delegate)] {
            auto shown = weakAlert.lock();
            auto waiting = weakDelegate.lock();
            if (shown && waiting && shown->isVisible()) waiting->moveAlert(*shown);
        });
    const int32_t index = waitForAnswer(*alert, *delegate);
    // An answer may come before the delay has passed, and the raise is then no longer wanted.
    RunLoop::main().cancel(raise);
    if (index != 1) return std::nullopt;
    // Confirming gives a text even when nothing was typed, so callers can tell an empty answer
    // from a cancelled one.
    return delegate->text().value_or("");
}

std::optional<std::string> ModalAlert::askWithTextPrompt(const std::string& title, const std::string& prompt) {
    return textQueryWith(title, prompt, "取消", "确定", std::nullopt);
}

std::optional<std::string> ModalAlert::askWithText(const std::string& title, const std::string& text) {
    return textQueryWith(title, "", "取消", "确定", text);
}

}  // namespace quenta
