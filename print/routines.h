// The operations the print routines share. Each routine (beside its form)
// reads the records of its page (into its return's main buffer unless noted), fills the
// print work areas and prints sections of the page's layout.
// Text positions count from 0 (position p of a record is index p - 1).
#pragma once
#include <cstdint>

// w[k] := 'X' when text[j] is 'Y', else a blank; text is f (the main record)
// unless another text area is given.
void MarkBox(int k, int j, const char *text = nullptr);
// w[k] := 'X' when text[j] is 'Y', w[k + 1] := 'X' when it is 'N', else blanks.
void MarkPair(int k, int j, const char *text = nullptr);
// w[k..k+2] := "YES" for 'Y', "NO " for 'N', else three blanks.
void YesNoWord(int k, char c);
// The record key of an instance: name blank-padded to 5, the letter, a NUL.
void InstanceKey(char key[7], const char *name, char letter);
// Page heading of a person's form: the spouse's number and name for 'S',
// the taxpayer's otherwise (rec0010::ssn and rec0010::signed_name of the person).
void PersonHeading(char c);
// prefix + value through picture, every run of blanks cut to one, written
// into w so that its last character is at w[end - 1].
void PlaceAmount(int end, const char *prefix, const char *picture, int32_t value);
// value as "%2d" at w[k], w[k + 1], printed without emphasis or underline.
void PlaceNumber(int k, int value);
