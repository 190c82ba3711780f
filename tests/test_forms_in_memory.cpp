// Forms 1040, 2441 and 8606, the IRA and EIC worksheets and the W-2 forms
// calculated on a return kept in memory: each gives there what it gives on
// the screen's return from the same records and totals, and the screen's
// return (its header, its buffers, the W-2 being edited) is left as it was.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "calc/complete.h"
#include "calc/lines.h"
#include "forms/f1040.h"
#include "forms/f2441.h"
#include "forms/f8606.h"
#include "recio/records.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "tests/session.h"
#include "worksheets/eic.h"
#include "worksheets/ira.h"
#include "worksheets/w2.h"

namespace {

// What a buffer holds, to compare two of them or one before and after.
struct Contents {
    std::vector<int32_t> numbers;
    std::string strings;
    bool operator==(const Contents &) const = default;
};
Contents contents(const RecordBuffer &b) {
    Contents c;
    if (b.numbers) c.numbers.assign(b.numbers, b.numbers + b.numberCount);
    if (b.strings) c.strings.assign(b.strings, b.stringSize);
    return c;
}

// The first slot and text position where two buffers differ, for the failure message.
std::string firstDifference(const Contents &a, const Contents &b) {
    for (size_t i = 0; i < a.numbers.size() && i < b.numbers.size(); i++)
        if (a.numbers[i] != b.numbers[i])
            return "slot " + std::to_string(i) + ": " + std::to_string(a.numbers[i]) + " against " +
                   std::to_string(b.numbers[i]);
    for (size_t i = 0; i < a.strings.size() && i < b.strings.size(); i++)
        if (a.strings[i] != b.strings[i]) return "text position " + std::to_string(i + 1);
    return a.numbers.size() != b.numbers.size() || a.strings.size() != b.strings.size() ? "sizes" : "none";
}

// Numbers that no form would leave in place by chance, and amounts small
// enough that every line keeps to whole dollars within 32 bits.
int32_t pattern(int i, int modulus) { return static_cast<int32_t>((i * 7919 + 13) % modulus); }

// The totals and status characters both returns start from: a joint return
// with figures in every total, no schedule on file.
void fillHeader(TaxReturn &r) {
    for (int i = 0; i < rec0010::return_totals.count; i++) r.total(i) = pattern(i, 40000);
    r.total(totals::filing_status) = 2;
    r.total(totals::presence_bits) = 0;
    r.total(totals::form8615_tax) = 0;
    for (const SlotRun *pair : {&totals::sched_c_gross, &totals::sched_c_net, &totals::sched_c_gross_se,
                                &totals::sched_c_net_se, &totals::sched_f_gross, &totals::sched_f_net})
        for (int p = 0; p < pair->count; p++) r.total((*pair)[p]) = 0;
    r.total(totals::sched_e_result) = 0;
    setFilingStatus(r, 2);
}

// How a form is visited by the calculation.
enum class Visit { One, Taxpayer, Spouse, Instances };

struct FormCase {
    const char *name;
    const char *record;  // five characters
    Visit visit;
    HandlerFn handler;
    // The entries of the form before it is calculated (the selector is set).
    std::function<void(const RecordLines &)> enter;
};

void noEntries(const RecordLines &) {}

const FormCase Cases[] = {
    {"Form 1040 front page", "1040A", Visit::One, f1040FrontHandler,
     [](const RecordLines &f) {
         f.text(rec1040A::line6a) = 'Y';
         f.text(rec1040A::line6b) = 'Y';
         f[rec1040A::children_with_you] = 2;
         f[rec1040A::line10] = 350;
         f[rec1040A::line28] = 40;
         f[rec1040A::keogh[person::taxpayer]] = 900;
         f[rec1040A::other_adjustments] = 100;
     }},
    {"Form 1040 back page", "1040B", Visit::One, f1040BackHandler,
     [](const RecordLines &f) {
         f.text(rec1040B::line33a[0]) = 'Y';
         f[rec1040B::other_withheld] = 1200;
         f[rec1040B::apply_request] = 50;
         f[rec1040B::form4970] = 30;
     }},
    {"Form 2441", "2441A", Visit::One, f2441Handler,
     [](const RecordLines &f) {
         f[rec2441A::persons] = 2;
         f[rec2441A::paid[0]] = 2600;
         f[rec2441A::paid[1]] = 1900;
         f[rec2441A::line11] = 1000;
         f[rec2441A::prior_percent] = 25;
         f[rec2441A::prior_expenses] = 400;
     }},
    {"Form 8606 of the taxpayer", "8606A", Visit::Taxpayer, f8606Handler,
     [](const RecordLines &f) {
         f[rec8606A::line2] = 2000;
         f[rec8606A::value] = 6000;
         f[rec8606A::received] = 2500;
         f[rec8606A::rolled_over] = 500;
     }},
    {"Form 8606 of the spouse", "8606A", Visit::Spouse, f8606Handler,
     [](const RecordLines &f) {
         f[rec8606A::line2] = 900;
         f[rec8606A::received] = 300;
     }},
    {"IRA worksheets", "W060 ", Visit::One, iraHandler,
     [](const RecordLines &f) {
         f.text(recW060::active_participant) = 'Y';
         f[recW060::contributions[person::taxpayer]] = 2000;
         f[recW060::contributions[person::spouse]] = 1500;
     }},
    {"IRA worksheets, spousal IRA", "W060 ", Visit::One, iraHandler,
     [](const RecordLines &f) {
         f.text(recW060::spousal_ira) = 'Y';
         f[recW060::contributions[person::taxpayer]] = 2000;
         f[recW060::contributions[person::spouse]] = 900;
         f[recW060::chosen_nondeductible[person::taxpayer]] = 300;
     }},
    {"EIC worksheet", "W030 ", Visit::One, eicHandler,
     [](const RecordLines &f) {
         f.putText(recW030::child_name[0], "ANNA");
         f.putText(recW030::birth_year[0], "93");
         f[recW030::premiums] = 200;
         for (const TextField &answer : {recW030::qualifying_child, recW030::not_a_qualifying_child})
             f.text(answer) = 'Y';
     }},
    {"W-2 totals", "W012 ", Visit::One, w2TotalsHandler,
     [](const RecordLines &f) {
         f[recW012::ss_other[recW012::column::taxpayer]] = 120;
         f[recW012::medicare_other[recW012::column::spouse]] = 40;
     }},
    {"W-2 forms", "W010 ", Visit::Instances, w2Handler, noEntries},
};

// The W-2 forms of the "W-2 forms" case: cents, one of them the spouse's
// and over the social security maximum.
struct W2Entry {
    char letter, whose;
    int32_t wages, fedWithheld, ssWithheld;
};
constexpr W2Entry W2Entries[] = {{'A', 'T', 2345678, 312345, 145432}, {'B', 'S', 6000000, 900000, 372000}};

class FormsInMemory : public Session {
  protected:
    MemoryReturn memory;

