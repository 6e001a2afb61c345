#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/local-service/NearbyPlaces.h"

namespace httplib {
class Server;
}

namespace quenta::service {

// The service's web host on 127.0.0.1, over plain HTTP on a port of its own: the pages the client
// opens in its viewer (terms, privacy, help, the group page, advertisements, organisation
// information), the survey answering page with a form that posts the answer back, the payment
// report, and a stand-in of the places provider (search by keyword or types near a position,
// further pages by token, reverse geocoding). Requests are served on threads of its own; what it
// records is read under its lock.
class ServiceWebSite {
public:
    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> params;  // query and form values, decoded
    };
    struct SurveyAnswer {
        std::string query;  // the page's Base64 query, as it stood in the path
        std::string answer;
    };

    // placesKey: the key a places request must carry ("" accepts any).
    explicit ServiceWebSite(std::string placesKey = "");
    ~ServiceWebSite();
    ServiceWebSite(const ServiceWebSite&) = delete;
    ServiceWebSite& operator=(const ServiceWebSite&) = delete;

    // Listens on 127.0.0.1 (port 0: an ephemeral port) and returns the port.
    uint16_t start(uint16_t port = 0);
    void stop();
    uint16_t port() const { return port_; }

    // The next `count` requests of the path are answered with the HTTP status and no body.
    void failNext(const std::string& path, int status, int count = 1);
    // What the payment report endpoint answers (a JSON text).
    void setPaymentReply(std::string json);

    std::vector<Request> requests() const;
    std::vector<SurveyAnswer> surveyAnswers() const;

private:
    void route();
    bool scriptedFailure(const std::string& path, int& status);
    void record(Request request);

    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<std::thread> thread_;
    NearbyPlaces places_;
    std::string placesKey_;
    uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<SurveyAnswer> answers_;
    std::map<std::string, std::pair<int, int>> failures_;  // path -> (status, count)
    std::string paymentReply_ = R"({"data":"{\"payMoney\":0,\"remainHalvobi\":0}"})";
};

}  // namespace quenta::service
