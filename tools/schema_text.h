// Shared by the build-time compilers: reading the schemas of
// data/schemas/*.sch (format in data/schemas/README.md), which name every
// slot and text position of a record, the return totals, the return status
// characters and the diagnostic codes, and finding a place by its name.
// Text positions of records count from 1, slots and status characters from 0.
#pragma once
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/source_text.h"

namespace schema_text {

enum class Kind { Record, Totals, Status, Codes };

// One named entry: a slot, a text field, a status character or a code, or a
// run of them (count > 1) whose element k is first + step * k.
struct Entry {
    int line = 0;
    std::string name;
    bool text = false;      // a text field or status characters; else a slot or a code
    int first = 0;          // slot, text position (from 1), status index, code
    int width = 1;          // characters of a text field or status entry
    int count = 1;          // elements of a run; 1 for a single entry
    int step = 0;           // distance between the elements of a run
    std::string list;       // element list of a run: "pair", a declared list, "" numbered
    bool overlay = false;   // names places that other entries name too
    std::string note;       // the note after '#'
    std::string message;    // a code's message
    int at(int k) const { return first + step * k; }
    bool run() const { return count > 1; }
};

struct ElementList {
    int line = 0;
    std::string name;
    std::vector<std::string> elements;
};

// A range of slots that code sums or clears as one (range NAME = FIRST ..
// LAST): the slots from the one its first end names to the one its last end
// names, every slot between named by an entry wholly inside it.
struct Range {
    int line = 0;
    std::string name;
    std::string firstRef, lastRef;  // names, or name.element
    int first = 0, last = 0;        // slots, once checked
    std::vector<int> unnamed;       // slots between that no entry names, listed after "unnamed"
    std::string unnamedText;        // that list as written
    std::string note;
};

struct Schema {
    std::string path;
    std::string name;         // record name, or TOTALS, STATUS, DIAG
    Kind kind = Kind::Record;
    int slotCount = 0;        // slots 0 .. slotCount - 1 (return totals 0-299)
    int textFirst = 1;        // first text position (status characters: 0)
    int textLast = 0;         // last text position
    int codeLast = 0;         // highest code
    std::vector<std::string> headNotes;  // the notes before the first line
    std::vector<ElementList> lists;
    std::vector<Entry> entries;
    std::vector<Range> ranges;

    const Entry *find(const std::string &n) const {
        for (const Entry &e : entries)
            if (e.name == n) return &e;
        return nullptr;
    }
    const ElementList *findList(const std::string &n) const {
        for (const ElementList &l : lists)
            if (l.name == n) return &l;
        return nullptr;
    }
};

// The element names of a run: those of its list, or the numbers 0, 1, ...
inline std::vector<std::string> elementNames(const Schema &s, const Entry &e) {
    std::vector<std::string> names;
    if (e.list == "pair") return {"taxpayer", "spouse"};
    if (const ElementList *l = s.findList(e.list)) return l->elements;
    for (int k = 0; k < e.count; k++) names.push_back(std::to_string(k));
    return names;
}

inline const std::set<std::string> &cppKeywords() {
    static const std::set<std::string> words = {
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
        "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
        "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
        "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
        "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
        "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
        "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
        "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
        "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
        // the element list of every pair, and the namespaces of the generated
        // header that a record's names would hide
        "pair", "person", "totals", "status", "diag",
    };
    return words;
}

// lower_snake_case: a letter, then letters, digits and single '_'.
inline bool goodName(const std::string &n) {
    if (n.empty() || !islower(static_cast<unsigned char>(n[0]))) return false;
    for (size_t i = 0; i < n.size(); i++) {
        unsigned char c = static_cast<unsigned char>(n[i]);
        if (!(islower(c) || isdigit(c) || c == '_')) return false;
        if (c == '_' && (i + 1 == n.size() || n[i + 1] == '_')) return false;
    }
    return true;
}

// The ranges of a schema whose places are checked: refusals with file:line.
inline void checkRanges(Schema &s);

class Reader {
  public:
    explicit Reader(Schema &s) : s_(s) {}

