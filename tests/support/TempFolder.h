#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace zv_test {

// A new, empty folder of the test's own under the temporary folder, named after the test and
// made unique by mkdtemp, so cases run in parallel (or by several checkouts on one machine)
// never share a file.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::string name = prefix;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name += std::string("_") + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
    }
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "_XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
        return {};
    }
    return pattern;
}

} // namespace zv_test
