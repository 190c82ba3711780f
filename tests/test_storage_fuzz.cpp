// Replays every stored input of the storage and reader fuzz targets
// (tests/data/fuzz/<target>/, crashes once found and inputs that reach deep
// paths) through the same functions the fuzzers run; each must end cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/fuzz_targets.h"
#include "tests/fuzz/reader_targets.h"

namespace {

struct Target {
    const char *dir;
    bool (*run)(const uint8_t *data, size_t size);
};

const Target Targets[] = {
    {"record_decode", fuzzing::recordDecode},
    {"key_walk", fuzzing::keyWalk},
    {"open", fuzzing::openFile},
};

const Target ReaderTargets[] = {
    {"import", fuzzing::importRoundTrip},
    {"taxsim", fuzzing::taxsimRows},
};

class FuzzRegression : public ::testing::TestWithParam<Target> {};

}  // namespace

TEST_P(FuzzRegression, EveryStoredInputEndsCleanly) {
    std::filesystem::path dir = std::filesystem::path(ORVATA_TEST_DATA) / "fuzz" / GetParam().dir;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int replayed = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        EXPECT_TRUE(GetParam().run(bytes.data(), bytes.size()));
        replayed++;
    }
    EXPECT_GT(replayed, 0) << "inputs kept in " << dir;
}

INSTANTIATE_TEST_SUITE_P(Storage, FuzzRegression, ::testing::ValuesIn(Targets),
                         [](const auto &row) { return std::string(row.param.dir); });
INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegression, ::testing::ValuesIn(ReaderTargets),
                         [](const auto &row) { return std::string(row.param.dir); });