    bool read(const std::string &path) {
        using source_text::refuse;
        size_t before = source_text::Diags.size();
        s_.path = path;
        std::vector<std::string> lines;
        if (!source_text::readLines(path, lines)) {
            refuse(path, 0, "cannot read the file");
            return false;
        }
        bool header = false;
        for (size_t i = 0; i < lines.size(); i++) {
            line_ = static_cast<int>(i) + 1;
            std::string raw = lines[i];
            std::string t = source_text::trim(raw);
            if (!header) {
                if (t.empty()) continue;
                if (t[0] == '#') {
                    s_.headNotes.push_back(source_text::trim(t.substr(1)));
                    continue;
                }
                header = true;
                readHeader(t);
                continue;
            }
            if (t.empty() || t[0] == '#') continue;
            readEntry(t);
        }
        if (!header) refuse(path, 1, "missing \"record: NAME\" or \"area: ReturnTotals|ReturnStatus|CalcDiagnostics\"");
        if (source_text::Diags.size() == before) checkPlaces();
        if (source_text::Diags.size() == before) checkRanges(s_);
        return source_text::Diags.size() == before;
    }

  private:
    Schema &s_;
    int line_ = 0;
    bool known_ = false;

    void bad(const std::string &why) { source_text::refuse(s_.path, line_, why); }

    void readHeader(const std::string &t) {
        size_t colon = t.find(':');
        std::string key = source_text::trim(t.substr(0, colon));
        std::string value = colon == std::string::npos ? "" : source_text::trim(stripNote(t.substr(colon + 1)));
        std::string file = source_text::baseName(s_.path);
        std::string expect;
        if (colon != std::string::npos && key == "record") {
            bool ok = !value.empty() && value.size() <= 5;
            for (char c : value) ok = ok && (isupper(static_cast<unsigned char>(c)) || isdigit(static_cast<unsigned char>(c)));
            if (!ok || value == "TOTALS" || value == "STATUS" || value == "DIAG") {
                bad("\"" + value + "\" is not a record name (1 to 5 capital letters and digits)");
                return;
            }
            s_.kind = Kind::Record;
            s_.name = value;
            bool returnHeader = value == "0010";
            s_.slotCount = returnHeader ? 310 : 200;
            s_.textFirst = 1;
            s_.textLast = returnHeader ? 512 : 1000;
            expect = value + ".sch";
        } else if (colon != std::string::npos && key == "area" && value == "ReturnTotals") {
            s_.kind = Kind::Totals;
            s_.name = "TOTALS";
            s_.slotCount = 300;
            expect = "TOTALS.sch";
        } else if (colon != std::string::npos && key == "area" && value == "ReturnStatus") {
            s_.kind = Kind::Status;
            s_.name = "STATUS";
            s_.textFirst = 0;
            s_.textLast = 100;
            expect = "STATUS.sch";
        } else if (colon != std::string::npos && key == "area" && value == "CalcDiagnostics") {
            s_.kind = Kind::Codes;
            s_.name = "DIAG";
            s_.codeLast = 99;
            expect = "DIAG.sch";
        } else {
            bad("expected \"record: NAME\" or \"area: ReturnTotals|ReturnStatus|CalcDiagnostics\" first");
            return;
        }
        known_ = true;
        if (file != expect) bad("this schema must be named " + expect);
    }

    // The text before a note; a code line's message may hold '#'.
    static std::string stripNote(const std::string &t, std::string *note = nullptr) {
        bool quoted = false;
        for (size_t i = 0; i < t.size(); i++) {
            if (t[i] == '"' && (i == 0 || t[i - 1] != '\\')) quoted = !quoted;
            if (t[i] == '#' && !quoted) {
                if (note) *note = source_text::trim(t.substr(i + 1));
                return t.substr(0, i);
            }
        }
        return t;
    }

    static std::vector<std::string> tokens(const std::string &t) {
        std::istringstream in(t);
        std::vector<std::string> tok;
        for (std::string w; in >> w;) tok.push_back(w);
        return tok;
    }

    bool number(const std::string &t, int &v, const char *what) {
        if (source_text::parseInt(t, v, 6)) return true;
        bad("\"" + t + "\" is not " + what);
        return false;
    }

    bool checkName(const std::string &n) {
        if (!goodName(n)) {
            bad("\"" + n + "\" is not a name: lower_snake_case, a letter first (wages, line7, box_6a)");
            return false;
        }
        if (cppKeywords().count(n)) {
            bad("\"" + n + "\" is a word of C++ or of the generated header; choose another name");
            return false;
        }
        for (const Entry &e : s_.entries)
            if (e.name == n) {
                bad("the name " + n + " is already used on line " + std::to_string(e.line));
                return false;
            }
        for (const ElementList &l : s_.lists)
            if (l.name == n) {
                bad("the name " + n + " is already an element list (line " + std::to_string(l.line) + ")");
                return false;
            }
        for (const Range &r : s_.ranges)
            if (r.name == n) {
                bad("the name " + n + " is already a range (line " + std::to_string(r.line) + ")");
                return false;
            }
        return true;
    }

