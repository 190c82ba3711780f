// A return as the forms see it: where its records are kept (the open return
// file, or memory), its header record "0010" with the return-wide totals and
// status characters, the record a handler works on and the buffers beside
// it, its filing status and the state of a complete calculation running on
// it. Handlers and print routines receive one and reach nothing else.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "schema.h"
#include "storage/records.h"

// Where the records of a return are kept. GetRec's rules hold for every
// store: get clears the buffer, sets its key and marks it fetched; put
// writes only a modified record unless forced, and an empty record is
// removed; erase removes the record and clears the buffer.
class RecordStore {
  public:
    virtual ~RecordStore() = default;
    virtual bool isOpen() const = 0;
    virtual bool get(RecordBuffer &buffer, const char *name) = 0;  // name "%-6.6s"
    virtual void put(RecordBuffer &buffer, int force) = 0;
    virtual void erase(RecordBuffer &buffer) = 0;
    // The selectors stored under the first five characters of name, in key
    // order, NUL-terminated (at least 27 bytes).
    virtual void selectors(char *output, const char *name) = 0;
    // One user action as one change: nested, the outermost end counts.
    virtual void begin() {}
    virtual void commit() {}
    // The header record at the end of a calculation (the open file's header
    // is written only when it changed).
    virtual void saveHeader(RecordBuffer &header) { put(header, 1); }
};

// The open return file through GetRec, PutRec, EraRec and listSelectors.
class OpenFileStore final : public RecordStore {
  public:
    bool isOpen() const override;
    bool get(RecordBuffer &buffer, const char *name) override;
    void put(RecordBuffer &buffer, int force) override;
    void erase(RecordBuffer &buffer) override;
    void selectors(char *output, const char *name) override;
    void begin() override;
    void commit() override;
    void saveHeader(RecordBuffer &header) override;
};
extern OpenFileStore OpenFile;

// Records kept in memory, keyed as in a file: a return that is calculated
// without a file of its own.
class MemoryStore final : public RecordStore {
  public:
    bool isOpen() const override { return true; }
    bool get(RecordBuffer &buffer, const char *name) override;
    void put(RecordBuffer &buffer, int force) override;
    void erase(RecordBuffer &buffer) override;
    void selectors(char *output, const char *name) override;
    void clear() { records_.clear(); }
    size_t size() const { return records_.size(); }
    // The keys held, in key order (6 bytes each).
    std::vector<std::string> keys() const;

  private:
    struct Stored {
        std::vector<int32_t> numbers;
        std::string strings;
    };
    std::map<std::string, Stored> records_;  // by the 6-byte key
};

// A record buffer of the full size with storage of its own (200 slots,
// 1,000 characters and the NUL; the header's 310 and 513 when asked).
struct OwnedRecord {
    explicit OwnedRecord(int slots = 200, int textSize = 1001);
    OwnedRecord(const OwnedRecord &) = delete;
    OwnedRecord &operator=(const OwnedRecord &) = delete;
    std::vector<int32_t> numbers, savedNumbers;
    std::vector<char> strings, savedStrings;
    RecordBuffer buffer;
};

// The filing status as the forms use it, set when the taxpayer information
// or a complete calculation takes the status of the header.
struct FilingState {
    int statusIndex = 0;          // filing status - 1, 0-4 (0 for a status out of range)
    bool joint = false;           // status 2
    bool separate = false;        // status 3
    bool spouseNonJoint = false;  // the record in hand is a spouse's on a return that is not joint
};

// Diagnostics of one complete calculation: codes of data/schemas/DIAG.sch
// (diag::) in the order raised, none twice, at most as many as record "CALC"
// keeps (20).
constexpr int MaxDiagnostics = recCALC::codes.count;
struct CalcState {
    int16_t codes[MaxDiagnostics] = {};
    int count = 0;                  // codes held
    bool collecting = false;        // on only while the complete calculation runs
    // On from the point of the complete calculation where Form 1040 page 2
    // holds this calculation's tax (before Form 6251 and the credit forms).
    bool taxCurrent = false;
    // The W-2 pass met a spouse's W-2 ("S") on a return that is not joint.
    bool w2SpouseNonJoint = false;
};

