/*
 * Drives all transfers of one worker through a single libcurl multi handle on a dedicated thread.
 * start() and cancel() only queue their request under the mutex and wake the thread; run() takes
 * over both queues, adds and removes transfers, lets libcurl move data and collects the finished
 * ones. Outcomes go the other way through State::post(), which queues them on the main loop and
 * looks up the listener there in `active`. Erasing an entry from `active` is therefore what
 * silences a transfer, whatever the worker thread is still doing.
 */
#include "Core/Network/Legacy/HTTPPostWorker.h"

#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <curl/curl.h>

#include "Platform/Foundation/RunLoop.h"

namespace quenta {

namespace {
// How long the worker sleeps in one wait when nothing wakes it; transfers' own time-outs are
// checked at least this often.
constexpr int kPollMillis = 1000;
}  // namespace

struct HTTPPostWorker::State : std::enable_shared_from_this<State> {
    struct Transfer {
        State* state = nullptr;
        TransferId id = 0;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        Bytes body;
        bool responded = false;
        char errorText[CURL_ERROR_SIZE] = {};

        // The easy handle goes first, because it refers to the header list and to `body`, neither
        // of which libcurl copies.
        ~Transfer() {
            curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
        }
        // The response is reported once, before the first piece of the answer.
        void respond();
    };

    State() {
        static std::once_flag globalInit;
        std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
    }

    // Worker thread ------------------------------------------------------------------------------
    void run();
    void begin(TransferId id, Request request);
    void end(Transfer& transfer);
    void finished(Transfer& transfer, CURLcode result);
    // Posts an event of a transfer to the main loop; it runs there only if the transfer is still
    // active then. The last event makes it inactive.
    void post(TransferId id, std::function<void(const Listener&)> event, bool last = false);

    static size_t onHeader(char* data, size_t size, size_t count, void* context);
    static size_t onData(char* data, size_t size, size_t count, void* context);

    CURLM* multi = nullptr;
    std::thread thread;
    std::map<TransferId, std::unique_ptr<Transfer>> running;  // worker thread

    // Guards the members below; `running` and the transfers in it are left to the worker thread.
    std::mutex mutex;
    std::map<TransferId, Listener> active;
    std::vector<std::pair<TransferId, Request>> toStart;
    std::vector<TransferId> toCancel;
    bool stopping = false;
    TransferId nextId = 1;
};

void HTTPPostWorker::State::run() {
    for (;;) {
        std::vector<std::pair<TransferId, Request>> starting;
        std::vector<TransferId> cancelling;
        bool stop;
        {
            std::lock_guard lock(mutex);
            starting.swap(toStart);
            cancelling.swap(toCancel);
            stop = stopping;
        }
        // Starts come before cancels: a transfer started and cancelled within one round is then
        // found in `running` and ended, where the other order would leave it going.
        for (auto& [id, request] : starting) begin(id, std::move(request));
        for (const TransferId id : cancelling) {
            if (const auto found = running.find(id); found != running.end()) end(*found->second);
        }
        if (stop) break;
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The result is passed by value, since end() removes the handle and libcurl's message
            // is invalid after that.
            finished(*transfer, message->data.result);
        }
        // A wake-up sent between the swap above and this call is not lost: curl_multi_wakeup()
        // makes the next poll return at once.
        curl_multi_poll(multi, nullptr, 0, kPollMillis, nullptr);
    }
    while (!running.empty()) end(*running.begin()->second);
    curl_multi_cleanup(multi);
}

void HTTPPostWorker::State::begin(TransferId id, Request request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->state = this;
    transfer->id = id;
    transfer->body = std::move(request.body);
    for (const auto& header : request.headers) transfer->headers = curl_slist_append(transfer->headers, header.c_str());
    CURL* easy = transfer->easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so the body was moved into the transfer before this and must
    // not change while the transfer runs.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(transfer->body.data()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    const long idleSeconds = static_cast<long>(request.idleTimeout.count());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, idleSeconds);
    // Below 1 byte per second for idleSeconds, 30 by default, the transfer fails as timed out; one
    // that keeps moving has no overall limit.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, idleSeconds);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // The transfer's address is given to libcurl here and for both callbacks; it stays valid
    // because only the unique_ptr moves into `running`.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &State::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &State::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (const CURLMcode added = curl_multi_add_handle(multi, easy); added != CURLM_OK) {
        post(id, [text = std::string(curl_multi_strerror(added))](const Listener& listener) {
            listener.didFailWithError(Error{kErrorDomain, -1, text});
        }, true);
        return;
    }
    running.emplace(id, std::move(transfer));
}

