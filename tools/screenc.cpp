// Screen compiler, run at build time: reads the screen sources
// data/screens/<NAME>.scr (format in data/screens/README.md), checks each
// against its row of the screen table and against the sizes of its record,
// and writes one C++ file with the packed images and the field descriptors.
// Screen rows 0-23 and columns 0-79; text positions from 1, slots from 0.
// A field names its slot or text position through the schema of its record
// (data/schemas/<RECORD>.sch), or gives its number where the schema names
// nothing there.
//
//   screenc [--schemas DIR] --out FILE.cpp DIR
//                                   compile DIR/<NAME>.scr for all 109 rows
//   screenc [--schemas DIR] --check [--dump] FILE.scr ...
//                                   check sources; --dump prints the image
//                                   bytes and the descriptors
//   screenc [--schemas DIR] --marks FILE.scr
//                                   list the field marks of the picture as
//                                   skeleton field lines
// Every refusal is printed as "file:line: message"; the exit code is then 1.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "screens/fields.h"
#include "screens/image.h"
#include "core/screentable.h"

#include "tools/schema_text.h"
#include "tools/source_text.h"

namespace {

using namespace source_text;

// The schemas of --schemas DIR, by record name.
std::map<std::string, schema_text::Schema> Schemas;
bool SchemasGiven = false;

constexpr int PictureRows = 23;  // rows 1-23
constexpr int FirstFieldRow = 1, LastFieldRow = 22;
// Cells the program draws over whatever the image holds there: the record
// marks and the version text (row 1, columns 68-79), the return header
// (row 2, columns 0-58: a file name of up to 12 characters, two blanks and
// 45 characters of name) and the key-hint line (row 23).
constexpr int MarksColumn = 68;
constexpr int HeaderEndColumn = 58;
constexpr char MarkChar = '_';


struct Field {
    int line = 0;
    int number = 0;
    int row = 0, col = 0;
    int type = 0;
    bool slot = false;  // the offset is a numeric slot (else a text position)
    int offset = 0;
    std::string name;   // the slot or text field by name ("" when written as a number)
    int width = 0;
    bool input = false;
    bool upper = false;
    int special = 0;
};

struct Source {
    std::string path;
    std::string name;           // 5 characters, blank-padded
    int row = -1;               // table row
    bool placeholder = false;
    int placeholderLine = 0;
    int fieldsLine = 0;
    std::vector<std::string> picture;  // screen rows 0-23 (row 0 empty)
    std::vector<int> pictureLine;      // source line of each screen row
    std::vector<Field> fields;
};

bool numericType(int type) { return type == 1 || (type >= 10 && type <= 19); }

// Columns a field draws: numbers have one more for the sign.
int fieldSpan(const Field &f) { return numericType(f.type) ? f.width + 1 : f.width; }

// Type names of the source format; any type may also be written tN.
const std::map<std::string, int> TypeNames = {
    {"text", 0},  {"amount", 1}, {"date", 2},  {"dateword", 3}, {"check", 7},  {"yesno", 8},  {"person", 9},
    {"number", 10}, {"dec1", 11}, {"dec2", 12}, {"dec3", 13},   {"dec4", 14},  {"dec5", 15}, {"dec6", 16},
    {"dec7", 17}, {"dec8", 18},  {"dec9", 19}, {"box", 20},
};

bool parseType(const std::string &s, int &type) {
    auto it = TypeNames.find(s);
    if (it != TypeNames.end()) {
        type = it->second;
        return true;
    }
    if (s.size() >= 2 && s[0] == 't' && parseInt(s.substr(1), type, 6) && type <= 31) return true;
    return false;
}

std::string padName(const std::string &s) {
    std::string n = s.substr(0, 5);
    n.resize(5, ' ');
    return n;
}

int findRow(const std::string &name5) {
    for (int i = 0; i < ScreenCount; i++)
        if (name5 == ScreenRowDefs[i].name) return i;
    return -1;
}

std::string rowName(int row) { return trim(ScreenRowDefs[row].name); }

std::string recordShown(const char *record) {
    std::string r = trim(record);
    return r.empty() ? "none" : r;
}

std::string at(int row, int col) { return std::to_string(row) + "," + std::to_string(col); }

bool skippable(const std::string &line) {
    std::string t = trim(line);
    return t.empty() || t[0] == '#';
}

// Parses one field line: "N  ROW,COL  TYPE  WHERE  WIDTH  input|display  [upper]  [special=K]  [# note]".
bool parseField(const Source &src, int lineNo, const std::string &rawLine, Field &f) {
    std::string line = rawLine.substr(0, rawLine.find('#'));
    std::istringstream in(line);
    std::vector<std::string> tok;
    for (std::string t; in >> t;) tok.push_back(t);
    auto bad = [&](const std::string &why) {
        refuse(src.path, lineNo, why);
        return false;
    };
    if (tok.size() < 6) return bad("a field line is: number  row,col  type  slot or position  width  input|display  [upper]  [special=K]");
    f.line = lineNo;
    if (!parseInt(tok[0], f.number, 6)) return bad("\"" + tok[0] + "\" is not a field number");
    size_t comma = tok[1].find(',');
    if (comma == std::string::npos || !parseInt(tok[1].substr(0, comma), f.row, 6) ||
        !parseInt(tok[1].substr(comma + 1), f.col, 6))
        return bad("\"" + tok[1] + "\" is not a position row,col");
    if (!parseType(tok[2], f.type)) return bad("unknown input type \"" + tok[2] + "\"");
    const std::string &where = tok[3];
    // A number, or a name of the record's schema: "wages", "ssn.spouse".
    auto number = [&](const std::string &t) {
        if (!t.empty() && isdigit(static_cast<unsigned char>(t[0]))) return parseInt(t, f.offset, 6);
        for (char c : t)
            if (!(islower(static_cast<unsigned char>(c)) || isdigit(static_cast<unsigned char>(c)) || c == '_' || c == '.'))
                return false;
        f.name = t;
        return !t.empty();
    };
    if (where.size() >= 3 && where.front() == '[' && where.back() == ']') {
        f.slot = true;
        if (!number(where.substr(1, where.size() - 2))) return bad("\"" + where + "\" is not a slot [n] or [name]");
    } else if (where.size() >= 2 && where[0] == '@') {
        f.slot = false;
        if (!number(where.substr(1))) return bad("\"" + where + "\" is not a text position @n or @name");
        if (!f.name.empty()) f.offset = 1;  // until the name is found
    } else {
        return bad("\"" + where + "\" is neither a numeric slot [n] nor a text position @n");
    }
    if (!parseInt(tok[4], f.width, 6)) return bad("\"" + tok[4] + "\" is not a width");
    if (tok[5] == "input")
        f.input = true;
    else if (tok[5] == "display")
        f.input = false;
    else
        return bad("\"" + tok[5] + "\" should be input or display");
    for (size_t i = 6; i < tok.size(); i++) {
        if (tok[i] == "upper") {
            f.upper = true;
        } else if (tok[i].rfind("special=", 0) == 0) {
            if (!parseInt(tok[i].substr(8), f.special, 6) || f.special < 1 || f.special > 15)
                return bad("a special code is 1 to 15");
        } else {
            return bad("unknown flag \"" + tok[i] + "\" (upper, special=K; notes go after #)");
        }
    }
    return true;
}

// Reads and checks one source; diagnostics go to Diags. Returns false when
// the source has errors.
bool loadSource(const std::string &path, Source &src) {
    size_t before = Diags.size();
    src.path = path;
    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        refuse(path, 0, "cannot read the file");
        return false;
    }
    size_t i = 0;
    auto lineNo = [&](size_t index) { return static_cast<int>(index) + 1; };

