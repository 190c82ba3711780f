// What Schedules C and F share: the per-person sums of all their instances
// in the return totals, kept while one instance is edited on its screen and
// rebuilt by the complete calculation.
#pragma once
#include <cstdint>

#include "calc/lines.h"
#include "recio/taxreturn.h"
#include "schema.h"

// Per-person sums over the instances of a multi-instance form (Schedules C
// and F), kept in 64 bits; what reaches the return's totals (the person's
// element of totals[k]) is clamped. While an instance is on its screen,
// others holds the sums of every other instance (taken from the return's
// totals less what this one added at its last calculation, which its stored
// slots still show), so each recalculation publishes others plus the new
// amounts and nothing drifts. The complete calculation rebuilds others from
// zero over every instance. Each form keeps its sums in the return they
// belong to (r.state), under a type of its own.
template <int N>
struct InstanceSums {
    const SlotRun (&totals)[N];  // pairs of the return's totals
    int64_t others[N][2] = {};
    char excluded = 0;  // the selector that others leaves out, 0 for none

    // others leaves out the instance with this selector.
    bool leavesOut(char selector) const { return excluded == selector; }

    // The complete calculation starts: every sum 0.
    void clear(TaxReturn &r) {
        for (auto &o : others) o[0] = o[1] = 0;
        excluded = 0;
        publish(r, -1, nullptr);
    }
    // The instance with this selector, person and amounts leaves the sums.
    void exclude(TaxReturn &r, char selector, int person, const int32_t *amounts) {
        for (int k = 0; k < N; k++)
            for (int p = 0; p < 2; p++)
                others[k][p] = int64_t{r.total(totals[k][p])} - (p == person ? amounts[k] : 0);
        excluded = selector;
    }
    // The return's totals := others, plus amounts for person (-1: none).
    void publish(TaxReturn &r, int person, const int32_t *amounts) {
        for (int k = 0; k < N; k++)
            for (int p = 0; p < 2; p++)
                r.total(totals[k][p]) = clampAmount(others[k][p] + (p == person ? amounts[k] : 0));
    }
    // The complete calculation's instance joins the sums for good.
    void accumulate(TaxReturn &r, int person, const int32_t *amounts) {
        for (int k = 0; k < N; k++) others[k][person] += amounts[k];
        publish(r, -1, nullptr);
    }
};
