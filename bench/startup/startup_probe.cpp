// SPDX-License-Identifier: MIT
// Starts a program on the X server of $DISPLAY and prints, on its first line, the milliseconds
// from the exec to its first top-level window being mapped and at that moment its peak resident
// memory (KiB); then, one a line, the shared libraries it has loaded by then. Then it stops the
// program.
#include <X11/Xlib.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

constexpr int TimeoutMilliseconds = 60'000;

long PeakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    }
    return -1;
}

// The shared libraries mapped into the process: the files named *.so or *.so.N... in its maps.
std::set<std::string> SharedLibraries(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const auto path = line.find('/');
        if (path == std::string::npos)
            continue;
        const std::string file = line.substr(path);
        const auto suffix = file.rfind(".so");
        if (suffix != std::string::npos && (suffix + 3 == file.size() || file[suffix + 3] == '.'))
            libraries.insert(file);
    }
    return libraries;
}

bool WaitForTopLevelMap(Display *display)
{
    const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMilliseconds);
    pollfd connection{ ConnectionNumber(display), POLLIN, 0 };
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&connection, 1, static_cast<int>(left.count())) <= 0)
            return false;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    const bool mapped = WaitForTopLevelMap(display);
    const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
    const long peak = PeakResidentKiB(pid);
    const std::set<std::string> libraries = SharedLibraries(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    if (!mapped) {
        std::fprintf(stderr, "%s mapped no window\n", argv[1]);
        return 1;
    }
    std::printf("%.2f %ld\n", elapsed.count(), peak);
    for (const std::string &library : libraries)
        std::printf("%s\n", library.c_str());
    return 0;
}
