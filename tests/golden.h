// Golden files: printouts compared byte for byte with tests/data/golden. With
// ORVATA_UPDATE_GOLDEN set the file is written instead, to be checked by eye
// before it is committed.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/files.h"

inline void expectGolden(const std::string &name, const std::string &bytes) {
    std::string path = std::string(ORVATA_TEST_DATA) + "/golden/" + name;
    if (getenv("ORVATA_UPDATE_GOLDEN")) {
        writeBytes(path, bytes);
        return;
    }
    ASSERT_TRUE(exists(path)) << path;
    std::string want = readBytes(path);
    EXPECT_EQ(bytes.size(), want.size()) << name;
    if (bytes != want) {
        size_t i = 0;
        while (i < bytes.size() && i < want.size() && bytes[i] == want[i]) i++;
        ADD_FAILURE() << name << " differs from byte " << i << ": got \""
                      << bytes.substr(i > 40 ? i - 40 : 0, 80) << "\", want \"" << want.substr(i > 40 ? i - 40 : 0, 80)
                      << "\"";
    }
}
