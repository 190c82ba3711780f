// Checks of a form's screens against its handler and the subject index:
// every entered field keeps its entry through the handler's recalculation
// (a field on a computed slot shows up here), and the subject index's field
// numbers lead the cursor to the line of the subject.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/protocol.h"
#include "recio/taxreturn.h"
#include "core/screentable.h"
#include "core/state.h"
#include "recio/records.h"
#include "screens/fields.h"

// Fills every input field of the screen (amounts 7, text 'N'), sends the
// screen's handler EV_RECALC and expects the entries unchanged.
inline void expectEntriesKept(const char *screen, char selector = ' ') {
    SCOPED_TRACE(screen);
    ASSERT_TRUE(findScreen(screen));
    const ScreenEntry &e = ScreenTable[CurrentScreen];
    clearRecord(&MainRecord);
    setCurrentRecord(&MainRecord);
    MainRecord.strings[0] = selector;
    int count = e.image[0];
    for (int n = 1; n <= count; n++) {
        DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
        if (!f.input) continue;
        if (isNumericType(f.type))
            MainRecord.numbers[f.offset] = 7;
        else
            memset(MainRecord.strings + f.offset - 1, 'N', static_cast<size_t>(f.width));
    }
    e.handler(ShellReturn, EV_RECALC);
    for (int n = 1; n <= count; n++) {
        DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
        if (!f.input) continue;
        SCOPED_TRACE(n);
        if (isNumericType(f.type))
            EXPECT_EQ(MainRecord.numbers[f.offset], 7);
        else
            EXPECT_EQ(std::string(MainRecord.strings + f.offset - 1, static_cast<size_t>(f.width)),
                      std::string(static_cast<size_t>(f.width), 'N'));
    }
}

// A subject of the subject index: its screen and field number, and the
// slot (numeric) or text position of the first input field after it.
struct SubjectField {
    const char *screen;
    const char *subject;
    int field;
    bool numeric;
    int offset;
};

inline void expectSubjectLeadsTo(const SubjectField &s) {
    SCOPED_TRACE(std::string(s.screen) + ": " + s.subject);
    ASSERT_TRUE(findScreen(s.screen));
    const ScreenEntry &e = ScreenTable[CurrentScreen];
    int n = s.field + 1;
    while (n <= e.image[0] && !decodeFieldDesc(e.fields[n - 1]).input) n++;
    ASSERT_LE(n, e.image[0]) << "no input field after " << s.field;
    DecodedFieldT f = decodeFieldDesc(e.fields[n - 1]);
    EXPECT_EQ(isNumericType(f.type), s.numeric);
    EXPECT_EQ(f.offset, s.offset);
}
