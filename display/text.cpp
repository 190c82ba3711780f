// Small string routines: upper-casing, trimming, padding, blank tests, the
// visible length of a text with '|' hot-letter marks, and the directory search
// for print files along a ';'-separated list in an environment variable.
#include "display/text.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

char upperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

void upperString(char *s) {
    for (; *s; s++) *s = upperChar(*s);
}

void trimRight(char *s) {
    size_t n = strlen(s);
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) >= 1 && static_cast<unsigned char>(s[n - 1]) <= 32) n--;
    s[n] = 0;
}

void copyPad(char *dest, const char *src, int n) {
    int i = 0;
    for (; src && i < n && src[i]; i++) dest[i] = src[i];
    for (; i < n; i++) dest[i] = ' ';
}

bool allEqual(const char *s, char c, int n) {
    for (int i = 0; i < n; i++)
        if (s[i] != c) return false;
    return true;
}

int visibleLength(const char *s) {
    int n = 0;
    for (; *s; s++)
        if (*s != '|') n++;
    return n;
}

static bool fileExists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The list separator stays ';' and the directory separator is '/'. Empty
// entries of the list are skipped (they would otherwise name the root).
std::string findAlongPath(const char *name, const char *envVar) {
    if (!name) return std::string();
    // An absolute name is taken as it is; any other is searched for.
    if (name[0] == '/' || !envVar) return name;
    const char *list = getenv(envVar);
    if (!list) return name;
    const char *p = list;
    while (*p) {
        const char *end = strchr(p, ';');
        size_t len = end ? static_cast<size_t>(end - p) : strlen(p);
        if (len > 0) {
            std::string dir(p, len);
            if (dir.back() != '/') dir += '/';
            std::string candidate = dir + name;
            if (fileExists(candidate)) return candidate;
        }
        if (!end) break;
        p = end + 1;
    }
    return name;
}
