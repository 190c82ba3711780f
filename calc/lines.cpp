// Line arithmetic and the return-wide totals and status characters. Slots
// are read and written in the current record; an index outside the record
// is ignored (reads give 0), so a wrong slot number never writes elsewhere.
#include "calc/lines.h"

#include <cstring>
#include <initializer_list>

#include "display/number.h"
#include "storage/records.h"

const ReturnTotalsView ReturnTotals;
const ReturnStatusView ReturnStatus;

int StatusIndex;
bool Joint;
bool Separate;
bool SpouseNonJoint;

static int32_t ScratchTotal;
static char ScratchStatus;

int32_t &ReturnTotalsView::operator[](int i) const {
    int slot = ReturnTotalsFirstSlot + i;
    if (i < 0 || i >= ReturnTotalsCount || !HeaderRecord.numbers || slot >= HeaderRecord.numberCount) {
        ScratchTotal = 0;
        return ScratchTotal;
    }
    return HeaderRecord.numbers[slot];
}

char &ReturnStatusView::operator[](int k) const {
    int index = ReturnStatusPosition - 1 + k;
    if (k < 0 || !HeaderRecord.strings || index >= HeaderRecord.stringSize - 1) {
        ScratchStatus = ' ';
        return ScratchStatus;
    }
    return HeaderRecord.strings[index];
}

void setFilingStatus(int status) {
    StatusIndex = (status >= 1 && status <= 5) ? status - 1 : 0;
    Joint = status == 2;
    Separate = status == 3;
}

int32_t clampAmount(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

static bool slotInRecord(int i) { return CurrentRecord && i >= 0 && i < CurrentRecord->numberCount; }

int32_t sumSlots(int first, int last) {
    int64_t sum = 0;
    for (int i = first; i <= last; i++)
        if (slotInRecord(i)) sum += CurrentRecord->numbers[i];
    return clampAmount(sum);
}

int32_t sumSlots(SlotRun run) {
    int64_t sum = 0;
    for (int k = 0; k < run.count; k++)
        if (slotInRecord(run[k])) sum += CurrentRecord->numbers[run[k]];
    return clampAmount(sum);
}

void clearSlots(int first, int last) {
    for (int i = first; i <= last; i++)
        if (slotInRecord(i)) CurrentRecord->numbers[i] = 0;
}

int32_t minAmount(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t maxAmount(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t notNegative(int32_t a) { return a < 0 ? 0 : a; }
int32_t applyRate(int32_t rate, int32_t amount) { return mulDivRound(rate, amount, 1000); }

void putAmountText(int position, int width, int32_t amount) {
    if (amount == 0 || !CurrentRecord || width <= 0) return;
    const char *text = formatPicture(amount < 0 ? " ###,###.)" : " ###,###.", amount);
    // Keep one blank before the first character that is not a blank.
    while (text[0] == ' ' && text[1] == ' ') text++;
    int len = static_cast<int>(strlen(text));
    int end = position + width - 1;  // 1-based position of the last character
    for (int i = 0; i < len; i++) {
        int pos = end - len + 1 + i;
        if (pos >= position && pos >= 1 && pos <= CurrentRecord->stringSize - 1) CurrentRecord->strings[pos - 1] = text[i];
    }
}

int selectPerson(char selector) {
    int spouse = (selector == 'S' || selector == 's') ? 1 : 0;
    SpouseNonJoint = !Joint && spouse == 1;
    return spouse;
}

void setPresenceBits(int flagSlot, uint32_t bits) {
    uint32_t v = static_cast<uint32_t>(ReturnTotals[flagSlot]);
    if (CurrentRecord && (CurrentRecord->exists || CurrentRecord->modified))
        v |= bits;
    else
        v &= ~bits;
    ReturnTotals[flagSlot] = static_cast<int32_t>(v);
}

// Schedule C (both persons' gross income and net profit, of every business
// and of those that are not a statutory employee's), Schedule E, Schedule F
// or a Schedule D record.
bool hasScheduleActivity() {
    for (const SlotRun &pair : {totals::sched_c_gross, totals::sched_c_net, totals::sched_c_gross_se,
                                totals::sched_c_net_se, totals::sched_f_gross, totals::sched_f_net})
        for (int p = 0; p < pair.count; p++)
            if (ReturnTotals[pair[p]]) return true;
    if (ReturnTotals[totals::sched_e_result]) return true;
    uint32_t scheduleD = PresenceScheduleDShortTerm | PresenceScheduleDLongTerm | PresenceScheduleDSummary;
    return (static_cast<uint32_t>(ReturnTotals[totals::presence_bits]) & scheduleD) != 0;
}
