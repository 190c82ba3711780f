// A TAXSIM 35 row as a 1993 return: the household's columns entered on the
// forms a preparer would fill for it, then the complete calculation, with
// the 1993 forms' own rules (Tax Table, EIC Table, the stepped exemption
// phase-out, the capital gain tax worksheet, Form 6251, Schedule R).
//
// Where the columns go:
//   mstat 1 single, or head of household when depx > 0; 2 joint; 6 separate;
//         8 single, can be claimed as a dependent (line 33b, no line 6a)
//   page, sage   65 or older: the line 33a boxes and Schedule R (you, spouse)
//   depx         line 6c, dependents who lived with you
//   age1-age3    a dependent under 19 is a qualifying child for the EIC
//                (Schedule EIC, twelve months at home), under 13 a qualifying
//                person for Form 2441; with no age given every dependent
//                counts as both, as TAXSIM takes depx then
//   pwages, swages  W-2 box 1 (social security and Medicare wages the same,
//                up to their 1993 bases), a W-2 per 999,999.99
//   psemp, ssemp Schedule C net profit or loss per person (line 1, or an
//                other expense for a loss); Schedule SE follows
//   intrec       Schedule B line 1; dividends Schedule B line 5
//   stcg, ltcg   Schedule D lines 1 and 9, one sale each
//   pensions     pension worksheet, a taxable pension (Form 1040 17a, 17b)
//   gssi         social security benefits worksheet line 1
//   ui           Form 1040 line 20
//   proptax      Schedule A line 6; otheritem line 5 (state income tax and
//                other deductions the minimum tax takes back)
//   mortgage     Schedule A line 9a, all of it qualifying interest on Form
//                6251 (deductions the minimum tax allows)
//   childcare    Form 2441 line 1, one provider
#include "shell/taxsim.h"

#include <cctype>
#include <charconv>
#include <iterator>
#include <cstdio>
#include <cstring>

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "core/screentable.h"
#include "schema.h"
#include "storage/records.h"

namespace {

using C = TaxsimColumn;

constexpr const char *ColumnNames[TaxsimColumns] = {
    "taxsimid", "year",   "mstat",  "page",      "sage", "depx",     "age1",    "age2",
    "age3",     "pwages", "swages", "psemp",     "ssemp", "intrec",  "dividends", "stcg",
    "ltcg",     "pensions", "gssi", "ui",        "proptax", "mortgage", "otheritem", "childcare",
};

// ------------------------------------------------------------ reading

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = trimmed(s.substr(1, s.size() - 2));
    return s;
}

// The fields of a line, up to max; answers how many there are.
int splitFields(std::string_view line, std::string_view *out, int max) {
    int n = 0;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        std::string_view field = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (n < max) out[n] = trimmed(field);
        n++;
        if (comma == std::string_view::npos) return n;
        start = comma + 1;
    }
}

// The most columns of a file.
constexpr int MostFields = 512;

// The largest magnitude read, in cents: well past any line of the forms.
constexpr int64_t MostCents = 999'999'999'999'99;

// A decimal number ("-1234.5", "1e+05") to cents, the rest rounded half
// away from zero; an empty field is 0. False for anything else.
bool readCents(std::string_view s, int64_t &cents) {
    cents = 0;
    if (s.empty()) return true;
    size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    char digits[64];
    int count = 0, intDigits = 0;
    bool any = false, point = false;
    for (; i < s.size(); i++) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (count == 0 && c == '0' && !point) continue;  // leading zeros
            if (count >= 40) return false;
            digits[count++] = c;
            if (!point) intDigits++;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any) return false;
    int exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        i++;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        if (i >= s.size()) return false;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; i++) {
            exponent = exponent * 10 + (s[i] - '0');
            if (exponent > 100) return false;
        }
        if (expNegative) exponent = -exponent;
    }
    if (i != s.size()) return false;
    // The digit d of the value's cents in place k (0 the cents, 2 the dollars).
    int pointAt = intDigits + exponent;  // digits before the decimal point
    auto digitAt = [&](int index) { return index >= 0 && index < count ? digits[index] - '0' : 0; };
    if (pointAt > 13) {
        for (int k = 0; k < count; k++)
            if (digits[k] != '0') return false;  // too large
        return true;
    }
    int64_t value = 0;
    for (int k = 0; k < pointAt + 2; k++) value = value * 10 + digitAt(k);
    if (digitAt(pointAt + 2) >= 5) value++;
    if (value > MostCents) return false;
    cents = negative ? -value : value;
    return true;
}

