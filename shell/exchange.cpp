// The exchange forms of a return: the places of each record from the
// schemas and the screen field tables, the JSON and text writers, and the
// reader of both that checks every entry as its screen field would.
#include "shell/exchange.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "core/protocol.h"
#include "core/screentable.h"
#include "display/box.h"
#include "platform/term.h"
#include "recio/taxreturn.h"
#include "schema.h"
#include "screens/image.h"

namespace {

constexpr const char *JsonFormat = "orvata-return";
constexpr const char *TextFormat = "orvata-return-text";
constexpr int FormatVersion = 1;

std::string trimmed(const std::string &s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::string recordOf(const std::string &key) { return trimmed(key.substr(0, 5)); }

int slotCount(const std::string &key) { return isHeaderKey(key) ? HeaderSlots : RecordSlots; }
int textSize(const std::string &key) { return (isHeaderKey(key) ? HeaderTextSize : RecordTextSize) - 1; }

std::vector<std::string> words(const std::string &s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) i++;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') j++;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The places of one schema entry, element by element.
void addEntry(std::vector<ExchangePlace> &out, const SchemaName &n, const std::string &prefix, int base) {
    std::vector<std::string> elements = words(n.elements);
    for (int k = 0; k < n.count; k++) {
        ExchangePlace p;
        p.name = prefix + n.name;
        if (n.count > 1)
            p.name += "." + (elements.size() == static_cast<size_t>(n.count) ? elements[static_cast<size_t>(k)]
                                                                              : std::to_string(k));
        p.text = n.text;
        p.at = base + n.first + n.step * k;
        p.width = n.text ? n.width : 1;
        p.caption = n.note;
        out.push_back(p);
    }
}

std::vector<ExchangePlace> buildPlaces(const std::string &record) {
    std::vector<ExchangePlace> out;
    for (const SchemaName &n : SchemaNames) {
        if (record != n.schema || n.overlay) continue;
        if (record == "0010" && (strcmp(n.name, "return_totals") == 0 || strcmp(n.name, "return_status") == 0))
            continue;
        addEntry(out, n, "", 0);
    }
    if (record == "0010")
        for (const SchemaName &n : SchemaNames) {
            if (strcmp(n.schema, "TOTALS") == 0 && !n.overlay) addEntry(out, n, "total.", rec0010::return_totals.first);
            if (strcmp(n.schema, "STATUS") == 0 && !n.overlay)
                addEntry(out, n, "status.", rec0010::return_status.position);
        }
    // The screen fields that show each place: an input field wins.
    for (int i = 0; i < ScreenCount; i++) {
        if (record != trimmed(std::string(ScreenRowDefs[i].record, 5))) continue;
        const ScreenImageData &s = ScreenImages[i];
        if (!s.fields || !s.image) continue;
        for (int f = 0; f < s.image[0]; f++) {
            DecodedFieldT d = decodeFieldDesc(s.fields[f]);
            bool numeric = isNumericType(d.type);
            for (ExchangePlace &p : out) {
                if (p.text == numeric || p.at != d.offset) continue;
                if (p.input || (p.shown && !d.input)) continue;
                p.shown = true;
                p.input = d.input;
                p.field = d;
                p.screen = i;
                p.fieldNumber = f + 1;
            }
        }
    }
    return out;
}

// ---- values ----

int64_t power10(int d) {
    int64_t p = 1;
    while (d-- > 0) p *= 10;
    return p;
}

std::string numberText(int32_t value, int decimals) {
    int64_t v = value;
    bool minus = v < 0;
    if (minus) v = -v;
    int64_t scale = power10(decimals);
    std::string s = std::to_string(v / scale);
    if (decimals) {
        std::string frac = std::to_string(v % scale);
        s += "." + std::string(static_cast<size_t>(decimals) - frac.size(), '0') + frac;
    }
    return minus ? "-" + s : s;
}

// A number as the export writes it: -?digits, and at most decimals after a
// point. False when it is no such number or outside 32 bits.
bool strictNumber(const std::string &s, int decimals, int32_t *out, std::string &why) {
    size_t i = 0;
    bool minus = i < s.size() && s[i] == '-';
    if (minus) i++;
    int64_t v = 0;
    int digits = 0, frac = 0;
    bool point = false;
    for (; i < s.size(); i++) {
        char c = s[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            why = "\"" + s + "\" is not a number";
            return false;
        }
        if (point) frac++;
        digits++;
        if (digits > 12) {
            why = s + " is out of range";
            return false;
        }
        v = v * 10 + (c - '0');
    }
    if (!digits) {
        why = "\"" + s + "\" is not a number";
        return false;
    }
    if (frac > decimals) {
        why = s + (decimals ? " has more than " + std::to_string(decimals) + " decimals" : " is not a whole number");
        return false;
    }
    v *= power10(decimals - frac);
    if (minus) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) {
        why = s + " is out of range";
        return false;
    }
    *out = static_cast<int32_t>(v);
    return true;
}

void appendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The byte of code page 437 a code point stands for; -1 for none.
int byteOfCodePoint(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    for (int b = 0x80; b < 256; b++)
        if (Cp437ToUnicode[b] == c) return b;
    return -1;
}

// Text in double quotes: printable characters as they are, the characters
// of code page 437 above 127 in UTF-8, other bytes escaped (\xHH in the text
// form, \u00HH in JSON).
std::string quoted(const std::string &s, bool json) {
    std::string out = "\"";
    char b[8];
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else if (c >= 128) {
            appendUtf8(out, Cp437ToUnicode[c]);
        } else {
            snprintf(b, sizeof b, json ? "\\u%04x" : "\\x%02x", c);
            out += b;
        }
    }
    return out + "\"";
}

