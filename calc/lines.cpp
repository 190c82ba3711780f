// Line arithmetic, the record helpers of every form, and the shell's views of
// its return's totals and status characters. A slot or position outside a
// record is never written (reads give 0), so a wrong slot number never
// writes elsewhere.
#include "calc/lines.h"

#include <cstring>
#include <initializer_list>

#include "display/number.h"
#include "storage/records.h"

const ReturnTotalsView ReturnTotals;
const ReturnStatusView ReturnStatus;

int32_t &ReturnTotalsView::operator[](int i) const { return ShellReturn.total(i); }
char &ReturnStatusView::operator[](int k) const { return ShellReturn.status(k); }

int32_t clampAmount(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t minAmount(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t maxAmount(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t notNegative(int32_t a) { return a < 0 ? 0 : a; }
int32_t applyRate(int32_t rate, int32_t amount) { return mulDivRound(rate, amount, 1000); }

// ---- RecordLines ----

bool RecordLines::usable() const {
    return b_->numbers && b_->strings && b_->numberCount >= 200 && b_->stringSize >= 1001;
}

int32_t &RecordLines::operator[](int i) const {
    static thread_local int32_t scratch;
    if (!b_->numbers || i < 0 || i >= b_->numberCount) {
        scratch = 0;
        return scratch;
    }
    return b_->numbers[i];
}

char &RecordLines::at(int position) const {
    static thread_local char scratch;
    if (!b_->strings || position < 1 || position > b_->stringSize - 1) {
        scratch = ' ';
        return scratch;
    }
    return b_->strings[position - 1];
}

int32_t RecordLines::sum(int first, int last) const {
    int64_t total = 0;
    for (int i = first; i <= last; i++)
        if (b_->numbers && i >= 0 && i < b_->numberCount) total += b_->numbers[i];
    return clampAmount(total);
}

int32_t RecordLines::sum(const SlotRun &run) const {
    int64_t total = 0;
    for (int k = 0; k < run.count; k++)
        if (b_->numbers && run[k] >= 0 && run[k] < b_->numberCount) total += b_->numbers[run[k]];
    return clampAmount(total);
}

void RecordLines::clear(int first, int last) const {
    for (int i = first; i <= last; i++)
        if (b_->numbers && i >= 0 && i < b_->numberCount) b_->numbers[i] = 0;
}

bool RecordLines::blank(const TextField &f, int width) const {
    int n = width > 0 && width < f.width ? width : f.width;
    for (int i = 0; i < n; i++)
        if (at(f.position + i) != ' ') return false;
    return true;
}

void RecordLines::putText(const TextField &f, const char *value) const {
    size_t length = strlen(value);
    for (int i = 0; i < f.width; i++) at(f.position + i) = static_cast<size_t>(i) < length ? value[i] : ' ';
}

void RecordLines::putAmount(int position, int width, int32_t amount) const {
    if (amount == 0 || !b_->strings || width <= 0) return;
    const char *text = formatPicture(amount < 0 ? " ###,###.)" : " ###,###.", amount);
    // Keep one blank before the first character that is not a blank.
    while (text[0] == ' ' && text[1] == ' ') text++;
    int len = static_cast<int>(strlen(text));
    int end = position + width - 1;  // position of the last character
    for (int i = 0; i < len; i++) {
        int pos = end - len + 1 + i;
        if (pos >= position && pos >= 1 && pos <= b_->stringSize - 1) b_->strings[pos - 1] = text[i];
    }
}

// ---- return-wide marks ----

void setPresenceBits(TaxReturn &r, int flagSlot, uint32_t bits) {
    uint32_t v = static_cast<uint32_t>(r.total(flagSlot));
    const RecordBuffer &record = r.record();
    if (record.exists || record.modified)
        v |= bits;
    else
        v &= ~bits;
    r.total(flagSlot) = static_cast<int32_t>(v);
}

// Schedule C (both persons' gross income and net profit, of every business
// and of those that are not a statutory employee's), Schedule E, Schedule F
// or a Schedule D record.
bool hasScheduleActivity(const TaxReturn &r) {
    for (const SlotRun &pair : {totals::sched_c_gross, totals::sched_c_net, totals::sched_c_gross_se,
                                totals::sched_c_net_se, totals::sched_f_gross, totals::sched_f_net})
        for (int p = 0; p < pair.count; p++)
            if (r.total(pair[p])) return true;
    if (r.total(totals::sched_e_result)) return true;
    uint32_t scheduleD = PresenceScheduleDShortTerm | PresenceScheduleDLongTerm | PresenceScheduleDSummary;
    return (static_cast<uint32_t>(r.total(totals::presence_bits)) & scheduleD) != 0;
}
