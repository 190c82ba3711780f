// The taxpayer information screen TPI and the return header "0010" through
// whole sessions: a new return starts there, leaving needs a filing status
// and the required names and numbers, F3 deletes the return, the preparer
// number and name, the header across closing and reopening, row 2; and the
// header's change detection and the field order the subject index relies on.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc/lines.h"
#include "manage/header.h"
#include "manage/returns.h"
#include "manage/tpi.h"
#include "screens/fields.h"
#include "tests/whole_return.h"

namespace {

bool fileExists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

int rowOf(const char *screen) {
    int16_t keep = CurrentScreen;
    EXPECT_TRUE(findScreen(screen));
    int r = CurrentScreen;
    CurrentScreen = keep;
    return r;
}

std::string headerText(int position, int width) {
    std::string s(HeaderRecord.strings + position - 1, static_cast<size_t>(width));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Everything a frame shows, for finding a message wherever its box stands.
bool screenShows(const std::string &text) { return headlessScreen().find(text) != std::string::npos; }

// The 17 entries of TPI in field order; "" leaves a field as it is.
using TpiEntries = std::vector<std::string>;

TpiEntries jointCouple() {
    return {"JOHN Q & MARY R PUBLIC", "123-45-6789", "12 ELM STREET", "987-65-4321", "SPRINGFIELD, IL 62701",
            "Y", "N", "JOHN Q PUBLIC", "CARPENTER", "MARY R PUBLIC", "TEACHER", "2", "", "", "", "0", "FIRST CLIENT"};
}

class Tpi : public ReturnSession {
  protected:
    int tpi = rowOf("TPI");

    // Types the entries from field 1 on, each ended with ENTER.
    static void fill(const TpiEntries &entries) {
        for (const std::string &e : entries) headlessType(e + "\n");
    }

    // Stores preparer n with that name in the session's TPREP.DAT.
    static void storePreparer(int n, const char *name) {
        clearPreparer();
        Preparer.slots[0] = n;
        memcpy(Preparer.text + TpiPreparerNamePosition - 1, name, strlen(name));
        PreparerNumber = n;
        PutPrp();
        clearPreparer();
        PreparerNumber = 0;
    }
};

}  // namespace

TEST_F(Tpi, ANewReturnGoesToTheTaxpayerScreenFirstWithTheReturnHeaderOnRowTwo) {
    // Asked for from another data screen, the new return still opens on TPI.
    headlessKeys({altKey('R'), 'G'});  // fo|Rms > 6251, no return open: the return list
    headlessType("NEWRET\n");
    headlessKey('y');
    headlessCheck([&] {
        EXPECT_EQ(CurrentScreen, tpi);
        EXPECT_EQ(CurrentRecord, &HeaderRecord);
        EXPECT_FALSE(HeaderRecord.exists);
        EXPECT_EQ(CursorField, TPI_NAME_LINE);
        EXPECT_EQ(row(2), "NEWRET");  // the name line is still blank
        EXPECT_NE(row(23).find("F2=SEARCH"), std::string::npos);
        EXPECT_NE(row(23).find("F3=ERASE"), std::string::npos);
        EXPECT_NE(row(1).find("Form 1040"), std::string::npos);
    });
    headlessType("JOHN Q PUBLIC\n");
    headlessCheck([] {
        EXPECT_EQ(headerText(rec0010::name_line.position, rec0010::name_line.width), "JOHN Q PUBLIC");
        EXPECT_TRUE(HeaderRecord.modified);
        EXPECT_EQ(ReturnStatus[1], 'C');
        EXPECT_EQ(row(1).substr(68, 2), "M ");  // modified, not yet in the file
    });
    fill({"123-45-6789", "", "", "", "", "", "JOHN Q PUBLIC", "", "", "", "1"});
    headlessKey(K_PGDN);  // leaves: the header is written, screen E shows row 2
    headlessCheck([&] {
        EXPECT_EQ(CurrentScreen, tpi + 1);
        EXPECT_TRUE(HeaderRecord.exists);
        EXPECT_EQ(row(2), "NEWRET    JOHN Q PUBLIC");
        EXPECT_EQ(headlessAttr(0, 2), ColourTable[CT_DISPLAY]);
    });
    run();
    EXPECT_TRUE(fileExists("NEWRET.T93"));
}

TEST_F(Tpi, TheScreenCannotBeLeftWithoutAFilingStatus) {
    newReturn("NOSTATUS");
    fill({"JOHN Q PUBLIC", "123-45-6789", "", "", "", "", "", "JOHN Q PUBLIC"});
    struct Way {
        const char *name;
        std::vector<uint16_t> keys;
    } ways[] = {
        {"page_down", {K_PGDN}},
        {"page_up", {K_PGUP}},
        {"back", {K_F9}},
        {"menu", {K_F10}},
        {"leave_the_return", {K_F2}},
    };
    for (const Way &w : ways) {
        for (uint16_t k : w.keys) headlessKey(k);
        headlessCheck([&, name = w.name] {
            SCOPED_TRACE(name);
            EXPECT_TRUE(screenShows("MUST BE 1 THRU 5"));
            // The header is not in the file yet: the F3 hint stands beside it.
            EXPECT_TRUE(screenShows("If you do not wish to complete entry, press F3 to erase."));
        });
        headlessKey(K_ESC);
        headlessCheck([&, name = w.name] {
            SCOPED_TRACE(name);
            EXPECT_EQ(CurrentScreen, tpi);
            EXPECT_EQ(ReturnOpen, 1);
            EXPECT_EQ(CursorField, TPI_FILING_STATUS);
        });
    }
    // A wrong digit is refused as it is typed, and the field is edited again.
    headlessType("6\n");
    headlessCheck([] { EXPECT_TRUE(screenShows("MUST BE 1 THRU 5")); });
    headlessKey(K_ESC);
    headlessCheck([] {
        EXPECT_EQ(CursorField, TPI_FILING_STATUS);
        EXPECT_EQ(HeaderRecord.strings[rec0010::filing_status.position - 1], ' ');
    });
    headlessType("1\n");
    headlessKey(K_PGDN);
    headlessCheck([&] { EXPECT_EQ(CurrentScreen, tpi + 1); });
    run();
}

TEST_F(Tpi, EraseOnTheTaxpayerScreenDeletesTheReturn) {
    newReturn("GONE");
    headlessKey(K_F3);
    headlessCheck([] {
        EXPECT_TRUE(screenShows("DELETE ENTIRE TAX RETURN?  IF SURE TYPE \"YES\":"));
        EXPECT_TRUE(fileExists("GONE.T93"));
    });
    headlessType("yes\n");
    // No return is open any more: TPI offers the return list again, empty.
    headlessCheck([&] {
        EXPECT_FALSE(fileExists("GONE.T93"));
        EXPECT_EQ(ReturnOpen, 0);
        EXPECT_EQ(CurrentScreen, tpi);
        EXPECT_FALSE(HeaderRecord.exists);
        EXPECT_TRUE(screenShows("*** No Tax Returns on File ***"));
    });
    headlessKey(K_ESC);
    headlessCheck([] { EXPECT_TRUE(screenShows("YOU MUST SELECT A TAXPAYER BEFORE USING THIS SCREEN")); });
    headlessKey(K_ESC);
    run();
    EXPECT_FALSE(fileExists("GONE.T93"));
}

TEST_F(Tpi, AnAnswerOtherThanYesKeepsTheReturn) {
    newReturn("KEPT");
    headlessKey(K_F3);
    headlessType("no\n");
    headlessCheck([] { EXPECT_TRUE(screenShows("3-LETTER \"YES\" NOT TYPED, NOT ERASED")); });
    headlessKey(K_ESC);
    headlessCheck([&] {
        EXPECT_EQ(CurrentScreen, tpi);
        EXPECT_EQ(ReturnOpen, 1);
    });
    run();
    EXPECT_TRUE(fileExists("KEPT.T93"));
}

struct RequiredCase {
    const char *name;
    int blank;           // the field left blank (0: none)
    const char *status;  // filing status entered
    int stopsAt;         // field where leaving stops (0: the screen is left)
};

void PrintTo(const RequiredCase &c, std::ostream *os) { *os << c.name; }

class TpiRequired : public Tpi, public ::testing::WithParamInterface<RequiredCase> {};

TEST_P(TpiRequired, LeavingStopsAtTheFirstBlankRequiredField) {
    const RequiredCase &c = GetParam();
    newReturn("REQUIRED");
    TpiEntries entries = jointCouple();
    entries[TPI_FILING_STATUS - 1] = c.status;
    if (c.blank) entries[static_cast<size_t>(c.blank - 1)] = "";
    fill(entries);
    headlessKey(K_PGDN);
    bool boxShown = false, leftScreen = false;
    int16_t cursor = 0;
    headlessCheck([&] {
        boxShown = screenShows("FIELD MAY NOT BE BLANK");
        leftScreen = CurrentScreen != tpi;
    });
    if (c.stopsAt) headlessKey(K_ESC);
    headlessCheck([&] { cursor = CursorField; });
    run();
    EXPECT_EQ(boxShown, c.stopsAt != 0);
    EXPECT_EQ(leftScreen, c.stopsAt == 0);
    if (c.stopsAt) {
        EXPECT_EQ(cursor, c.stopsAt);
    }
    // Whatever was refused, the header reached the file only when leaving was allowed.
    EXPECT_EQ(HeaderRecord.exists != 0, c.stopsAt == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tpi, TpiRequired,
    ::testing::Values(RequiredCase{"joint_without_spouse_number", TPI_SPOUSE_SSN, "2", TPI_SPOUSE_SSN},
                      RequiredCase{"joint_without_spouse_name", TPI_SPOUSE_NAME, "2", TPI_SPOUSE_NAME},
                      RequiredCase{"single_without_spouse_number", TPI_SPOUSE_SSN, "1", 0},
                      RequiredCase{"separate_without_spouse_name", TPI_SPOUSE_NAME, "3", 0},
                      RequiredCase{"without_name_line", TPI_NAME_LINE, "1", TPI_NAME_LINE},
                      RequiredCase{"without_taxpayer_number", TPI_TAXPAYER_SSN, "4", TPI_TAXPAYER_SSN},
                      RequiredCase{"without_taxpayer_name", TPI_TAXPAYER_NAME, "5", TPI_TAXPAYER_NAME},
                      RequiredCase{"joint_complete", 0, "2", 0}),
    [](const ::testing::TestParamInfo<RequiredCase> &row) { return std::string(row.param.name); });

TEST_F(Tpi, TheFilingStatusSetsTotalZeroAndTheProgramsStatusValues) {
    struct Case {
        const char *name;
        const char *status;
        int index;
        bool joint, separate;
    } cases[] = {
        {"single", "1", 0, false, false},
        {"joint", "2", 1, true, false},
        {"separate", "3", 2, false, true},
        {"head_of_household", "4", 3, false, false},
        {"widower", "5", 4, false, false},
    };
    newReturn("STATUS");
    fill({"", "", "", "", "", "", "", "", "", "", ""});  // to field 12
    for (const Case &c : cases) {
        headlessType(std::string(c.status) + "\n");
        headlessCheck([&] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(ReturnTotals[totals::filing_status], c.status[0] - '0');
            EXPECT_EQ(ShellReturn.filing.statusIndex, c.index);
            EXPECT_EQ(ShellReturn.filing.joint, c.joint);
            EXPECT_EQ(ShellReturn.filing.separate, c.separate);
        });
        headlessKey(K_SHIFT_TAB);  // back to the filing status
    }
    run();
}

TEST_F(Tpi, PreparerNumbersAreCheckedAndTheNameShownBesideTheNumber) {
    storePreparer(3, "JANE Q PREPARER");
    newReturn("PREP");
    fill({"JOHN Q PUBLIC", "123-45-6789", "", "", "", "", "", "JOHN Q PUBLIC", "", "", "", "1", "", "", ""});
    // Cursor on field 16.
    struct Case {
        const char *name;
        const char *typed;
        const char *message;  // nullptr: accepted
        int32_t slot;         // slot 1 afterwards
        const char *shown;    // row 21 from column 37, trimmed
    } cases[] = {
        {"stored_preparer", "3", nullptr, 3, "JANE Q PREPARER"},
        {"out_of_range", "21", "PREPARER NUMBER OUT OF RANGE", 3, "JANE Q PREPARER"},
        {"negative", "-1", "PREPARER NUMBER OUT OF RANGE", 3, "JANE Q PREPARER"},
        {"absent_preparer", "7", "PREPARER NOT FOUND", 3, "JANE Q PREPARER"},
        {"none", "0", nullptr, 0, ""},
        {"highest", "20", "PREPARER NOT FOUND", 0, ""},
    };
    for (const Case &c : cases) {
        headlessType(std::string(c.typed) + "\n");
        if (c.message) {
            headlessCheck([&] {
                SCOPED_TRACE(c.name);
                EXPECT_TRUE(screenShows(c.message)) << headlessScreen();
            });
            headlessKey(K_ESC);  // the box closes; the number is edited again
        }
        headlessCheck([&] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(HeaderRecord.numbers[rec0010::preparer_number], c.slot);
            EXPECT_EQ(CursorField, c.message ? TPI_PREPARER : TPI_PREPARER + 1);
            std::string name = headlessRow(21).substr(32 + TpiPreparerNameOffset, TpiPreparerNameWidth);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            EXPECT_EQ(name, c.shown);
        });
        if (!c.message) headlessKey(K_SHIFT_TAB);  // back to the number
    }
    run();
}

