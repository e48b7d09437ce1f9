// Every seed and every input that once failed, through the fuzz targets' entry points: the
// regressions run in every build, with or without a fuzzer.
#include "tests/fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(CorpusReplay, EveryCorpusFileRunsThroughItsTarget) {
    for (const fuzz::Target& target : fuzz::kTargets) {
        const fs::path folder = fs::path(BERRY_SOURCE_DIR) / "tests/fuzz/corpus" / target.name;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        EXPECT_FALSE(files.empty()) << folder << " holds no seed";
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            // Shown by ctest when a file crashes the program before gtest can report it.
            std::printf("%s\n", file.c_str());
            std::fflush(stdout);
            std::ifstream in(file, std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            try {
                EXPECT_EQ(
                    target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                    0);
            } catch (const fuzz::BrokenPromise& broken) {
                ADD_FAILURE() << broken.what();
            }
        }
    }
}

} // namespace
