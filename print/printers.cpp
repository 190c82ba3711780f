// The printer-type table of the printer setup, as constant data. Codes are
// in the caret notation of the options record (at most 15 characters, the
// width of a PrinterCodes field); names fit the 40 characters of PrinterName.
#include "print/printers.h"

#include <cstring>

#include "display/text.h"
#include "storage/prefs.h"

constexpr PrinterType PrinterTypes[PrinterTypeCount] = {
    {{"", "", "", ""}, PRINTER_TEXT, "Generic (no control codes)"},
    {{"^[E", "^[R", "^[O", "^[&"}, PRINTER_TEXT, "Brother - most models"},
    {{"^[X", "^[Y", "^[!", "^[\""}, PRINTER_TEXT, "C.Itoh 1550, 7500, 8510"},
    {{"^[_", "^[R", "^[O", "^[&"}, PRINTER_TEXT, "C.Itoh 1570, A10-20, F10-40"},
    {{"^[-1", "^[-0", "^[E", "^[F"}, PRINTER_TEXT, "Citizen"},
    {{"^[E", "^[R", "^[O", "^[&"}, PRINTER_TEXT, "Diablo"},
    {{"^[-1", "^[-0", "^[E", "^[F"}, PRINTER_EPSON9, "Epson FX Series"},
    {{"^[-1", "^[-0", "^[E", "^[F"}, PRINTER_EPSON24, "Epson LQ Series"},
    {{"^[&dD", "^[&d@", "^[(s3B", "^[(s0B"}, PRINTER_LASERJET, "HP LaserJet+, II, III, etc."},
    {{"^[&dD", "^[&d@", "^[(s3B", "^[(s0B"}, PRINTER_DESKJET, "HP InkJet/DeskJet"},
    {{"^[-1", "^[-0", "^[E", "^[F"}, PRINTER_EPSON9, "IBM ProPrinter"},
    {{"^[C", "^[D", "^[T", "^[I"}, PRINTER_TEXT, "Okidata 90, 180 series"},
    {{"^[-1", "^[-0", "^[E", "^[F"}, PRINTER_TEXT, "Panasonic"},
    {{"^[-1", "^[-0", "^[E", "^[F"}, PRINTER_TEXT, "Star Micronix"},
    // Text printouts become PDF pages; bold and underline keep the PCL codes.
    {{"^[&dD", "^[&d@", "^[(s3B", "^[(s0B"}, PRINTER_PDF, "PDF (system print spooler)"},
};

namespace {

constexpr int textLength(const char *s) {
    int n = 0;
    while (s[n]) n++;
    return n;
}

constexpr bool tableFits() {
    for (const PrinterType &p : PrinterTypes) {
        for (const char *code : p.codes)
            if (textLength(code) > 15) return false;
        if (textLength(p.name) > 40 || !knownPrinterClass(p.printerClass)) return false;
    }
    return true;
}

}  // namespace

static_assert(sizeof PrinterTypes / sizeof PrinterTypes[0] == PrinterTypeCount, "15 printer types");
static_assert(sizeof(OptionsRecord::PrinterCodes[0]) == 15 && sizeof(OptionsRecord::PrinterName) == 40,
              "printer codes 15 and name 40 characters in the options record");

bool copyPrinterType(OptionsRecord &options, int index) {
    static_assert(tableFits(), "every code fits 15 characters, every name 40, and every class has its row");
    if (index < 0 || index >= PrinterTypeCount) return false;
    const PrinterType &p = PrinterTypes[index];
    for (int i = 0; i < 4; i++) copyPad(options.PrinterCodes[i], p.codes[i], 15);
    options.PrinterClass = p.printerClass;
    copyPad(options.PrinterName, p.name, 40);
    return true;
}