TEST_F(Tpi, TheHeaderSurvivesLeavingTheReturnAndOpeningItAgain) {
    storePreparer(3, "JANE Q PREPARER");
    newReturn("KEEP");
    TpiEntries entries = jointCouple();
    entries[TPI_PREPARER - 1] = "3";
    entries[14] = "";  // year the spouse died: not for this couple
    fill(entries);
    headlessKey(K_F2);  // F2 on TPI saves and leaves the return: the return list
    headlessCheck([] {
        EXPECT_EQ(ReturnOpen, 0);
        EXPECT_TRUE(screenShows("KEEP"));
    });
    headlessKey(K_ENTER);  // the highlighted return: KEEP
    headlessCheck([&] {
        EXPECT_EQ(ReturnOpen, 1);
        EXPECT_EQ(CurrentScreen, tpi);
        EXPECT_TRUE(HeaderRecord.exists);
        EXPECT_FALSE(HeaderRecord.modified);
        EXPECT_EQ(headerText(rec0010::name_line.position, rec0010::name_line.width), "JOHN Q & MARY R PUBLIC");
        EXPECT_EQ(headerText(rec0010::ssn[person::taxpayer].position, rec0010::ssn.width), "123-45-6789");
        EXPECT_EQ(headerText(rec0010::ssn[person::spouse].position, rec0010::ssn.width), "987-65-4321");
        EXPECT_EQ(headerText(76, 45), "12 ELM STREET");
        EXPECT_EQ(headerText(156, 35), "SPRINGFIELD, IL 62701");
        EXPECT_EQ(headerText(7, 2), "YN");
        EXPECT_EQ(headerText(331, 40), "JOHN Q PUBLIC");
        EXPECT_EQ(headerText(281, 25), "CARPENTER");
        EXPECT_EQ(headerText(371, 40), "MARY R PUBLIC");
        EXPECT_EQ(headerText(306, 25), "TEACHER");
        EXPECT_EQ(headerText(121, 35), "FIRST CLIENT");
        EXPECT_EQ(HeaderRecord.numbers[rec0010::preparer_number], 3);
        EXPECT_EQ(ReturnTotals[totals::filing_status], 2);
        EXPECT_TRUE(ShellReturn.filing.joint);
        EXPECT_EQ(ReturnStatus[1], 'C');  // never calculated
        // The screen shows it all again, the preparer's name beside the number.
        EXPECT_EQ(headlessRow(4).substr(12, 22), "JOHN Q & MARY R PUBLIC");
        EXPECT_EQ(headlessRow(15).substr(33, 1), "2");
        EXPECT_EQ(headlessRow(21).substr(37, 15), "JANE Q PREPARER");
        EXPECT_EQ(row(2), "KEEP      JOHN Q & MARY R PUBLIC");
    });
    run();

    // The program itself closed and started again: the file holds it all.
    closeReturn();
    clearHeader();
    headlessReset();
    resetShellState();
    ASSERT_EQ(openReturn("KEEP"), 1);
    EXPECT_EQ(readHeader(), 1);
    EXPECT_EQ(headerText(rec0010::name_line.position, rec0010::name_line.width), "JOHN Q & MARY R PUBLIC");
    EXPECT_EQ(headerText(rec0010::filing_status.position, 1), "2");
    EXPECT_EQ(ReturnTotals[totals::filing_status], 2);
    EXPECT_EQ(HeaderRecord.numbers[rec0010::preparer_number], 3);
}

