// Terminal input decoder. Sequences are read by their structure (CSI and SS3
// up to their final byte, the Linux console's ESC [ [ letter, X10 and SGR
// mouse reports) and then looked up, so that every terminal's variant of a
// key arrives as the same key code and anything else is dropped whole.
#include "platform/term_keys.h"

#include <cstring>

#include "platform/keycodes.h"

namespace {

constexpr uint8_t Esc = 0x1B;
constexpr int MaxSequence = 48;  // a longer "sequence" is noise: dropped

struct Added {
    char bytes[24];
    int length;
    uint16_t key;
};
Added AddedKeys[48];
int AddedCount;

DecodedInput keyOf(int length, uint16_t key) { return DecodedInput{length, TermEvent{key ? TE_KEY : TE_NONE, key, 0, 0}, false}; }
DecodedInput dropped(int length) { return DecodedInput{length, TermEvent{TE_NONE, 0, 0, 0}, false}; }
DecodedInput waitMore() { return DecodedInput{0, TermEvent{TE_NONE, 0, 0, 0}, false}; }
DecodedInput clickAt(int length, int col, int row) {
    return DecodedInput{length, TermEvent{TE_CLICK, 0, col, row}, false};
}

// ---- keys by number and by letter

// CSI n ~ (and rxvt's CSI n ^ with Ctrl): VT220 numbering.
uint16_t tildeKey(int n) {
    switch (n) {
    case 1: case 7: return K_HOME;  // VT220 Find / rxvt Home
    case 2: return K_INS;
    case 3: return K_DEL;
    case 4: case 8: return K_END;   // VT220 Select / rxvt End
    case 5: return K_PGUP;
    case 6: return K_PGDN;
    case 11: return K_F1;
    case 12: return K_F2;
    case 13: return K_F3;
    case 14: return K_F4;
    case 15: return K_F5;
    case 17: return K_F6;
    case 18: return K_F7;
    case 19: return K_F8;
    case 20: return K_F9;
    case 21: return K_F10;
    case 23: return K_F11;
    case 24: return K_F12;
    default: return 0;
    }
}

// The Ctrl form of a key, 0 when the program has none.
uint16_t withCtrl(uint16_t key) {
    switch (key) {
    case K_LEFT: return K_CTRL_LEFT;
    case K_RIGHT: return K_CTRL_RIGHT;
    case K_HOME: return K_CTRL_HOME;
    case K_END: return K_CTRL_END;
    case K_PGUP: return K_CTRL_PGUP;
    case K_PGDN: return K_CTRL_PGDN;
    default: return 0;
    }
}

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8).
uint16_t modified(uint16_t key, int modifier) {
    if (modifier <= 1) return key;
    if (modifier == 5) return withCtrl(key);
    return 0;  // Shift, Alt and the rest: no such key in the program
}

// CSI or SS3 followed by a letter: cursor keys, Home/End, F1-F4.
uint16_t letterKey(uint8_t final) {
    switch (final) {
    case 'A': return K_UP;
    case 'B': return K_DOWN;
    case 'C': return K_RIGHT;
    case 'D': return K_LEFT;
    case 'H': return K_HOME;
    case 'F': return K_END;
    case 'P': return K_F1;
    case 'Q': return K_F2;
    case 'R': return K_F3;
    case 'S': return K_F4;
    default: return 0;
    }
}

// SS3 keys of the numeric keypad in application mode, as the characters
// they carry (ENTER for the keypad's Enter).
uint16_t keypadKey(uint8_t final) {
    if (final >= 'p' && final <= 'y') return static_cast<uint16_t>('0' + (final - 'p'));
    switch (final) {
    case 'M': return K_ENTER;
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    default: return 0;
    }
}

