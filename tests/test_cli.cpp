// The command line of the real program, run as a subprocess without a
// terminal in a directory of its own: calc, print, check and list, their
// messages on standard error and their exit codes, against returns typed
// through the screens in a headless session beside it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "print/printers.h"
#include "recio/prefs.h"
#include "storage/blockfile.h"
#include "storage/records.h"
#include "tests/files.h"
#include "tests/whole_return.h"

namespace {

struct CliResult {
    int status;
    std::string out, err;
};

// The returns of the single wage earner of the whole-return tests: wages
// 33,001, tax 4,680, withheld 3,900, owed 780.
class Cli : public ReturnSession {
  protected:
    std::string work;  // the commands' working directory

    void SetUp() override {
        ReturnSession::SetUp();
        work = dir + "/cli";
        ASSERT_EQ(mkdir(work.c_str(), 0700), 0);
    }

    // Runs the program with args in work: no terminal, no TERM, standard
    // input from /dev/null, a home directory of its own.
    CliResult cli(const std::string &args) { return cli(args, work); }
    CliResult cli(const std::string &args, const std::string &in) {
        std::string cmd = "cd '" + in + "' && env -u TERM ORVATA_HOME='" + dir + "/home' " + ORVATA_BINARY + " " +
                          args + " < /dev/null > '" + dir + "/out' 2> '" + dir + "/err'";
        RunResult r = runCommand(cmd);
        return CliResult{r.status, readBytes(dir + "/out"), readBytes(dir + "/err")};
    }

    // The single wage earner typed through the screens, left uncalculated
    // (the record of the W-2 screen saved by going to another screen).
    void typeSingleReturn() {
        typeSingleWageEarner("SINGLE");
        toScreen(altKey('1'), 'P');
        run();
        ASSERT_EQ(ReturnStatus[1], 'C');
    }

    // Other > Complete Calculation on the open return.
    void calculateThroughTheMenu() {
        calculate();
        run();
    }

    void copyReturn(const std::string &from, const std::string &to) { writeBytes(to, readBytes(from)); }

