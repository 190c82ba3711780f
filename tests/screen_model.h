// The screen of an 80x25 terminal as it would show the bytes a program
// writes to it: cursor addressing, clearing and characters (UTF-8); colours,
// modes and titles are passed over. Enough to read the program's screens
// back in tests and benchmarks that run it on a pseudo-terminal.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

class ScreenModel {
  public:
    ScreenModel() { clear(); }

    void feed(const std::string &bytes) {
        for (unsigned char b : bytes) step(b);
    }

    std::string text() const {
        std::string s;
        for (const auto &line : cells) {
            for (const std::string &c : line) s += c;
            s += '\n';
        }
        return s;
    }

    int cursorRow() const { return row; }
    int cursorColumn() const { return col; }
    // Row r (0-24) as text.
    std::string line(int r) const {
        std::string s;
        for (const std::string &c : cells[static_cast<size_t>(r)]) s += c;
        return s;
    }

  private:
    std::vector<std::vector<std::string>> cells;
    int row = 0, col = 0;
    enum { Text, Escape, Csi, Charset, Osc } state = Text;
    std::string params, pending;
    int pendingLeft = 0;

    void clear() { cells.assign(25, std::vector<std::string>(80, " ")); }

    void put(const std::string &ch) {
        if (col >= 80) {
            col = 0;
            row++;
        }
        if (row >= 0 && row < 25 && col >= 0) cells[static_cast<size_t>(row)][static_cast<size_t>(col)] = ch;
        col++;
    }

    void step(unsigned char b) {
        switch (state) {
        case Escape:
            if (b == '[') {
                state = Csi;
                params.clear();
            } else {
                state = (b == '(' || b == ')') ? Charset : b == ']' ? Osc : Text;
            }
            return;
        case Osc:  // a title or colour setting, up to BEL or ESC and backslash
            if (b == 7) state = Text;
            if (b == 0x1B) state = Escape;
            return;
        case Charset:
            state = Text;
            return;
        case Csi:
            if (b >= 0x40 && b <= 0x7E) {
                state = Text;
                if (b == 'H') {
                    int r = atoi(params.c_str()), c = 1;
                    size_t semi = params.find(';');
                    if (semi != std::string::npos) c = atoi(params.c_str() + semi + 1);
                    row = (r > 0 ? r : 1) - 1;
                    col = (c > 0 ? c : 1) - 1;
                } else if (b == 'J' && params == "2") {
                    clear();
                }
            } else {
                params += static_cast<char>(b);
            }
            return;
        case Text:
            break;
        }
        if (pendingLeft > 0) {  // the rest of a UTF-8 character
            pending += static_cast<char>(b);
            if (--pendingLeft == 0) put(pending);
            return;
        }
        if (b == 0x1B) {
            state = Escape;
        } else if (b == '\r') {
            col = 0;
        } else if (b == '\n') {
            row++;
        } else if (b >= 0xC0) {
            pending = std::string(1, static_cast<char>(b));
            pendingLeft = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        } else if (b >= 32 && b != 127) {
            put(std::string(1, static_cast<char>(b)));
        }
    }
};
