// Headless terminal: a scripted stand-in for the real terminal. Input comes
// from a queue of steps (keys, clicks, signals, checks); every present keeps a
// copy of the cells, which tests read back as rows of code page 437 bytes.
#include "platform/headless.h"

#include <deque>
#include <utility>

namespace {

struct Step {
    TermEvent event;
    std::function<void()> check;  // set for a check step
};

std::deque<Step> Script;
CellGrid Frame;
int FrameCursorCol, FrameCursorRow;
uint16_t FrameCursorShape;
int Beeps, Frames;

bool headlessOpen(bool) { return true; }
void headlessClose() {}

void headlessPresent(const CellGrid &cells, int col, int row, uint16_t shape) {
    for (int r = 0; r < ScreenRows; r++)
        for (int c = 0; c < ScreenCols; c++) Frame[r][c] = cells[r][c];
    FrameCursorCol = col;
    FrameCursorRow = row;
    FrameCursorShape = shape;
    Frames++;
}

TermEvent headlessRead(int timeoutMs) {
    // The script is what the user types later, while the program waits: a
    // poll (typeahead check) never finds it.
    if (timeoutMs >= 0) return TermEvent{TE_NONE, 0, 0, 0};
    while (!Script.empty()) {
        Step step = std::move(Script.front());
        if (step.check) {
            Script.pop_front();
            step.check();
            continue;
        }
        Script.pop_front();
        return step.event;
    }
    // A wait on an empty script hands control back to the test.
    throw HeadlessEnd{};
}

void headlessBeep() { Beeps++; }
void headlessSetMono(bool) {}
void headlessSetMouse(bool) {}

}  // namespace

const TermBackend HeadlessBackend = {
    "headless", headlessOpen, headlessClose, headlessPresent, headlessRead, headlessBeep, headlessSetMono, headlessSetMouse,
};

void headlessReset() {
    Script.clear();
    for (auto &row : Frame)
        for (auto &cell : row) cell = Cell{0, 7};
    FrameCursorCol = FrameCursorRow = 0;
    FrameCursorShape = 0;
    Beeps = Frames = 0;
    termUse(&HeadlessBackend);
}

void headlessKey(uint16_t key) { Script.push_back(Step{TermEvent{TE_KEY, key, 0, 0}, nullptr}); }

void headlessKeys(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) headlessKey(k);
}

void headlessType(const std::string &text) {
    for (unsigned char ch : text) headlessKey(ch == '\n' ? 10 : ch);
}

void headlessClick(int col, int row) { Script.push_back(Step{TermEvent{TE_CLICK, 0, col, row}, nullptr}); }

void headlessSignal(int signo) {
    Script.push_back(Step{TermEvent{TE_SIGNAL, static_cast<uint16_t>(signo), 0, 0}, nullptr});
}

void headlessCheck(std::function<void()> check) { Script.push_back(Step{TermEvent{TE_NONE, 0, 0, 0}, std::move(check)}); }

int headlessPending() { return static_cast<int>(Script.size()); }

std::string headlessRow(int row) {
    std::string s;
    if (row < 0 || row >= ScreenRows) return s;
    for (int c = 0; c < ScreenCols; c++) {
        uint8_t ch = Frame[row][c].ch;
        s += static_cast<char>(ch == 0 ? ' ' : ch);
    }
    return s;
}

std::string headlessRowTrim(int row) {
    std::string s = headlessRow(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

uint8_t headlessAttr(int col, int row) { return Frame[row][col].attr; }
uint8_t headlessChar(int col, int row) { return Frame[row][col].ch; }
int headlessCursorCol() { return FrameCursorCol; }
int headlessCursorRow() { return FrameCursorRow; }
uint16_t headlessCursorShape() { return FrameCursorShape; }
int headlessBeeps() { return Beeps; }
int headlessFrames() { return Frames; }

std::string headlessScreen() {
    std::string s;
    for (int r = 0; r < ScreenRows; r++) {
        s += headlessRowTrim(r);
        s += '\n';
    }
    return s;
}
