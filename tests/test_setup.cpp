// The setup screens in whole sessions: PREP over the preparer file (numbers
// out of range, a free position, F2, F3, nothing written without a change),
// PRSU and PRSU2 over the options record (the printer list, the custom codes
// and their checks, the copy that stays inside the 271-byte record), and
// COLOR (the F and B keys, output mode and display type at once, the colors
// written only when the screen is left).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/menu.h"
#include "recio/taxreturn.h"
#include "manage/returns.h"
#include "manage/setup.h"
#include "manage/tpi.h"
#include "print/printcmd.h"
#include "print/printers.h"
#include "screens/fields.h"
#include "storage/blockfile.h"
#include "tests/files.h"
#include "tests/session.h"

namespace {

bool screenShows(const std::string &text) { return headlessScreen().find(text) != std::string::npos; }

// Takes a fixed-width field that need not end in NUL, so the length is passed in. Trailing blanks
// and zero bytes both go, which makes a blank field and a zeroed one compare equal to "". Leading
// and inner blanks stay.
std::string trimmed(const char *p, int n) {
    std::string s(p, static_cast<size_t>(n));
    while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
    return s;
}

// The options record as TOPTN.DAT holds it now.
OptionsRecord storedOptions() {
    // The file holds the record scrambled, so its bytes can't be compared directly. The size is
    // checked first because unscrambling works on a whole record. On a wrong size the test is
    // marked failed and the caller gets a record of zeros.
    std::string stored = readBytes(OptionsFileName);
    OptionsRecord plain{};
    EXPECT_EQ(stored.size(), static_cast<size_t>(OptionsSize));
    if (stored.size() == static_cast<size_t>(OptionsSize))
        unscrambleOptions(reinterpret_cast<const uint8_t *>(stored.data()), reinterpret_cast<uint8_t *>(&plain));
    return plain;
}

// A file's modification time is set far in the past, so any write shows.
void ageFile(const char *name) {
    // Call this after the test's own setup has written the file and before run(); otherwise the
    // setup write itself would count as a change.
    struct timeval times[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
    ASSERT_EQ(utimes(name, times), 0);
}
bool writtenSinceAged(const char *name) {
    struct stat st;
    // A file that can't be found counts as written, so a test expecting no write also fails when
    // the file has disappeared.
    if (stat(name, &st) != 0) return true;
    return st.st_mtim.tv_sec != 946684800;
}

class Setup : public Session {
  protected:
    int rowOf(const char *name) {
        // findScreen delivers its result in the global CurrentScreen, so the value is saved and
        // put back. That lets a test ask for a row without moving the session.
        int16_t keep = CurrentScreen;
        EXPECT_TRUE(findScreen(name));
        int r = CurrentScreen;
        CurrentScreen = keep;
        return r;
    }
    // Stores preparer n with that name, as PREP would.
    static void storePreparer(int n, const char *name) {
        // The record is cleared before filling so that nothing from an earlier preparer is stored
        // along with the name. It is cleared again afterwards, with PreparerNumber back at 0, so
        // the session starts with no preparer in memory and must read this one from the file.
        clearPreparer();
        Preparer.slots[0] = n;
        memcpy(Preparer.text + TpiPreparerNamePosition - 1, name, strlen(name));
        PreparerNumber = n;
        PutPrp();
        clearPreparer();
        PreparerNumber = 0;
    }
    // Preparer n as TPREP.DAT holds it: its number and name.
    static std::pair<int32_t, std::string> filePreparer(int n) {
        std::string bytes = readBytes(PreparerFileName);
        PreparerRecord r{};
        // Positions count from 1 and records lie end to end, so preparer 3 starts after two whole
        // records. If the file ends before the record does, r stays zeroed and the result is
        // number 0 with an empty name.
        size_t at = static_cast<size_t>(n - 1) * PreparerRecordSize;
        if (bytes.size() >= at + PreparerRecordSize) memcpy(&r, bytes.data() + at, sizeof r);
        return {r.slots[0], trimmed(r.text + TpiPreparerNamePosition - 1, TpiPreparerNameWidth)};
    }
};

// The rows of this program's own screens are written, with the field
// counts of the screen table.
TEST(OwnScreens, SetupOrderBlankInvoiceAndSupplementalScreensAreWritten) {
    for (const char *name : {"COLOR", "PRSU ", "PRSU2", "ORDER", "ORD2 ", "PREP ", "SS   ", "INV  "}) {
        SCOPED_TRACE(name);
        int row = -1;
        for (int r = 0; r < ScreenCount; r++)
            if (strcmp(ScreenRowDefs[r].name, name) == 0) row = r;
        // Must stop the test here: row is still -1 when no name matched, and the lines below index
        // three tables with it. The match is exact, which is why the short names above carry their
        // padding blanks.
        ASSERT_GE(row, 0);
        EXPECT_FALSE(ScreenImages[row].placeholder);
        // The first byte of a screen image is its field count, and it has to agree with the count
        // in the row definition.
        EXPECT_EQ(ScreenTable[row].image[0], ScreenRowDefs[row].fieldCount);
        EXPECT_NE(ScreenTable[row].handler, &handlerNone);
    }
}

// ---------------------------------------------------------------- PREP

TEST_F(Setup, PreparerNumbersOutsideOneToTwentyAreRefused) {
    // Keys and checks are only queued here; run() plays them in the order they were queued. Each
    // check therefore sees the screen as the keys before it left it, and code placed after run()
    // sees the final state.
    goTo("PREP");
    for (const char *typed : {"0", "21", "-3"}) {
        headlessType(std::string(typed) + "\n");
        // The lambda runs later, inside run(), when the loop variable is gone, so typed is
        // captured by value.
        headlessCheck([typed] {
            SCOPED_TRACE(typed);
            EXPECT_TRUE(screenShows("PREPARER NUMBER OUT OF RANGE"));
        });
        headlessKey(K_ESC);
        // The number is asked for again, on a cleared record.
        headlessCheck([typed] {
            SCOPED_TRACE(typed);
            EXPECT_EQ(CursorField, PrepNumberField);
            EXPECT_EQ(Preparer.slots[0], 0);
            EXPECT_EQ(PreparerNumber, 0);
        });
    }
    run();
}

TEST_F(Setup, AFreePositionShowsAnEmptyPreparerWithTheNumberTyped) {
    // A filled position beside the free one lets the test show that storing number 7 leaves number
    // 4 as it was.
    storePreparer(4, "KEPT PREPARER");
    goTo("PREP");
    headlessType("7\n");
    headlessCheck([] {
        EXPECT_EQ(Preparer.slots[0], 7);
        EXPECT_EQ(trimmed(Preparer.text, 175), "");
        EXPECT_EQ(row(9).substr(21, 3), "  7");
        EXPECT_EQ(CursorField, 2);  // the first field after the number
    });
    headlessType("123-45-6789\nPAT PREPARER\nY\n");
    headlessKey(K_F2);  // stored; another number is asked for
    headlessCheck([] {
        EXPECT_EQ(CursorField, PrepNumberField);
        EXPECT_EQ(filePreparer(7), std::make_pair(7, std::string("PAT PREPARER")));
        EXPECT_EQ(filePreparer(4), std::make_pair(4, std::string("KEPT PREPARER")));
    });
    // Asking for number 7 again brings back what F2 stored, so the same answers are now checked on
    // the screen after a round trip through the file.
    headlessType("7\n");
    headlessCheck([] {
        EXPECT_NE(row(13).find("PAT PREPARER"), std::string::npos);
        EXPECT_NE(row(12).find("123-45-6789"), std::string::npos);
        EXPECT_EQ(Preparer.text[0], 'Y');
    });
    run();
}

// One way of using the screen between loading preparer 3 and leaving. An erased position is
// recognised by a stored number of 0.
struct PreparerWrite {
    const char *name;
    std::vector<uint16_t> keys;  // after "3" ENTER
    bool written;
    int32_t number;  // stored number of position 3 afterwards
};

class PreparerWrites : public Setup, public ::testing::WithParamInterface<PreparerWrite> {};

TEST_P(PreparerWrites, OnlyAChangeOrAnEraseWritesThePreparerFile) {
    const PreparerWrite &c = GetParam();
    storePreparer(3, "LEE PREPARER");
    // storePreparer has just written the file, so the ageing has to come after it.
    ageFile(PreparerFileName);
    goTo("PREP");
    headlessType("3\n");
    for (uint16_t k : c.keys) headlessKey(k);
    headlessKey(K_PGDN);
    headlessKey(K_PGDN);  // from the number prompt too
    run();
    // Whatever the keys did before, the session must end on the row right after PREP.
    EXPECT_EQ(CurrentScreen, rowOf("PREP") + 1);
    EXPECT_EQ(writtenSinceAged(PreparerFileName), c.written);
    EXPECT_EQ(filePreparer(3).first, c.number);
}

// Typing into a field is enough for a write on leaving, without F2, while F2 on an unchanged
// record writes nothing. The erase needs the whole word YES; after NO the record keeps number 3
// and the file is not touched.
INSTANTIATE_TEST_SUITE_P(
    Prep, PreparerWrites,
    ::testing::Values(PreparerWrite{"left_unchanged", {}, false, 3},
                      PreparerWrite{"moved_about_unchanged", {K_TAB, K_DOWN, K_ENTER, K_UP}, false, 3},
                      PreparerWrite{"f2_unchanged", {K_F2}, false, 3},
                      PreparerWrite{"a_field_typed", {'9', K_ENTER}, true, 3},
                      PreparerWrite{"erased", {K_F3, 'Y', 'E', 'S', K_ENTER}, true, 0},
                      PreparerWrite{"erase_not_confirmed", {K_F3, 'N', 'O', K_ENTER, K_ESC}, false, 3}),
    [](const auto &p) { return std::string(p.param.name); });

// The preparer typed here was saved over another copy's change without a
// word; now the save asks first, naming that copy's preparer.
TEST_F(Setup, APreparerChangedByAnotherCopyIsOverwrittenOnlyAfterAsking) {
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "answered_yes" : "answered_no");
        headlessReset();
        storePreparer(1, "LEE PREPARER");
        goTo("PREP");
        headlessType("1\n");
        headlessType("123-45-6789\nPAT MINE\n");  // the SSN and the name
        headlessCheck([] {
            // Meanwhile the other copy saves preparer 1 under another name.
            PreparerRecord theirs{};
            theirs.slots[0] = 1;
            memset(theirs.text, ' ', sizeof theirs.text - 1);
            memcpy(theirs.text + TpiPreparerNamePosition - 1, "OTHER COPY", 10);
            int fd = open(PreparerFileName, O_RDWR);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(pwrite(fd, &theirs, sizeof theirs, 0), static_cast<ssize_t>(sizeof theirs));
            close(fd);
        });
        std::string question;
        headlessKey(K_F2);  // save, and ask for another number
        headlessCheck([&] { question = headlessScreen(); });
        headlessKey(overwrite ? 'Y' : 'N');
        headlessCheck([] { EXPECT_EQ(CursorField, PrepNumberField); });
        run();
        EXPECT_NE(question.find("CHANGED BY ANOTHER COPY: \"OTHER COPY\", OVERWRITE IT?"), std::string::npos)
            << question;
        EXPECT_EQ(filePreparer(1), std::make_pair(1, std::string(overwrite ? "PAT MINE" : "OTHER COPY")));
    }
}

