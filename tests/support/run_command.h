#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace orv {

// What a shell command printed (standard output and error together) and the status it left with;
// -1 when it could not be started or did not exit by itself.
struct Process {
    int status;
    std::string output;
};

inline Process run(const std::string& command) {
    Process p{-1, {}};
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return p;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) p.output += buffer.data();
    const int raw = ::pclose(pipe);
    p.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return p;
}

}  // namespace orv
