// orvata list [DIR]: one line per return file (*.T93) of the directory, in
// name order: the file, the taxpayer's name, the filing status, whether
// the calculation is current, line 53 and the refund or the amount owed.
// A return that cannot be read is reported and the list goes on.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calc/lines.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "shell/cli.h"
#include "storage/blockfile.h"
#include "storage/records.h"

namespace {

const char *const FilingStatusNames[6] = {
    "-", "single", "married filing jointly", "married filing separately", "head of household", "qualifying widow(er)",
};

struct Row {
    std::string file, name, status, calculated, line53, result;
};

std::string trimmed(const char *text, int width) {
    std::string s(text, static_cast<size_t>(width));
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

std::string amount(int32_t value) {
    char text[32];
    snprintf(text, sizeof text, "%d", value);
    return text;
}

// The row of one return, read through the storage operations so that a
// damaged file is reported instead of ending the command.
bool readRow(const std::string &path, Row &row) {
    int isOpen = 0;
    StorageError e = recOpen(path.c_str(), 0, &isOpen);
    if (!e && !isOpen) {
        cliError(CliFailed, "%s: %s", path.c_str(),
                 ReturnFile.refusal == REC_LOCKED ? "in use by another program" : "cannot be opened for reading and writing");
        return false;
    }
    OwnedRecord header(310, 513), page2;
    int found = 0;
    if (!e) e = recordGet(&header.buffer, "0010  ", &found);
    if (!e) e = recordGet(&page2.buffer, "1040B ", &found);
    recClose();
    if (e) {
        cliError(CliFailed, "%s: damaged or unreadable: %s", path.c_str(), e.text);
        return false;
    }
    RecordLines h(header.buffer), f(page2.buffer);
    row.name = trimmed(&h.at(rec0010::name_line.position), rec0010::name_line.width);
    char fs = h.text(rec0010::filing_status);
    row.status = FilingStatusNames[fs >= '1' && fs <= '5' ? fs - '0' : 0];
    int at = rec0010::return_status.position;
    bool current = h.at(at + status::calculation_outstanding) == ' ' && h.at(at + status::calculated_once) == '1';
    row.calculated = current ? "yes" : "no";
    row.line53 = amount(f[rec1040B::line53]);
    if (f[rec1040B::line64] > 0)
        row.result = "owed " + amount(f[rec1040B::line64]);
    else if (f[rec1040B::line62] > 0)
        row.result = "refund " + amount(f[rec1040B::line62]);
    else
        row.result = "0";
    return true;
}

}  // namespace

int cliList(int argc, char **argv) {
    if (argc > 2) return cliUsage("list");
    std::string dir = argc == 2 ? argv[1] : ".";
    DIR *d = opendir(dir.c_str());
    if (!d) return cliError(CliFailed, "%s: cannot be read: %s", dir.c_str(), strerror(errno));
    std::vector<std::string> files;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".T93") != 0) continue;
        struct stat st;
        if (stat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(name);
    }
    closedir(d);
    std::sort(files.begin(), files.end());

    int code = CliDone;
    std::vector<Row> rows;
    for (const std::string &file : files) {
        Row row;
        row.file = file;
        if (readRow(dir == "." ? file : dir + "/" + file, row))
            rows.push_back(row);
        else
            code = CliFailed;
    }
    if (!rows.empty()) {
        printf("%-12s  %-30s  %-25s  %-10s  %9s  %s\n", "FILE", "TAXPAYER", "FILING STATUS", "CALCULATED", "LINE 53",
               "REFUND OR OWED");
        for (const Row &r : rows)
            printf("%-12s  %-30s  %-25s  %-10s  %9s  %s\n", r.file.c_str(), r.name.c_str(), r.status.c_str(),
                   r.calculated.c_str(), r.line53.c_str(), r.result.c_str());
    }
    fflush(stdout);
    return code;
}
