// The menu bar on row 0 (nine titles and the two paging arrows) and its
// pull-down menus. Columns 0-79 and rows 0-24 of the text screen; the bar is
// row 0 and every pull-down opens below it from row 1.
#pragma once
#include <cstdint>

// Draws row 0: the titles and the paging arrows; records each title's column.
void drawMenuBar();

// Runs the menu: 0 when cancelled, otherwise the chosen command's result.
uint16_t runMenu();

// The menu's mouse rules: a key, or 0 when the click is not the menu's.
uint16_t menuClick(int buttons, int row, int col);
