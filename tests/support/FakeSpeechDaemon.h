#pragma once
// A speech-dispatcher of the test's own, on a socket in the test's folder (point the game at it
// with SPEECHD_ADDRESS=unix_socket:PATH). It speaks just enough of the daemon's text protocol for
// libspeechd: every command gets a success line, a text gets a message number and, a moment later,
// the notice that it was heard to its end. It can misbehave the way a daemon without a sound output
// does: accept the connection and never answer, or stop answering after a given text; or answer
// every command late.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {

struct FakeSpeechDaemonBehaviour {
    bool neverAnswers = false;
    // Stops answering anything once this text has been queued (its end is still reported).
    std::string silentAfter;
    // Every answer waits this long.
    std::chrono::milliseconds answerDelay{0};
    // From a text's queueing to the report of its end.
    std::chrono::milliseconds speakingTime{300};
};

class FakeSpeechDaemon {
public:
    using Clock = std::chrono::steady_clock;

    FakeSpeechDaemon(std::filesystem::path socket, FakeSpeechDaemonBehaviour behaviour)
        : path_(std::move(socket)), behaviour_(std::move(behaviour)) {
        listen_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string p = path_.string();
        p.copy(address.sun_path, sizeof address.sun_path - 1);
        std::filesystem::remove(path_);
        if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listen_, 4) != 0) {
            if (listen_ >= 0) close(listen_);
            listen_ = -1;
            return;
        }
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeSpeechDaemon() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (auto& c : clients_) close(c.fd);
        if (listen_ >= 0) close(listen_);
        std::filesystem::remove(path_);
    }
    FakeSpeechDaemon(const FakeSpeechDaemon&) = delete;
    FakeSpeechDaemon& operator=(const FakeSpeechDaemon&) = delete;

    bool Listening() const { return listen_ >= 0; }
    // The texts the game handed over, in order.
    std::vector<std::string> Said() const {
        std::lock_guard lock(mutex_);
        return said_;
    }
    // Whether a client has connected.
    bool Connected() const { return connected_; }

private:
    struct Outgoing {
        Clock::time_point due;
        std::string bytes;
    };
    struct Client {
        int fd;
        std::string input;
        bool inText = false;
        std::string text;
        std::deque<Outgoing> out;   // in order of due time
    };

    void Send(Client& c, std::string bytes, Clock::duration after) {
        const auto due = Clock::now() + after;
        auto at = std::find_if(c.out.begin(), c.out.end(), [&](const Outgoing& o) { return o.due > due; });
        c.out.insert(at, Outgoing{due, std::move(bytes)});
    }

    void Answer(Client& c, const std::string& line) {
        if (behaviour_.neverAnswers || silent_) return;
        const auto delay = behaviour_.answerDelay;
        if (c.inText) {
            if (line != ".") {
                c.text += (c.text.empty() ? "" : "\n") + (line.rfind("..", 0) == 0 ? line.substr(1) : line);
                return;
            }
            c.inText = false;
            const int id = ++lastId_;
            {
                std::lock_guard lock(mutex_);
                said_.push_back(c.text);
            }
            Send(c, std::to_string(225) + "-" + std::to_string(id) + "\r\n225 OK MESSAGE QUEUED\r\n", delay);
            Send(c, "702-" + std::to_string(id) + "\r\n702-1\r\n702 END\r\n", delay + behaviour_.speakingTime);
            if (!behaviour_.silentAfter.empty() && c.text.find(behaviour_.silentAfter) != std::string::npos) silent_ = true;
            c.text.clear();
            return;
        }
        std::string command = line;
        std::transform(command.begin(), command.end(), command.begin(), [](unsigned char ch) { return std::toupper(ch); });
        if (command == "SPEAK") {
            c.inText = true;
            Send(c, "230 OK RECEIVING DATA\r\n", delay);
        } else if (command == "QUIT") {
            Send(c, "231 HAPPY HACKING\r\n", delay);
        } else {
            Send(c, "200 OK\r\n", delay);
        }
    }

    void Serve() {
        while (!stop_) {
            std::vector<pollfd> fds{{listen_, POLLIN, 0}};
            for (auto& c : clients_) fds.push_back({c.fd, POLLIN, 0});
            int timeout = 20;
            const auto now = Clock::now();
            for (auto& c : clients_) {
                if (c.out.empty()) continue;
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(c.out.front().due - now).count();
                timeout = std::clamp(static_cast<int>(wait), 0, timeout);
            }
            poll(fds.data(), fds.size(), timeout);
            if (fds[0].revents & POLLIN) {
                const int fd = accept(listen_, nullptr, nullptr);
                if (fd >= 0) {
                    clients_.push_back(Client{fd, {}, false, {}, {}});
                    connected_ = true;
                }
            }
            for (size_t i = 0; i < clients_.size(); ++i) {
                Client& c = clients_[i];
                if (i + 1 < fds.size() && fds[i + 1].fd == c.fd && (fds[i + 1].revents & (POLLIN | POLLHUP))) {
                    char buffer[4096];
                    const ssize_t n = read(c.fd, buffer, sizeof buffer);
                    if (n > 0) c.input.append(buffer, static_cast<size_t>(n));
                    for (size_t end; (end = c.input.find("\r\n")) != std::string::npos;) {
                        const std::string line = c.input.substr(0, end);
                        c.input.erase(0, end + 2);
                        Answer(c, line);
                    }
                }
                while (!c.out.empty() && c.out.front().due <= Clock::now()) {
                    const std::string& bytes = c.out.front().bytes;
                    if (send(c.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) c.out.clear();
                    else c.out.pop_front();
                }
            }
        }
    }

    std::filesystem::path path_;
    FakeSpeechDaemonBehaviour behaviour_;
    int listen_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> connected_{false};
    std::vector<Client> clients_;   // the serving thread's own
    bool silent_ = false;           // the serving thread's own
    int lastId_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> said_;
};

} // namespace testing_support
