// Build tool: produces the files delivered with the program, TOPTN.DAT from
// the readable settings of data/options.txt and TPREP.DAT with 20 free
// preparer records, both through the program's own writers in storage/prefs.
//
//   mkdata <options.txt> <output directory>
//
// A failure of the storage code ends this tool with its numbered message on
// standard error.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "print/printers.h"
#include "storage/prefs.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
static void die(const char *format, ...) __attribute__((noreturn));
static void die(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    fprintf(stderr, "mkdata: ");
    vfprintf(stderr, format, ap);
    fprintf(stderr, "\n");
    va_end(ap);
    exit(1);
}
#pragma GCC diagnostic pop

static void mustSucceed(const StorageError &e) {
    if (e) die("File I/O error %s", e.text);
}

// ---------------------------------------------------------------------------
// The settings of data/options.txt: each key names a field of the options
// record and the rule that turns its text into bytes.

struct Setting;
using ParseFn = const char *(*)(const Setting &s, const std::string &value, uint8_t *record);

struct Setting {
    const char *key;
    ParseFn parse;
    int offset;         // into the options record
    int width;          // field width in bytes
    const char *allow;  // accepted characters of a one-character choice
};

// A text padded with blanks to the field's width.
static const char *parseText(const Setting &s, const std::string &v, uint8_t *record) {
    if (static_cast<int>(v.size()) > s.width) return "text longer than its field";
    memset(record + s.offset, ' ', static_cast<size_t>(s.width));
    memcpy(record + s.offset, v.data(), v.size());
    return nullptr;
}

// A text filling its field exactly (no padding, no terminator).
static const char *parseExact(const Setting &s, const std::string &v, uint8_t *record) {
    if (static_cast<int>(v.size()) != s.width) return "text must fill its field exactly";
    memcpy(record + s.offset, v.data(), v.size());
    return nullptr;
}

// Hex bytes separated by blanks, exactly as many as the field holds.
static const char *parseHexBytes(const Setting &s, const std::string &v, uint8_t *record) {
    const char *p = v.c_str();
    for (int i = 0; i < s.width; i++) {
        while (*p == ' ' || *p == '\t') p++;
        char *end;
        unsigned long b = strtoul(p, &end, 16);
        if (end == p || end - p > 2 || b > 0xFF) return "expected a byte in hex";
        record[s.offset + i] = static_cast<uint8_t>(b);
        p = end;
    }
    while (*p == ' ' || *p == '\t') p++;
    return *p ? "more bytes than the field holds" : nullptr;
}

// One character out of the allowed ones, stored as that character.
static const char *parseChoice(const Setting &s, const std::string &v, uint8_t *record) {
    if (v.size() != 1 || !strchr(s.allow, v[0])) return "not one of the allowed characters";
    record[s.offset] = static_cast<uint8_t>(v[0]);
    return nullptr;
}

// A printer class that has its row in PrinterClasses, stored as its value.
static const char *parsePrinterClass(const Setting &s, const std::string &v, uint8_t *record) {
    if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != std::string::npos ||
        !knownPrinterClass(std::atoi(v.c_str())))
        return "not a printer class";
    record[s.offset] = static_cast<uint8_t>(std::atoi(v.c_str()));
    return nullptr;
}

// "Y" or "N", stored as 1 or 0.
static const char *parseYesNo(const Setting &s, const std::string &v, uint8_t *record) {
    if (v != "Y" && v != "N") return "must be Y or N";
    record[s.offset] = v == "Y" ? 1 : 0;
    return nullptr;
}

// Paper handling "1", "2" or "3" as the printer screen stores it: byte 10
// for a pause before each page, byte 7 for a form feed, neither for "3".
static const char *parsePaperHandling(const Setting &, const std::string &v, uint8_t *record) {
    if (v != "1" && v != "2" && v != "3") return "must be 1, 2 or 3";
    record[offsetof(OptionsRecord, pauseEachPage)] = v == "1" ? 1 : 0;
    record[offsetof(OptionsRecord, formFeedEachPage)] = v == "2" ? 1 : 0;
    return nullptr;
}

