// The fixed print lists and the print list of each group of screens. Lists
// hold entry numbers (1-39) in print order, ended by 0. All of it is
// constant data, ready before the screen table is built at start-up.
#include "print/printlists.h"

constexpr PrintList OrderFormList = {{1}};
constexpr PrintList Form1040List = {{2, 3}};
constexpr PrintList ScheduleAList = {{4}};
constexpr PrintList ScheduleBList = {{5}};
constexpr PrintList ScheduleCList = {{6, 7}};
constexpr PrintList ScheduleDList = {{8, 9}};
constexpr PrintList ScheduleEList = {{10, 11}};
constexpr PrintList ScheduleFList = {{12, 13}};
constexpr PrintList ScheduleRList = {{14, 15}};
constexpr PrintList ScheduleSEList = {{16}};
constexpr PrintList Form2106List = {{17, 18}};
constexpr PrintList Form2119List = {{19}};
constexpr PrintList Form2441List = {{20, 21}};
constexpr PrintList Form3903List = {{22}};
constexpr PrintList Form4137List = {{23}};
constexpr PrintList Form4562List = {{24, 25}};
constexpr PrintList Form6251List = {{26}};
constexpr PrintList Form8606List = {{27}};
constexpr PrintList Form8615List = {{28}};
constexpr PrintList Form8829List = {{29}};
constexpr PrintList W2WorksheetList = {{30}};
constexpr PrintList OtherIncomeList = {{31}};
constexpr PrintList ScheduleEICList = {{32, 33}};
constexpr PrintList PensionList = {{34}};
constexpr PrintList SocialSecurityList = {{35}};
constexpr PrintList IraList = {{36}};
constexpr PrintList SupplementalList = {{37}};
constexpr PrintList InvoiceList = {{38}};
constexpr PrintList ExceptionList = {{39}};

// Form 1040, the schedules, the forms in attachment order with every
// instance, the worksheets, the supplemental schedules, the invoice and the
// exception report.
constexpr PrintList FullReturnList = {{2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                        15, 16, 19, 20, 21, 23, 26, 28, 32, 33, 27, 17, 18,
                                        22, 29, 24, 25, 30, 31, 34, 35, 36, 37, 38, 39}};

namespace {

// Which list the screens of each handler print. A form joins this table when
// its print routines are written; until then its screens have no list.
struct ScreenList {
    ScreenHandlerId handler;
    const PrintList *list;
};
constexpr ScreenList ScreenLists[] = {
    {SH_W2, &W2WorksheetList},       {SH_W2_SUMMARY, &W2WorksheetList},
    {SH_TPI, &Form1040List},         {SH_1040_FRONT, &Form1040List},
    {SH_1040_BACK, &Form1040List},   {SH_CALC, &ExceptionList},
};

// Every row of a listed handler must count exactly the pages of its list.
constexpr bool listsMatchRows() {
    for (const ScreenList &s : ScreenLists)
        for (const ScreenRowSpec &r : ScreenRowSpecs)
            if (r.handler == s.handler && r.printCount != printListLength(*s.list)) return false;
    return true;
}
static_assert(listsMatchRows(), "a screen's print list holds as many pages as its row counts");
static_assert(printListLength(FullReturnList) == 38, "every entry but the order form");

}  // namespace

const PrintList *screenPrintList(ScreenHandlerId handler) {
    for (const ScreenList &s : ScreenLists)
        if (s.handler == handler) return s.list;
    return nullptr;
}
