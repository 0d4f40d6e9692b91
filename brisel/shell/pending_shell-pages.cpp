// TEMPORARY stand-in until the About box and web links land: no logic.
#include "about.h"

uint32_t OpenWebPage(uint32_t) { return 0; }

#include "page_play.h"

void UpdateScriptStatus(kbBrisel*) {}
