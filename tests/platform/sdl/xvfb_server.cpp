#include "xvfb_server.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sdltest {
namespace {

struct Server {
    bool tried = false;
    bool ok = false;
    std::string error;
    pid_t pid = -1;
    std::string folder;
};

Server& TheServer() {
    static auto* server = new Server;
    return *server;
}

// After SDL's own exit handlers, which were registered later and so run earlier: SDL closes its
// connection before the server goes.
void StopAtExit() {
    Server& s = TheServer();
    if (s.pid > 0) {
        kill(s.pid, SIGTERM);
        waitpid(s.pid, nullptr, 0);
        s.pid = -1;
    }
    if (!s.folder.empty()) {
        std::remove((s.folder + "/Xvfb_screen0").c_str());
        std::remove((s.folder + "/xvfb.log").c_str());
        rmdir(s.folder.c_str());
    }
}

uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

int Shift(uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

bool Launch(Server& s, int width, int height) {
    char folder[] = "/tmp/hoverfare-xvfb-XXXXXX";
    if (!mkdtemp(folder)) {
        s.error = std::string("cannot make a folder for the screen: ") + std::strerror(errno);
        return false;
    }
    s.folder = folder;
    int fds[2];
    if (pipe(fds) != 0) {
        s.error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    const std::string log = s.folder + "/xvfb.log";
    const char* argv[] = {"Xvfb",      "-displayfd", fd.c_str(), "-screen", "0",        screen.c_str(),
                          "-nolisten", "tcp",        "-fbdir",   folder,    "-noreset", nullptr};
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(126);
        close(fds[0]);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        s.error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    s.pid = pid;
    std::atexit(StopAtExit);
    // The server writes its display number once it accepts connections.
    std::string number;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) break;
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        std::ifstream in(log);
        const std::string said{std::istreambuf_iterator<char>(in), {}};
        s.error =
            "Xvfb did not start (tools/setup.sh --test installs it)" + (said.empty() ? "" : ": " + said);
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // A private server has no session bus. Without an address, libdbus tries to launch one for this
    // display and keeps that attempt's read buffer to the end (a leak no code of ours makes); SDL's
    // X11 driver asks for the bus only for input methods and the screen saver.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return true;
}

} // namespace

bool StartXvfb(int width, int height, std::string& error) {
    Server& s = TheServer();
    if (!s.tried) {
        s.tried = true;
        s.ok = Launch(s, width, height);
    }
    error = s.error;
    return s.ok;
}

bool ReadXvfbScreen(std::vector<uint32_t>& pixels, int& width, int& height, std::string& error) {
    const Server& s = TheServer();
    if (!s.ok) {
        error = "no server";
        return false;
    }
    // The screen file is an X window dump: a header of big-endian words, the colour map, then the
    // pixels in the server's byte order.
    std::ifstream in(s.folder + "/Xvfb_screen0", std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
    if (file.size() < 100) {
        error = "the screen file is short";
        return false;
    }
    uint32_t h[25];
    for (int i = 0; i < 25; ++i) h[i] = BigEndian(&file[size_t(i) * 4]);
    const uint32_t headerSize = h[0], w = h[4], ht = h[5], lsbFirst = h[7] == 0, bpp = h[11], line = h[12];
    const uint32_t red = h[14], green = h[15], blue = h[16], colours = h[19];
    const size_t offset = size_t(headerSize) + size_t(colours) * 12;
    if (bpp != 32 || w == 0 || ht == 0 || line < w * 4 || offset + size_t(line) * ht > file.size()) {
        error = "the screen file is not a 32-bit dump";
        return false;
    }
    width = int(w);
    height = int(ht);
    pixels.assign(size_t(w) * ht, 0);
    for (uint32_t y = 0; y < ht; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            const unsigned char* p = &file[offset + size_t(y) * line + size_t(x) * 4];
            const uint32_t v = lsbFirst ? (uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                           (uint32_t(p[3]) << 24))
                                        : BigEndian(p);
            const uint32_t r = (v & red) >> Shift(red), g = (v & green) >> Shift(green),
                           b = (v & blue) >> Shift(blue);
            pixels[size_t(y) * w + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return true;
}

} // namespace sdltest