    // Header lines up to "picture:".
    bool haveScreen = false, haveRecord = false, havePicture = false;
    std::string record;
    int recordLine = 0, screenLine = 0;
    for (; i < lines.size(); i++) {
        if (skippable(lines[i])) continue;
        std::string t = trim(lines[i]);
        if (t == "picture:") {
            havePicture = true;
            i++;
            break;
        }
        size_t colon = t.find(':');
        if (colon == std::string::npos) {
            refuse(path, lineNo(i), "expected \"key: value\" or \"picture:\"");
            continue;
        }
        std::string key = trim(t.substr(0, colon)), value = trim(t.substr(colon + 1));
        if (key == "screen") {
            haveScreen = true;
            screenLine = lineNo(i);
            src.name = padName(value);
            src.row = value.size() <= 5 ? findRow(src.name) : -1;
            if (src.row < 0) refuse(path, lineNo(i), "\"" + value + "\" is not a screen of the screen table");
        } else if (key == "record") {
            haveRecord = true;
            recordLine = lineNo(i);
            record = value;
        } else if (key == "placeholder") {
            if (value == "yes")
                src.placeholder = true;
            else if (value != "no")
                refuse(path, lineNo(i), "placeholder is yes or no");
            src.placeholderLine = lineNo(i);
        } else {
            refuse(path, lineNo(i), "unknown key \"" + key + "\" (screen, record, placeholder)");
        }
    }
    if (!haveScreen) refuse(path, 1, "missing \"screen: NAME\"");
    if (src.row >= 0) {
        std::string expectFile = rowName(src.row) + ".scr";
        if (baseName(path) != expectFile)
            refuse(path, screenLine, "the source of screen " + rowName(src.row) + " must be named " + expectFile);
        std::string expectRecord = recordShown(ScreenRowDefs[src.row].record);
        if (!haveRecord)
            refuse(path, screenLine, "missing \"record: " + expectRecord + "\"");
        else if (record != expectRecord)
            refuse(path, recordLine,
                   "screen " + rowName(src.row) + " edits record " + expectRecord + ", not \"" + record + "\"");
    }
    if (!havePicture) {
        refuse(path, lineNo(lines.size() ? lines.size() - 1 : 0), "missing \"picture:\" and its rows 01 to 23");
        return false;
    }

