// The drawn forms: the schedules and forms whose PDF copy is a drawing of
// the form (data/graphic/<LAYOUT>.pg) with the return's figures placed in
// its boxes. Each page source says on which line of the data grid each line
// of its layout lands; the figures keep their layout columns.
#pragma once
#include <cstdint>

struct DrawnPageData {
    const char *layout;    // the layout whose figures the page takes (null ends the table)
    const uint8_t *bytes;  // the page image
    uint32_t size;
    int textLines;         // grid lines the image passes
    const int8_t *gridLine;  // per layout line 0-63: its grid line, -1 when it is not drawn
};
constexpr int DrawnLayoutLines = 64;
extern const DrawnPageData DrawnPages[];

// The drawn page of a layout, or null when it prints as text.
const DrawnPageData *drawnPageOf(const char *layoutName);

// A drawn page on the graphic run that is open: begun for a layout (a page
// held from before goes out first), the layout's lines by their number, and
// finished (a page that took no line is not drawn). Begun with null, the
// held page is dropped.
bool drawnFormExists(const char *layoutName);
void beginDrawnForm(const char *layoutName);
void drawnFormLine(int layoutLine, const uint16_t *cells, int count);
void finishDrawnForm();
