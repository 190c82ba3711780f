// Return files in the working directory: the return list, Access, Copy and
// Delete Return, and the name rules. Names are kept upper case (the line
// editors upper-case what is typed) and a file is NAME + ".T93", so the name
// listed is always the file opened. Screen rows are 0-24.
//
// Copy writes the new return under a temporary name (the file name +
// "-copy"), syncs it and only then renames it into place, so a crash leaves
// either the old destination or the complete copy, never a mix. The rollback
// journal of the storage layer (journalPath) belongs to its return: a stale
// journal of the destination is removed before the copy takes the name, and
// Delete removes the return's journal with it. A return that another program
// holds open (its advisory lock) is neither overwritten nor deleted.
#include "manage/returns.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "display/box.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/menu.h"
#include "display/text.h"
#include "manage/header.h"
#include "manage/instances.h"
#include "manage/listwin.h"
#include "platform/files.h"
#include "recio/records.h"
#include "screens/image.h"
#include "core/hooks.h"
#include "core/screentable.h"
#include "core/state.h"
#include "storage/blockfile.h"
#include "storage/journal.h"

char CurrentReturnName[9] = "        ";
char ReturnNames[MaxReturnNames][9];
int ReturnNameCount;

namespace {

constexpr const char *ReturnExtension = ".T93";
constexpr const char *NameRuleMessage = "DO NOT INCLUDE PATH, EXTENSION OR SPACES";
// A letter outside ASCII (typed as its code page 437 character) made no
// file name of its own: the line editor dropped it, and "Ünï" opened N.T93.
constexpr const char *NameLetterMessage = "USE ONLY THE LETTERS A TO Z IN A NAME, NO ACCENTED LETTERS";
constexpr const char *NoReturnMessage = "NO TAX RETURN FILE SELECTED";
constexpr int CopyPiece = 256;  // the copy moves whole blocks of the return file

const char *const CopyNote[3] = {
    "NOTE:  \"Copy Return\" is for the purpose of copying a return to a new",
    "file of a different name.  This function is not normally needed because",
    "the program automatically saves your data in the currently selected file",
};

void trimCopy(char *dest, size_t size, const char *src) {
    snprintf(dest, size, "%s", src ? src : "");
    trimRight(dest);
}

bool hasLowerCase(const char *s) {
    for (; *s; s++)
        if (*s >= 'a' && *s <= 'z') return true;
    return false;
}

// The row-2 texts: the return name and the taxpayer's name line of the
// header (rec0010::name_line).
void showReturnHeaderLine() {
    ReturnFileName = CurrentReturnName;
    TaxpayerName = HeaderRecord.strings + rec0010::name_line.index();
}

void drawReturnRow(const ListWindow &w, int index, int line, bool highlighted) {
    char text[16];
    snprintf(text, sizeof text, "%-8.8s", ReturnNames[index]);
    listPutRow(w, line, highlighted, text);
}

// Opens the return of that name (asking before creating it) and reads its
// header; a new return goes to the taxpayer screen first.
bool openNamed(const char *name) {
    snprintf(CurrentReturnName, sizeof CurrentReturnName, "%-8.8s", name);
    ReturnOpen = openReturn(name);
    if (!ReturnOpen) return false;
    if (!readHeader()) findScreen("TPI");
    return true;
}

// ---- copying ----

// Another program has the file open: its lock is held.
bool lockedElsewhere(const char *path, int *fdOut) {
    *fdOut = -1;
    int fd = fileOpen(path);
    if (fd < 0) return false;
    if (fileLock(fd) == 0) {
        fileClose(fd);
        return true;
    }
    *fdOut = fd;  // kept (and the lock with it) until the copy has taken the name
    return false;
}

// Copies the open return's file to dest through a synced temporary file.
// 1 done; 0 failed after its message (nothing of dest changed).
int copyFile(const char *source, const char *dest, const char *destName) {
    int in = fileOpen(source);
    if (in < 0) {
        errorBoxf("CAN'T OPEN FILE \"%s\" FOR READING", source);
        return 0;
    }
    std::string temp = std::string(dest) + "-copy";
    fileUnlink(temp.c_str());  // left by a copy that was cut short
    int out = fileCreate(temp.c_str());
    if (out < 0) {
        fileClose(in);
        errorBoxf("CAN'T OPEN FILE \"%s\" FOR WRITING", dest);
        return 0;
    }
    fileLock(out);  // a program starting meanwhile leaves the temporary alone
    uint8_t piece[CopyPiece];
    int64_t count = 0;
    bool failed = false;
    for (;;) {
        long got = fileRead(in, piece, sizeof piece, count);
        if (got == 0) break;
        // A return file is whole blocks: a short piece is an error, not a tail.
        if (got != CopyPiece) {
            failed = true;
            break;
        }
        long put = fileWrite(out, piece, sizeof piece, count);
        count += got;
        if (put != got) {
            failed = true;
            break;
        }
    }
    if (!failed) failed = !fileSetLength(out, count) || !fileSync(out);
    fileClose(in);
    fileClose(out);
    if (!failed) {
        // The destination's own journal would roll its old blocks into the copy.
        std::string journal = journalPath(dest);
        failed = !fileUnlink(journal.c_str()) || !fileRename(temp.c_str(), dest) || !fileSyncDir(dest);
    }
    if (failed) {
        fileUnlink(temp.c_str());
        errorBoxf("ERROR COPYING TO \"%s\", FILE DELETED", destName);
        return 0;
    }
    return 1;
}

}  // namespace