    // The picture: rows 01 to 23, each "NN|" and at most 80 columns of text.
    src.picture.assign(24, std::string());
    src.pictureLine.assign(24, 0);
    for (int r = 1; r <= PictureRows; r++, i++) {
        char prefix[4];
        snprintf(prefix, sizeof prefix, "%02d|", r);
        if (i >= lines.size() || lines[i].compare(0, 3, prefix) != 0) {
            refuse(path, lineNo(i < lines.size() ? i : lines.size()),
                   std::string("expected picture row \"") + prefix + "\" (rows 01 to 23, in order, one line each)");
            return false;
        }
        std::string text = lines[i].substr(3);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        src.pictureLine[static_cast<size_t>(r)] = lineNo(i);
        for (size_t c = 0; c < text.size(); c++) {
            unsigned char ch = static_cast<unsigned char>(text[c]);
            if (ch < 32 || ch > 126) {
                refuse(path, lineNo(i),
                       "row " + std::to_string(r) + ", column " + std::to_string(c) + ": character " +
                           std::to_string(ch) + " is not printable (32-126 only; no tabs)");
                text[c] = ' ';
            }
        }
        if (text.size() > 80)
            refuse(path, lineNo(i),
                   "row " + std::to_string(r) + " is " + std::to_string(text.size()) +
                       " columns wide; the text does not fit its row of 80");
        for (size_t c = 0; c < text.size() && c < 80; c++) {
            if (text[c] == ' ' || text[c] == MarkChar) continue;
            int col = static_cast<int>(c);
            if (r == 23) {
                refuse(path, lineNo(i), "row 23 is the key-hint line; it must stay blank");
                break;
            }
            if (r == 1 && col >= MarksColumn) {
                refuse(path, lineNo(i), "row 1, columns 68-79 hold the record marks and the version text");
                break;
            }
            if (r == 2 && col <= HeaderEndColumn) {
                refuse(path, lineNo(i), "row 2, columns 0-58 hold the return header");
                break;
            }
        }
        if (text.size() > 80) text.resize(80);
        src.picture[static_cast<size_t>(r)] = text;
    }

