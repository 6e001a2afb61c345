#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quenta {

// The payment application's callback and the report of a successful payment to the service's web
// host. Main thread only; the report's HTTP request runs on the global queue and its reply is
// handled back on the main thread.
namespace PaymentReport {

// The host of the payment application's callback URLs.
constexpr const char* kCallbackHost = "safepay";
// The payment application's result status of a successful payment.
constexpr int kPaymentSucceeded = 9000;
constexpr const char* kReportPath = "/b/notifypayresult";
// Tags of the alerts shown: the report's result, and an unsuccessful payment.
constexpr int kResultAlertTag = 1;
constexpr int kCallbackAlertTag = 3;

// The callback's query (still escaped) is a JSON object whose "memo" holds the payment's result:
// a success is reported, anything else shows the payment application's message.
void handleCallback(const std::string& escapedQuery);
// Sends {"platform", "orderId", "timestamp"} RSA-encrypted under the service certificate's key, as
// Base64 in the parameter "data"; nothing is sent when it cannot be encrypted.
void postResultString();
// Escapes the URL text and starts an HTTP GET of it; returns at once.
void asynchronousAction(const std::string& urlText);
// Shows the amount paid and the coins left from the report's reply; nothing without "payMoney".
void handlePayResult(const nlohmann::json& reply);

}  // namespace PaymentReport

}  // namespace quenta
