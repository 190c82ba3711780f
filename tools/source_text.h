// Shared by the build-time compilers of readable data sources: reading a
// source's lines, small text helpers, "file:line: message" diagnostics, and
// writing the generated file through a temporary so a failed run leaves none.
#pragma once
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace source_text {

struct Diag {
    std::string file;
    int line;
    std::string message;
};

inline std::vector<Diag> Diags;

inline void refuse(const std::string &file, int line, const std::string &message) {
    Diags.push_back({file, line, message});
}

inline void printDiags() {
    for (const Diag &d : Diags) fprintf(stderr, "%s:%d: %s\n", d.file.c_str(), d.line, d.message.c_str());
}

inline std::string trim(const std::string &s) {
    size_t b = 0, e = s.size();
    while (b < e && isspace(static_cast<unsigned char>(s[b]))) b++;
    while (e > b && isspace(static_cast<unsigned char>(s[e - 1]))) e--;
    return s.substr(b, e - b);
}

inline std::string baseName(const std::string &path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A non-negative decimal number of at most maxDigits digits.
inline bool parseInt(const std::string &s, int &out, size_t maxDigits) {
    if (s.empty() || s.size() > maxDigits) return false;
    int v = 0;
    for (char c : s) {
        if (!isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// The lines of a source file, a CR before each line end removed.
inline bool readLines(const std::string &path, std::vector<std::string> &lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

// path's directory with another file name: the generated files of one tool
// stand side by side.
inline std::string siblingPath(const std::string &path, const std::string &name) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

// Writes the generated file through a temporary renamed into place.
inline int writeGenerated(const std::string &outPath, const std::string &text) {
    std::string tmp = outPath + ".tmp";
    FILE *f = fopen(tmp.c_str(), "wb");
    if (!f || fwrite(text.data(), 1, text.size(), f) != text.size() || fclose(f) != 0 ||
        rename(tmp.c_str(), outPath.c_str()) != 0) {
        fprintf(stderr, "%s:0: cannot write the generated file\n", outPath.c_str());
        return 1;
    }
    return 0;
}

// As writeGenerated, but a generated header that already holds the text is
// left alone, so what includes it is not compiled again.
inline int writeGeneratedHeader(const std::string &outPath, const std::string &text) {
    std::ifstream old(outPath, std::ios::binary);
    if (old) {
        std::string held((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (held == text) return 0;
    }
    return writeGenerated(outPath, text);
}

}  // namespace source_text
