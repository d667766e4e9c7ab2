#pragma once

#include <cctype>
#include <cstddef>
#include <string>

namespace hv::test {

// The name of a value-parameterised case in the test list: what the case is, with each character that a test name
// cannot hold made "_", and its index, so that two cases alike in their words still differ. A case that the list
// names by its raw bytes gets a new name at every run.
inline std::string caseName(const std::string &description, std::size_t index) {
    std::string name;
    for (const char c : description) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name + '_' + std::to_string(index);
}

} // namespace hv::test
