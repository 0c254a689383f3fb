#pragma once
// An X server of our own for one test (Xvfb), for windowed runs on a machine without a display.
#include <csignal>
#include <cstdio>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// An X server of our own for one test. Xvfb picks a free display number itself and writes it to
// a pipe once it accepts clients (-displayfd), so runs at once never race for the same number.
class XvfbServer {
public:
    bool Start(std::string& why) {
        const char* xvfb = "/usr/bin/Xvfb";
        if (access(xvfb, X_OK) != 0) {
            why = "Xvfb is not installed (Debian's xvfb package; scripts/setup installs it)";
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            why = "no pipe for Xvfb's display number";
            return false;
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            freopen("/dev/null", "w", stderr);
            freopen("/dev/null", "w", stdout);
            const std::string fd = std::to_string(fds[1]);
            execl(xvfb, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp", nullptr);
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            why = "fork failed";
            return false;
        }
        pid_ = pid;
        // The number arrives when the server is ready; a loaded machine may take a while.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && poll(&p, 1, 60000) > 0) {
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<size_t>(n));
        }
        close(fds[0]);
        if (number.empty() || number.find('\n') == std::string::npos) {
            why = "Xvfb did not report a display";
            return false;
        }
        display_ = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    ~XvfbServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace testing_support
