#pragma once
// Test programs whose main prepares something costly (an X server, an installation) skip it when
// ctest only asks for the list of tests.

#include <cstring>

inline bool ListingTests(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}
