// The earned income credit worksheet, record "W030" (screens EIC, EIC2,
// EIC3, EIC4): the eligibility answers, Schedule EIC's children, and the
// three parts of the 1993 credit (basic, health insurance, extra credit for
// a child born in 1993) from the 1993 EIC Table, passed to Form 1040 line 56.
#pragma once
#include <cstdint>

#include "core/form.h"

// The slots and text fields of record "W030" are named in
// data/schemas/W030.sch (recW030 of schema.h).

// The four credits of the 1993 EIC Table.
enum EicCredit : int {
    EIC_ONE_CHILD = 0,     // basic credit, one qualifying child
    EIC_TWO_CHILDREN = 1,  // basic credit, two or more
    EIC_HEALTH = 2,        // health insurance credit
    EIC_BORN_1993 = 3,     // extra credit for a child born in 1993
};

// The credit of the EIC Table row (50-dollar brackets) that holds income.
int32_t eicFromTable(EicCredit credit, int32_t income);

uint16_t eicHandler(TaxReturn &r, uint16_t event);  // record "W030", screens EIC to EIC4

// Schedule EIC, print entries 32 and 33 (worksheets/eic_print.cpp).
void printScheduleEicPage1(TaxReturn &r);
void printScheduleEicPage2(TaxReturn &r);

inline constexpr FormRecord EicRecords[] = {{"W030 ", Selector::Single}};
inline constexpr FormRow EicScreens[] = {
    {"EIC", 'S', 'A', eicHandler}, {"EIC2", 'S', 'A', eicHandler}, {"EIC3", 'S', 'A', eicHandler},
    {"EIC4", 'S', 'A', eicHandler},
};
inline constexpr FormMenuItem EicMenu[] = {{FormMenu::Worksheets, "|Earned Income Credit", "EIC"}};
inline constexpr FormPage EicPages[] = {
    {"EIC1", PE_CALC, "", printScheduleEicPage1},
    {"EIC2", PE_CALC, "", printScheduleEicPage2},
};
inline constexpr FormDescriptor EarnedIncomeCredit = {"Earned income credit", EicRecords, EicScreens, EicPages,
                                                      EicMenu};