    // The field table.
    for (; i < lines.size(); i++) {
        if (skippable(lines[i])) continue;
        if (trim(lines[i]) == "fields:") {
            src.fieldsLine = lineNo(i);
            i++;
            break;
        }
        refuse(path, lineNo(i), "expected \"fields:\" after the 23 picture rows");
        return false;
    }
    if (src.fieldsLine == 0) {
        refuse(path, lineNo(lines.size() ? lines.size() - 1 : 0), "missing \"fields:\" (it may be followed by no fields)");
        return false;
    }
    for (; i < lines.size(); i++) {
        if (skippable(lines[i])) continue;
        Field f;
        if (!parseField(src, lineNo(i), lines[i], f)) continue;
        int expected = static_cast<int>(src.fields.size()) + 1;
        if (f.number != expected)
            refuse(path, f.line, "field " + std::to_string(f.number) + " is out of order; expected field " +
                                     std::to_string(expected));
        src.fields.push_back(f);
    }

    // Names through the record's schema; numbers only where it names nothing.
    const schema_text::Schema *schema = nullptr;
    auto found = Schemas.find(record);
    if (haveRecord && found != Schemas.end()) schema = &found->second;
    for (Field &f : src.fields) {
        std::string who = "field " + std::to_string(f.number) + ": ";
        std::string written = f.slot ? "[" + f.name + "]" : "@" + f.name;
        if (f.name.empty()) {
            if (!schema) continue;
            std::string named = schema_text::nameAt(*schema, !f.slot, f.offset, f.slot ? 1 : (f.width < 1 ? 1 : f.width));
            if (named.empty()) continue;
            if (f.slot)
                refuse(path, f.line, who + "slot " + std::to_string(f.offset) + " is " + named + " in " + record +
                                         ".sch; write [" + named + "]");
            else
                refuse(path, f.line, who + "position " + std::to_string(f.offset) + " is part of " + named + " in " +
                                         record + ".sch; write @" + named);
            continue;
        }
        if (!SchemasGiven) {
            refuse(path, f.line, who + written + " is a name: give the schemas with --schemas DIR");
            continue;
        }
        if (!schema) {
            refuse(path, f.line, who + written + ": record " + (haveRecord ? record : "?") + " has no schema " +
                                     (haveRecord ? record : "") + ".sch");
            continue;
        }
        schema_text::Place place;
        std::string why;
        if (!schema_text::resolve(*schema, f.name, place, why)) {
            refuse(path, f.line, who + why);
            continue;
        }
        if (f.slot && place.text) {
            refuse(path, f.line, who + f.name + " is text in " + record + ".sch; write @" + f.name);
            continue;
        }
        if (!f.slot && !place.text) {
            refuse(path, f.line, who + f.name + " is a slot in " + record + ".sch; write [" + f.name + "]");
            continue;
        }
        f.offset = place.first;
        if (!f.slot && f.width > place.width)
            refuse(path, f.line, who + "the field is " + std::to_string(f.width) + " wide, " + f.name + " only " +
                                     std::to_string(place.width));
    }

