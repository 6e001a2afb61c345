/*
 * Serves the web pages and JSON replies from an HTTP server on the local host, with its own
 * accepting thread. Each request first passes a common step that records it and may answer it with
 * a failure set beforehand; only then does the handler for its path run. The handlers are
 * installed on construction, so the site is complete before it starts. Server threads and callers
 * share the recorded requests, failures, payment reply and survey answers under one mutex.
 */
#include "tools/local-service/ServiceWebSite.h"

#include <cstdlib>
#include <stdexcept>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/HTMLEscape.h"

namespace quenta::service {
namespace {

// The title is escaped here, but the body is taken as HTML: a caller escapes the text it puts in.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><title>" + HTMLEscape::escape(title) +
           "</title></head><body>" + body + "</body></html>";
}

std::string paragraph(const std::string& title, const std::string& text) {
    return page(title, "<h1>" + HTMLEscape::escape(title) + "</h1><p>" + HTMLEscape::escape(text) + "</p>");
}

void sendPage(httplib::Response& response, const std::string& html) {
    response.set_content(html, "text/html; charset=UTF-8");
}

void sendJson(httplib::Response& response, const nlohmann::json& json) {
    response.set_content(json.dump(), "application/json; charset=UTF-8");
}

std::optional<double> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "12abc" stops at "a" and gives nothing.
    return *end == '\0' ? std::optional(value) : std::nullopt;
}

// "lat,lng" of a location parameter.
std::optional<std::pair<double, double>> position(const std::string& text) {
    // Splits at the first comma: "31.2,121.5" gives 31.2 and 121.5, while in "31.2,121.5,3" the
    // second part is not a number and the position is refused.
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto latitude = number(text.substr(0, comma));
    const auto longitude = number(text.substr(comma + 1));
    if (!latitude || !longitude) return std::nullopt;
    return std::pair(*latitude, *longitude);
}

// The survey page's query, "type=1&surveyId=..&loginName=..&sId=..", read from its Base64 text.
std::map<std::string, std::string> surveyQuery(const std::string& base64) {
    std::map<std::string, std::string> fields;
    const auto bytes = Base64::decode(base64);
    // Text that is not Base64 gives no fields, which the survey handlers treat like a missing
    // surveyId.
    if (!bytes) return fields;
    const std::string text(bytes->begin(), bytes->end());
    size_t from = 0;
    // For "a=1&b=2" (7 characters) the parts end at 3 and 7, and `from` goes 0, 4, 8, which ends
    // the loop. Parts without "=" are skipped, a repeated name keeps its last value, and values
    // are not percent-decoded.
    while (from <= text.size()) {
        const size_t end = std::min(text.find('&', from), text.size());
        const std::string pair = text.substr(from, end - from);
        if (const auto equals = pair.find('='); equals != std::string::npos) {
            fields[pair.substr(0, equals)] = pair.substr(equals + 1);
        }
        from = end + 1;
    }
    return fields;
}

}  // namespace

ServiceWebSite::ServiceWebSite(std::string placesKey)
    : server_(std::make_unique<httplib::Server>()), placesKey_(std::move(placesKey)) {
    route();
}

// The accepting thread uses the server, and destroying a thread that was not joined ends the
// program.
ServiceWebSite::~ServiceWebSite() { stop(); }

// Port 0 lets the system choose a free port, so callers use the returned one. A failed bind throws
// before the thread is made, and a later stop() then does nothing.
uint16_t ServiceWebSite::start(uint16_t port) {
    if (port == 0) {
        const int bound = server_->bind_to_any_port("127.0.0.1");
        if (bound < 0) throw std::runtime_error("the web host cannot listen");
        port_ = static_cast<uint16_t>(bound);
    } else {
        if (!server_->bind_to_port("127.0.0.1", port)) throw std::runtime_error("the web host cannot listen");
        port_ = port;
    }
    // Bound means listening: connections wait for the accepting thread.
    thread_ = std::make_unique<std::thread>([this] { server_->listen_after_bind(); });
    return port_;
}

void ServiceWebSite::stop() {
    if (!thread_) return;
    // A stop before the thread took up the socket would leave it accepting forever.
    while (!server_->is_running()) std::this_thread::yield();
    server_->stop();
    thread_->join();
    thread_.reset();
}

// Replaces an earlier setting for the path. With status 503 and count 2, the next two requests get
// 503 and the third reaches its handler.
void ServiceWebSite::failNext(const std::string& path, int status, int count) {
    std::lock_guard lock(mutex_);
    failures_[path] = {status, count};
}

void ServiceWebSite::setPaymentReply(std::string json) {
    std::lock_guard lock(mutex_);
    paymentReply_ = std::move(json);
}

// Returns a copy made under the lock, so the caller can walk through it while new requests are
// recorded.
std::vector<ServiceWebSite::Request> ServiceWebSite::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<ServiceWebSite::SurveyAnswer> ServiceWebSite::surveyAnswers() const {
    std::lock_guard lock(mutex_);
    return answers_;
}

// Uses up one failure when it returns true; otherwise `status` is not touched. An entry whose
// count has reached 0 stays in the map and no longer has an effect.
bool ServiceWebSite::scriptedFailure(const std::string& path, int& status) {
    std::lock_guard lock(mutex_);
    const auto failure = failures_.find(path);
    if (failure == failures_.end() || failure->second.second <= 0) return false;
    status = failure->second.first;
    --failure->second.second;
    return true;
}

void ServiceWebSite::record(Request request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
}

