// The printer classes, each a row saying what it can do (graphics in which
// language, page printer, PDF), and the printer types offered by the printer
// setup: each type's four control strings in caret notation ("^[" is ESC),
// its class and its name. The setup copies a chosen type into the options.
#pragma once
#include <cstdint>

struct OptionsRecord;

// Printer classes (the options' PrinterClass byte). Each has its row in
// PrinterClasses below, which is what the rest of the program asks.
enum : uint8_t {
    PRINTER_LASERJET = 0,  // HP LaserJet: PCL with soft fonts
    PRINTER_DESKJET = 1,   // HP DeskJet: PCL raster
    PRINTER_EPSON9 = 2,    // 9-pin Epson-compatible graphics
    PRINTER_EPSON24 = 3,   // 24-pin Epson-compatible graphics
    PRINTER_TEXT = 4,      // no graphics
    PRINTER_PDF = 5,       // PDF for the system's print spooler: graphics and text pages
    PRINTER_CLASS_COUNT    // one past the last class; PrinterClasses has a row for each
};

// How a class draws the graphic Form 1040 (graphic/ holds the drawing).
enum class GraphicLanguage : uint8_t {
    None,          // no graphics: Form 1040 prints as text
    PclSoftFonts,  // HP PCL: downloaded soft fonts and rectangle fills
    PclRaster,     // HP PCL raster rows
    EscP,          // Epson ESC/P 8-dot bit images, 120 dpi passes interleaved to 240
    Pdf,           // PDF pages in page units, for the system's print spooler
};

// What a printer class is and can do.
struct PrinterClassRow {
    uint8_t value;             // its PrinterClass byte, which is also its index in PrinterClasses
    const char *name;          // what it is
    GraphicLanguage graphic;   // how the graphic Form 1040 is drawn
    uint16_t dpiX, dpiY;       // resolution of that drawing (0: drawn in page units)
    bool refusesGraphic;       // "GRAPHIC OUTPUT NOT AVAILABLE FOR CONFIGURED PRINTER"; setup shows "N"
    bool pagePrinter;          // printing by printer draws Form 1040 as a page image
    bool pdf;                  // printouts on the Printer and File destinations become a PDF document
};

inline constexpr PrinterClassRow PrinterClasses[] = {
    {PRINTER_LASERJET, "HP LaserJet", GraphicLanguage::PclSoftFonts, 300, 300, false, true, false},
    {PRINTER_DESKJET, "HP DeskJet", GraphicLanguage::PclRaster, 300, 300, false, true, false},
    {PRINTER_EPSON9, "Epson 9-pin", GraphicLanguage::EscP, 240, 216, false, false, false},
    {PRINTER_EPSON24, "Epson 24-pin", GraphicLanguage::EscP, 240, 180, false, false, false},
    {PRINTER_TEXT, "text only", GraphicLanguage::None, 0, 0, true, false, false},
    {PRINTER_PDF, "PDF", GraphicLanguage::Pdf, 0, 0, false, true, true},
};

// A PrinterClass byte that has no row (an options file from another
// version): the graphic Form 1040 is not refused up front, but no graphic
// run starts on it, and nothing else is done for it.
inline constexpr PrinterClassRow UnknownPrinterClass = {0xFF, "unknown", GraphicLanguage::None, 0, 0, false, false, false};

namespace printer_class_check {
constexpr bool rowsInOrder() {
    int i = 0;
    for (const PrinterClassRow &c : PrinterClasses)
        if (c.value != i++) return false;
    return true;
}
}  // namespace printer_class_check
static_assert(sizeof PrinterClasses / sizeof PrinterClasses[0] == PRINTER_CLASS_COUNT,
              "PrinterClasses needs one row for every printer class");
static_assert(printer_class_check::rowsInOrder(), "row n of PrinterClasses is the class with the value n");

// Whether a PrinterClass byte has its row, and the row of a byte
// (UnknownPrinterClass when it has none).
constexpr bool knownPrinterClass(int value) { return value >= 0 && value < PRINTER_CLASS_COUNT; }
constexpr const PrinterClassRow &printerClass(int value) {
    return knownPrinterClass(value) ? PrinterClasses[value] : UnknownPrinterClass;
}

struct PrinterType {
    const char *codes[4];  // underline on, underline off, bold on, bold off
    uint8_t printerClass;
    const char *name;
};

// The 14 types of the printer list, then PDF for the system's print
// spooler (the delivered default on this system).
constexpr int PrinterTypeCount = 15;
extern const PrinterType PrinterTypes[PrinterTypeCount];

// Copies row `index` (0..14) into options: the four codes blank-padded into
// PrinterCodes, the class into PrinterClass, the name blank-padded into
// PrinterName. An index outside the table changes nothing (false).
bool copyPrinterType(OptionsRecord &options, int index);
