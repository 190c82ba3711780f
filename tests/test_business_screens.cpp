// The screens of Schedules C, F and SE and Forms 4562 and 8829: their
// fields stand where the subject index sends the cursor (the first input
// field after the subject's field number), and on every screen of these
// forms field 1 shows the instance's letter.
#include <string>

#include "core/screentable.h"
#include "screens/fields.h"
#include "tests/harness.h"

namespace {

const char *const BusinessScreens[] = {"CN",    "CI",    "CD",    "CC",    "CV",    "CO",    "FN",    "FI",
                                       "FE",    "FT",    "FA",    "SE",    "ST",    "SO",    "4562",  "4562B",
                                       "4562C", "4562D", "4562E", "4562F", "8829",  "8829B", "8829C", "8829D"};

TEST(BusinessScreens, FieldOrderAgreesWithTheSubjectIndex) {
    struct Subject {
        const char *screen;
        const char *subject;
        int field;
        bool numeric;
        int offset;  // slot, or text position
    };
    const Subject subjects[] = {
        {"CN", "Business Income (Loss)", 0, false, 2},
        {"CI", "Business Income", 0, false, 15},
        {"CD", "Business Expenses", 0, true, 15},
        {"CC", "Business loss not at risk - Form 6198", 0, false, 19},
        {"CC", "Business Cost of Goods", 10, true, 60},
        {"CV", "Business Vehicle Use", 0, false, 200},
        {"CO", "Business Other Expenses", 0, false, 300},
        {"FN", "Farm Income & Expenses", 0, false, 2},
        {"FI", "Farm Income - Cash Method", 0, true, 13},
        {"FE", "Farm Expenses", 0, true, 20},
        {"FT", "Farm Net Income or Loss", 0, false, 13},
        {"FA", "Farm Income - Accrual Method", 0, true, 60},
        {"SE", "Self-Employment Tax", 0, false, 5},
        {"SE", "Farm partnership profit (loss) from Sch K-1", 3, true, 22},
        {"SE", "Non-farm partnership profit (loss) from Sch K-1", 6, true, 24},
        {"ST", "Computation of Self-Employment Tax", 0, true, 80},
        {"ST", "RR retirement (tier 1) compensation", 6, true, 80},
        {"SO", "Farm partnership gross from Sch K-1", 2, true, 43},
        {"SO", "Nonfarm partnership gross from Sch K-1", 5, true, 45},
        {"4562", "Depreciation - Sec 179", 0, false, 11},
        {"4562B", "Depreciation - MACRS", 0, true, 10},
        {"4562B", "Depreciation - ADS", 46, true, 60},
        {"4562C", "Depreciation - Other", 0, true, 34},
        {"4562D", "Depreciation - Autos", 0, false, 2},
        {"4562E", "Depreciation - Use of Vehicles Info", 0, true, 2},
        {"4562F", "Amortization", 0, false, 411},
        {"8829", "Expenses for Business use of Home", 0, true, 10},
        {"8829D", "Business use of Home - Depreciation", 0, true, 30},
    };
    for (const Subject &s : subjects) {
        SCOPED_TRACE(std::string(s.screen) + ": " + s.subject);
        ASSERT_TRUE(findScreen(s.screen));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        int n = s.field + 1;
        while (n <= e.image[0] && !decodeFieldDesc(e.fields[n - 1]).input) n++;
        ASSERT_LE(n, e.image[0]) << "no input field after " << s.field;
        DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
        EXPECT_EQ(isNumericType(f.type), s.numeric);
        EXPECT_EQ(f.offset, s.offset);
    }
}

TEST(BusinessScreens, FieldOneShowsTheInstanceLetter) {
    for (const char *name : BusinessScreens) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        ASSERT_GT(e.image[0], 0);
        DecodedFieldT f = decodeFieldDesc(e.fields[0]);
        EXPECT_FALSE(f.input);
        EXPECT_FALSE(isNumericType(f.type));
        EXPECT_EQ(f.offset, 1);
        EXPECT_EQ(f.width, 1);
    }
    // The first screens of Schedules C and F ask whose it is in field 2.
    for (const char *name : {"CN", "FN"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        DecodedFieldT f = decodeFieldDesc(ScreenTable[CurrentScreen].fields[1]);
        EXPECT_EQ(f.type, 9);
        EXPECT_EQ(f.offset, 2);
        EXPECT_TRUE(f.input);
    }
}

}  // namespace