    void readEntry(const std::string &t) {
        if (!known_) return;
        std::string note;
        std::string body = stripNote(t, &note);
        std::vector<std::string> tok = tokens(body);
        const std::string &kw = tok[0];
        bool record = s_.kind == Kind::Record, totals = s_.kind == Kind::Totals;
        if (kw == "elements" && (record || totals)) return readList(tok);
        if (kw == "range" && (record || totals)) return readRange(tok, note);
        if (kw == "slot" && (record || totals)) return readPlace(tok, note, false);
        if (kw == "text" && record) return readPlace(tok, note, true);
        if (kw == "char" && s_.kind == Kind::Status) return readChar(tok, note);
        if (kw == "code" && s_.kind == Kind::Codes) return readCode(body, note);
        std::string allowed = record ? "slot, text, elements" : totals ? "slot, elements"
                              : s_.kind == Kind::Status ? "char" : "code";
        bad("unknown entry \"" + kw + "\" (here: " + allowed + ")" +
            (record || totals ? ", or range NAME = FIRST .. LAST" : ""));
    }

    // range NAME = FIRST .. LAST [unnamed N N-M ...]; the ends are checked
    // once every entry is read.
    void readRange(const std::vector<std::string> &tok, const std::string &note) {
        bool listed = tok.size() >= 8 && tok[6] == "unnamed";
        if ((tok.size() != 6 && !listed) || tok[2] != "=" || tok[4] != "..") {
            bad("a range line is: range NAME = FIRST .. LAST [unnamed N N-M ...] (slot names, or name.element)");
            return;
        }
        if (!checkName(tok[1])) return;
        Range r;
        r.line = line_;
        r.name = tok[1];
        r.firstRef = tok[3];
        r.lastRef = tok[5];
        r.note = note;
        for (size_t i = 7; i < tok.size(); i++) {
            size_t dash = tok[i].find('-');
            int a = 0, b = 0;
            if (!number(tok[i].substr(0, dash), a, "a slot number")) return;
            b = a;
            if (dash != std::string::npos && !number(tok[i].substr(dash + 1), b, "a slot number")) return;
            if (b < a) {
                bad("the unnamed slots " + tok[i] + " run backwards");
                return;
            }
            for (int k = a; k <= b; k++) r.unnamed.push_back(k);
            r.unnamedText += (r.unnamedText.empty() ? "" : " ") + tok[i];
        }
        s_.ranges.push_back(r);
    }

    void readList(const std::vector<std::string> &tok) {
        if (tok.size() < 4) {
            bad("an element list is: elements NAME FIRST SECOND ... (at least two elements)");
            return;
        }
        if (!checkName(tok[1])) return;
        ElementList l{line_, tok[1], {}};
        for (size_t i = 2; i < tok.size(); i++) {
            if (!goodName(tok[i]) || cppKeywords().count(tok[i])) {
                bad("\"" + tok[i] + "\" is not an element name (lower_snake_case)");
                return;
            }
            if (std::find(l.elements.begin(), l.elements.end(), tok[i]) != l.elements.end()) {
                bad("the element " + tok[i] + " is listed twice");
                return;
            }
            l.elements.push_back(tok[i]);
        }
        s_.lists.push_back(l);
    }

    // slot N NAME [RUN] [step S] [overlay]; text P W NAME [RUN] [step S] [overlay]
    // RUN: pair | xC | LIST
    void readPlace(const std::vector<std::string> &tok, const std::string &note, bool text) {
        const char *form = text ? "a text line is: text POSITION WIDTH NAME [pair | xCOUNT | LIST] [step S] [overlay]"
                                : "a slot line is: slot N NAME [pair | xCOUNT | LIST] [step S] [overlay]";
        size_t need = text ? 4 : 3;
        if (tok.size() < need) {
            bad(form);
            return;
        }
        Entry e;
        e.line = line_;
        e.text = text;
        e.note = note;
        if (!number(tok[1], e.first, text ? "a text position" : "a slot number")) return;
        if (text && !number(tok[2], e.width, "a width")) return;
        e.name = tok[need - 1];
        if (!checkName(e.name)) return;
        if (!readRun(tok, need, e, form)) return;
        s_.entries.push_back(e);
    }