// Checked twice: ReturnOpen is 0 as soon as PREP is showing, and after the session the return's
// record file is closed as well.
TEST_F(Setup, ThePreparerScreenClosesTheOpenReturn) {
    openNewReturn("OPENED");
    goTo("PREP");
    headlessCheck([] { EXPECT_EQ(ReturnOpen, 0); });
    run();
    EXPECT_FALSE(recIsOpen());
}

// ---------------------------------------------------------------- PRSU

TEST_F(Setup, GenericPrinterTurnsGraphicOutputOff) {
    // Only the Options in memory are changed. The file still holds the PDF type, and the check
    // below for a choice not yet written relies on that.
    copyPrinterType(Options, 8);  // HP LaserJet: graphic
    goTo("PRSU");
    headlessCheck([] { EXPECT_EQ(row(19).substr(64, 1), "Y"); });
    headlessKey(K_F2);
    headlessCheck([] { EXPECT_TRUE(screenShows("Type of Printer")); });
    headlessKeys({K_HOME, K_ENTER});  // "Generic (no control codes)"
    headlessCheck([] {
        EXPECT_EQ(row(19).substr(64, 1), "N");
        EXPECT_NE(row(21).find("Generic (no control codes)"), std::string::npos);
        EXPECT_EQ(Options.PrinterClass, PRINTER_TEXT);
        // Chosen, not yet written.
        EXPECT_EQ(storedOptions().PrinterClass, PRINTER_PDF);
    });
    headlessKey(K_PGDN);
    run();
    OptionsRecord stored = storedOptions();
    EXPECT_EQ(stored.PrinterClass, PRINTER_TEXT);
    EXPECT_EQ(trimmed(stored.PrinterName, 40), "Generic (no control codes)");
    // Choosing the generic type also blanks the control codes; index 2 is the bold code that the
    // PRSU2 tests type.
    EXPECT_EQ(trimmed(stored.PrinterCodes[2], 15), "");

    // With a return open, the graphic Form 1040 is refused.
    openNewReturn("GENERIC");
    std::string box;
    // The check and the ESC are queued before the command is called, because the command shows its
    // message and takes its keys before it returns. For the same reason box may be captured by
    // reference.
    headlessCheck([&box] { box = headlessScreen(); });
    headlessKey(K_ESC);
    MenuItem item = {"|Graphic Form 1040", MC_PRINT_1040, PRINT_GRAPHIC, nullptr, {}, 0, 0};
    EXPECT_EQ(print1040Command(item), 0);
    EXPECT_NE(box.find("GRAPHIC OUTPUT NOT AVAILABLE FOR CONFIGURED PRINTER"), std::string::npos) << box;
}

