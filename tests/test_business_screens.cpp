// The screens of Schedules C, F and SE and Forms 4562 and 8829: their
// fields stand where the subject index sends the cursor (the first input
// field after the subject's field number), and on every screen of these
// forms field 1 shows the instance's letter.
#include <string>

#include "core/screentable.h"
#include "schema.h"
#include "screens/fields.h"
#include "tests/harness.h"

namespace {

// Checks the screen tables against the record layouts, so that a field moved in one but not the
// other is noticed. For each screen name, findScreen selects the entry that CurrentScreen then
// indexes in ScreenTable, and decodeFieldDesc unpacks its field descriptors. The decoded type,
// offset and input flag are compared with positions taken from the schema. This list serves the
// instance letter test; the subject test has its own table.
const char *const BusinessScreens[] = {"CN",    "CI",    "CD",    "CC",    "CV",    "CO",    "FN",    "FI",
                                       "FE",    "FT",    "FA",    "SE",    "ST",    "SO",    "4562",  "4562B",
                                       "4562C", "4562D", "4562E", "4562F", "8829",  "8829B", "8829C", "8829D"};

TEST(BusinessScreens, FieldOrderAgreesWithTheSubjectIndex) {
    // One jump from the subject index. The search starts after field, so 0 means from the first
    // field on. numeric decides how offset is read: as a slot for numbers, as a text position
    // otherwise.
    struct Subject {
        const char *screen;
        const char *subject;
        int field;
        bool numeric;
        int offset;  // slot, or text position
    };
    // A screen may appear more than once with different starting points. CC from field 1 must
    // reach all_at_risk, but from field 11 it must reach line33. Both ST rows must land on
    // railroad, whether the search starts at field 1 or 7.
    const Subject subjects[] = {
        {"CN", "Business Income (Loss)", 0, false, recC010::whose.position},
        {"CI", "Business Income", 0, false, recC010::statutory_employee.position},
        {"CD", "Business Expenses", 0, true, recC010::line8},
        {"CC", "Business loss not at risk - Form 6198", 0, false, recC010::all_at_risk.position},
        {"CC", "Business Cost of Goods", 10, true, recC010::line33},
        {"CV", "Business Vehicle Use", 0, false, recC010::vehicle_in_service.position},
        {"CO", "Business Other Expenses", 0, false, recC010::other_description[0].position},
        {"FN", "Farm Income & Expenses", 0, false, recF010::whose.position},
        {"FI", "Farm Income - Cash Method", 0, true, recF010::line1},
        {"FE", "Farm Expenses", 0, true, recF010::line12},
        {"FT", "Farm Net Income or Loss", 0, false, recF010::all_at_risk.position},
        {"FA", "Farm Income - Accrual Method", 0, true, recF010::line38},
        {"SE", "Self-Employment Tax", 0, false, recS010::minister.position},
        {"SE", "Farm partnership profit (loss) from Sch K-1", 3, true, recS010::farm_other},
        {"SE", "Non-farm partnership profit (loss) from Sch K-1", 6, true, recS010::nonfarm_other},
        {"ST", "Computation of Self-Employment Tax", 0, true, recS010::railroad},
        {"ST", "RR retirement (tier 1) compensation", 6, true, recS010::railroad},
        {"SO", "Farm partnership gross from Sch K-1", 2, true, recS010::gross_farm_other},
        {"SO", "Nonfarm partnership gross from Sch K-1", 5, true, recS010::gross_nonfarm_other},
        {"4562", "Depreciation - Sec 179", 0, false, rec4562A::business.position},
        {"4562B", "Depreciation - MACRS", 0, true, rec4562A::line14_basis[0]},
        {"4562B", "Depreciation - ADS", 46, true, rec4562A::line15a_basis},
        {"4562C", "Depreciation - Other", 0, true, rec4562A::line16},
        {"4562D", "Depreciation - Autos", 0, false, rec4562B::evidence.position},
        {"4562E", "Depreciation - Use of Vehicles Info", 0, true, rec4562C::business_miles[0]},
        {"4562F", "Amortization", 0, false, rec4562C::amortization_description[0].position},
        {"8829", "Expenses for Business use of Home", 0, true, rec8829A::line1},
        {"8829D", "Business use of Home - Depreciation", 0, true, rec8829A::line35},
    };
    for (const Subject &s : subjects) {
        SCOPED_TRACE(std::string(s.screen) + ": " + s.subject);
        // Must come before CurrentScreen is read, as the lookup is what sets it.
        ASSERT_TRUE(findScreen(s.screen));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        // Field numbers count from 1 but the array from 0, hence fields[n - 1]. For CN, n = 1 is
        // the display-only letter, so the loop moves on to n = 2, whose. image[0] holds the number
        // of fields and is tested first, so no descriptor beyond the last is decoded.
        int n = s.field + 1;
        while (n <= e.image[0] && !decodeFieldDesc(e.fields[n - 1]).input) n++;
        // If no input field is found, n ends at image[0] + 1, so this has to stop the test before
        // the next line decodes that entry.
        ASSERT_LE(n, e.image[0]) << "no input field after " << s.field;
        DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
        // A slot and a text position can be the same number, so matching offsets prove nothing
        // unless the type agrees too.
        EXPECT_EQ(isNumericType(f.type), s.numeric);
        EXPECT_EQ(f.offset, s.offset);
    }
}

TEST(BusinessScreens, FieldOneShowsTheInstanceLetter) {
    for (const char *name : BusinessScreens) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        const ScreenEntry &e = ScreenTable[CurrentScreen];
        // Guards the read of fields[0] on a screen without fields.
        ASSERT_GT(e.image[0], 0);
        DecodedFieldT f = decodeFieldDesc(e.fields[0]);
        EXPECT_FALSE(f.input);
        EXPECT_FALSE(isNumericType(f.type));
        // One record's selector stands for all the forms, so moving it in any single record layout
        // calls for a change here.
        EXPECT_EQ(f.offset, recC010::selector.position);  // position 1 of every record here
        EXPECT_EQ(f.width, 1);
    }
    // The first screens of Schedules C and F ask whose it is in field 2.
    for (const char *name : {"CN", "FN"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(findScreen(name));
        // Index 1 is field 2. It must accept input, because the subject search for CN and FN
        // starts at field 1 and has to stop here.
        DecodedFieldT f = decodeFieldDesc(ScreenTable[CurrentScreen].fields[1]);
        EXPECT_EQ(f.type, 9);
        EXPECT_EQ(f.offset, recC010::whose.position);
        // Equal positions are what allow the check above to use the Schedule C record for FN as
        // well.
        EXPECT_EQ(recF010::whose.position, recC010::whose.position);
        EXPECT_TRUE(f.input);
    }
}

}  // namespace