    bool readRun(const std::vector<std::string> &tok, size_t i, Entry &e, const char *form) {
        bool stepGiven = false;
        for (; i < tok.size(); i++) {
            const std::string &w = tok[i];
            if (w == "overlay") {
                e.overlay = true;
            } else if (w == "step") {
                if (i + 1 >= tok.size() || !number(tok[i + 1], e.step, "a step")) return false;
                if (e.step < 1) {
                    bad("a step is at least 1");
                    return false;
                }
                stepGiven = true;
                i++;
            } else if (e.count == 1 && w == "pair") {
                e.count = 2;
                e.list = "pair";
            } else if (e.count == 1 && w.size() >= 2 && w[0] == 'x' && isdigit(static_cast<unsigned char>(w[1]))) {
                if (!number(w.substr(1), e.count, "a count after x")) return false;
                if (e.count < 2) {
                    bad("a run has at least 2 elements");
                    return false;
                }
            } else if (e.count == 1 && s_.findList(w)) {
                e.list = w;
                e.count = static_cast<int>(s_.findList(w)->elements.size());
            } else if (e.count == 1 && goodName(w)) {
                bad("\"" + w + "\" is no element list of this schema (declare it first: elements " + w + " ...)");
                return false;
            } else {
                bad(std::string("\"") + w + "\" means nothing here; " + form);
                return false;
            }
        }
        if (stepGiven && e.count == 1) {
            bad("step belongs to a run (pair, xCOUNT or an element list)");
            return false;
        }
        if (!stepGiven) e.step = e.count == 1 ? 0 : e.width;
        if (e.run() && e.text && e.step < e.width) {
            bad("the elements of " + e.name + " overlap: the step " + std::to_string(e.step) + " is below the width " +
                std::to_string(e.width));
            return false;
        }
        return true;
    }

    // char K NAME, char K W NAME
    void readChar(const std::vector<std::string> &tok, const std::string &note) {
        Entry e;
        e.line = line_;
        e.text = true;
        e.note = note;
        if (tok.size() != 3 && tok.size() != 4) {
            bad("a status line is: char K NAME, or char K WIDTH NAME for a run of characters");
            return;
        }
        if (!number(tok[1], e.first, "a status index")) return;
        if (tok.size() == 4 && !number(tok[2], e.width, "a width")) return;
        e.name = tok.back();
        if (!checkName(e.name)) return;
        s_.entries.push_back(e);
    }

    // code N NAME "message"
    void readCode(const std::string &body, const std::string &note) {
        Entry e;
        e.line = line_;
        e.note = note;
        size_t quote = body.find('"');
        std::vector<std::string> tok = tokens(body.substr(0, quote));
        if (tok.size() != 3 || quote == std::string::npos) {
            bad("a code line is: code N NAME \"message\"");
            return;
        }
        if (!number(tok[1], e.first, "a code")) return;
        e.name = tok[2];
        if (!checkName(e.name)) return;
        std::string m;
        size_t i = quote + 1;
        bool closed = false;
        for (; i < body.size(); i++) {
            char c = body[i];
            if (c == '\\' && i + 1 < body.size() && (body[i + 1] == '"' || body[i + 1] == '\\')) {
                m += body[++i];
            } else if (c == '"') {
                closed = true;
                i++;
                break;
            } else {
                m += c;
            }
        }
        if (!closed) {
            bad("the message of code " + tok[1] + " has no closing quote");
            return;
        }
        if (!source_text::trim(body.substr(i)).empty()) {
            bad("nothing but a note may follow the message");
            return;
        }
        for (char c : m)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
                bad("the message holds a character outside 32-126");
                return;
            }
        if (m.empty() || m.size() > 80) {
            bad("a message is 1 to 80 characters (it is one screen row); this one is " + std::to_string(m.size()));
            return;
        }
        e.message = m;
        s_.entries.push_back(e);
    }

    std::string where(const Entry &e, int k) const {
        return e.run() ? e.name + "." + elementNames(s_, e)[static_cast<size_t>(k)] : e.name;
    }