// Reads one UTF-8 character at s[i]; -1 when it is malformed.
int64_t readUtf8(const std::string &s, size_t &i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (more < 0) return -1;
    int64_t v = c & (0x3F >> more);
    for (int k = 0; k < more; k++) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return -1;
        v = (v << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return v;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of a quoted text from s[i] (at the opening quote); i moves past
// the closing quote. False with why on a fault.
bool unquote(const std::string &s, size_t &i, bool json, std::string &out, std::string &why) {
    out.clear();
    i++;
    while (i < s.size()) {
        char c = s[i];
        if (c == '"') {
            i++;
            return true;
        }
        if (c == '\\') {
            if (i + 1 >= s.size()) break;
            char e = s[i + 1];
            i += 2;
            if (e == '"' || e == '\\' || e == '/') {
                out += e;
            } else if (!json && e == 'x' && i + 1 < s.size() && hexValue(s[i]) >= 0 && hexValue(s[i + 1]) >= 0) {
                out += static_cast<char>(hexValue(s[i]) * 16 + hexValue(s[i + 1]));
                i += 2;
            } else if (json && e == 'u' && i + 3 < s.size()) {
                int v = 0;
                for (int k = 0; k < 4; k++) {
                    int h = hexValue(s[i + static_cast<size_t>(k)]);
                    if (h < 0) {
                        why = "a bad \\u escape in text";
                        return false;
                    }
                    v = v * 16 + h;
                }
                i += 4;
                int b = v < 0x80 ? v : byteOfCodePoint(static_cast<char32_t>(v));
                if (b < 0) {
                    why = "text holds a character outside code page 437";
                    return false;
                }
                out += static_cast<char>(b);
            } else if (json && (e == 'n' || e == 't' || e == 'r' || e == 'b' || e == 'f')) {
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : '\f';
            } else {
                why = std::string("a bad escape \\") + e + " in text";
                return false;
            }
            continue;
        }
        int64_t cp = readUtf8(s, i);
        if (cp < 0) {
            why = "text that is not UTF-8";
            return false;
        }
        int b = byteOfCodePoint(static_cast<char32_t>(cp));
        if (b < 0 || (json && cp < 32)) {
            why = "text holds a character outside code page 437";
            return false;
        }
        out += static_cast<char>(b);
    }
    why = "text without its closing quote";
    return false;
}

// What a place holds, as both forms write it.
std::string valueOf(const ExchangePlace &p, const ExchangeRecord &r, bool json) {
    if (!p.text) return numberText(r.numbers[static_cast<size_t>(p.at)], p.decimals());
    std::string t = r.strings.substr(static_cast<size_t>(p.at - 1), static_cast<size_t>(p.width));
    size_t end = t.find_last_not_of(' ');
    return quoted(end == std::string::npos ? "" : t.substr(0, end + 1), json);
}

// The places a record's export lists: every named one, then what no name
// covers: slots other than 0 as "[N]", text other than blanks as "@P".
std::vector<ExchangePlace> placesToWrite(const ExchangeRecord &r) {
    std::vector<ExchangePlace> out = exchangePlaces(recordOf(r.key));
    std::vector<bool> slotNamed(r.numbers.size()), textNamed(r.strings.size() + 1);
    for (const ExchangePlace &p : out) {
        if (!p.text && p.at >= 0 && static_cast<size_t>(p.at) < slotNamed.size()) slotNamed[static_cast<size_t>(p.at)] = true;
        if (p.text)
            for (int k = 0; k < p.width; k++)
                if (static_cast<size_t>(p.at + k) < textNamed.size()) textNamed[static_cast<size_t>(p.at + k)] = true;
    }
    for (size_t s = 0; s < r.numbers.size(); s++)
        if (!slotNamed[s] && r.numbers[s] != 0) {
            ExchangePlace p;
            p.name = "[" + std::to_string(s) + "]";
            p.at = static_cast<int>(s);
            p.caption = "a slot no schema names";
            out.push_back(p);
        }
    for (size_t pos = 1; pos <= r.strings.size();) {
        if (textNamed[pos] || r.strings[pos - 1] == ' ') {
            pos++;
            continue;
        }
        size_t end = pos, lastChar = pos;
        while (end <= r.strings.size() && !textNamed[end]) {
            if (r.strings[end - 1] != ' ') lastChar = end;
            end++;
        }
        ExchangePlace p;
        p.name = "@" + std::to_string(pos);
        p.text = true;
        p.at = static_cast<int>(pos);
        p.width = static_cast<int>(lastChar - pos + 1);
        p.caption = "text no schema names";
        out.push_back(p);
        pos = end;
    }
    return out;
}

std::string captionText(const ExchangePlace &p) {
    std::string c = p.input ? p.caption : (p.caption.empty() ? "computed" : "computed: " + p.caption);
    for (char &ch : c)
        if (ch == '"' || ch == '|') ch = '\'';
    return c;
}

std::string padded(std::string s, size_t n) {
    if (s.size() < n) s.resize(n, ' ');
    return s;
}

}  // namespace

int ExchangePlace::decimals() const {
    return shown && field.type >= 11 && field.type <= 19 ? field.type - 10 : 0;
}

const std::vector<ExchangePlace> &exchangePlaces(const std::string &record) {
    static std::map<std::string, std::vector<ExchangePlace>> cache;
    auto it = cache.find(record);
    if (it == cache.end()) it = cache.emplace(record, buildPlaces(record)).first;
    return it->second;
}

std::string recordsDigest(std::vector<ExchangeRecord> records) {
    std::sort(records.begin(), records.end(),
              [](const ExchangeRecord &a, const ExchangeRecord &b) { return a.key < b.key; });
    uint64_t h = 14695981039346656037ull;
    auto add = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (const ExchangeRecord &r : records) {
        for (char c : r.key) add(static_cast<unsigned char>(c));
        for (int32_t v : r.numbers)
            for (int k = 0; k < 4; k++) add(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * k)));
        for (char c : r.strings) add(static_cast<unsigned char>(c));
    }
    char out[17];
    snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

