/*
 * Reads a large object as a stream: pieces go through the long-string filter, then JsonEventReader
 * turns them into events for ListHandler. The handler sends an event to one of three builders: the
 * object itself, the list element under way, or a short-lived one for a scalar element. A finished
 * element goes to the caller and is dropped. Handler and filter number the strings alike, which is
 * how an emptied string is traced to its element.
 */
#include "Platform/Foundation/JsonListReader.h"

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonDocument.h"
#include "Platform/Foundation/JsonEventReader.h"
#include "Platform/Foundation/JsonLongStringFilter.h"

namespace quenta::JsonListReader {

namespace {

using Json = nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the object, but hands each element of its list on instead of keeping it.
class ListHandler : public nlohmann::json_sax<Json> {
public:
    // Apart from `object_`, the handler keeps references and a view, so the arguments must outlive
    // it. The false given to the builder turns its exceptions off.
    ListHandler(Json& object, std::string_view listKey, JsonLongStringFilter& filter, const OnElement& onElement,
                const OnListStart& onListStart, const ReadsString& readsString)
        : object_(object, false),
          members_(object),
          listKey_(listKey),
          filter_(filter),
          onElement_(onElement),
          onListStart_(onListStart),
          readsString_(readsString) {}

    bool null() override { return value([](DomBuilder& b) { return b.null(); }); }
    bool boolean(bool v) override { return value([&](DomBuilder& b) { return b.boolean(v); }); }
    bool number_integer(Json::number_integer_t v) override { return value([&](DomBuilder& b) { return b.number_integer(v); }); }
    bool number_unsigned(Json::number_unsigned_t v) override { return value([&](DomBuilder& b) { return b.number_unsigned(v); }); }
    bool number_float(Json::number_float_t v, const std::string& s) override {
        return value([&](DomBuilder& b) { return b.number_float(v, s); });
    }
    bool binary(Json::binary_t& v) override { return value([&](DomBuilder& b) { return b.binary(v); }); }
    bool string(std::string& v) override {
        countString();
        return value([&](DomBuilder& b) { return b.string(v); });
    }
    bool key(std::string& k) override {
        if (element_) {
            // An object's first key is added to the path and later ones replace it. For
            // {"a":{"b":1},"c":2} keys_ goes from a to a, b, back to a when the inner object
            // closes, and then to c.
            if (keyed_.back()) {
                keys_.back() = k;
            } else {
                keys_.push_back(k);
                keyed_.back() = true;
            }
            // Counted after keys_ is updated, so readsString_ sees the path that ends in this key.
            countString();
            return element_->key(k);
        }
        countString();
        // At depth 1 the key belongs to the object itself; deeper keys must not overwrite it, as
        // open() compares it with the list's key.
        if (depth_ == 1) lastKey_ = k;
        return object_.key(k);
    }
    bool start_object(size_t size) override { return open([&](DomBuilder& b) { return b.start_object(size); }, false); }
    bool start_array(size_t size) override { return open([&](DomBuilder& b) { return b.start_array(size); }, true); }
    bool end_object() override { return close([](DomBuilder& b) { return b.end_object(); }); }
    bool end_array() override { return close([](DomBuilder& b) { return b.end_array(); }); }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    bool isObject() const { return isObject_; }

private:
    template <class Event>
    bool value(Event event) {
        // An open element comes first because inList_ stays true while it is being built.
        if (element_) return event(*element_);
        if (!inList_) return event(object_);
        // A scalar element: complete at once.
        Json scalar;
        DomBuilder builder(scalar, false);
        const bool ok = event(builder);
        finishElement(std::move(scalar));
        return ok;
    }

