// The registry: every form of the program, one line each. The screen table,
// the print entries, the print lists and the form pull-downs are built from
// it and the ordering list (core/order.h), and shell/registry.cpp checks
// both at compile time against each other and against what the screen and
// layout compilers found in the sources.
#pragma once

#include "core/form.h"
#include "forms/f1040.h"
#include "forms/f2441.h"
#include "forms/f8606.h"
#include "forms/f6251.h"
#include "forms/f8615.h"
#include "forms/scha.h"
#include "forms/schb.h"
#include "forms/schd.h"
#include "forms/f2106.h"
#include "forms/f2119.h"
#include "forms/f3903.h"
#include "forms/f4137.h"
#include "forms/sched_e.h"
#include "forms/schr.h"
#include "manage/order.h"
#include "manage/setup.h"
#include "forms/f4562.h"
#include "forms/f8829.h"
#include "forms/schc.h"
#include "forms/schf.h"
#include "forms/schse.h"
#include "manage/tpi.h"
#include "print/exception.h"
#include "shell/loop.h"
#include "worksheets/eic.h"
#include "worksheets/ira.h"
#include "worksheets/otherinc.h"
#include "worksheets/pension.h"
#include "worksheets/socsec.h"
#include "worksheets/invoice.h"
#include "worksheets/w2.h"

inline constexpr const FormDescriptor *Forms[] = {
    &ProgramScreens,
    &SetupScreens,
    &OrderBlank,
    &TaxpayerInfo,
    &Form1040,
    &ScheduleA,
    &ScheduleB,
    &ScheduleD,
    &Form6251,
    &Form8615,
    &ScheduleC,
    &ScheduleF,
    &ScheduleSE,
    &Form8829,
    &Form4562,
    &W2Forms,
    &ScheduleE,
    &Form2106,
    &Form2119,
    &Form3903,
    &Form4137,
    &OtherIncome,
    &EarnedIncomeCredit,
    &PensionWorksheet,
    &SocialSecurityWorksheet,
    &IraWorksheets,
    &ScheduleR,
    &Form2441,
    &Form8606,
    &SupplementalSchedules,
    &ClientInvoice,
    &ExceptionReport,
};

// Fills the screen table (images, fields, handlers, print lists), the print
// entries and the form pull-downs. Idempotent; done before main() and before
// any test runs.
void bindForms();

// What a form's screens print (F4): its pages in entry order, or the pages
// its descriptor names in prints; empty for a form that prints nothing.
const PrintList &printListOf(const FormDescriptor &form);

// The form and the row of its descriptor that declare screen row i (both
// null when none does, which the registry's checks refuse).
struct RowDeclaration {
    const FormDescriptor *form;
    const FormRow *row;
};
RowDeclaration rowDeclaration(int i);
