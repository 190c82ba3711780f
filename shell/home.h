// Where the program finds its delivered files and where it works: an
// installed program (<prefix>/bin/orvata) finds them in <prefix>/share/orvata
// and works in ORVATA_HOME (by default ~/Orvata1040), as run.sh does for a
// program in its build tree.
#pragma once
#include <string>

// share/orvata beside an installed program, else the build's data/ beside
// a program in its build tree; "" when there is neither.
std::string deliveredDataDir();
// True when the program runs from an installation (share/orvata found).
bool installedProgram();
// ORVATA_HOME, or ~/Orvata1040.
std::string homeDir();
// Makes the home directory when missing and copies in each delivered file
// that is missing there (never over the user's own). False with the reason
// on standard error.
bool fillHome();
// fillHome, then the home is made the working directory.
bool enterHome();
