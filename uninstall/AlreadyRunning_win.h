// A second start while an uninstaller runs: the running one's window comes to the front, and
// the user is told why nothing else happens.
#pragma once

void SayAlreadyRunning();
