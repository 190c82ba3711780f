// The exception report: the printed diagnostics of the last complete
// calculation (record "CALC"), printed from the CALC screen.
#pragma once

#include "core/form.h"

void printExceptionReport(TaxReturn &r);  // entry 39, record "CALC"

inline constexpr FormRecord ExceptionRecords[] = {{"CALC ", Selector::Single}};
// The CALC screen itself is the shell's (a calculation screen); its row
// prints the report.
inline constexpr FormRow ExceptionRows[] = {{"CALC", 'C', ' ', handlerNone}};
inline constexpr FormPage ExceptionPages[] = {{"EXCEPT", PE_CALC, "", printExceptionReport}};
inline constexpr FormDescriptor ExceptionReport = {"Complete calculation", ExceptionRecords, ExceptionRows,
                                                   ExceptionPages};
