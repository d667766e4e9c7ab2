#include "NetworkTestSupport.h"

namespace hv::test {

// The answers are copies: QCoro moves from an lvalue given to co_return, which would empty the members. Out of the
// header, since GCC compiles a coroutine's body in every unit that sees it, and every test of the data provider
// sees the header.
NetworkManager::TokenProvider FakeCredentials::provider() {
    return {
        [this]() -> QCoro::Task<std::optional<QString>> { co_return std::optional<QString>(accessToken); },
        [this]() -> QCoro::Task<std::optional<QString>> { co_return std::optional<QString>(refreshToken); },
        [this](AuthInfo info) -> QCoro::Task<> {
            accessToken = info.accessToken;
            refreshToken = info.refreshToken;
            updates.append(info);
            co_return;
        },
    };
}

} // namespace hv::test
