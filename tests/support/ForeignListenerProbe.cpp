// A server of the single-instance channel's socket for the tests, run as root: binds the socket at the path
// given, then listens as the user given ("nobody" or "root") and reports how many bytes a peer wrote. A server
// that listens as nobody stands behind a socket file of root's: its credentials and its file disagree.
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc != 3 || std::strlen(argv[1]) >= sizeof(sockaddr_un::sun_path)) {
        return 2;
    }
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, argv[1]);
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        return 3;
    }
    constexpr uid_t nobody = 65534;
    if (std::strcmp(argv[2], "nobody") == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
        return 4;
    }
    if (::listen(server, 1) != 0) {
        return 5;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    const int peer = ::accept(server, nullptr, nullptr);
    char buffer[4096];
    long received = 0;
    for (ssize_t count = 0; peer >= 0 && (count = ::read(peer, buffer, sizeof(buffer))) > 0;) {
        received += count;
    }
    std::printf("received %ld\n", received);
    return 0;
}
