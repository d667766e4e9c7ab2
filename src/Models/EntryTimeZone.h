#pragma once

#include <QTimeZone>

#include <utility>

namespace hv {

// A QTimeZone that moves. Qt's own only copies, which reaches into the zone's shared data on every move and on
// the destruction of what was moved from: a reload moves thousands of entries, each with a zone of its own.
class EntryTimeZone : public QTimeZone {
public:
    EntryTimeZone() noexcept = default;
    EntryTimeZone(const QTimeZone &zone) : QTimeZone(zone) {}
    EntryTimeZone(QTimeZone &&zone) noexcept { swap(zone); }
    EntryTimeZone(const EntryTimeZone &) = default;
    EntryTimeZone(EntryTimeZone &&other) noexcept { swap(other); }
    ~EntryTimeZone() = default;

    EntryTimeZone &operator=(const EntryTimeZone &) = default;
    EntryTimeZone &operator=(EntryTimeZone &&other) noexcept {
        swap(other);
        return *this;
    }
};

} // namespace hv
