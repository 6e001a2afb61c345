/*
 * Looks up the address of a coordinate with one HTTP request and reads it from the JSON answer.
 * start() wires the request's callbacks, and they reach the delegate through finish(), which
 * closes the lookup first. The callbacks hold a weak pointer, so a pending request does not keep a
 * dropped lookup alive. cancel() also clears the delegate, so it must be set again before another
 * start().
 */
#include "Platform/MapKit/MKReverseGeocoder.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/MapKit/MapSettings.h"
#include "Platform/Net/HTTPGetRequest.h"

namespace quenta {

MKReverseGeocoder::MKReverseGeocoder(CLLocationCoordinate2D coordinate) : coordinate_(coordinate) {}

MKReverseGeocoder::~MKReverseGeocoder() {
    if (request_) request_->clearDelegatesAndCancel();
}

std::string MKReverseGeocoder::lookupURL() const {
    const auto base = MapSettings::placesURL();
    if (!base) return "";
    char position[64];
    // "%f" writes six decimals: 31.23 and 121.47 become "31.230000,121.470000". Coordinates in
    // range take at most 22 characters, well within the buffer.
    std::snprintf(position, sizeof position, "%f,%f", coordinate_.latitude, coordinate_.longitude);
    return *base + "/maps/api/geocode/json?latlng=" + PercentEscapes::escapeQueryValue(position) +
           "&language=zh_CN&key=" + PercentEscapes::escapeQueryValue(MapSettings::placesKey());
}

void MKReverseGeocoder::start() {
    if (querying_) return;
    querying_ = true;
    const std::string url = lookupURL();
    std::weak_ptr<MKReverseGeocoder> weak = weak_from_this();
    if (url.empty()) {
        // Posted rather than called here, so start() returns before the delegate hears of the
        // failure, as with a real request.
        Dispatch::async_main([weak] {
            if (const auto self = weak.lock()) {
                self->finish([&](const Delegate& delegate) {
                    if (delegate.didFailWithError) delegate.didFailWithError(*self, "no places provider configured");
                });
            }
        });
        return;
    }
    request_ = std::make_shared<HTTPGetRequest>(url);
    HTTPGetRequest::Delegate answers;
    answers.requestFinished = [weak](const CachedURLResponse& response) {
        const auto self = weak.lock();
        if (!self) return;
        MKPlacemark placemark;
        const bool found = placemarkFromAnswer(std::string(response.data.begin(), response.data.end()), placemark);
        self->finish([&](const Delegate& delegate) {
            if (found && delegate.didFindPlacemark) delegate.didFindPlacemark(*self, placemark);
            if (!found && delegate.didFailWithError) delegate.didFailWithError(*self, "no place found");
        });
    };
    answers.requestFailed = [weak](const std::string& error) {
        if (const auto self = weak.lock()) {
            self->finish([&](const Delegate& delegate) {
                if (delegate.didFailWithError) delegate.didFailWithError(*self, error);
            });
        }
    };
    request_->setDelegate(std::move(answers));
    request_->startAsynchronous();
}

void MKReverseGeocoder::finish(const std::function<void(const Delegate&)>& call) {
    // Nothing is reported once cancel() or an earlier answer has ended the lookup. The flag and
    // the request are reset before the call, so the delegate sees isQuerying() false and may call
    // start() again.
    if (!querying_) return;
    querying_ = false;
    request_ = nullptr;
    const Delegate delegate = delegate_;  // the call may replace or drop this lookup
    call(delegate);
}

void MKReverseGeocoder::cancel() {
    querying_ = false;
    delegate_ = {};
    if (request_) request_->clearDelegatesAndCancel();
    request_ = nullptr;
}

bool placemarkFromAnswer(const std::string& body, MKPlacemark& placemark) {
    // With exceptions turned off, a malformed body parses to a discarded value, which is no object
    // and so fails the next check.
    const auto answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object()) return false;
    const auto status = answer.find("status");
    if (status == answer.end() || *status != "OK") return false;  // any other type reads as not OK
    const auto results = answer.find("results");
    if (results == answer.end() || !results->is_array() || results->empty()) return false;
    const auto& first = results->front();
    // find() on a value that is not an object gives end() instead of throwing, so it may come
    // before the is_object() check.
    const auto parts = first.find("placemark");
    if (!first.is_object() || parts == first.end() || !parts->is_object()) return false;
    const auto part = [&](const char* name) {
        const auto found = parts->find(name);
        return found != parts->end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    // The order must match the fields of MKPlacemark: all are strings, so a swapped pair would
    // still compile.
    placemark = {part("country"), part("administrativeArea"), part("subAdministrativeArea"), part("locality"),
                 part("subLocality"), part("thoroughfare"), part("subThoroughfare")};
    return true;
}

}  // namespace quenta
