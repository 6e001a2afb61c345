/*
 * Sends one POST at a time through a lazily created HTTPPostWorker and gathers the answer under
 * `mutex_`. post() binds the worker's four events to the private methods below, which fill the
 * buffer and finally call one of the two virtual hooks. The hooks run after the lock is released,
 * so an override may read the answer or start the next post from inside them.
 */
#include "Core/Network/Legacy/HVConnection.h"

#include <utility>

#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/Foundation/ProcessState.h"
#include "Platform/Net/NetworkActivityIndicator.h"

namespace quenta {

namespace {
std::mutex instanceMutex;
std::shared_ptr<HVConnection>& sharedInstance() {
    static std::shared_ptr<HVConnection> instance;
    return instance;
}
}  // namespace

std::shared_ptr<HVConnection> HVConnection::getInstance() {
    std::lock_guard lock(instanceMutex);
    auto& instance = sharedInstance();
    if (!instance) {
        instance.reset(new HVConnection());
        ProcessState::addReset(&instance, [] { resetInstance(); });
    }
    return instance;
}

void HVConnection::resetInstance() {
    // Declared before the lock, so the old instance is let go after the mutex is released; its
    // destructor may have to join the worker thread.
    std::shared_ptr<HVConnection> previous;
    std::lock_guard lock(instanceMutex);
    previous = std::move(sharedInstance());
}

void HVConnection::post(const std::string& url, const std::string& theBody) {
    HTTPPostWorker::Request request;
    request.url = PercentEscapes::escapeURL(url);
    request.headers = {"Content-Type: text/xml", "Content-Length: " + std::to_string(theBody.size()),
                       // No "100 Continue" round trip before a long body.
                       "Expect:"};
    request.body = toBytes(theBody);
    request.idleTimeout = kTimeout;

    // A strong pointer would form a cycle, as the worker owned by this object keeps the listener;
    // with the weak one, events that come after its destruction do nothing.
    const std::weak_ptr<HVConnection> weak = weak_from_this();
    auto call = [weak](auto step) {
        return [weak, step](auto&&... arguments) {
            if (const auto self = weak.lock()) ((*self).*step)(arguments...);
        };
    };
    HTTPPostWorker::Listener listener{call(&HVConnection::didReceiveResponse), call(&HVConnection::didReceiveData),
                                      call(&HVConnection::didFinishLoading), call(&HVConnection::didFailWithError)};
    {
        std::lock_guard lock(mutex_);
        bufData_.clear();
        if (!worker_) worker_ = std::make_unique<HTTPPostWorker>();
        // cancel() wants the main loop, so a post that replaces a running one has the same
        // condition.
        if (connection_) worker_->cancel(*connection_);
        connection_ = worker_->start(std::move(request), std::move(listener));
    }
    NetworkActivityIndicator::setVisible(true);
}

Bytes HVConnection::bufData() const {
    std::lock_guard lock(mutex_);
    return bufData_;
}

void HVConnection::setBufData(Bytes data) {
    std::lock_guard lock(mutex_);
    bufData_ = std::move(data);
}

std::string HVConnection::dataString() const {
    std::lock_guard lock(mutex_);
    return dataString_;
}

void HVConnection::setDataString(std::string text) {
    std::lock_guard lock(mutex_);
    dataString_ = std::move(text);
}

void HVConnection::connectionDidFailWithError(const Error&) {}

void HVConnection::connectionContentDidFinishLoading(const std::string&) {}

void HVConnection::didReceiveResponse() {
    std::lock_guard lock(mutex_);
    bufData_.clear();
}

void HVConnection::didReceiveData(const Bytes& data) {
    std::lock_guard lock(mutex_);
    bufData_.insert(bufData_.end(), data.begin(), data.end());
    // Rebuilt from the whole buffer, so text and bytes agree again after each piece, even if
    // setBufData() was called in between.
    dataString_ = toString(bufData_);
}

void HVConnection::didFailWithError(const Error& error) {
    {
        std::lock_guard lock(mutex_);
        connection_.reset();
    }
    NetworkActivityIndicator::setVisible(false);
    connectionDidFailWithError(error);
}

void HVConnection::didFinishLoading() {
    std::string content;
    {
        std::lock_guard lock(mutex_);
        connection_.reset();
        // Copied under the lock, so the hook's text stays whole even if it calls post(), which
        // empties the buffer.
        content = toString(bufData_);
    }
    NetworkActivityIndicator::setVisible(false);
    connectionContentDidFinishLoading(content);
}

}  // namespace quenta
