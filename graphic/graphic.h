// The graphic Form 1040: each page is played from its page image (text in
// the form's fonts, rules and boxes) while the return's data lines are laid
// over it on a grid of 74 columns at ten to the inch and lines at six to
// the inch, and drawn for the printer class of the options: HP LaserJet
// soft fonts, HP DeskJet raster, Epson 9-pin and 24-pin bit images, or the
// PDF copy for the system's print spooler.
#pragma once
#include <cstdint>

// A run of consecutive Form 1040 pages on one printer class. False when it
// cannot start (the raster band cannot be had, or a class without graphics).
bool StartGraphicRun(int printerClass);
// Page 1 of a run uses the page-1 image, every later page the page-2 image.
void BeginGraphicPage(int page);
// One data line (cells of the print line, attributes cleared): the image is
// played until that line has been drawn. Nothing once the page has ended.
void DrawTextLine(const uint16_t *cells, int count);
// The rest of the page with empty lines, to its end.
void FinishGraphicPage();
// The page is given up (a stop while printing).
void AbortGraphicPage();
void EndGraphicRun();

// At start-up: the print command's graphic hooks and the PDF output.
void graphicBind();
// Set by benchmarks before the binding: no form is drawn, every printout
// keeps the typewriter style.
extern bool DrawnFormsOff;
