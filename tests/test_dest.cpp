// Print destinations: the choice box and its questions, device names and the
// TXPRINT search, the printer line passes byte for byte, the screen preview's
// paging, the printer ports as devices and commands with their failures and
// Ctrl-C, and the printer-type table. Each test works in a fresh directory
// with the printer variables cleared.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "display/number.h"
#include "display/text.h"
#include "platform/files.h"
#include "print/dest.h"
#include "print/printers.h"
#include "storage/prefs.h"
#include "tests/child.h"
#include "tests/files.h"
#include "tests/harness.h"

namespace {

// A line buffer from text and a mark per column: 'B' emphasis, 'U'
// underline, 'X' both, anything else plain.
std::vector<uint16_t> line(const std::string &text, const std::string &marks = "") {
    std::vector<uint16_t> cells;
    for (size_t i = 0; i < text.size(); i++) {
        uint16_t c = static_cast<uint8_t>(text[i]);
        char m = i < marks.size() ? marks[i] : ' ';
        if (m == 'B' || m == 'X') c |= LineEmphasis;
        if (m == 'U' || m == 'X') c |= LineUnderline;
        cells.push_back(c);
    }
    cells.resize(LineCells, 0);
    return cells;
}

const char *const SavedVariables[] = {"TXPRINT", "ORVATA_LPT1", "ORVATA_LPT2", "ORVATA_LPT3", "PATH"};

class DestTest : public Headless {
  protected:
    std::string dir, oldCwd;
    std::vector<std::optional<std::string>> savedEnv;
    OptionsRecord savedOptions;

    void SetUp() override {
        Headless::SetUp();
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) oldCwd = cwd;
        char tmpl[] = "/tmp/orvata-dest-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        for (const char *name : SavedVariables) {
            const char *v = getenv(name);
            savedEnv.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            if (strcmp(name, "PATH") != 0) unsetenv(name);
        }
        savedOptions = Options;
        memset(&Options, 0, sizeof Options);
        Options.PrinterPort = '1';
        Options.UseBold = 1;
        Options.UseUnderline = 1;
        copyPrinterType(Options, 0);  // generic, no codes
        preparePrintOutput();
        DataOnly = false;
    }

    void TearDown() override {
        headlessReset();
        headlessKey(K_ESC);  // for an error box of a channel a failed test left open
        try {
            CloseOutput();
        } catch (const HeadlessEnd &) {
        }
        PrintDestination = DEST_NONE;
        StopRequested = 0;
        BreakFlag = 0;
        Options = savedOptions;
        for (size_t i = 0; i < savedEnv.size(); i++) {
            if (savedEnv[i])
                setenv(SavedVariables[i], savedEnv[i]->c_str(), 1);
            else
                unsetenv(SavedVariables[i]);
        }
        if (!oldCwd.empty() && chdir(oldCwd.c_str())) {
        }
        std::string rm = "rm -rf " + dir;
        if (system(rm.c_str())) {
        }
    }

    void usePrinter(int index) {
        copyPrinterType(Options, index);
        preparePrintOutput();
    }

    // An executable script in the test directory; answers its path.
    std::string script(const std::string &name, const std::string &body) {
        std::string path = dir + "/" + name;
        writeBytes(path, "#!/bin/sh\n" + body);
        chmod(path.c_str(), 0755);
        return path;
    }

    // Chooses an output file through the box: the mode key, the name, ENTER.
    Destination chooseFile(char mode, const std::string &name, bool offerScreen = true) {
        headlessKey(static_cast<uint16_t>(mode));
        headlessType(name + "\n");
        return ChooseDestination(offerScreen);
    }

    // The text of the box row (row 11 of the error box) while it is shown.
    void captureRow(int r, std::string *out) {
        headlessCheck([r, out] { *out = headlessRowTrim(r); });
    }

    // Prints the lines to a new file and answers the bytes written.
    std::string printed(const std::vector<std::vector<uint16_t>> &lines, bool firstOfJob = false) {
        std::string name = "LINES" + std::to_string(++fileCount) + ".TXT";
        EXPECT_EQ(chooseFile('O', name), DEST_FILE);
        FirstLineOfJob = firstOfJob;
        for (std::vector<uint16_t> cells : lines) PrinterLine(cells.data());
        EXPECT_TRUE(CloseOutput());
        return readBytes(name);
    }
    int fileCount = 0;
};

// ---------------------------------------------------------------------------
// The destination box.

TEST_F(DestTest, BoxShowsPrinterAndChoicesAndIgnoresScreenWhenNotOffered) {
    usePrinter(10);  // IBM ProPrinter
    std::string title, choices;
    captureRow(10, &title);
    captureRow(11, &choices);
    headlessKey(K_ESC);
    EXPECT_EQ(ChooseDestination(true), DEST_NONE);
    EXPECT_NE(title.find("Printer type selected: IBM ProPrinter"), std::string::npos) << title;
    EXPECT_NE(choices.find("Select: Printer, Screen, File-Overwrite, File-Append"), std::string::npos) << choices;

    captureRow(11, &choices);
    int beeps = headlessBeeps();
    // 'S', 'X' and ENTER are refused alike, each in an error box that names
    // the choices; ESC closes it and the choice is asked again.
    std::string refusedS, refusedX, refusedEnter, answer;
    headlessKey('s');
    captureRow(11, &refusedS);
    headlessKeys({K_ESC, 'x'});
    captureRow(11, &refusedX);
    headlessKeys({K_ESC, K_ENTER});
    captureRow(11, &refusedEnter);
    headlessKey(K_ESC);
    captureRow(11, &answer);
    headlessKey(K_ESC);
    EXPECT_EQ(ChooseDestination(false), DEST_NONE);
    EXPECT_NE(choices.find("Select: Printer, File-Overwrite, File-Append"), std::string::npos) << choices;
    EXPECT_EQ(choices.find("Screen"), std::string::npos);
    for (const std::string *refused : {&refusedS, &refusedX, &refusedEnter})
        EXPECT_NE(refused->find("MUST BE \"P\", \"O\" or \"A\" (ESC TO CANCEL)"), std::string::npos) << *refused;
    // Back at the choice, nothing typed shows at the answer place.
    EXPECT_NE(answer.find("File-Append  _"), std::string::npos) << answer;
    EXPECT_EQ(headlessBeeps() - beeps, 3);
}