    void SetUp() override {
        Session::SetUp();
        openNewReturn("MEMORY.T93");
        // Both returns start from the same header: the shell's new one, filled.
        fillHeader(ShellReturn);
        ShellReturn.put(HeaderRecord, 1);
        copyInto(memory.header.buffer, HeaderRecord);
        memory.r.filing = ShellReturn.filing;
    }

    static void copyInto(RecordBuffer &to, const RecordBuffer &from) {
        memcpy(to.numbers, from.numbers, sizeof(int32_t) * std::min(to.numberCount, from.numberCount));
        memcpy(to.strings, from.strings, std::min(to.stringSize, from.stringSize));
    }

    static char selectorOf(const FormCase &c) {
        return c.visit == Visit::Taxpayer ? 'T' : c.visit == Visit::Spouse ? 'S' : ' ';
    }

    // No record of the form left in the return by an earlier case.
    static void eraseAll(TaxReturn &r, const FormCase &c) {
        char selectors[32] = {};
        r.selectors(selectors, c.record);
        OwnedRecord buffer;
        for (const char *s = selectors; *s; s++) {
            char key[7];
            snprintf(key, sizeof key, "%-5.5s%c", c.record, *s);
            r.get(buffer.buffer, key);
            r.erase(buffer.buffer);
        }
    }

