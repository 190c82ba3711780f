// The fixed print lists: one per printable form (its pages in entry order),
// the full-return list in filing order, and which screens print which list.
// Entry numbers are those of print/layout.h (1-39).
#pragma once
#include <cstdint>

#include "print/printcmd.h"
#include "shell/screentable.h"

extern const PrintList OrderFormList;       // {1}
extern const PrintList Form1040List;        // {2, 3}; also the three Form 1040 menu commands
extern const PrintList ScheduleAList;       // {4}
extern const PrintList ScheduleBList;       // {5}
extern const PrintList ScheduleCList;       // {6, 7}
extern const PrintList ScheduleDList;       // {8, 9}
extern const PrintList ScheduleEList;       // {10, 11}
extern const PrintList ScheduleFList;       // {12, 13}
extern const PrintList ScheduleRList;       // {14, 15}
extern const PrintList ScheduleSEList;      // {16}
extern const PrintList Form2106List;        // {17, 18}
extern const PrintList Form2119List;        // {19}
extern const PrintList Form2441List;        // {20, 21}
extern const PrintList Form3903List;        // {22}
extern const PrintList Form4137List;        // {23}
extern const PrintList Form4562List;        // {24, 25}
extern const PrintList Form6251List;        // {26}
extern const PrintList Form8606List;        // {27}
extern const PrintList Form8615List;        // {28}
extern const PrintList Form8829List;        // {29}
extern const PrintList W2WorksheetList;     // {30}
extern const PrintList OtherIncomeList;     // {31}
extern const PrintList ScheduleEICList;     // {32, 33}
extern const PrintList PensionList;         // {34}
extern const PrintList SocialSecurityList;  // {35}
extern const PrintList IraList;             // {36}
extern const PrintList SupplementalList;    // {37}
extern const PrintList InvoiceList;         // {38}
extern const PrintList ExceptionList;       // {39}
extern const PrintList FullReturnList;      // every page but the order form, in filing order

// Number of entries of a list (up to its ending 0).
constexpr int printListLength(const PrintList &list) {
    int n = 0;
    while (n < PrintEntryCount && list.entries[n] != 0) n++;
    return n;
}

// The list the screens of a handler print, or null while their form does not
// print yet. The screen table takes each row's list from here.
const PrintList *screenPrintList(ScreenHandlerId handler);