    // Ranges, and no place named twice (overlays aside).
    void checkPlaces() {
        std::map<int, std::pair<const Entry *, int>> slots, codes;
        std::map<int, std::pair<const Entry *, int>> chars;
        for (const Entry &e : s_.entries) {
            line_ = e.line;
            if (s_.kind == Kind::Codes) {
                if (e.first < 1 || e.first > s_.codeLast) {
                    bad("code " + std::to_string(e.first) + " is outside 1-" + std::to_string(s_.codeLast));
                    continue;
                }
                auto [it, fresh] = codes.insert({e.first, {&e, 0}});
                if (!fresh)
                    bad("code " + std::to_string(e.first) + " is already " + it->second.first->name + " (line " +
                        std::to_string(it->second.first->line) + ")");
                continue;
            }
            if (!e.text) {
                int last = e.at(e.count - 1);
                const char *what = s_.kind == Kind::Totals ? "the 300 return totals (0-299)" : nullptr;
                if (last >= s_.slotCount) {
                    std::string limit = what ? what
                                             : "the record's " + std::to_string(s_.slotCount) + " slots (0-" +
                                                   std::to_string(s_.slotCount - 1) + ")";
                    bad((e.run() ? "the run " + e.name + " ends at slot " : "slot ") + std::to_string(last) +
                        " past " + limit);
                    continue;
                }
                if (e.overlay) continue;
                for (int k = 0; k < e.count; k++) {
                    auto [it, fresh] = slots.insert({e.at(k), {&e, k}});
                    if (!fresh) {
                        bad("slot " + std::to_string(e.at(k)) + " is already " + where(*it->second.first, it->second.second) +
                            " (line " + std::to_string(it->second.first->line) + ")");
                        break;
                    }
                }
                continue;
            }
            int lastEnd = e.at(e.count - 1) + e.width - 1;
            if (e.first < s_.textFirst || lastEnd > s_.textLast) {
                std::string area = s_.kind == Kind::Status
                                       ? "the status characters 0-100"
                                       : "the record's text positions 1-" + std::to_string(s_.textLast);
                bad((s_.kind == Kind::Status ? "characters " : "positions ") + std::to_string(e.first) + "-" +
                    std::to_string(lastEnd) + " of " + e.name + " run outside " + area);
                continue;
            }
            if (e.overlay) continue;
            bool clash = false;
            for (int k = 0; k < e.count && !clash; k++)
                for (int p = e.at(k); p < e.at(k) + e.width && !clash; p++) {
                    auto [it, fresh] = chars.insert({p, {&e, k}});
                    if (!fresh) {
                        bad(std::string(s_.kind == Kind::Status ? "character " : "position ") + std::to_string(p) +
                            " is already " + where(*it->second.first, it->second.second) + " (line " +
                            std::to_string(it->second.first->line) + ")");
                        clash = true;
                    }
                }
        }
    }
};

// Every *.sch of a directory, keyed by schema name (a record name, or TOTALS,
// STATUS, DIAG). False when a schema is refused; the diagnostics are in Diags.
inline bool readDirectory(const std::string &dir, std::map<std::string, Schema> &out) {
    size_t before = source_text::Diags.size();
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".sch") files.push_back(entry.path().string());
    if (ec) source_text::refuse(dir, 0, "cannot list the schema directory");
    std::sort(files.begin(), files.end());
    for (const std::string &f : files) {
        Schema s;
        if (Reader(s).read(f)) out[s.name] = s;
    }
    return source_text::Diags.size() == before;
}

// Where a name leads: a slot (or code) or text (position and width).
struct Place {
    bool text = false;
    int first = 0;
    int width = 1;
};

// "name" or "name.element" (an element by its name or number). False with
// the reason in why.
inline bool resolve(const Schema &s, const std::string &ref, Place &out, std::string &why) {
    size_t dot = ref.find('.');
    std::string name = ref.substr(0, dot);
    const Entry *e = s.find(name);
    if (!e) {
        why = "\"" + name + "\" is not a name of " + s.name + ".sch";
        return false;
    }
    std::vector<std::string> elements = elementNames(s, *e);
    int k = 0;
    if (dot == std::string::npos) {
        if (e->run()) {
            why = name + " is a run of " + std::to_string(e->count) + "; name one of them: " + name + "." +
                  elements.front() + " ... " + name + "." + elements.back();
            return false;
        }
    } else {
        std::string el = ref.substr(dot + 1);
        if (!e->run()) {
            why = name + " is a single " + (e->text ? "text field" : "slot") + "; it has no element ." + el;
            return false;
        }
        auto it = std::find(elements.begin(), elements.end(), el);
        if (it != elements.end()) {
            k = static_cast<int>(it - elements.begin());
        } else if (!source_text::parseInt(el, k, 4) || k >= e->count) {
            why = name + " has no element ." + el + " (" + elements.front() + " ... " + elements.back() + ")";
            return false;
        }
    }
    out.text = e->text;
    out.first = e->at(k);
    out.width = e->width;
    return true;
}

