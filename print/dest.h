// Output destinations of printing: the choice box (printer, screen, file
// overwrite or append), the byte channel to a printer port or file, the
// printer line output with its emphasis, underline and final passes, and the
// screen preview with its paging gate. Line buffers are cells of 16 bits:
// character in bits 0-6, emphasis 0x80, underline 0x200, a 0 cell ends them.
#pragma once
#include <cstdint>
#include <string>

// Where the output of one print command goes.
enum Destination : char {
    DEST_NONE = 0,
    DEST_PRINTER = 'P',
    DEST_FILE = 'F',
    DEST_SCREEN = 'S',
};

// Cell bits of a print line buffer.
constexpr uint16_t LineCharMask = 0x7F;
constexpr uint16_t LineEmphasis = 0x80;
constexpr uint16_t LineUnderline = 0x200;
constexpr int LineCells = 81;  // 80 columns and the ending 0 cell
constexpr int PrintMargin = 5;  // blanks before every printed pass

// Index of the four printer codes (the options' PrinterCodes and PrintCodes).
enum : int { CODE_UNDERLINE_ON = 0, CODE_UNDERLINE_OFF = 1, CODE_BOLD_ON = 2, CODE_BOLD_OFF = 3 };

// State of the running print command shared by the job and the output:
// the destination chosen, the stop request (Ctrl-C, ESC at a prompt), the
// data-only flag of the current job, the first-line flag of the job (no line
// feed before the first line), the options' bold and underline switches taken
// for this command, and the four codes as counted byte strings (count, bytes).
extern Destination PrintDestination;
extern int PrintPort;  // printer port 0..2 of the channel, -1 when a file is used
extern volatile int StopRequested;
extern bool DataOnly;
extern bool FirstLineOfJob;
extern bool PrintBold, PrintUnderline;
extern uint8_t PrintCodes[4][16];

// Start of a print command: converts the options' four PrinterCodes (an
// invalid one becomes empty), takes UseBold and UseUnderline, resets the
// screen preview (no END skip, 23 lines), clears StopRequested and any
// Ctrl-C pressed before the command.
void preparePrintOutput();

// The destination box: "Printer type selected: " and the printer name, the
// choice line with the Screen choice when offerScreen. Asks for the file name
// and the overwrite/create questions, and opens the output. DEST_NONE when
// cancelled or when the file or printer could not be opened (already shown).
Destination ChooseDestination(bool offerScreen);
// Set by a program without a screen (the command line): the next print
// commands write to this open file (a copy of the descriptor is taken and
// closed at the end of each command) instead of asking; name is for
// messages. fd -1 asks again.
void presetPrintFile(int fd, const char *name);

void OutputChar(uint8_t ch);              // one byte to the channel (none on Screen)
void OutputString(const char *text);      // OutputChar for each byte
void OutputCounted(const uint8_t *codes);  // a counted string; nothing on Screen
void outputPageEnd();                     // "\r\f" unless the destination is Screen
// Ends the output: flushes, closes the file or device, waits for the printer
// command to finish. A failed write, close or command is shown in an error
// box; answers false then. Harmless when nothing is open.
bool CloseOutput();
bool outputFailed();  // some write failed since the destination was opened

// PDF output (a printer class whose row says pdf): while such a type is
// chosen, what a print command sends to the Printer or File destination is
// handed to these hooks (bound by the graphic layer) instead of the
// channel, and made into PDF pages that go out whole when the output is
// closed. Unbound, the bytes go to the channel as they are.
struct PdfOutputHooks {
    void (*begin)();           // the destination was opened
    void (*text)(uint8_t ch);  // one byte of a text printout (codes included)
    void (*end)();             // closing: the finished document goes out through outputRaw
};
extern PdfOutputHooks PdfOutput;
bool pdfOutputActive();
// Marks the open output failed: CloseOutput reports the message.
void outputFail(const char *message);
// Bytes straight to the channel, past the PDF hooks.
void outputRaw(const uint8_t *bytes, size_t count);

// Polls the terminal (so a Ctrl-C key is seen) and turns a pending Ctrl-C
// into StopRequested; other keys stay queued for later. Answers StopRequested.
bool checkBreak();

// One line buffer to the printer or file: line feed unless first of the job,
// then the emphasis pass, the underline pass and the final pass. The cells
// are used up (their bits and characters are changed).
void PrinterLine(uint16_t *cells);
// One line buffer to the screen, teletype fashion in the normal colour.
void ScreenLine(const uint16_t *cells);
// Screen preview paging: kind 1 before each line (false: suppress it), kind 2
// at the end of each page. Always true on other destinations.
bool ScreenGate(int kind);

// ---------------------------------------------------------------------------
// Printer ports on this system. Port n (0..2, LPTn+1; PRN is port 0) sends
// its bytes to what the environment variable ORVATA_LPT1..ORVATA_LPT3 names:
// either a device (one word naming a character device or FIFO, or any path
// under /dev/), written directly, or a print command line, split at blanks
// and tabs and started without a shell, which reads the bytes on its
// standard input. Unset, LPT1 uses the command "lp" when it is on the PATH;
// LPT2 and LPT3 have no default. An empty value means no printer.
extern const char *const PortVariables[3];  // "ORVATA_LPT1" ...
// The setting in force for a port: the variable's value, the default, or "".
std::string printerPortSetting(int port);
// Port of a device name ("PRN", "LPT1".."LPT3", any case), or -1.
int deviceNamePort(const char *name);
// The print-file path for a typed name: a name not beginning with '/' is
// looked for in the directories of TXPRINT (';'-separated); the first that
// holds the file wins, else the last one tried; without TXPRINT the name.
std::string printFilePath(const char *name);
