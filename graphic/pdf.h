// The PDF output of the graphic layer: the document a print command's
// output becomes when a PDF printer type is chosen (text printouts and
// graphic Form 1040 pages, in the order printed).
#pragma once
#include <cstddef>
#include <cstdint>

// The finished document's bytes go here; by default to the print channel.
extern void (*PdfOut)(const uint8_t *bytes, size_t count);

// The print output's PDF hooks (print/dest.h), also called by tests.
void pdfOutputBegin();
void pdfOutputText(uint8_t ch);
void pdfOutputEnd();
// Pages made since the output began.
int pdfPagesMade();

// Whether the PDF drawing module could be loaded (it is, at the first call).
bool pdfAvailable();

// Binds the print output's PDF hooks.
void pdfBind();
