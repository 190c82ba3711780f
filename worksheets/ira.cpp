// The IRA deduction worksheets for 1993 (record "W060"). Up to 2,000 of
// contributions (2,250 with a spousal IRA) are deductible; for an active
// participant in a retirement plan the deduction shrinks between the lower
// and upper limits of the modified AGI (20 % of the distance to the upper
// limit, 22.5 % for the spousal IRA, rounded up to 10, at least 200) and
// is gone above them. What is not deducted is nondeductible, for Form 8606.
// With distributions in the same year the modified AGI counts them as Form
// 8606 would tax them if every contribution were nondeductible, so the
// deduction does not wait for Form 8606 (which needs it) to be worked.
//
// Record "W060" is named in data/schemas/W060.sch (worksheet 1 is ws1_,
// worksheet 2 ws2_, their spousal parts ws1_spousal_ and ws2_spousal_);
// stored in every return file, its places must not change.
// Example: single, active participant, contributions 2,000, modified AGI
// 29,000: code 2, distance 6,000, limit 1,200, deduction 1,200,
// nondeductible 800.
#include "worksheets/ira.h"

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "display/number.h"
#include "schema.h"

using namespace recW060;

namespace {

// The 1993 limits by filing status 1-5.
struct IraYear {
    int32_t lowerLimit[5];
    int32_t upperLimit[5];
    int32_t upperSeparateApart;   // married filing separately, lived apart all year
    int32_t contributionLimit;
    int32_t spousalLimit;
    int32_t reducedRate;          // tenths of a percent of the distance
    int32_t spousalReducedRate;
    int32_t reducedStep;          // rounded up to this
    int32_t reducedMinimum;
    int32_t fullFromDistance;     // this distance or more allows the full deduction
};
constexpr IraYear Ira1993 = {
    .lowerLimit = {25000, 40000, 0, 25000, 40000},
    .upperLimit = {35000, 50000, 10000, 35000, 50000},
    .upperSeparateApart = 35000,
    .contributionLimit = 2000,
    .spousalLimit = 2250,
    .reducedRate = 200,
    .spousalReducedRate = 225,
    .reducedStep = 10,
    .reducedMinimum = 200,
    .fullFromDistance = 10000,
};
// At a distance of 10,000 the reduced limit reaches the full one.
static_assert(Ira1993.reducedRate * Ira1993.fullFromDistance / 1000 == Ira1993.contributionLimit,
              "20 % of 10,000 is the 2,000 limit");
static_assert(Ira1993.spousalReducedRate * Ira1993.fullFromDistance / 1000 == Ira1993.spousalLimit,
              "22.5 % of 10,000 is the 2,250 spousal limit");

constexpr uint32_t Form8606Present = 0x10000000u;  // bit 28 of the presence bits
constexpr int Taxpayer = person::taxpayer, Spouse = person::spouse;

// The rate (tenths of a percent) of the distance, an amount that is not a
// multiple of 10 raised to the next one (20 % of 5,401 is 1,080.20: 1,090),
// and at least 200. The cents count: it is not rounded to the dollar first.
int32_t reducedLimit(int32_t rate, int32_t distance) {
    int64_t per = int64_t{1000} * Ira1993.reducedStep;  // rate x distance in these units is one step
    int64_t steps = (int64_t{rate} * distance + per - 1) / per;
    return maxAmount(Ira1993.reducedMinimum, clampAmount(steps * Ira1993.reducedStep));
}

// The taxable IRA distributions of one person as the modified AGI counts
// them when the year has both contributions and distributions: Form 8606
// worked as if all the year's contributions were nondeductible (they count
// toward the basis), the ratio to two places as on its line 9. It takes
// the place of Form 1040 line 16b in the total income, which Form 8606
// can give only once the deduction is known.
int32_t distributionsForModifiedAgi(const TaxReturn &r, int p, int32_t contributions) {
    int32_t counted = r.total(totals::ira_distributions_counted[p]);
    if (counted <= 0) return 0;
    int32_t basis = add({r.total(totals::ira_basis_before_1993[p]), notNegative(contributions)});
    int32_t whole = add({r.total(totals::ira_value[p]), counted});
    int32_t ratio = minAmount(mulDivRound(100, basis, whole), 100);
    return notNegative(subtract(counted, mulDivRound(counted, ratio, 100)));
}

struct Limits {
    int32_t lower, upper;
};

// Contributions and compensation of one person's column.
void personColumn(TaxReturn &r, const RecordLines &f, int p) {
    f[contributions_counted[p]] =
        minAmount(add({f[contributions[p]], f[more_contributions[p]]}), Ira1993.contributionLimit);
    f[compensation_forms[p]] = add({r.total(totals::wages[p]), notNegative(r.total(totals::se_earnings_before_optional[p])),
                                    -int64_t{r.total(totals::keogh[p])}, -int64_t{r.total(totals::half_se_tax[p])}});
    f[compensation[p]] = add({f[compensation_forms[p]], f[compensation_further[p]]});
    f[allowed[p]] = minAmount(f[compensation[p]], f[contributions_counted[p]]);
}

// Worksheet 2 for one person: the code it leaves (2, or 0 above the upper
// limit, or 1 far enough below it).
int worksheet2(TaxReturn &r, const RecordLines &f, int p, int32_t modifiedAgi, const Limits &limits) {
    f[ws2_upper_limit[p]] = limits.upper;
    f[ws2_total_income[p]] = add({modifiedAgi, r.total(totals::other_adjustments)});
    f[ws2_adjustments[p]] = subtract(f[ws2_total_income[p]], modifiedAgi);
    f[ws2_modified_agi[p]] = modifiedAgi;
    if (modifiedAgi >= limits.upper) return 0;
    f[ws2_distance[p]] = subtract(f[ws2_upper_limit[p]], f[ws2_modified_agi[p]]);
    if (f[ws2_distance[p]] >= Ira1993.fullFromDistance) return 1;
    f[ws2_reduced_limit[p]] = reducedLimit(Ira1993.reducedRate, f[ws2_distance[p]]);
    f[ws2_compensation[p]] = f[compensation[p]];
    f[ws2_contributions[p]] = f[contributions_counted[p]];
    f[ws2_limit[p]] = smallest({f[ws2_reduced_limit[p]], f[ws2_compensation[p]], f[ws2_contributions[p]]});
    f[ws2_deduction[p]] = notNegative(subtract(f[ws2_limit[p]], f[chosen_nondeductible[p]]));
    f[ws2_nondeductible[p]] =
        subtract(minAmount(f[ws2_compensation[p]], f[ws2_contributions[p]]), f[ws2_deduction[p]]);
    f[limit[p]] = f[ws2_limit[p]];
    f[deduction[p]] = f[ws2_deduction[p]];
    f[nondeductible[p]] = f[ws2_nondeductible[p]];
    return 2;
}

// Worksheet 2, the spousal IRA (the taxpayer's column done).
void worksheet2Spousal(const RecordLines &f) {
    f[ws2_spousal_compensation] = minAmount(f[ws2_compensation[Taxpayer]], Ira1993.spousalLimit);
    f[ws2_spousal_your_amounts] = add({f[ws2_deduction[Taxpayer]], f[ws2_nondeductible[Taxpayer]]});
    f[ws2_spousal_rest] = notNegative(subtract(f[ws2_spousal_compensation], f[ws2_spousal_your_amounts]));
    f[ws2_spousal_room] = minAmount(f[ws2_spousal_rest], f[contributions_counted[Spouse]]);
    f[ws2_spousal_reduced_limit] = reducedLimit(Ira1993.spousalReducedRate, f[ws2_distance[Taxpayer]]);
    f[ws2_spousal_your_deduction] = f[ws2_deduction[Taxpayer]];
    f[ws2_spousal_limit_left] =
        notNegative(subtract(f[ws2_spousal_reduced_limit], f[ws2_spousal_your_deduction]));
    f[ws2_spousal_smaller] = minAmount(f[ws2_spousal_room], f[ws2_spousal_limit_left]);
    f[ws2_spousal_limit] =
        smallest({f[ws2_reduced_limit[Taxpayer]], f[ws2_compensation[Taxpayer]], f[ws2_spousal_smaller]});
    f[ws2_spousal_deduction] = notNegative(subtract(f[ws2_spousal_limit], f[chosen_nondeductible[Spouse]]));
    f[ws2_spousal_nondeductible] = notNegative(subtract(f[ws2_spousal_room], f[ws2_spousal_deduction]));
    f[limit[Spouse]] = f[ws2_spousal_limit];
    f[deduction[Spouse]] = f[ws2_spousal_deduction];
    f[nondeductible[Spouse]] = f[ws2_spousal_nondeductible];
}

// Worksheet 1, the full deduction, for one person.
void worksheet1(const RecordLines &f, int p) {
    f[ws1_contributions[p]] = f[contributions_counted[p]];
    f[ws1_compensation[p]] = f[compensation[p]];
    f[ws1_limit[p]] = minAmount(f[ws1_contributions[p]], f[ws1_compensation[p]]);
    f[ws1_deduction[p]] = notNegative(subtract(f[ws1_limit[p]], f[chosen_nondeductible[p]]));
    f[limit[p]] = f[ws1_limit[p]];
    f[deduction[p]] = f[ws1_deduction[p]];
    f[nondeductible[p]] = notNegative(subtract(f[ws1_limit[p]], f[ws1_deduction[p]]));
}

void worksheet1Spousal(const RecordLines &f) {
    f[ws1_spousal_compensation] = minAmount(f[ws1_compensation[Taxpayer]], Ira1993.spousalLimit);
    f[ws1_spousal_your_limit] = f[ws1_limit[Taxpayer]];
    f[ws1_spousal_rest] = subtract(f[ws1_spousal_compensation], f[ws1_spousal_your_limit]);
    f[ws1_spousal_contributions] = f[contributions_counted[Spouse]];
    f[ws1_spousal_limit] = minAmount(f[ws1_spousal_rest], f[ws1_spousal_contributions]);
    f[ws1_spousal_deduction] = notNegative(subtract(f[ws1_spousal_limit], f[chosen_nondeductible[Spouse]]));
    f[limit[Spouse]] = f[ws1_spousal_limit];
    f[deduction[Spouse]] = f[ws1_spousal_deduction];
    f[nondeductible[Spouse]] = notNegative(subtract(f[ws1_spousal_limit], f[ws1_spousal_deduction]));
}

// No deduction: everything contributed within the limits is nondeductible.
void noDeduction(const RecordLines &f, int p) {
    f[limit[p]] = 0;
    f[deduction[p]] = 0;
    f[nondeductible[p]] = minAmount(f[contributions_counted[p]], f[compensation[p]]);
}

void noDeductionSpousal(const RecordLines &f) {
    f[limit[Spouse]] = 0;
    f[deduction[Spouse]] = 0;
    int32_t room = subtract(minAmount(f[compensation[Taxpayer]], Ira1993.spousalLimit), f[allowed[Taxpayer]]);
    f[nondeductible[Spouse]] = minAmount(room, f[contributions_counted[Spouse]]);
}

void recalcIra(TaxReturn &r, const RecordLines &f) {
    // The spouse's results and both worksheets start from nothing (the
    // taxpayer's column is worked out anew below).
    for (const SlotRun &pair : {contributions_counted, compensation_forms, compensation, limit, deduction,
                                nondeductible, allowed})
        f[pair[Spouse]] = 0;
    for (const SlotRun &pair : {ws1_contributions, ws1_compensation, ws1_limit, ws1_deduction, ws2_upper_limit,
                                ws2_total_income, ws2_adjustments, ws2_modified_agi, ws2_distance, ws2_reduced_limit,
                                ws2_compensation, ws2_contributions, ws2_limit, ws2_deduction, ws2_nondeductible})
        f[pair[Taxpayer]] = f[pair[Spouse]] = 0;
    f.clear(ws1_spousal_lines);
    f.clear(ws2_spousal_lines);
    int statusIndex = filingStatus(r) - 1;
    bool joint = filingStatus(r) == 2, separate = filingStatus(r) == 3;
    bool active = f.yes(active_participant);
    bool spousal = f.yes(spousal_ira) && joint;
    Limits limits = {Ira1993.lowerLimit[statusIndex], Ira1993.upperLimit[statusIndex]};
    if (separate && f.yes(lived_apart)) limits.upper = Ira1993.upperSeparateApart;
    int persons = joint && !spousal ? 2 : 1;

    for (int p = 0; p < persons; p++) personColumn(r, f, p);
    if (spousal) {
        f[contributions_counted[Spouse]] =
            minAmount(add({f[contributions[Spouse]], f[more_contributions[Spouse]]}), Ira1993.contributionLimit);
        int32_t room = subtract(minAmount(Ira1993.spousalLimit, f[compensation[Taxpayer]]), f[allowed[Taxpayer]]);
        f[allowed[Spouse]] = minAmount(f[contributions_counted[Spouse]], room);
    }
    // Total income less the adjustments other than the IRA deductions, with
    // the taxable IRA distributions worked with the contributions allowed.
    int64_t distributions = 0;
    for (int p : {Taxpayer, Spouse})
        distributions += int64_t{distributionsForModifiedAgi(r, p, f[allowed[p]])} -
                         r.total(totals::ira_distributions_taxable[p]);
    int32_t modifiedAgi = add({r.total(totals::total_income), -int64_t{r.total(totals::other_adjustments)}, distributions});
    f[modified_agi] = modifiedAgi;

    int worksheet = !active || modifiedAgi <= limits.lower ? 1 : modifiedAgi <= limits.upper ? 2 : 0;
    if (worksheet == 2) {
        int left = 2;
        for (int p = 0; p < persons; p++) {
            int c = worksheet2(r, f, p, modifiedAgi, limits);
            if (c != 2) left = c;
        }
        worksheet = left;
        if (worksheet == 2 && spousal) worksheet2Spousal(f);
    }
    if (worksheet == 1) {
        for (int p = 0; p < persons; p++) worksheet1(f, p);
        if (spousal) worksheet1Spousal(f);
    }
    if (worksheet == 0) {
        for (int p = 0; p < persons; p++) noDeduction(f, p);
        if (spousal) noDeductionSpousal(f);
    }

    f[code] = worksheet;
    r.status(status::ira_worksheet_mark) = static_cast<char>('0' + worksheet);
    for (int p : {Taxpayer, Spouse}) {
        r.total(totals::ira_deduction[p]) = f[deduction[p]];
        r.total(totals::nondeductible_ira[p]) = f[nondeductible[p]];
    }
    bool anyNondeductible =
        r.total(totals::nondeductible_ira[Taxpayer]) != 0 || r.total(totals::nondeductible_ira[Spouse]) != 0;
    if (anyNondeductible && (static_cast<uint32_t>(r.total(totals::presence_bits)) & Form8606Present) == 0)
        addDiagnostic(r, diag::complete_form8606);
}

}  // namespace

uint16_t iraHandler(TaxReturn &r, uint16_t event) {
    if (event != EV_RECALC) return 1;
    RecordLines f(r.record());
    if (f.usable()) recalcIra(r, f);
    return 1;
}