ExchangeRecord emptyExchangeRecord(const std::string &key) {
    ExchangeRecord r;
    r.key = key;
    r.numbers.assign(static_cast<size_t>(slotCount(key)), 0);
    r.strings.assign(static_cast<size_t>(textSize(key)), ' ');
    return r;
}

std::string exportJson(const std::vector<ExchangeRecord> &records, const std::string &source) {
    std::string out = "{\n";
    out += "  \"format\": \"" + std::string(JsonFormat) + "\",\n";
    out += "  \"version\": " + std::to_string(FormatVersion) + ",\n";
    out += "  \"tax_year\": 1993,\n";
    out += "  \"source\": " + quoted(source, true) + ",\n";
    out += "  \"digest\": \"" + recordsDigest(records) + "\",\n";
    out += "  \"records\": [";
    for (size_t i = 0; i < records.size(); i++) {
        const ExchangeRecord &r = records[i];
        out += i ? ",\n" : "\n";
        out += "    {\n      \"record\": " + quoted(recordOf(r.key), true) + ",\n";
        out += "      \"selector\": " + quoted(r.key.substr(5, 1), true) + ",\n";
        out += "      \"fields\": {";
        std::vector<ExchangePlace> places = placesToWrite(r);
        for (size_t k = 0; k < places.size(); k++)
            out += (k ? ",\n" : "\n") + std::string("        ") + quoted(places[k].name, true) + ": " +
                   valueOf(places[k], r, true);
        out += places.empty() ? "}\n    }" : "\n      }\n    }";
    }
    out += records.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::string exportText(const std::vector<ExchangeRecord> &records, const std::string &source) {
    std::string out;
    out += "# Orvata/1040 tax return for 1993, written by orvata export from " + source + ".\n";
    out += "# One entry per line:  RECORD SELECTOR NAME | CAPTION | VALUE\n";
    out += "#   SELECTOR is - for a form kept once per return, else the instance letter.\n";
    out += "#   Text is in double quotes (\\\" a quote, \\\\ a backslash, \\xHH another byte);\n";
    out += "#   amounts are numbers, with the decimals of their field (12.50).\n";
    out += "#   The caption is for people (\"computed\" marks what the program works out;\n";
    out += "#   run orvata calc after changing an entry). It may be left out.\n";
    out += "# Read it back with: orvata import FILE -o RETURN.T93\n";
    out += "# The digest tells an import whether anything was changed since.\n";
    out += std::string(TextFormat) + " " + std::to_string(FormatVersion) + "\n";
    out += "digest " + recordsDigest(records) + "\n";
    for (const ExchangeRecord &r : records) {
        std::string sel = r.key[5] == ' ' ? "-" : r.key.substr(5, 1);
        out += "\n# " + recordOf(r.key) + " " + sel + "\n";
        for (const ExchangePlace &p : placesToWrite(r))
            out += padded(recordOf(r.key), 5) + " " + sel + " " + padded(p.name, 26) + " | " +
                   padded(captionText(p), 50) + " | " + valueOf(p, r, false) + "\n";
    }
    return out;
}

// ---- reading ----

namespace {

// One entry as read: where, which place, and its value (a number's text, or
// the bytes of a text).
struct Entry {
    int line = 0;
    std::string record, name, value;
    char selector = ' ';
    bool isText = false;
};

struct Reader {
    const std::string &file;
    std::vector<std::string> &errors;
    std::string digest;  // as the file gives it, empty when it gives none

    void fault(int line, const std::string &what) { errors.push_back(file + ":" + std::to_string(line) + ": " + what); }
};

// ---- the text form ----

void readText(Reader &rd, const std::string &content, std::vector<Entry> &entries) {
    size_t at = 0;
    int line = 0;
    bool formatSeen = false;
    while (at <= content.size()) {
        size_t nl = content.find('\n', at);
        std::string raw = content.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        at = nl == std::string::npos ? content.size() + 1 : nl + 1;
        line++;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string t = trimmed(raw);
        if (t.empty() || t[0] == '#') continue;
        if (!formatSeen) {
            std::vector<std::string> w = words(t);
            if (w.size() != 2 || w[0] != TextFormat) {
                rd.fault(line, std::string("not an export of a return (the first line is \"") + TextFormat + " " +
                                   std::to_string(FormatVersion) + "\")");
                return;
            }
            if (w[1] != std::to_string(FormatVersion)) {
                rd.fault(line, "version " + w[1] + " of the text form is not known (this program reads version " +
                                   std::to_string(FormatVersion) + ")");
                return;
            }
            formatSeen = true;
            continue;
        }
        if (t.compare(0, 7, "digest ") == 0) {
            rd.digest = trimmed(t.substr(7));
            continue;
        }
        size_t bar = t.find('|');
        std::vector<std::string> head = words(t.substr(0, bar == std::string::npos ? t.size() : bar));
        if (bar == std::string::npos || head.size() != 3) {
            rd.fault(line, "not an entry (RECORD SELECTOR NAME | CAPTION | VALUE)");
            continue;
        }
        Entry e;
        e.line = line;
        e.record = head[0];
        e.name = head[2];
        if (head[1] == "-") {
            e.selector = ' ';
        } else if (head[1].size() == 1) {
            e.selector = head[1][0];
        } else {
            rd.fault(line, e.record + " " + head[1] + ": a selector is - or one letter");
            continue;
        }
        // The caption holds neither quotes nor bars: a bar before any quote
        // ends it.
        std::string rest = t.substr(bar + 1);
        size_t quote = rest.find('"'), bar2 = rest.find('|');
        if (bar2 != std::string::npos && (quote == std::string::npos || bar2 < quote)) rest = rest.substr(bar2 + 1);
        rest = trimmed(rest);
        std::string where = e.record + " " + head[1] + " field " + e.name + ": ";
        if (!rest.empty() && rest[0] == '"') {
            size_t i = 0;
            std::string why;
            if (!unquote(rest, i, false, e.value, why)) {
                rd.fault(line, where + why);
                continue;
            }
            std::string after = trimmed(rest.substr(i));
            if (!after.empty() && after[0] != '#') {
                rd.fault(line, where + "something after the closing quote");
                continue;
            }
            e.isText = true;
        } else {
            e.value = trimmed(rest.substr(0, rest.find('#')));  // a note may follow a number
        }
        entries.push_back(e);
    }
    if (!formatSeen) rd.fault(line, std::string("no \"") + TextFormat + "\" line: not an export of a return");
}

// ---- JSON ----

// A member of an object (its name) or an element of an array (no name);
// complete only after Json, as a vector of it may be declared before.
struct JsonMember;

struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    int line = 0;
    std::string text;  // a number's text, a string's bytes
    std::vector<JsonMember> members;  // objects (in order) and arrays
};

struct JsonMember {
    std::string name;
    Json value;
};

struct JsonParser {
    const std::string &s;
    size_t i = 0;
    int line = 1;
    std::string why;
    int whyLine = 0;

    bool fail(const std::string &w) {
        if (why.empty()) {
            why = w;
            whyLine = line;
        }
        return false;
    }
    void blanks() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) {
            if (s[i] == '\n') line++;
            i++;
        }
    }
    bool value(Json &v, int depth) {
        blanks();
        if (depth > 16) return fail("JSON nested too deep");
        if (i >= s.size()) return fail("the JSON ends early");
        v.line = line;
        char c = s[i];
        if (c == '{' || c == '[') {
            bool object = c == '{';
            v.kind = object ? Json::Object : Json::Array;
            i++;
            blanks();
            if (i < s.size() && s[i] == (object ? '}' : ']')) {
                i++;
                return true;
            }
            for (;;) {
                std::string key;
                if (object) {
                    blanks();
                    if (i >= s.size() || s[i] != '"') return fail("a name in quotes expected");
                    std::string w;
                    if (!unquote(s, i, true, key, w)) return fail(w);
                    blanks();
                    if (i >= s.size() || s[i] != ':') return fail("\":\" expected");
                    i++;
                }
                Json m;
                if (!value(m, depth + 1)) return false;
                v.members.push_back({key, std::move(m)});
                blanks();
                if (i < s.size() && s[i] == ',') {
                    i++;
                    continue;
                }
                if (i < s.size() && s[i] == (object ? '}' : ']')) {
                    i++;
                    return true;
                }
                return fail(object ? "\",\" or \"}\" expected" : "\",\" or \"]\" expected");
            }
        }
        if (c == '"') {
            v.kind = Json::String;
            std::string w;
            if (!unquote(s, i, true, v.text, w)) return fail(w);
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind = Json::Number;
            size_t j = i;
            while (j < s.size() && strchr("+-0123456789.eE", s[j])) j++;
            v.text = s.substr(i, j - i);
            i = j;
            return true;
        }
        for (const char *word : {"true", "false", "null"})
            if (s.compare(i, strlen(word), word) == 0) {
                v.kind = word[0] == 'n' ? Json::Null : Json::Bool;
                v.text = word;
                i += strlen(word);
                return true;
            }
        return fail("not JSON");
    }
};

