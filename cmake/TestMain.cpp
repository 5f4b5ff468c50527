// The main() of every test program.
//
// Each ctest case runs in a process of its own. The station folder and the
// link folder named by the environment are shared by every case of a program,
// so each process takes a private folder inside each: cases running side by
// side never meet each other's files or sockets.
//
// Once its result is printed the process ends without tearing down static
// objects: the programs hold function-level static application objects and,
// linked together, libraries (the web engine among them) whose exit-time
// teardown order would crash after a test that passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void takePrivateFolder(const char* variable) {
    const char* base = std::getenv(variable);
    if (!base || !*base) return;
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    std::string folder = std::string(base) + "/p.XXXXXX";
    if (::mkdtemp(folder.data())) ::setenv(variable, folder.c_str(), 1);  // made with mode 0700
}

}  // namespace

int main(int argc, char** argv) {
    takePrivateFolder("ZENT_HOME");
    takePrivateFolder("ZENT_RUNTIME_DIR");
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::fflush(nullptr);
    std::_Exit(rc);
}
