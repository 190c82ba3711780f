// Return files: the list of "*.T93" returns in the working directory, opening
// or creating one, copying the open return to a new name, deleting it, and
// the rules for return names. A return name is 1-8 characters, kept upper
// case; its file is the name + ".T93".
#pragma once
#include <cstdint>
#include <string>

struct MenuItem;

// The name of the return in use, as chosen, padded with blanks to 8.
extern char CurrentReturnName[9];

// The return list: up to 100 names (NUL-terminated here), sorted.
constexpr int MaxReturnNames = 100;
extern char ReturnNames[MaxReturnNames][9];
extern int ReturnNameCount;
void buildReturnList();

// Name rules. A name may not contain ":", "\", ".", a space or "/".
bool validReturnName(const char *text);
uint16_t checkReturnName(const char *text);  // 0 after "DO NOT INCLUDE PATH, EXTENSION OR SPACES"
// The name without trailing blanks, with ".T93" appended unless it has a ".".
std::string returnFileName(const char *name);

// Opens again, without questions, a return that was open before and whose
// file still exists (the setup screens close the return while they edit
// the options); false when it could not be opened.
bool reopenReturn(const char *name);

// The return list: 1 when a return was opened, 0 after ESC.
uint16_t selectReturnFile();

// Menu commands of the File menu.
uint16_t accessReturn(const MenuItem &item);
uint16_t copyReturn(const MenuItem &item);
uint16_t deleteReturn(const MenuItem &item);

// Closes the open return and removes its file and journal; false (after an
// error box) when the file could not be removed. Used by Delete Return and by
// the taxpayer screen's erase.
bool deleteReturnFile();

// Binds the return list to the screen loop and the File and instance commands.
void returnsBind();