TEST_F(DestTest, AWrongLetterIsRefusedWithTheChoicesIncludingTheScreen) {
    std::string refused;
    headlessKey('Q');
    captureRow(11, &refused);
    headlessKeys({K_ESC, 'o'});
    headlessType("abcdefghijklmnopqrstuvwxyz0123456789.pdf\n");
    EXPECT_EQ(ChooseDestination(true), DEST_FILE);
    CloseOutput();
    EXPECT_NE(refused.find("MUST BE \"P\", \"S\", \"O\" or \"A\" (ESC TO CANCEL)"), std::string::npos) << refused;
    // A long file name is kept whole, in the case typed.
    EXPECT_TRUE(fileExists("abcdefghijklmnopqrstuvwxyz0123456789.pdf"));
}

TEST_F(DestTest, ScreenChoiceClearsTheStatusLine) {
    showHintText("PRINTING NOW IN PROGRESS");
    headlessKey('s');
    EXPECT_EQ(ChooseDestination(true), DEST_SCREEN);
    EXPECT_EQ(PrintDestination, DEST_SCREEN);
    flush();
    EXPECT_EQ(row(23), "");
    EXPECT_EQ(headlessCursorCol(), 0);
    EXPECT_EQ(headlessCursorRow(), 23);
}

TEST_F(DestTest, DeviceNameTable) {
    struct Case {
        const char *name;
        int port;
    } cases[] = {{"PRN", 0}, {"prn", 0}, {"LPT1", 0}, {"lpt2", 1}, {"Lpt3", 2},
                 {"LPT4", -1}, {"LPT", -1}, {"LPT2.TXT", -1}, {"DIR/LPT2", -1}, {"", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(deviceNamePort(c.name), c.port);
    }
}

// "lpt2" typed as a file name, Printer with port '3', and "prn" in append
// mode all go to a printer port; each port's command writes its own file.
TEST_F(DestTest, DeviceNamesAndPrinterChoiceSelectPorts) {
    setenv("ORVATA_LPT1", "tee PORT1.OUT", 1);
    setenv("ORVATA_LPT2", "tee PORT2.OUT", 1);
    setenv("ORVATA_LPT3", "tee PORT3.OUT", 1);
    struct Case {
        const char *name;
        char key;
        const char *typed;
        char printerPort;
        Destination dest;
        int port;
    } cases[] = {
        {"lpt2 typed for overwrite", 'O', "lpt2", '1', DEST_FILE, 1},
        {"prn typed for append asks nothing", 'A', "prn", '2', DEST_FILE, 0},
        {"Printer with port 3", 'P', nullptr, '3', DEST_PRINTER, 2},
        {"Printer with port 1", 'P', nullptr, '1', DEST_PRINTER, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *f : {"PORT1.OUT", "PORT2.OUT", "PORT3.OUT"}) unlink(f);
        Options.PrinterPort = c.printerPort;
        headlessKey(static_cast<uint16_t>(c.key));
        if (c.typed) headlessType(std::string(c.typed) + "\n");
        ASSERT_EQ(ChooseDestination(true), c.dest);
        EXPECT_EQ(PrintPort, c.port);
        EXPECT_EQ(headlessPending(), 0);  // no question was asked
        OutputString("HELLO\r\f");
        EXPECT_TRUE(CloseOutput());
        for (int p = 0; p < 3; p++) {
            std::string out = "PORT" + std::to_string(p + 1) + ".OUT";
            EXPECT_EQ(exists(out), p == c.port) << out;
            if (p == c.port) { EXPECT_EQ(readBytes(out), "HELLO\r\f"); }
        }
        EXPECT_FALSE(exists("LPT2"));
        EXPECT_FALSE(exists("PRN"));
    }
}

// ---------------------------------------------------------------------------
// Print files: overwrite, append and their questions.

TEST_F(DestTest, OverwriteAndAppend) {
    struct Case {
        const char *name;
        bool existing;     // OLD.TXT holds "OLD" before
        char mode;
        const char *typed;  // with ENTER
        const char *answer;  // keys for the question, or "" when none is expected
        const char *question;  // expected in the question box
        Destination dest;
        const char *after;  // OLD.TXT afterwards ("-" when absent)
    } cases[] = {
        {"overwrite an existing file, Y", true, 'O', "OLD.TXT", "y", "\"OLD.TXT\" EXISTS, OVERWRITE?  Yes/No?", DEST_FILE, "NEW"},
        {"overwrite an existing file, N", true, 'O', "OLD.TXT", "n", "\"OLD.TXT\" EXISTS, OVERWRITE?  Yes/No?", DEST_NONE, "OLD"},
        {"overwrite an existing file, ESC", true, 'O', "OLD.TXT", "\x1b", "EXISTS, OVERWRITE", DEST_NONE, "OLD"},
        {"overwrite a missing file asks nothing", false, 'O', "OLD.TXT", "", nullptr, DEST_FILE, "NEW"},
        {"append to an existing file asks nothing", true, 'A', "OLD.TXT", "", nullptr, DEST_FILE, "OLDNEW"},
        {"append to a missing file, N", false, 'A', "OLD.TXT", "n", "CREATE FILE \"OLD.TXT\"?  Yes/No?", DEST_NONE, "-"},
        {"append to a missing file, Y", false, 'A', "OLD.TXT", "Y", "CREATE FILE \"OLD.TXT\"?  Yes/No?", DEST_FILE, "NEW"},
        {"ESC at the file name", true, 'O', "OLD\x1b", "", nullptr, DEST_NONE, "OLD"},
        {"empty file name", true, 'A', "   ", "", nullptr, DEST_NONE, "OLD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        unlink("OLD.TXT");
        if (c.existing) writeBytes("OLD.TXT", "OLD");
        headlessKey(static_cast<uint16_t>(c.mode));
        std::string typed = c.typed;
        headlessType(typed.back() == '\x1b' ? typed : typed + "\n");
        std::string question;
        if (c.question) captureRow(10, &question);
        headlessType(c.answer);
        int beeps = headlessBeeps();
        ASSERT_EQ(ChooseDestination(true), c.dest);
        EXPECT_EQ(headlessPending(), 0);
        if (headlessPending()) headlessReset();  // no check may outlive its string
        EXPECT_EQ(headlessBeeps(), beeps);
        if (c.question) { EXPECT_NE(question.find(c.question), std::string::npos) << question; }
        if (c.dest == DEST_FILE) {
            EXPECT_EQ(PrintPort, -1);
            OutputString("NEW");
            EXPECT_TRUE(CloseOutput());
        }
        if (std::string(c.after) == "-")
            EXPECT_FALSE(exists("OLD.TXT"));
        else
            EXPECT_EQ(readBytes("OLD.TXT"), c.after);
    }
}

TEST_F(DestTest, TypedFileNamesKeepTheirCase) {
    // File names are case-sensitive here: an absolute or lower-case path is
    // used as typed, while device names still match in any case.
    headlessKey('O');
    headlessType("lower.prn\n");
    ASSERT_EQ(ChooseDestination(true), DEST_FILE);
    OutputString("X");
    EXPECT_TRUE(CloseOutput());
    EXPECT_TRUE(exists("lower.prn"));
    EXPECT_FALSE(exists("LOWER.PRN"));
}

TEST_F(DestTest, QuestionsRefuseOtherKeysWithTheBell) {
    headlessKey('A');
    headlessType("NEW.TXT\n");
    headlessKeys({'q', '1', 'y'});
    int beeps = headlessBeeps();
    EXPECT_EQ(ChooseDestination(true), DEST_FILE);
    EXPECT_EQ(headlessBeeps() - beeps, 2);
    EXPECT_TRUE(CloseOutput());
    EXPECT_TRUE(exists("NEW.TXT"));
}

TEST_F(DestTest, FileThatCannotBeOpenedIsReported) {
    mkdir("ADIR", 0700);
    std::string box;
    headlessKey('O');
    headlessType("NODIR/X.TXT\n");
    captureRow(11, &box);
    headlessKey(K_ESC);
    EXPECT_EQ(ChooseDestination(true), DEST_NONE);
    EXPECT_NE(box.find("CAN'T OPEN PRINT FILE \"NODIR/X.TXT\""), std::string::npos) << box;
    // A directory exists, so overwriting it is asked first; then it fails.
    headlessKey('O');
    headlessType("ADIR\ny");
    captureRow(11, &box);
    headlessKey(K_ESC);
    EXPECT_EQ(ChooseDestination(true), DEST_NONE);
    EXPECT_NE(box.find("CAN'T OPEN PRINT FILE \"ADIR\""), std::string::npos) << box;
}

TEST_F(DestTest, PrintFilesAreForTheOwnerOnly) {
    EXPECT_EQ(chooseFile('O', "MODE.TXT"), DEST_FILE);
    EXPECT_TRUE(CloseOutput());
    struct stat st;
    ASSERT_EQ(stat("MODE.TXT", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A FIFO named as the print file blocked printing in open() until killed;
// now it is refused at once, with or without a reader at its other end.
TEST_F(DestTest, PrintFileThatIsAFifoIsRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo("PIPE.TXT", 0600), 0);
    for (bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "a reader waits" : "no reader");
        int fd = reader ? open("PIPE.TXT", O_RDONLY | O_NONBLOCK) : -1;
        std::optional<std::string> seen = inChild(5000, [this] {
            std::string box;
            headlessKey('O');
            headlessType("PIPE.TXT\ny");  // the name exists: overwrite it
            captureRow(11, &box);
            headlessKey(K_ESC);
            Destination d = ChooseDestination(true);
            return box + (d == DEST_NONE ? " / no destination" : " / printing");
        });
        if (fd >= 0) close(fd);
        ASSERT_TRUE(seen.has_value()) << "opening the print file hangs";
        EXPECT_NE(seen->find("\xBA CAN'T OPEN PRINT FILE \"PIPE.TXT\" \xBA / no destination"), std::string::npos) << *seen;
    }
}

TEST_F(DestTest, WriteFailureOnAPrintFileIsReported) {
    ASSERT_EQ(symlink("/dev/full", "FULL.TXT"), 0);
    headlessKey('O');
    headlessType("FULL.TXT\ny");
    ASSERT_EQ(ChooseDestination(true), DEST_FILE);
    OutputString("THE RETURN");
    std::string box;
    captureRow(11, &box);
    headlessKey(K_ESC);
    EXPECT_FALSE(CloseOutput());
    EXPECT_NE(box.find("CAN'T WRITE PRINT FILE \"FULL.TXT\": NO SPACE LEFT ON DEVICE"), std::string::npos) << box;
    // Nothing remains open: a second close has nothing to report.
    EXPECT_TRUE(CloseOutput());
}

// ---------------------------------------------------------------------------
// The TXPRINT search.

TEST_F(DestTest, TxprintSearch) {
    mkdir("A", 0700);
    mkdir("B", 0700);
    writeBytes("B/INB.TXT", "b");
    writeBytes("A/BOTH.TXT", "a");
    writeBytes("B/BOTH.TXT", "b");
    writeBytes("HERE.TXT", "h");
    struct Case {
        const char *name;
        const char *txprint;  // nullptr: unset
        const char *typed;
        std::string path;
    } cases[] = {
        {"unset: the name as typed", nullptr, "HERE.TXT", "HERE.TXT"},
        {"found in the second directory", "A;B/", "INB.TXT", "B/INB.TXT"},
        {"found in both: the first", "A;B", "BOTH.TXT", "A/BOTH.TXT"},
        {"found nowhere: the last directory tried", "A;B", "NEW.TXT", "B/NEW.TXT"},
        {"empty entries are skipped", ";A;;", "NEW.TXT", "A/NEW.TXT"},
        {"absolute names are not searched", "A;B", "/tmp/X.TXT", "/tmp/X.TXT"},
        {"an empty list tries nothing", "", "NEW.TXT", "NEW.TXT"},
        {"a device name inside a directory is a file", "A", "LPT2", "A/LPT2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.txprint)
            setenv("TXPRINT", c.txprint, 1);
        else
            unsetenv("TXPRINT");
        EXPECT_EQ(printFilePath(c.typed), c.path);
    }
}

TEST_F(DestTest, TxprintDirectoriesReceiveThePrintFile) {
    mkdir("A", 0700);
    mkdir("B", 0700);
    writeBytes("B/OUT.TXT", "old");
    setenv("TXPRINT", (dir + "/A;" + dir + "/B").c_str(), 1);
    // The file exists in B: appending goes there without a question.
    EXPECT_EQ(chooseFile('A', "OUT.TXT"), DEST_FILE);
    OutputString("+new");
    EXPECT_TRUE(CloseOutput());
    EXPECT_EQ(readBytes("B/OUT.TXT"), "old+new");
    EXPECT_FALSE(exists("A/OUT.TXT"));
    // A new file is created in the last directory after the question.
    std::string question;
    headlessKey('A');
    headlessType("FRESH.TXT\n");
    captureRow(10, &question);
    headlessKey('y');
    EXPECT_EQ(ChooseDestination(true), DEST_FILE);
    EXPECT_TRUE(CloseOutput());
    EXPECT_TRUE(exists("B/FRESH.TXT"));
    EXPECT_NE(question.find("CREATE FILE \"" + dir + "/B/FRESH.TXT\""), std::string::npos) << question;
}

// ---------------------------------------------------------------------------
// Printer line passes, byte for byte.

struct PassCase {
    const char *name;
    int printer;  // row of the printer table
    std::string text, marks;
    std::string expected;  // after the line feed that starts the line
};

TEST_F(DestTest, PrinterLinePasses) {
    const std::string e = "\x1b";
    const PassCase cases[] = {
        {"plain, no codes", 0, "Hello", "", "     Hello\r"},
        {"plain, ProPrinter", 10, "Hello", "", "     Hello\r"},
        {"empty line is only its line feed", 0, "", "", ""},
        {"blank line is only its line feed", 10, "     ", "", ""},
        {"emphasis without codes strikes twice", 0, "AB CD", "   BB", "     AB CD\r        CD\r"},
        {"emphasis with ProPrinter codes", 10, "AB CD", "   BB", "     AB " + e + "ECD" + e + "F\r"},
        {"emphasis run in the middle", 10, "A BC D", "  BB", "     A " + e + "EBC" + e + "F D\r"},
        {"underline without codes: underscores, then the text", 0, "AB CD", "   UU", "     AB __\r        CD\r"},
        {"underline with ProPrinter codes", 10, "AB CD", "   UU", "     AB " + e + "-1CD" + e + "-0\r"},
        {"amount without codes: bold struck, underlined but the last", 0, "123", "XXB",
         "     123\r     __3\r     12\r"},
        {"amount with ProPrinter codes", 10, "123", "XXB", "     " + e + "E123" + e + "F\r     " + e + "-1  " + e + "-0\r"},
        {"underlined blanks of a zero amount, no codes", 0, "   ", "UUU", "     ___\r"},
        {"underlined blanks with codes", 10, "   ", "UUU", "     " + e + "-1   " + e + "-0\r"},
        {"LaserJet codes", 8, "AB", "BU", "     " + e + "(s3BA" + e + "(s0BB\r      " + e + "&dD " + e + "&d@\r"},
    };
    for (const PassCase &c : cases) {
        SCOPED_TRACE(c.name);
        usePrinter(c.printer);
        EXPECT_EQ(printed({line(c.text, c.marks)}), "\n" + c.expected);
    }
}

TEST_F(DestTest, PrinterLineCustomCaretCodes) {
    // Typed codes with a blank inside and control letters: underline on is
    // 27 '[' ... as typed, off is ^A, bold on ESC 'E' typed as "^[ E", bold
    // off "^[F^!" ends with a caret.
    copyPad(Options.PrinterCodes[CODE_UNDERLINE_ON], "^[&dD", 15);
    copyPad(Options.PrinterCodes[CODE_UNDERLINE_OFF], "^a", 15);
    copyPad(Options.PrinterCodes[CODE_BOLD_ON], "^[ E", 15);
    copyPad(Options.PrinterCodes[CODE_BOLD_OFF], "^[F^!", 15);
    preparePrintOutput();
    EXPECT_EQ(printed({line("X1 Y", "B  U")}, true), "     \x1b" "EX\x1b" "F^1 Y\r        \x1b&dD \x01\r");
}

TEST_F(DestTest, InvalidCustomCodeSendsNothing) {
    copyPad(Options.PrinterCodes[CODE_BOLD_ON], "^", 15);
    copyPad(Options.PrinterCodes[CODE_BOLD_OFF], "^%", 15);
    preparePrintOutput();
    EXPECT_EQ(PrintCodes[CODE_BOLD_ON][0], 0);
    EXPECT_EQ(PrintCodes[CODE_BOLD_OFF][0], 0);
    // Without a bold code the emphasis is struck twice.
    EXPECT_EQ(printed({line("AB", "BB")}, true), "     AB\r     AB\r");
}

TEST_F(DestTest, OptionsAndDataOnlyDropAttributes) {
    usePrinter(10);
    struct Case {
        const char *name;
        bool bold, underline, dataOnly;
        std::string expected;
    } cases[] = {
        {"bold off", false, true, false, "     \x1b-1AB\x1b-0\r"},
        {"underline off", true, false, false, "     \x1b" "EAB\x1b" "F\r"},
        {"data only drops underline", true, true, true, "     \x1b" "EAB\x1b" "F\r"},
        {"both off", false, false, false, "     AB\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Options.UseBold = c.bold;
        Options.UseUnderline = c.underline;
        preparePrintOutput();
        DataOnly = c.dataOnly;
        EXPECT_EQ(printed({line("AB", "XX")}, true), c.expected);
    }
    DataOnly = false;
}

TEST_F(DestTest, LinesOfAJobAndPageEnd) {
    EXPECT_EQ(chooseFile('O', "JOB.TXT"), DEST_FILE);
    FirstLineOfJob = true;
    for (const char *t : {"one", "", "two"}) {
        std::vector<uint16_t> cells = line(t);
        PrinterLine(cells.data());
    }
    outputPageEnd();
    FirstLineOfJob = true;  // the next job
    std::vector<uint16_t> cells = line("three");
    PrinterLine(cells.data());
    EXPECT_TRUE(CloseOutput());
    EXPECT_EQ(readBytes("JOB.TXT"), "     one\r\n\n     two\r\r\f     three\r");
}

TEST_F(DestTest, PrinterCodesAloneStartNoPrintJob) {
    usePrinter(10);
    setenv("ORVATA_LPT1", "tee STARTED.OUT", 1);
    headlessKey('P');
    ASSERT_EQ(ChooseDestination(true), DEST_PRINTER);
    OutputCounted(PrintCodes[CODE_UNDERLINE_OFF]);
    OutputCounted(PrintCodes[CODE_BOLD_OFF]);
    EXPECT_TRUE(CloseOutput());
    EXPECT_FALSE(exists("STARTED.OUT"));
    // With a line as well, the codes go first.
    headlessKey('P');
    ASSERT_EQ(ChooseDestination(true), DEST_PRINTER);
    OutputCounted(PrintCodes[CODE_BOLD_OFF]);
    FirstLineOfJob = true;
    std::vector<uint16_t> cells = line("X");
    PrinterLine(cells.data());
    EXPECT_TRUE(CloseOutput());
    EXPECT_EQ(readBytes("STARTED.OUT"), "\x1b" "F     X\r");
}

// ---------------------------------------------------------------------------
// Screen preview.

class PreviewTest : public DestTest {
  protected:
    int shown = 0;  // lines that passed the gate

    void SetUp() override {
        DestTest::SetUp();
        headlessKey('S');
        ASSERT_EQ(ChooseDestination(true), DEST_SCREEN);
    }
    // One page of `count` numbered lines through the gate, as a print job
    // sends them, stopping when a stop is requested; then the page end.
    void page(int count, int first = 1) {
        for (int i = first; i < first + count && !StopRequested; i++) {
            if (!ScreenGate(1)) continue;
            std::vector<uint16_t> cells = line("LINE " + std::to_string(i));
            ScreenLine(cells.data());
            shown++;
        }
        if (!StopRequested) ScreenGate(2);
    }
    // Checks the 23 preview rows show lines first..first+22 at that point.
    void expectRows(int first) {
        headlessCheck([first] {
            for (int r = 0; r < 23; r++) EXPECT_EQ(headlessRowTrim(r), "LINE " + std::to_string(first + r)) << r;
        });
    }
};

TEST_F(PreviewTest, PgdnShowsAScreenfulAndEscQuits) {
    std::string prompt, pagePrompt;
    expectRows(1);
    captureRow(23, &prompt);
    headlessKey(K_PGDN);
    expectRows(8);  // 30 lines: the last 23 after the second screenful
    captureRow(23, &pagePrompt);
    headlessKey(K_ESC);
    page(30);
    EXPECT_EQ(shown, 30);
    EXPECT_NE(StopRequested, 0);
    EXPECT_EQ(headlessPending(), 0);
    EXPECT_EQ(prompt, std::string("                 Next:  \x19=line  PGDN=screen  END=page  ESC=quit"));
    EXPECT_EQ(pagePrompt, std::string("                         PGDN,END=next page   ESC=quit"));
}

TEST_F(PreviewTest, PgdnAtTheLinePromptLetsTwentyThreeMoreThrough) {
    // 50 lines: 23, then PGDN gives lines 24-46, then the prompt again.
    headlessKey(K_PGDN);
    expectRows(24);
    headlessKey(K_ESC);
    page(50);
    EXPECT_EQ(shown, 46);
    EXPECT_NE(StopRequested, 0);
}

TEST_F(PreviewTest, DownGivesOneLineAndOtherKeysBeep) {
    int beeps = headlessBeeps();
    headlessKeys({'x', K_DOWN});
    expectRows(2);
    headlessKey(K_ESC);
    page(30);
    EXPECT_EQ(shown, 24);
    EXPECT_EQ(headlessBeeps() - beeps, 1);
}

TEST_F(PreviewTest, EndSkipsToThePageEndWithoutAPagePrompt) {
    headlessKey(K_END);
    // The next page starts on a clear screen with 23 lines of room.
    expectRows(101);
    headlessKey(K_ESC);
    page(40);
    EXPECT_EQ(shown, 23);
    EXPECT_EQ(StopRequested, 0);
    page(30, 101);
    EXPECT_EQ(shown, 46);
    EXPECT_NE(StopRequested, 0);
}

TEST_F(PreviewTest, PageEndPromptWaitsForPgdnOrEnd) {
    int beeps = headlessBeeps();
    std::string afterEnd;
    headlessKeys({'a', K_END});
    headlessCheck([&afterEnd] { afterEnd = headlessScreen(); });
    headlessKey(K_PGDN);
    page(5);
    page(5, 11);
    EXPECT_EQ(headlessBeeps() - beeps, 1);
    // END at the page prompt cleared the screen before the next page.
    EXPECT_EQ(afterEnd.find("LINE 1\n"), std::string::npos);
    EXPECT_NE(afterEnd.find("LINE 11"), std::string::npos);
    EXPECT_EQ(StopRequested, 0);
}

TEST_F(PreviewTest, OtherDestinationsPassEveryLine) {
    PrintDestination = DEST_FILE;
    for (int i = 0; i < 100; i++) EXPECT_TRUE(ScreenGate(1));
    EXPECT_TRUE(ScreenGate(2));
    EXPECT_EQ(headlessPending(), 0);
}

// ---------------------------------------------------------------------------
// Printer ports: unavailable printers, devices, commands that fail or stall.

TEST_F(DestTest, UnavailablePrintersGiveAClearMessage) {
    ASSERT_EQ(mkfifo("NOREADER", 0600), 0);
    struct Case {
        const char *name;
        const char *variable;  // ORVATA_LPT1 value, nullptr: unset
        char port;
        std::string message;
    } cases[] = {
        {"absent command", "no-such-printer-cmd-xyz -d office", '1',
         "PRINTER COMMAND NOT FOUND: \"no-such-printer-cmd-xyz\" (LPT1, SEE ORVATA_LPT1)"},
        {"not executable", "NOREADER.SH", '1', "PRINTER COMMAND NOT FOUND: \"NOREADER.SH\""},
        {"empty setting", "", '1', "NO PRINTER SET UP FOR LPT1: SET ORVATA_LPT1 TO A PRINT COMMAND OR DEVICE"},
        {"second port has no default", nullptr, '2',
         "NO PRINTER SET UP FOR LPT2: SET ORVATA_LPT2 TO A PRINT COMMAND OR DEVICE"},
        {"device that is absent", "/dev/orvata-noprinter", '1',
         "PRINTER LPT1 NOT READY: /dev/orvata-noprinter: NO SUCH FILE OR DIRECTORY"},
        {"FIFO without a reader", nullptr, '1', "PRINTER LPT1 NOT READY: "},
    };
    writeBytes("NOREADER.SH", "#!/bin/sh\n");  // not executable
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string fifo = dir + "/NOREADER";
        if (std::string(c.name) == "FIFO without a reader")
            setenv("ORVATA_LPT1", fifo.c_str(), 1);
        else if (c.variable)
            setenv("ORVATA_LPT1", c.variable, 1);
        else
            unsetenv("ORVATA_LPT1");
        Options.PrinterPort = c.port;
        std::string box;
        headlessKey('P');
        captureRow(11, &box);
        headlessKey(K_ESC);
        EXPECT_EQ(ChooseDestination(true), DEST_NONE);
        EXPECT_EQ(headlessPending(), 0);
        if (headlessPending()) headlessReset();  // no check may outlive its string
        EXPECT_NE(box.find(c.message), std::string::npos) << box;
    }
}

TEST_F(DestTest, FirstPortDefaultsToLpWhenItExists) {
    mkdir("bin", 0700);
    setenv("PATH", (dir + "/bin").c_str(), 1);
    EXPECT_EQ(printerPortSetting(0), "");
    script("bin/lp", "exec /bin/cat > LP.OUT\n");
    EXPECT_EQ(printerPortSetting(0), "lp");
    EXPECT_EQ(printerPortSetting(1), "");
    EXPECT_EQ(printerPortSetting(2), "");
    headlessKey('P');
    ASSERT_EQ(ChooseDestination(true), DEST_PRINTER);
    OutputString("to the spooler");
    EXPECT_TRUE(CloseOutput());
    EXPECT_EQ(readBytes("LP.OUT"), "to the spooler");
    // A setting wins over the default.
    setenv("ORVATA_LPT1", "tee OTHER.OUT", 1);
    EXPECT_EQ(printerPortSetting(0), "tee OTHER.OUT");
}

TEST_F(DestTest, CommandWordsReachTheProgramWithoutAShell) {
    // Shell syntax in the setting is plain words for the command.
    std::string args = script("args.sh", "for a in \"$@\"; do echo \"[$a]\"; done > ARGS.OUT\ncat > DATA.OUT\n");
    setenv("ORVATA_LPT1", (args + " -d office ;rm\t$HOME `x` >y").c_str(), 1);
    headlessKey('P');
    ASSERT_EQ(ChooseDestination(true), DEST_PRINTER);
    OutputString("bytes");
    EXPECT_TRUE(CloseOutput());
    EXPECT_EQ(readBytes("ARGS.OUT"), "[-d]\n[office]\n[;rm]\n[$HOME]\n[`x`]\n[>y]\n");
    EXPECT_EQ(readBytes("DATA.OUT"), "bytes");
    EXPECT_FALSE(exists("y"));
}

TEST_F(DestTest, DeviceReceivesTheBytes) {
    ASSERT_EQ(mkfifo("PRINTER", 0600), 0);
    int reader = open("PRINTER", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    setenv("ORVATA_LPT1", (dir + "/PRINTER").c_str(), 1);
    headlessKey('P');
    ASSERT_EQ(ChooseDestination(true), DEST_PRINTER);
    OutputString("to the device\r\f");
    EXPECT_TRUE(CloseOutput());
    char buf[64];
    ssize_t n = read(reader, buf, sizeof buf);
    close(reader);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "to the device\r\f");
}

TEST_F(DestTest, FailingPrinterCommandsAreReported) {
    std::string fire = script("fire.sh", "cat >/dev/null\necho 'printer on fire' >&2\nexit 3\n");
    std::string killed = script("killed.sh", "cat >/dev/null\nkill -9 $$\n");
    struct Case {
        const char *name;
        std::string command;
        size_t bytes;
        std::string message;
    } cases[] = {
        {"exit code", "false", 10, "PRINTER COMMAND \"false\" FAILED (EXIT 1)"},
        {"exit code and its message", fire, 10, "FAILED (EXIT 3): printer on fire"},
        {"ends by a signal", killed, 10, "ENDED BY SIGNAL 9"},
        {"ends without reading", "true", 300000, "PRINTER COMMAND \"true\" DID NOT TAKE ALL OUTPUT: BROKEN PIPE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setenv("ORVATA_LPT1", c.command.c_str(), 1);
        headlessKey('P');
        ASSERT_EQ(ChooseDestination(true), DEST_PRINTER);
        std::string chunk(1000, 'x');
        for (size_t sent = 0; sent < c.bytes; sent += chunk.size()) OutputString(chunk.substr(0, c.bytes - sent).c_str());
        std::string box;
        captureRow(11, &box);
        headlessKey(K_ESC);
        EXPECT_FALSE(CloseOutput());
        EXPECT_EQ(headlessPending(), 0);
        if (headlessPending()) headlessReset();  // no check may outlive its string
        EXPECT_NE(box.find(c.message), std::string::npos) << box;
        EXPECT_EQ(StopRequested, 0);
    }
}

// Ctrl-C arrives asynchronously, as the terminal's interrupt does: a timer
// signal sets BreakFlag while the output waits for the printer.
void breakSoon(long ms) {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = [](int) { BreakFlag = 1; };
    sigaction(SIGALRM, &sa, nullptr);
    struct itimerval t = {{0, 0}, {ms / 1000, (ms % 1000) * 1000}};
    setitimer(ITIMER_REAL, &t, nullptr);
}

void noBreakTimer() {
    struct itimerval t = {{0, 0}, {0, 0}};
    setitimer(ITIMER_REAL, &t, nullptr);
    signal(SIGALRM, SIG_DFL);
}

TEST_F(DestTest, CtrlCStopsAPrinterThatTakesNoBytes) {
    setenv("ORVATA_LPT1", "sleep 30", 1);
    headlessKey('P');
    ASSERT_EQ(ChooseDestination(true), DEST_PRINTER);
    breakSoon(300);
    std::string chunk(4096, 'x');
    int chunks = 0;
    // Far more than a pipe holds: the output waits until Ctrl-C.
    while (chunks < 1000 && !StopRequested) {
        OutputString(chunk.c_str());
        chunks++;
    }
    EXPECT_NE(StopRequested, 0);
    EXPECT_LT(chunks, 1000);
    // The stop message still goes out when there is room, else it is dropped;
    // closing ends the stalled command instead of waiting for it.
    OutputString("\r\n*** PRINTING STOPPED BY OPERATOR ***\r\n");
    EXPECT_TRUE(CloseOutput());
    noBreakTimer();
    EXPECT_EQ(headlessPending(), 0);
}

TEST_F(DestTest, CtrlCEndsTheWaitForACommandThatDoesNotFinish) {
    setenv("ORVATA_LPT1", "sleep 30", 1);
    headlessKey('P');
    ASSERT_EQ(ChooseDestination(true), DEST_PRINTER);
    OutputString("a short print that fits the pipe");
    breakSoon(800);  // after the wait notice has come up
    EXPECT_TRUE(CloseOutput());  // the operator's stop is no failure
    noBreakTimer();
    EXPECT_NE(StopRequested, 0);
    EXPECT_NE(headlessRow(23).find("WAITING FOR THE PRINTER COMMAND, CONTROL-C TO STOP IT"), std::string::npos);
}

TEST_F(DestTest, CtrlCBeforeThePrintDoesNotStopIt) {
    BreakFlag = 1;
    preparePrintOutput();
    EXPECT_EQ(chooseFile('O', "AFTER.TXT"), DEST_FILE);
    OutputString("printed");
    EXPECT_FALSE(checkBreak());
    EXPECT_TRUE(CloseOutput());
    EXPECT_EQ(readBytes("AFTER.TXT"), "printed");
}

TEST_F(DestTest, CtrlCDuringFileOutputIsSeenAtTheNextLine) {
    EXPECT_EQ(chooseFile('O', "STOP.TXT"), DEST_FILE);
    std::vector<uint16_t> cells = line("one");
    PrinterLine(cells.data());
    EXPECT_EQ(StopRequested, 0);
    BreakFlag = 1;  // as the terminal's interrupt sets it
    cells = line("two");
    PrinterLine(cells.data());
    EXPECT_NE(StopRequested, 0);
    EXPECT_EQ(BreakFlag, 0);
    EXPECT_TRUE(CloseOutput());
}

// ---------------------------------------------------------------------------
// The printer-type table.

TEST(PrinterTypes, FourteenRowsAndPdfWithValidCodes) {
    const uint8_t classes[PrinterTypeCount] = {4, 4, 4, 4, 4, 4, 2, 3, 0, 1, 2, 4, 4, 4, 5};
    for (int i = 0; i < PrinterTypeCount; i++) {
        const PrinterType &p = PrinterTypes[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.printerClass, classes[i]);
        for (const char *code : p.codes) {
            uint8_t out[16];
            EXPECT_TRUE(parseControlCodes(code, static_cast<int>(strlen(code)), out)) << code;
            EXPECT_LE(strlen(code), 15u);
            EXPECT_EQ(out[0] > 0, i != 0);  // only the generic printer has no codes
            if (i != 0) { EXPECT_EQ(out[1], 27); }  // every code begins with ESC
        }
        EXPECT_LE(strlen(p.name), 40u);
    }
    EXPECT_STREQ(PrinterTypes[0].name, "Generic (no control codes)");
    EXPECT_STREQ(PrinterTypes[13].name, "Star Micronix");
    EXPECT_STREQ(PrinterTypes[14].name, "PDF (system print spooler)");
}

TEST(PrinterTypes, CaretCodesConvert) {
    struct Case {
        int row, code;
        std::string bytes;
    } cases[] = {
        {8, CODE_UNDERLINE_OFF, "\x1b&d@"},   // HP LaserJet
        {9, CODE_BOLD_ON, "\x1b(s3B"},        // HP DeskJet
        {2, CODE_BOLD_OFF, "\x1b\""},         // C.Itoh 1550: ESC and a double quote
        {10, CODE_UNDERLINE_ON, "\x1b-1"},    // IBM ProPrinter
        {11, CODE_BOLD_OFF, "\x1bI"},         // Okidata
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(PrinterTypes[c.row].name);
        const char *code = PrinterTypes[c.row].codes[c.code];
        uint8_t out[16];
        ASSERT_TRUE(parseControlCodes(code, static_cast<int>(strlen(code)), out));
        EXPECT_EQ(std::string(reinterpret_cast<char *>(out + 1), out[0]), c.bytes);
    }
}

TEST(PrinterTypes, CopyIntoTheOptions) {
    OptionsRecord o;
    memset(&o, 'z', sizeof o);
    EXPECT_TRUE(copyPrinterType(o, 8));
    EXPECT_EQ(o.PrinterClass, 0);
    EXPECT_EQ(std::string(o.PrinterCodes[CODE_UNDERLINE_ON], 15), "^[&dD          ");
    EXPECT_EQ(std::string(o.PrinterCodes[CODE_BOLD_OFF], 15), "^[(s0B         ");
    EXPECT_EQ(std::string(o.PrinterName, 40), std::string("HP LaserJet+, II, III, etc.").append(13, ' '));
    EXPECT_EQ(o.PrinterPort, 'z');  // nothing else changes
    OptionsRecord before = o;
    EXPECT_FALSE(copyPrinterType(o, PrinterTypeCount));
    EXPECT_FALSE(copyPrinterType(o, -1));
    EXPECT_EQ(memcmp(&before, &o, sizeof o), 0);
}

}  // namespace