// ---- names ----

static bool outsideAscii(const char *text) {
    for (const char *p = text; *p; p++)
        if (static_cast<unsigned char>(*p) < 32 || static_cast<unsigned char>(*p) > 126) return true;
    return false;
}

bool validReturnName(const char *text) {
    if (!text || outsideAscii(text)) return false;
    for (const char *p = text; *p; p++)
        if (*p == ':' || *p == '\\' || *p == '.' || *p == ' ' || *p == '/') return false;
    return true;
}

uint16_t checkReturnName(const char *text) {
    if (validReturnName(text)) return 1;
    errorBox(text && outsideAscii(text) ? NameLetterMessage : NameRuleMessage, 0);
    return 0;
}

std::string returnFileName(const char *name) {
    char trimmed[256];
    trimCopy(trimmed, sizeof trimmed, name);
    std::string file = trimmed;
    if (!strchr(trimmed, '.')) file += ReturnExtension;
    return file;
}

// ---- the return list ----

void buildReturnList() {
    ReturnNameCount = 0;
    size_t extLen = strlen(ReturnExtension);
    for (const std::string &file : fileList(".", ReturnExtension)) {
        // Only files the list can open again by the name it shows: the
        // extension exactly ".T93", before it a valid name of 1-8 characters
        // in the upper case that typed names take.
        if (file.size() <= extLen || file.size() > 8 + extLen) continue;
        if (file.compare(file.size() - extLen, extLen, ReturnExtension) != 0) continue;
        std::string name = file.substr(0, file.size() - extLen);
        if (!validReturnName(name.c_str()) || hasLowerCase(name.c_str())) continue;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (ReturnNameCount == MaxReturnNames) {
            errorBox("Too many tax return files, not all displayed", 0);
            break;
        }
        snprintf(ReturnNames[ReturnNameCount++], sizeof ReturnNames[0], "%s", name.c_str());
    }
    qsort(ReturnNames, static_cast<size_t>(ReturnNameCount), sizeof ReturnNames[0], [](const void *a, const void *b) {
        return strncmp(static_cast<const char *>(a), static_cast<const char *>(b), 8);
    });
}

uint16_t selectReturnFile() {
    // Whatever was open stays closed until a return is chosen.
    closeReturn();
    buildReturnList();
    ListWindow &w = ReturnListWindow;
    w.data = ReturnNames;
    w.rowCount = ReturnNameCount;
    w.drawRow = drawReturnRow;
    openList(w, 0, 0);
    if (ReturnNameCount == 0) listNotice(w, "*** No Tax Returns on File ***");
    ReturnOpen = 0;
    for (;;) {
        if (listStep(w)) continue;
        if (LastKey == K_ESC) {
            ReturnOpen = 0;
            clearHeader();
            closeList(w);
            return 0;
        }
        if (LastKey != K_ENTER) {
            beep();
            continue;
        }
        char name[sizeof ListInput];
        trimCopy(name, sizeof name, ListInput);
        if (name[0] && !checkReturnName(name)) continue;
        if (!name[0] && ReturnNameCount > 0) snprintf(name, sizeof name, "%s", ReturnNames[ListHighlight]);
        if (name[0] && openNamed(name)) break;
    }
    closeList(w);
    showReturnHeaderLine();
    return 1;
}