// The working state forms keep between the events of one return (the sums
// of the other instances while one instance is edited, the sums of a
// complete calculation's pass, what one printed page tells the next): one
// object of each type, default-constructed on first use and destroyed with
// the store. Each form declares its own state type in its own unit.
class FormStates {
  public:
    FormStates() = default;
    FormStates(const FormStates &) = delete;
    FormStates &operator=(const FormStates &) = delete;

    template <class T>
    T &get() {
        const void *key = &KeyOf<T>;
        for (auto &[k, item] : items_)
            if (k == key) return static_cast<Held<T> &>(*item).value;
        items_.emplace_back(key, std::make_unique<Held<T>>());
        return static_cast<Held<T> &>(*items_.back().second).value;
    }
    // Every state gone: the next use starts afresh.
    void clear() { items_.clear(); }
    size_t size() const { return items_.size(); }

  private:
    struct Item {
        virtual ~Item() = default;
    };
    template <class T>
    struct Held final : Item {
        T value{};
    };
    // One address per type; a type of an unnamed namespace gets its own.
    template <class T>
    static constexpr char KeyOf = 0;
    std::vector<std::pair<const void *, std::unique_ptr<Item>>> items_;
};

struct TaxReturn {
    RecordStore *store;
    RecordBuffer *header;  // "0010": 310 slots, 513 characters
    RecordBuffer *main;    // the screen's record, or the instance a calculation visits
    RecordBuffer *second;  // another form's record read beside it
    RecordBuffer *third;   // a third record (a Schedule E page's third property)
    FilingState filing;
    CalcState calc;
    // Where a diagnostic's message is shown as it is raised (row 3-22 of the
    // screen); null to show nothing.
    void (*showDiagnostic)(int row, const char *message) = nullptr;

    // The record handlers work on: main unless a handler chose another.
    RecordBuffer &record() const;
    void use(RecordBuffer &buffer);

    // The return-wide totals (slots rec0010::return_totals of the header)
    // and status characters (text from rec0010::return_status). An index
    // outside the totals reaches a scratch slot.
    int32_t &total(int i) const;
    char &status(int k) const;

    bool isOpen() const { return store->isOpen(); }
    bool get(RecordBuffer &buffer, const char *name) const { return store->get(buffer, name); }
    void put(RecordBuffer &buffer, int force = 0) const { store->put(buffer, force); }
    void erase(RecordBuffer &buffer) const { store->erase(buffer); }
    void selectors(char *output, const char *name) const { store->selectors(output, name); }

    // The same return seen through other buffers: a print job reads its
    // records into buffers of its own, never into the screen's.
    TaxReturn withBuffers(RecordBuffer &main, RecordBuffer &second, RecordBuffer &third) const;

    RecordBuffer *current = nullptr;  // null: the field editor's current record
    // The forms' working state of this return; shared by its withBuffers
    // views, which are the same return.
    FormStates *states = nullptr;

    // The form state of type T of this return, made on first use.
    template <class T>
    T &state() const {
        return states->get<T>();
    }
};

// The return the screens work on: the open file, the program-wide buffers,
// the field editor's current record; its form states last while its file is
// open (cleared when a return file is opened).
extern TaxReturn ShellReturn;
extern FormStates ShellFormStates;

// A return of its own in memory, with its own buffers: calculated beside
// the shell's without touching it.
struct MemoryReturn {
    MemoryReturn();
    MemoryReturn(const MemoryReturn &) = delete;
    MemoryReturn &operator=(const MemoryReturn &) = delete;
    MemoryStore store;
    OwnedRecord header{310, 513}, main, second, third;
    FormStates states;
    TaxReturn r;
};

// The filing status 1-5 of the return's header; another value counts as 1.
void setFilingStatus(TaxReturn &r, int status);
// The person of a per-person record: 0 for "T", 1 for "S"; sets
// spouseNonJoint for a spouse's record on a return that is not joint.
int selectPerson(TaxReturn &r, char selector);
