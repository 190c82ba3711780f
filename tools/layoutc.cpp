// Layout compiler, run at build time: reads the print layout sources
// data/layouts/<NAME>.lay (format in data/layouts/README.md), checks each
// against its row of the layouts table (print/layout.h) and the sizes of the
// print variables, and writes one C++ file with the byte code of every layout
// and its section-offset table. Columns count from 0, as printed. A variable
// of a record area names its slot or text field through the schema the
// source binds to the area ("schema f W010", data/schemas/W010.sch), or gives
// its number where the schema names nothing there.
//
//   layoutc [--schemas DIR] --out FILE.cpp DIR
//                                     compile DIR/<NAME>.lay for every row
//   layoutc [--schemas DIR] --check [--dump] FILE.lay ...
//                                     check sources; --dump prints the byte
//                                     code, one layout line a line, and the
//                                     section offsets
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

#include "print/layout.h"

#include "tools/schema_text.h"
#include "tools/source_text.h"

namespace {

using namespace source_text;

// The schemas of --schemas DIR, by record name.
std::map<std::string, schema_text::Schema> Schemas;
bool SchemasGiven = false;

// The record schema bound to each area letter (lower case) by the source's
// "schema x RECORD" lines so far.
using Bindings = std::map<char, const schema_text::Schema *>;

constexpr char MarkChar = '~';   // one per printed column of a variable
constexpr char RefsChar = '`';   // the variables of the line follow it
constexpr int RunMin = 5;        // blank, '*' and '.' runs this long get a run code

int findRow(const std::string &name) {
    for (int i = 0; i < LayoutCount; i++)
        if (name == LayoutDefs[i].name) return i;
    return -1;
}

// One variable reference of a layout line's list.
struct Ref {
    char letter = 0;
    int offset = 0;
    int width = 0;          // text variables
    bool plain = false;     // '^': no emphasis and underline
    bool forceZero = false; // '@': printed when zero
    bool hasPicture = false;
    std::string picture;
    std::string name;       // the slot or text field by name ("" when written as a number)
    std::string token;      // as written, for messages
};

struct Layout {
    std::string path;
    int row = -1;
    std::string bytes;                // the byte code, end mark included
    std::vector<uint16_t> sections;   // starts of sections 1..n
    int lines = 0;
};

std::string letters(bool numbers) {
    std::string s;
    for (const VariableArea &v : VariableAreas) {
        if (numbers && v.numberCount == 0) continue;
        if (!s.empty()) s += ' ';
        s += numbers ? static_cast<char>(toupper(v.letter)) : v.letter;
    }
    return s;
}

// Parses the list after the backtick: tokens "[^]x<offset>:<width>",
// "[^]x:<name>[:<width>]", "[@]X<offset>[{picture}]" and
// "[@]X:<name>[{picture}]" separated by blanks (a picture may hold blanks).
// Names are found in the schema bound to the letter's area.
bool parseRefs(const std::string &path, int lineNo, const std::string &list, const Bindings &bound,
               std::vector<Ref> &refs) {
    size_t i = 0;
    bool ok = true;
    while (i < list.size()) {
        if (list[i] == ' ') {
            i++;
            continue;
        }
        size_t start = i;
        Ref r;
        if (list[i] == '^' || list[i] == '@') {
            (list[i] == '^' ? r.plain : r.forceZero) = true;
            i++;
        }
        if (i < list.size()) r.letter = list[i++];
        std::string digits;
        bool named = i < list.size() && list[i] == ':';
        if (named) {
            i++;
            while (i < list.size() && (islower(static_cast<unsigned char>(list[i])) ||
                                       isdigit(static_cast<unsigned char>(list[i])) || list[i] == '_' || list[i] == '.'))
                r.name += list[i++];
        }
        while (!named && i < list.size() && isdigit(static_cast<unsigned char>(list[i]))) digits += list[i++];
        std::string width;
        bool hasWidth = false;
        if (i < list.size() && list[i] == ':') {
            hasWidth = true;
            i++;
            while (i < list.size() && isdigit(static_cast<unsigned char>(list[i]))) width += list[i++];
        }
        if (i < list.size() && list[i] == '{') {
            size_t close = list.find('}', i);
            if (close == std::string::npos) {
                refuse(path, lineNo, "picture of \"" + list.substr(start) + "\" has no closing }");
                return false;
            }
            r.hasPicture = true;
            r.picture = list.substr(i + 1, close - i - 1);
            i = close + 1;
        }
        while (i < list.size() && list[i] != ' ') i++;
        r.token = list.substr(start, i - start);
        std::string why;
        bool lower = r.letter >= 'a' && r.letter <= 'z', upper = r.letter >= 'A' && r.letter <= 'Z';
        if (!lower && !upper)
            why = "is not a variable (text x<offset>:<width>, number X<offset>{picture})";
        else if (named && r.name.empty())
            why = "has no name after ':'";
        else if (!named && (digits.empty() || !parseInt(digits, r.offset, 5)))
            why = "has no offset";
        else if (r.token.size() != (r.plain || r.forceZero ? 1u : 0u) + 1 + (named ? 1 + r.name.size() : digits.size()) +
                                       (hasWidth ? 1 + width.size() : 0) + (r.hasPicture ? r.picture.size() + 2 : 0))
            why = "has characters after it that mean nothing";
        else if (lower && (!named || hasWidth) && (!hasWidth || !parseInt(width, r.width, 5) || r.width < 1))
            why = named ? "needs a width of at least 1 (x:<name>:<width>)" : "needs a width of at least 1 (x<offset>:<width>)";
        else if (lower && r.hasPicture)
            why = "is text; only numbers take a picture";
        else if (upper && hasWidth)
            why = "is a number; its width is its picture's";
        else if (lower && r.forceZero)
            why = "is text; '@' marks numbers only";
        else if (upper && r.plain)
            why = "is a number; '^' marks text variables only";
        if (!why.empty()) {
            refuse(path, lineNo, "\"" + r.token + "\" " + why);
            ok = false;
            continue;
        }
        const VariableArea *area = variableArea(r.letter);
        if (!area) {
            refuse(path, lineNo, std::string("unknown variable letter '") + r.letter + "' in \"" + r.token +
                                     "\" (text " + letters(false) + "; numbers " + letters(true) + ")");
            ok = false;
            continue;
        }
        char areaLetter = area->letter;
        auto binding = bound.find(areaLetter);
        const schema_text::Schema *schema = binding == bound.end() ? nullptr : binding->second;
        if (named) {
            if (!schema) {
                refuse(path, lineNo, "\"" + r.token + "\": no schema is bound to " + std::string(1, areaLetter) +
                                         " (a line \"schema " + std::string(1, areaLetter) + " RECORD\" before this one)");
                ok = false;
                continue;
            }
            schema_text::Place place;
            std::string reason;
            if (!schema_text::resolve(*schema, r.name, place, reason)) {
                refuse(path, lineNo, "\"" + r.token + "\": " + reason);
                ok = false;
                continue;
            }
            if (place.text != lower) {
                refuse(path, lineNo, "\"" + r.token + "\": " + r.name + " is " + (place.text ? "text" : "a slot") +
                                         " in " + schema->name + ".sch; write " +
                                         std::string(1, place.text ? areaLetter : static_cast<char>(toupper(areaLetter))) +
                                         ":" + r.name);
                ok = false;
                continue;
            }
            if (lower) {
                r.offset = place.first - 1;  // text positions count from 1, offsets from 0
                if (!hasWidth) r.width = place.width;
                if (r.width > place.width) {
                    refuse(path, lineNo, "\"" + r.token + "\" prints " + std::to_string(r.width) + " characters; " +
                                             r.name + " has " + std::to_string(place.width));
                    ok = false;
                    continue;
                }
            } else {
                r.offset = place.first;
            }
        } else if (schema) {
            std::string at = schema_text::nameAt(*schema, lower, lower ? r.offset + 1 : r.offset, lower ? r.width : 1);
            if (!at.empty()) {
                refuse(path, lineNo, "\"" + r.token + "\" is " + (lower ? "part of " : "") + at + " in " + schema->name +
                                         ".sch; write " + r.letter + ":" + at);
                ok = false;
                continue;
            }
        }
        if (lower && r.offset + r.width > area->textSize) {
            refuse(path, lineNo, "\"" + r.token + "\" runs past the " + std::to_string(area->textSize) +
                                     " characters of " + r.letter + " (0-" + std::to_string(area->textSize - 1) + ")");
            ok = false;
        } else if (upper && r.offset >= area->numberCount) {
            refuse(path, lineNo, "\"" + r.token + "\" is past the " + std::to_string(area->numberCount) +
                                     " numbers of " + r.letter + " (0-" + std::to_string(area->numberCount - 1) + ")");
            ok = false;
        }
        if (r.hasPicture) {
            if (r.picture.empty() || static_cast<int>(r.picture.size()) > LayoutPictureMax) {
                refuse(path, lineNo, "the picture of \"" + r.token + "\" must have 1 to " +
                                         std::to_string(LayoutPictureMax) + " characters");
                ok = false;
            }
            for (char c : r.picture)
                if (c < 32 || c > 126) {
                    refuse(path, lineNo, "the picture of \"" + r.token + "\" holds a character outside 32-126");
                    ok = false;
                    break;
                }
        }
        refs.push_back(r);
    }
    return ok;
}

void putOperand(std::string &out, int value) { out += static_cast<char>(value + OperandBias); }

// Literal text: runs of blanks, asterisks or dots of RunMin or more get their
// run code, everything else goes into '$' codes of at most 94 characters.
void emitLiteral(std::string &out, const std::string &text) {
    std::string pending;
    auto flush = [&] {
        for (size_t at = 0; at < pending.size(); at += OperandMax) {
            std::string piece = pending.substr(at, OperandMax);
            out += '$';
            putOperand(out, static_cast<int>(piece.size()));
            out += piece;
        }
        pending.clear();
    };
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        size_t e = i;
        while (e < text.size() && text[e] == c) e++;
        int run = static_cast<int>(e - i);
        if ((c == ' ' || c == '*' || c == '.') && run >= RunMin) {
            flush();
            for (int left = run; left > 0; left -= OperandMax) {
                out += c;
                putOperand(out, left > OperandMax ? OperandMax : left);
            }
        } else {
            pending.append(text, i, static_cast<size_t>(run));
        }
        i = e;
    }
    flush();
}

