// The printer classes against the code that asks them: a graphic run starts
// exactly on the classes that have a graphic language, and in that
// language's device; and for every printer type of the setup's list, the
// setup's "graphic output" answer, the Graphic Form 1040 command and the
// graphic run agree.
#include <gtest/gtest.h>

#include <string>

#include "core/protocol.h"
#include "recio/taxreturn.h"
#include "graphic/device.h"
#include "graphic/graphic.h"
#include "manage/setup.h"
#include "print/printcmd.h"
#include "print/printers.h"
#include "tests/session.h"

namespace {

std::string Sent;
void captureSent(const uint8_t *bytes, size_t count) { Sent.append(reinterpret_cast<const char *>(bytes), count); }

// Starts a graphic run on a PrinterClass byte with the printer-language
// bytes captured; answers whether it started, with its bytes in Sent.
bool runStarts(int value) {
    auto keep = GraphicOut;
    GraphicOut = captureSent;
    Sent.clear();
    bool started = StartGraphicRun(value);
    if (started) EndGraphicRun();
    GraphicOut = keep;
    return started;
}

// The first bytes each language's device sends at the start of a run.
std::string runStartOf(GraphicLanguage language) {
    switch (language) {
    case GraphicLanguage::PclSoftFonts:
        return "\033E\033&a1L";  // reset, then the soft-font page setup
    case GraphicLanguage::PclRaster:
        return "\033E\033*t300R";  // reset, then 300-dpi raster graphics
    case GraphicLanguage::EscP:
        return "\r";
    case GraphicLanguage::Pdf:
    case GraphicLanguage::None:
        return "";  // the PDF copy goes out when the output closes
    }
    return "?";
}

TEST(PrinterClasses, AGraphicRunStartsExactlyOnTheClassesWithAGraphicLanguage) {
    for (const PrinterClassRow &c : PrinterClasses) {
        SCOPED_TRACE(c.name);
        bool hasGraphics = c.graphic != GraphicLanguage::None;
        EXPECT_EQ(c.refusesGraphic, !hasGraphics) << "refused exactly when it cannot draw";
        EXPECT_EQ(runStarts(c.value), hasGraphics);
        if (hasGraphics) {
            EXPECT_EQ(Sent.substr(0, runStartOf(c.graphic).size()), runStartOf(c.graphic)) << "in its own language";
        } else {
            EXPECT_EQ(Sent, "");
        }
    }
    // A byte no class has (an options file from another version): the
    // graphic command is not refused up front, but no run starts.
    for (int value : {int{PRINTER_CLASS_COUNT}, 0xFF, -1}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(&printerClass(value), &UnknownPrinterClass);
        EXPECT_FALSE(printerClass(value).refusesGraphic);
        EXPECT_FALSE(runStarts(value));
        EXPECT_EQ(Sent, "");
    }
}

class PrinterTypeAgreement : public Session {};

TEST_F(PrinterTypeAgreement, TheSetupTheGraphicCommandAndTheGraphicRunAgreeForEveryType) {
    openNewReturn("TYPES");
    const MenuItem graphic1040 = {"|Graphic Form 1040", MC_PRINT_1040, PRINT_GRAPHIC, nullptr, {}, 0, 0};
    for (int i = 0; i < PrinterTypeCount; i++) {
        SCOPED_TRACE(PrinterTypes[i].name);
        ASSERT_TRUE(copyPrinterType(Options, i));
        // What PRSU shows as "graphic output available".
        clearRecord(&MainRecord);
        setCurrentRecord(&MainRecord);
        printerSetupEvent(ShellReturn, EV_OPEN);
        char shown = MainRecord.strings[PrsuGraphicPosition - 1];
        // Print > Graphic Form 1040: refused, or on to the next box (ESC).
        std::string box;
        headlessCheck([&box] { box = headlessScreen(); });
        headlessKey(K_ESC);
        print1040Command(graphic1040);
        EXPECT_EQ(headlessPending(), 0);
        bool refused = box.find("GRAPHIC OUTPUT NOT AVAILABLE FOR CONFIGURED PRINTER") != std::string::npos;

        EXPECT_TRUE(shown == 'Y' || shown == 'N') << shown;
        EXPECT_EQ(shown == 'N', refused) << box;
        EXPECT_EQ(runStarts(Options.PrinterClass), !refused);
    }
}

}  // namespace