uint16_t altOf(char32_t ch) {
    if (ch < 128 && ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')))
        return altKey(static_cast<char>(ch));
    return 0;
}

// ---- structure

struct Params {
    int value[4];
    int count;
    uint8_t marker;  // private marker ('<', '?', ...) or 0
};

// Reads CSI parameter bytes and the final byte from bytes[at]. Answers the
// length through the final byte, 0 when the bytes end before it, and -k when
// a byte that cannot belong to a sequence stands at k (the part before it is
// dropped).
int scanSequence(const uint8_t *bytes, int n, int at, Params *p, uint8_t *final) {
    p->count = 0;
    p->marker = 0;
    bool inNumber = false;
    for (int i = at; i < n; i++) {
        uint8_t b = bytes[i];
        if (i - at > MaxSequence) return -i;
        if (b >= '0' && b <= '9') {
            if (!inNumber) {
                if (p->count < 4) p->value[p->count] = 0;
                p->count++;
                inNumber = true;
            }
            int k = p->count - 1;
            if (k < 4 && p->value[k] < 100000) p->value[k] = p->value[k] * 10 + (b - '0');
            continue;
        }
        if (b == ';' || b == ':') {
            if (!inNumber) {
                if (p->count < 4) p->value[p->count] = 0;
                p->count++;
            }
            inNumber = false;
            continue;
        }
        if (b >= 0x3C && b <= 0x3F) {  // < = > ? before the numbers
            if (i == at) p->marker = b;
            continue;
        }
        // '$' ends rxvt's Shift forms (CSI 7 $); other intermediates are skipped.
        if (b == '$') {
            *final = b;
            return i + 1;
        }
        if (b >= 0x20 && b <= 0x2F) continue;
        if (b >= 0x40 && b <= 0x7E) {
            *final = b;
            return i + 1;
        }
        return -i;
    }
    return 0;
}

int param(const Params &p, int i, int absent) { return i < p.count && i < 4 ? p.value[i] : absent; }

// CSI: bytes[at] is the first byte after ESC [ (or the 8-bit CSI).
DecodedInput decodeCsi(const uint8_t *bytes, int n, int at, bool complete) {
    if (at >= n) return complete ? dropped(n) : waitMore();
    // The Linux console's F1-F5: ESC [ [ A to E.
    if (bytes[at] == '[') {
        if (at + 1 >= n) return complete ? dropped(n) : waitMore();
        uint8_t b = bytes[at + 1];
        if (b >= 'A' && b <= 'E') return keyOf(at + 2, static_cast<uint16_t>(K_F1 + (b - 'A') * 0x100));
        return dropped(b >= 0x40 && b <= 0x7E ? at + 2 : at + 1);
    }
    // X10 mouse report: ESC [ M and three bytes.
    if (bytes[at] == 'M') {
        if (at + 4 > n) return complete ? dropped(n) : waitMore();
        int cb = bytes[at + 1] - 32, col = bytes[at + 2] - 33, row = bytes[at + 3] - 33;
        int length = at + 4;
        if ((cb & 3) == 0 && (cb & 0x60) == 0 && col >= 0 && row >= 0) return clickAt(length, col, row);
        return dropped(length);
    }
    Params p;
    uint8_t final = 0;
    int end = scanSequence(bytes, n, at, &p, &final);
    if (end == 0) return complete ? dropped(n) : waitMore();
    if (end < 0) return dropped(-end);
    if (p.marker == '<') {  // SGR mouse report: < button ; column ; row M (press) or m (release)
        int b = param(p, 0, 0), col = param(p, 1, 0) - 1, row = param(p, 2, 0) - 1;
        if (final == 'M' && (b & 3) == 0 && (b & 0x60) == 0 && col >= 0 && row >= 0) return clickAt(end, col, row);
        return dropped(end);
    }
    if (p.marker) return dropped(end);  // replies and private forms: nothing typed
    int first = param(p, 0, 1), mod = param(p, 1, 1);
    switch (final) {
    case '~':
        if (first == 27 && p.count >= 3) {  // xterm's modifyOtherKeys: 27 ; modifier ; character
            char32_t ch = static_cast<char32_t>(param(p, 2, 0));
            if (mod == 3 || mod == 4) return keyOf(end, altOf(ch));
            if (mod <= 2) return keyOf(end, termCharacterKey(ch));
            return dropped(end);
        }
        return keyOf(end, modified(tildeKey(first), mod));
    case '^':  // rxvt: the key with Ctrl
        return keyOf(end, withCtrl(tildeKey(first)));
    case 'u': {  // CSI character ; modifier u
        char32_t ch = static_cast<char32_t>(first);
        if (mod == 3 || mod == 4) return keyOf(end, altOf(ch));
        if (mod <= 2) return keyOf(end, termCharacterKey(ch));
        return dropped(end);
    }
    case 'Z':
        return keyOf(end, K_SHIFT_TAB);
    case 'P': case 'Q': case 'R': case 'S':
        // Only the xterm form 1 ; modifier (or none): with other numbers a reply.
        if (p.count == 0 || (first == 1 && p.count == 2)) return keyOf(end, modified(letterKey(final), mod));
        return dropped(end);
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'F':
        // Older xterms sent Ctrl with the cursor keys as CSI 5 letter.
        if (p.count == 1) return keyOf(end, first == 5 ? withCtrl(letterKey(final)) : 0);
        return keyOf(end, modified(letterKey(final), mod));
    default:
        return dropped(end);
    }
}

// SS3: bytes[at] is the first byte after ESC O (or the 8-bit SS3).
DecodedInput decodeSs3(const uint8_t *bytes, int n, int at, bool complete) {
    if (at >= n) {
        // ESC O alone is Alt+O typed with Shift.
        if (complete) return keyOf(n, altKey('O'));
        return waitMore();
    }
    Params p;
    uint8_t final = 0;
    int end = scanSequence(bytes, n, at, &p, &final);
    if (end == 0) return complete ? dropped(n) : waitMore();
    if (end < 0) return dropped(-end);
    int mod = p.count >= 2 ? param(p, 1, 1) : param(p, 0, 1);  // ESC O 5 P and ESC O 1 ; 5 P
    switch (final) {
    case 'a': case 'b': return dropped(end);  // rxvt Ctrl-up and Ctrl-down
    case 'c': return keyOf(end, K_CTRL_RIGHT);
    case 'd': return keyOf(end, K_CTRL_LEFT);
    default: break;
    }
    if (uint16_t k = letterKey(final)) return keyOf(end, modified(k, mod));
    if (p.count == 0) return keyOf(end, keypadKey(final));
    return dropped(end);
}

// Length of the UTF-8 character starting with lead, 0 for a byte that cannot start one.
int utf8Length(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// One character from bytes[at]: its length and code point (0xFFFFFFFF when
// invalid), or length 0 when it is cut off and more may come.
int readCharacter(const uint8_t *bytes, int n, int at, bool complete, bool utf8, char32_t *ch) {
    uint8_t lead = bytes[at];
    if (!utf8 || lead < 0x80) {
        *ch = lead;
        return 1;
    }
    int len = utf8Length(lead);
    *ch = 0xFFFFFFFF;
    if (len == 0) return 1;
    if (at + len > n) {
        // Cut off: wait, unless what is there is already not UTF-8.
        for (int i = at + 1; i < n; i++)
            if ((bytes[i] & 0xC0) != 0x80) return i - at;
        return complete ? n - at : 0;
    }
    char32_t v = lead & (0xFF >> (len + 1));
    for (int i = 1; i < len; i++) {
        uint8_t b = bytes[at + i];
        if ((b & 0xC0) != 0x80) return i;
        v = (v << 6) | (b & 0x3F);
    }
    *ch = v;
    return len;
}

// A single byte or character that is not part of an escape sequence.
DecodedInput decodeCharacter(const uint8_t *bytes, int n, bool complete, bool utf8) {
    uint8_t b = bytes[0];
    switch (b) {
    case 3: return DecodedInput{1, TermEvent{TE_NONE, 0, 0, 0}, true};
    case 13: case 10: return keyOf(1, K_ENTER);
    case 8: case 127: return keyOf(1, K_BACKSPACE);  // whatever the terminal sends for Backspace
    case 9: return keyOf(1, K_TAB);
    case 0x15: return keyOf(1, K_CTRL_BACKSPACE);   // Ctrl-U clears the field
    default: break;
    }
    if (b < 32) return dropped(1);
    char32_t ch;
    int len = readCharacter(bytes, n, 0, complete, utf8, &ch);
    if (len == 0) return waitMore();
    return keyOf(len, ch == 0xFFFFFFFF ? 0 : termCharacterKey(ch));
}

// ESC followed by something other than [ or O: Alt with that key.
DecodedInput decodeAlt(const uint8_t *bytes, int n, bool complete, bool utf8) {
    uint8_t b = bytes[1];
    // ESC ESC is the ESC key and whatever follows (rxvt's Alt with a cursor
    // key looks the same as ESC typed ahead of that key: the ESC counts).
    if (b == Esc) return keyOf(1, K_ESC);
    if (b < 32 || b == 127) return dropped(2);  // Alt-Enter, Alt-Backspace, ...
    char32_t ch;
    int len = readCharacter(bytes, n, 1, complete, utf8, &ch);
    if (len == 0) return waitMore();
    return keyOf(1 + len, ch == 0xFFFFFFFF ? 0 : altOf(ch));
}

// The longest added sequence that the bytes start with; waits when the bytes
// are a proper prefix of one and more may come.
bool matchAdded(const uint8_t *bytes, int n, bool complete, DecodedInput *out) {
    int best = -1;
    bool longer = false;
    for (int i = 0; i < AddedCount; i++) {
        const Added &a = AddedKeys[i];
        if (n >= a.length) {
            if (memcmp(bytes, a.bytes, static_cast<size_t>(a.length)) == 0 && (best < 0 || a.length > AddedKeys[best].length))
                best = i;
        } else if (memcmp(bytes, a.bytes, static_cast<size_t>(n)) == 0) {
            longer = true;
        }
    }
    if (longer && !complete) {
        *out = waitMore();
        return true;
    }
    if (best < 0) return false;
    *out = keyOf(AddedKeys[best].length, AddedKeys[best].key);
    return true;
}

}  // namespace

void termKeysClear() { AddedCount = 0; }

void termKeysAdd(const char *sequence, uint16_t key) {
    if (!sequence || sequence[0] != Esc || !key) return;
    size_t len = strlen(sequence);
    if (len < 2 || len >= sizeof AddedKeys[0].bytes || AddedCount >= static_cast<int>(sizeof AddedKeys / sizeof AddedKeys[0]))
        return;
    Added &a = AddedKeys[AddedCount++];
    memcpy(a.bytes, sequence, len);
    a.length = static_cast<int>(len);
    a.key = key;
}

uint16_t termCharacterKey(char32_t ch) {
    if (ch >= 32 && ch < 127) return static_cast<uint16_t>(ch);
    if (ch < 128) return 0;
    for (int i = 128; i < 256; i++)
        if (Cp437ToUnicode[i] == ch) return static_cast<uint16_t>(i);
    return 0;
}

DecodedInput termDecode(const uint8_t *bytes, int n, bool complete, bool utf8) {
    if (n <= 0) return waitMore();
    uint8_t b = bytes[0];
    if (!utf8 && (b == 0x9B || b == 0x8F)) {  // 8-bit CSI and SS3
        return b == 0x9B ? decodeCsi(bytes, n, 1, complete) : decodeSs3(bytes, n, 1, complete);
    }
    if (b != Esc) return decodeCharacter(bytes, n, complete, utf8);
    DecodedInput d;
    if (matchAdded(bytes, n, complete, &d)) return d;
    if (n == 1) return complete ? keyOf(1, K_ESC) : waitMore();
    if (bytes[1] == '[') {
        // ESC [ alone is Alt+[ : nothing.
        return decodeCsi(bytes, n, 2, complete);
    }
    if (bytes[1] == 'O') return decodeSs3(bytes, n, 2, complete);
    return decodeAlt(bytes, n, complete, utf8);
}
