// The exchange forms of a return (orvata export and import): every stored
// record as its places by schema name, written as JSON or as a text file a
// person can edit, and read back with the checks of the screen fields
// (data/schemas/EXPORT.md describes both forms).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "screens/fields.h"

// One place of a record: a slot or a text field, by its schema name (an
// element after a dot), or by number where no schema names it ("[17]" a
// slot, "@412" text from position 412).
struct ExchangePlace {
    std::string name;
    bool text = false;
    int at = 0;     // slot, or text position from 1
    int width = 1;  // characters of a text field
    std::string caption;
    bool shown = false;  // a screen field shows it (field holds the first one)
    bool input = false;  // a screen field takes entries (field holds that one)
    DecodedFieldT field{};
    int screen = -1;      // the row of the screen table with that field
    int fieldNumber = 0;  // its number there, from 1
    int decimals() const;  // of the field's type, 0 without a field
};

// The named places of a record ("W010", no trailing blank), in schema order;
// the header "0010" with its return totals as "total.NAME" and its status
// characters as "status.NAME". Empty for a record no schema names.
const std::vector<ExchangePlace> &exchangePlaces(const std::string &record);

// A record as stored: its 6-byte key, its slots and its text area (without
// the NUL).
struct ExchangeRecord {
    std::string key;
    std::vector<int32_t> numbers;
    std::string strings;
};
inline bool isHeaderKey(const std::string &key) { return key.compare(0, 5, "0010 ") == 0; }
ExchangeRecord emptyExchangeRecord(const std::string &key);

// A digest of the records (FNV-1a, 64 bits, over the keys, slots and text
// in key order), as 16 hexadecimal digits. An export carries it; an import
// whose records differ from it (an edited file, or one written by hand)
// marks the return as needing a complete calculation.
std::string recordsDigest(std::vector<ExchangeRecord> records);

// The two forms.
std::string exportJson(const std::vector<ExchangeRecord> &records, const std::string &source);
std::string exportText(const std::vector<ExchangeRecord> &records, const std::string &source);

// Reads either form (JSON when its first character other than a blank is
// "{"). Every fault goes into errors as "FILE:LINE: RECORD SELECTOR field
// NAME: what is wrong" (or "FILE:LINE: what is wrong" outside an entry);
// records holds what was read, to be written only when errors is empty.
// Unless they are the records of the file's digest, the header's
// calculation-outstanding character is set and *changed is true.
void importReturn(const std::string &file, const std::string &content, std::vector<ExchangeRecord> &records,
                  std::vector<std::string> &errors, bool *changed);
