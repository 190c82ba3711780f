// The setup screens: PREP (the paid preparers of TPREP.DAT), PRSU and PRSU2
// (printer and custom printer codes) and COLOR (screen colors, output mode,
// display type). Each runs its own loop instead of the data-screen loop and
// edits the preparer file or the options record instead of a return; all
// four close the open return when they open.
#pragma once
#include <cstdint>

#include "core/form.h"

// ---- the screen record's places (text positions from 1) -------------------

// PRSU and PRSU2 edit a copy of the options record in MainRecord: positions
// 1-5 are the printer setup's answers, and from position 101 on each
// position p holds options byte p - 39 (bytes 62-270, the end of the
// record), so the printer codes are at 101, 116, 131, 146 and the printer
// name (byte 140) at 179.
constexpr int PrsuPortPosition = 1;
constexpr int PrsuPaperPosition = 2;
constexpr int PrsuUnderlinePosition = 3;
constexpr int PrsuBoldPosition = 4;
constexpr int PrsuGraphicPosition = 5;
constexpr int PrsuOptionsPosition = 101;  // options byte PrsuOptionsFirstByte
constexpr int PrsuOptionsFirstByte = 62;
constexpr int PrsuNamePosition = 179;      // options byte 140, PrinterName
constexpr int PrsuNameWidth = 40;
constexpr int PrsuCodeWidth = 15;

// COLOR: the output mode and the display type (options bytes 46 and 47).
constexpr int ColorMethodPosition = 100;
constexpr int ColorDisplayPosition = 101;
constexpr int ColorSampleCount = 9;  // fields 1-9
// The color table entry each sample field edits (fields 1-9).
inline constexpr int ColorSampleEntries[ColorSampleCount] = {0, 2, 4, 6, 7, 8, 9, 10, 11};

// Special codes of the setup screens' checked fields.
constexpr int SetupCheckMethod = 1;   // COLOR field 10: "1", "2" or "3"
constexpr int SetupCheckDisplay = 2;  // COLOR field 11: "1" or "2"
constexpr int SetupCheckCode = 2;     // PRSU2 fields 1-4: caret notation
constexpr int SetupCheckDigit = 3;    // PRSU fields 1 and 2: "1", "2" or "3"

// PREP: the preparer file's record (Preparer of storage/prefs.h) is the
// screen record; field 1 is its number (slot 0).
constexpr int PrepNumberField = 1;
constexpr int HighestPreparerNumber = 20;

// The name written when a code is typed on PRSU2.
inline constexpr char CustomPrinterName[] = "Custom Printer Setup";

// ---- the handlers -----------------------------------------------------------

// The handlers of the rows. Called by the shell with EV_OPEN, each runs its
// screen until the user moves on; inside its loop it answers the events of
// the setup screens (EV_OPEN loads the fields, EV_CHECK_FIELD, EV_SETUP_SHOW
// and EV_SETUP_EDIT, EV_SHOULD_SAVE stores the fields into the options).
uint16_t colorSetupHandler(TaxReturn &, uint16_t event);
uint16_t printerSetupHandler(TaxReturn &, uint16_t event);
uint16_t preparerSetupHandler(TaxReturn &, uint16_t event);

// The events of the screens as their loops send them (for tests that drive
// a handler without its loop).
uint16_t colorSetupEvent(TaxReturn &, uint16_t event);
uint16_t printerSetupEvent(TaxReturn &, uint16_t event);

// The loop shared by PRSU, PRSU2 and COLOR, with the screen's event
// handler; printerList: F2 opens the printer list (PRSU). Returns when the
// user has left the screen; the options reach TOPTN.DAT (writeOptions) only
// when something changed.
void runSetupScreen(HandlerFn events, bool printerList);

// The PREP loop (returns when the user has left the screen).
void runPreparerSetup();

inline constexpr FormRow SetupScreenRows[] = {
    {"COLOR", ' ', ' ', colorSetupHandler}, {"PRSU", ' ', ' ', printerSetupHandler},
    {"PRSU2", ' ', ' ', printerSetupHandler}, {"PREP", ' ', ' ', preparerSetupHandler},
};
inline constexpr FormDescriptor SetupScreens = {"Setup screens", {}, SetupScreenRows, {}};
