// The pinned return file of the format test: every named place of every
// record (and the return totals and status characters of the header) as
// the schemas of schema.h give it, and the manifest the generator writes
// beside the file: one row per place with where it was and what it holds.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "schema.h"
#include "storage/opencheck.h"

namespace pinned {

// The key a record is kept under in the pinned file: its name with the
// first selector its form can have (blank for a form a return holds once,
// "A" for the instances of a form, "T" for a person's copy).
inline std::string keyOf(const std::string &record) {
    for (char selector : {' ', 'A', 'T'}) {
        char key[8];
        snprintf(key, sizeof key, "%-5.5s%c", record.c_str(), selector);
        if (recordKeyKind(reinterpret_cast<const uint8_t *>(key)) == KEY_OF_RECORD) return std::string(key, 6);
    }
    return record;
}

// One named place: a slot, or text positions from at (from 1) of width.
// schema is the file that names it (a record, TOTALS or STATUS); record is
// the record that holds it (0010 for the totals and status characters);
// index is the number the schema writes (the slot, the total, the status
// character or the text position).
struct Place {
    std::string schema, name, record;
    bool text = false;
    int index = 0;
    int at = 0;
    int width = 1;

    std::string where() const {
        std::string n = std::to_string(index);
        if (schema == "TOTALS") return "total " + n + " (slot " + std::to_string(at) + " of 0010)";
        if (schema == "STATUS") return "status character " + n + " (position " + std::to_string(at) + " of 0010)";
        return (text ? "position " : "slot ") + n;
    }
};

inline std::vector<std::string> words(const std::string &s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Every place the schemas name, element by element, in schema order.
inline std::vector<Place> schemaPlaces() {
    std::vector<Place> out;
    for (const SchemaName &n : SchemaNames) {
        std::string schema = n.schema;
        if (schema == "DIAG") continue;  // codes, not places
        std::vector<std::string> elements = words(n.elements);
        for (int k = 0; k < n.count; k++) {
            Place p;
            p.schema = schema;
            p.name = n.name;
            if (n.count > 1)
                p.name += "." + (elements.size() == static_cast<size_t>(n.count) ? elements[static_cast<size_t>(k)]
                                                                                  : std::to_string(k));
            p.text = n.text;
            p.index = n.first + n.step * k;
            p.width = n.width;
            if (schema == "TOTALS") {
                p.record = "0010";
                p.at = rec0010::return_totals[p.index];
            } else if (schema == "STATUS") {
                p.record = "0010";
                p.at = rec0010::return_status.position + p.index;
            } else {
                p.record = schema;
                p.at = p.index;
            }
            out.push_back(p);
        }
    }
    return out;
}

// A row of the manifest: the place as the generator's schemas gave it and
// the value it wrote there (a slot's number, or a text's bytes).
struct Row {
    Place place;
    int32_t value = 0;
    std::string bytes;
};

inline std::string hexOf(const std::string &s) {
    std::string out;
    char b[3];
    for (unsigned char c : s) {
        snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}
inline bool unhex(const std::string &h, std::string &out) {
    if (h.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < h.size(); i += 2) {
        unsigned v = 0;
        if (sscanf(h.substr(i, 2).c_str(), "%2x", &v) != 1) return false;
        out += static_cast<char>(v);
    }
    return true;
}
// Text for a message: printable characters as they are, others as \xHH.
inline std::string shown(const std::string &s) {
    std::string out = "\"";
    char b[5];
    for (unsigned char c : s) {
        if (c >= 32 && c < 127 && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            snprintf(b, sizeof b, "\\x%02x", c);
            out += b;
        }
    }
    return out + "\"";
}

// Manifest lines (after notes starting with #):
//   slot SCHEMA NAME INDEX AT VALUE
//   text SCHEMA NAME INDEX AT WIDTH HEXBYTES
inline std::string rowLine(const Row &r) {
    const Place &p = r.place;
    std::string head = std::string(p.text ? "text " : "slot ") + p.schema + " " + p.name + " " +
                       std::to_string(p.index) + " " + std::to_string(p.at);
    return p.text ? head + " " + std::to_string(p.width) + " " + hexOf(r.bytes) : head + " " + std::to_string(r.value);
}

// False with the line number in why when a line is malformed.
inline bool readManifest(const std::string &path, std::vector<Row> &rows, std::string &why) {
    std::ifstream in(path);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        n++;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> w = words(line);
        Row r;
        Place &p = r.place;
        bool ok = (w.size() == 6 && w[0] == "slot") || (w.size() == 7 && w[0] == "text");
        if (ok) {
            p.text = w[0] == "text";
            p.schema = w[1];
            p.name = w[2];
            p.record = p.schema == "TOTALS" || p.schema == "STATUS" ? "0010" : p.schema;
            try {
                p.index = std::stoi(w[3]);
                p.at = std::stoi(w[4]);
                if (p.text) {
                    p.width = std::stoi(w[5]);
                    ok = unhex(w[6], r.bytes) && static_cast<int>(r.bytes.size()) == p.width;
                } else {
                    r.value = static_cast<int32_t>(std::stol(w[5]));
                }
            } catch (...) {
                ok = false;
            }
        }
        if (!ok) {
            why = path + ":" + std::to_string(n) + ": not a manifest row: " + line;
            return false;
        }
        rows.push_back(r);
    }
    return true;
}

// The record names that hold places, the header first.
inline std::vector<std::string> recordsOf(const std::vector<Place> &places) {
    std::vector<std::string> out;
    for (const Place &p : places) {
        bool seen = false;
        for (const std::string &r : out) seen = seen || r == p.record;
        if (!seen) out.push_back(p.record);
    }
    return out;
}

}  // namespace pinned
