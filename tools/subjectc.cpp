// Subject index compiler, run at build time: reads the subject index source
// data/subjects/SUBJECTS.idx (format in data/subjects/README.md), checks every
// subject against the screen table and the screen sources, builds the
// keyword index sorted without regard to case, and writes one C++ file with
// the form names, the subjects and the keyword index.
//
//   subjectc --screens DIR --out FILE.cpp SOURCE   compile
//   subjectc --screens DIR --check SOURCE          check only
// Every refusal is printed as "file:line: message"; the exit code is then 1.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/screentable.h"
#include "tools/source_text.h"

namespace {

using namespace source_text;

// The fixed sizes of the index: the form-name table (entry 0 empty), the
// subjects, and the keyword positions (10 bits of subject, 6 of offset).
constexpr int FormNameCount = 22, FormNameWidth = 6;
constexpr int SubjectCount = 213, KeywordCount = 603;
constexpr int MaxKeywordOffset = 63;
constexpr int MaxTextLength = 80;
constexpr char KeywordMark = '^';

struct Subject {
    int line = 0;
    int screen = 0;  // row of the screen table
    int field = 0;
    int form = 0;
    std::string text;          // without the marks
    std::vector<int> offsets;  // 0 and every marked word
};

// What a screen source says about its fields: whether it is a placeholder,
// and for each field (from 1) whether it takes input.
struct ScreenFields {
    bool read = false;
    bool placeholder = false;
    std::vector<bool> input;  // index = field number - 1
};

std::string rowName(int row) { return trim(ScreenRowDefs[row].name); }

int findRow(const std::string &name) {
    for (int r = 0; r < ScreenCount; r++)
        if (rowName(r) == name) return r;
    return -1;
}

// The field lines of a screen source: "no row,col type where width input|display ...".
ScreenFields readScreen(const std::string &dir, int row) {
    ScreenFields s;
    std::vector<std::string> lines;
    if (!readLines(dir + "/" + rowName(row) + ".scr", lines)) return s;
    s.read = true;
    bool inFields = false;
    for (const std::string &raw : lines) {
        std::string line = trim(raw.substr(0, raw.find('#')));
        if (line == "placeholder: yes") s.placeholder = true;
        if (line == "fields:") {
            inFields = true;
            continue;
        }
        if (!inFields || line.empty()) continue;
        std::istringstream in(line);
        std::string number, at, type, where, width, io;
        if (in >> number >> at >> type >> where >> width >> io) s.input.push_back(io == "input");
    }
    return s;
}

std::string upper(const std::string &s) {
    std::string u = s;
    for (char &c : u) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return u;
}

// The keyword of a position: its text from the offset up to the next
// space, the way the index is sorted (without regard to case).
std::string keyword(const Subject &s, int offset) {
    size_t end = s.text.find(' ', static_cast<size_t>(offset));
    return upper(s.text.substr(static_cast<size_t>(offset),
                               end == std::string::npos ? std::string::npos : end - static_cast<size_t>(offset)));
}

bool wordStart(const std::string &text, size_t at) {
    return at > 0 && isalnum(static_cast<unsigned char>(text[at])) && !isalnum(static_cast<unsigned char>(text[at - 1]));
}

// One subject line: the field number, then the text with its marks.
bool parseSubject(const std::string &path, int lineNo, const std::string &line, Subject &s) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') i++;
    size_t numberEnd = i;
    while (numberEnd < line.size() && isdigit(static_cast<unsigned char>(line[numberEnd]))) numberEnd++;
    if (!parseInt(line.substr(i, numberEnd - i), s.field, 3) || s.field > 255) {
        refuse(path, lineNo, "a subject line starts with its field number (0-255)");
        return false;
    }
    std::string marked = trim(line.substr(numberEnd));
    if (marked.empty()) {
        refuse(path, lineNo, "the subject has no text");
        return false;
    }
    s.line = lineNo;
    s.offsets.push_back(0);
    for (size_t k = 0; k < marked.size(); k++) {
        unsigned char c = static_cast<unsigned char>(marked[k]);
        if (c < 32 || c > 126) {
            refuse(path, lineNo, "character " + std::to_string(c) + " in the text (32-126 only)");
            return false;
        }
        if (c != KeywordMark) {
            s.text += static_cast<char>(c);
            continue;
        }
        // A mark stands before the first character of a word.
        if (k + 1 >= marked.size() || !wordStart(s.text + marked[k + 1], s.text.size())) {
            refuse(path, lineNo, "^ must stand before a word inside the text, not before \"" + marked.substr(k + 1, 8) + "\"");
            return false;
        }
        s.offsets.push_back(static_cast<int>(s.text.size()));
    }
    if (static_cast<int>(s.text.size()) > MaxTextLength) {
        refuse(path, lineNo, "the text is longer than " + std::to_string(MaxTextLength) + " characters");
        return false;
    }
    if (s.offsets.back() > MaxKeywordOffset) {
        refuse(path, lineNo, "the keyword \"" + keyword(s, s.offsets.back()) + "\" starts at character " +
                                 std::to_string(s.offsets.back()) + "; the index holds offsets up to " +
                                 std::to_string(MaxKeywordOffset));
        return false;
    }
    return true;
}