void emitRef(std::string &out, const Ref &r, std::string &picture) {
    bool upper = r.letter >= 'A' && r.letter <= 'Z';
    if (upper && r.hasPicture && r.picture != picture) {
        out += '#';
        putOperand(out, static_cast<int>(r.picture.size()));
        out += r.picture;
        picture = r.picture;
    }
    if (r.plain) out += '^';
    if (r.forceZero) out += '@';
    int offset = r.offset;
    if (offset > OperandMax) {
        int bank = offset / BankSize;
        out += '+';
        putOperand(out, bank);
        offset -= bank * BankSize;
    }
    out += r.letter;
    if (!upper) putOperand(out, r.width);
    putOperand(out, offset);
}

// Compiles one layout line: the text (trailing blanks removed) and its list.
void compileLine(const std::string &path, int lineNo, const std::string &text, const std::vector<Ref> &refs,
                 std::string &picture, bool lastOfSection, std::string &out) {
    size_t next = 0;
    std::string literal;
    for (size_t col = 0; col < text.size();) {
        if (text[col] != MarkChar) {
            literal += text[col++];
            continue;
        }
        emitLiteral(out, literal);
        literal.clear();
        if (next >= refs.size()) {
            size_t e = col;
            while (e < text.size() && text[e] == MarkChar) e++;
            refuse(path, lineNo, "the marks at columns " + std::to_string(col) + "-" + std::to_string(e - 1) +
                                     " have no variable in the list");
            return;
        }
        const Ref &r = refs[next++];
        bool upper = r.letter >= 'A' && r.letter <= 'Z';
        if (upper && !r.hasPicture && picture.empty()) {
            refuse(path, lineNo, "\"" + r.token + "\": no picture is set in this section yet; write it as " +
                                     r.token + "{#,###,##0-} (with the picture wanted)");
            return;
        }
        size_t width = upper ? (r.hasPicture ? r.picture.size() : picture.size()) : static_cast<size_t>(r.width);
        size_t marks = 0;
        while (col + marks < text.size() && text[col + marks] == MarkChar && marks < width) marks++;
        if (marks != width) {
            refuse(path, lineNo, "\"" + r.token + "\" prints " + std::to_string(width) + " columns but column " +
                                     std::to_string(col) + " starts only " + std::to_string(marks) + " marks");
            return;
        }
        emitRef(out, r, picture);
        col += width;
    }
    emitLiteral(out, literal);
    if (next < refs.size()) {
        refuse(path, lineNo, "\"" + refs[next].token + "\" has no marks in the line (one '~' per column it prints)");
        return;
    }
    if (lastOfSection) out += '|';
    out += '\0';
}

