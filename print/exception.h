// The exception report: the printed diagnostics of the last complete
// calculation (record "CALC"), printed from the CALC screen.
#pragma once

#include "core/form.h"
#include "print/printlists.h"

void printExceptionReport(TaxReturn &r);  // entry 39, record "CALC"

inline constexpr FormRecord ExceptionRecords[] = {{"CALC ", Selector::Single}};
// The CALC screen itself is the shell's (a calculation screen); its row
// prints the report.
inline constexpr FormHandler ExceptionHandlers[] = {{SH_CALC, handlerNone}};
inline constexpr FormPage ExceptionPages[] = {{39, "EXCEPT", printExceptionReport}};
inline constexpr FormDescriptor ExceptionReport = {"Complete calculation", ExceptionRecords, ExceptionHandlers, ExceptionPages,
                                                   ExceptionList};
