#pragma once

// A record's making, copying, moving and ending, declared in its struct and defaulted in its .cpp: the code is
// emitted once there instead of in every unit that copies the record.
#define HV_RECORD_COPIES(Record)                                                                                       \
    Record();                                                                                                          \
    Record(const Record &);                                                                                            \
    Record(Record &&) noexcept;                                                                                        \
    Record &operator=(const Record &);                                                                                 \
    Record &operator=(Record &&) noexcept;                                                                             \
    ~Record()

#define HV_RECORD_COPIES_DEFAULTED(Record)                                                                             \
    Record::Record() = default;                                                                                        \
    Record::Record(const Record &) = default;                                                                          \
    Record::Record(Record &&) noexcept = default;                                                                      \
    Record &Record::operator=(const Record &) = default;                                                               \
    Record &Record::operator=(Record &&) noexcept = default;                                                           \
    Record::~Record() = default

// The same for a record declared inside another type, Scope::Record.
#define HV_NESTED_RECORD_COPIES_DEFAULTED(Scope, Record)                                                               \
    Scope::Record::Record() = default;                                                                                 \
    Scope::Record::Record(const Record &) = default;                                                                   \
    Scope::Record::Record(Record &&) noexcept = default;                                                               \
    Scope::Record &Scope::Record::operator=(const Record &) = default;                                                 \
    Scope::Record &Scope::Record::operator=(Record &&) noexcept = default;                                             \
    Scope::Record::~Record() = default