// "schema x RECORD": from here on the names of the variables of area x (and
// X) are those of the record's schema; its sizes must be the area's.
void bindSchema(const std::string &path, int lineNo, const std::string &t, Bindings &bound) {
    std::istringstream in(t.substr(0, t.find('#')));
    std::string word, letter, record, extra;
    in >> word >> letter >> record >> extra;
    const VariableArea *area = letter.size() == 1 ? variableArea(letter[0]) : nullptr;
    bool recordArea = letter == "a" || letter == "f" || letter == "g" || letter == "h";
    if (record.empty() || !extra.empty() || !area || !recordArea) {
        refuse(path, lineNo, "a schema line is: schema x RECORD, x one of the record areas a, f, g, h");
        return;
    }
    if (!SchemasGiven) {
        refuse(path, lineNo, "\"schema " + letter + " " + record + "\" needs the schemas: give them with --schemas DIR");
        return;
    }
    auto found = Schemas.find(record);
    if (found == Schemas.end() || found->second.kind != schema_text::Kind::Record) {
        refuse(path, lineNo, "\"" + record + "\" is not a record with a schema (" + record + ".sch)");
        return;
    }
    const schema_text::Schema &s = found->second;
    if (s.slotCount != area->numberCount || s.textLast != area->textSize) {
        refuse(path, lineNo, "area " + letter + " holds " + std::to_string(area->numberCount) + " slots and " +
                                 std::to_string(area->textSize) + " characters; record " + record + " has " +
                                 std::to_string(s.slotCount) + " and " + std::to_string(s.textLast));
        return;
    }
    bound[area->letter] = &s;
}