TEST_F(Setup, TheSettingsTypedStayWhenAPrinterIsChosen) {
    goTo("PRSU");
    headlessType("2\n1\nN\n");  // LPT2, wait for each sheet, no underline
    headlessKey(K_F2);
    // ENTER without moving picks PDF again, so the printer class stays the same and the test looks
    // at the other answers alone: port, paper and underline must survive the choice.
    headlessKey(K_ENTER);  // the list opens on the type set up now (PDF)
    headlessCheck([] {
        EXPECT_EQ(row(7).substr(64, 1), "2");
        EXPECT_EQ(row(12).substr(64, 1), "1");
        EXPECT_EQ(row(15).substr(64, 1), "N");
    });
    headlessKey(K_PGUP);
    run();
    OptionsRecord stored = storedOptions();
    // The port is stored as the character typed, but the paper answer is turned into two numeric
    // flags: answer 1 gives pause 1 and form feed 0.
    EXPECT_EQ(stored.PrinterPort, '2');
    EXPECT_EQ(stored.pauseEachPage, 1);
    EXPECT_EQ(stored.formFeedEachPage, 0);
    EXPECT_EQ(stored.UseUnderline, 0);
    EXPECT_EQ(stored.UseBold, 1);
    EXPECT_EQ(stored.PrinterClass, PRINTER_PDF);
}