// The subject's field against its screen: a field of the screen (0 for
// none); on a written screen the cursor must find an input field after
// it, on a placeholder the number must be within the row's field count.
void checkField(const std::string &path, const Subject &s, const ScreenFields &sf) {
    const ScreenRowDef &row = ScreenRowDefs[s.screen];
    std::string where = "screen " + rowName(s.screen);
    if (s.field == 0) return;
    if (s.field > row.fieldCount) {
        refuse(path, s.line, where + " has " + std::to_string(row.fieldCount) + " fields, not " + std::to_string(s.field));
        return;
    }
    if (!sf.read) {
        refuse(path, s.line, "cannot read the source of " + where);
        return;
    }
    if (sf.placeholder) return;  // its fields are not written yet
    for (size_t n = static_cast<size_t>(s.field); n < sf.input.size(); n++)
        if (sf.input[n]) return;
    refuse(path, s.line, where + " has no input field after field " + std::to_string(s.field));
}

struct Position {
    int subject, offset;
};

int compile(const std::string &screensDir, const std::string &path, const std::string *outPath) {
    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        refuse(path, 0, "cannot read the subject index source");
        printDiags();
        return 1;
    }
    std::vector<std::string> forms;
    std::vector<Subject> subjects;
    std::vector<ScreenFields> screens(ScreenCount);
    int screen = -1, form = 0, formsLine = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        int lineNo = static_cast<int>(i) + 1;
        const std::string &line = lines[i];
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (t.rfind("forms:", 0) == 0) {
            if (formsLine) refuse(path, lineNo, "the forms are named once");
            formsLine = lineNo;
            forms.assign(1, "");
            std::string rest = t.substr(6);
            size_t at = 0;
            for (;;) {
                size_t bar = rest.find('|', at);
                std::string name = trim(rest.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
                if (name.empty() || static_cast<int>(name.size()) > FormNameWidth)
                    refuse(path, lineNo, "form name \"" + name + "\": 1 to 6 characters");
                forms.push_back(name);
                if (bar == std::string::npos) break;
                at = bar + 1;
            }
            if (static_cast<int>(forms.size()) != FormNameCount)
                refuse(path, lineNo, "the form-name table has " + std::to_string(FormNameCount - 1) +
                                         " names after its empty entry, not " + std::to_string(forms.size() - 1));
            continue;
        }
        if (t.rfind("screen ", 0) == 0) {
            std::string rest = trim(t.substr(7));
            size_t blank = rest.find(' ');
            std::string name = rest.substr(0, blank);
            std::string formName = blank == std::string::npos ? "" : trim(rest.substr(blank));
            screen = findRow(name);
            if (screen < 0) refuse(path, lineNo, "no row of the screen table is named \"" + name + "\"");
            form = 0;
            if (!formName.empty()) {
                auto it = std::find(forms.begin(), forms.end(), formName);
                if (!formsLine || it == forms.end())
                    refuse(path, lineNo, "\"" + formName + "\" is not in the form-name table (forms: comes first)");
                else
                    form = static_cast<int>(it - forms.begin());
            }
            if (screen >= 0 && !screens[static_cast<size_t>(screen)].read)
                screens[static_cast<size_t>(screen)] = readScreen(screensDir, screen);
            continue;
        }
        if (!isdigit(static_cast<unsigned char>(t[0]))) {
            refuse(path, lineNo, "a line is a note (#), forms:, screen NAME [FORM], or a subject");
            continue;
        }
        if (screen < 0) {
            refuse(path, lineNo, "a subject stands under its screen line");
            continue;
        }
        Subject s;
        if (!parseSubject(path, lineNo, line, s)) continue;
        s.screen = screen;
        s.form = form;
        checkField(path, s, screens[static_cast<size_t>(screen)]);
        subjects.push_back(s);
    }
    if (!formsLine) refuse(path, 0, "the form-name table (forms:) is missing");
    int positions = 0;
    for (const Subject &s : subjects) positions += static_cast<int>(s.offsets.size());
    if (static_cast<int>(subjects.size()) != SubjectCount)
        refuse(path, 0, "the index has " + std::to_string(SubjectCount) + " subjects, not " + std::to_string(subjects.size()));
    if (positions != KeywordCount)
        refuse(path, 0, "the index has " + std::to_string(KeywordCount) + " keyword positions, not " +
                            std::to_string(positions));
    if (!Diags.empty()) {
        printDiags();
        return 1;
    }

    // The keyword index: every position, by its keyword without regard to
    // case, then by subject and offset.
    std::vector<Position> index;
    for (size_t k = 0; k < subjects.size(); k++)
        for (int off : subjects[k].offsets) index.push_back({static_cast<int>(k), off});
    auto key = [&](const Position &p) { return keyword(subjects[static_cast<size_t>(p.subject)], p.offset); };
    std::stable_sort(index.begin(), index.end(), [&](const Position &a, const Position &b) { return key(a) < key(b); });
    for (size_t k = 1; k < index.size(); k++)
        if (key(index[k]) < key(index[k - 1])) {
            refuse(path, 0, "the keyword index is not in order at \"" + key(index[k]) + "\"");
            printDiags();
            return 1;
        }
    if (!outPath) return 0;

    std::string out;
    out += "// Generated by tools/subjectc from data/subjects/SUBJECTS.idx: the form\n";
    out += "// names, the subjects and the keyword index. Do not edit.\n";
    out += "#include \"manage/subject.h\"\n\n";
    out += "const char SubjectFormNames[SubjectFormCount][7] = {\n";
    for (const std::string &f : forms) out += "    \"" + f + "\",\n";
    out += "};\n\nconst SubjectEntry Subjects[SubjectCount] = {\n";
    for (const Subject &s : subjects) {
        std::string text;
        for (char c : s.text) {
            if (c == '"' || c == '\\') text += '\\';
            text += c;
        }
        out += "    {" + std::to_string(s.screen) + ", " + std::to_string(s.field) + ", " + std::to_string(s.form) +
               ", \"" + text + "\"},  // " + rowName(s.screen) + "\n";
    }
    out += "};\n\n// Bits 0-9 the subject, 10-15 the keyword's offset in its text.\n";
    out += "const uint16_t SubjectKeywords[SubjectKeywordCount] = {\n";
    for (const Position &p : index) {
        char buf[96];
        snprintf(buf, sizeof buf, "    %5d,  // %s\n", p.subject | (p.offset << 10), key(p).c_str());
        out += buf;
    }
    out += "};\n";
    return writeGenerated(*outPath, out);
}

int usage() {
    fprintf(stderr,
            "usage: subjectc --screens DIR --out FILE.cpp SOURCE\n"
            "       subjectc --screens DIR --check SOURCE\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 4 || args[0] != "--screens") return usage();
    if (args.size() == 5 && args[2] == "--out") return compile(args[1], args[4], &args[3]);
    if (args.size() == 4 && args[2] == "--check") return compile(args[1], args[3], nullptr);
    return usage();
}
