// Instances of multi-instance forms: the selector prompt, the list of the
// instances stored in the return (F2), the standard multi-instance handler
// behaviour, and the menu command "Another Instance of Form". Selectors are
// "A"-"Z", or "T"/"S" (taxpayer, spouse); name fields are 1-based text
// positions of the instance's record.
#pragma once
#include <cstdint>

struct TaxReturn;

// The field of an instance that the list shows as its name: text position
// (from 1) and width in the form's record; position 0 shows letters only.
extern int InstanceNamePosition;
extern int InstanceNameWidth;
void setInstanceNameField(int position, int width);

// Prompts for a selector in the given field of the screen (mode: tsOnly
// false = a letter "A"-"Z", true = "T" or "S"); F2 there opens the instance
// list. 1 with the selector in ScreenKey[5]; 0 when the prompt ended with a
// key other than ENTER (CurrentSelector is then blank). LastKey holds the
// key that ended the prompt.
uint16_t askSelector(int field, bool tsOnly);

// The list of the instances of ScreenKey's record: the chosen or typed
// letter becomes the selector and is read into MainRecord; answers GetRec's
// result (1 when that instance exists).
int instanceList();

// The standard behaviour of a multi-instance form's handler (mode 0: any
// letter, 1: T or S): EV_OPEN answers 2, EV_PICK_INSTANCE asks for the
// selector in field 1, EV_LOADED writes the selector letter into text
// position 1 of the current record, everything else answers 1.
uint16_t multiInstanceEvent(TaxReturn &r, uint16_t event, int mode);

// Menu "Another Instance of Form": F2 on a multi-instance screen, elsewhere
// "THERE MAY BE ONLY ONE INSTANCE OF THIS FORM".
struct MenuItem;
uint16_t anotherInstance(const MenuItem &item);

void instancesBind();  // binds the menu command
