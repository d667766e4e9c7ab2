#pragma once

#include <QString>

#include <optional>

namespace hv {

// One parameter of a request's query: a name and, unless the parameter is a bare name, its value.
struct URLQueryItem {
    QString name;
    std::optional<QString> value;

    friend bool operator==(const URLQueryItem &, const URLQueryItem &) = default;
};

} // namespace hv
