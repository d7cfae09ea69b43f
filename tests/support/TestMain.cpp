// The main of every test program. Each process gets a data folder of its own, so the
// settings store's default file is never the player's and never shared between test
// processes that ctest runs side by side.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    char folder[] = "/tmp/zervane-test-XXXXXX";
    const bool made = ::mkdtemp(folder) != nullptr;
    if (made) ::setenv("XDG_DATA_HOME", folder, 1);

    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    if (made) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    return result;
}