bool compileSource(const std::string &path, Layout &layout) {
    size_t before = Diags.size();
    layout.path = path;
    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        refuse(path, 0, "cannot read the file");
        return false;
    }
    size_t i = 0;
    auto lineNo = [](size_t index) { return static_cast<int>(index) + 1; };

    // Header: "layout: NAME" before the first section.
    int nameLine = 0;
    for (; i < lines.size(); i++) {
        std::string t = trim(lines[i]);
        if (t.empty() || t[0] == '#') continue;
        if (t.rfind("section", 0) == 0 || t.rfind("schema ", 0) == 0 || lines[i][0] == '|') break;
        size_t colon = t.find(':');
        std::string key = colon == std::string::npos ? t : trim(t.substr(0, colon));
        std::string value = colon == std::string::npos ? "" : trim(t.substr(colon + 1));
        if (key == "layout") {
            nameLine = lineNo(i);
            layout.row = findRow(value);
            if (layout.row < 0) {
                refuse(path, lineNo(i), "\"" + value + "\" is not a layout of the layouts table");
            } else if (baseName(path) != value + ".lay") {
                refuse(path, lineNo(i), "the source of layout " + value + " must be named " + value + ".lay");
            }
        } else {
            refuse(path, lineNo(i), "expected \"layout: NAME\" before the first section");
        }
    }
    if (nameLine == 0) {
        refuse(path, 1, "missing \"layout: NAME\"");
        return false;
    }

    // Gather the layout lines of each section first, so that the last line of
    // every section is known when it is compiled.
    struct Line {
        int lineNo;
        std::string text;
        std::vector<Ref> refs;
        int section;
    };
    std::vector<Line> body;
    std::vector<int> sectionLine;  // source line of each "section N"
    Bindings bound;
    for (; i < lines.size(); i++) {
        const std::string &raw = lines[i];
        std::string t = trim(raw);
        if (!raw.empty() && raw[0] == '|') {
            if (sectionLine.empty()) {
                refuse(path, lineNo(i), "a layout line before \"section 0\"");
                continue;
            }
            std::string text = raw.substr(1), list;
            size_t refsAt = text.find(RefsChar);
            if (refsAt != std::string::npos) {
                list = text.substr(refsAt + 1);
                text.resize(refsAt);
            }
            while (!text.empty() && text.back() == ' ') text.pop_back();
            bool bad = false;
            for (size_t c = 0; c < text.size(); c++) {
                unsigned char ch = static_cast<unsigned char>(text[c]);
                if (ch < 32 || ch > 126) {
                    refuse(path, lineNo(i), "column " + std::to_string(c) + ": character " + std::to_string(ch) +
                                                " is not printable (32-126 only; no tabs)");
                    bad = true;
                    break;
                }
            }
            if (static_cast<int>(text.size()) > FormColumns) {
                refuse(path, lineNo(i), "the line is " + std::to_string(text.size()) + " columns wide; at most " +
                                            std::to_string(FormColumns) + " print");
                bad = true;
            }
            Line l{lineNo(i), text, {}, static_cast<int>(sectionLine.size()) - 1};
            if (!parseRefs(path, lineNo(i), list, bound, l.refs)) bad = true;
            if (!bad) body.push_back(l);
            else body.push_back(Line{lineNo(i), "", {}, l.section});  // keeps counts right
            continue;
        }
        if (t.empty() || t[0] == '#') continue;
        if (t.rfind("schema ", 0) == 0) {
            bindSchema(path, lineNo(i), t, bound);
            continue;
        }
        int n = -1;
        if (t.rfind("section", 0) == 0 && parseInt(trim(t.substr(7)), n, 5)) {
            int expected = static_cast<int>(sectionLine.size());
            if (n != expected)
                refuse(path, lineNo(i), "section " + std::to_string(n) + " is out of order; expected section " +
                                            std::to_string(expected));
            if (!sectionLine.empty() && (body.empty() || body.back().section != expected - 1))
                refuse(path, sectionLine.back(), "section " + std::to_string(expected - 1) + " has no lines");
            sectionLine.push_back(lineNo(i));
            continue;
        }
        refuse(path, lineNo(i),
               "expected a layout line \"|...\", \"section N\", \"schema x RECORD\", a note \"# ...\" or a blank line");
    }
    if (sectionLine.empty()) {
        refuse(path, nameLine, "the layout has no \"section 0\"");
        return false;
    }
    if (body.empty() || body.back().section != static_cast<int>(sectionLine.size()) - 1)
        refuse(path, sectionLine.back(), "section " + std::to_string(sectionLine.size() - 1) + " has no lines");

    if (layout.row >= 0) {
        const LayoutDef &def = LayoutDefs[layout.row];
        int last = static_cast<int>(sectionLine.size()) - 1;
        if (last != def.lastSection)
            refuse(path, sectionLine.back(), "layout " + std::string(def.name) + " has sections 0-" +
                                                 std::to_string(def.lastSection) + " in the layouts table, the source 0-" +
                                                 std::to_string(last));
        if (static_cast<int>(body.size()) != def.lines)
            refuse(path, nameLine, "layout " + std::string(def.name) + " has " + std::to_string(def.lines) +
                                       " lines in the layouts table, the source " + std::to_string(body.size()));
    }
    if (Diags.size() != before) return false;

    // The byte code.
    std::string picture;
    for (size_t k = 0; k < body.size(); k++) {
        const Line &l = body[k];
        if (k == 0 || body[k - 1].section != l.section) {
            picture.clear();  // a section may print after any other: it sets its own pictures
            if (l.section > 0) layout.sections.push_back(static_cast<uint16_t>(layout.bytes.size()));
        }
        bool lastOfSection = k + 1 == body.size() || body[k + 1].section != l.section;
        compileLine(path, l.lineNo, l.text, l.refs, picture, lastOfSection, layout.bytes);
    }
    layout.bytes += static_cast<char>(LayoutEndMark);
    layout.lines = static_cast<int>(body.size());
    if (layout.bytes.size() > 0xFFFF) refuse(path, nameLine, "the layout is over 65535 bytes");
    return Diags.size() == before;
}