// One typed answer and the two bytes it must produce. Answer 1 sets only the pause, 2 only the
// form feed, and 3 neither.
struct PaperCase {
    const char *name;
    char typed;
    uint8_t pause, formFeed;
};
class PaperHandling : public Setup, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(PaperHandling, TheAnswerSetsTheTwoPaperBytes) {
    const PaperCase &c = GetParam();
    goTo("PRSU");
    // TAB passes over the port field, so the typed digit lands in the paper field.
    headlessKeys({K_TAB, static_cast<uint16_t>(c.typed), K_ENTER, K_PGUP});
    run();
    OptionsRecord stored = storedOptions();
    EXPECT_EQ(stored.pauseEachPage, c.pause);
    EXPECT_EQ(stored.formFeedEachPage, c.formFeed);
}

INSTANTIATE_TEST_SUITE_P(Prsu, PaperHandling,
                         ::testing::Values(PaperCase{"pause", '1', 1, 0}, PaperCase{"form_feed_before", '2', 0, 1},
                                           PaperCase{"continuous", '3', 0, 0}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST_F(Setup, ThePortAndPaperAnswersAreOneToThree) {
    goTo("PRSU");
    headlessType("4\n");
    headlessCheck([] { EXPECT_TRUE(screenShows("MUST BE 1, 2 OR 3")); });
    headlessKey(K_ESC);
    headlessCheck([] {
        EXPECT_EQ(CursorField, 1);
        EXPECT_EQ(row(7).substr(64, 1), "1");
    });
    headlessKey(K_PGUP);
    // The keys above are still waiting in the queue, so ageing the file at this point comes before
    // anything the session could write.
    ageFile(OptionsFileName);
    run();
    EXPECT_FALSE(writtenSinceAged(OptionsFileName));  // nothing was changed
}

// The copy of the options in the screen record: bytes 62 to the end of the
// record (270) are positions 101 to 309, both ways; position 310 would be
// byte 271, which the record does not have.
TEST_F(Setup, TheOptionsCopyStaysInsideTheRecord) {
    OptionsRecord before = Options;
    uint8_t *bytes = reinterpret_cast<uint8_t *>(&Options);
    for (int i = 62; i < OptionsSize; i++) bytes[i] = static_cast<uint8_t>('A' + i % 26);
    clearRecord(&MainRecord);
    setCurrentRecord(&MainRecord);
    printerSetupEvent(ShellReturn, EV_OPEN);
    for (int i = 62; i < OptionsSize; i++)
        ASSERT_EQ(static_cast<uint8_t>(MainRecord.strings[i + 38]), bytes[i]) << "byte " << i;
    EXPECT_EQ(MainRecord.strings[309], ' ');  // position 310 is left alone
    memset(MainRecord.strings + 100, 'Q', 300);
    printerSetupEvent(ShellReturn, EV_SHOULD_SAVE);
    for (int i = 62; i < OptionsSize; i++) ASSERT_EQ(bytes[i], 'Q') << "byte " << i;
    EXPECT_EQ(memcmp(bytes + 16, reinterpret_cast<uint8_t *>(&before) + 16, 46), 0);  // the colors and screen bytes
    Options = before;
}

// ---------------------------------------------------------------- PRSU2

struct CodeCase {
    const char *name;
    const char *typed;
    bool accepted;
};
class CustomCodes : public Setup, public ::testing::WithParamInterface<CodeCase> {};

// An accepted code changes both the code and the printer name. A refused one needs two ESCs, the
// first for the message and the second for the field, and must leave the code and name of the PDF
// printer.
TEST_P(CustomCodes, ACodeInCaretNotationNamesTheCustomPrinter) {
    const CodeCase &c = GetParam();
    goTo("PRSU2");
    headlessKeys({K_TAB, K_TAB});  // bold on
    headlessType(std::string(c.typed) + "\n");
    if (!c.accepted) {
        headlessCheck([] { EXPECT_TRUE(screenShows("INVALID COMMAND SEQUENCE")); });
        headlessKey(K_ESC);
        headlessCheck([] { EXPECT_EQ(CursorField, 3); });
        headlessKey(K_ESC);  // the field as it was
    }
    headlessCheck([&c] {
        EXPECT_EQ(row(21).find("Custom Printer Setup") != std::string::npos, c.accepted);
        EXPECT_FALSE(screenShows("INVALID COMMAND SEQUENCE"));
    });
    headlessKey(K_PGUP);
    run();
    OptionsRecord stored = storedOptions();
    EXPECT_EQ(trimmed(stored.PrinterCodes[2], 15), c.accepted ? c.typed : "^[(s3B");
    EXPECT_EQ(trimmed(stored.PrinterName, 40), c.accepted ? "Custom Printer Setup" : "PDF (system print spooler)");
}

// The first case types the same text the PDF setup already has, and the printer is still renamed
// as custom. The second keeps its inner blank. The refused ones have a caret with nothing after
// it, or with a character that makes no control code.
INSTANTIATE_TEST_SUITE_P(Prsu2, CustomCodes,
                         ::testing::Values(CodeCase{"laserjet_bold", "^[(s3B", true},
                                           CodeCase{"with_blanks", "^[ E", true},
                                           CodeCase{"lone_caret", "^", false},
                                           CodeCase{"caret_percent", "^%", false}),
                         [](const auto &p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- COLOR

// The sample the keys F and B act on is marked by an arrow before it, and
// only that one; the figures typed show in their own sample.
TEST_F(Setup, TheSelectedSampleIsMarked) {
    struct Sample {
        int row, col;
    } samples[] = {{6, 50}, {8, 50}, {10, 50}, {12, 50}, {12, 63}, {14, 50}, {14, 63}, {16, 50}, {16, 63}};
    goTo("COLOR");
    for (int k = 0; k < 9; k++) {
        if (k > 0) headlessKey(K_TAB);
        headlessCheck([k, &samples] {
            SCOPED_TRACE(k + 1);
            EXPECT_EQ(CursorField, k + 1);
            int marks = 0;
            for (int row = 6; row <= 16; row++)
                for (int col = 0; col < 80; col++)
                    if (headlessChar(col, row) == 0x10) {
                        marks++;
                        EXPECT_EQ(row, samples[k].row);
                        EXPECT_EQ(col, samples[k].col - 1);
                    }
            EXPECT_EQ(marks, 1);
        });
    }
    headlessKey(K_PGDN);
    run();
}

struct ColorKey {
    // The start and end values are text attributes: the low four bits are the foreground, the next
    // three the background, and the top bit is blink.
    const char *name;
    char key;
    int times;
    uint8_t start, end;
};
class ColorKeys : public Setup, public ::testing::WithParamInterface<ColorKey> {};

TEST_P(ColorKeys, FAndBStepTheSampleAndTheColorsAreWrittenWhenTheScreenIsLeft) {
    const ColorKey &c = GetParam();
    Options.colourSet[6] = c.start;  // menus and boxes, sample field 4
    // Loads the colors from Options into ColourTable, the table the screen draws with. The
    // starting color exists only in memory; the file keeps its old one until the screen is left.
    applyDisplayOptions(Options);
    ASSERT_EQ(ColourTable[6], c.start);
    OptionsRecord atStart = storedOptions();
    goTo("COLOR");
    // Three TABs lead from field 1 to sample field 4, which stands for ColourTable[6].
    headlessKeys({K_TAB, K_TAB, K_TAB});
    for (int i = 0; i < c.times; i++) headlessKey(static_cast<uint16_t>(c.key));
    headlessCheck([&c, atStart] {
        EXPECT_EQ(CursorField, 4);
        EXPECT_EQ(ColourTable[6], c.end);
        EXPECT_EQ(headlessAttr(51, 12), c.end);  // the sample in its attribute
        EXPECT_EQ(headlessRowTrim(12).substr(50), " Normal       Bright");
        // Not yet written.
        OptionsRecord now = storedOptions();
        EXPECT_EQ(memcmp(&now, &atStart, sizeof atStart), 0);
    });
    headlessKey(K_PGDN);
    run();
    OptionsRecord stored = storedOptions();
    EXPECT_EQ(stored.colourSet[6], c.end);
    // The 14 entries of the table are written; the set's fifteenth byte stays.
    EXPECT_EQ(memcmp(stored.colourSet, ColourTable, ColourTableSize), 0);
    EXPECT_EQ(stored.colourSet[14], atStart.colourSet[14]);
    EXPECT_EQ(memcmp(stored.monoSet, atStart.monoSet, sizeof stored.monoSet), 0);
}

// B steps through eight backgrounds and drops the blink bit, so eight steps take C7 to 47. F steps
// through sixteen foregrounds and leaves the upper bits alone, so sixteen steps give C7 again.
// Neither carries into the other half: 7F becomes 0F, and 1F becomes 10.
INSTANTIATE_TEST_SUITE_P(
    Color, ColorKeys,
    ::testing::Values(ColorKey{"b_eight_times_clears_the_blink_bit", 'B', 8, 0xC7, 0x47},
                      ColorKey{"f_sixteen_times", 'F', 16, 0xC7, 0xC7},
                      ColorKey{"b_once", 'b', 1, 0x07, 0x17},
                      ColorKey{"b_after_seven_wraps_to_black", 'B', 1, 0x7F, 0x0F},
                      ColorKey{"f_once_wraps_to_black", 'f', 1, 0x1F, 0x10}),
    [](const auto &p) { return std::string(p.param.name); });

TEST_F(Setup, OutputModeAndDisplayTypeApplyAtOnce) {
    goTo("COLOR");
    headlessKeys({K_CTRL_END, K_UP});  // field 10
    headlessType("4\n");
    headlessCheck([] { EXPECT_TRUE(screenShows("MUST BE 1, 2 or 3")); });
    headlessKey(K_ESC);
    // After ESC the cursor is still on field 10, so the valid answer can be typed straight away;
    // ENTER then moves on to field 11, the display type.
    headlessType("3\n");
    headlessCheck([] {
        EXPECT_EQ(WritingMethod, 3);
        EXPECT_EQ(CursorField, 11);
    });
    headlessType("3\n");
    headlessCheck([] { EXPECT_TRUE(screenShows("MUST BE 1 or 2")); });
    headlessKey(K_ESC);
    headlessType("2\n");
    headlessCheck([] {
        // Answer 2 replaces the active color table with the monochrome set while the screen is
        // still open.
        EXPECT_TRUE(MonochromeMode);
        for (int i = 0; i < ColourTableSize; i++) EXPECT_EQ(ColourTable[i], Options.monoSet[i]) << i;
    });
    headlessKey(K_PGUP);
    run();
    OptionsRecord stored = storedOptions();
    // Both answers are stored as the characters typed, while WritingMethod holds the number 3.
    EXPECT_EQ(stored.screenMethod, '3');
    EXPECT_EQ(stored.displayType, '2');
}

}  // namespace

// ---------------------------------------------------------------- the open return

// A setup screen closes the return while it edits the options or the
// preparers; leaving it opens the same return again, so the next data
// screen or print finds it, and a menu command run from it sees it open.
TEST_F(Setup, LeavingASetupScreenReopensTheReturn) {
    openNewReturn("KEEP");
    snprintf(CurrentReturnName, sizeof CurrentReturnName, "%-8.8s", "KEEP");  // as the return list sets it
    ASSERT_EQ(ReturnOpen, 1);
    PutRec(&HeaderRecord, 1);
    goTo("PREP");
    headlessCheck([] { EXPECT_EQ(ReturnOpen, 0) << "closed while the preparers are edited"; });
    headlessKey(K_PGDN);  // to W2, a screen of the return
    headlessCheck([] {
        EXPECT_EQ(ReturnOpen, 1);
        EXPECT_EQ(std::string(CurrentReturnName, 8), "KEEP    ");
        EXPECT_FALSE(screenShows("YOU MUST SELECT A TAXPAYER"));
        EXPECT_FALSE(screenShows("No Tax Returns on File"));
        EXPECT_EQ(headlessRow(2).substr(0, 4), "KEEP");
    });
    run();
    EXPECT_EQ(ScreenTable[CurrentScreen].name, std::string("W2   "));
}

TEST_F(Setup, AMenuCommandFromASetupScreenFindsTheReturnOpen) {
    openNewReturn("KEEP");
    snprintf(CurrentReturnName, sizeof CurrentReturnName, "%-8.8s", "KEEP");
    PutRec(&HeaderRecord, 1);
    goTo("COLOR");
    headlessKeys({altKey('P'), 'f'});  // Print > Full Tax Return
    headlessCheck([] {
        EXPECT_EQ(ReturnOpen, 1);
        EXPECT_FALSE(screenShows("MUST SELECT A TAX RETURN IN ORDER TO PRINT")) << headlessScreen();
    });
    headlessKey(K_ESC);
    run();
    // Back on the setup screen the return is closed again, until it is left.
    EXPECT_EQ(ScreenTable[CurrentScreen].name, std::string("COLOR"));
    EXPECT_EQ(ReturnOpen, 0);
    headlessKey(K_PGUP);
    run();
    EXPECT_EQ(ReturnOpen, 1);
    EXPECT_EQ(std::string(CurrentReturnName, 8), "KEEP    ");
}
