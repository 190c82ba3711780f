// The fixed print lists: one per printable form (its pages in entry order)
// and the full-return list in filing order.
// Entry numbers are those of print/layout.h (1-39).
#pragma once
#include <cstdint>

#include "core/form.h"

inline constexpr PrintList OrderFormList = {{1}};
inline constexpr PrintList Form1040List = {{2, 3}};  // also the three Form 1040 menu commands
inline constexpr PrintList ScheduleAList = {{4}};
inline constexpr PrintList ScheduleBList = {{5}};
inline constexpr PrintList ScheduleCList = {{6, 7}};
inline constexpr PrintList ScheduleDList = {{8, 9}};
inline constexpr PrintList ScheduleEList = {{10, 11}};
inline constexpr PrintList ScheduleFList = {{12, 13}};
inline constexpr PrintList ScheduleRList = {{14, 15}};
inline constexpr PrintList ScheduleSEList = {{16}};
inline constexpr PrintList Form2106List = {{17, 18}};
inline constexpr PrintList Form2119List = {{19}};
inline constexpr PrintList Form2441List = {{20, 21}};
inline constexpr PrintList Form3903List = {{22}};
inline constexpr PrintList Form4137List = {{23}};
inline constexpr PrintList Form4562List = {{24, 25}};
inline constexpr PrintList Form6251List = {{26}};
inline constexpr PrintList Form8606List = {{27}};
inline constexpr PrintList Form8615List = {{28}};
inline constexpr PrintList Form8829List = {{29}};
inline constexpr PrintList W2WorksheetList = {{30}};
inline constexpr PrintList OtherIncomeList = {{31}};
inline constexpr PrintList ScheduleEICList = {{32, 33}};
inline constexpr PrintList PensionList = {{34}};
inline constexpr PrintList SocialSecurityList = {{35}};
inline constexpr PrintList IraList = {{36}};
inline constexpr PrintList SupplementalList = {{37}};
inline constexpr PrintList InvoiceList = {{38}};
inline constexpr PrintList ExceptionList = {{39}};
// Form 1040, the schedules, the forms in attachment order with every
// instance, the worksheets, the supplemental schedules, the invoice and the
// exception report.
inline constexpr PrintList FullReturnList = {{2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                        15, 16, 19, 20, 21, 23, 26, 28, 32, 33, 27, 17, 18,
                                        22, 29, 24, 25, 30, 31, 34, 35, 36, 37, 38, 39}};

// Number of entries of a list (up to its ending 0).
constexpr int printListLength(const PrintList &list) {
    int n = 0;
    while (n < PrintEntryCount && list.entries[n] != 0) n++;
    return n;
}
static_assert(printListLength(FullReturnList) == 38, "every entry but the order form");

