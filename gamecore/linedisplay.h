// Ends the winning-line display so that no pay line is left half drawn. The display
// draws one line at a time; the line it has standing at phase 1 (segments shown, the
// run's cells blanked, its marker hidden) is the one whose marker is hidden, so what
// stands is read off the screen itself and no copy of it can go stale.
#pragma once

struct Seam;
class MainControls;

// The line (1 .. 25) whose marker the display has hidden, 0 when none stands.
int standingLine(const MainControls& controls);

// Takes line n's drawing down: every segment off, the non-wild cells of its run
// hidden, its marker or markers shown. A number that is not a line changes nothing.
void takeDownLine(Seam& seam, int n);

// The one call that ends the winning-line display: its timer off and whatever line
// stands taken down. The gamble's entry and the display's own stop use it.
void endLineDisplay(Seam& seam);
