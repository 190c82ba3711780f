// The fuzz targets of the command line's readers of outside input (orvata
// import and orvata batch) as plain functions, shared by the libFuzzer
// binaries and by the gtest that replays every stored input. Each works in
// memory only and answers false when a property fails.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/box.h"
#include "shell/exchange.h"
#include "shell/taxsim.h"

namespace fuzzing {

// An error box while a reader works is a message on standard error in the
// command line; here it is only counted, never drawn.
struct QuietBoxes {
    void (*saved)(const char *) = ErrorBoxReport;
    QuietBoxes() { ErrorBoxReport = [](const char *) {}; }
    ~QuietBoxes() { ErrorBoxReport = saved; }
};

inline bool sameRecords(const std::vector<ExchangeRecord> &a, const std::vector<ExchangeRecord> &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].key != b[i].key || a[i].numbers != b[i].numbers || a[i].strings != b[i].strings) return false;
    return true;
}

// Records as a return file holds them: a key of a known record name and a
// selector, every slot and the whole text area, no byte the file cannot
// keep (0, 31, 255).
inline bool soundRecords(const std::vector<ExchangeRecord> &records) {
    for (const ExchangeRecord &r : records) {
        if (r.key.size() != 6) return false;
        ExchangeRecord empty = emptyExchangeRecord(r.key);
        if (r.numbers.size() != empty.numbers.size() || r.strings.size() != empty.strings.size()) return false;
        for (unsigned char c : r.strings)
            if (c == 0 || c == 0x1F || c == 0xFF) return false;
    }
    return true;
}

// ---- orvata import ----
// The input is the file, JSON or the text form (the reader decides as the
// command does). What it accepts must be sound records, and both exports of
// them read back without a fault as the very same records, unchanged.
inline bool importRoundTrip(const uint8_t *data, size_t size) {
    QuietBoxes quiet;
    std::string content(reinterpret_cast<const char *>(data), size);
    std::vector<ExchangeRecord> records;
    std::vector<std::string> errors;
    bool changed = false;
    importReturn("FUZZ", content, records, errors, &changed);
    if (!errors.empty()) return true;
    if (!soundRecords(records)) return false;
    for (bool json : {true, false}) {
        std::string out = json ? exportJson(records, "FUZZ.T93") : exportText(records, "FUZZ.T93");
        std::vector<ExchangeRecord> again;
        std::vector<std::string> faults;
        bool changedAgain = true;
        importReturn("EXPORT", out, again, faults, &changedAgain);
        if (!faults.empty() || changedAgain || !sameRecords(records, again)) return false;
    }
    return true;
}

// ---- orvata batch ----
// The input is a TAXSIM 35 file: a header line, then rows (each without its
// "\n" and "\r", blank ones passed over, as the command reads them), the
// first 8 rows worked on one calculator as the command does. A refused row
// says why; an accepted row gives one line of figures, and the same figures
// on a calculator of its own (nothing of an earlier row stays behind).
inline bool taxsimRows(const uint8_t *data, size_t size) {
    QuietBoxes quiet;
    std::string_view in(reinterpret_cast<const char *>(data), size);
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < in.size();) {
        size_t nl = in.find('\n', at);
        std::string_view line = in.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
        at = nl == std::string_view::npos ? in.size() : nl + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
    }
    if (lines.empty()) return true;
    TaxsimLayout layout;
    std::string error;
    if (!readTaxsimHeader(lines[0], layout, error)) return !error.empty();
    auto shared = std::make_unique<TaxsimCalculator>();
    int rows = 0;
    for (size_t k = 1; k < lines.size() && rows < 8; k++) {
        std::string_view line = lines[k];
        if (line.find_first_not_of(" \t,") == std::string_view::npos) continue;
        rows++;
        std::string out, id;
        error.clear();
        if (!taxsimLine(*shared, layout, line, out, id, error)) {
            if (error.empty() || !out.empty()) return false;
            continue;
        }
        if (out.empty() || out.back() != '\n' || out.compare(0, id.size(), id) != 0) return false;
        std::string alone, aloneId;
        auto own = std::make_unique<TaxsimCalculator>();
        if (!taxsimLine(*own, layout, line, alone, aloneId, error) || alone != out) return false;
    }
    return true;
}

}  // namespace fuzzing
