// What the tests of the business and farm forms share: a fresh return with
// a filing status, a form's handler driven as the screen loop drives it
// (open the instance, load, recalculate, type values, recalculate, save),
// and the slots and text of stored records.
#pragma once
#include <cstring>
#include <string>
#include <utility>

#include "calc/complete.h"
#include "recio/taxreturn.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "manage/instances.h"
#include "recio/records.h"
#include "schema.h"
#include "tests/session.h"

class BusinessSession : public Session {
  protected:
    void TearDown() override {
        clearLastSelectors();  // the screens remember no instance for later tests
        CalcDiagnostics = {};
        Session::TearDown();
    }
    void openReturnWithStatus(const char *name, int status) {
        openNewReturn(name);
        GetRec(&HeaderRecord, "0010");
        ReturnTotals[totals::filing_status] = status;
        HeaderRecord.strings[8] = static_cast<char>('0' + status);
        setFilingStatus(ShellReturn, status);
        memcpy(HeaderRecord.strings + 30, "PAT LEE", 7);         // name of the return
        memcpy(HeaderRecord.strings + 190, "111-22-3333", 11);  // taxpayer's number
        memcpy(HeaderRecord.strings + 201, "444-55-6666", 11);  // spouse's number
        memcpy(HeaderRecord.strings + 330, "PAT LEE", 7);       // taxpayer's name
        memcpy(HeaderRecord.strings + 370, "SAM LEE", 7);       // spouse's name
        // The taxpayer claims himself on line 6a: no diagnostic 27.
        GetRec(&MainRecord, "1040A ");
        MainRecord.strings[0] = 'Y';
        PutRec(&MainRecord, 1);
    }

    using Slots = std::initializer_list<std::pair<int, int32_t>>;
    using Texts = std::initializer_list<std::pair<TextField, const char *>>;  // a field of the schema, value

    // One instance edited as on its screen: key is the 6-character record
    // key; the values are typed after the record was loaded and shown.
    static void enter(HandlerFn handler, const char *key, Slots slots, Texts texts = {}) {
        memcpy(ScreenKey, key, 6);
        ScreenKey[6] = 0;
        setCurrentRecord(&MainRecord);
        handler(ShellReturn, EV_OPEN);
        GetRec(&MainRecord, key);
        handler(ShellReturn, EV_LOADED);
        handler(ShellReturn, EV_RECALC);
        for (auto [s, v] : slots) MainRecord.numbers[s] = v;
        for (auto [f, t] : texts) memcpy(MainRecord.strings + f.index(), t, strlen(t));
        MainRecord.modified = 1;
        handler(ShellReturn, EV_RECALC);
        PutRec(&MainRecord, 0);
        handler(ShellReturn, EV_SAVED);
        setCurrentRecord(&MainRecord);
    }

    static int32_t stored(const char *key, int slot) {
        GetRec(&PrintRecord, key);
        return PrintRecord.numbers[slot];
    }
    static std::string storedText(const char *key, TextField f) {
        GetRec(&PrintRecord, key);
        return std::string(PrintRecord.strings + f.index(), static_cast<size_t>(f.width));
    }
    static bool isStored(const char *key) { return GetRec(&PrintRecord, key) != 0; }
    static bool raised(int code) {
        for (int i = 0; i < CalcDiagnostics.count; i++)
            if (CalcDiagnostics.codes[i] == code) return true;
        return false;
    }
};