void HTTPPostWorker::State::end(Transfer& transfer) {
    const TransferId id = transfer.id;
    curl_multi_remove_handle(multi, transfer.easy);
    running.erase(id);  // destroys the transfer
}

void HTTPPostWorker::State::finished(Transfer& transfer, CURLcode result) {
    if (result == CURLE_OK) {
        post(transfer.id, [](const Listener& listener) { listener.didFinishLoading(); }, true);
    } else {
        const std::string text = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
        post(transfer.id, [error = Error{kErrorDomain, static_cast<int>(result), text}](const Listener& listener) {
            listener.didFailWithError(error);
        }, true);
    }
    end(transfer);
}

// The event holds the State by shared_ptr, so it can still run after the worker object is gone.
// The listener is taken out under the lock and called without it, so it may call start() or
// cancel() itself.
void HTTPPostWorker::State::post(TransferId id, std::function<void(const Listener&)> event, bool last) {
    RunLoop::main().post([state = shared_from_this(), id, event = std::move(event), last] {
        Listener listener;
        {
            std::lock_guard lock(state->mutex);
            const auto found = state->active.find(id);
            if (found == state->active.end()) return;
            listener = last ? std::move(found->second) : found->second;
            if (last) state->active.erase(found);
        }
        event(listener);
    });
}

void HTTPPostWorker::State::Transfer::respond() {
    // Reached from each blank header line, that of an interim 1xx response included, and from each
    // piece of the answer; only the first call reports.
    if (responded) return;
    responded = true;
    state->post(id, [](const Listener& listener) { listener.didReceiveResponse(); });
}

size_t HTTPPostWorker::State::onHeader(char* data, size_t size, size_t count, void* context) {
    const std::string_view line(data, size * count);
    // The blank line ends the response's headers.
    if (line == "\r\n" || line == "\n") static_cast<Transfer*>(context)->respond();
    return size * count;
}

size_t HTTPPostWorker::State::onData(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    transfer.respond();
    // libcurl's buffer is valid only during this callback, so the event takes a copy.
    transfer.state->post(transfer.id, [bytes = Bytes(data, data + size * count)](const Listener& listener) {
        listener.didReceiveData(bytes);
    });
    return size * count;
}

HTTPPostWorker::HTTPPostWorker() : state_(std::make_shared<State>()) {
    state_->thread = std::thread([state = state_.get()] { state->run(); });
}

HTTPPostWorker::~HTTPPostWorker() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->active.clear();
    }
    curl_multi_wakeup(state_->multi);
    // The thread holds only a raw pointer to the State, so it must have ended before the State can
    // go.
    state_->thread.join();
}

HTTPPostWorker::TransferId HTTPPostWorker::start(Request request, Listener listener) {
    TransferId id;
    {
        std::lock_guard lock(state_->mutex);
        id = state_->nextId++;
        // The listener is registered together with the request, so the first event finds it unless
        // the transfer was cancelled; ids are not reused.
        state_->active.emplace(id, std::move(listener));
        state_->toStart.emplace_back(id, std::move(request));
    }
    curl_multi_wakeup(state_->multi);
    return id;
}

void HTTPPostWorker::cancel(TransferId id) {
    {
        std::lock_guard lock(state_->mutex);
        // Events already waiting on the main loop now find no listener; an unknown or finished id
        // does no harm.
        state_->active.erase(id);
        state_->toCancel.push_back(id);
    }
    curl_multi_wakeup(state_->multi);
}

}  // namespace quenta
