// Reading one page of the organisation directory (2,000 members, about 1.1 MB of JSON) into
// member records, against parsing the same bytes into a JSON document alone. Goal: at most 2x.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Model/HVModelOrganizationMember.h"

namespace {

using Json = nlohmann::json;

constexpr int kMembers = 2000;

std::string organisationPage() {
    Json members = Json::array();
    for (int index = 0; index < kMembers; ++index) {
        const std::string number = std::to_string(13800000000LL + index);
        members.push_back({
            {"id", 9007199254740993LL + index},
            {"orgId", 9007199254740000LL},
            {"name", "张三丰" + std::to_string(index)},
            {"photoResId", "2f1c6a0e-8d7b-4c55-9a43-" + std::to_string(100000000000LL + index)},
            {"company", "北京某某科技股份有限公司华东区分公司"},
            {"position", "高级软件工程师（客户端与服务端架构）"},
            {"mobile", number},
            {"telephone", "010-8888" + std::to_string(1000 + index % 9000)},
            {"email", "user" + std::to_string(index) + "@example.com.cn"},
            {"fax", "010-6666" + std::to_string(1000 + index % 9000)},
            {"address", "上海市浦东新区张江高科技园区碧波路690号" + std::to_string(index % 50) + "号楼三层"},
            {"roleCode", index % 10 == 0 ? "ORG-ADMIN,ORG-MEMBER" : "ORG-MEMBER"},
            {"seq", index},
            {"status", 0},
            {"registered", index % 3 == 0 ? 1 : 0},
            {"createTime", 1700000000000LL + index},
            {"modifyTime", 1700000500000LL + index},
        });
    }
    return Json{{"stateCode", 0}, {"stateDesc", "成功"}, {"orgMembers", std::move(members)}}.dump();
}

// glibc hands freed memory back to the system once the free top of the heap passes a threshold
// that it raises by itself as large blocks come and go; whether the larger of the two working sets
// crosses it decides whether every round pays hundreds of page faults. A fixed threshold keeps
// both measurements on the parsing itself.
const bool kHeapKept = mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1;

const std::string& page() {
    static const std::string text = organisationPage();
    return text;
}

void parseDocument() {
    Json body = Json::parse(page());
    benchmark::DoNotOptimize(body);
}

void parseIntoMemberRecords() {
    const Json body = Json::parse(page());
    std::vector<std::shared_ptr<quenta::HVModelOrganizationMember>> members;
    const Json& list = body.at("orgMembers");
    members.reserve(list.size());
    for (const Json& element : list) {
        auto member = std::make_shared<quenta::HVModelOrganizationMember>();
        member->parseJsonData(element);
        members.push_back(std::move(member));
    }
    benchmark::DoNotOptimize(members);
}

void BM_ParseDocumentOnly(benchmark::State& state) {
    for (auto _ : state) parseDocument();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page().size()));
}

void BM_ParseIntoMemberRecords(benchmark::State& state) {
    for (auto _ : state) parseIntoMemberRecords();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page().size()));
    state.counters["members"] = kMembers;
    state.counters["heapKept"] = kHeapKept;
}

// Both in turn, so that a busy machine slows both alike: "ratio" is the time into records over
// the time into the document alone (goal: at most 2).
void BM_RecordsOverDocumentRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration document{}, records{};
    for (auto _ : state) {
        const auto start = Clock::now();
        parseDocument();
        const auto middle = Clock::now();
        parseIntoMemberRecords();
        const auto end = Clock::now();
        document += middle - start;
        records += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["ratio"] = static_cast<double>(records.count()) / static_cast<double>(document.count());
}

BENCHMARK(BM_ParseDocumentOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseIntoMemberRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsOverDocumentRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