TEST_F(Tpi, OpeningTheScreenKeepsTotalsNotYetWritten) {
    newReturn("TOTALS");
    fill({"JOHN Q PUBLIC", "123-45-6789", "", "", "", "", "", "JOHN Q PUBLIC", "", "", "", "1"});
    headlessKeys({altKey('A'), 'S'});  // About > Sign On Screen: an information screen
    // A total changed in memory after the header was last written (nothing
    // on an information screen writes it).
    headlessCheck([] { ReturnTotals[totals::line7_wages] = 41250; });
    headlessKeys({altKey('1'), 'N'});  // 1040 > Taxpayer Name/address
    headlessCheck([&] {
        EXPECT_EQ(CurrentScreen, tpi);
        EXPECT_EQ(ReturnTotals[totals::line7_wages], 41250);
    });
    run();
    closeReturn();
    ASSERT_EQ(openReturn("TOTALS"), 1);
    ASSERT_EQ(readHeader(), 1);
    EXPECT_EQ(ReturnTotals[totals::line7_wages], 41250);
}

TEST_F(Session, TheHeaderIsWrittenOnlyWhenTotalsOrStatusCharactersChanged) {
    struct Case {
        const char *name;
        void (*change)();
        bool written;
    } cases[] = {
        {"a_total", [] { ReturnTotals[totals::agi] = 30000; }, true},
        {"the_last_total", [] { ReturnTotals[ReturnTotalsCount - 1] = -5; }, true},
        {"calculation_mark", [] { ReturnStatus[1] = 'C'; }, true},
        {"last_status_character", [] { ReturnStatus[100] = 'Z'; }, true},
        {"taxpayer_text_only", [] { memcpy(HeaderRecord.strings + rec0010::name_line.position - 1, "CHANGED", 7); }, false},
        {"preparer_slot_only", [] { HeaderRecord.numbers[rec0010::preparer_number] = 9; }, false},
    };
    openNewReturn("WATCH");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A calculated header on file: nothing outstanding.
        GetRec(&HeaderRecord, "0010 ");
        clearRecord(&HeaderRecord);
        memcpy(HeaderRecord.strings + rec0010::name_line.position - 1, "ORIGINAL", 8);
        ReturnStatus[4] = '1';
        PutRec(&HeaderRecord, 1);
        ASSERT_EQ(readHeader(), 1);
        ASSERT_EQ(ReturnStatus[1], ' ');
        std::string name = headerText(rec0010::name_line.position, rec0010::name_line.width);
        c.change();
        std::string changedName = headerText(rec0010::name_line.position, rec0010::name_line.width);
        int32_t total = ReturnTotals[totals::agi], last = ReturnTotals[ReturnTotalsCount - 1];
        char mark = ReturnStatus[1], end = ReturnStatus[100];
        ASSERT_NE(saveHeaderIfChanged, nullptr);
        saveHeaderIfChanged();
        clearHeader();
        ASSERT_EQ(readHeader(), 1);
        if (c.written) {
            EXPECT_EQ(ReturnTotals[totals::agi], total);
            EXPECT_EQ(ReturnTotals[ReturnTotalsCount - 1], last);
            EXPECT_EQ(ReturnStatus[1], mark);
            EXPECT_EQ(ReturnStatus[100], end);
            EXPECT_EQ(headerText(rec0010::name_line.position, rec0010::name_line.width), changedName);
        } else {
            EXPECT_EQ(headerText(rec0010::name_line.position, rec0010::name_line.width), name);
            EXPECT_EQ(HeaderRecord.numbers[rec0010::preparer_number], 0);
        }
    }
}