    template <class Event>
    bool open(Event event, bool array) {
        // Counted before anything is built, so a container at depth kMaxDepth + 1 ends the
        // reading. This covers list elements and the members outside the list alike.
        if (++depth_ > JsonDocument::kMaxDepth) return false;
        if (depth_ == 1) isObject_ = !array;
        if (element_) {
            keyed_.push_back(false);
            return event(*element_);
        }
        if (inList_) {
            // The list is at depth 2, so an element that is an object or array opens at depth 3.
            // It gets a fresh value, as the previous one was moved out, and an empty path with one
            // entry for itself.
            elementValue_ = Json();
            element_ = std::make_unique<DomBuilder>(elementValue_, false);
            elementDepth_ = depth_;
            keyed_.assign(1, false);
            return event(*element_);
        }
        // An array deeper down under the same key does not count: in {"x":{"items":[1]}} with list
        // key "items" the array is at depth 3 and is kept as an ordinary member.
        inList_ = array && depth_ == 2 && lastKey_ == listKey_;
        // Asked before the array's start reaches object_. If the key occurs twice with an array,
        // the question is put again and the new answer holds for the second list.
        if (inList_) handsOn_ = !onListStart_ || onListStart_(members_);
        // The list's start and end events go to object_ but its elements do not, which leaves it
        // empty there.
        return event(object_);
    }

    template <class Event>
    bool close(Event event) {
        // The depth of the container now closing, taken before the decrement: 3 for a list
        // element, 2 for the list, 1 for the whole object.
        const size_t closing = depth_--;
        if (element_) {
            const bool ok = event(*element_);
            // An array or an empty object put no key on the path, so there is none to take off.
            if (keyed_.back()) keys_.pop_back();
            keyed_.pop_back();
            if (closing == elementDepth_) {
                // The builder refers to elementValue_, so it is ended before the value is moved
                // away.
                element_.reset();
                finishElement(std::move(elementValue_));
            }
            return ok;
        }
        if (inList_ && closing == 2) inList_ = false;
        return event(object_);
    }

    // Every string, keys included, in the filter's order; only an element's that the caller reads
    // count for it.
    void countString() {
        // wasEmptied() stands first so that strings_ advances for strings outside the list and
        // those the caller does not read as well; skipping one would shift the numbers of all that
        // follow against the filter's.
        if (filter_.wasEmptied(strings_++) && (element_ || inList_) && (!readsString_ || readsString_(keys_))) {
            elementEmptied_ = true;
        }
    }

    void finishElement(Json element) {
        const bool emptied = elementEmptied_;
        // Cleared even when the element is dropped, or the mark would pass to the next element.
        elementEmptied_ = false;
        if (handsOn_) onElement_(std::move(element), emptied);
    }

    DomBuilder object_;
    const Json& members_;  // what object_ has built
    std::string_view listKey_;
    JsonLongStringFilter& filter_;
    const OnElement& onElement_;
    const OnListStart& onListStart_;
    const ReadsString& readsString_;
    bool handsOn_ = true;
    size_t depth_ = 0;
    bool isObject_ = false;
    std::string lastKey_;
    bool inList_ = false;
    std::unique_ptr<DomBuilder> element_;
    Json elementValue_;
    size_t elementDepth_ = 0;
    // Within an element: the keys the current value stands under (ReadsString), and of each
    // array or object open in it, whether one of its keys is among them.
    std::vector<std::string> keys_;
    std::vector<bool> keyed_;
    bool elementEmptied_ = false;
    uint64_t strings_ = 0;
};

}  // namespace

std::optional<nlohmann::json> read(const NextPiece& nextPiece, std::string_view listKey, size_t maxStringLength,
                                   const OnElement& onElement, const OnListStart& onListStart,
                                   const ReadsString& readsString) {
    JsonLongStringFilter filter(maxStringLength);
    std::string piece;
    const auto filteredPiece = [&](std::string& filtered) {
        filtered.clear();
        // When the filter passes on nothing from a piece, the next one is fed, so a true answer
        // comes with at least one character.
        while (filtered.empty()) {
            if (!nextPiece(piece)) return false;
            filter.feed(piece, filtered);
        }
        return true;
    };
    Json object;
    ListHandler handler(object, listKey, filter, onElement, onListStart, readsString);
    // A text that is valid JSON but whose outermost value is an array or a scalar is read to its
    // end and then answered with nothing.
    if (!JsonEventReader::read(filteredPiece, handler) || !handler.isObject()) return std::nullopt;
    return object;
}

}  // namespace quenta::JsonListReader