    // Each field on its own: screen, record and width limits.
    bool header = src.row >= 0 && strcmp(ScreenRowDefs[src.row].record, "0010 ") == 0;
    int slots = header ? HeaderSlots : RecordSlots;
    int textSize = header ? HeaderTextSize : RecordTextSize;
    std::vector<bool> placed(src.fields.size(), false);
    for (size_t k = 0; k < src.fields.size(); k++) {
        const Field &f = src.fields[k];
        std::string who = "field " + std::to_string(f.number) + ": ";
        bool numeric = numericType(f.type);
        if (numeric && !f.slot) refuse(path, f.line, who + "a number lives in a numeric slot [n], not at a text position");
        if (!numeric && f.slot) refuse(path, f.line, who + "this type lives at a text position @n, not in a slot");
        if (f.width < 1) refuse(path, f.line, who + "the width must be at least 1");
        if (f.type == 1 || f.type == 10) {
            if (f.width > 11) refuse(path, f.line, who + "a whole amount is at most 11 wide");
        } else if (f.type >= 11 && f.type <= 19) {
            int most = 12 + (f.type - 10);
            if (f.width > most)
                refuse(path, f.line, who + "an amount with " + std::to_string(f.type - 10) + " decimals is at most " +
                                         std::to_string(most) + " wide");
        }
        if (f.slot && f.offset >= slots)
            refuse(path, f.line, who + "slot " + std::to_string(f.offset) + " is past the record's " +
                                     std::to_string(slots) + " slots (0-" + std::to_string(slots - 1) + ")");
        if (!f.slot) {
            if (f.offset < 1)
                refuse(path, f.line, who + "text positions count from 1");
            else if (f.offset + f.width - 1 > textSize)
                refuse(path, f.line, who + "positions " + std::to_string(f.offset) + "-" +
                                         std::to_string(f.offset + f.width - 1) + " run past the record's text area of " +
                                         std::to_string(textSize) + " characters");
        }
        int span = fieldSpan(f);
        size_t placementErrors = Diags.size();
        if (f.row < FirstFieldRow || f.row > LastFieldRow || f.col > 79 || f.col + span - 1 > 79)
            refuse(path, f.line, who + "at " + at(f.row, f.col) + " with " + std::to_string(span) +
                                     " columns it leaves the screen (rows 1-22, columns 0-79)");
        else if (f.row == 1 && f.col + span - 1 >= MarksColumn)
            refuse(path, f.line, who + "row 1, columns 68-79 hold the record marks and the version text");
        else if (f.row == 2 && f.col <= HeaderEndColumn)
            refuse(path, f.line, who + "row 2, columns 0-58 hold the return header");
        placed[k] = f.width >= 1 && Diags.size() == placementErrors;
    }

    // Fields against each other and against the marks of the picture.
    std::vector<std::vector<int>> owner(24, std::vector<int>(80, 0));
    for (size_t k = 0; k < src.fields.size(); k++) {
        if (!placed[k]) continue;
        const Field &f = src.fields[k];
        int span = fieldSpan(f);
        bool overlapped = false, unmarked = false;
        for (int c = f.col; c < f.col + span; c++) {
            int &o = owner[static_cast<size_t>(f.row)][static_cast<size_t>(c)];
            if (o != 0 && !overlapped) {
                refuse(path, f.line, "fields " + std::to_string(o) + " and " + std::to_string(f.number) +
                                         " overlap at " + at(f.row, c));
                overlapped = true;
            }
            if (o == 0) o = f.number;
            const std::string &text = src.picture[static_cast<size_t>(f.row)];
            if (!unmarked && (static_cast<size_t>(c) >= text.size() || text[static_cast<size_t>(c)] != MarkChar)) {
                refuse(path, f.line, "field " + std::to_string(f.number) + " covers " + at(f.row, f.col) + " to " +
                                         at(f.row, f.col + span - 1) + " but column " + std::to_string(c) +
                                         " is not marked '_' in the picture");
                unmarked = true;
            }
        }
    }
    for (int r = 1; r <= PictureRows; r++) {
        const std::string &text = src.picture[static_cast<size_t>(r)];
        for (size_t c = 0; c < text.size(); c++) {
            if (text[c] != MarkChar || owner[static_cast<size_t>(r)][c] != 0) continue;
            size_t e = c;
            while (e < text.size() && text[e] == MarkChar && owner[static_cast<size_t>(r)][e] == 0) e++;
            refuse(path, src.pictureLine[static_cast<size_t>(r)],
                   "marks at " + at(r, static_cast<int>(c)) + " to " + at(r, static_cast<int>(e) - 1) +
                       " belong to no field");
            c = e;
        }
    }

    // The number of fields against the screen table.
    if (src.row >= 0) {
        int expected = ScreenRowDefs[src.row].fieldCount;
        int count = static_cast<int>(src.fields.size());
        if (src.placeholder) {
            if (count != 0)
                refuse(path, src.placeholderLine,
                       "a placeholder has no fields; remove \"placeholder: yes\" once the fields are written");
        } else if (count != expected) {
            refuse(path, src.fieldsLine, "screen " + rowName(src.row) + " has " + std::to_string(expected) +
                                             " fields in the screen table, the source " + std::to_string(count));
        }
    }
    return Diags.size() == before;
}

