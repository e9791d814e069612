/*
 * Makes random hex text from the system's source and checks such text afterwards, by its shape or
 * against another. The functions keep no state between calls. randomHex() gives two digits for
 * each byte or throws, never a shorter text.
 */
#include "tokens.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace trudgemere::server {

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("/dev/urandom cannot be opened");
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::read(fd, raw.data() + got, bytes - got);
        // A signal came before any byte was read: try again. Other errors, and an end of file,
        // throw.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("/dev/urandom cannot be read");
        }
        // read() may give fewer bytes than asked, so the next one goes on from here.
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (const unsigned char byte : raw) {
        // High half first: 0xa7 becomes "a7".
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

bool isRoomId(std::string_view text) {
    if (text.size() != 16) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool sameToken(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Differing bits pile up, so one unequal pair anywhere leaves this nonzero.
        differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    // Read through a volatile so that the loop is not cut short.
    volatile unsigned char result = differ;
    return result == 0;
}

}  // namespace trudgemere::server
