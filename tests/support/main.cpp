// The test runner's entry point, shared by every test executable.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // The games the tests start speak English whatever the machine's locale says (the tests that
    // are about languages choose theirs); also for the programs a test runs.
    setenv("LC_ALL", "C.UTF-8", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
