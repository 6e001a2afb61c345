/*
 * Turns the payment application's callback into either an alert or a report to the web host. On
 * success the path runs from handleCallback through postResultString and asynchronousAction, which
 * fetches on a background queue; the reply then comes back to the main thread, where handleReply
 * unpacks it and handlePayResult shows the outcome. Malformed JSON is tolerated at each stage, and
 * the order identifier is read from the settings when the report is built.
 */
#include "iPhone/UI/Frame/PaymentReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Business/HVLinkContentFetcher.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/UIKit/UIAlertView.h"
#include "iPhone/UI/Frame/HalvoAppDelegate_iPhone.h"

namespace quenta::PaymentReport {

namespace {
using nlohmann::json;

constexpr const char* kButtonTitle = "确定";

// With exceptions turned off, bad text gives a discarded value, for which is_object() is false;
// the callers rely on that check.
json parseJson(const std::string& text) { return json::parse(text, nullptr, false); }

// The key's number, or the number its text begins with; 0 for anything else.
double numberAt(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return 0;
    if (found->is_number()) return found->get<double>();
    // strtod stops at the first character that doesn't fit, so "12.5x" gives 12.5 and "abc" gives
    // 0.
    if (found->is_string()) return std::strtod(found->get_ref<const std::string&>().c_str(), nullptr);
    return 0;
}

// The key's number cut to a whole one (kept within ±1e18, far beyond any amount); 0 for no number.
long wholeNumberAt(const json& object, const char* key) {
    constexpr double kLimit = 1e18;
    const double value = numberAt(object, key);
    // Converting a double outside the range of long is undefined, so the value is clamped before
    // the cast. NaN would pass through clamp and is caught first. The cast drops the fraction:
    // "9000.7" gives 9000.
    return std::isnan(value) ? 0 : static_cast<long>(std::clamp(value, -kLimit, kLimit));
}

std::string textValue(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void showAlert(const std::string& title, const std::string& message, std::weak_ptr<UIAlertViewDelegate> delegate,
               int tag) {
    auto alert = std::make_shared<UIAlertView>(title, message, std::move(delegate), kButtonTitle, std::vector<std::string>{});
    alert->setTag(tag);
    alert->show();
}

std::string reportParameter() {
    // The ordered variant writes the keys in the order they are inserted; plain json would sort
    // them by name.
    nlohmann::ordered_json parameter;
    parameter["platform"] = "iphone";
    // The pairs end at the first missing value: without an order identifier only the platform.
    if (const std::string orderId = HVSettings::getInstance()->alipayOrderId(); !orderId.empty()) {
        parameter["orderId"] = orderId;
        parameter["timestamp"] = CoreUtils::getLongFormatWithNowDate();
    }
    return parameter.dump();
}

// The reply's "data" is itself JSON text of the result.
void handleReply(const std::string& body) {
    const json reply = parseJson(body);
    if (!reply.is_object()) return;
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_string()) return;
    // The inner text is parsed separately; if that fails, handlePayResult gets a discarded value
    // and returns without an alert.
    handlePayResult(parseJson(data->get<std::string>()));
}
}  // namespace

void handleCallback(const std::string& escapedQuery) {
    const json callback = parseJson(PercentEscapes::replacePercentEscapes(escapedQuery));
    // Status 0 stands until a "memo" object supplies another, so an unreadable callback ends in
    // the alert with an empty message.
    long status = 0;
    std::string message;
    if (callback.is_object()) {
        if (const auto memo = callback.find("memo"); memo != callback.end() && memo->is_object()) {
            status = wholeNumberAt(*memo, "ResultStatus");
            message = textValue(*memo, "memo");
        }
    }
    if (status == kPaymentSucceeded) {
        postResultString();
        return;
    }
    showAlert("提示", message, {}, kCallbackAlertTag);
}

void postResultString() {
    // The parameter is encrypted first, and an empty result ends the report before any URL is
    // built.
    const auto data = EncryptUtils::getStringRSA(reportParameter());
    if (!data) return;
    asynchronousAction("http://" + HVSettings::webHost() + kReportPath + "?data=" + *data);
}

void asynchronousAction(const std::string& urlText) {
    // The capture is initialised on the calling thread, so the queued task owns its escaped URL
    // and doesn't depend on the caller's string. A fetch without a body ends here silently.
    Dispatch::waitingQueue().async([url = PercentEscapes::escapeURL(urlText)] {
        if (auto body = HVLinkContentFetcher::fetch(url)) {
            // The body is moved into the second task, because the alert it leads to belongs on the
            // main thread.
            Dispatch::async_main([body = std::move(*body)] { handleReply(body); });
        }
    });
}

void handlePayResult(const json& reply) {
    if (!reply.is_object() || !reply.contains("payMoney")) return;
    const double payMoney = numberAt(reply, "payMoney");
    std::string title = "充值失败";
    std::string message = "请重新选择充值方式";
    // Zero, a negative number or text without a leading number keeps the failure wording set
    // above.
    if (payMoney > 0) {
        const long remainHalvobi = wholeNumberAt(reply, "remainHalvobi");
        char text[128];
        // The amount is divided by 100 for display, so a payMoney of 1050 reads 10.50. snprintf
        // cuts the text at the buffer's size instead of running past it.
        std::snprintf(text, sizeof text, "充值金额：%.2f元\n剩余群币：%ld", payMoney / 100, remainHalvobi);
        title = "充值成功";
        message = text;
    }
    showAlert(title, message, HalvoAppDelegate_iPhone::sharedAppDelegate(), kResultAlertTag);
}

}  // namespace quenta::PaymentReport
