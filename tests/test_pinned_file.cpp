// The return file format pinned: a return written once by this version
// (tests/data/pinned/PINNED.T93, with a distinct value in every named slot
// and text character) is read back by the names of the schemas as they are
// now. A slot or text field moved, dropped or added in a schema fails here,
// naming the record and the place; the manifest beside the file says what
// was written where, independently of the schemas.
#include <map>
#include <set>

#include "tests/pinned/pinned_file.h"
#include "tests/test_storage_fixture.h"

namespace {

struct Stored {
    bool found = false;
    std::vector<int32_t> numbers;
    std::string text;  // position p is text[p - 1]
};

class PinnedReturnFile : public Storage {
  protected:
    std::vector<pinned::Row> rows;          // the manifest
    std::vector<pinned::Place> places;      // the schemas now
    std::map<std::string, Stored> records;  // the file as read

    void SetUp() override {
        Storage::SetUp();
        std::string why;
        std::string data = std::string(ORVATA_TEST_DATA) + "/pinned/";
        ASSERT_TRUE(pinned::readManifest(data + "PINNED.txt", rows, why)) << why;
        ASSERT_FALSE(rows.empty());
        std::filesystem::copy_file(data + "PINNED.T93", dir + "/PINNED.T93");
        ASSERT_EQ(opened("PINNED.T93", 0), 1);
        places = pinned::schemaPlaces();
        std::set<std::string> names;
        for (const pinned::Place &p : places) names.insert(p.record);
        for (const pinned::Row &r : rows) names.insert(r.place.record);
        for (const std::string &name : names) {
            RecordBuffer *buf = name == "0010" ? &HeaderRecord : &MainRecord;
            Stored s;
            int found = 0;
            STORED(recordGet(buf, pinned::keyOf(name).c_str(), &found));
            s.found = found == 1;
            s.numbers.assign(buf->numbers, buf->numbers + buf->numberCount);
            s.text.assign(buf->strings, static_cast<size_t>(buf->stringSize - 1));
            records[name] = s;
        }
    }

    const pinned::Row *pinnedRow(const pinned::Place &p) const {
        for (const pinned::Row &r : rows)
            if (r.place.schema == p.schema && r.place.name == p.name && r.place.text == p.text) return &r;
        return nullptr;
    }
    bool named(const pinned::Place &p) const {
        for (const pinned::Place &q : places)
            if (q.schema == p.schema && q.name == p.name && q.text == p.text) return true;
        return false;
    }
    // The slot or the characters of a place in the file; false past the record.
    bool slotAt(const std::string &record, int at, int32_t &v) const {
        const Stored &s = records.at(record);
        if (at < 0 || at >= static_cast<int>(s.numbers.size())) return false;
        v = s.numbers[static_cast<size_t>(at)];
        return true;
    }
    bool textAt(const std::string &record, int at, int width, std::string &t) const {
        const Stored &s = records.at(record);
        if (at < 1 || at - 1 + width > static_cast<int>(s.text.size())) return false;
        t = s.text.substr(static_cast<size_t>(at - 1), static_cast<size_t>(width));
        return true;
    }