TEST_F(Session, OpeningAReturnNeverCalculatedMarksItAsNeedingCalculation) {
    struct Case {
        const char *name;
        char calculated;  // ReturnStatus[4] on file
        char expected;    // ReturnStatus[1] after readHeader
    } cases[] = {{"never_calculated", ' ', 'C'}, {"calculated", '1', ' '}};
    openNewReturn("MARKS");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GetRec(&HeaderRecord, "0010 ");
        clearRecord(&HeaderRecord);
        HeaderRecord.strings[rec0010::filing_status.position - 1] = '3';
        ReturnStatus[4] = c.calculated;
        PutRec(&HeaderRecord, 1);
        clearHeader();
        EXPECT_EQ(readHeader(), 1);
        EXPECT_EQ(ReturnStatus[1], c.expected);
        EXPECT_TRUE(ShellReturn.filing.separate);
        EXPECT_EQ(ShellReturn.filing.statusIndex, 2);
    }
    // No header yet: readHeader says so.
    EraRec(&HeaderRecord);
    EXPECT_EQ(readHeader(), 0);
    EXPECT_FALSE(HeaderRecord.exists);
}

TEST_F(Session, AHeaderWithAStrayFilingStatusOrPreparerIsShownWithoutGuessing) {
    openNewReturn("STRAY");
    GetRec(&HeaderRecord, "0010 ");
    memcpy(HeaderRecord.strings + rec0010::name_line.position - 1, "JOHN Q PUBLIC", 13);
    HeaderRecord.strings[rec0010::filing_status.position - 1] = '9';
    HeaderRecord.numbers[rec0010::preparer_number] = 99;
    ReturnTotals[totals::filing_status] = 9;
    PutRec(&HeaderRecord, 1);
    readHeader();
    EXPECT_EQ(ShellReturn.filing.statusIndex, 0);  // a status outside 1-5 indexes nothing
    goTo("TPI");
    headlessCheck([] {
        EXPECT_EQ(ReturnTotals[totals::filing_status], 0);
        EXPECT_EQ(headlessRow(21).substr(37, 25), std::string(25, ' '));
    });
    headlessKey(K_PGDN);
    headlessCheck([] { EXPECT_TRUE(screenShows("MUST BE 1 THRU 5")); });
    run();
}

