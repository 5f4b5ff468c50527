#pragma once
// A fresh folder made the process's current folder for one test, as the
// program runs in its QORlog folder; the old current folder comes back at
// the end.
#include "log_fixture.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace log1test {

struct LogFolder {
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::path dir;
    explicit LogFolder(const std::string& tag) {
        const char* home = std::getenv("ZENT_HOME");
        dir = std::filesystem::path(home ? home : std::filesystem::temp_directory_path().string()) /
              ("log1_" + tag + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    ~LogFolder() { std::filesystem::current_path(old); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    bool has(const std::string& name) const { return std::filesystem::exists(dir / name); }
    // Names in the folder, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// What a shell command writes (standard output and error together).
inline std::string Shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen((cmd + " 2>&1").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

}  // namespace log1test
