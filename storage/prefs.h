// Preparer file TPREP.DAT (20 records of 192 bytes) and options file
// TOPTN.DAT (one 271-byte record, stored scrambled), kept in the working
// directory. The byte layouts below are on-disk formats and must not change.
#pragma once
#include <cstdint>

// The options record as stored (after unscrambling). Offsets in comments.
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

extern OptionsRecord Options;