// A layout line as a C string literal; '"' and '\' escaped, the line's NUL
// written as "\0" at the end of its own literal so that it cannot run on.
std::string cLiteral(const std::string &bytes, size_t from, size_t to) {
    std::string s = "    \"";
    for (size_t k = from; k < to; k++) {
        char c = bytes[k];
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\\0\"\n";
}

int compileAll(const std::string &outPath, const std::string &dir) {
    std::vector<Layout> layouts(LayoutCount);
    std::vector<bool> have(LayoutCount, false);
    for (int r = 0; r < LayoutCount; r++) {
        std::string path = dir + "/" + LayoutDefs[r].name + ".lay";
        if (!std::filesystem::exists(path)) continue;
        have[static_cast<size_t>(r)] = true;
        compileSource(path, layouts[static_cast<size_t>(r)]);
    }
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".lay") continue;
        std::string stem = entry.path().stem().string();
        if (findRow(stem) < 0)
            refuse(dir + "/" + entry.path().filename().string(), 1,
                   "no row of the layouts table is named \"" + stem + "\"");
    }
    if (ec) refuse(dir, 0, "cannot list the directory");
    if (!Diags.empty()) {
        printDiags();
        return 1;
    }
    std::string out;
    out += "// Generated by tools/layoutc from data/layouts/*.lay: the byte code of\n";
    out += "// every print layout and its section-offset table. Do not edit.\n";
    out += "#include \"print/layout.h\"\n\nnamespace {\n\n";
    out += "const char NotWritten[] = \"\\x7F\";\n";
    out += "const uint16_t NoSections[8] = {};\n\n";
    for (int r = 0; r < LayoutCount; r++) {
        if (!have[static_cast<size_t>(r)]) continue;
        const Layout &l = layouts[static_cast<size_t>(r)];
        std::string n = std::to_string(r);
        out += "// " + std::string(LayoutDefs[r].name) + ": " + std::to_string(l.lines) + " lines, sections 0-" +
               std::to_string(l.sections.size()) + "\n";
        out += "const char Text" + n + "[] =\n";
        size_t start = 0;
        for (size_t k = 0; k < l.bytes.size(); k++) {
            if (l.bytes[k] != '\0') continue;
            out += cLiteral(l.bytes, start, k);
            start = k + 1;
        }
        out += "    \"\\x7F\";\n";
        if (!l.sections.empty()) {
            out += "const uint16_t Sections" + n + "[] = {";
            for (size_t k = 0; k < l.sections.size(); k++) out += (k ? ", " : "") + std::to_string(l.sections[k]);
            out += "};\n";
        }
        out += "static_assert(sizeof Text" + n + " - 1 == " + std::to_string(l.bytes.size()) + ");\n\n";
    }
    out += "}  // namespace\n\nconst LayoutData Layouts[LayoutCount] = {\n";
    for (int r = 0; r < LayoutCount; r++) {
        const LayoutDef &def = LayoutDefs[r];
        std::string n = std::to_string(r);
        std::string sections = def.lastSection ? "NoSections" : "nullptr";
        if (have[static_cast<size_t>(r)]) {
            const Layout &l = layouts[static_cast<size_t>(r)];
            if (!l.sections.empty()) sections = "Sections" + n;
            out += "    {Text" + n + ", " + std::to_string(l.bytes.size()) + ", " + sections + ", " +
                   std::to_string(def.lastSection) + ", " + std::to_string(l.lines) + ", true},  // " + def.name +
                   "\n";
        } else {
            out += "    {NotWritten, 1, " + sections + ", " + std::to_string(def.lastSection) + ", 0, false},  // " +
                   def.name + " (not written yet)\n";
        }
    }
    out += "};\n";
    if (int failed = writeGenerated(outPath, out)) return failed;

    // Which layouts are written, with their line and section counts, for the
    // compile-time checks of the print pages the forms register.
    std::string counts;
    counts += "// Generated by tools/layoutc from data/layouts/*.lay: the lines and sections\n";
    counts += "// of every layout written so far. Do not edit.\n";
    counts += "#pragma once\n#include <cstdint>\n\n";
    counts += "struct CompiledLayout {\n    bool written;\n    uint8_t lines;\n    uint8_t lastSection;\n};\n\n";
    counts += "inline constexpr CompiledLayout CompiledLayouts[" + std::to_string(LayoutCount) + "] = {\n";
    for (int r = 0; r < LayoutCount; r++) {
        bool written = have[static_cast<size_t>(r)];
        const Layout *l = written ? &layouts[static_cast<size_t>(r)] : nullptr;
        counts += "    {" + std::string(written ? "true" : "false") + ", " + std::to_string(l ? l->lines : 0) + ", " +
                  std::to_string(l ? l->sections.size() : 0) + "},  // " + LayoutDefs[r].name + "\n";
    }
    counts += "};\n";
    return writeGeneratedHeader(siblingPath(outPath, "layout_counts.h"), counts);
}

int checkFiles(const std::vector<std::string> &files, bool dump) {
    for (const std::string &path : files) {
        Layout l;
        if (!compileSource(path, l) || !dump) continue;
        printf("layout %s\nlines %d\nbytes %zu\nsections", LayoutDefs[l.row].name, l.lines, l.bytes.size());
        for (uint16_t s : l.sections) printf(" %u", s);
        printf("\n");
        size_t start = 0;
        for (size_t k = 0; k < l.bytes.size(); k++) {
            if (l.bytes[k] != '\0') continue;
            printf("%s\n", l.bytes.substr(start, k - start).c_str());
            start = k + 1;
        }
    }
    printDiags();
    return Diags.empty() ? 0 : 1;
}

int usage() {
    fprintf(stderr,
            "usage: layoutc [--schemas DIR] --out FILE.cpp DIR\n"
            "       layoutc [--schemas DIR] --check [--dump] FILE.lay ...\n");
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
    if (!args.empty() && args[0] == "--check") {
        bool dump = args.size() > 1 && args[1] == "--dump";
        std::vector<std::string> files(args.begin() + (dump ? 2 : 1), args.end());
        if (files.empty()) return usage();
        return checkFiles(files, dump);
    }
    return usage();
}
