// The session the print tests of the forms share: a return opened in a
// fresh directory, printing proof copies to files with the generic printer,
// and the printed lines read back without their margin.
#pragma once
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "calc/lines.h"
#include "print/printcmd.h"
#include "print/printers.h"
#include "print/printlists.h"
#include "tests/files.h"
#include "tests/session.h"

// A return opened in a fresh directory, printing to files with the generic
// printer, bold and underline off.
class PrintSession : public Session {
  protected:
    // The name of the return each test prints from.
    virtual const char *returnName() const = 0;
    OptionsRecord savedOptions;

    void SetUp() override {
        Session::SetUp();
        savedOptions = Options;
        copyPrinterType(Options, 0);
        Options.UseBold = 0;
        Options.UseUnderline = 0;
        Options.pauseEachPage = 0;
        Options.formFeedEachPage = 0;
        openNewReturn(returnName());
        GetRec(&HeaderRecord, "0010");
        memcpy(HeaderRecord.strings + 30, "ROBIN ROE", 9);
        memcpy(HeaderRecord.strings + 190, "111-22-3333", 11);
        HeaderRecord.strings[8] = '1';
        ReturnStatus[1] = ' ';  // the calculation is current
    }
    void TearDown() override {
        Options = savedOptions;
        clearLastSelectors();
        Session::TearDown();
    }
    // A record stored with the given slots and text (positions from 1).
    static void store(const char *key, std::initializer_list<std::pair<int, int32_t>> slots,
                      std::initializer_list<std::pair<int, const char *>> texts = {}) {
        GetRec(&PrintRecord, key);
        for (auto [s, v] : slots) PrintRecord.numbers[s] = v;
        for (auto [p, t] : texts) memcpy(PrintRecord.strings + p - 1, t, strlen(t));
        PrintRecord.modified = 1;
        PutRec(&PrintRecord, 1);
    }
    static void erase(const char *key) {
        if (GetRec(&PrintRecord, key)) EraRec(&PrintRecord);
    }
    // The printed lines of a list sent to a file. When nothing prints, the
    // program says so in a box, which ESC closes.
    std::vector<std::string> print(const PrintList &list, bool nothing = false) {
        std::string name = "OUT" + std::to_string(++files) + ".TXT";
        headlessKey('O');
        headlessType(name + "\n");
        if (nothing) {
            headlessCheck([] { EXPECT_NE(headlessRowTrim(11).find("NO DATA (IN CURRENT SCREEN) TO PRINT"), std::string::npos); });
            headlessKey(K_ESC);
        }
        printForms(&list, PRINT_PROOF, ' ');
        EXPECT_EQ(headlessPending(), 0);
        // Lines are separated by line feeds, and pages by a return and a
        // form feed; a line with text has five blanks of margin before it.
        std::vector<std::string> lines;
        std::string bytes = exists(name) ? readBytes(name) : std::string();
        std::string line;
        auto take = [&lines, &line] {
            size_t cr = line.find('\r');
            if (cr != std::string::npos) line.resize(cr);
            lines.push_back(line.substr(0, 5) == "     " ? line.substr(5) : line);
            line.clear();
        };
        for (char c : bytes) {
            if (c == '\n' || c == '\f')
                take();
            else
                line += c;
        }
        if (!line.empty()) take();
        // The codes that close the printout stand after the last form feed.
        if (!lines.empty() && lines.back().find_first_not_of(" ") == std::string::npos) lines.pop_back();
        return lines;
    }
    static bool holds(const std::vector<std::string> &lines, const std::string &part) {
        for (const std::string &l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int files = 0;
};
