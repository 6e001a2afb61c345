/*
 * Builds a reproducible list of people names for benchmarks to work on. One generator with a fixed
 * seed drives every choice, so within one build equal counts give equal lists, and a shorter list
 * is the start of a longer one. For each entry a first draw chooses the kind, then further draws
 * choose its parts.
 */
#pragma once

#include <random>
#include <string>
#include <vector>

namespace quenta::bench {

// A directory-like mix of names: mostly Chinese (surname and one or two given characters), some
// Latin, some beginning with digits or other characters, and a few unnamed entries.
inline std::vector<std::string> mixedNames(std::size_t count) {
    const std::vector<std::string> surnames = {"张", "王", "李", "赵", "陈", "刘", "杨", "黄", "周", "吴",
                                               "徐", "孙", "马", "朱", "胡", "曾", "单", "乐", "查", "欧阳"};
    const std::vector<std::string> given = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳",
                                            "杰", "娟", "涛", "明", "超", "秀", "霞", "平", "刚", "桂", "英", "华",
                                            "玉", "萍", "红", "建", "文", "辉", "鹏", "飞", "宇", "浩", "然", "晨"};
    const std::vector<std::string> latin = {"Alice", "bob", "Carol", "david", "Eve", "Frank", "grace", "Heidi",
                                            "ivan", "Judy", "Mallory", "oscar", "Peggy", "trent", "Victor", "Wendy"};
    std::mt19937 random(20260315);
    const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The bounds below are cumulative: 0 to 69 is 70 %, 70 to 84 is 15 %, 85 to 94 is 10 %, 95
        // to 98 is 4 %, and 99 alone is 1 %.
        const unsigned kind = random() % 100;
        if (kind < 70) {
            // About half get a second given part; the others share 20 × 36 = 720 combinations, so
            // large lists repeat names.
            names.push_back(pick(surnames) + pick(given) + (random() % 2 ? pick(given) : ""));
        } else if (kind < 85) {
            names.push_back(pick(latin) + " " + pick(latin) + std::to_string(random() % 100));
        } else if (kind < 95) {
            names.push_back(std::to_string(random() % 10000) + pick(given));
        } else if (kind < 99) {
            names.push_back("#" + pick(latin));
        } else {
            names.push_back("未命名");
        }
    }
    return names;
}

}  // namespace quenta::bench