const Json *member(const Json &o, const char *name) {
    for (const auto &[k, v] : o.members)
        if (k == name) return &v;
    return nullptr;
}

void readJson(Reader &rd, const std::string &content, std::vector<Entry> &entries) {
    JsonParser p{content};
    Json root;
    if (!p.value(root, 0)) {
        rd.fault(p.whyLine, p.why);
        return;
    }
    p.blanks();
    if (p.i != content.size()) {
        rd.fault(p.line, "something after the end of the JSON");
        return;
    }
    const Json *format = root.kind == Json::Object ? member(root, "format") : nullptr;
    if (!format || format->kind != Json::String || format->text != JsonFormat) {
        rd.fault(root.line, std::string("not an export of a return (no \"format\": \"") + JsonFormat + "\")");
        return;
    }
    const Json *version = member(root, "version");
    if (!version || version->kind != Json::Number || version->text != std::to_string(FormatVersion)) {
        rd.fault(version ? version->line : root.line,
                 "a version of the JSON form this program does not know (it reads version " +
                     std::to_string(FormatVersion) + ")");
        return;
    }
    if (const Json *digest = member(root, "digest"); digest && digest->kind == Json::String) rd.digest = digest->text;
    const Json *records = member(root, "records");
    if (!records || records->kind != Json::Array) {
        rd.fault(root.line, "no \"records\" list");
        return;
    }
    for (const auto &[unused, r] : records->members) {
        const Json *name = r.kind == Json::Object ? member(r, "record") : nullptr;
        const Json *sel = r.kind == Json::Object ? member(r, "selector") : nullptr;
        const Json *fields = r.kind == Json::Object ? member(r, "fields") : nullptr;
        if (!name || name->kind != Json::String || !sel || sel->kind != Json::String || sel->text.size() > 1 || !fields ||
            fields->kind != Json::Object) {
            rd.fault(r.line, "a record needs \"record\", a one-letter \"selector\" and \"fields\"");
            continue;
        }
        for (const auto &[field, v] : fields->members) {
            Entry e;
            e.line = v.line;
            e.record = name->text;
            e.selector = sel->text.empty() ? ' ' : sel->text[0];
            e.name = field;
            if (v.kind != Json::String && v.kind != Json::Number) {
                std::string s = e.selector == ' ' ? "-" : std::string(1, e.selector);
                rd.fault(v.line, e.record + " " + s + " field " + field + ": a value is a number or a text");
                continue;
            }
            e.isText = v.kind == Json::String;
            e.value = v.text;
            entries.push_back(e);
        }
    }
}

