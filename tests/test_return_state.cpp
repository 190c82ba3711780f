// The working state forms keep between events (the sums of the other W-2
// forms or businesses while one is edited, the sums of a calculation's pass)
// belongs to one return: two returns in memory and the screens' return,
// driven event by event in turn, end with the figures each gives alone;
// and calculators of their own on threads of their own give each row the
// figures it gives calculated in turn.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "calc/complete.h"
#include "calc/lines.h"
#include "core/protocol.h"
#include "forms/schc.h"
#include "forms/schf.h"
#include "recio/records.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "shell/taxsim.h"
#include "tests/session.h"
#include "tests/taxsim_rows.h"
#include "worksheets/w2.h"

namespace {

namespace w2 = recW010;
namespace sc = recC010;
namespace sf = recF010;

// One event (or a few the screen loop sends together) on a return.
using Step = std::function<void(TaxReturn &)>;
using Script = std::vector<Step>;

// What a return holds after its script: the header's figures and every
// record the forms read or write.
struct Figures {
    std::vector<std::string> names;
    std::vector<std::vector<int32_t>> numbers;
    std::vector<std::string> texts;
};

constexpr const char *ComparedKeys[] = {"W010 A", "W010 B", "W012  ", "C010 A", "C010 B", "F010 A",
                                        "S010 T", "S010 S", "1040A ", "1040B "};

Figures figuresOf(TaxReturn &r) {
    Figures out;
    const RecordBuffer &h = *r.header;
    out.names.push_back("header");
    out.numbers.emplace_back(h.numbers, h.numbers + h.numberCount);
    out.texts.emplace_back(h.strings, h.stringSize);
    OwnedRecord b;
    for (const char *key : ComparedKeys) {
        r.get(b.buffer, key);
        out.names.push_back(key);
        out.numbers.emplace_back(b.numbers.begin(), b.numbers.end());
        out.texts.emplace_back(b.strings.begin(), b.strings.end());
    }
    return out;
}

// The W-2 forms, businesses and farm of a joint return; scale tells the
// returns apart.
void fill(TaxReturn &r, int scale) {
    r.total(totals::filing_status) = 2;
    setFilingStatus(r, 2);
    struct Entry {
        const char *key;
        char whose;
        std::vector<std::pair<int, int32_t>> slots;
        TextField selectorField;
    };
    const Entry entries[] = {
        {"W010 A",
         'T',
         {{w2::wages, 1000000 * scale}, {w2::fed_withheld, 100000 * scale}, {w2::ss_withheld, 62000 * scale}},
         {1, 1}},
        {"W010 B", 'S', {{w2::wages, 2000000 * scale + 12345}, {w2::fed_withheld, 150000 * scale}}, {1, 1}},
        {"C010 A", 'T', {{sc::line1, 20000 * scale}, {sc::line8, 5000}}, sc::selector},
        {"C010 B", 'S', {{sc::line1, 7000 * scale}}, sc::selector},
        {"F010 A", 'T', {{sf::line10, 3000 * scale}}, sf::selector},
    };
    OwnedRecord b;
    for (const Entry &e : entries) {
        r.get(b.buffer, e.key);
        RecordLines f(b.buffer);
        f.at(1) = e.key[5];
        f.at(e.selectorField.position) = e.key[5];
        bool isW2 = e.key[0] == 'W';
        f.at(isW2 ? w2::whose.position : e.key[0] == 'C' ? sc::whose.position : sf::whose.position) = e.whose;
        for (auto [s, v] : e.slots) f[s] = v;
        b.buffer.modified = 1;
        r.put(b.buffer, 1);
    }
}

// A pass of the complete calculation over every instance of name, one
// instance a step.
Script pass(HandlerFn handler, const char *name, const char *letters) {
    Script s;
    s.push_back([=](TaxReturn &r) { handler(r, EV_CALC_BEGIN); });
    for (const char *l = letters; *l; l++)
        s.push_back([=, letter = *l](TaxReturn &r) {
            char key[7];
            snprintf(key, sizeof key, "%-5.5s%c", name, letter);
            r.get(*r.main, key);
            r.use(*r.main);
            handler(r, EV_CALC_INSTANCE);
        });
    s.push_back([=](TaxReturn &r) { handler(r, EV_CALC_END); });
    return s;
}

// One instance edited on its screen: loaded, a slot typed and
// recalculated, saved.
Script edit(HandlerFn handler, const char *key, int slot, int32_t value) {
    return {
        [=](TaxReturn &r) {
            memcpy(ScreenKey, key, 6);
            ScreenKey[6] = 0;
            r.get(*r.main, key);
            r.use(*r.main);
            handler(r, EV_LOADED);
            handler(r, EV_RECALC);
        },
        [=](TaxReturn &r) {
            r.main->numbers[slot] = value;
            r.main->modified = 1;
            handler(r, EV_RECALC);
        },
        [=](TaxReturn &r) {
            r.put(*r.main, 0);
            handler(r, EV_SAVED);
        },
    };
}

Script whole() {
    return {[](TaxReturn &r) { completeCalculation(r); }};
}

struct InterleavedCase {
    const char *name;
    std::function<Script()> first, second, screens;  // the two returns in memory, the screens' return
};

const InterleavedCase Cases[] = {
    {"three W-2 passes in step", [] { return pass(w2Handler, "W010", "AB"); },
     [] { return pass(w2Handler, "W010", "AB"); }, [] { return pass(w2Handler, "W010", "AB"); }},
    {"three Schedule C passes in step", [] { return pass(scheduleCHandler, "C010", "AB"); },
     [] { return pass(scheduleCHandler, "C010", "AB"); }, [] { return pass(scheduleCHandler, "C010", "AB"); }},
    {"three Schedule F passes in step", [] { return pass(scheduleFHandler, "F010", "A"); },
     [] { return pass(scheduleFHandler, "F010", "A"); }, [] { return pass(scheduleFHandler, "F010", "A"); }},
    {"W-2 B edited on each return at once", [] { return edit(w2Handler, "W010 B", w2::wages, 4400000); },
     [] { return edit(w2Handler, "W010 B", w2::wages, 5500000); },
     [] { return edit(w2Handler, "W010 B", w2::wages, 6600000); }},
    {"Schedule C B edited on each return at once", [] { return edit(scheduleCHandler, "C010 B", sc::line1, 9100); },
     [] { return edit(scheduleCHandler, "C010 B", sc::line1, 9200); },
     [] { return edit(scheduleCHandler, "C010 B", sc::line1, 9300); }},
    {"Schedule C B edited while the other returns are calculated",
     [] { return edit(scheduleCHandler, "C010 B", sc::line1, 12000); }, whole, whole},
    {"a W-2 edited on the screens' return while a W-2 pass and a calculation run",
     [] { return pass(w2Handler, "W010", "AB"); }, whole,
     [] { return edit(w2Handler, "W010 A", w2::wages, 3000000); }},
};

class InterleavedReturns : public Session {
  protected:
    void TearDown() override {
        CalcDiagnostics = {};
        Session::TearDown();
    }