    std::string session(const char *file) const { return dir + "/" + file; }
    std::string here(const char *file) const { return work + "/" + file; }
};

// ---------------------------------------------------------------- help

TEST_F(Cli, HelpVersionAndUnknownCommandsNeedNoTerminal) {
    CliResult help = cli("--help");
    EXPECT_EQ(help.status, 0) << help.err;
    for (const char *name : {"calc", "print", "check", "list"})
        EXPECT_NE(help.out.find(std::string("  ") + name + " "), std::string::npos) << name << "\n" << help.out;
    EXPECT_NE(help.out.find("Exit status: 0 done, 1 failed"), std::string::npos);

    CliResult version = cli("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("Orvata/1040"), std::string::npos) << version.out;
    EXPECT_NE(version.out.find("1993"), std::string::npos) << version.out;

    CliResult unknown = cli("frobnicate");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err.rfind("orvata: unknown command \"frobnicate\"", 0), 0u) << unknown.err;
}

TEST_F(Cli, SlashQuestionSpeaksOfThisSystem) {
    CliResult r = cli("/?");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("DOS"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("/N   Leave the mouse to the terminal"), std::string::npos) << r.out;
}

// ---------------------------------------------------------------- calc

TEST_F(Cli, CalcWritesTheSameFileAsTheMenusCompleteCalculation) {
    typeSingleReturn();
    copyReturn(session("SINGLE.T93"), here("SINGLE.T93"));
    calculateThroughTheMenu();
    CliResult r = cli("calc SINGLE");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readBytes(here("SINGLE.T93")), readBytes(session("SINGLE.T93")));
    EXPECT_NE(r.out.find("line 31 adjusted gross income              33001"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line 38 tax                                 4680"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line 53 total tax                           4680"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line 64 amount you owe                       780"), std::string::npos) << r.out;
}

// The pinned return holds every record of every form with values in every
// slot: the command's calculation and the menu's write the same bytes.
TEST_F(Cli, CalcOfEveryFormMatchesTheMenu) {
    std::string pinned = std::string(ORVATA_TEST_DATA) + "/pinned/PINNED.T93";
    copyReturn(pinned, session("PINNED.T93"));
    copyReturn(pinned, here("PINNED.T93"));
    ASSERT_EQ(openReturn("PINNED"), 1);
    readHeader();
    ReturnOpen = 1;
    calculateThroughTheMenu();
    CliResult r = cli("calc PINNED.T93");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readBytes(here("PINNED.T93")), readBytes(session("PINNED.T93")));
    // The diagnostics the menu's calculation listed, each on its own line.
    for (int code : codes())
        EXPECT_NE(r.out.find("  diagnostic " + std::to_string(code) + ": "), std::string::npos) << code << "\n" << r.out;
    EXPECT_FALSE(codes().empty());
}

TEST_F(Cli, CalcFailures) {
    std::string damaged = readBytes(std::string(ORVATA_TEST_DATA) + "/pinned/PINNED.T93");
    damaged[256 + 20] ^= 0x40;  // block 2 fails its CRC
    writeBytes(here("DAMAGED.T93"), damaged);
    writeBytes(here("GOOD.T93"), readBytes(std::string(ORVATA_TEST_DATA) + "/pinned/PINNED.T93"));
    struct Case {
        const char *name, *args;
        int status;
        const char *err;  // the start of standard error
    } cases[] = {
        {"no_return", "calc", 2, "orvata: usage: orvata calc RETURN.T93..."},
        {"missing", "calc NOSUCH", 1, "orvata: NOSUCH.T93: no such return"},
        {"damaged", "calc DAMAGED", 1, "orvata: DAMAGED.T93: damaged or unreadable: 1212: CRC error in record 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CliResult r = cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
    // A missing and a damaged return among good ones: the others are
    // calculated, the damaged one is left as it was, the run fails.
    copyReturn(here("GOOD.T93"), here("OTHER.T93"));
    CliResult r = cli("calc NOSUCH DAMAGED GOOD OTHER");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("GOOD\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("OTHER\n"), std::string::npos) << r.out;
    EXPECT_EQ(readBytes(here("DAMAGED.T93")), damaged);
}

// ---------------------------------------------------------------- print

TEST_F(Cli, PrintIsRefusedUntilTheReturnIsCalculated) {
    typeSingleReturn();
    copyReturn(session("SINGLE.T93"), here("SINGLE.T93"));
    writeBytes(here("old.txt"), "an older printout\n");
    CliResult refused = cli("print SINGLE --proof --printer 1 -o old.txt");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "orvata: CALCULATION MUST BE DONE BEFORE PRINTING\n");
    EXPECT_EQ(readBytes(here("old.txt")), "an older printout\n");  // left as it was

    CliResult printed = cli("print SINGLE --proof --printer 1 --calc -o old.txt");
    EXPECT_EQ(printed.status, 0) << printed.err;
    std::string text = readBytes(here("old.txt"));
    EXPECT_NE(text.find("PAT LEE"), std::string::npos);
    EXPECT_NE(text.find("4,680"), std::string::npos);
    // --calc wrote the calculation into the return, as the menu does.
    EXPECT_EQ(cli("print SINGLE --proof --printer 1").status, 0);
}

// The command prints what Print > Proof Form 1040 prints to a file, byte
// for byte, and to standard output the same.
TEST_F(Cli, PrintGivesWhatThePrintMenuGives) {
    typeSingleReturn();
    calculateThroughTheMenu();
    copyReturn(session("SINGLE.T93"), here("SINGLE.T93"));
    copyPrinterType(Options, 0);  // Generic (no control codes)
    headlessKeys({altKey('P'), 'P', 'O'});
    headlessType("menu.txt\n");
    run();
    std::string menu = readBytes(session("menu.txt"));
    ASSERT_NE(menu, "");

    CliResult file = cli("print SINGLE.T93 --proof --printer generic -o cli.txt");
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(readBytes(here("cli.txt")), menu);
    CliResult out = cli("print SINGLE.T93 --proof --printer 1");
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, menu);
}

TEST_F(Cli, PrintChoices) {
    typeSingleReturn();
    calculateThroughTheMenu();
    copyReturn(session("SINGLE.T93"), here("SINGLE.T93"));
    copyReturn(std::string(ORVATA_BINARY_DIR) + "/data/TOPTN.DAT", here("TOPTN.DAT"));
    std::string options = readBytes(here("TOPTN.DAT"));
    struct Case {
        const char *name, *args;
        int status;
        const char *err;  // the start of standard error, "" for none
        const char *out;  // a text the output holds, "" for none
    } cases[] = {
        {"full_return", "print SINGLE --full --printer 1", 0, "", "W-2"},
        {"form_by_screen_name", "print SINGLE --form w2 --printer 1", 0, "", "ACME CORP"},
        {"data_only_1040", "print SINGLE --1040 --printer 1", 0, "", "4,680"},
        {"printer_by_unique_start", "print SINGLE --proof --printer \"hp l\"", 0, "", "4,680"},
        {"graphic_on_a_text_printer", "print SINGLE --graphic --printer Generic", 1,
         "orvata: GRAPHIC OUTPUT NOT AVAILABLE FOR CONFIGURED PRINTER", ""},
        {"graphic_on_an_epson", "print SINGLE --graphic --printer \"epson fx\"", 0, "", ""},
        {"form_with_nothing_stored", "print SINGLE --form AM --printer 1", 1,
         "orvata: NO DATA (IN CURRENT SCREEN) TO PRINT", ""},
        {"printer_ambiguous", "print SINGLE --printer HP", 2, "orvata: --printer HP: names more than one", ""},
        {"printer_number_too_high", "print SINGLE --printer 16", 2, "orvata: --printer 16: no such printer type", ""},
        {"no_such_screen", "print SINGLE --form NOSCR", 2, "orvata: --form NOSCR: no screen of that name", ""},
        {"screen_without_a_form", "print SINGLE --form SIGN", 2, "orvata: --form SIGN: THIS SCREEN HAS NO FORM TO PRINT", ""},
        {"two_choices", "print SINGLE --full --proof", 2, "orvata: --full and --proof: only one of them", ""},
        {"unknown_option", "print SINGLE --color", 2, "orvata: unknown option \"--color\"", ""},
        {"no_return", "print --full", 2, "orvata: usage: orvata print RETURN.T93", ""},
        {"missing_value", "print SINGLE -o", 2, "orvata: -o needs a value", ""},
        {"missing_return", "print NOSUCH --printer 1", 1, "orvata: NOSUCH.T93: no such return", ""},
        {"unwritable_output", "print SINGLE --printer 1 -o /nonexistent/dir/x", 1, "orvata: CAN'T OPEN PRINT FILE", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CliResult r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (*c.err)
            EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        else
            EXPECT_EQ(r.err, "");
        if (*c.out) {
            EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out.substr(0, 400);
        }
    }
    // A symbolic link given as the print file stays a link; its file gets
    // the print.
    writeBytes(here("target.txt"), "old\n");
    ASSERT_EQ(symlink("target.txt", here("link.txt").c_str()), 0);
    CliResult linked = cli("print SINGLE --proof --printer 1 -o link.txt");
    EXPECT_EQ(linked.status, 0) << linked.err;
    struct stat st;
    ASSERT_EQ(lstat(here("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(readBytes(here("target.txt")).find("4,680"), std::string::npos);

    // --printer is for the one command: the options file stays as it was.
    EXPECT_EQ(readBytes(here("TOPTN.DAT")), options);
}

// --form NAME:X prints the one instance Current Form Only prints from that
// screen with X selected; a letter the return does not hold, or a screen
// whose form has no instances, is refused.
TEST_F(Cli, PrintFormOfOneInstance) {
    writeBytes(here("two.txt"),
               "orvata-return-text 1\n"
               "0010 - filing_status | \"1\"\n"
               "0010 - name_line | \"PAT LEE\"\n"
               "0010 - ssn.taxpayer | \"123-45-6789\"\n"
               "C010 A whose | \"T\"\nC010 A business_name | \"FIRST SHOP\"\nC010 A line1 | 1000\n"
               "C010 B whose | \"T\"\nC010 B business_name | \"SECOND SHOP\"\nC010 B line1 | 2000\n");
    ASSERT_EQ(cli("import two.txt -o TWO.T93").status, 0);
    ASSERT_EQ(cli("calc TWO").status, 0);
    struct Case {
        const char *name, *form;
        int status;
        bool first, second;  // whose business names the printout holds
        const char *err;
    } cases[] = {
        {"every_instance", "CN", 0, true, true, ""},
        {"the_second_in_small_letters", "cn:b", 0, false, true, ""},
        {"the_first", "CN:A", 0, true, false, ""},
        {"a_letter_not_stored", "CN:C", 1, false, false, "orvata: --form CN:C: TWO holds no instance C of this form\n"},
        {"two_letters", "CN:AB", 2, false, false, "orvata: --form CN:AB: an instance is one letter after the colon\n"},
        {"a_form_without_instances", "W2:A", 2, false, false,
         "orvata: --form W2:A: the form of this screen has no instances to choose\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CliResult r = cli(std::string("print TWO --printer 1 --form ") + c.form);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out.find("FIRST SHOP") != std::string::npos, c.first);
        EXPECT_EQ(r.out.find("SECOND SHOP") != std::string::npos, c.second);
    }
}

// The delivered printer type makes every printout a PDF document.
TEST_F(Cli, PrintWithTheDeliveredPrinterTypeMakesPdf) {
    typeSingleReturn();
    calculateThroughTheMenu();
    copyReturn(session("SINGLE.T93"), here("SINGLE.T93"));
    CliResult r = cli("print SINGLE --proof -o proof.pdf");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readBytes(here("proof.pdf")).rfind("%PDF-", 0), 0u);
}

// Standard output on a terminal (script(1) gives the command one) takes
// no PDF bytes: the command asks for a file or a text printer instead.
TEST_F(Cli, PrintRefusesPdfBytesOnATerminal) {
    if (runCommand("command -v script > /dev/null").status != 0) GTEST_SKIP() << "script(1) is not installed";
    copyReturn(std::string(ORVATA_TEST_DATA) + "/pinned/PINNED.T93", here("PINNED.T93"));
    RunResult r = runCommand("cd '" + work + "' && ORVATA_HOME='" + dir + "/home' script -qec '" + ORVATA_BINARY +
                             " print PINNED --calc --proof' /dev/null < /dev/null");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("orvata: the printer type \"PDF\" makes a PDF document: give -o FILE, or --printer"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("%PDF"), std::string::npos);
}

// ---------------------------------------------------------------- check

// A return file with its header block changed by edit and its CRC made
// right again, so that only the planted fault remains.
std::string withHeader(std::string file, void (*edit)(uint8_t *header)) {
    uint8_t *h = reinterpret_cast<uint8_t *>(file.data());
    edit(h);
    put16(h + BlockPayload, crc16Arc(h, BlockPayload));
    return file;
}

TEST_F(Cli, CheckReportsEachPlantedFaultWithItsNumber) {
    const std::string good = readBytes(std::string(ORVATA_TEST_DATA) + "/pinned/PINNED.T93");
    const int blocks = static_cast<int>(good.size() / BlockSize);
    struct Case {
        const char *name;
        std::string file;
        const char *fault;  // "" for a sound file
    };
    std::string crc = good;
    crc[3 * BlockSize + 40] ^= 0x01;
    std::string lost = withHeader(good + std::string(BlockSize, '\0'), [](uint8_t *h) {
        put16(h + HdrNextBlock, get16(h + HdrNextBlock) + 1);
    });
    std::string shortFile = good.substr(0, good.size() - BlockSize);
    std::string keyCount = withHeader(good, [](uint8_t *h) { put16(h + HdrKeyCount, 31); });
    std::string freeLoop = withHeader(good, [](uint8_t *h) { put16(h + HdrFreeHead, 1); });
    std::vector<Case> cases = {
        {"sound_file", good, ""},
        {"flipped_bit_in_block_4", crc, "record \"", },
        {"block_appended_that_nothing_holds", lost, "1241: Record "},
        {"last_block_cut_off", shortFile, "1214: File length doesn't match record count"},
        {"key_count_31_in_the_header", keyCount, "1216: Bad key count in record 1"},
        {"free_list_into_the_header", freeLoop, "1311: Bad free list link 1 in recOpen()"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(here("R.T93"), c.file);
        CliResult r = cli("check R");
        if (!*c.fault) {
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(r.out, "R.T93: ok\n");
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.out.rfind("R.T93: ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(c.fault), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(": ok"), std::string::npos) << r.out;
    }
    // The flipped bit: the record whose block it is, and the CRC message.
    writeBytes(here("R.T93"), crc);
    EXPECT_NE(cli("check R").out.find("1212: CRC error in record 4 in recGet()"), std::string::npos);
    writeBytes(here("R.T93"), lost);
    EXPECT_NE(cli("check R").out.find("1241: Record " + std::to_string(blocks + 1) + " lost"), std::string::npos);
}

// A return whose record was written wider than the program reads it: its
// blocks and CRCs are sound, its slot or its text runs past the buffer.
std::string returnWithWideRecord(const std::string &path, int slot, int textAt) {
    int opened = 0;
    EXPECT_FALSE(recOpen(path.c_str(), 1, &opened));
    EXPECT_EQ(opened, 1);
    std::vector<int32_t> numbers(MaxNumberCount);
    std::vector<char> strings(1101, ' ');
    strings.back() = 0;
    RecordBuffer b = {};
    b.numbers = numbers.data();
    b.strings = strings.data();
    b.numberCount = MaxNumberCount;
    b.stringSize = static_cast<uint16_t>(strings.size());
    int found = 0;
    EXPECT_FALSE(recordGet(&b, "1040B ", &found));
    numbers[1] = 7;
    if (slot) numbers[static_cast<size_t>(slot)] = 1234;
    if (textAt) strings[static_cast<size_t>(textAt)] = 'X';
    b.modified = 1;
    EXPECT_FALSE(recordPut(&b, 1));
    recClose();
    return readBytes(path);
}

TEST_F(Cli, CheckFindsARecordStoredWiderThanTheProgramReadsIt) {
    struct Case {
        const char *name;
        int slot, textAt;
        const char *fault;  // "" for a record the program reads
    } cases[] = {
        {"slot_199_and_text_position_1000", 199, 999, ""},
        {"slot_500_of_200", 500, 0, "1015: G: Num SS too large"},
        {"text_position_1051_of_1000", 0, 1050, "1016: Str SS too large"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        remove(here("R.T93").c_str());
        returnWithWideRecord(here("R.T93"), c.slot, c.textAt);
        CliResult r = cli("check R");
        if (!*c.fault) {
            EXPECT_EQ(r.status, 0) << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "R.T93: record \"1040B \": " + std::string(c.fault) + "\n");
        // calc refuses it, as the program would fail to read it.
        CliResult calc = cli("calc R");
        EXPECT_EQ(calc.status, 1);
        EXPECT_EQ(calc.err, "orvata: R.T93: damaged or unreadable: " + std::string(c.fault) + "\n");
    }
}

TEST_F(Cli, CheckOfSeveralReturnsFindsTheSoundAndTheDamaged) {
    typeSingleReturn();
    calculateThroughTheMenu();
    copyReturn(session("SINGLE.T93"), here("SINGLE.T93"));
    std::string bad = readBytes(session("SINGLE.T93"));
    bad[BlockSize + 100] ^= 0x10;
    writeBytes(here("BAD.T93"), bad);
    CliResult r = cli("check SINGLE BAD NOSUCH");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("SINGLE.T93: ok\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("BAD.T93: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1212: CRC error in record 2"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "orvata: NOSUCH.T93: no such return\n");
    EXPECT_EQ(cli("check SINGLE").status, 0);
    EXPECT_EQ(cli("check").status, 2);
}

// ---------------------------------------------------------------- list

TEST_F(Cli, ListShowsEachReturnAndGoesOnPastADamagedOne) {
    typeSingleReturn();
    copyReturn(session("SINGLE.T93"), here("BEFORE.T93"));
    calculateThroughTheMenu();
    copyReturn(session("SINGLE.T93"), here("SINGLE.T93"));
    std::string bad = readBytes(session("SINGLE.T93"));
    bad[BlockSize + 100] ^= 0x10;
    writeBytes(here("BAD.T93"), bad);
    writeBytes(here("NOTES.TXT"), "not a return\n");

    CliResult r = cli("list");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("orvata: BAD.T93: damaged or unreadable: 1212"), std::string::npos) << r.err;
    std::vector<std::string> lines;
    for (size_t at = 0, nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(r.out.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 3u) << r.out;  // the heading, BEFORE, SINGLE
    EXPECT_EQ(lines[0].rfind("FILE", 0), 0u);
    EXPECT_EQ(lines[1].rfind("BEFORE.T93    PAT LEE", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("single"), std::string::npos);
    EXPECT_NE(lines[1].find("  no  "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("SINGLE.T93    PAT LEE", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("  yes  "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(" 4680  owed 780"), std::string::npos) << lines[2];

    // Another directory by its name; one without returns lists nothing.
    std::string empty = dir + "/empty";
    ASSERT_EQ(mkdir(empty.c_str(), 0700), 0);
    CliResult none = cli("list '" + empty + "'");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(cli("list '" + dir + "/nosuch'").status, 1);
    EXPECT_EQ(cli("list a b").status, 2);
    // The session still has its return open: another program is told so
    // and leaves it alone.
    for (const char *args : {"list", "calc SINGLE", "check SINGLE", "print SINGLE --printer 1"}) {
        SCOPED_TRACE(args);
        CliResult locked = cli(args, dir);
        EXPECT_EQ(locked.status, 1);
        EXPECT_NE(locked.err.find("SINGLE.T93: in use by another program"), std::string::npos) << locked.err;
    }
    remove(here("BAD.T93").c_str());
    CliResult there = cli("list cli", dir);
    EXPECT_EQ(there.status, 0) << there.err;
    EXPECT_NE(there.out.find("SINGLE.T93"), std::string::npos);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- install

// cmake --install into a prefix of the test's own: the program finds its
// delivered files in share/orvata, fills its home from them without
// replacing the user's own, and its commands use the delivered options.
TEST_F(Cli, InstalledProgramFindsItsFilesAndWorksInItsHome) {
    std::string prefix = dir + "/prefix";
    RunResult install = runCommand("cmake --install '" + std::string(ORVATA_BINARY_DIR) + "' --prefix '" + prefix +
                                   "' 2>&1");
    ASSERT_EQ(install.status, 0) << install.output;
    for (const char *f : {"bin/orvata", "lib/orvata/orvata-pdf.so", "share/orvata/ORVA93.MAN", "share/orvata/TOPTN.DAT",
                          "share/orvata/TPREP.DAT", "share/man/man1/orvata.1.gz"})
        EXPECT_TRUE(exists(prefix + "/" + f)) << f;

    // The screen program makes its home and copies the delivered files in
    // before it looks for the terminal (there is none here).
    std::string home = dir + "/user/Orvata1040";  // its parent is made too
    std::string program = prefix + "/bin/orvata";
    std::string run = "cd '" + work + "' && env -u TERM ORVATA_HOME='" + home + "' '" + program + "' < /dev/null 2>&1";
    RunResult first = runCommand(run);
    EXPECT_EQ(first.status, 1);
    EXPECT_NE(first.output.find("cannot use the terminal"), std::string::npos) << first.output;
    for (const char *f : {"ORVA93.MAN", "TOPTN.DAT", "TPREP.DAT"})
        EXPECT_EQ(readBytes(home + "/" + f), readBytes(prefix + "/share/orvata/" + f)) << f;
    struct stat st;
    ASSERT_EQ(stat((home + "/TPREP.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the preparers are the user's data
    writeBytes(home + "/TOPTN.DAT", "the user's own\n");
    runCommand(run);
    EXPECT_EQ(readBytes(home + "/TOPTN.DAT"), "the user's own\n");

    // A command in a directory without options, with a home that has none
    // either: the home gets the delivered options back, with their printer
    // type (PDF).
    remove((home + "/TOPTN.DAT").c_str());
    copyReturn(std::string(ORVATA_TEST_DATA) + "/pinned/PINNED.T93", here("PINNED.T93"));
    RunResult print = runCommand("cd '" + work + "' && env -u TERM ORVATA_HOME='" + home + "' '" + program +
                                 "' print PINNED --calc --proof -o p.pdf < /dev/null 2>&1");
    EXPECT_EQ(print.status, 0) << print.output;
    EXPECT_EQ(readBytes(here("p.pdf")).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(readBytes(home + "/TOPTN.DAT"), readBytes(prefix + "/share/orvata/TOPTN.DAT"));
    EXPECT_FALSE(exists(here("ORVA93.MAN")));  // the commands work where they are started

    // Without its PDF module the program says so and makes no document:
    // neither a text printout nor the graphic Form 1040 is taken for done.
    ASSERT_EQ(rename((prefix + "/lib/orvata/orvata-pdf.so").c_str(), (prefix + "/lib/orvata/away.so").c_str()), 0);
    for (const char *what : {"--proof", "--graphic"}) {
        remove(here("m.pdf").c_str());
        RunResult missing = runCommand("cd '" + work + "' && env -u TERM ORVATA_HOME='" + home + "' '" + program +
                                       "' print PINNED " + what + " -o m.pdf < /dev/null 2>&1");
        EXPECT_EQ(missing.status, 1) << what << ": " << missing.output;
        EXPECT_NE(missing.output.find("CAN'T LOAD THE PDF MODULE orvata-pdf.so"), std::string::npos)
            << what << ": " << missing.output;
        EXPECT_EQ(missing.output.find("INSUFFICIENT MEMORY"), std::string::npos) << what << ": " << missing.output;
        EXPECT_FALSE(exists(here("m.pdf"))) << what;
    }

    // Started through a link in another folder, or by a name relative to
    // its working directory, it is the same installed program: it fills a
    // new home from its delivered files.
    ASSERT_EQ(mkdir((dir + "/links").c_str(), 0700), 0);
    ASSERT_EQ(symlink(program.c_str(), (dir + "/links/orvata").c_str()), 0);
    const struct {
        const char *name, *from, *started;
    } ways[] = {
        {"through a link", "links", "../links/orvata"},
        {"by a relative name", "prefix/bin", "./orvata"},
    };
    for (const auto &w : ways) {
        std::string newHome = dir + "/home-" + std::string(w.from).substr(0, 5);
        RunResult started = runCommand("cd '" + dir + "/" + w.from + "' && env -u TERM ORVATA_HOME='" + newHome + "' " +
                                       w.started + " < /dev/null 2>&1");
        EXPECT_NE(started.output.find("cannot use the terminal"), std::string::npos) << w.name << ": " << started.output;
        EXPECT_EQ(readBytes(newHome + "/TOPTN.DAT"), readBytes(prefix + "/share/orvata/TOPTN.DAT")) << w.name;
    }
}

}  // namespace
