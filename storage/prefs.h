// Preparer file TPREP.DAT (20 records of 192 bytes) and options file
// TOPTN.DAT (one 271-byte record, stored scrambled), kept in the working
// directory. The byte layouts below are on-disk formats and must not change.
#pragma once
#include <cstdint>

#include "storage/error.h"

// ---------------------------------------------------------------------------
// Options file TOPTN.DAT: exactly 271 bytes, the record below scrambled.
//
// The options record as stored (after unscrambling). Offsets in comments.
// Texts are fixed-width fields padded with blanks, as the setup screens'
// field editor stores them; the version text has no terminator.
//
// | offset | size | field                                              |
// |--------|------|----------------------------------------------------|
// |   0    |   4  | not used                                           |
// |   4    |   1  | PrinterClass: 0 LaserJet, 1 DeskJet, 2 Epson FX    |
// |        |      | and IBM ProPrinter, 3 Epson LQ, 4 no graphics      |
// |   5    |   1  | not used                                           |
// |   6    |   1  | zeroed whenever the printer screen opens           |
// |   7    |   1  | 1 when PaperHandling is "2" (form feed each page)  |
// |   8    |   1  | UseUnderline, 1 = yes                              |
// |   9    |   1  | UseBold, 1 = yes                                   |
// |  10    |   1  | 1 when PaperHandling is "1" (pause each page)      |
// |  11    |   4  | not used                                           |
// |  15    |   1  | PrinterPort '1'..'3' (LPT1..LPT3)                  |
// |  16    |  15  | attribute set for a colour display                 |
// |  31    |  15  | attribute set for a monochrome or LCD display      |
// |  46    |   1  | screen output method '1'..'3'                      |
// |  47    |   1  | display type '1' colour, '2' monochrome            |
// |  48    |  14  | not used                                           |
// |  62    | 4x15 | PrinterCodes in caret notation: underline on,      |
// |        |      | underline off, bold on, bold off                   |
// | 122    |   8  | order-form code, printed on the order blank        |
// | 130    |   2  | not used                                           |
// | 132    |   8  | version text "1040-1.0"                            |
// | 140    |  40  | PrinterName                                        |
// | 180    |  91  | not used                                           |
//
// Scrambling (a chained XOR with the fixed keystream of OptionsKey, see
// prefs.cpp): key(i) = K[1 + i % 17] ^ K[i / 17], stored S[i] = P[i] ^
// P[i-1] ^ key(i) with P[-1] = 0. Worked example with the key in use:
// key(0..5) = 99 4D D4 71 AE 33 (key(0) = K[1] ^ K[0] = 0xC3 ^ 0x5A), so a
// record beginning 00 00 00 00 02 00 (PrinterClass 2) is stored beginning
// 99 4D D4 71 AC 31: byte 4 is 02 ^ 00 ^ AE, byte 5 is 00 ^ 02 ^ 33.
struct OptionsRecord {
    uint8_t unused0[4];        //   0
    uint8_t PrinterClass;      //   4  graphic printer type 0..4
    uint8_t unused5;           //   5
    uint8_t prsuOpened;        //   6  zeroed whenever the printer screen opens
    uint8_t formFeedEachPage;  //   7  1 when PaperHandling is "2"
    uint8_t UseUnderline;      //   8
    uint8_t UseBold;           //   9
    uint8_t pauseEachPage;     //  10  1 when PaperHandling is "1"
    uint8_t unused11[4];       //  11
    char PrinterPort;          //  15  '1'..'3'
    uint8_t colourSet[15];     //  16  attributes for a colour display
    uint8_t monoSet[15];       //  31  attributes for a monochrome display
    char screenMethod;         //  46  '1'..'3'
    char displayType;          //  47  '1' colour, '2' monochrome
    uint8_t unused48[14];      //  48
    char PrinterCodes[4][15];  //  62  caret notation: ul on, ul off, bold on, bold off
    char orderFormCode[8];     // 122
    uint8_t unused130[2];      // 130
    char version[8];           // 132  "1040-1.0"
    char PrinterName[40];      // 140
    uint8_t unused180[91];     // 180
};
static_assert(sizeof(OptionsRecord) == 271, "TOPTN.DAT record is 271 bytes");