    // The form's entries stored in the return, as the screens would leave them.
    static void store(TaxReturn &r, RecordBuffer &buffer, const FormCase &c) {
        std::vector<char> selectors;
        if (c.visit == Visit::Instances)
            for (const W2Entry &w : W2Entries) selectors.push_back(w.letter);
        else
            selectors.push_back(selectorOf(c));
        for (char s : selectors) {
            char key[7];
            snprintf(key, sizeof key, "%-5.5s%c", c.record, s);
            r.get(buffer, key);
            RecordLines f(buffer);
            f.at(1) = s;
            c.enter(f);
            for (const W2Entry &w : W2Entries)
                if (c.visit == Visit::Instances && w.letter == s) {
                    f.text(recW010::whose) = w.whose;
                    f[recW010::wages] = w.wages;
                    f[recW010::fed_withheld] = w.fedWithheld;
                    f[recW010::ss_withheld] = w.ssWithheld;
                }
            buffer.modified = 1;
            r.put(buffer, 1);
        }
    }

    // The form as the complete calculation visits it, its diagnostics collected.
    static void calculate(TaxReturn &r, const FormCase &c) {
        r.calc = CalcState{};
        r.calc.collecting = true;
        switch (c.visit) {
        case Visit::One: calcOne(r, c.record, c.handler, 1); break;
        case Visit::Taxpayer: calcPerson(r, c.record, person::taxpayer, c.handler, 1); break;
        case Visit::Spouse: calcPerson(r, c.record, person::spouse, c.handler, 1); break;
        case Visit::Instances: calcEach(r, c.record, c.handler); break;
        }
        r.calc.collecting = false;
    }

    // The stored records of the form, in key order.
    static std::vector<Contents> stored(TaxReturn &r, const FormCase &c) {
        std::vector<Contents> out;
        char selectors[32] = {};
        r.selectors(selectors, c.record);
        OwnedRecord buffer;
        for (const char *s = selectors; *s; s++) {
            char key[7];
            snprintf(key, sizeof key, "%-5.5s%c", c.record, *s);
            r.get(buffer.buffer, key);
            out.push_back(contents(buffer.buffer));
        }
        return out;
    }
};

}  // namespace

