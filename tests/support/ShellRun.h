#pragma once
// Runs a command line as a player's shell would (its output and errors together) and, for the
// game's executable, reads back the trace it wrote: one JSON object per line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace testing_support {

struct ShellRun {
    int exitCode = -1;      // -1: the command could not be run or did not exit by itself
    std::string output;     // stdout and stderr
    std::vector<nlohmann::json> trace;

    // Trace lines of one event, in order.
    std::vector<nlohmann::json> Events(const std::string& event) const {
        std::vector<nlohmann::json> out;
        for (const auto& line : trace) {
            if (line["event"] == event) out.push_back(line);
        }
        return out;
    }
    // One text field of every line of an event that has it, in order.
    std::vector<std::string> Field(const std::string& event, const std::string& field) const {
        std::vector<std::string> out;
        for (const auto& line : trace) {
            if (line["event"] == event && line.contains(field)) out.push_back(line[field].get<std::string>());
        }
        return out;
    }
};

inline ShellRun RunShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The command, with the trace file it was told to write read back (a missing file is no lines).
inline ShellRun RunShellWithTrace(const std::string& command, const std::filesystem::path& traceFile) {
    std::filesystem::remove(traceFile);
    ShellRun run = RunShell(command);
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line));
    }
    return run;
}

} // namespace testing_support
