// Start-up binding of the graphic Form 1040 into printing: the print
// command's graphic hooks and the PDF output of the print destinations.
#include "graphic/drawn.h"
#include "graphic/graphic.h"
#include "graphic/pdf.h"
#include "print/printcmd.h"

namespace {

void textLine(uint16_t *cells, int count) { DrawTextLine(cells, count); }

}  // namespace

bool DrawnFormsOff;

void graphicBind() {
    Graphic.openRun = StartGraphicRun;
    Graphic.beginPage = BeginGraphicPage;
    Graphic.textLine = textLine;
    Graphic.finishPage = FinishGraphicPage;
    Graphic.abandonPage = AbortGraphicPage;
    Graphic.closeRun = EndGraphicRun;
    Graphic.formDrawn = DrawnFormsOff ? nullptr : drawnFormExists;
    Graphic.beginForm = beginDrawnForm;
    Graphic.formLine = drawnFormLine;
    Graphic.finishForm = finishDrawnForm;
    pdfBind();
}
