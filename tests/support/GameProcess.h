#pragma once
// The game's executable started in the background, as a desktop starts it, so a test can act on it
// while it runs (stop its speech daemon, send it a signal) and then wait for it with a bound. Its
// output and errors go to one file.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

class GameProcess {
public:
    using Clock = std::chrono::steady_clock;

    // env: NAME=VALUE pairs set (an empty value unsets NAME) on top of the test's own environment.
    GameProcess(const std::string& executable, const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& env, std::filesystem::path output)
        : output_(std::move(output)) {
        // Everything the child needs is made here: a child forked while other threads run (the
        // test's fake services) must not allocate before it starts the game.
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const auto& change : env) replaced = replaced || change.first == name;
            if (!replaced) environment.push_back(entry);
        }
        for (const auto& [name, value] : env) {
            if (!value.empty()) environment.push_back(name + "=" + value);
        }
        std::vector<char*> envp;
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> words{executable};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        const std::string outputPath = output_.string();
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }
    ~GameProcess() {
        if (pid_ > 0 && !code_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const { kill(pid_, signal); }
    // The exit code (-1 for a signal's end), or nothing when it had not ended within the bound; then
    // it is killed, so a frozen game fails the test instead of hanging it.
    std::optional<int> Wait(double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) != pid_) {
            if (Clock::now() > until) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                code_ = -2;
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code_;
    }
    std::string Output() const {
        std::ifstream in(output_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    pid_t pid_ = -1;
    std::optional<int> code_;
    std::filesystem::path output_;
};

} // namespace testing_support