// The packed image of a checked source: header, stream, padding byte.
bool buildImage(const Source &src, std::vector<uint8_t> &image) {
    std::vector<std::string> rows(24);
    for (int r = 1; r <= PictureRows; r++) {
        std::string text = src.picture[static_cast<size_t>(r)];
        for (char &c : text)
            if (c == MarkChar) c = ' ';
        rows[static_cast<size_t>(r)] = text;
    }
    std::vector<uint8_t> stream;
    std::string error;
    int badRow = 0, badCol = 0;
    if (!encodeScreenImage(rows, stream, error, &badRow, &badCol)) {
        refuse(src.path, src.pictureLine[static_cast<size_t>(badRow)], error);
        return false;
    }
    const char *record = ScreenRowDefs[src.row].record;
    image.clear();
    image.push_back(static_cast<uint8_t>(src.fields.size()));
    for (int k = 0; k < 5; k++) image.push_back(static_cast<uint8_t>(record[k]));
    image.push_back(' ');
    image.push_back(0);
    image.insert(image.end(), stream.begin(), stream.end());
    image.push_back(0);  // padding byte
    return true;
}

FieldDesc descriptor(const Field &f) {
    return makeFieldDesc(f.col, f.row, f.special, f.offset, f.upper, f.type, f.width, f.input);
}

std::string hexBytes(const uint8_t *p, size_t n, const char *indent) {
    std::string s;
    char buf[8];
    for (size_t k = 0; k < n; k++) {
        if (k % 16 == 0) s += indent;
        snprintf(buf, sizeof buf, "0x%02X,", p[k]);
        s += buf;
        s += (k % 16 == 15 || k + 1 == n) ? "\n" : " ";
    }
    return s;
}

int compileAll(const std::string &outPath, const std::string &dir) {
    std::vector<Source> sources(ScreenCount);
    std::vector<std::vector<uint8_t>> images(ScreenCount);
    for (int r = 0; r < ScreenCount; r++) {
        std::string path = dir + "/" + rowName(r) + ".scr";
        Source &src = sources[static_cast<size_t>(r)];
        if (!loadSource(path, src)) continue;
        if (src.row != r) {
            refuse(path, 1, "this file must describe screen " + rowName(r));
            continue;
        }
        buildImage(src, images[static_cast<size_t>(r)]);
    }
    // A source that no row reads is a misnamed file or a screen left over.
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".scr") continue;
        std::string stem = entry.path().stem().string();
        if (stem.size() > 5 || findRow(padName(stem)) < 0 || rowName(findRow(padName(stem))) != stem)
            refuse(dir + "/" + file, 1, "no row of the screen table is named \"" + stem + "\"");
    }
    if (ec) refuse(dir, 0, "cannot list the directory");
    if (!Diags.empty()) {
        printDiags();
        return 1;
    }
    std::string out;
    out += "// Generated by tools/screenc from data/screens/*.scr: the packed screen\n";
    out += "// images and field descriptors of the 109 screens. Do not edit.\n";
    out += "#include \"screens/fields.h\"\n#include \"core/screentable.h\"\n\nnamespace {\n\n";
    for (int r = 0; r < ScreenCount; r++) {
        const Source &src = sources[static_cast<size_t>(r)];
        const std::vector<uint8_t> &img = images[static_cast<size_t>(r)];
        out += "// " + rowName(r) + ": " + std::to_string(src.fields.size()) + " fields" +
               (src.placeholder ? " (placeholder)" : "") + "\n";
        out += "const uint8_t Image" + std::to_string(r) + "[] = {\n" + hexBytes(img.data(), img.size(), "    ") + "};\n";
        if (!src.fields.empty()) {
            out += "const FieldDesc Fields" + std::to_string(r) + "[] = {\n";
            for (const Field &f : src.fields) {
                char buf[160];
                snprintf(buf, sizeof buf, "    makeFieldDesc(%d, %d, %d, %d, %s, %d, %d, %s),  // %d\n", f.col, f.row,
                         f.special, f.offset, f.upper ? "true" : "false", f.type, f.width, f.input ? "true" : "false",
                         f.number);
                out += buf;
            }
            out += "};\n";
        }
        out += "\n";
    }
    out += "}  // namespace\n\nconst ScreenImageData ScreenImages[ScreenCount] = {\n";
    for (int r = 0; r < ScreenCount; r++) {
        const Source &src = sources[static_cast<size_t>(r)];
        std::string n = std::to_string(r);
        out += "    {Image" + n + ", sizeof Image" + n + ", " + (src.fields.empty() ? "nullptr" : "Fields" + n) + ", " +
               (src.placeholder ? "true" : "false") + "},  // " + rowName(r) + "\n";
    }
    out += "};\n";
    if (int failed = writeGenerated(outPath, out)) return failed;

    // What the sources hold, for the compile-time checks of the screen table
    // against the registered forms (shell/registry.cpp).
    std::string counts;
    counts += "// Generated by tools/screenc from data/screens/*.scr: the number of fields\n";
    counts += "// each screen source holds and whether it is still a placeholder. Do not edit.\n";
    counts += "#pragma once\n#include <cstdint>\n\n";
    counts += "struct CompiledScreen {\n    uint8_t fields;\n    bool placeholder;\n};\n\n";
    counts += "inline constexpr CompiledScreen CompiledScreens[" + std::to_string(ScreenCount) + "] = {\n";
    for (int r = 0; r < ScreenCount; r++) {
        const Source &src = sources[static_cast<size_t>(r)];
        counts += "    {" + std::to_string(src.fields.size()) + ", " + (src.placeholder ? "true" : "false") + "},  // " +
                  rowName(r) + "\n";
    }
    counts += "};\n";
    return writeGeneratedHeader(siblingPath(outPath, "screen_counts.h"), counts);
}

