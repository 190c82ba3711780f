// The active terminal backend and the break flag shared with printing.
#include "platform/term.h"

const TermBackend *Term = &HeadlessBackend;
volatile int BreakFlag;

void termUse(const TermBackend *backend) { Term = backend; }
