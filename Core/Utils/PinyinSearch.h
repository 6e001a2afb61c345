#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quenta {

// The pinyin-aware search of a people list (Utils::isHasInCapital), with the costly parts done
// once: a Name keeps the search tokens and the case-folded text of one name, made when the list
// is loaded; a PinyinSearch keeps one keyword, made once per keystroke. Matching a Name then
// neither tokenises nor allocates. Both are plain values, safe to read from several threads.
class PinyinSearch {
public:
    class Name {
    public:
        explicit Name(std::string_view name);
        const std::string& text() const { return text_; }

    private:
        friend class PinyinSearch;
        std::string text_;
        std::string folded_;               // case-folded, for the plain-text test
        std::vector<std::string> tokens_;  // none for a name of digits only
    };

    explicit PinyinSearch(std::string_view key);

    // Whether the key finds the name: the key's characters, in order, run through the pinyin and
    // text tokens of the name (张三 is found by zs, zhangs, zsa and ang, not by sz), or the name
    // contains the key ignoring case. An empty name or key finds nothing.
    bool finds(const Name& name) const;

    // The lower-case tokens of a text: runs of characters ended by white space (and by
    // punctuation when asked) and by Chinese characters, and the pinyin of each Chinese character.
    static std::vector<std::string> tokensOf(std::string_view text, bool punctuationSeparates);

private:
    bool runsThrough(const std::vector<std::string>& tokens) const;

    std::string lowercased_;
    std::vector<std::size_t> characterStarts_;  // byte offset of each character, then the end
    std::string folded_;
};

}  // namespace quenta
