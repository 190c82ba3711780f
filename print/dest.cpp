// Output destinations of printing: the choice box, the byte channel (a print
// file, a printer device, or a print command fed through a pipe), the printer
// line passes and the screen preview. Lines are cells of 16 bits (character
// bits 0-6, emphasis 0x80, underline 0x200); columns count from 1 in notes.
#include "print/dest.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/number.h"
#include "display/text.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/term.h"
#include "core/exit.h"
#include "print/printers.h"
#include "storage/prefs.h"

Destination PrintDestination;
int PrintPort = -1;
volatile int StopRequested;
bool DataOnly;
bool FirstLineOfJob = true;
bool PrintBold, PrintUnderline;
uint8_t PrintCodes[4][16];

const char *const PortVariables[3] = {"ORVATA_LPT1", "ORVATA_LPT2", "ORVATA_LPT3"};
PdfOutputHooks PdfOutput;

namespace {

// Names that select a printer port instead of a file.
struct DeviceName {
    const char *name;
    int port;
};
constexpr DeviceName DeviceNames[] = {{"PRN", 0}, {"LPT1", 0}, {"LPT2", 1}, {"LPT3", 2}};

constexpr int DestBoxRow = 9;      // top row of the destination and file boxes
// The file name field: as wide as the question box can be on the screen
// (its prompt, the field and the frame's 6 columns in 80).
constexpr int PrintFileNameWidth = 80 - 6 - 19 - 1;
static_assert(PrintFileNameWidth < static_cast<int>(sizeof EditText), "the name fits the answer buffer");
constexpr int PreviewLines = 23;   // lines of a screen preview page (rows 0-22)
constexpr int WaitStepMs = 20;     // poll interval while the printer does not take bytes
constexpr int StopGraceMs = 1000;  // a stopped print command gets this long to end by itself
constexpr int KillGraceMs = 1000;  // after SIGTERM, this long before SIGKILL
constexpr int WaitNoticeMs = 300;  // a wait for the command longer than this is shown

enum ChannelKind { CH_NONE, CH_FILE, CH_DEVICE, CH_COMMAND };

// The open output channel. Bytes collect in buf and go out when it is full
// and at the end; a print command is started with the first bytes that go
// out, so a print that sends nothing but printer codes starts no job.
struct Channel {
    ChannelKind kind;
    int fd;                          // file, device, or the command's standard input
    int port;                        // 0..2 for a printer, -1 for a file
    std::string name;                // path, device or command line, for messages
    std::vector<std::string> words;  // the command line split into words
    pid_t pid;                       // running command, 0 before it starts
    int errFd;                       // read end of the command's standard error
    std::string errText;             // first bytes the command wrote there
    bool failed;                     // a write or the start failed: output is dropped
    std::string failure;             // message for the error box
    bool stoppedByUs;                // the command was ended on a stop request
    long content;                    // bytes other than printer codes
    size_t used;
    uint8_t buf[4096];
};
Channel Out = {CH_NONE, -1, -1, {}, {}, 0, -1, {}, false, {}, false, 0, 0, {}};

struct sigaction SavedPipeAction;
bool PipeActionSaved;
bool CloserAdded;

int ScreenLinesLeft = PreviewLines;
bool ScreenEndSkip;
bool OfferScreen;
bool PdfActive;  // the open output is being made into PDF
int PresetFd = -1;       // presetPrintFile: the file every command writes to
std::string PresetName;

// A Printer or File destination just opened: with a PDF printer type its
// bytes go to the PDF output from now on.
Destination opened(Destination d) {
    PdfActive = d != DEST_SCREEN && printerClass(Options.PrinterClass).pdf && PdfOutput.begin && PdfOutput.text &&
                PdfOutput.end;
    if (PdfActive) PdfOutput.begin();
    return d;
}

long nowMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

std::string upperText(const char *s) {
    std::string t(s ? s : "");
    for (char &c : t) c = upperChar(c);
    return t;
}

// A long path shown in a box: its tail after "...", at most max characters.
std::string shortPath(const std::string &path, size_t max) {
    if (path.size() <= max) return path;
    if (max < 4) return path.substr(path.size() - max);
    return "..." + path.substr(path.size() - (max - 3));
}

std::vector<std::string> splitWords(const std::string &line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') i++;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A setting of one word under /dev/, or naming a character device or FIFO,
// is a device written directly; anything else is a command line.
bool isDeviceSetting(const std::vector<std::string> &words) {
    if (words.size() != 1) return false;
    if (words[0].rfind("/dev/", 0) == 0) return true;
    struct stat st;
    return stat(words[0].c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

void fail(const std::string &message) {
    if (Out.failed) return;
    Out.failed = true;
    Out.failure = message;
}

void failErrno(int err) {
    std::string reason = upperText(strerror(err));
    char line[160];
    if (Out.kind == CH_FILE)
        snprintf(line, sizeof line, "CAN'T WRITE PRINT FILE \"%s\": %s", shortPath(Out.name, 30).c_str(), reason.c_str());
    else if (Out.kind == CH_DEVICE)
        snprintf(line, sizeof line, "PRINTER LPT%d (%s) FAILED: %s", Out.port + 1, shortPath(Out.name, 24).c_str(),
                 reason.c_str());
    else
        snprintf(line, sizeof line, "PRINTER COMMAND \"%s\" DID NOT TAKE ALL OUTPUT: %s",
                 shortPath(Out.words.empty() ? Out.name : Out.words[0], 20).c_str(), reason.c_str());
    fail(line);
}

// Reads what the command wrote to its standard error; keeps the first bytes.
void drainErrors() {
    if (Out.errFd < 0) return;
    char chunk[256];
    for (;;) {
        ssize_t n = read(Out.errFd, chunk, sizeof chunk);
        if (n > 0) {
            if (Out.errText.size() < 200) Out.errText.append(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            close(Out.errFd);
            Out.errFd = -1;
        }
        return;
    }
}

// The first line of the command's error output, printable characters only.
std::string firstErrorLine() {
    std::string line;
    for (char c : Out.errText) {
        if (c == '\n' || c == '\r') {
            if (!line.empty()) break;
            continue;
        }
        line += (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// Waits up to WaitStepMs for the channel to take bytes (or the command's
// error output to arrive, which is read so the command never blocks on it).
void waitStep(bool forWrite) {
    struct pollfd fds[2];
    int n = 0;
    if (forWrite && Out.fd >= 0) fds[n++] = pollfd{Out.fd, POLLOUT, 0};
    if (Out.errFd >= 0) fds[n++] = pollfd{Out.errFd, POLLIN, 0};
    if (n == 0) {
        struct timespec ts = {0, WaitStepMs * 1000000L};
        nanosleep(&ts, nullptr);
    } else {
        poll(fds, static_cast<nfds_t>(n), WaitStepMs);
    }
    drainErrors();
}

void restorePipeAction() {
    if (PipeActionSaved) sigaction(SIGPIPE, &SavedPipeAction, nullptr);
    PipeActionSaved = false;
}

// Ends a running command at once (program exit while printing).
void killCommand() {
    if (Out.pid > 0) {
        ChildProcess child{Out.pid, -1, -1};
        processKill(child);
        Out.pid = 0;
    }
    restorePipeAction();
}

// Starts the print command with a pipe as its standard input. No shell is
// involved: the words go to execvp as they are, so nothing typed or set can
// change which program runs beyond the setting's first word.
bool startCommand() {
    // Writes to a command that has ended fail with EPIPE instead of a signal.
    struct sigaction ignore;
    memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    if (!PipeActionSaved && sigaction(SIGPIPE, &ignore, &SavedPipeAction) == 0) PipeActionSaved = true;
    ChildProcess child;
    StartFailure failure;
    int err = processStart(Out.words, child, failure);
    if (failure == StartFailure::Pipe) {
        failErrno(err);
        restorePipeAction();
        return false;
    }
    if (failure != StartFailure::None) {
        char line[160];
        snprintf(line, sizeof line, "CAN'T START PRINTER COMMAND \"%s\": %s", shortPath(Out.words[0], 24).c_str(),
                 upperText(strerror(err)).c_str());
        fail(line);
        restorePipeAction();
        return false;
    }
    Out.fd = child.inFd;
    Out.errFd = child.errFd;
    Out.pid = child.pid;
    if (!CloserAdded) {
        addExitCloser(killCommand);
        CloserAdded = true;
    }
    return true;
}

// Sends the collected bytes. While the printer does not take them, waits
// and polls for Ctrl-C; with a stop requested, the bytes it will not take
// are dropped, as a busy printer port drops them.
void flushOut() {
    if (Out.used == 0) return;
    if (Out.failed || (Out.kind == CH_COMMAND && Out.pid == 0 && !startCommand())) {
        Out.used = 0;
        return;
    }
    size_t off = 0;
    bool shown = false;
    checkBreak();
    while (off < Out.used) {
        ssize_t n = write(Out.fd, Out.buf + off, Out.used - off);
        if (n > 0) {
            off += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (checkBreak()) break;
            if (!shown) {
                displayFlush();  // the status line tells how to stop
                shown = true;
            }
            waitStep(true);
            continue;
        }
        failErrno(n < 0 ? errno : EIO);
        break;
    }
    Out.used = 0;
    drainErrors();
}

void putByte(uint8_t ch) {
    if (Out.kind == CH_NONE) return;
    Out.buf[Out.used++] = ch;
    if (Out.used == sizeof Out.buf) flushOut();
}

// Waits for the command to end after its input was closed. Ctrl-C ends the
// wait by stopping the command; a command of a stopped print gets a short
// time to finish by itself. A wait that lasts is shown on the status line.
void waitForCommand() {
    bool stoppedBefore = StopRequested != 0;
    long start = nowMs(), termAt = 0;
    bool termSent = false, killSent = false, noticeShown = false;
    Cell savedLine[ScreenCols];
    int status = 0;
    for (;;) {
        if (processEnded(ChildProcess{Out.pid, -1, -1}, status)) break;
        long now = nowMs();
        bool stop = checkBreak();
        if (!termSent && stop && (!stoppedBefore || now - start >= StopGraceMs)) {
            processSignalGroup(ChildProcess{Out.pid, -1, -1}, SIGTERM);
            termSent = true;
            termAt = now;
            Out.stoppedByUs = true;
        }
        if (termSent && !killSent && now - termAt >= KillGraceMs) {
            processSignalGroup(ChildProcess{Out.pid, -1, -1}, SIGKILL);
            killSent = true;
        }
        if (!noticeShown && now - start >= WaitNoticeMs) {
            readCells(savedLine, 0, 23, ScreenCols);
            showHintText("WAITING FOR THE PRINTER COMMAND, CONTROL-C TO STOP IT");
            displayFlush();
            noticeShown = true;
        }
        waitStep(false);
    }
    Out.pid = 0;
    drainErrors();
    if (noticeShown) writeCells(savedLine, 0, 23, ScreenCols);
    if (Out.stoppedByUs) return;
    const std::string word = shortPath(Out.words.empty() ? Out.name : Out.words[0], 20);
    std::string errLine = firstErrorLine();
    char line[200];
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        snprintf(line, sizeof line, "PRINTER COMMAND \"%s\" FAILED (EXIT %d)%s%s", word.c_str(), WEXITSTATUS(status),
                 errLine.empty() ? "" : ": ", errLine.c_str());
        Out.failed = false;  // the command's own report says more than EPIPE
        fail(line);
    } else if (WIFSIGNALED(status)) {
        snprintf(line, sizeof line, "PRINTER COMMAND \"%s\" ENDED BY SIGNAL %d", word.c_str(), WTERMSIG(status));
        Out.failed = false;
        fail(line);
    }
}

void resetChannel() {
    Out.kind = CH_NONE;
    Out.fd = -1;
    Out.port = -1;
    Out.name.clear();
    Out.words.clear();
    Out.pid = 0;
    Out.errFd = -1;
    Out.errText.clear();
    Out.failed = false;
    Out.failure.clear();
    Out.stoppedByUs = false;
    Out.content = 0;
    Out.used = 0;
}

// Selects printer port `port` as the channel: opens its device, or checks
// that its command exists (it starts with the first bytes). False after
// showing why the printer cannot be used.
bool openPort(int port) {
    std::string setting = printerPortSetting(port);
    std::vector<std::string> words = splitWords(setting);
    if (words.empty()) {
        errorBoxf("NO PRINTER SET UP FOR LPT%d: SET %s TO A PRINT COMMAND OR DEVICE", port + 1, PortVariables[port]);
        return false;
    }
    resetChannel();
    Out.port = port;
    Out.name = setting;
    if (isDeviceSetting(words)) {
        int fd = open(words[0].c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            errorBoxf("PRINTER LPT%d NOT READY: %s: %s", port + 1, shortPath(words[0], 24).c_str(),
                      upperText(strerror(errno)).c_str());
            return false;
        }
        Out.kind = CH_DEVICE;
        Out.fd = fd;
        return true;
    }
    if (!processCommandExists(words[0])) {
        errorBoxf("PRINTER COMMAND NOT FOUND: \"%s\" (LPT%d, SEE %s)", shortPath(words[0], 24).c_str(), port + 1,
                  PortVariables[port]);
        return false;
    }
    Out.kind = CH_COMMAND;
    Out.words = words;
    return true;
}

// The destination letter: any other key (ENTER too) is refused in an
// error box that names the choices; nothing is echoed.
int destinationReader(int col, int row) {
    for (;;) {
        setCursor(col, row);
        uint16_t k = readEvent();
        if (k < 256) k = static_cast<uint16_t>(upperChar(static_cast<char>(k)));
        if (k == K_ESC) return 0;
        if (k == 'P' || k == 'O' || k == 'A' || (k == 'S' && OfferScreen)) return k;
        errorBox(OfferScreen ? "MUST BE \"P\", \"S\", \"O\" or \"A\" (ESC TO CANCEL)"
                             : "MUST BE \"P\", \"O\" or \"A\" (ESC TO CANCEL)",
                 0);
    }
}

// A Yes/No question whose text holds the path: the path is shortened so the
// question box stays on the screen.
bool askAboutPath(const char *format, const std::string &path) {
    int overhead = static_cast<int>(strlen(format)) - 2 + visibleLength("?  |Yes/|No?") + 7;
    size_t room = overhead < 76 ? static_cast<size_t>(76 - overhead) : 4;
    char question[128];
    snprintf(question, sizeof question, format, shortPath(path, room).c_str());
    return askYesNo(DestBoxRow, question);
}

Destination chooseFile(bool append) {
    // Case is kept: file names on this system are case-sensitive (device names are matched in any case).
    askBoxEdit(DestBoxRow, nullptr, "FILE NAME (or ESC):", PrintFileNameWidth, "");
    if (LastKey == K_ESC) return DEST_NONE;
    char typed[PrintFileNameWidth + 1];
    memcpy(typed, EditText, PrintFileNameWidth);
    typed[PrintFileNameWidth] = 0;
    trimRight(typed);
    if (!typed[0]) return DEST_NONE;
    std::string path = printFilePath(typed);
    int port = deviceNamePort(path.c_str());
    if (port >= 0) {
        // A device name is the printer port, whatever the mode: it always
        // exists and is never created or overwritten.
        if (!openPort(port)) return DEST_NONE;
        PrintPort = port;
        return opened(PrintDestination = DEST_FILE);
    }
    bool exists = fileExists(path.c_str());
    if (!append && exists && !askAboutPath("\"%s\" EXISTS, OVERWRITE", path)) return DEST_NONE;
    if (append && !exists && !askAboutPath("CREATE FILE \"%s\"", path)) return DEST_NONE;
    // Print files hold taxpayer data: created for the owner only, like returns.
    // Opened without waiting, so a FIFO without a reader cannot block the
    // open; what it names must be a file (or a device, as a printer is).
    int flags = O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : O_TRUNC);
    int fd = open(path.c_str(), flags, 0600);
    struct stat st = {};
    if (fd >= 0 && (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)))) {
        close(fd);
        fd = -1;
    }
    if (fd < 0) {
        errorBoxf("CAN'T OPEN PRINT FILE \"%s\"", shortPath(path, 50).c_str());
        return DEST_NONE;
    }
    if (S_ISREG(st.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    resetChannel();
    Out.kind = CH_FILE;
    Out.fd = fd;
    Out.name = path;
    PrintPort = -1;
    return opened(PrintDestination = DEST_FILE);
}

void clearRow(int row) {
    selectNormal();
    putPadded(0, row, "", ScreenCols);
}

void clearPreview() {
    for (int r = 0; r <= 23; r++) clearRow(r);
    setCursor(0, 23);
}

}  // namespace

std::string printerPortSetting(int port) {
    if (port < 0 || port > 2) return std::string();
    const char *value = getenv(PortVariables[port]);
    if (value) return value;
    if (port == 0 && processCommandExists("lp")) return "lp";
    return std::string();
}

int deviceNamePort(const char *name) {
    if (!name) return -1;
    for (const DeviceName &d : DeviceNames)
        if (strcasecmp(name, d.name) == 0) return d.port;
    return -1;
}

std::string printFilePath(const char *name) {
    if (!name) return std::string();
    if (name[0] == '/') return name;
    const char *list = getenv("TXPRINT");
    if (!list) return name;
    // Each directory in turn; the first that holds the file is used, and when
    // none does, the last one tried (the file is created there).
    std::string last;
    const char *p = list;
    for (;;) {
        const char *end = strchr(p, ';');
        size_t len = end ? static_cast<size_t>(end - p) : strlen(p);
        if (len > 0) {
            std::string candidate(p, len);
            if (candidate.back() != '/') candidate += '/';
            candidate += name;
            if (fileExists(candidate.c_str())) return candidate;
            last = candidate;
        }
        if (!end) break;
        p = end + 1;
    }
    return last.empty() ? std::string(name) : last;
}

void preparePrintOutput() {
    for (int i = 0; i < 4; i++) {
        char text[16];
        memcpy(text, Options.PrinterCodes[i], 15);
        text[15] = 0;
        if (!parseControlCodes(text, 15, PrintCodes[i])) PrintCodes[i][0] = 0;
    }
    PrintBold = Options.UseBold != 0;
    PrintUnderline = Options.UseUnderline != 0;
    ScreenEndSkip = false;
    ScreenLinesLeft = PreviewLines;
    StopRequested = 0;
    BreakFlag = 0;
    FirstLineOfJob = true;
}

void presetPrintFile(int fd, const char *name) {
    PresetFd = fd;
    PresetName = name ? name : "";
}

Destination ChooseDestination(bool offerScreen) {
    if (Out.kind != CH_NONE) CloseOutput();
    PrintDestination = DEST_NONE;
    if (PresetFd >= 0) {
        int fd = fcntl(PresetFd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            errorBoxf("CAN'T OPEN PRINT FILE \"%s\"", shortPath(PresetName, 50).c_str());
            return DEST_NONE;
        }
        resetChannel();
        Out.kind = CH_FILE;
        Out.fd = fd;
        Out.name = PresetName;
        PrintPort = -1;
        return opened(PrintDestination = DEST_FILE);
    }
    char printer[41];
    memcpy(printer, Options.PrinterName, 40);
    printer[40] = 0;
    trimRight(printer);
    char title[80];
    snprintf(title, sizeof title, "Printer type selected: %s", printer);
    char prompt[80];
    snprintf(prompt, sizeof prompt, "Select: |Printer,%s File-|Overwrite, File-|Append", offerScreen ? " |Screen," : "");
    OfferScreen = offerScreen;
    int key = askBox(DestBoxRow, title, prompt, 1, destinationReader);
    switch (key) {
    case 'P': {
        int port = Options.PrinterPort - '1';
        if (port < 0 || port > 2) port = 0;  // an unset port is LPT1
        if (!openPort(port)) return DEST_NONE;
        PrintPort = port;
        return opened(PrintDestination = DEST_PRINTER);
    }
    case 'S':
        clearRow(23);
        setCursor(0, 23);
        PrintPort = -1;
        return PrintDestination = DEST_SCREEN;
    case 'O':
        return chooseFile(false);
    case 'A':
        return chooseFile(true);
    default:
        return DEST_NONE;
    }
}

bool checkBreak() {
    for (int i = 0; i < 32; i++) {
        TermEvent ev = Term->read(0);
        if (ev.kind == TE_NONE) break;
        if (ev.kind == TE_KEY) pushKey(ev.key);
        if (ev.kind == TE_SIGNAL) quitProgram(-(128 + ev.key));
    }
    if (BreakFlag) {
        BreakFlag = 0;
        StopRequested = 1;
    }
    return StopRequested != 0;
}

void OutputChar(uint8_t ch) {
    if (PrintDestination == DEST_SCREEN || Out.kind == CH_NONE) return;
    if (PdfActive) {
        PdfOutput.text(ch);
        return;
    }
    Out.content++;
    putByte(ch);
}

void outputFail(const char *message) { fail(message); }

void outputRaw(const uint8_t *bytes, size_t count) {
    if (Out.kind == CH_NONE) return;
    for (size_t i = 0; i < count; i++) {
        Out.content++;
        putByte(bytes[i]);
    }
}

bool pdfOutputActive() { return PdfActive; }

void OutputString(const char *text) {
    if (!text) return;
    checkBreak();
    for (; *text; text++) OutputChar(static_cast<uint8_t>(*text));
}

void OutputCounted(const uint8_t *codes) {
    if (PrintDestination == DEST_SCREEN || Out.kind == CH_NONE || !codes) return;
    for (int i = 1; i <= codes[0]; i++) {
        if (PdfActive)
            PdfOutput.text(codes[i]);
        else
            putByte(codes[i]);
    }
}

void outputPageEnd() {
    if (PrintDestination != DEST_SCREEN) OutputString("\r\f");
}

bool outputFailed() { return Out.failed; }

bool CloseOutput() {
    if (PdfActive) {
        // The document goes out whole: a stop asked for while the pages were
        // made is not taken for this write (a new Ctrl-C still ends it).
        PdfActive = false;
        int stop = StopRequested;
        StopRequested = 0;
        BreakFlag = 0;
        PdfOutput.end();
        if (stop) StopRequested = stop;
    }
    switch (Out.kind) {
    case CH_NONE:
        break;
    case CH_FILE:
        flushOut();
        if (close(Out.fd) != 0) failErrno(errno);
        break;
    case CH_DEVICE:
        if (Out.content == 0) Out.used = 0;  // printer codes alone are no print
        flushOut();
        if (close(Out.fd) != 0) failErrno(errno);
        break;
    case CH_COMMAND:
        if (Out.pid == 0 && Out.content == 0) Out.used = 0;
        flushOut();
        if (Out.pid > 0) {
            close(Out.fd);
            Out.fd = -1;
            waitForCommand();
        }
        if (Out.errFd >= 0) close(Out.errFd);
        Out.errFd = -1;
        restorePipeAction();
        break;
    }
    bool ok = !Out.failed;
    std::string message = Out.failure;
    resetChannel();
    if (!ok) errorBox(message.c_str(), 1);
    return ok;
}

namespace {

// The last columns of a printer line: of text (n), of emphasised text (e)
// and of underline (u), blank or not.
struct LineExtent {
    int n = 0, e = 0, u = 0;
};

// Takes off the attributes the options or the data-only print leave out,
// and measures what is left.
LineExtent maskLineAttributes(uint16_t *cells) {
    LineExtent x;
    for (int i = 0; i < LineCells - 1 && cells[i]; i++) {
        if (!PrintBold) cells[i] &= static_cast<uint16_t>(~LineEmphasis);
        if (!PrintUnderline || DataOnly) cells[i] &= static_cast<uint16_t>(~LineUnderline);
        bool blank = (cells[i] & LineCharMask) == ' ';
        if (!blank) x.n = i + 1;
        if (!blank && (cells[i] & LineEmphasis)) x.e = i + 1;
        if (cells[i] & LineUnderline) x.u = i + 1;
    }
    return x;
}

void outputMargin() {
    for (int i = 0; i < PrintMargin; i++) OutputChar(' ');
}

// Emphasis pass over the first n cells: with a bold code the emphasised runs
// print in bold and are done; without one they are struck again by the later
// passes. Answers how many cells are left for them.
int emphasisPass(uint16_t *cells, int n) {
    const uint8_t *boldOn = PrintCodes[CODE_BOLD_ON], *boldOff = PrintCodes[CODE_BOLD_OFF];
    outputMargin();
    uint16_t mask = boldOn[0] ? LineEmphasis : 0;
    bool on = false;
    int last = 0;
    for (int i = 0; i < n; i++) {
        if (cells[i] & mask) {
            cells[i] &= static_cast<uint16_t>(~mask);
            if (!on) OutputCounted(boldOn);
            on = true;
        } else if (on) {
            OutputCounted(boldOff);
            on = false;
        }
        OutputChar(static_cast<uint8_t>(cells[i] & LineCharMask));
        if (!(cells[i] & LineEmphasis)) cells[i] = static_cast<uint16_t>((cells[i] & ~LineCharMask) | ' ');
        if ((cells[i] & LineCharMask) != ' ' || (cells[i] & LineUnderline)) last = i + 1;
    }
    if (on) OutputCounted(boldOff);
    OutputChar(13);
    return last;
}

// Underline pass over the first n cells: with an underline code the runs
// print underlined; without one, underscores go under them and the text
// comes after. Answers how many cells are left to strike over.
int underlinePass(uint16_t *cells, int n) {
    const uint8_t *ulOn = PrintCodes[CODE_UNDERLINE_ON], *ulOff = PrintCodes[CODE_UNDERLINE_OFF];
    outputMargin();
    uint16_t mask = ulOn[0] ? LineUnderline : 0;
    bool on = false;
    int last = 0;
    for (int i = 0; i < n; i++) {
        if (cells[i] & mask) {
            cells[i] &= static_cast<uint16_t>(~mask);
            if (!on) OutputCounted(ulOn);
            on = true;
        } else if (on) {
            OutputCounted(ulOff);
            on = false;
        }
        if (cells[i] & LineUnderline) {
            OutputChar('_');
        } else {
            OutputChar(static_cast<uint8_t>(cells[i] & LineCharMask));
            cells[i] = static_cast<uint16_t>((cells[i] & ~LineCharMask) | ' ');
        }
        if ((cells[i] & LineCharMask) != ' ') last = i + 1;
    }
    if (on) OutputCounted(ulOff);
    OutputChar(13);
    return last;
}

// Final pass: what is left of the first n cells, struck over.
void finalPass(const uint16_t *cells, int n) {
    outputMargin();
    for (int i = 0; i < n; i++) OutputChar(static_cast<uint8_t>(cells[i] & LineCharMask));
    OutputChar(13);
}

}  // namespace

void PrinterLine(uint16_t *cells) {
    checkBreak();
    if (!FirstLineOfJob) OutputChar(10);
    FirstLineOfJob = false;
    LineExtent x = maskLineAttributes(cells);
    int n = x.n;
    if (x.e > 0) n = emphasisPass(cells, n);
    if (x.u > n) n = x.u;
    if (n <= 0) return;
    n = underlinePass(cells, n);
    if (n > 0) finalPass(cells, n);
}

void ScreenLine(const uint16_t *cells) {
    selectNormal();
    for (int i = 0; i < LineCells - 1 && cells[i]; i++) putChar(static_cast<uint8_t>(cells[i] & LineCharMask));
    putChar(10);
}

bool ScreenGate(int kind) {
    if (PrintDestination != DEST_SCREEN) return true;
    if (kind == 1) {
        if (ScreenEndSkip) return false;
        int n = ScreenLinesLeft--;
        if (n > 0) return true;
        for (;;) {
            showHintText("Next:  \x19=line  PGDN=screen  END=page  ESC=quit");
            setCursor(0, 23);
            uint16_t k = readEvent();
            switch (k) {
            case K_ESC:
                StopRequested = 1;
                return false;
            case K_END:
                ScreenLinesLeft = PreviewLines;
                ScreenEndSkip = true;
                clearPreview();
                return false;
            case K_DOWN:
                ScreenLinesLeft = 0;
                clearRow(23);
                setCursor(0, 23);
                return true;
            case K_PGDN:
                ScreenLinesLeft = PreviewLines - 1;
                clearRow(23);
                setCursor(0, 23);
                return true;
            default:
                beep();
                break;
            }
        }
    }
    ScreenLinesLeft = PreviewLines;
    if (ScreenEndSkip) {
        ScreenEndSkip = false;
        return true;
    }
    for (;;) {
        showHintText("PGDN,END=next page   ESC=quit");
        uint16_t k = readEvent();
        if (k == K_ESC) {
            StopRequested = 1;
            return true;
        }
        if (k == K_END || k == K_PGDN) {
            clearPreview();
            return true;
        }
        beep();
    }
}
