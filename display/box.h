// Boxes that pop up over the screen and restore what lay under them: the
// error box, the question box (typed or Yes/No answer), the help box, the
// key-hint line on row 23, and the fatal error line on row 22.
#pragma once
#include <cstdint>

extern char ErrorText[128];  // message set by a failing check, shown by the caller
extern char EditText[128];   // answer typed into the last askBox
extern bool HelpOpen;
extern char HintLine[81];    // the key-hint line as drawn, for mouse clicks

// An answer reader draws nothing itself; it is called with the answer place.
using AnswerReader = int (*)(int col, int row);

void errorBox(const char *message, int flags);
// Set by a program without a screen (the command line): an error box hands
// its message here and returns at once, as if ESC had been pressed.
extern void (*ErrorBoxReport)(const char *message);
void errorBoxf(const char *format, ...) __attribute__((format(printf, 1, 2)));
int askBox(int row, const char *title, const char *prompt, int width, AnswerReader reader);
// askBox with a typed answer edited with the line editor's options (askBox uses "u").
int askBoxEdit(int row, const char *title, const char *prompt, int width, const char *options);
bool askYesNo(int row, const char *question);
int yesNoReader(int col, int row);
void helpBox(const char *const *lines, int count, int row);
void closeHelp();
void showHintText(const char *text);
[[noreturn]] void fatalError(const char *message);
