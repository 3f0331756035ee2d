// What the first tick of LoadTimer does: load the package, then bring up the background and
// the wizard, or end on a damaged package.
#pragma once

void RunLoadSequence();
