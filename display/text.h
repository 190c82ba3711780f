// Small string routines whose exact behaviour other units rely on.
#pragma once
#include <string>

char upperChar(char c);
void upperString(char *s);
void trimRight(char *s);
void copyPad(char *dest, const char *src, int n);  // no terminator written
bool allEqual(const char *s, char c, int n);
int visibleLength(const char *s);                  // characters other than '|'
// A name not beginning with '/' is searched in the ';'-separated directories
// of the environment variable; the first existing file wins, otherwise the
// name is returned unchanged.
std::string findAlongPath(const char *name, const char *envVar);
