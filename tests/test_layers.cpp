// The include check of the layers, run on small source trees: an include
// against the direction of the layers stops the build with its file and
// line, an allowed one passes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/files.h"

#ifndef ORVATA_CMAKE
#error "ORVATA_CMAKE (the cmake program) is set by tools/manual.cmake"
#endif

namespace {

struct LayerCase {
    const char *name;
    const char *file;     // folder/file.cpp in the tree
    const char *include;  // the header it includes
    bool allowed;
};

const LayerCase LayerCases[] = {
    {"storage_includes_a_shell_header", "storage/blocks.cpp", "shell/shell.h", false},
    {"display_includes_a_shell_header", "display/box.cpp", "shell/loop.h", false},
    {"display_includes_the_screen_loop_state", "display/menu.h", "shell/registry.h", false},
    {"platform_includes_display", "platform/term.cpp", "display/keys.h", false},
    {"core_includes_storage", "core/state.cpp", "storage/records.h", false},
    {"a_form_includes_the_shell", "forms/scha.cpp", "shell/loop.h", false},
    {"calc_includes_a_worksheet", "calc/complete.cpp", "worksheets/w2.h", false},
    {"print_includes_manage", "print/manual_print.cpp", "manage/manual.h", false},
    {"display_includes_storage", "display/screen.cpp", "storage/prefs.h", true},
    {"a_form_includes_a_worksheet", "forms/f1040.cpp", "worksheets/w2.h", true},
    {"a_worksheet_includes_a_form", "worksheets/eic.cpp", "forms/f1040.h", true},
    {"the_shell_includes_a_form", "shell/registry.h", "forms/f1040.h", true},
    {"a_system_header", "storage/blocks.cpp", "cstdio", true},
};

class LayerCheck : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerCheck, RefusesIncludesAgainstTheLayersWithFileAndLine) {
    const LayerCase &c = GetParam();
    char tmpl[] = "/tmp/orvata-layers-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    std::string file = c.file;
    ASSERT_EQ(mkdir((dir + "/" + file.substr(0, file.find('/'))).c_str(), 0700), 0);
    // Lines with semicolons and brackets before the include: the line number
    // must still be the include's own.
    std::string include = std::string(c.include).find('/') == std::string::npos
                              ? std::string("#include <") + c.include + ">"
                              : std::string("#include \"") + c.include + "\"";
    writeBytes(dir + "/" + file, "// role; of the file [x]\nint a[2] = {1, 2};\n\n" + include + "\n");
    RunResult r = runCommand(std::string(ORVATA_CMAKE) + " -DSOURCE_DIR=" + dir + " -P " + ORVATA_SOURCE_DIR +
                             "/scripts/layers.cmake 2>&1");
    if (c.allowed) {
        EXPECT_EQ(r.status, 0) << r.output;
    } else {
        EXPECT_NE(r.status, 0);
        std::string layer = file.substr(0, file.find('/'));
        EXPECT_NE(r.output.find(file + ":4: " + layer + " may not include \"" + c.include + "\""), std::string::npos)
            << r.output;
    }
    EXPECT_EQ(system(("rm -rf " + dir).c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerCheck, ::testing::ValuesIn(LayerCases),
                         [](const ::testing::TestParamInfo<LayerCase> &row) { return std::string(row.param.name); });

// The program's own tree passes (the build ran the same check).
TEST(LayerCheck, TheProgramsSourcesFollowTheLayers) {
    RunResult r = runCommand(std::string(ORVATA_CMAKE) + " -DSOURCE_DIR=" + ORVATA_SOURCE_DIR + " -P " +
                             ORVATA_SOURCE_DIR + "/scripts/layers.cmake 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