TEST_F(FormsInMemory, EachFormGivesInMemoryWhatItGivesOnTheScreensReturnAndLeavesThatReturnAlone) {
    for (const FormCase &c : Cases) {
        SCOPED_TRACE(c.name);
        // Each case on fresh returns alike.
        fillHeader(ShellReturn);
        copyInto(memory.header.buffer, HeaderRecord);
        memory.r.filing = ShellReturn.filing;
        memory.store.clear();
        eraseAll(ShellReturn, c);
        store(ShellReturn, MainRecord, c);
        store(memory.r, *memory.r.main, c);
        // Something else on the screen's buffers, as a screen would hold it.
        for (RecordBuffer *b : {&MainRecord, &SecondRecord, &PrintRecord})
            for (int i = 0; i < b->numberCount; i++) b->numbers[i] = pattern(i + 500, 900);
        setCurrentRecord(&SecondRecord);
        // Other figures and another filing status on the screen's return while
        // the one in memory is calculated: what is read from the wrong return shows.
        const Contents startingHeader = contents(HeaderRecord);
        for (int i = 0; i < rec0010::return_totals.count; i++) ShellReturn.total(i) = pattern(i + 77, 60000);
        ShellReturn.total(totals::filing_status) = 3;
        setFilingStatus(ShellReturn, 3);
        ShellReturn.calc = CalcState{};
        const Contents shellHeader = contents(HeaderRecord), shellMain = contents(MainRecord),
                       shellSecond = contents(SecondRecord), shellThird = contents(PrintRecord);
        const std::vector<Contents> shellStored = stored(ShellReturn, c);
        const FilingState shellFiling = ShellReturn.filing;

        calculate(memory.r, c);

        EXPECT_EQ(contents(HeaderRecord), shellHeader) << firstDifference(contents(HeaderRecord), shellHeader);
        EXPECT_EQ(contents(MainRecord), shellMain);
        EXPECT_EQ(contents(SecondRecord), shellSecond);
        EXPECT_EQ(contents(PrintRecord), shellThird);
        EXPECT_EQ(stored(ShellReturn, c), shellStored);
        EXPECT_EQ(ShellReturn.filing.spouseNonJoint, shellFiling.spouseNonJoint);
        EXPECT_EQ(ShellReturn.calc.count, 0);
        EXPECT_FALSE(ShellReturn.calc.w2SpouseNonJoint);
        EXPECT_EQ(CurrentRecord, &SecondRecord) << "the field editor's record is the screen's to choose";

        memcpy(HeaderRecord.numbers, startingHeader.numbers.data(), sizeof(int32_t) * HeaderRecord.numberCount);
        memcpy(HeaderRecord.strings, startingHeader.strings.data(), HeaderRecord.stringSize);
        ShellReturn.filing = memory.r.filing;
        ShellReturn.filing.spouseNonJoint = false;
        calculate(ShellReturn, c);

        // The calculation did something, and the same on both returns.
        EXPECT_NE(contents(HeaderRecord), startingHeader);
        EXPECT_EQ(contents(memory.header.buffer), contents(HeaderRecord))
            << firstDifference(contents(memory.header.buffer), contents(HeaderRecord));
        std::vector<Contents> inMemory = stored(memory.r, c), onScreen = stored(ShellReturn, c);
        ASSERT_EQ(inMemory.size(), onScreen.size());
        for (size_t i = 0; i < inMemory.size(); i++)
            EXPECT_EQ(inMemory[i], onScreen[i]) << "record " << i << ", " << firstDifference(inMemory[i], onScreen[i]);
        EXPECT_EQ(std::vector<int16_t>(memory.r.calc.codes, memory.r.calc.codes + memory.r.calc.count),
                  std::vector<int16_t>(ShellReturn.calc.codes, ShellReturn.calc.codes + ShellReturn.calc.count));
        EXPECT_EQ(memory.r.calc.w2SpouseNonJoint, ShellReturn.calc.w2SpouseNonJoint);
        ShellReturn.calc = CalcState{};
    }
}

// A W-2 open on the screen keeps the sums of the return's other W-2 forms
// while it is edited; a return calculated in memory meanwhile must not
// replace them with its own.
TEST_F(FormsInMemory, AReturnCalculatedInMemoryLeavesTheSumsOfTheW2BeingEdited) {
    const FormCase &w2 = Cases[std::size(Cases) - 1];
    ASSERT_STREQ(w2.record, "W010 ");
    store(ShellReturn, MainRecord, w2);
    calculate(ShellReturn, w2);  // the screen's return's totals, from its two W-2 forms
    const int32_t wages = ShellReturn.total(totals::w2_wages[person::taxpayer]);
    const int32_t spouseWages = ShellReturn.total(totals::w2_wages[person::spouse]);
    ASSERT_EQ(wages, 23457);
    ASSERT_EQ(spouseWages, 60000);

    // W-2 "A" opened on the screen.
    setCurrentRecord(&MainRecord);
    ShellReturn.get(MainRecord, "W010 A");
    w2Handler(ShellReturn, EV_LOADED);

    // Another return, with a W-2 of its own, calculated in memory.
    fillHeader(memory.r);
    OwnedRecord other;
    memory.r.get(other.buffer, "W010 C");
    RecordLines o(other.buffer);
    o.at(1) = 'C';
    o.text(recW010::whose) = 'S';
    o[recW010::wages] = 99999900;
    other.buffer.modified = 1;
    memory.r.put(other.buffer, 1);
    calculate(memory.r, w2);
    EXPECT_EQ(memory.r.total(totals::w2_wages[person::spouse]), 999999);
    EXPECT_EQ(memory.r.total(totals::w2_wages[person::taxpayer]), 0);

    // The W-2 on the screen recalculated: the screen's return's totals are its own.
    w2Handler(ShellReturn, EV_RECALC);
    EXPECT_EQ(ShellReturn.total(totals::w2_wages[person::taxpayer]), wages);
    EXPECT_EQ(ShellReturn.total(totals::w2_wages[person::spouse]), spouseWages);
}
