// The main() of every test program. Each ctest case runs one test per
// process; once its result is printed the process ends without tearing down
// static objects: the programs hold function-level static application objects
// and, linked together, libraries (the web engine among them) whose exit-time
// teardown order would crash after a test that passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::fflush(nullptr);
    std::_Exit(rc);
}