void ServiceWebSite::route() {
    // Runs before a handler is looked up, so requests for unknown paths are recorded too, and a
    // failure can be set for them.
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        Request seen{request.method, request.path, {}};
        // A parameter given several times is recorded with one value, the last one visited.
        for (const auto& [name, value] : request.params) seen.params[name] = value;
        record(std::move(seen));
        int status = 0;
        if (!scriptedFailure(request.path, status)) return httplib::Server::HandlerResponse::Unhandled;
        response.status = status;
        // Handled ends the request here, so a scripted failure carries only its status and the
        // path's own handler does not run.
        return httplib::Server::HandlerResponse::Handled;
    });

    const auto fixed = [this](const std::string& path, std::string title, std::string text) {
        // The texts are captured by copy because the handler outlives this call.
        server_->Get(path, [title, text](const httplib::Request&, httplib::Response& response) {
            sendPage(response, paragraph(title, text));
        });
    };
    fixed("/", "Quenta", "企业即时通讯。");
    fixed("/page/about/contract.jsp", "服务条款", "使用本服务即表示您同意以下条款。");
    fixed("/page/about/privacy.jsp", "隐私政策", "我们只为提供服务而保存您的资料。");
    fixed("/page/seehvqun", "了解Quenta群", "群是同事之间的多人会话。");

    server_->Get("/mobileclient/static/getFile.do", [](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.get_param_value("name");
        if (name == "iphoneHelp") return sendPage(response, paragraph("帮助", "如何使用Quenta。"));
        if (name == "orgFunHelp") return sendPage(response, paragraph("组织功能帮助", "如何管理组织。"));
        response.status = 404;
    });
    server_->Get("/b/requestAd", [](const httplib::Request& request, httplib::Response& response) {
        sendPage(response, paragraph("广告", "广告 " + request.get_param_value("adId")));
    });
    // Only digits match: /page/org/42 shows 42, and /page/org/x finds no page here.
    server_->Get(R"(/page/org/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        sendPage(response, paragraph("组织介绍", "组织 " + request.matches[1].str()));
    });

    // The pattern takes the whole rest of the path, slashes included, since Base64 text may
    // contain them.
    server_->Get(R"(/m/activity/mobileJoin/(.+))", [](const httplib::Request& request, httplib::Response& response) {
        const auto query = surveyQuery(request.matches[1].str());
        if (query.count("surveyId") == 0) {
            response.status = 400;
            return sendPage(response, paragraph("调查问卷", "问卷地址无效。"));
        }
        // The form names no action, so a browser posts it to the page's own address, which the
        // handler below serves.
        sendPage(response, page("调查问卷", "<h1>调查问卷 " + HTMLEscape::escape(query.at("surveyId")) +
                                                "</h1><form method=\"post\"><textarea name=\"answer\"></textarea>"
                                                "<button type=\"submit\">提交</button></form>"));
    });
    server_->Post(R"(/m/activity/mobileJoin/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        if (surveyQuery(request.matches[1].str()).count("surveyId") == 0 || !request.has_param("answer")) {
            response.status = 400;
            return sendPage(response, paragraph("调查问卷", "问卷地址无效。"));
        }
        {
            // The lock covers only the insertion. The answer is kept with the Base64 text from the
            // address, not with the fields read from it.
            std::lock_guard lock(mutex_);
            answers_.push_back({request.matches[1].str(), request.get_param_value("answer")});
        }
        sendPage(response, paragraph("调查问卷", "提交成功，谢谢参与！"));
    });

    server_->Get("/b/notifypayresult", [this](const httplib::Request& request, httplib::Response& response) {
        // Only the presence of `data` counts; its value is recorded with the request but does not
        // change the reply.
        if (!request.has_param("data")) {
            response.status = 400;
            return;
        }
        // Held while the reply is copied into the response, as setPaymentReply may replace it from
        // another thread.
        std::lock_guard lock(mutex_);
        response.set_content(paymentReply_, "application/json; charset=UTF-8");
    });

    // Returns whether the handler may go on; on false the refusal is already written. It is a JSON
    // status in an ordinary reply, not an HTTP error. Without a configured key, requests are not
    // checked.
    const auto keyAccepted = [this](const httplib::Request& request, httplib::Response& response) {
        if (placesKey_.empty() || request.get_param_value("key") == placesKey_) return true;
        sendJson(response, {{"status", "REQUEST_DENIED"}, {"results", nlohmann::json::array()}});
        return false;
    };
    server_->Get("/maps/api/place/search/json", [this, keyAccepted](const httplib::Request& request, httplib::Response& response) {
        if (!keyAccepted(request, response)) return;
        // A page token is looked at before the location, so a request for a further page need not
        // repeat its search.
        if (request.has_param("pagetoken")) return sendJson(response, places_.page(request.get_param_value("pagetoken")));
        const auto at = position(request.get_param_value("location"));
        if (!at) return sendJson(response, {{"status", "INVALID_REQUEST"}, {"results", nlohmann::json::array()}});
        sendJson(response, places_.search(at->first, at->second, request.get_param_value("keyword")));
    });
    // The public web map's stand-in: the place a link names, "label@latitude,longitude".
    server_->Get("/maps", [](const httplib::Request& request, httplib::Response& response) {
        // The route matches the whole path, so addresses under /maps/api/ still reach their own
        // handlers.
        sendPage(response, paragraph("地图", request.get_param_value("q")));
    });
    server_->Get("/maps/api/geocode/json", [this, keyAccepted](const httplib::Request& request, httplib::Response& response) {
        if (!keyAccepted(request, response)) return;
        // The same "lat,lng" form as the search's location, under another parameter name.
        const auto at = position(request.get_param_value("latlng"));
        if (!at) return sendJson(response, {{"status", "INVALID_REQUEST"}, {"results", nlohmann::json::array()}});
        sendJson(response, places_.reverse(at->first, at->second));
    });
}

}  // namespace quenta::service