bool reopenReturn(const char *name) {
    char trimmed[sizeof CurrentReturnName];
    trimCopy(trimmed, sizeof trimmed, name);
    if (!trimmed[0] || !validReturnName(trimmed) || !fileExists(returnFileName(trimmed).c_str())) return false;
    snprintf(CurrentReturnName, sizeof CurrentReturnName, "%-8.8s", trimmed);
    ReturnOpen = openReturn(trimmed);
    if (!ReturnOpen) return false;
    readHeader();
    showReturnHeaderLine();
    return true;
}

static bool selectReturnHook() { return selectReturnFile() != 0; }

// ---- menu commands ----

uint16_t accessReturn(const MenuItem &) {
    ReturnOpen = 0;
    findScreen("TPI");
    return 1;
}

uint16_t copyReturn(const MenuItem &) {
    if (!ReturnOpen) {
        errorBox(NoReturnMessage, 0);
        return 0;
    }
    char name[sizeof EditText];
    for (;;) {
        askBoxEdit(18, nullptr, "Name for new tax return file: ", 8, "ux");
        if (LastKey == K_ESC) return 0;
        trimCopy(name, sizeof name, EditText);
        if (!name[0]) return 0;
        if (checkReturnName(name)) break;
    }
    char current[sizeof CurrentReturnName];
    trimCopy(current, sizeof current, CurrentReturnName);
    if (strcasecmp(name, current) == 0) {
        helpBox(CopyNote, 3, 17);
        errorBox("CAN'T COPY A TAX RETURN FILE TO ITSELF", 0);
        closeHelp();
        return 0;
    }
    std::string dest = returnFileName(name);
    std::string source = returnFileName(CurrentReturnName);
    int destLock = -1;
    if (fileExists(dest.c_str())) {
        char question[96];
        snprintf(question, sizeof question, "TAX RETURN FILE \"%s\" EXISTS, OVERWRITE IT", dest.c_str());
        if (!askYesNo(18, question)) return 0;
        if (lockedElsewhere(dest.c_str(), &destLock)) {
            errorBoxf("File \"%s\" is in use by another program", dest.c_str());
            return 0;
        }
    }
    // The source is read while this program still holds it (and its lock):
    // every change is already on disk, and no other program can write it.
    int done = copyFile(source.c_str(), dest.c_str(), name);
    if (destLock >= 0) fileClose(destLock);
    closeReturn();
    ReturnOpen = 0;
    clearHeader();
    if (!done) return 1;
    if (!openNamed(name)) return 1;
    findScreen("TPI");
    showReturnHeaderLine();
    return 1;
}

bool deleteReturnFile() {
    std::string path = returnFileName(CurrentReturnName);
    std::string journal = journalPath(path.c_str());
    // Removed while still open and locked, so no other program opens it meanwhile.
    bool removed = fileUnlink(path.c_str()) && fileUnlink(journal.c_str());
    if (removed) fileSyncDir(path.c_str());
    closeReturn();
    ReturnOpen = 0;
    if (!removed) errorBoxf("CAN'T DELETE FILE \"%s\"", path.c_str());
    return removed;
}

uint16_t deleteReturn(const MenuItem &) {
    if (!ReturnOpen) {
        errorBox(NoReturnMessage, 0);
        return 0;
    }
    askBox(19, nullptr, "DELETE ENTIRE TAX RETURN?  IF SURE TYPE \"YES\":", 3, nullptr);
    if (strcmp(EditText, "YES") != 0) {
        if (LastKey != K_ESC) errorBox("3-LETTER \"YES\" NOT TYPED, NOT ERASED", 0);
        return 0;
    }
    deleteReturnFile();
    clearHeader();
    findScreen("TPI");
    return 1;
}

void returnsBind() {
    selectReturn = selectReturnHook;
    MenuCommands[MC_ACCESS_RETURN] = accessReturn;
    MenuCommands[MC_COPY_RETURN] = copyReturn;
    MenuCommands[MC_DELETE_RETURN] = deleteReturn;
    instancesBind();
}
