// The drawing step of a drawn form: the layout's data-only lines of one page
// are held by their layout line, each put on the grid line its page source
// gives, and the page image is then played with them in grid order, so a
// figure stands in its box whichever sections printed. A layout line that
// comes again (the form printed a second time in one job) starts a new page.
#include "graphic/drawn.h"

#include <cstring>

#include "graphic/device.h"
#include "graphic/graphic.h"

namespace {

constexpr int GridLines = 64;
constexpr int Cells = 80;

struct HeldPage {
    const DrawnPageData *page = nullptr;
    uint16_t cells[GridLines][Cells + 1];
    int count[GridLines];
    bool taken[DrawnLayoutLines];
    bool any = false;
};
HeldPage Held;

void clearHeld() {
    memset(Held.cells, 0, sizeof Held.cells);
    memset(Held.count, 0, sizeof Held.count);
    memset(Held.taken, 0, sizeof Held.taken);
    Held.any = false;
}

void drawHeld() {
    if (!Held.page || !Held.any) return;
    beginGraphicImage(Held.page->bytes, Held.page->size);
    for (int g = 0; g < Held.page->textLines && g < GridLines; g++) DrawTextLine(Held.cells[g], Held.count[g]);
    FinishGraphicPage();
    clearHeld();
}

}  // namespace

const DrawnPageData *drawnPageOf(const char *layoutName) {
    if (!layoutName) return nullptr;
    for (const DrawnPageData *p = DrawnPages; p->layout; p++)
        if (strcmp(p->layout, layoutName) == 0) return p;
    return nullptr;
}

bool drawnFormExists(const char *layoutName) { return drawnPageOf(layoutName) != nullptr; }

void beginDrawnForm(const char *layoutName) {
    if (!layoutName) {  // printing stopped: the held page is dropped
        clearHeld();
        Held.page = nullptr;
        return;
    }
    drawHeld();
    Held.page = drawnPageOf(layoutName);
    clearHeld();
}

void drawnFormLine(int layoutLine, const uint16_t *cells, int count) {
    if (!Held.page || layoutLine < 0 || layoutLine >= DrawnLayoutLines) return;
    if (Held.taken[layoutLine]) {
        const DrawnPageData *page = Held.page;
        drawHeld();
        Held.page = page;
    }
    Held.taken[layoutLine] = true;
    Held.any = true;
    int g = Held.page->gridLine[layoutLine];
    if (g < 0 || g >= GridLines) return;
    if (count > Cells) count = Cells;
    // Two layout lines on one grid line share it: the later one's figures
    // go over blanks only.
    for (int c = 0; c < count; c++) {
        uint16_t ch = cells[c];
        if ((ch & 0x7F) == 0) break;
        if (c >= Held.count[g] || (Held.cells[g][c] & 0x7F) == ' ' || Held.cells[g][c] == 0) Held.cells[g][c] = ch;
    }
    for (int c = Held.count[g]; c < count; c++)
        if (Held.cells[g][c] == 0) Held.cells[g][c] = ' ';
    if (count > Held.count[g]) Held.count[g] = count;
    Held.cells[g][Held.count[g]] = 0;
}

void finishDrawnForm() {
    drawHeld();
    Held.page = nullptr;
}
