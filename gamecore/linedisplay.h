// Ends the winning-line display so that no line is left half drawn: its timer off, every
// segment off and the line markers shown. The gamble's entry and the display's own
// stops use this one call.
#pragma once

struct Seam;

void endLineDisplay(Seam& seam);