int checkFiles(const std::vector<std::string> &files, bool dump) {
    for (const std::string &path : files) {
        Source src;
        if (!loadSource(path, src)) continue;
        std::vector<uint8_t> image;
        if (!buildImage(src, image) || !dump) continue;
        printf("screen %s\nimage %zu\n%s", rowName(src.row).c_str(), image.size(),
               hexBytes(image.data(), image.size(), "").c_str());
        for (const Field &f : src.fields) {
            FieldDesc d = descriptor(f);
            printf("field %d: %02X %02X %02X %02X %02X\n", f.number, d.bytes[0], d.bytes[1], d.bytes[2], d.bytes[3],
                   d.bytes[4]);
        }
    }
    printDiags();
    return Diags.empty() ? 0 : 1;
}

// Lists the runs of '_' in reading order, as the start of field lines.
int listMarks(const std::string &path) {
    Source src;
    loadSource(path, src);
    printDiags();
    if (src.picture.empty()) return 1;
    int n = 0;
    for (int r = 1; r <= PictureRows; r++) {
        const std::string &text = src.picture[static_cast<size_t>(r)];
        for (size_t c = 0; c < text.size(); c++) {
            if (text[c] != MarkChar) continue;
            size_t e = c;
            while (e < text.size() && text[e] == MarkChar) e++;
            printf("%3d  %5s  %-8s  %-6s  %3zu  input   # %zu columns\n", ++n, at(r, static_cast<int>(c)).c_str(), "?",
                   "?", e - c, e - c);
            c = e;
        }
    }
    return 0;
}

int usage() {
    fprintf(stderr,
            "usage: screenc [--schemas DIR] --out FILE.cpp DIR\n"
            "       screenc [--schemas DIR] --check [--dump] FILE.scr ...\n"
            "       screenc [--schemas DIR] --marks FILE.scr\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--schemas") {
        SchemasGiven = true;
        if (!schema_text::readDirectory(args[1], Schemas)) {
            printDiags();
            return 1;
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 3 && args[0] == "--out") return compileAll(args[1], args[2]);
    if (args.size() == 2 && args[0] == "--marks") return listMarks(args[1]);
    if (!args.empty() && args[0] == "--check") {
        bool dump = args.size() > 1 && args[1] == "--dump";
        std::vector<std::string> files(args.begin() + (dump ? 2 : 1), args.end());
        if (files.empty()) return usage();
        return checkFiles(files, dump);
    }
    return usage();
}
