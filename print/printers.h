// The printer types offered by the printer setup: each row's four control
// strings in caret notation ("^[" is ESC), its graphic class and its name.
// The setup copies a chosen row into the options record.
#pragma once
#include <cstdint>

struct OptionsRecord;

// Graphic classes of a printer (the options' PrinterClass).
enum : uint8_t {
    PRINTER_LASERJET = 0,  // HP LaserJet: PCL with soft fonts
    PRINTER_DESKJET = 1,   // HP DeskJet: PCL raster
    PRINTER_EPSON9 = 2,    // 9-pin Epson-compatible graphics
    PRINTER_EPSON24 = 3,   // 24-pin Epson-compatible graphics
    PRINTER_TEXT = 4,      // no graphics
    PRINTER_PDF = 5,       // PDF for the system's print spooler: graphics and text pages
};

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