    // A new return file as the screens' return, filled at this scale.
    void openScreensReturn(const std::string &name, int scale) {
        openNewReturn(name.c_str());
        GetRec(&HeaderRecord, "0010");
        setCurrentRecord(&MainRecord);
        ShellReturn.calc = CalcState{};
        fill(ShellReturn, scale);
        PutRec(&HeaderRecord, 1);
    }

    static void compare(const char *which, const Figures &alone, const Figures &together) {
        for (size_t k = 0; k < alone.names.size(); k++) {
            for (size_t i = 0; i < alone.numbers[k].size(); i++)
                if (alone.numbers[k][i] != together.numbers[k][i]) {
                    ADD_FAILURE() << which << ", " << alone.names[k] << " slot " << i << ": alone "
                                  << alone.numbers[k][i] << ", side by side " << together.numbers[k][i];
                    break;
                }
            EXPECT_EQ(alone.texts[k], together.texts[k]) << which << ", " << alone.names[k] << " text";
        }
    }
};

TEST_F(InterleavedReturns, EachReturnEndsAsItWouldAlone) {
    int n = 0;
    for (const InterleavedCase &c : Cases) {
        SCOPED_TRACE(c.name);
        n++;
        Script first = c.first(), second = c.second(), screens = c.screens();

        // Each return driven alone.
        Figures alone[3], filled[3];
        {
            MemoryReturn a, b;
            fill(a.r, 1);
            fill(b.r, 2);
            filled[0] = figuresOf(a.r);
            filled[1] = figuresOf(b.r);
            for (const Step &s : first) s(a.r);
            for (const Step &s : second) s(b.r);
            alone[0] = figuresOf(a.r);
            alone[1] = figuresOf(b.r);
        }
        openScreensReturn("ALONE" + std::to_string(n), 3);
        filled[2] = figuresOf(ShellReturn);
        for (const Step &s : screens) s(ShellReturn);
        alone[2] = figuresOf(ShellReturn);
        // Every script moves figures of its return.
        for (int k = 0; k < 3; k++) EXPECT_NE(alone[k].numbers, filled[k].numbers) << "return " << k;

        // The three in turn, a step of each.
        MemoryReturn a, b;
        fill(a.r, 1);
        fill(b.r, 2);
        openScreensReturn("MIXED" + std::to_string(n), 3);
        TaxReturn *returns[] = {&a.r, &b.r, &ShellReturn};
        const Script *scripts[] = {&first, &second, &screens};
        for (size_t i = 0; i < first.size() || i < second.size() || i < screens.size(); i++)
            for (int k = 0; k < 3; k++)
                if (i < scripts[k]->size()) (*scripts[k])[i](*returns[k]);

        compare("the first return in memory", alone[0], figuresOf(a.r));
        compare("the second return in memory", alone[1], figuresOf(b.r));
        compare("the screens' return", alone[2], figuresOf(ShellReturn));
    }
}

// Nothing a calculation keeps belongs to the program as a whole: rows dealt
// to calculators on eight threads come out as one calculator gives them.
TEST(CalculatorsOnThreads, EachRowGivesTheFiguresItGivesInTurn) {
    const std::string header = TaxsimRows::header();
    TaxsimLayout layout;
    std::string error;
    ASSERT_TRUE(readTaxsimHeader(std::string_view(header).substr(0, header.size() - 1), layout, error)) << error;
    TaxsimRows made(7);
    std::vector<std::string> rows;
    for (int id = 1; id <= 2000; id++) {
        rows.push_back(made.row(id));
        rows.back().pop_back();
    }
    // Rows from, from + step, ... through one calculator.
    auto answer = [&](size_t from, size_t step, std::vector<std::string> &out) {
        TaxsimCalculator calc;
        for (size_t i = from; i < rows.size(); i += step) {
            std::string figures, id, why;
            out[i] = taxsimLine(calc, layout, rows[i], figures, id, why) ? figures : "refused: " + why;
        }
    };
    std::vector<std::string> inTurn(rows.size()), onThreads(rows.size());
    answer(0, 1, inTurn);
    constexpr size_t Threads = 8;
    std::vector<std::thread> threads;
    for (size_t t = 0; t < Threads; t++) threads.emplace_back(answer, t, Threads, std::ref(onThreads));
    for (std::thread &t : threads) t.join();
    int differing = 0;
    for (size_t i = 0; i < rows.size(); i++)
        if (onThreads[i] != inTurn[i] && differing++ < 3)
            ADD_FAILURE() << "row " << i + 1 << ": in turn " << inTurn[i] << "\non threads " << onThreads[i];
    EXPECT_EQ(differing, 0) << "rows whose figures differ";
    for (size_t i = 0; i < rows.size(); i++) EXPECT_EQ(inTurn[i].rfind("refused", 0), std::string::npos) << inTurn[i];
}

}  // namespace
