// Reading 1,000 message bodies with Base64 texts into records, against reading the same bytes into
// a JSON document alone. Compare the figures of one run: the goal is a ratio of at most 2.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Model/HVModelMessage.h"
#include "Platform/Foundation/Base64.h"

using namespace quenta;
using Json = nlohmann::json;

namespace {

constexpr int kMessages = 1000;

// A batch as the service sends it: group and one-to-one messages, texts of 10 to 200 characters
// of mixed Chinese and Latin, every fourth one wrapped in lines of 76 characters.
std::string messageBatch() {
    Json batch = Json::array();
    for (int index = 0; index < kMessages; ++index) {
        std::string text;
        for (int piece = 0; piece < 1 + index % 20; ++piece) text += piece % 2 ? "你好，今天开会吗？" : "see you at 10:00 ";
        std::string encoded = Base64::encode(std::string_view(text));
        if (index % 4 == 0) {
            for (size_t at = 76; at < encoded.size(); at += 78) encoded.insert(at, "\r\n");
        }
        const bool group = index % 3 != 0;
        const std::string dialogId = group ? "Qun-" + std::to_string(9007199254740993LL + index % 7) : "139" + std::to_string(10000000 + index);
        batch.push_back({{"id", 9007199254740993LL + index}, {"messageType", group ? 2 : 1}, {"category", 0},
                         {"contentType", 0}, {"dialogId", dialogId}, {"direction", 2}, {"selfInfo", "13800000000"},
                         {"contactInfos", Json::array({{{"sendResult", 0}, {"value", "13911112222"}}})},
                         {"message", encoded}, {"status", 0}, {"sendingState", 0},
                         {"sendTime", 1700000000000LL + index}, {"beenRead", 0}});
    }
    return batch.dump();
}

void BM_JsonDocumentOnly(benchmark::State& state) {
    const std::string bytes = messageBatch();
    for (auto _ : state) {
        Json document = Json::parse(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_JsonDocumentOnly)->Unit(benchmark::kMillisecond);

void BM_MessageRecords(benchmark::State& state) {
    const std::string bytes = messageBatch();
    for (auto _ : state) {
        const Json document = Json::parse(bytes);
        std::vector<std::shared_ptr<HVModelMessage>> messages;
        messages.reserve(document.size());
        for (const Json& body : document) {
            auto message = std::make_shared<HVModelMessage>();
            message->parseJsonData(body);
            messages.push_back(std::move(message));
        }
        benchmark::DoNotOptimize(messages);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_MessageRecords)->Unit(benchmark::kMillisecond);

}  // namespace
