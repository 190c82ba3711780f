// Writes the pinned return file of the format test through the storage
// layer: a distinct value in every slot and every text character the
// schemas name, and the manifest of what went where. Run only to pin the
// format anew (tests/data/pinned/README.md); the tests never run it.
//
//   make_pinned_return FILE.T93 MANIFEST.txt
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "storage/blockfile.h"
#include "storage/journal.h"
#include "storage/records.h"
#include "tests/pinned/pinned_file.h"

namespace {

// Slot values: n times an odd number modulo 2^31 is a different number for
// every n; every second one negative. All four bytes of a slot are used.
int32_t slotValue(uint32_t n) {
    int32_t v = static_cast<int32_t>((n * 2654435761u) & 0x7FFFFFFFu);
    return n % 2 ? v : -v;
}

// Text characters: 188 different bytes, none of them a blank, the space-run
// mark 0x1F, the stream end 0xFF or NUL; consecutive characters of a record
// differ for 188 positions.
unsigned char textChar(unsigned n) {
    unsigned k = n % 188;
    return static_cast<unsigned char>(k < 94 ? 33 + k : 161 + (k - 94));
}

bool fail(const char *what, const StorageError &e) {
    fprintf(stderr, "make_pinned_return: %s: %s\n", what, e ? e.text : "failed");
    return false;
}

bool writeRecord(const std::string &record, const std::vector<pinned::Place> &places, uint32_t &values,
                 std::vector<pinned::Row> &rows) {
    RecordBuffer *buf = record == "0010" ? &HeaderRecord : &MainRecord;
    int found = 0;
    if (StorageError e = recordGet(buf, pinned::keyOf(record).c_str(), &found)) return fail("reading", e);
    unsigned chars = 0;
    // A place that an earlier name already filled (an overlay, or a run of
    // the header that TOTALS or STATUS names element by element) keeps its
    // value, so every slot and character is written once.
    for (const pinned::Place &p : places) {
        if (p.record != record) continue;
        if (!p.text) {
            if (p.at >= buf->numberCount) return fail(("slot past the record: " + p.name).c_str(), StorageOk);
            if (buf->numbers[p.at] == 0) buf->numbers[p.at] = slotValue(++values);
            continue;
        }
        if (p.at < 1 || p.at + p.width - 1 > buf->stringSize - 1)
            return fail(("text past the record: " + p.name).c_str(), StorageOk);
        for (int i = p.at - 1; i < p.at - 1 + p.width; i++)
            if (buf->strings[i] == ' ') buf->strings[i] = static_cast<char>(textChar(chars++));
    }
    for (const pinned::Place &p : places) {
        if (p.record != record) continue;
        pinned::Row r;
        r.place = p;
        if (p.text)
            r.bytes.assign(buf->strings + p.at - 1, static_cast<size_t>(p.width));
        else
            r.value = buf->numbers[p.at];
        rows.push_back(r);
    }
    buf->modified = 1;
    if (StorageError e = recordPut(buf, 1)) return fail("writing", e);
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: make_pinned_return FILE.T93 MANIFEST.txt\n");
        return 2;
    }
    std::string path = argv[1], manifest = argv[2];
    unlink(path.c_str());
    unlink(journalPath(path.c_str()).c_str());
    int opened = 0;
    if (StorageError e = recOpen(path.c_str(), 1, &opened); e || !opened) return fail("creating", e), 1;

    std::vector<pinned::Place> places = pinned::schemaPlaces();
    std::vector<pinned::Row> rows;
    uint32_t values = 0;
    for (const std::string &record : pinned::recordsOf(places))
        if (!writeRecord(record, places, values, rows)) return 1;
    recClose();

    FILE *out = fopen(manifest.c_str(), "w");
    if (!out) {
        fprintf(stderr, "make_pinned_return: cannot write %s\n", manifest.c_str());
        return 1;
    }
    fprintf(out,
            "# What tests/pinned/make_pinned_return wrote into PINNED.T93, one row per\n"
            "# named place: slot SCHEMA NAME INDEX AT VALUE, or text SCHEMA NAME INDEX\n"
            "# AT WIDTH BYTES (hex). INDEX is the number the schema gave, AT the slot or\n"
            "# text position of the record. Written by the generator; do not edit.\n");
    for (const pinned::Row &r : rows) fprintf(out, "%s\n", pinned::rowLine(r).c_str());
    if (fclose(out) != 0) return 1;
    fprintf(stderr, "make_pinned_return: %zu places in %zu records\n", rows.size(), pinned::recordsOf(places).size());
    return 0;
}