// Cents written as the number they are ("1992", "-12.5").
std::string centsText(int64_t cents) {
    char text[40];
    int64_t m = cents < 0 ? -cents : cents;
    if (m % 100 == 0)
        snprintf(text, sizeof text, "%s%lld", cents < 0 ? "-" : "", static_cast<long long>(m / 100));
    else if (m % 10 == 0)
        snprintf(text, sizeof text, "%s%lld.%lld", cents < 0 ? "-" : "", static_cast<long long>(m / 100),
                 static_cast<long long>(m % 100 / 10));
    else
        snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", static_cast<long long>(m / 100),
                 static_cast<long long>(m % 100));
    return text;
}

// Whole dollars, half a dollar away from zero.
int32_t dollars(int64_t cents) {
    int64_t m = cents < 0 ? -cents : cents;
    int64_t d = (m + 50) / 100;
    return static_cast<int32_t>(cents < 0 ? -d : d);
}

// ------------------------------------------------------------ the row's limits

// A whole-dollar line of the forms holds at most seven digits ("9,999,999").
constexpr int64_t MostDollarCents = 9'999'999'49;
// A W-2 amount ten characters with its cents ("999,999.99"); a person's
// wages go on as many W-2 forms as they need, ten at most.
constexpr int64_t MostW2Cents = 999'999'99;
constexpr int MostW2PerPerson = 10;
constexpr int64_t MostWageCents = MostW2Cents * MostW2PerPerson;
constexpr int MostAge = 130, MostDependents = 99;

// The 1993 bases of box 3 and box 5 of one W-2, in cents.
constexpr int32_t SocialSecurityBaseCents = 57'600'00, MedicareBaseCents = 135'000'00;

// Ages from which a dependent no longer counts for the EIC (19) and for
// Form 2441 (13), and from which the 65-or-older boxes are ticked.
constexpr int EicChildUnder = 19, CareChildUnder = 13, Elderly = 65;

struct Failure {
    std::string &error;
    bool operator()(C c, int64_t cents, const char *why) const {
        error = std::string(ColumnNames[static_cast<int>(c)]) + " " + centsText(cents) + ": " + why;
        return false;
    }
};

// ------------------------------------------------------------ entering the forms

// One record as its screens keep it: read (a new one when it is not there),
// entered, written.
class Entered {
  public:
    Entered(TaxReturn &r, const char *key) : r_(r), lines_(*r.main) { r.get(*r.main, key); }
    ~Entered() { r_.put(*r_.main, 1); }
    const RecordLines &operator*() const { return lines_; }
    const RecordLines *operator->() const { return &lines_; }

  private:
    TaxReturn &r_;
    RecordLines lines_;
};

// name (four or five characters) padded to five, then the selector.
void keyOf(char *key, const char *name, char selector) {
    int n = 0;
    for (; n < 5 && name[n]; n++) key[n] = name[n];
    for (; n < 5; n++) key[n] = ' ';
    key[5] = selector;
    key[6] = 0;
}

// The handler of a record, found once.
HandlerFn handlerOf(const char *record) { return recordHandler(record); }

}  // namespace

const char *taxsimColumnName(TaxsimColumn c) { return ColumnNames[static_cast<int>(c)]; }

