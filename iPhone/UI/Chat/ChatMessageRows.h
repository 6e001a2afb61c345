#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Core/Model/HVModelMessage.h"

namespace quenta {

// The messages a conversation screen shows, oldest first, one table row each, with the day text
// shown above each (empty when it is the day of the message before). Taking a fresh list from the
// open-dialog cache answers which rows came, went or look different, so that the table changes
// only there: a new message is one row insertion, never a reload of the whole table. Main thread.
class ChatMessageRows {
public:
    using Message = std::shared_ptr<HVModelMessage>;

    struct Row {
        Message message;
        std::string dayText;
        // The message's day and time of day, and the send time they were made from (kept: making
        // them is costly).
        std::string day;
        std::string time;
        int64_t date = 0;
    };

    // What changed between two lists. Deleted rows are numbered as before the change, inserted and
    // reloaded ones as after it; `whole` means the lists share too little: reload the table.
    struct Change {
        bool whole = false;
        std::vector<int> deleted;
        std::vector<int> inserted;
        std::vector<int> reloaded;
        bool empty() const { return !whole && deleted.empty() && inserted.empty() && reloaded.empty(); }
    };

    // Replaces the rows by the messages, every one: each gets its day text and is marked read (a
    // model made before the message had a server id learns it). Models are made as rows are shown.
    Change take(const std::vector<Message>& messages);
    // Removes the rows of the listed local ids.
    Change remove(const std::set<int64_t>& msgIds);

    // How a conversation screen readies a message it lists (either screen): the message is marked
    // read through the open-dialog cache, and its model, once made, learns the message's server id
    // and send state and is unchecked. Answers the record to show (the read one).
    static Message prepare(const Message& message);
    // A listed message's display model: the one made, else one made now (its row is shown).
    static std::shared_ptr<HVChatData> modelOf(const Message& message);
    // A listed message's display model when it is made already (here or by the layout queue).
    static std::shared_ptr<HVChatData> madeModelOf(const Message& message);

    int size() const { return static_cast<int>(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    const Row& at(int row) const { return rows_.at(static_cast<size_t>(row)); }
    // The row of the message's local id, -1 for none.
    int rowOf(int64_t msgId) const;
    // Whether the message names a sender address (a member's message, not a system line).
    static bool hasSender(const HVModelMessage& message);

private:
    // What a kept row shows that may change without the message changing place.
    struct Look {
        std::string_view dayText;
        const void* model;
        int64_t state;
        int64_t serverID;
        bool first;
        bool previousHasSender;
        bool operator==(const Look&) const = default;
    };

    // The rows shown before, looked up by a message's identity.
    class Shown {
    public:
        explicit Shown(const std::vector<Row>& rows) : rows_(rows) {}
        const Row* find(int64_t identity);

    private:
        const std::vector<Row>& rows_;
        size_t next_ = 0;
        std::unordered_map<int64_t, size_t> byIdentity_;
    };

    // The message's local id; a message not stored yet stands for itself.
    static int64_t identityOf(const Message& message);
    // The prepared message's row after `previous` (null: the first row); the row `before` that
    // showed it keeps its day and time when its send time is the same.
    static Row rowOf(const Message& message, const Row* before, const Row* previous);
    // The rows of the messages.
    std::vector<Row> rowsOf(const std::vector<Message>& messages) const;
    // When the messages are the shown rows followed by new ones (the way messages arrive), adds
    // the new ones' rows without walking the others' texts again; none otherwise.
    std::optional<Change> append(const std::vector<Message>& messages);
    static Look lookOf(const std::vector<Row>& rows, size_t i);
    // Applies `rows` and answers the change from the rows shown before.
    Change replaceWith(std::vector<Row> rows);

    std::vector<Row> rows_;
};

}  // namespace quenta