// ---- the checks ----

// The check a screen's handler makes of its special fields, after the
// editor's (EditText, EnteredValue and FieldText as the editor leaves
// them). The preparer number is left out: it names a preparer of this
// machine's preparer file, which a return brought from elsewhere need not
// match.
bool handlerAccepts(const ExchangePlace &p, const std::string &record) {
    if (!p.field.special || p.screen < 0) return true;
    if (p.name == "preparer_number") return true;
    HandlerFn handler = recordHandler(record.c_str());
    if (!handler) return true;
    static MemoryReturn scratch;
    CurField = static_cast<int16_t>(p.fieldNumber);
    DecodedField = p.field;
    ErrorText[0] = 0;
    handler(scratch.r, EV_CHECK_FIELD);
    return !ErrorText[0];
}

bool knownRecord(const std::string &name) {
    if (name.empty() || name.size() > 5) return false;
    return !exchangePlaces(name).empty();
}

void checkEntries(Reader &rd, const std::vector<Entry> &entries, std::vector<ExchangeRecord> &records) {
    std::map<std::string, size_t> byKey;
    std::map<std::string, std::map<int, int>> slotsGiven, textGiven;  // key -> slot or position -> line
    for (const Entry &e : entries) {
        std::string sel = e.selector == ' ' ? "-" : std::string(1, e.selector);
        std::string where = e.record + " " + sel + " field " + e.name + ": ";
        if (!knownRecord(e.record)) {
            rd.fault(e.line, e.record + " " + sel + ": no such record");
            continue;
        }
        if (e.selector != ' ' && (e.selector < 'A' || e.selector > 'Z')) {
            rd.fault(e.line, e.record + " " + sel + ": a selector is a capital letter or blank");
            continue;
        }
        std::string key = (e.record + "     ").substr(0, 5) + e.selector;
        auto found = byKey.find(key);
        if (found == byKey.end()) {
            found = byKey.emplace(key, records.size()).first;
            records.push_back(emptyExchangeRecord(key));
        }
        ExchangeRecord &r = records[found->second];

        // The place: a schema name, "[N]" or "@P".
        ExchangePlace place;
        bool known = false;
        for (const ExchangePlace &p : exchangePlaces(e.record))
            if (p.name == e.name) {
                place = p;
                known = true;
            }
        if (!known && e.name.size() > 2 && e.name.front() == '[' && e.name.back() == ']') {
            int32_t n;
            std::string why;
            if (strictNumber(e.name.substr(1, e.name.size() - 2), 0, &n, why) && n >= 0 &&
                n < static_cast<int>(r.numbers.size())) {
                place.name = e.name;
                place.at = n;
                known = true;
            }
        } else if (!known && e.name.size() > 1 && e.name[0] == '@') {
            // The stretch from position n, as wide as the value (one
            // character for an empty one), lies within the text area.
            int32_t n;
            std::string why;
            int64_t width = e.value.empty() ? 1 : static_cast<int64_t>(e.value.size());
            if (strictNumber(e.name.substr(1), 0, &n, why) && n >= 1 &&
                n - 1 + width <= static_cast<int64_t>(r.strings.size())) {
                place.name = e.name;
                place.text = true;
                place.at = n;
                place.width = static_cast<int>(width);
                known = true;
            }
        }
        if (!known) {
            rd.fault(e.line, where + "no such field");
            continue;
        }
        // A place a schema names is given by that name, so that its field's
        // checks apply.
        if (e.name[0] == '[' || e.name[0] == '@') {
            std::string named;
            for (const ExchangePlace &p : exchangePlaces(e.record))
                if (p.text == place.text && p.at < place.at + place.width && place.at < p.at + p.width) named = p.name;
            if (!named.empty()) {
                rd.fault(e.line, where + "that place is named " + named + ": give it by that name");
                continue;
            }
        }
        if (place.text != e.isText) {
            rd.fault(e.line, where + (place.text ? "text must be in double quotes" : "an amount must be a number"));
            continue;
        }
        // Each slot and character once.
        auto &given = place.text ? textGiven[key] : slotsGiven[key];
        int twice = 0;
        for (int k = 0; k < place.width && !twice; k++) {
            auto g = given.find(place.at + k);
            if (g != given.end()) twice = g->second;
        }
        if (twice) {
            rd.fault(e.line, where + "given twice (first on line " + std::to_string(twice) + ")");
            continue;
        }
        for (int k = 0; k < place.width; k++) given[place.at + k] = e.line;

        // Zero or blanks is a field left as it is: the editor checks nothing.
        bool empty = place.text ? e.value.find_first_not_of(' ') == std::string::npos : e.value == "0";
        if (!place.text) {
            int32_t v = 0;
            if (place.input && !empty) {
                // The field editor's own checks, as if typed.
                int ew = place.field.width + 1;
                if (static_cast<int>(e.value.size()) > ew) {
                    rd.fault(e.line, where + e.value + " is longer than the field's " + std::to_string(ew) + " characters");
                    continue;
                }
                if (!checkFieldEntry(place.field, e.value.c_str()) || !handlerAccepts(place, e.record)) {
                    rd.fault(e.line, where + e.value + ": " + ErrorText);
                    ErrorText[0] = 0;
                    continue;
                }
                v = EnteredValue;
            } else {
                std::string why;
                if (!strictNumber(e.value, place.decimals(), &v, why)) {
                    rd.fault(e.line, where + why);
                    continue;
                }
            }
            r.numbers[static_cast<size_t>(place.at)] = v;
            continue;
        }
        int room = place.input ? place.field.width : place.width;
        if (static_cast<int>(e.value.size()) > room) {
            rd.fault(e.line, where + "longer than its " + std::to_string(room) + " characters");
            continue;
        }
        std::string stored = e.value;
        bool bad = false;
        for (unsigned char c : e.value) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            if (place.input && (c < 32 || c > 126)) {
                rd.fault(e.line, where + "holds " + hex + ", a character that cannot be typed");
                bad = true;
                break;
            }
            if (c == 0 || c == 0x1F || c == 0xFF) {
                rd.fault(e.line, where + "holds " + hex + ", a character a return cannot keep");
                bad = true;
                break;
            }
        }
        if (bad) continue;
        if (place.input && !empty) {
            if (!checkFieldEntry(place.field, e.value.c_str()) || !handlerAccepts(place, e.record)) {
                rd.fault(e.line, where + quoted(e.value, false) + ": " + ErrorText);
                ErrorText[0] = 0;
                continue;
            }
            stored.assign(FieldText, static_cast<size_t>(place.field.width));
        }
        stored.resize(static_cast<size_t>(place.width), ' ');
        r.strings.replace(static_cast<size_t>(place.at - 1), static_cast<size_t>(place.width), stored);
    }
}

}  // namespace

void importReturn(const std::string &file, const std::string &content, std::vector<ExchangeRecord> &records,
                  std::vector<std::string> &errors, bool *changed) {
    Reader rd{file, errors, {}};
    std::vector<Entry> entries;
    size_t first = content.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && content[first] == '{')
        readJson(rd, content, entries);
    else
        readText(rd, content, entries);
    checkEntries(rd, entries, records);
    // An instance keeps its letter in text position 1, as choosing the
    // instance on its screen puts it there; a file written by hand may
    // leave it out.
    for (ExchangeRecord &r : records)
        for (const ExchangePlace &p : exchangePlaces(recordOf(r.key)))
            if (p.text && p.at == 1 && p.name == "selector" && r.key[5] != ' ' && r.strings[0] == ' ')
                r.strings[0] = r.key[5];
    *changed = false;
    if (!errors.empty() || recordsDigest(records) == rd.digest) return;
    *changed = true;
    for (ExchangeRecord &r : records)
        if (isHeaderKey(r.key))
            r.strings[static_cast<size_t>(rec0010::return_status.index() + status::calculation_outstanding)] = 'C';
}