constexpr int OptionsSize = 271;             // on-disk size; must not change
extern const char OptionsFileName[];         // "TOPTN.DAT"
extern const char OptionsVersion[9];         // "1040-1.0", 8 bytes stored
extern const uint8_t OptionsKey[19];         // scrambling key; must not change

// The options record of the run, read at start-up.
extern OptionsRecord Options;

// Reads TOPTN.DAT into Options (the program calls it through recio/prefs.h
// as readOptions): a missing file fails with 1100, a wrong size or version
// with 1101, and Options is left as it was.
StorageError optionsRead();
// Writes Options to a new file beside TOPTN.DAT, syncs it and renames it
// over the old one (writeOptions): any failure is 1102 and leaves the old
// file as it was.
StorageError optionsWrite();

// The keystream and the chained XOR; plain and stored may not overlap.
uint8_t optionsKeyByte(int i);
void scrambleOptions(const uint8_t *plain, uint8_t *stored);
void unscrambleOptions(const uint8_t *stored, uint8_t *plain);

// ---------------------------------------------------------------------------
// Preparer file TPREP.DAT: 20 records of 192 bytes, record n (1..20) at
// offset (n-1)*192, no header. Numbers are 32-bit signed little-endian.
//
// | offset | size | field                                              |
// |--------|------|----------------------------------------------------|
// |   0    |   4  | preparer number: the record's own number when in   |
// |        |      | use, 0 when free                                   |
// |   4    |  12  | three further numbers, always 0                    |
// |  16    | 176  | text area: 175 characters and a NUL; positions 1   |
// |        |      | self-employed Y/N, 3-32 firm name, 33-62 firm      |
// |        |      | address, 93-102 ZIP, 103-114 EIN, 115-139 name,    |
// |        |      | 140-151 SSN (position p at text[p-1])              |
//
// Worked example: preparer 3 lies at offset 384; its first four bytes are
// 03 00 00 00, bytes 4-15 are zero, byte 16 is 'Y' for a self-employed
// preparer and byte 191 is 0. A free record is 16 zero bytes, 175 blanks
// (0x20) and a 0.
struct PreparerRecord {
    int32_t slots[4];  // slot 0 is the preparer number
    char text[176];
};
static_assert(sizeof(PreparerRecord) == 192, "a TPREP.DAT record is 192 bytes");

constexpr int PreparerRecordSize = 192;  // on-disk size; must not change
constexpr int PreparerCount = 20;        // records in the file
extern const char PreparerFileName[];    // "TPREP.DAT"

// The preparer record in memory (also the record area of the PREP screen)
// and the number GetPrp last made current (0 when none).
extern PreparerRecord Preparer;
extern int32_t PreparerNumber;

// Opens TPREP.DAT for reading and writing (openPreparerFile): a missing
// file fails with 1000. The file is locked only while a record is read
// (shared) or written (exclusive), so that copies of the program in one
// directory share it; a lock held longer than PreparerLockWaitMs by another
// program leaves the file alone: *inUse is set at the open (the program
// then ends after PreparerInUseText), a read or write fails with 1064.
StorageError preparerOpen(bool *inUse);
extern int PreparerLockWaitMs;
// Test hook: called each time a read or write finds the lock taken and
// waits for it (null in the program).
extern void (*PreparerLockWaitHook)();
void preparerClose();
bool preparerIsOpen();
extern const char PreparerInUseText[];

// Loads record n into Preparer and makes n current (GetPrp): *result 1 when
// the record holds preparer n, or when n is outside 1..20 (no preparer,
// record cleared), else 0.
StorageError preparerRead(int32_t number, int16_t *result);
// Writes Preparer at the position of PreparerNumber, 1..20 (PutPrp).
StorageError preparerWrite();
// As preparerWrite, unless another copy of the program changed the record
// on disk since this one read it (and not to what is written now): then
// nothing is written, *changedElsewhere is set, and PreparerOnDisk holds
// that copy's record (its name field tells whose change it is); a second
// call writes.
StorageError preparerWriteIfUnchanged(bool *changedElsewhere);
extern PreparerRecord PreparerOnDisk;
void clearPreparer();  // numbers 0, text 175 blanks and a NUL

// Build tool only: creates TPREP.DAT (owner read and write only), which must
// not exist, with 20 free records written by preparerWrite, and leaves it open.
StorageError preparerCreate();