bool readTaxsimHeader(std::string_view line, TaxsimLayout &layout, std::string &error) {
    for (int &f : layout.field) f = -1;
    layout.fields = 0;
    if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // the byte order mark some editors write
    size_t start = 0;
    for (int n = 0;; n++) {
        size_t comma = line.find(',', start);
        std::string_view name =
            trimmed(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        for (int c = 0; c < TaxsimColumns; c++) {
            std::string_view known = ColumnNames[c];
            bool same = name.size() == known.size();
            for (size_t k = 0; same && k < known.size(); k++)
                same = std::tolower(static_cast<unsigned char>(name[k])) == known[k];
            if (!same) continue;
            if (layout.field[c] >= 0) {
                error = "the header names the column " + std::string(known) + " twice";
                return false;
            }
            layout.field[c] = n;
        }
        layout.fields = n + 1;
        if (layout.fields > MostFields) {
            error = "the header has more than " + std::to_string(MostFields) + " columns";
            return false;
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (layout.field[static_cast<int>(C::taxsimid)] < 0) {
        error = "the header has no taxsimid column";
        return false;
    }
    return true;
}

bool readTaxsimRow(std::string_view line, const TaxsimLayout &layout, TaxsimRow &row, std::string &error) {
    std::string_view fields[MostFields];
    int n = splitFields(line, fields, MostFields);
    int idField = layout.field[static_cast<int>(C::taxsimid)];
    row.id = idField < n ? std::string(fields[idField]) : std::string();
    if (n != layout.fields) {
        error = std::to_string(n) + " fields where the header has " + std::to_string(layout.fields);
        return false;
    }
    for (int c = 0; c < TaxsimColumns; c++) {
        int f = layout.field[c];
        row.cents[c] = 0;
        if (f < 0) continue;
        if (!readCents(fields[f], row.cents[c])) {
            error = std::string(ColumnNames[c]) + " \"" + std::string(fields[f]) + "\": not a number";
            return false;
        }
    }
    if (row.id.empty() || row[C::taxsimid] < 0) {
        error = "taxsimid \"" + row.id + "\": not a number of 0 or more";
        return false;
    }
    return true;
}

const char TaxsimFiguresHeader[] =
    "taxsimid,l31_agi,l34_deduction,l36_exemptions,l37_taxable,l38_tax,l45_credits,l47_se_tax,l48_amt,"
    "l53_total_tax,l56_eic,l7_wages,l23_total_income,l41_child_care,l42_elderly,l46_after_credits\n";

void appendTaxsimFigures(std::string &out, const std::string &id, const TaxsimFigures &f) {
    const int32_t amounts[] = {f.agi,     f.deduction, f.exemptions, f.taxable,   f.tax,
                               f.credits, f.seTax,     f.amt,        f.totalTax,  f.eic,
                               f.wages,   f.totalIncome, f.childCare, f.elderly, f.afterCredits};
    char text[16 * std::size(amounts) + 2];
    char *p = text;
    for (int32_t a : amounts) {
        *p++ = ',';
        p = std::to_chars(p, text + sizeof text, a).ptr;
    }
    *p++ = '\n';
    out += id;
    out.append(text, static_cast<size_t>(p - text));
}

bool TaxsimCalculator::calculate(const TaxsimRow &row, TaxsimFigures &figures, std::string &error) {
    Failure fail{error};

    // The household.
    if (row[C::year] != 1993'00) return fail(C::year, row[C::year], "only 1993 returns are calculated");
    int mstat = row[C::mstat] % 100 == 0 ? static_cast<int>(row[C::mstat] / 100) : 0;
    if (mstat != 1 && mstat != 2 && mstat != 6 && mstat != 8)
        return fail(C::mstat, row[C::mstat], "not 1 (single), 2 (joint), 6 (separate) or 8 (dependent)");
    bool joint = mstat == 2;
    int whole[TaxsimColumns] = {};
    for (C c : {C::page, C::sage, C::depx, C::age1, C::age2, C::age3}) {
        int64_t v = row[c];
        int most = c == C::depx ? MostDependents : MostAge;
        if (v < 0 || v % 100 != 0 || v / 100 > most)
            return fail(c, v, c == C::depx ? "not a number of dependents (0-99)" : "not an age in years (0-130)");
        whole[static_cast<int>(c)] = static_cast<int>(v / 100);
    }
    for (C c : {C::sage, C::swages, C::ssemp})
        if (!joint && row[c] != 0) return fail(c, row[c], "a spouse's column on a return that is not joint");
    int dependents = whole[static_cast<int>(C::depx)];
    int ages[3], given = 0;
    for (C c : {C::age1, C::age2, C::age3})
        if (whole[static_cast<int>(c)] > 0) {
            ages[given++] = whole[static_cast<int>(c)];
            if (given > dependents) return fail(c, row[c], "more ages than the dependents of depx");
        }
    int eicChildren = 0, careChildren = 0;
    for (int k = 0; k < given; k++) {
        if (ages[k] < EicChildUnder) eicChildren++;
        if (ages[k] < CareChildUnder) careChildren++;
    }
    if (given == 0) eicChildren = careChildren = dependents;

    // The amounts.
    for (C c : {C::pwages, C::swages})
        if (row[c] < 0 || row[c] > MostWageCents)
            return fail(c, row[c], row[c] < 0 ? "wages are not negative" : "more than ten W-2 forms hold (9,999,999.99)");
    for (int c = static_cast<int>(C::psemp); c < TaxsimColumns; c++) {
        C column = static_cast<C>(c);
        bool mayBeNegative = column == C::psemp || column == C::ssemp || column == C::stcg || column == C::ltcg;
        int64_t v = row.cents[c];
        if (v < 0 && !mayBeNegative) return fail(column, v, "may not be negative");
        if (v > MostDollarCents || v < -MostDollarCents)
            return fail(column, v, "more than a line of the forms holds (9,999,999)");
    }
    auto amount = [&row](C c) { return dollars(row[c]); };

    // A new return.
    TaxReturn &r = m_.r;
    m_.store.clear();
    r.calc = CalcState{};
    m_.states.clear();  // each row a new return: nothing the forms kept of the last
    r.get(*r.header, "0010  ");
    int status = mstat == 2 ? 2 : mstat == 6 ? 3 : (mstat == 1 && dependents > 0) ? 4 : 1;
    r.header->strings[rec0010::filing_status.index()] = static_cast<char>('0' + status);
    r.total(totals::filing_status) = status;
    setFilingStatus(r, status);
    bool youElderly = whole[static_cast<int>(C::page)] >= Elderly;
    bool spouseElderly = joint && whole[static_cast<int>(C::sage)] >= Elderly;

    {  // Form 1040 page 1: exemptions and unemployment compensation.
        Entered f(r, "1040A ");
        if (mstat != 8) f->text(rec1040A::line6a) = 'Y';
        if (joint) f->text(rec1040A::line6b) = 'Y';
        (*f)[rec1040A::children_with_you] = dependents;
        (*f)[rec1040A::line20] = amount(C::ui);
    }
    if (youElderly || spouseElderly || mstat == 8) {  // page 2: line 33a and 33b
        Entered f(r, "1040B ");
        if (youElderly) f->text(rec1040B::line33a[rec1040B::box33a::you_65]) = 'Y';
        if (spouseElderly) f->text(rec1040B::line33a[rec1040B::box33a::spouse_65]) = 'Y';
        if (mstat == 8) f->text(rec1040B::line33b) = 'Y';
    }

    // W-2 forms, the taxpayer's first.
    char letter = 'A';
    for (int p = 0; p < 2; p++) {
        int64_t left = row[p == 0 ? C::pwages : C::swages];
        while (left > 0) {
            int32_t cents = static_cast<int32_t>(left < MostW2Cents ? left : MostW2Cents);
            left -= cents;
            char key[8];
            keyOf(key, "W010", letter);
            Entered w(r, key);
            w->text(recW010::selector) = letter++;
            w->text(recW010::whose) = p ? 'S' : 'T';
            w->putText(recW010::employer_name, "EMPLOYER");
            (*w)[recW010::wages] = cents;
            (*w)[recW010::ss_wages] = cents < SocialSecurityBaseCents ? cents : SocialSecurityBaseCents;
            (*w)[recW010::medicare_wages] = cents < MedicareBaseCents ? cents : MedicareBaseCents;
        }
    }

    // Schedule C of each person with self-employment.
    for (int p = 0; p < 2; p++) {
        int32_t profit = amount(p == 0 ? C::psemp : C::ssemp);
        if (profit == 0) continue;
        char key[8];
        keyOf(key, "C010", letter);
        Entered c(r, key);
        c->text(recC010::selector) = letter++;
        c->text(recC010::whose) = p ? 'S' : 'T';
        c->putText(recC010::business_name, "BUSINESS");
        if (profit > 0) {
            (*c)[recC010::line1] = profit;
        } else {
            c->putText(recC010::other_description[0], "NET LOSS");
            (*c)[recC010::other_amount[0]] = -profit;
        }
    }

    // Schedule B: interest (a form the calculation takes as its screen left
    // it, so worked here as its screen works it) and dividends.
    if (amount(C::intrec) != 0) {
        {
            Entered b(r, "B010  ");
            b->putText(recB010::line1_payer[0], "INTEREST");
            (*b)[recB010::line1_amount[0]] = amount(C::intrec);
        }
        static const HandlerFn interest = handlerOf("B010");
        calcOne(r, "B010", interest, 1);
    }
    if (amount(C::dividends) != 0) {
        Entered b(r, "B020  ");
        b->putText(recB020::line5_payer[0], "DIVIDENDS");
        (*b)[recB020::line5_amount[0]] = amount(C::dividends);
    }

    // Schedule D: one sale in each part, its gain as the price or its loss
    // as the basis.
    for (C c : {C::stcg, C::ltcg}) {
        int32_t gain = amount(c);
        if (gain == 0) continue;
        Entered d(r, c == C::stcg ? "D010  " : "D020  ");
        d->putText(recD010::line1_description[0], c == C::stcg ? "SHORT TERM" : "LONG TERM");
        d->putText(recD010::line1_acquired[0], "VARIOUS");
        d->putText(recD010::line1_sold[0], "VARIOUS");
        (*d)[gain > 0 ? recD010::line1_sales[0] : recD010::line1_basis[0]] = gain > 0 ? gain : -gain;
    }

    if (amount(C::pensions) != 0) {  // fully taxable
        Entered w(r, "W040  ");
        w->putText(recW040::further_received_description[0], "PENSIONS");
        w->putText(recW040::further_taxable_description[0], "PENSIONS");
        (*w)[recW040::further_received[0]] = amount(C::pensions);
        (*w)[recW040::further_taxable[0]] = amount(C::pensions);
    }
    if (amount(C::gssi) != 0) {
        Entered w(r, "W050  ");
        w->putText(recW050::benefit_description[0], "SOCIAL SECURITY");
        (*w)[recW050::benefit[0]] = amount(C::gssi);
    }

    int32_t mortgage = amount(C::mortgage);
    if (amount(C::proptax) != 0 || mortgage != 0 || amount(C::otheritem) != 0) {
        Entered a(r, "A010  ");
        (*a)[recA010::other_income_taxes] = amount(C::otheritem);
        (*a)[recA010::line6] = amount(C::proptax);
        (*a)[recA010::line9a] = mortgage;
    }
    if (mortgage != 0) {  // the interest on the loan that bought the home
        Entered f(r, "6251A ");
        (*f)[rec6251A::qualified_interest] = mortgage;
    }

    if (amount(C::childcare) != 0) {
        Entered f(r, "2441A ");
        f->putText(rec2441A::provider_name[0], "CARE PROVIDER");
        (*f)[rec2441A::paid[0]] = amount(C::childcare);
        (*f)[rec2441A::persons] = careChildren;
    }

    if (eicChildren > 0) {  // Schedule EIC: the first two children
        Entered e(r, "W030  ");
        e->text(recW030::qualifying_child) = 'Y';
        e->text(recW030::not_a_qualifying_child) = mstat == 8 ? 'N' : 'Y';
        for (int k = 0; k < 2 && k < eicChildren; k++) {
            char name[16], year[4];
            snprintf(name, sizeof name, "CHILD %d", k + 1);
            e->putText(recW030::child_name[k], name);
            if (k < given) {  // born in 1993 less the age (an infant of age 1 in 1992)
                snprintf(year, sizeof year, "%02d", ((93 - ages[k]) % 100 + 100) % 100);
                e->putText(recW030::birth_year[k], year);
            }
            e->putText(recW030::relationship[k], "CHILD");
            (*e)[recW030::months[k]] = 12;
        }
    }

    if (youElderly || spouseElderly) {
        Entered s(r, "R010  ");
        if (youElderly) s->text(recR010::you_65) = 'Y';
        if (spouseElderly) s->text(recR010::spouse_65) = 'Y';
    }

    completeCalculation(r);

    // A return that needs Form 6251 (a minimum tax, or the minimum-tax
    // worksheet of Form 2441 or Schedule R) gets it filed, as the preparer
    // told so would, and is calculated again.
    bool needs6251 = false;
    for (int k = 0; k < r.calc.count; k++) {
        int code = r.calc.codes[k];
        needs6251 |= code == diag::may_need_form6251 || code == diag::form6251_for_2441 || code == diag::form6251_for_sched_r;
    }
    if (needs6251) {
        static const HandlerFn form6251 = handlerOf("6251A");
        calcOne(r, "6251A", form6251, 1);
        completeCalculation(r);
    }

    // The figures, from Form 1040 page 2 as the calculation wrote it.
    RecordBuffer *b = r.second;
    if (memcmp(b->key.bytes, "1040B ", 6) != 0) {
        r.get(*r.main, "1040B ");
        b = r.main;
    }
    RecordLines f(*b);
    using namespace rec1040B;
    figures = {r.total(totals::agi), f[line34], f[line36], f[line37], f[line38], f[line45], f[line47], f[line48],
               f[line53], f[line56], r.total(totals::line7_wages), r.total(totals::total_income), f[line41],
               f[line42], f[line46]};
    return true;
}

bool taxsimLine(TaxsimCalculator &calc, const TaxsimLayout &layout, std::string_view line, std::string &out,
                std::string &id, std::string &error) {
    TaxsimRow row;
    bool ok = readTaxsimRow(line, layout, row, error);
    id = row.id;
    if (!ok) return false;
    TaxsimFigures figures;
    if (!calc.calculate(row, figures, error)) return false;
    appendTaxsimFigures(out, row.id, figures);
    return true;
}