TEST(TpiScreen, FieldsStandWhereTheHeaderAndTheSubjectIndexExpectThem) {
    int16_t keep = CurrentScreen;
    ASSERT_TRUE(findScreen("TPI"));
    const ScreenEntry &e = ScreenTable[CurrentScreen];
    CurrentScreen = keep;
    ASSERT_EQ(e.image[0], 17);
    // The subject index moves to the first input field after its number.
    struct Subject {
        const char *name;
        int after;
        int position;  // text position, or the slot for the preparer
        int width;
        int special;
    } subjects[] = {
        {"Taxpayer/spouse name", 0, rec0010::name_line.position, rec0010::name_line.width, 0},
        {"Taxpayer Social Security No.", 1, rec0010::ssn[person::taxpayer].position, rec0010::ssn.width, 0},
        {"Taxpayer/spouse address", 2, 76, 45, 0},
        {"Spouse Social Security No.", 3, rec0010::ssn[person::spouse].position, rec0010::ssn.width, 0},
        {"Taxpayer name", 7, 331, 40, 0},
        {"Taxpayer occupation", 8, 281, 25, 0},
        {"Spouse name", 9, 371, 40, 0},
        {"Spouse occupation", 10, 306, 25, 0},
        {"Filing Status", 11, rec0010::filing_status.position, 1, TpiCheckFilingStatus},
        {"Preparer selection", 15, rec0010::preparer_number, 2, TpiCheckPreparer},
    };
    for (const Subject &s : subjects) {
        SCOPED_TRACE(s.name);
        int n = s.after + 1;
        while (n <= 17 && !decodeFieldDesc(e.fields[n - 1]).input) n++;
        ASSERT_LE(n, 17);
        DecodedFieldT d = decodeFieldDesc(e.fields[n - 1]);
        EXPECT_EQ(d.offset, s.position);
        EXPECT_EQ(d.width, s.width);
        EXPECT_EQ(d.special, s.special);
    }
    // The fields the handler names by number.
    EXPECT_EQ(decodeFieldDesc(e.fields[TPI_SPOUSE_NAME - 1]).offset, 371);
    EXPECT_EQ(decodeFieldDesc(e.fields[TPI_TAXPAYER_NAME - 1]).offset, 331);
    EXPECT_EQ(decodeFieldDesc(e.fields[TPI_PREPARER - 1]).type, 10);
}
