// Schedule D printed: page 1 (print entry 8, layout SCHD1) from records
// "D010", "D020" and "D030"; page 2 (entry 9, layout SCHD2), the
// continuation rows of both parts, only when page 1 of the same print
// command found a part that uses them. The records' places are those of
// recD010, recD020 and recD030 of schema.h.
#include "forms/schd.h"

#include "print/layout.h"
#include "print/printcmd.h"
#include "recio/taxreturn.h"
#include "schema.h"

namespace {

// Set by page 1, used up by page 2 (kept in the return being printed).
struct ScheduleDPrint {
    bool needPage2 = false;
};

// Both parts keep the mark in one place.
static_assert(recD010::continuation_used.position == recD020::continuation_used.position);
bool usesContinuation(const TaxReturn &r) { return r.main->strings[recD010::continuation_used.index()] == 'Y'; }

}  // namespace

void printScheduleDPage1(TaxReturn &r) {
    bool &needPage2 = r.state<ScheduleDPrint>().needPage2;
    needPage2 = false;
    bool longPart = r.get(*r.main, "D020  ") != 0;
    if (usesContinuation(r)) needPage2 = true;
    bool shortPart = r.get(*r.main, "D010  ") != 0;
    if (usesContinuation(r)) needPage2 = true;
    if (!longPart && !shortPart) return;
    PrintSection(0);
    r.get(*r.main, "D020  ");
    PrintSection(1);
    r.get(*r.main, "D030  ");
    PrintSection(2);
    if (needPage2) PrintSection(3);
    PrintSection(4);
}

void printScheduleDPage2(TaxReturn &r) {
    bool &needPage2 = r.state<ScheduleDPrint>().needPage2;
    if (!needPage2) return;
    needPage2 = false;
    r.get(*r.main, "D010  ");
    PrintSection(0);
    r.get(*r.main, "D020  ");
    PrintSection(1);
}