// The name of an entry (overlays too) at a slot; empty when none names it.
inline std::string nameOfSlot(const Schema &s, int slot) {
    for (const Entry &e : s.entries)
        for (int k = 0; !e.text && k < e.count; k++)
            if (e.at(k) == slot) return e.run() ? e.name + "." + elementNames(s, e)[static_cast<size_t>(k)] : e.name;
    return "";
}

// Both ends named slots, the first not after the last, and every slot
// between named by an entry that lies wholly inside the range or listed as
// unnamed: no slot the range does not mean, no overlay alone and no run
// reaching out of it is summed or cleared.
inline void checkRanges(Schema &s) {
    for (Range &r : s.ranges) {
        auto bad = [&](const std::string &why) { source_text::refuse(s.path, r.line, "range " + r.name + ": " + why); };
        Place a, b;
        std::string why;
        if (!resolve(s, r.firstRef, a, why) || !resolve(s, r.lastRef, b, why)) {
            bad(why);
            continue;
        }
        if (a.text || b.text) {
            bad((a.text ? r.firstRef : r.lastRef) + " is a text field; a range is of slots");
            continue;
        }
        r.first = a.first;
        r.last = b.first;
        std::string ends = r.firstRef + " (slot " + std::to_string(r.first) + ") and " + r.lastRef + " (slot " +
                           std::to_string(r.last) + ")";
        if (r.first > r.last) {
            bad("it runs backwards: " + r.firstRef + " is slot " + std::to_string(r.first) + ", " + r.lastRef +
                " is slot " + std::to_string(r.last));
            continue;
        }
        std::vector<bool> named(static_cast<size_t>(r.last - r.first + 1), false);
        bool refused = false;
        for (const Entry &e : s.entries) {
            if (e.text || e.overlay) continue;
            int inside = -1, outside = -1;
            for (int k = 0; k < e.count; k++) {
                int slot = e.at(k);
                if (slot >= r.first && slot <= r.last) {
                    named[static_cast<size_t>(slot - r.first)] = true;
                    if (inside < 0) inside = slot;
                } else if (outside < 0) {
                    outside = slot;
                }
            }
            if (inside >= 0 && outside >= 0 && !refused) {
                bad("the run " + e.name + " (line " + std::to_string(e.line) + ") has slot " + std::to_string(inside) +
                    " inside it and slot " + std::to_string(outside) + " outside");
                refused = true;
            }
        }
        // The slots listed as unnamed: inside the range, once, and named by nothing.
        std::vector<bool> listed(named.size(), false);
        for (int slot : r.unnamed) {
            if (refused) break;
            if (slot <= r.first || slot >= r.last) {
                bad("slot " + std::to_string(slot) + " is listed as unnamed but is not between " + ends);
                refused = true;
            } else if (listed[static_cast<size_t>(slot - r.first)]) {
                bad("slot " + std::to_string(slot) + " is listed as unnamed twice");
                refused = true;
            } else if (named[static_cast<size_t>(slot - r.first)] || !nameOfSlot(s, slot).empty()) {
                bad("slot " + std::to_string(slot) + " is listed as unnamed but is " + nameOfSlot(s, slot));
                refused = true;
            }
            if (!refused) listed[static_cast<size_t>(slot - r.first)] = true;
        }
        for (int slot = r.first; slot <= r.last && !refused; slot++)
            if (!named[static_cast<size_t>(slot - r.first)] && !listed[static_cast<size_t>(slot - r.first)]) {
                bad("slot " + std::to_string(slot) + " between " + ends +
                    " is named by no slot of the schema (list it after \"unnamed\" if the range holds it on purpose)");
                refused = true;
            }
    }
}

// The name of a slot, or of a text field that the range [first, first +
// width) lies in or shares a position with; empty when the schema names none
// of it. A field that starts at first and holds the whole range comes first,
// then entries that are not overlays.
inline std::string nameAt(const Schema &s, bool text, int first, int width) {
    for (int pass = 0; pass < 4; pass++)
        for (const Entry &e : s.entries) {
            bool whole = pass < 2, overlay = pass % 2 == 1;
            if (e.text != text || e.overlay != overlay || (!text && !whole)) continue;
            for (int k = 0; k < e.count; k++) {
                int a = e.at(k);
                bool hit = !text ? a == first
                           : whole ? a == first && width <= e.width
                                   : a < first + width && first < a + e.width;
                if (hit) return e.run() ? e.name + "." + elementNames(s, e)[static_cast<size_t>(k)] : e.name;
            }
        }
    return "";
}

}  // namespace schema_text
