// The PDF output's side in the program: the drawing itself lives in the
// module orvata-pdf.so (graphic/pdfdraw.cpp), loaded at the first PDF
// printout, so that cairo, FreeType and the libraries they bring are not
// loaded at start. The module is looked for beside the program, in
// ../lib/orvata (installed) and one folder up (the tests and benchmarks
// of a build tree).
#include "graphic/pdf.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <string>

#include "graphic/pdfmodule.h"
#include "platform/term.h"
#include "print/dest.h"

namespace {

void sendToOutput(const uint8_t *bytes, size_t count) { outputRaw(bytes, count); }
void writeDocument(const uint8_t *bytes, size_t count) { PdfOut(bytes, count); }

const PdfHost Host = {writeDocument, findGlyph, FontOutlines, Cp437ToUnicode};
const PdfModule *Module;
bool Tried;

std::string programDirectory() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string s(path, static_cast<size_t>(n));
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? "." : s.substr(0, slash);
}

// The module, loaded at the first call; null when it cannot be.
const PdfModule *module() {
    if (Tried) return Module;
    Tried = true;
    std::string dir = programDirectory();
    for (const std::string &path :
         {dir + "/orvata-pdf.so", dir + "/../lib/orvata/orvata-pdf.so", dir + "/../orvata-pdf.so"}) {
        if (access(path.c_str(), R_OK) != 0) continue;
        void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) continue;
        auto entry = reinterpret_cast<decltype(&orvataPdfModule)>(dlsym(handle, ORVATA_PDF_ENTRY));
        if (entry) Module = entry(&Host);
        if (Module) break;
        dlclose(handle);
    }
    return Module;
}

// Without the module a PDF printout makes no document and the graphic run
// cannot start.
bool runStart() { return module() && Module->device.runStart(); }
void pageStart() { Module->device.pageStart(); }
int character(int font, int code, int32_t x, int32_t y) { return Module->device.character(font, code, x, y); }
void rule(int32_t x, int32_t y, int32_t w, int32_t h) { Module->device.rule(x, y, w, h); }
void shade(int32_t x, int32_t y, int32_t w, int32_t h) { Module->device.shade(x, y, w, h); }
void pageEnd() { Module->device.pageEnd(); }
void pageAbort() { Module->device.pageAbort(); }
void runEnd() { Module->device.runEnd(); }

}  // namespace

void (*PdfOut)(const uint8_t *bytes, size_t count) = sendToOutput;

const GraphicDevice PdfDevice = {runStart, pageStart, character, rule, shade, pageEnd, pageAbort, runEnd};

void pdfOutputBegin() {
    if (module()) Module->begin();
    else outputFail("CAN'T LOAD THE PDF MODULE orvata-pdf.so");
}
void pdfOutputText(uint8_t ch) {
    if (module()) Module->text(ch);
}
void pdfOutputEnd() {
    if (module()) Module->end();
}
int pdfPagesMade() { return module() ? Module->pagesMade() : 0; }
bool pdfAvailable() { return module() != nullptr; }

void pdfBind() {
    PdfOutput.begin = pdfOutputBegin;
    PdfOutput.text = pdfOutputText;
    PdfOutput.end = pdfOutputEnd;
}