    // Every name of the schemas of one kind reads its pinned value.
    void readEveryNameBack(bool text) {
        for (const pinned::Place &p : places) {
            if (p.text != text) continue;
            std::string who = p.schema + " " + p.name + ": ";
            const pinned::Row *r = pinnedRow(p);
            if (!r) {
                ADD_FAILURE() << who << p.where() << " is not in the pinned file: a name new since it was written "
                              << "(pin the format anew as tests/data/pinned/README.md says, if the new name is meant)";
                continue;
            }
            std::string pinnedAt = r->place.at == p.at ? "" : " (pinned in " + r->place.where() + ")";
            if (!text) {
                int32_t v = 0;
                if (!slotAt(p.record, p.at, v))
                    ADD_FAILURE() << who << p.where() << " lies past the record";
                else if (v != r->value)
                    ADD_FAILURE() << who << p.where() << " holds " << v << ", not its pinned value " << r->value
                                  << pinnedAt;
                continue;
            }
            std::string t;
            if (p.width != r->place.width)
                ADD_FAILURE() << who << p.where() << " is " << p.width << " characters wide, pinned "
                              << r->place.width << " wide" << pinnedAt;
            else if (!textAt(p.record, p.at, p.width, t))
                ADD_FAILURE() << who << p.where() << " lies past the record";
            else if (t != r->bytes)
                ADD_FAILURE() << who << p.where() << " holds " << pinned::shown(t) << ", not its pinned text "
                              << pinned::shown(r->bytes) << pinnedAt;
        }
    }
};

// A slot moved in a schema: its name now reads another slot of the file.
TEST_F(PinnedReturnFile, SlotMovedInASchema) {
    for (const auto &[name, s] : records) EXPECT_TRUE(s.found) << "record " << name << " is not in the pinned file";
    readEveryNameBack(false);
}

// A text field or status character moved or resized in a schema.
TEST_F(PinnedReturnFile, TextMovedInASchema) { readEveryNameBack(true); }

// A name dropped from a schema, or a value stored where the schemas name
// nothing: saved returns hold data that nothing reads any more.
TEST_F(PinnedReturnFile, StoredValueNamedByNothing) {
    for (const pinned::Row &r : rows)
        if (!named(r.place))
            ADD_FAILURE() << r.place.schema << " " << r.place.name << ": pinned in " << r.place.where()
                          << " but no schema names it any more";
    for (const auto &[record, s] : records) {
        std::vector<bool> slotNamed(s.numbers.size()), charNamed(s.text.size());
        for (const pinned::Place &p : places) {
            if (p.record != record) continue;
            if (!p.text && p.at >= 0 && p.at < static_cast<int>(slotNamed.size())) slotNamed[static_cast<size_t>(p.at)] = true;
            for (int i = p.at - 1; p.text && i < p.at - 1 + p.width; i++)
                if (i >= 0 && i < static_cast<int>(charNamed.size())) charNamed[static_cast<size_t>(i)] = true;
        }
        for (size_t i = 0; i < s.numbers.size(); i++)
            if (s.numbers[i] != 0 && !slotNamed[i])
                ADD_FAILURE() << record << ": slot " << i << " holds " << s.numbers[i] << " but the schema names no slot " << i;
        for (size_t i = 0; i < s.text.size(); i++)
            if (s.text[i] != ' ' && !charNamed[i])
                ADD_FAILURE() << record << ": position " << i + 1 << " holds " << pinned::shown(s.text.substr(i, 1))
                              << " but the schema names no text there";
    }
}

// The file holds what the generator says it wrote, at the numbers it wrote
// them to, whatever the schemas say now: the stored stream itself is read as
// it was written.
TEST_F(PinnedReturnFile, FileReadsAsItsManifestSays) {
    for (const pinned::Row &r : rows) {
        const pinned::Place &p = r.place;
        std::string who = p.schema + " " + p.name + " in " + p.where() + ": ";
        if (!records.at(p.record).found) continue;  // reported by SlotMovedInASchema
        if (p.text) {
            std::string t;
            ASSERT_TRUE(textAt(p.record, p.at, p.width, t)) << who << "past the record";
            EXPECT_EQ(t, r.bytes) << who << "the file holds " << pinned::shown(t);
        } else {
            int32_t v = 0;
            ASSERT_TRUE(slotAt(p.record, p.at, v)) << who << "past the record";
            EXPECT_EQ(v, r.value) << who << "the file holds " << v;
        }
    }
}

// The pinned values can show a move: no two slots of a record hold the same
// value, every named slot holds one, and no named character is a blank.
TEST_F(PinnedReturnFile, PinnedValuesAreDistinct) {
    std::map<std::pair<std::string, int32_t>, int> slotOf;
    for (const pinned::Row &r : rows) {
        const pinned::Place &p = r.place;
        if (p.text) {
            EXPECT_EQ(r.bytes.find(' '), std::string::npos) << p.schema << " " << p.name << " pinned with a blank";
            continue;
        }
        EXPECT_NE(r.value, 0) << p.schema << " " << p.name << " pinned as 0";
        auto [it, fresh] = slotOf.insert({{p.record, r.value}, p.at});
        EXPECT_TRUE(fresh || it->second == p.at)
            << p.record << ": slots " << it->second << " and " << p.at << " both pinned as " << r.value;
    }
}

}  // namespace
