/* The floor of a full-screen start: loads the terminal's terminfo entry,
 * draws one 80x25 screen (every row, the last one "READY") and waits for a
 * key. What the start-up benchmark sets the program beside. */
#include <curses.h>
#include <stdio.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

static int putByte(int c) { return putchar(c); }

int main(void) {
    int err;
    if (setupterm(NULL, 1, &err) != OK) return 1;
    struct termios saved, raw;
    tcgetattr(0, &saved);
    raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    tcsetattr(0, TCSANOW, &raw);
    if (enter_ca_mode) tputs(enter_ca_mode, 1, putByte);
    tputs(clear_screen, 1, putByte);
    for (int r = 0; r < 25; r++) {
        tputs(tparm(cursor_address, r, 0), 1, putByte);
        if (r == 24)
            fputs("READY", stdout);
        else
            printf("%02d ........................................................................ ", r);
    }
    fflush(stdout);
    char c;
    if (read(0, &c, 1) < 0) c = 0;
    if (exit_ca_mode) tputs(exit_ca_mode, 1, putByte);
    fflush(stdout);
    tcsetattr(0, TCSANOW, &saved);
    return 0;
}