#define AT(field) static_cast<int>(offsetof(OptionsRecord, field))
static const Setting Settings[] = {
    {"colour-set", parseHexBytes, AT(colourSet), 15, nullptr},
    {"mono-set", parseHexBytes, AT(monoSet), 15, nullptr},
    {"screen-method", parseChoice, AT(screenMethod), 1, "123"},
    {"display-type", parseChoice, AT(displayType), 1, "12"},
    {"printer-name", parseText, AT(PrinterName), 40, nullptr},
    {"printer-class", parsePrinterClass, AT(PrinterClass), 1, nullptr},
    {"underline-on", parseText, AT(PrinterCodes[0]), 15, nullptr},
    {"underline-off", parseText, AT(PrinterCodes[1]), 15, nullptr},
    {"bold-on", parseText, AT(PrinterCodes[2]), 15, nullptr},
    {"bold-off", parseText, AT(PrinterCodes[3]), 15, nullptr},
    {"printer-port", parseChoice, AT(PrinterPort), 1, "123"},
    {"paper-handling", parsePaperHandling, 0, 0, nullptr},
    {"underline", parseYesNo, AT(UseUnderline), 1, nullptr},
    {"bold", parseYesNo, AT(UseBold), 1, nullptr},
    {"order-form-code", parseText, AT(orderFormCode), 8, nullptr},
    {"version", parseExact, AT(version), 8, nullptr},
};
#undef AT
constexpr int SettingCount = sizeof Settings / sizeof Settings[0];

static std::string trimmed(const std::string &s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

static void readSettings(const char *path, OptionsRecord &record) {
    FILE *f = fopen(path, "r");
    if (!f) die("can't read \"%s\": %s", path, strerror(errno));
    bool seen[SettingCount] = {};
    char buffer[512];
    int lineNumber = 0;
    auto *bytes = reinterpret_cast<uint8_t *>(&record);
    memset(bytes, 0, sizeof record);
    while (fgets(buffer, sizeof buffer, f)) {
        lineNumber++;
        std::string line = trimmed(buffer);
        if (line.empty() || line[0] == '#') continue;
        size_t cut = line.find_first_of(" \t");
        std::string key = line.substr(0, cut);
        std::string value = cut == std::string::npos ? "" : trimmed(line.substr(cut));
        int i = 0;
        while (i < SettingCount && key != Settings[i].key) i++;
        if (i == SettingCount) die("%s:%d: unknown setting \"%s\"", path, lineNumber, key.c_str());
        if (seen[i]) die("%s:%d: \"%s\" given twice", path, lineNumber, key.c_str());
        seen[i] = true;
        if (const char *err = Settings[i].parse(Settings[i], value, bytes))
            die("%s:%d: %s: %s", path, lineNumber, key.c_str(), err);
    }
    fclose(f);
    for (int i = 0; i < SettingCount; i++)
        if (!seen[i]) die("%s: setting \"%s\" is missing", path, Settings[i].key);
}

int main(int argc, char **argv) {
    if (argc != 3) die("usage: mkdata <options.txt> <output directory>");
    OptionsRecord wanted;
    readSettings(argv[1], wanted);
    if (mkdir(argv[2], 0777) != 0 && errno != EEXIST) die("can't create \"%s\": %s", argv[2], strerror(errno));
    if (chdir(argv[2]) != 0) die("can't enter \"%s\": %s", argv[2], strerror(errno));
    // Both files are made afresh from the sources.
    unlink(OptionsFileName);
    unlink(PreparerFileName);

    Options = wanted;
    mustSucceed(optionsWrite());
    mustSucceed(preparerCreate());

    // Read both back through the program's readers.
    memset(&Options, 0, sizeof Options);
    mustSucceed(optionsRead());
    if (memcmp(&Options, &wanted, sizeof wanted) != 0) die("TOPTN.DAT does not read back as written");
    for (int n = 1; n <= PreparerCount; n++) {
        Preparer.slots[0] = -1;
        int16_t held;
        mustSucceed(preparerRead(n, &held));
        if (held != 0 || PreparerNumber != n || Preparer.slots[0] != 0)
            die("TPREP.DAT record %d does not read back as free", n);
    }
    preparerClose();
    return 0;
}
