#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quenta {

// The header fields of an HTTP request or response. Names compare without regard to case.
class HTTPHeaders {
public:
    // Sets a field, replacing one of the same name.
    void set(std::string name, std::string value);
    std::optional<std::string> value(std::string_view name) const;
    // True when the "Cache-Control" field lists `directive` ("no-store", "private", ...), in any
    // case and with or without an argument ("private=\"Set-Cookie\"" lists "private").
    bool cacheControlHas(std::string_view directive) const;

private:
    struct LessIgnoringCase {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::map<std::string, std::string, LessIgnoringCase> fields_;
};

}  // namespace quenta
